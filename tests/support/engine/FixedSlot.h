// A component type made in one fixed slot, so a new one lands exactly where the last one was under
// any allocator (a checking allocator would otherwise hold freed addresses back). One at a time.
//
//   using Recycled = FixedSlot<Engine::Behaviour>;
//   auto* first = &object.AddComponent<Recycled>();
//   Engine::DestroyImmediate(first);
//   auto* reused = &object.AddComponent<Recycled>();  // reused == first
#pragma once
#include <cstddef>
#include <new>

template <class Base, size_t Size = 4096>
class FixedSlot : public Base {
public:
    static void* operator new(size_t size) {
        if (size > Size || inUse) throw std::bad_alloc();
        inUse = true;
        return slot;
    }
    static void operator delete(void*) { inUse = false; }

private:
    alignas(std::max_align_t) static inline unsigned char slot[Size];
    static inline bool inUse = false;
};
