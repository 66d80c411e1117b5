#include "model/large_memory.h"

#include "model/run_on_threads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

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

// The whole pages within [start, start + bytes): where the first starts and
// where the last ends (first >= end when there is none).
std::pair<uintptr_t, uintptr_t> WholePages(uintptr_t start, size_t bytes)
{
    static const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return {(start + pageSize - 1) & ~(pageSize - 1), (start + bytes) & ~(pageSize - 1)};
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

// Blocks are carved from regions of this size in the order they are asked
// for; a block of more than half a region has a mapping of its own.
constexpr size_t RegionBytes = size_t{64} << 20;
constexpr size_t ReleaseBlockFrom = MappingStep;

struct Region
{
    size_t Bytes = 0;                   // mapped
    size_t Used = 0;                    // carved so far
    std::map<uintptr_t, size_t> Blocks; // not yet given back, by start: their sizes
    // A lent mapping (see LendLargeMemory) is carved from the stretches its
    // owner gave up, and from blocks given back while the loan lasts: Spare,
    // by start, their sizes. A stretch too small for any block is left out.
    bool Lent = false;
    std::map<uintptr_t, size_t> Spare;
    // The string whose bytes the region is (see LendLargeString), once its
    // loan has ended: freed with the region rather than unmapped.
    std::string Held;
};

struct RecordRegions
{
    std::mutex Mutex;
    std::map<uintptr_t, Region> ByStart;
    std::vector<uintptr_t> Lent; // the lent regions' starts
    size_t SpareBytes = 0;       // in all their spare stretches
    uintptr_t Current = 0;       // the region blocks are carved from, 0 when none
    // How many regions there are: a store of ordinary blocks gives them
    // back without taking the lock.
    std::atomic<size_t> Count{0};
};

RecordRegions& Regions()
{
    // Never destroyed: a store may outlive static destruction.
    static auto* regions = new RecordRegions;
    return *regions;
}

// A mapping starting on a huge-page boundary, asked to be backed by huge
// pages; 0 when there is none.
uintptr_t MapHugeAligned(size_t bytes)
{
    const size_t mapped = bytes + MappingStep;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return 0;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + MappingStep - 1) & ~(MappingStep - 1);
    if (aligned != start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + mapped;
    if (end != aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
#ifdef MADV_HUGEPAGE
    // Without huge pages (or with them turned off) the advice fails and the
    // mapping is ordinary memory.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return aligned;
}

// Gives a region's memory back and forgets the region. A string it holds
// is handed to doomed, to be freed once the lock is let go.
void DropRegion(RecordRegions& regions, std::map<uintptr_t, Region>::iterator it,
                std::string& doomed)
{
    if (it->second.Held.empty())
        munmap(reinterpret_cast<void*>(it->first), it->second.Bytes);
    else
        doomed.swap(it->second.Held);
    regions.ByStart.erase(it);
    regions.Count = regions.ByStart.size();
}

// The region that holds address at, or the end of ByStart.
std::map<uintptr_t, Region>::iterator RegionAt(RecordRegions& regions, uintptr_t at)
{
    auto it = regions.ByStart.upper_bound(at);
    if (it == regions.ByStart.begin())
        return regions.ByStart.end();
    --it;
    return at < it->first + it->second.Bytes ? it : regions.ByStart.end();
}

// Spare stretches beyond this many bytes go back to the system instead: a
// reader gives up more than the blocks take at times, and what waits to be
// carved counts in the peak.
constexpr size_t MaxSpareBytes = size_t{64} << 20;

// Adds [begin, begin + bytes) to a lent region's spare stretches, joined with
// the stretches it touches; false, adding nothing, when there are enough.
bool AddSpare(RecordRegions& regions, Region& region, uintptr_t begin, size_t bytes)
{
    if (regions.SpareBytes + bytes > MaxSpareBytes)
        return false;
    auto next = region.Spare.lower_bound(begin);
    if (next != region.Spare.end() && next->first == begin + bytes) {
        bytes += next->second;
        regions.SpareBytes -= next->second;
        next = region.Spare.erase(next);
    }
    if (next != region.Spare.begin()) {
        const auto before = std::prev(next);
        if (before->first + before->second == begin) {
            begin = before->first;
            bytes += before->second;
            regions.SpareBytes -= before->second;
            region.Spare.erase(before);
        }
    }
    if (bytes >= MinRecordBlockBytes) {
        region.Spare[begin] = bytes;
        regions.SpareBytes += bytes;
    }
    return true;
}

// A lent region's owner is done with it: a region without blocks goes at
// once (a string it holds handed to doomed, as DropRegion does); otherwise the
// blocks keep it, and every page between them goes back.
void EndLoan(RecordRegions& regions, std::map<uintptr_t, Region>::iterator it, std::string& doomed)
{
    const uintptr_t start = it->first;
    regions.Lent.erase(std::find(regions.Lent.begin(), regions.Lent.end(), start));
    Region& region = it->second;
    region.Lent = false;
    for (const auto& [stretch, bytes] : region.Spare)
        regions.SpareBytes -= bytes;
    region.Spare.clear();
    if (region.Blocks.empty()) {
        DropRegion(regions, it, doomed);
        return;
    }
    uintptr_t from = start;
    for (const auto& [block, bytes] : region.Blocks) {
        ReleaseLargeMemoryPages(reinterpret_cast<void*>(from), block - from);
        from = block + bytes;
    }
    ReleaseLargeMemoryPages(reinterpret_cast<void*>(from), start + region.Bytes - from);
}

// A block carved from a lent region's spare stretches, 0 when none is large
// enough.
uintptr_t TakeSpare(RecordRegions& regions, size_t bytes)
{
    for (const uintptr_t start : regions.Lent) {
        Region& region = regions.ByStart.at(start);
        for (auto it = region.Spare.begin(); it != region.Spare.end(); ++it) {
            if (it->second < bytes)
                continue;
            const auto [block, size] = *it;
            region.Spare.erase(it);
            regions.SpareBytes -= size;
            if (size - bytes >= MinRecordBlockBytes) {
                region.Spare[block + bytes] = size - bytes;
                regions.SpareBytes += size - bytes;
            }
            region.Blocks[block] = bytes;
            return block;
        }
    }
    return 0;
}

} // namespace

void* TakeRecordBlock(size_t bytes)
{
    if (bytes < MinRecordBlockBytes)
        return nullptr;
    bytes = (bytes + RecordBlockAlignment - 1) & ~(RecordBlockAlignment - 1);
    RecordRegions& regions = Regions();
    const std::lock_guard lock(regions.Mutex);
    if (const uintptr_t block = TakeSpare(regions, bytes))
        return reinterpret_cast<void*>(block);
    if (bytes > RegionBytes / 2) {
        const size_t mapped = MappingSize(bytes);
        const uintptr_t start = MapHugeAligned(mapped);
        if (start == 0)
            return nullptr;
        regions.ByStart[start] = {mapped, mapped, {{start, mapped}}, false, {}, {}};
        regions.Count = regions.ByStart.size();
        return reinterpret_cast<void*>(start);
    }
    Region* current = regions.Current != 0 ? &regions.ByStart.at(regions.Current) : nullptr;
    if (current == nullptr || current->Bytes - current->Used < bytes) {
        const uintptr_t start = MapHugeAligned(RegionBytes);
        if (start == 0)
            return nullptr;
        if (current != nullptr && current->Blocks.empty()) {
            munmap(reinterpret_cast<void*>(regions.Current), current->Bytes);
            regions.ByStart.erase(regions.Current);
            regions.Count = regions.ByStart.size();
        }
        current = &regions.ByStart[start];
        *current = {RegionBytes, 0, {}, false, {}, {}};
        regions.Current = start;
        regions.Count = regions.ByStart.size();
    }
    const uintptr_t block = regions.Current + current->Used;
    current->Used += bytes;
    current->Blocks[block] = bytes;
    return reinterpret_cast<void*>(block);
}

bool GiveRecordBlock(void* block)
{
    const auto at = reinterpret_cast<uintptr_t>(block);
    RecordRegions& regions = Regions();
    if (regions.Count.load(std::memory_order_relaxed) == 0)
        return false;
    std::string doomed; // declared first: freed after the lock is let go
    const std::lock_guard lock(regions.Mutex);
    const auto it = RegionAt(regions, at);
    if (it == regions.ByStart.end())
        return false;
    Region& region = it->second;
    const auto given = region.Blocks.find(at);
    if (given == region.Blocks.end())
        return true; // not a block's start: kept rather than freed wrongly
    const size_t bytes = given->second;
    region.Blocks.erase(given);
    if (region.Lent) {
        // Whole pages only: the block's neighbours may share its first and
        // last.
        if (!AddSpare(regions, region, at, bytes))
            ReleaseLargeMemoryPages(block, bytes);
        return true;
    }
    if (!region.Blocks.empty()) {
        // The region stays for its other blocks; a large block's pages go
        // back (an index that grew leaves its old arrays so). Not a small
        // one's: a store closed gives back thousands of blocks, and a call
        // for each cost a third of a second.
        if (bytes >= ReleaseBlockFrom)
            ReleaseLargeMemoryPages(block, bytes);
        return true;
    }
    if (it->first == regions.Current) {
        // Carved again from the start: its pages are there already.
        region.Used = 0;
        return true;
    }
    DropRegion(regions, it, doomed);
    return true;
}

void LendLargeMemory(void* data, size_t mapped)
{
    const auto start = reinterpret_cast<uintptr_t>(data);
    RecordRegions& regions = Regions();
    const std::lock_guard lock(regions.Mutex);
    Region& region = regions.ByStart[start];
    region = {mapped, mapped, {}, true, {}, {}};
    regions.Lent.push_back(start);
    regions.Count = regions.ByStart.size();
}

namespace {

// The whole pages of a string's room: where its region starts, and how long
// it is (0 when it holds no whole page).
std::pair<uintptr_t, size_t> StringPages(const std::string& text)
{
    const auto [first, end] = WholePages(reinterpret_cast<uintptr_t>(text.data()), text.capacity());
    return {first, first < end ? end - first : 0};
}

} // namespace

void LendLargeString(std::string& text)
{
    const auto [first, bytes] = StringPages(text);
    if (bytes != 0)
        LendLargeMemory(reinterpret_cast<void*>(first), bytes);
}

void EndLargeStringLoan(std::string&& text)
{
    const auto [first, bytes] = StringPages(text);
    RecordRegions& regions = Regions();
    std::string doomed; // declared first: freed after the lock is let go
    {
        const std::lock_guard lock(regions.Mutex);
        const auto it = regions.ByStart.find(first);
        if (bytes != 0 && it != regions.ByStart.end() && it->second.Lent) {
            it->second.Held = std::move(text);
            EndLoan(regions, it, doomed);
            return;
        }
    }
    std::string().swap(text);
}

void RecycleLargeMemoryPages(void* begin, size_t bytes)
{
    const auto [first, end] = WholePages(reinterpret_cast<uintptr_t>(begin), bytes);
    if (first >= end)
        return;
    RecordRegions& regions = Regions();
    {
        const std::lock_guard lock(regions.Mutex);
        const auto it = RegionAt(regions, first);
        if (it != regions.ByStart.end() && it->second.Lent &&
            AddSpare(regions, it->second, first, end - first))
            return;
    }
    ReleaseLargeMemoryPages(begin, bytes);
}

void UnmapLentLargeMemory(void* data, size_t mapped)
{
    const auto start = reinterpret_cast<uintptr_t>(data);
    RecordRegions& regions = Regions();
    std::string doomed; // a lent mapping holds no string; EndLoan asks for one
    const std::lock_guard lock(regions.Mutex);
    const auto it = regions.ByStart.find(start);
    if (it == regions.ByStart.end() || !it->second.Lent) {
        munmap(data, mapped);
        return;
    }
    EndLoan(regions, it, doomed);
}

size_t RecordBlockRegions()
{
    RecordRegions& regions = Regions();
    const std::lock_guard lock(regions.Mutex);
    size_t holding = 0;
    for (const auto& [start, region] : regions.ByStart)
        holding += !region.Blocks.empty();
    return holding;
}

namespace {

// Gives the advice for the whole pages within [begin, begin + bytes). Advice
// that fails leaves the pages as they were: for both uses below that is no
// harm (the pages stay, or fault one by one as without it).
void AdviseWholePages(void* begin, size_t bytes, int advice)
{
    const auto [first, end] = WholePages(reinterpret_cast<uintptr_t>(begin), bytes);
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
