// A counting replacement of the global allocator for benchmarks that report allocations per
// frame or pass. Include it in exactly one .cpp of a benchmark program.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchAlloc {
inline std::atomic<size_t> allocations{0};
inline size_t Count() {
    return allocations.load(std::memory_order_relaxed);
}
}  // namespace BenchAlloc

// The pairing of the replaced operator new with free is intended.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    BenchAlloc::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
