#include "model/large_memory.h"

#include "model/run_on_threads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace kestrin {

namespace {

constexpr size_t MappingStep = size_t(2) << 20;

// Large mappings are whole multiples of 2 MiB long, so that a growing one is
// moved a few times rather than at every step.
size_t MappingSize(size_t bytes)
{
    if (bytes == 0)
        return 1;
    if (bytes < MappingStep)
        return bytes;
    return (bytes + MappingStep - 1) & ~(MappingStep - 1);
}

} // namespace

std::string ReserveLargeString(size_t capacity)
{
    std::string text;
    text.reserve(capacity);
    return text;
}

void* MapLargeMemory(size_t bytes, size_t& mapped)
{
    const size_t size = MappingSize(bytes);
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    mapped = size;
    return data;
}

void* RemapLargeMemory(void* data, size_t oldMapped, size_t bytes, size_t& mapped)
{
    const size_t size = MappingSize(bytes);
    void* moved = mremap(data, oldMapped, size, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    mapped = size;
    return moved;
}

size_t ShrinkLargeMemory(void* data, size_t mapped, size_t bytes)
{
    // Shrinking where it stands cannot fail for want of room; should it fail
    // all the same, the mapping is simply kept whole.
    const size_t size = std::max<size_t>(MappingSize(bytes), 4096);
    if (size >= mapped || mremap(data, mapped, size, 0) == MAP_FAILED)
        return mapped;
    return size;
}

namespace {

// Set before main by the program's allocator, if at all.
using FreeMemoryReturner = void (*)();
constinit FreeMemoryReturner freeMemoryReturner = nullptr;

} // namespace

void ReturnFreeMemory()
{
    if (freeMemoryReturner != nullptr)
        freeMemoryReturner();
}

void SetFreeMemoryReturner(void (*returner)())
{
    freeMemoryReturner = returner;
}

void UnmapLargeMemory(void* data, size_t mapped)
{
    munmap(data, mapped);
}

namespace {

// Gives the advice for the whole pages within [begin, begin + bytes). Advice
// that fails leaves the pages as they were: for both uses below that is no
// harm (the pages stay, or fault one by one as without it).
void AdviseWholePages(void* begin, size_t bytes, int advice)
{
    static const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (start + bytes) & ~(pageSize - 1);
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

} // namespace

void ReleaseLargeMemoryPages(void* begin, size_t bytes)
{
    AdviseWholePages(begin, bytes, MADV_DONTNEED);
}

void PrefaultLargeMemory(void* begin, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    AdviseWholePages(begin, bytes, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void PrefaultAndTouchLargeMemory(void* begin, size_t bytes)
{
    PrefaultLargeMemory(begin, bytes);
    static const auto pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const auto* bytesOf = static_cast<const volatile unsigned char*>(begin);
    for (size_t at = 0; at < bytes; at += pageSize)
        (void)bytesOf[at];
}

void PrefaultAndTouchLargeMemory(void* begin, size_t bytes, size_t threads)
{
    constexpr size_t minPartBytes = size_t(4) << 20;
    const size_t parts = std::clamp<size_t>(bytes / minPartBytes, 1, std::max<size_t>(threads, 1));
    const size_t partBytes = bytes / parts;
    auto* const first = static_cast<unsigned char*>(begin);
    auto touchPart = [=](size_t j) {
        const size_t from = j * partBytes;
        PrefaultAndTouchLargeMemory(first + from, j + 1 == parts ? bytes - from : partBytes);
    };
    RunOnThreads(parts, touchPart);
}

} // namespace kestrin
