#pragma once
// Counting replacements of the global allocation functions, for benchmarks that report heap
// allocations per operation. Every form of `new` is counted: plain, array, nothrow and the aligned
// forms that over-aligned types use. Include it in exactly one source file of a benchmark executable.
#include <atomic>
#include <cstdlib>
#include <new>

namespace mf::bench {
// Every heap allocation made through operator new since the program started.
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

namespace detail {
inline void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    auto align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);
    void* p = nullptr;
    return posix_memalign(&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}
}  // namespace detail

// Written through, so the compiler may not drop a new and delete that meet.
inline void* volatile seen = nullptr;

// Whether every form of new reaches the counter (a form that slipped past would hide allocations).
inline bool CountsEveryFormOfNew() {
    struct alignas(64) Wide {
        char c;
    };
    long long before = Allocations();
    auto* one = new int(1);
    seen = one;
    delete one;
    auto* many = new int[3];
    seen = many;
    delete[] many;
    auto* quiet = new (std::nothrow) int(2);
    seen = quiet;
    delete quiet;
    auto* wide = new Wide;
    seen = wide;
    delete wide;
    auto* wides = new Wide[2];
    seen = wides;
    delete[] wides;
    auto* quietWide = new (std::nothrow) Wide;
    seen = quietWide;
    delete quietWide;
    return Allocations() - before == 6;
}
}  // namespace mf::bench

// GCC inlines the replaced delete into callers and then takes its free() for a mismatch with new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = mf::bench::detail::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return mf::bench::detail::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return mf::bench::detail::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = mf::bench::detail::AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return mf::bench::detail::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return mf::bench::detail::AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
