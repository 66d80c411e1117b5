#include "model/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace kestrin {

namespace {

constexpr size_t HugePageSize = size_t(2) << 20;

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
    mapped = bytes == 0 ? 1 : bytes;
    void* data = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(data, mapped);
    return data;
}

void UnmapLargeMemory(void* data, size_t mapped) { munmap(data, mapped); }

} // namespace kestrin
