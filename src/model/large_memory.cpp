#include "model/large_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace kestrin {

namespace {

constexpr size_t HugePageSize = size_t(2) << 20;

// Large mappings are whole huge pages long: the kernel then places them on a
// huge-page boundary, and their last part is not left on small pages.
size_t MappingSize(size_t bytes)
{
    if (bytes == 0)
        return 1;
    if (bytes < HugePageSize)
        return bytes;
    return (bytes + HugePageSize - 1) & ~(HugePageSize - 1);
}

} // namespace

void AdviseHugePages(void* data, size_t size)
{
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + HugePageSize - 1) & ~(HugePageSize - 1);
    const uintptr_t last = (begin + size) & ~(HugePageSize - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::string ReserveLargeString(size_t capacity)
{
    std::string text;
    text.reserve(capacity);
    AdviseHugePages(text.data(), text.capacity());
    return text;
}

void* MapLargeMemory(size_t bytes, size_t& mapped)
{
    const size_t size = MappingSize(bytes);
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(data, size);
    mapped = size;
    return data;
}

void* RemapLargeMemory(void* data, size_t oldMapped, size_t bytes, size_t& mapped)
{
    const size_t size = MappingSize(bytes);
    void* moved = mremap(data, oldMapped, size, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(moved, size);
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

void UnmapLargeMemory(void* data, size_t mapped) { munmap(data, mapped); }

void PageWarmer::Start(void* data, size_t bytes)
{
    Stop();
    stop_ = false;
    // Below this, starting threads costs about what they would save.
    constexpr size_t smallest = size_t(32) << 20;
    const size_t helpers = std::min<size_t>(4, std::thread::hardware_concurrency() / 2);
    if (bytes < smallest || helpers == 0)
        return;
    // Helper h takes pieces h, h + helpers, ... so that the front, which the
    // owner reaches first, is done first.
    constexpr size_t piece = 2 * HugePageSize;
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + bytes;
    const uintptr_t first = begin & ~(HugePageSize - 1);
    try {
        for (size_t h = 0; h < helpers; ++h)
            helpers_.emplace_back([=, this] {
                for (uintptr_t at = first + h * piece; at < end && !stop_; at += helpers * piece) {
                    const uintptr_t from = std::max(at, begin);
                    const uintptr_t to = std::min(at + piece, end);
                    // MADV_POPULATE_WRITE faults the pages in as a write would,
                    // without writing; it fails on kernels before 5.14.
                    if (madvise(reinterpret_cast<void*>(from & ~uintptr_t(4095)), to - (from & ~uintptr_t(4095)),
                                MADV_POPULATE_WRITE) != 0)
                        return;
                }
            });
    } catch (const std::system_error&) {
        // No thread to be had: the owner faults the pages in itself.
    }
}

void PageWarmer::Stop()
{
    stop_ = true;
    Wait();
}

void PageWarmer::Wait()
{
    for (std::thread& helper : helpers_)
        helper.join();
    helpers_.clear();
}

} // namespace kestrin
