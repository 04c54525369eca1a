// Two random pickers: WeightedRandomizer, a weighted draw over entries in insertion order, and
// Shuffler, a shuffle bag that never gives the same item twice across the boundary of two cycles.
// One thread at a time.
//
// RandomDice draws from [0, total); if rounding (or the engine generator's inclusive range) carries
// the walk past the last entry, the last entry of positive weight is given rather than reading
// past the pool. Shuffler remembers whether a cycle has ended yet, so an item equal to the type's
// default value takes part in the first cycle like any other.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Time.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SystemRandom.h"

namespace Pelnor::Tools::Extensions {

template <class T>
class WeightedRandomizer {
public:
    struct Entry {
        double Weight = 0;
        T Item{};
    };

    WeightedRandomizer() = default;
    WeightedRandomizer(double weight, T item) { Add(weight, std::move(item)); }
    explicit WeightedRandomizer(Entry entry) { Add(std::move(entry)); }

    void Add(double weight, T item) { pool.push_back(Entry{weight, std::move(item)}); }
    void Add(Entry entry) { pool.push_back(std::move(entry)); }
    void AddRange(const std::vector<Entry>& entries) {
        pool.insert(pool.end(), entries.begin(), entries.end());
    }

    float GetWeightsSum() const {
        double sum = 0;
        for (const auto& e : pool) sum += e.Weight;
        return static_cast<float>(sum);
    }

    void Normalize() {
        double sum = 0;
        for (const auto& e : pool) sum += e.Weight;
        for (auto& e : pool) e.Weight /= sum;
    }

    T RandomElement(Platform::SystemRandom* rng = nullptr) const {
        if (pool.empty()) throw Platform::InvalidOperationException("Cannot call next on a empty pool !");
        return RandomDice(rng);
    }

    T RandomDice(Platform::SystemRandom* rng = nullptr) const {
        double total = 0;
        for (const auto& e : pool) total += e.Weight;
        double dice = rng ? rng->NextDouble() * total
                          : static_cast<double>(Engine::Random::Range(0.0f, static_cast<float>(total)));
        const Entry* lastPositive = nullptr;
        for (const auto& e : pool) {
            if (dice < e.Weight) return e.Item;
            dice -= e.Weight;
            if (e.Weight > 0) lastPositive = &e;
        }
        if (lastPositive) return lastPositive->Item;
        if (pool.empty()) throw Platform::InvalidOperationException("Cannot call next on a empty pool !");
        return pool.back().Item;
    }

    const std::vector<Entry>& Entries() const { return pool; }
    auto begin() const { return pool.begin(); }
    auto end() const { return pool.end(); }

private:
    std::vector<Entry> pool;
};

template <class T>
class Shuffler {
public:
    explicit Shuffler(std::shared_ptr<Platform::SystemRandom> r = nullptr)
        : random(r ? std::move(r) : std::make_shared<Platform::SystemRandom>()) {}
    Shuffler(std::vector<T> items, std::shared_ptr<Platform::SystemRandom> r = nullptr)
        : allItems(std::move(items)), random(r ? std::move(r) : std::make_shared<Platform::SystemRandom>()) {}

    int32_t PoolCount() const { return static_cast<int32_t>(pool.size()); }
    bool IsPoolEmpty() const { return pool.empty(); }

    T GetNext(Platform::SystemRandom* rng = nullptr) {
        if (pool.empty()) PopulatePool();
        return PopRandomElement(rng);
    }

    T PopRandomElement(Platform::SystemRandom* rng = nullptr) {
        if (pool.empty()) throw Platform::ArgumentException("List of elements is empty !");
        Platform::SystemRandom& r = rng ? *rng : *random;
        size_t index = static_cast<size_t>(r.Next(PoolCount()));
        T item = pool[index];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        if (pool.empty()) last = item;
        return item;
    }

    void PopulatePool() {
        pool = allItems;
        if (pool.size() > 1) RemoveLastFromPool();
    }

    void RemoveLastFromPool() {
        if (!last) return;  // no cycle has ended yet
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (*it == *last) {
                pool.erase(it);
                break;
            }
        }
        last.reset();
    }

    void Add(T element) { allItems.push_back(std::move(element)); }
    void AddRange(const std::vector<T>& values) { pool.insert(pool.end(), values.begin(), values.end()); }
    const std::vector<T>& GetAllPossibleValues() const { return allItems; }
    void SetRandom(std::shared_ptr<Platform::SystemRandom> r) {
        if (r) random = std::move(r);
    }

    // The rest of the current cycle (refilled first when it is empty).
    std::vector<T> DrainCycle() {
        std::vector<T> out;
        if (pool.empty()) PopulatePool();
        while (!pool.empty()) out.push_back(PopRandomElement());
        return out;
    }

private:
    std::vector<T> allItems;
    std::vector<T> pool;
    std::optional<T> last;
    std::shared_ptr<Platform::SystemRandom> random;
};

}  // namespace Pelnor::Tools::Extensions
