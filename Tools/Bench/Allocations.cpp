/*
 * Routes the replaced global operator new forms through two malloc-based helpers, which bump a
 * per-thread counter while a Counting scope is open. The delete forms all end in free, which takes
 * memory from either helper.
 */
#include "Allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
// Never reset, so a measurement is the difference between two readings on the same thread.
thread_local uint64_t counted = 0;

void* allocate(std::size_t size) {
    if (counting) ++counted;
    // malloc(0) may return null, which would pass for exhaustion here.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (counting) ++counted;
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become 35 / 16 * 16 = 32.
    // Zero stays zero and is replaced by one full alignment unit below.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace bench {

uint64_t allocationCount() {
    return counted;
}

Counting::Counting() {
    counting = true;
}

// The flag is on or off with no depth, so keep one scope open per thread at a time.
Counting::~Counting() {
    counting = false;
}

} // namespace bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // The shared helper reports exhaustion by throwing; this form must turn that into null.
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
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
