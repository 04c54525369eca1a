// foundation/json/JSONArena.h
// Internal to the JSON model: where the parser makes a document's containers. Nothing here is
// part of the model's interface.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DUEL_JSON_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DUEL_JSON_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DUEL_JSON_POISON(p, n) ((void)(p), (void)(n))
#define DUEL_JSON_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Pelnor::Libs::JSON::detail {

// The containers of one parsed document, made one after another in a few blocks instead of one
// heap block each: a numeric document is mostly tiny arrays, and making and releasing those one
// by one cost as much as reading their numbers. A node still has its own shared count and goes
// when its last handle does; a block goes back to the heap when the last node made in it has
// gone, on whatever thread and however long after the parse, so a kept subtree keeps only the
// blocks its own nodes are in (at most kMaxChunk bytes each).
class NodeArena {
    struct Chunk;

public:
    // The allocator a node is made with. It holds nothing: a node finds its block through the
    // first bytes of the page it starts in, so the node costs no more room than its own bytes.
    template <class U>
    class Allocator {
    public:
        using value_type = U;
        Allocator() noexcept = default;
        template <class V>
        Allocator(const Allocator<V>&) noexcept {}

        U* allocate(size_t n) { return static_cast<U*>(making->Take(n * sizeof(U), alignof(U))); }
        void deallocate(U* p, size_t n) noexcept {
            DUEL_JSON_POISON(p, n * sizeof(U));
            Chunk::Of(p)->Release();
        }
        template <class V>
        bool operator==(const Allocator<V>&) const noexcept {
            return true;
        }
    };

    // Blocks start small for a small document (`textSize`, the bytes of its text) and grow. The
    // few nodes of a very short text are made on the heap one by one, which costs them less than
    // a block of their own.
    explicit NodeArena(size_t textSize) noexcept
        : nextSize(std::clamp<size_t>(textSize * 2, kMinChunk, kMaxChunk)), blocks(textSize >= kBlockText) {}
    ~NodeArena() {
        if (current) current->Close();
    }
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    template <class T>
    std::shared_ptr<T> Make() {
        static_assert(sizeof(T) + kControlRoom < kPage / 2, "a node fits in a page");
        if (!blocks) return std::make_shared<T>();
        Reserve(sizeof(T) + kControlRoom);
        making = current;
        return std::allocate_shared<T>(Allocator<T>());
    }

private:
    // More than the shared count takes beside the node itself.
    static constexpr size_t kControlRoom = 64;
    static constexpr size_t kPage = 4096;
    static constexpr size_t kMinChunk = 2048;
    static constexpr size_t kBlockText = 1024;      // texts shorter than this use no blocks
    static constexpr size_t kMaxChunk = 32 * 1024;  // under the size the heap maps pages for
    // Counted into a block while the parse may still make nodes in it, so that releasing every
    // node made so far does not free it.
    static constexpr int64_t kOpen = int64_t{1} << 40;

    // A block: page aligned, this header first, and at the start of each further page it uses a
    // pointer back to the header. No node spans the start of a page.
    struct Chunk {
        Chunk* self = this;                // the back pointer of the first page
        std::atomic<int64_t> live{kOpen};  // nodes made here and not yet released, plus kOpen while open
        char* next;
        char* limit;
        int64_t made = 0;

        static Chunk* New(size_t size) {
            void* raw = ::operator new (size, std::align_val_t{kPage});
            auto* chunk = new (raw) Chunk();
            chunk->next = reinterpret_cast<char*>(chunk + 1);
            chunk->limit = static_cast<char*>(raw) + size;
            DUEL_JSON_POISON(chunk->next, static_cast<size_t>(chunk->limit - chunk->next));
            return chunk;
        }
        static Chunk* Of(const void* node) noexcept {
            auto page = reinterpret_cast<uintptr_t>(node) & ~uintptr_t{kPage - 1};
            return *reinterpret_cast<Chunk* const*>(page);
        }
        // Where `bytes` would go, or null when the block has no room for them.
        char* Place(size_t bytes, size_t align) const noexcept {
            uintptr_t at = Align(reinterpret_cast<uintptr_t>(next), align);
            uintptr_t pageEnd = (at | (kPage - 1)) + 1;
            if ((at & (kPage - 1)) == 0 || at + bytes > pageEnd)
                // On into the next page, past its pointer to this block.
                // NOLINTNEXTLINE(bugprone-sizeof-expression): the size of the pointer itself
                at = Align(((at - 1) | (kPage - 1)) + 1 + sizeof(Chunk*), align);
            return at + bytes <= reinterpret_cast<uintptr_t>(limit) ? reinterpret_cast<char*>(at) : nullptr;
        }
        void* Take(size_t bytes, size_t align) {
            char* p = Place(bytes, align);
            if (p == nullptr) std::abort();  // Make reserved less than the node takes
            auto page = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{kPage - 1};
            if (page != reinterpret_cast<uintptr_t>(this) && page >= reinterpret_cast<uintptr_t>(next)) {
                DUEL_JSON_UNPOISON(reinterpret_cast<void*>(page),
                                   sizeof(Chunk*));  // NOLINT(bugprone-sizeof-expression)
                *reinterpret_cast<Chunk**>(page) = this;
            }
            DUEL_JSON_UNPOISON(p, bytes);
            next = p + bytes;
            ++made;
            return p;
        }
        void Release() noexcept {
            if (live.fetch_sub(1, std::memory_order_acq_rel) == 1) Free();
        }
        // No more nodes will be made here.
        void Close() noexcept {
            int64_t change = made - kOpen;
            if (live.fetch_add(change, std::memory_order_acq_rel) + change == 0) Free();
        }
        void Free() noexcept {
            DUEL_JSON_UNPOISON(this, static_cast<size_t>(limit - reinterpret_cast<char*>(this)));
            this->~Chunk();
            ::operator delete (static_cast<void*>(this), std::align_val_t{kPage});
        }
        static uintptr_t Align(uintptr_t at, size_t align) noexcept {
            return (at + (align - 1)) & ~(uintptr_t{align} - 1);
        }
    };

    void Reserve(size_t bytes) {
        if (current && current->Place(bytes, alignof(std::max_align_t))) return;
        Chunk* fresh = Chunk::New(std::max(nextSize, bytes + sizeof(Chunk) + alignof(std::max_align_t)));
        if (current) current->Close();
        current = fresh;
        nextSize = std::min(nextSize * 2, kMaxChunk);
    }

    // The block the node being made goes in (read by the allocator, which holds nothing).
    static inline thread_local Chunk* making = nullptr;

    Chunk* current = nullptr;
    size_t nextSize;
    bool blocks;
};

}  // namespace Pelnor::Libs::JSON::detail
