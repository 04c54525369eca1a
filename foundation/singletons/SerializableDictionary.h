// A map that keeps its pairs in insertion order and is stored as two parallel lists, keys and
// values, which is how settings assets and stage data hold it: an asset writes the field as
//   "data": {"keys": ["title", "rounds"], "values": ["Duel", "5"]}
// Lookups are by hash. Removing a pair keeps the order of the others. When the stored lists are
// read back, pairs beyond the shorter list are dropped and a repeated key keeps its first place and
// takes its last value. Main thread, or one thread at a time.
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
#include "platform/reflection/Attribute.h"

namespace Kernix::Tools::Dictionaries {

template <class K>
struct KeyHash : std::hash<K> {};

template <>
struct KeyHash<Platform::Color> {
    size_t operator()(const Platform::Color& c) const noexcept {
        // +0 and -0 compare equal, so they must hash alike.
        auto bits = [](float v) {
            return static_cast<uint64_t>(std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v));
        };
        uint64_t h = bits(c.r);
        h = h * 0x9E3779B97F4A7C15ull ^ bits(c.g);
        h = h * 0x9E3779B97F4A7C15ull ^ bits(c.b);
        h = h * 0x9E3779B97F4A7C15ull ^ bits(c.a);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

template <class K, class V>
class SerializableDictionary {
    REFLECTION_ACCESS;

public:
    using key_type = K;
    using mapped_type = V;
    using reference = typename std::vector<V>::reference;
    using const_reference = typename std::vector<V>::const_reference;

    SerializableDictionary() = default;
    // Copies take the stored lists and index them on first use: this is also how a map read from
    // an asset (lists filled, then the whole map assigned) becomes consistent.
    SerializableDictionary(const SerializableDictionary& other)
        : keys(other.keys), values(other.values), indexed(false) {}
    SerializableDictionary& operator=(const SerializableDictionary& other) {
        if (this != &other) {
            keys = other.keys;
            values = other.values;
            indexed = false;
        }
        return *this;
    }
    SerializableDictionary(SerializableDictionary&&) noexcept = default;
    SerializableDictionary& operator=(SerializableDictionary&&) noexcept = default;

    size_t Count() const { return Index(), keys.size(); }
    bool Empty() const { return Count() == 0; }
    bool ContainsKey(const K& key) const { return Index().count(key) != 0; }

    bool TryGetValue(const K& key, V& value) const {
        const auto& map = Index();
        auto it = map.find(key);
        if (it == map.end()) return false;
        value = values[it->second];
        return true;
    }
    // The value of `key`; KeyNotFoundException when absent.
    const_reference At(const K& key) const { return values[Position(key)]; }
    reference At(const K& key) { return values[Position(key)]; }

    // Adds a new pair; ArgumentException when the key is present.
    void Add(const K& key, V value) {
        if (ContainsKey(key))
            throw Platform::ArgumentException("An item with the same key has already been added.");
        Append(key, std::move(value));
    }
    // Replaces the value of a present key (keeping its place), else adds the pair at the end.
    void Set(const K& key, V value) {
        const auto& map = Index();
        if (auto it = map.find(key); it != map.end())
            values[it->second] = std::move(value);
        else
            Append(key, std::move(value));
    }
    bool Remove(const K& key) {
        auto& map = Index();
        auto it = map.find(key);
        if (it == map.end()) return false;
        const size_t at = it->second;
        map.erase(it);
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& entry : map)
            if (entry.second > at) --entry.second;
        return true;
    }
    void Clear() {
        keys.clear();
        values.clear();
        index.clear();
        indexed = true;
    }

    // The stored form: keys and values in order, side by side.
    const std::vector<K>& Keys() const { return Index(), keys; }
    const std::vector<V>& Values() const { return Index(), values; }
    void SetLists(std::vector<K> newKeys, std::vector<V> newValues) {
        keys = std::move(newKeys);
        values = std::move(newValues);
        indexed = false;
    }

    template <class Map, class Ref>
    class Iterator {
    public:
        Iterator(Map* map, size_t at) : map(map), at(at) {}
        std::pair<const K&, Ref> operator*() const { return {map->keys[at], map->values[at]}; }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const Iterator& o) const { return at == o.at; }

    private:
        Map* map;
        size_t at;
    };
    auto begin() { return Iterator<SerializableDictionary, reference>(this, 0); }
    auto end() { return Iterator<SerializableDictionary, reference>(this, Count()); }
    auto begin() const { return Iterator<const SerializableDictionary, const_reference>(this, 0); }
    auto end() const { return Iterator<const SerializableDictionary, const_reference>(this, Count()); }

private:
    using IndexMap = std::unordered_map<K, size_t, KeyHash<K>>;

    // Builds the index from the stored lists when they were set as a whole.
    IndexMap& Index() const {
        if (indexed) return index;
        index.clear();
        const size_t n = keys.size() < values.size() ? keys.size() : values.size();
        std::vector<K> uniqueKeys;
        std::vector<V> uniqueValues;
        uniqueKeys.reserve(n);
        uniqueValues.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            auto [it, added] = index.emplace(keys[i], uniqueKeys.size());
            if (added) {
                uniqueKeys.push_back(keys[i]);
                uniqueValues.push_back(values[i]);
            } else {
                uniqueValues[it->second] = values[i];
            }
        }
        keys = std::move(uniqueKeys);
        values = std::move(uniqueValues);
        indexed = true;
        return index;
    }
    size_t Position(const K& key) const {
        const auto& map = Index();
        auto it = map.find(key);
        if (it == map.end()) throw Platform::KeyNotFoundException();
        return it->second;
    }
    void Append(const K& key, V value) {
        Index().emplace(key, keys.size());
        keys.push_back(key);
        values.push_back(std::move(value));
    }

    // The stored lists (reflected as "keys" and "values"); the index follows them.
    mutable std::vector<K> keys;
    mutable std::vector<V> values;
    mutable IndexMap index;
    mutable bool indexed = true;
};

}  // namespace Kernix::Tools::Dictionaries
