#include "engine/core/Object.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
int32_t nextInstanceId = 0;

// The generation of every slot, in pages that never move once made, so a reader on any thread
// needs no lock. A slot's generation moves on when its object goes; freed slots are reused.
class IdTable {
public:
    ObjectId Acquire() {
        std::lock_guard l(lock);
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = nextSlot++;
            if (slot >= PageSize * MaxPages) throw std::length_error("Too many engine objects at once");
        }
        std::atomic<uint32_t>& entry = Entry(slot, true);
        uint32_t generation = entry.load(std::memory_order_relaxed);
        if (generation == 0) {
            generation = 1;
            entry.store(generation, std::memory_order_release);
        }
        return {slot, generation};
    }

    void Release(ObjectId id) {
        std::lock_guard l(lock);
        std::atomic<uint32_t>& entry = Entry(id.slot, false);
        uint32_t next = id.generation + 1;
        if (next == 0) next = 1;  // 0 means "no object"
        entry.store(next, std::memory_order_release);
        freeSlots.push_back(id.slot);
    }

    bool Live(ObjectId id) const {
        if (id.generation == 0) return false;
        const auto* page = pages[id.slot / PageSize].load(std::memory_order_acquire);
        return page && page[id.slot % PageSize].load(std::memory_order_acquire) == id.generation;
    }

private:
    static constexpr uint32_t PageSize = 4096;
    static constexpr uint32_t MaxPages = 4096;

    std::atomic<uint32_t>& Entry(uint32_t slot, bool make) {
        auto& page = pages[slot / PageSize];
        auto* entries = page.load(std::memory_order_relaxed);
        if (!entries && make) {
            entries = new std::atomic<uint32_t>[PageSize]();  // kept for the life of the process
            page.store(entries, std::memory_order_release);
        }
        return entries[slot % PageSize];
    }

    std::mutex lock;
    std::vector<uint32_t> freeSlots;
    uint32_t nextSlot = 0;
    std::atomic<std::atomic<uint32_t>*> pages[MaxPages] = {};
};

// Never destroyed: objects held by other statics may go during exit, after this would have.
IdTable& Ids() {
    static IdTable& table = *new IdTable;
    return table;
}
}  // namespace

Object::Object() : instanceId(--nextInstanceId), id(Ids().Acquire()) {}

Object::Object(const Object& other)
    : objectName(other.objectName), instanceId(--nextInstanceId), id(Ids().Acquire()), flags(other.flags) {}

Object::~Object() {
    Ids().Release(id);
}

bool IsAlive(ObjectId id) {
    return Ids().Live(id);
}

bool IsAlive(const Object* object) {
    return object && IsAlive(object->objectId());
}

}  // namespace Engine
