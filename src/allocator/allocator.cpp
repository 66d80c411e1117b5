// Kestrin's programs allocate through mimalloc (linked ahead of the C library,
// so it takes over malloc and operator new for the whole process). A large
// database is millions of small records, and mimalloc builds them with less
// allocator time than the C library's heap. It runs on ordinary pages: with
// its large-page option, the kernel's zeroing and compacting of huge pages
// made building a million-person store more than twice as slow and kept the
// memory of a load's passing buffers, for look-ups only a little faster.
//
// Pages it no longer uses go back to the system at once. By default it waits
// a few milliseconds and hands them back only on a later call, so the
// buffers of a load that has just finished (40 MB of a million-person load)
// stayed in the program while it sat idle. A run that drops large buffers
// one after another (a web site's pages) asks, through KeepFreedPages, for
// them to wait a moment for reuse: each page a buffer takes fresh is a
// fault on first touch, and with every page fresh the faults cost more than
// the site's own work. When the run ends they all go back.

#include "model/freed_pages.h"

#include <mimalloc.h>

#include <cstddef>
#include <new>

namespace {

// How long freed pages wait for reuse while a run keeps them.
constexpr long KeptPagesMilliseconds = 100;

struct FreePagesAtOnce
{
    FreePagesAtOnce()
    {
        mi_option_set(mi_option_decommit_delay, 0);
        kestrin::SetFreedPagesHooks(
            {[] { mi_option_set(mi_option_decommit_delay, KeptPagesMilliseconds); },
             [] {
                 mi_option_set(mi_option_decommit_delay, 0);
                 mi_collect(true);
             }});
    }
};

// Runs before main; only a few allocations come earlier.
const FreePagesAtOnce freePagesAtOnce;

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
