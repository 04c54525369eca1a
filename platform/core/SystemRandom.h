// The platform's pseudo-random generator object: Next(n) gives 0..n-1, NextDouble() [0, 1).
// A generator made without a seed is seeded from the system. One thread at a time.
#pragma once
#include <cstdint>
#include <random>

namespace Platform {

class SystemRandom {
public:
    SystemRandom() : gen(std::random_device{}()) {}
    explicit SystemRandom(int32_t seed) : gen(static_cast<uint32_t>(seed)) {}
    virtual ~SystemRandom() = default;

    virtual int32_t Next() { return static_cast<int32_t>(gen() & 0x7FFFFFFFu) % INT32_MAX; }
    // [0, maxValue); 0 when maxValue is 0. A negative maximum is an argument error.
    virtual int32_t Next(int32_t maxValue);
    // [minValue, maxValue); minValue when they are equal.
    virtual int32_t Next(int32_t minValue, int32_t maxValue);
    virtual double NextDouble() { return std::generate_canonical<double, 53>(gen); }

private:
    std::mt19937 gen;
};

}  // namespace Platform
