/*
 * Replaces every global operator new and delete with malloc and free, and counts each new made
 * while the calling thread has counting switched on. The flag and the counter are thread_local, so
 * news on other threads never count. The counter only grows, and AllocationsDuring takes the
 * difference across a call.
 */
#include "tests/support/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_bCounting = false;
thread_local long t_nAllocations = 0;

void* Allocate(std::size_t size) noexcept {
    if (t_bCounting)
        ++t_nAllocations;
    // A zero size is asked of malloc as one byte, so that an empty request does not get a null
    // back and make the throwing new fail.
    return std::malloc(size ? size : 1);
}

}  // namespace

void SetAllocationCounting(bool bOn) {
    t_bCounting = bOn;
}

long CountedAllocations() {
    return t_nAllocations;
}

void* operator new(std::size_t size) {
    if (void* memory = Allocate(size))
        return memory;
    // Throws only when malloc itself fails.
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    // Goes through the scalar new, so an array new counts once.
    return operator new(size);
}

// The nothrow forms give null on failure instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

// Every delete frees what the news above allocate. GCC takes the free inside a replaced delete
// for one that does not match the new it was given.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
