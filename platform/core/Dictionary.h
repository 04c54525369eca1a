// An insertion-ordered hash map with the platform dictionary's order rules: entries enumerate in
// slot order, and a removed entry's slot is reused by the next insertion (the last freed first).
//
//   Platform::Dictionary<std::string, int> d;
//   d.Add("a", 1);              // throws ArgumentException on a duplicate key
//   d["b"] = 2;                 // inserts or overwrites
//   for (auto& [k, v] : d) ...
#pragma once
#include <bit>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Platform {

// The entries live in slots, and index maps each key to its slot number. A slot is filled exactly
// when index holds its key, and freeSlots lists the empty ones. Numbers stay valid when the vector
// moves its entries; pointers and references handed out do not.
template <class K, class V, class Hash = std::hash<K>>
class Dictionary {
public:
    using value_type = std::pair<K, V>;

    template <bool Const>
    class Iter {
    public:
        using Slots = std::conditional_t<Const, const std::vector<std::optional<value_type>>,
                                         std::vector<std::optional<value_type>>>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        // Skipping at once lets begin() land on the first held entry, or equal end() when every
        // slot is empty.
        Iter(Slots* s, size_t i) : slots(s), index(i) { Skip(); }
        // The key of a mutable entry must not be changed: index has its own copy and would still
        // find the entry under the old key.
        reference operator*() const { return *(*slots)[index]; }
        auto* operator->() const { return &*(*slots)[index]; }
        Iter& operator++() {
            ++index;
            Skip();
            return *this;
        }
        // Only positions are compared, so both iterators must come from the same dictionary.
        bool operator==(const Iter& o) const { return index == o.index; }
        bool operator!=(const Iter& o) const { return index != o.index; }

    private:
        void Skip() {
            while (index < slots->size() && !(*slots)[index]) ++index;
        }
        Slots* slots;
        size_t index;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    Dictionary() = default;
    // A copy gets the room an inserted-into map would have (the next power of two), so the few
    // entries added to a copied map do not move all the others.
    Dictionary(const Dictionary& o) : freeSlots(o.freeSlots), index(o.index) {
        // bit_ceil gives 8 for 5 slots and 1 for none. Empty slots are copied too, so the numbers
        // in the copied freeSlots and index still fit.
        slots.reserve(std::bit_ceil(o.slots.size()));
        slots.assign(o.slots.begin(), o.slots.end());
    }
    Dictionary& operator=(const Dictionary& o) {
        // When the room is too small, a vector with rounded-up capacity is built first and moved
        // in. Self-assignment takes the other branch.
        if (slots.capacity() < o.slots.size()) {
            std::vector<std::optional<value_type>> room;
            room.reserve(std::bit_ceil(o.slots.size()));
            room.assign(o.slots.begin(), o.slots.end());
            slots = std::move(room);
        } else {
            slots = o.slots;  // reuses the entries' own buffers where it can
        }
        freeSlots = o.freeSlots;
        index = o.index;
        return *this;
    }
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(Dictionary&&) noexcept = default;
    Dictionary(std::initializer_list<value_type> items) {
        for (const auto& [k, v] : items) Add(k, v);
    }

    void Add(const K& key, V value) {
        if (index.count(key)) throw ArgumentException("An item with the same key has already been added.");
        Insert(key, std::move(value));
    }
    // Inserts a default value for a new key.
    V& operator[](const K& key) {
        auto it = index.find(key);
        if (it != index.end()) return (*slots[it->second]).second;
        return Insert(key, V{});
    }
    // A new key is first inserted with a default value, so V must be default constructible here
    // too.
    void Set(const K& key, V value) { (*this)[key] = std::move(value); }
    V& at(const K& key) {
        auto it = index.find(key);
        if (it == index.end()) throw KeyNotFoundException();
        return (*slots[it->second]).second;
    }
    const V& at(const K& key) const { return const_cast<Dictionary*>(this)->at(key); }
    // On a missing key, out keeps its old value.
    bool TryGetValue(const K& key, V& out) const {
        auto it = index.find(key);
        if (it == index.end()) return false;
        out = (*slots[it->second]).second;
        return true;
    }
    const V* Find(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &(*slots[it->second]).second;
    }
    V* Find(const K& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &(*slots[it->second]).second;
    }
    bool ContainsKey(const K& key) const { return index.count(key) != 0; }
    bool Remove(const K& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        // The slot itself stays, so the other slot numbers hold. The key may refer to this very
        // entry, since it is not read again below.
        slots[it->second].reset();
        freeSlots.push_back(it->second);
        index.erase(it);
        return true;
    }
    // Dropping the free list along with the slots makes the next insertion start at slot 0.
    void Clear() {
        slots.clear();
        freeSlots.clear();
        index.clear();
    }
    size_t Count() const { return index.size(); }
    size_t size() const { return index.size(); }
    bool empty() const { return index.empty(); }
    std::vector<K> Keys() const {
        std::vector<K> out;
        for (const auto& [k, v] : *this) out.push_back(k);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        for (const auto& [k, v] : *this) out.push_back(v);
        return out;
    }

    iterator begin() { return iterator(&slots, 0); }
    iterator end() { return iterator(&slots, slots.size()); }
    const_iterator begin() const { return const_iterator(&slots, 0); }
    const_iterator end() const { return const_iterator(&slots, slots.size()); }

    // Order plays no part. Keys are unique, so with equal counts it is enough to find each entry
    // of this map in the other.
    bool operator==(const Dictionary& o) const {
        if (Count() != o.Count()) return false;
        for (const auto& [k, v] : *this) {
            const V* other = o.Find(k);
            if (!other || !(*other == v)) return false;
        }
        return true;
    }

private:
    // The caller must know that the key is absent: otherwise a second slot would be filled while
    // index.emplace keeps the old number.
    V& Insert(const K& key, V value) {
        size_t slot;
        // After adding a, b and c, then removing a and b, freeSlots is 0, 1: d takes slot 1, e
        // takes slot 0, and enumeration gives e, d, c.
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
            slots[slot].emplace(key, std::move(value));
        } else {
            slot = slots.size();
            slots.emplace_back(std::in_place, key, std::move(value));
        }
        index.emplace(key, slot);
        return (*slots[slot]).second;
    }

    std::vector<std::optional<value_type>> slots;
    std::vector<size_t> freeSlots;
    std::unordered_map<K, size_t, Hash> index;
};

}  // namespace Platform
