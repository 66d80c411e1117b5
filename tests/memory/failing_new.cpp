/*
 * Replaces the program's global operator new and delete with forms over malloc and free, so that a
 * chosen allocation can throw std::bad_alloc. The throwing and the nothrow news end in one
 * function, which counts the request and then reads a countdown that the kestrin functions arm and
 * disarm. The process has a single countdown, so arming again replaces what was armed before.
 */
#include "failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations until the failing one (negative: none fails); after it,
// either every allocation fails (memory stays short) or all succeed again.
std::atomic<long> allocationsBeforeFailure{-1};
std::atomic<bool> failOnce{false};
std::atomic<long> allocationsCounted{0};

void* Allocate(std::size_t size)
{
    allocationsCounted.fetch_add(1, std::memory_order_relaxed);
    const long left = allocationsBeforeFailure.load(std::memory_order_relaxed);
    // With a count of 2 the countdown runs 2, 1, 0: two allocations succeed and the third throws.
    // A one-time failure goes back to -1 before the throw, so that its handler can allocate again.
    if (left == 0) {
        if (failOnce.load(std::memory_order_relaxed)) {
            allocationsBeforeFailure.store(-1, std::memory_order_relaxed);
        }
        throw std::bad_alloc();
    }
    if (left > 0) {
        allocationsBeforeFailure.store(left - 1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which operator new must not, so an empty request takes one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* TryAllocate(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

namespace kestrin {

FailingAllocation::FailingAllocation(long count, bool once)
{
    failOnce = once;
    allocationsBeforeFailure = count;
}

FailingAllocation::~FailingAllocation()
{
    allocationsBeforeFailure = -1;
}

void FailNextAllocation()
{
    failOnce = true;
    allocationsBeforeFailure = 0;
}

bool DisarmFailure()
{
    // A one-time failure that has fired left -1 here, so 0 or more means it is still pending.
    return allocationsBeforeFailure.exchange(-1) >= 0;
}

long AllocationsMade()
{
    return allocationsCounted.load(std::memory_order_relaxed);
}

} // namespace kestrin

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return TryAllocate(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
