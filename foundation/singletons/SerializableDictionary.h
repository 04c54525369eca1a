// A map that keeps its pairs in insertion order and is stored as two parallel lists, keys and
// values, so that settings assets and stage data can hold it. Lookups are by hash. Removing a pair
// keeps the order of the others. Main thread, or one thread at a time.
//
//   Kernix::Tools::Dictionaries::StringStringDictionary data;
//   data.Set("title", "Duel");
//   for (auto [key, value] : data) ...
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"

namespace Kernix::Tools::Dictionaries {

template <class K>
struct KeyHash : std::hash<K> {};

template <>
struct KeyHash<Platform::Color> {
    size_t operator()(const Platform::Color& c) const noexcept {
        // +0 and -0 compare equal, so they must hash alike.
        auto bits = [](float v) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v)); };
        uint64_t h = bits(c.r);
        h = h * 0x9E3779B97F4A7C15ull ^ bits(c.g);
        h = h * 0x9E3779B97F4A7C15ull ^ bits(c.b);
        h = h * 0x9E3779B97F4A7C15ull ^ bits(c.a);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

template <class K, class V>
class SerializableDictionary {
public:
    using key_type = K;
    using mapped_type = V;

    size_t Count() const { return keyList.size(); }
    bool Empty() const { return keyList.empty(); }
    bool ContainsKey(const K& key) const { return index.count(key) != 0; }

    // The value of `key`, or null.
    const V* Find(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &valueList[it->second].value;
    }
    V* Find(const K& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &valueList[it->second].value;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    // The value of `key`; KeyNotFoundException when absent.
    const V& At(const K& key) const {
        const V* found = Find(key);
        if (!found) throw Platform::KeyNotFoundException();
        return *found;
    }
    // Adds a new pair; ArgumentException when the key is present.
    void Add(const K& key, V value) {
        if (ContainsKey(key)) throw Platform::ArgumentException("An item with the same key has already been added.");
        Append(key, std::move(value));
    }
    // Replaces the value of a present key (keeping its place), else adds the pair at the end.
    void Set(const K& key, V value) {
        if (V* found = Find(key))
            *found = std::move(value);
        else
            Append(key, std::move(value));
    }
    bool Remove(const K& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        const size_t at = it->second;
        index.erase(it);
        keyList.erase(keyList.begin() + static_cast<std::ptrdiff_t>(at));
        valueList.erase(valueList.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& entry : index)
            if (entry.second > at) --entry.second;
        return true;
    }
    void Clear() {
        keyList.clear();
        valueList.clear();
        index.clear();
    }

    // The stored form: keys and values in order, side by side.
    const std::vector<K>& Keys() const { return keyList; }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(valueList.size());
        for (const auto& slot : valueList) values.push_back(slot.value);
        return values;
    }
    // Rebuilds the map from its stored form. Pairs beyond the shorter list are dropped; a key that
    // repeats keeps its first place and takes its last value.
    void SetLists(const std::vector<K>& keys, const std::vector<V>& values) {
        Clear();
        const size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (size_t i = 0; i < n; ++i) Set(keys[i], values[i]);
    }

    template <class Map, class Ref>
    class Iterator {
    public:
        Iterator(Map* map, size_t at) : map(map), at(at) {}
        std::pair<const K&, Ref> operator*() const { return {map->keyList[at], map->valueList[at].value}; }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const Iterator& o) const { return at == o.at; }

    private:
        Map* map;
        size_t at;
    };
    auto begin() { return Iterator<SerializableDictionary, V&>(this, 0); }
    auto end() { return Iterator<SerializableDictionary, V&>(this, keyList.size()); }
    auto begin() const { return Iterator<const SerializableDictionary, const V&>(this, 0); }
    auto end() const { return Iterator<const SerializableDictionary, const V&>(this, keyList.size()); }

private:
    void Append(const K& key, V value) {
        index.emplace(key, keyList.size());
        keyList.push_back(key);
        valueList.push_back(Slot{std::move(value)});
    }

    // A value in its own slot, so a map of bools hands out real references.
    struct Slot {
        V value;
    };
    std::vector<K> keyList;
    std::vector<Slot> valueList;
    std::unordered_map<K, size_t, KeyHash<K>> index;
};

}  // namespace Kernix::Tools::Dictionaries
