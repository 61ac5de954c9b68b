#pragma once
// Replaces the global operator new with one that counts, so a benchmark can show that a steady
// frame allocates nothing: read `heapAllocations` before and after the part measured. Include
// it in one file of a benchmark program only.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> heapAllocations{0};

inline void* CountedMalloc(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* operator new(std::size_t size) {
    if (void* p = CountedMalloc(size)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release; GCC
// cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
