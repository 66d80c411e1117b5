// Kestrin's programs allocate through mimalloc (linked ahead of the C library,
// so it takes over malloc and operator new for the whole process). A large
// database is millions of small records, and mimalloc builds them with less
// allocator time than the C library's heap. It runs on ordinary pages: with
// its large-page option every partly used stretch of its memory is held
// whole, and a two-million-person import peaked at 2.8 GB instead of 2.0.
// Only the blocks of a large store's records, which are filled whole, are
// put on huge pages (see TakeRecordBlock).
//
// Pages freed in the middle of a load or an import stay with it for a
// while: the run asks for as much again soon, and each page handed back and
// taken anew cost a page fault, and the hand-back a flush of every
// processor's address cache. On a loaded machine, handing them back at once
// made a million-person load take 690,000 page faults and 11-15 s of system
// time, an import 12 s; keeping them a second, 280,000-350,000 faults and
// 4.3-5.2 s, and 6.3-7 s. (A quarter of a second was not enough for an
// import on a busy machine, where a run's wall time stretches.) Once a load
// or an import has finished it hands the rest back (ReturnFreeMemory), so an
// idle program keeps little more than it uses. The environment
// (MIMALLOC_DECOMMIT_DELAY) still overrides the delay.

#include "model/large_memory.h"

#include <mimalloc.h>

#include <cstddef>
#include <new>

namespace {

constexpr long KeepFreedPagesMs = 1000;

struct AllocatorSettings
{
    AllocatorSettings()
    {
        mi_option_set_default(mi_option_decommit_delay, KeepFreedPagesMs);
        kestrin::SetFreeMemoryReturner([] { mi_collect(true); });
    }
};

// Runs before main; only a few allocations come earlier.
const AllocatorSettings allocatorSettings;

// The library's own operator new is built as C and calls abort() when memory
// runs out: the new-handler it asks for is a stand-in of its own that is
// always empty, so not even std::set_new_handler helps. The program's
// operators below take the same memory and fail as the language says, with
// std::bad_alloc, which the engine reports while the open database stays as
// it was.
void* Allocate(std::size_t size, std::size_t alignment)
{
    while (true) {
        void* memory = alignment != 0 ? mi_malloc_aligned(size, alignment) : mi_malloc(size);
        if (memory != nullptr) {
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* TryAllocate(std::size_t size, std::size_t alignment) noexcept
{
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size, 0);
}
void* operator new[](std::size_t size)
{
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return TryAllocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return TryAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return TryAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return TryAllocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept
{
    mi_free(memory);
}
void operator delete[](void* memory) noexcept
{
    mi_free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    mi_free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    mi_free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    mi_free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    mi_free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    mi_free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    mi_free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    mi_free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    mi_free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    mi_free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    mi_free(memory);
}
