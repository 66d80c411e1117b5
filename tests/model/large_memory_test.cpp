#include "model/large_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace kestrin {
namespace {

TEST(LargeArray, KeepsItsContentThroughGrowthAndShrinking)
{
    // Filled past its capacity, so the mapping grows and may move.
    constexpr size_t first = (size_t(48) << 20) / sizeof(uint64_t);
    LargeArray<uint64_t> array;
    array.Allocate(first);
    const size_t count = first + first / 2;
    for (size_t i = 0; i < count; ++i)
        array.PushBack(i * 3 + 1);
    ASSERT_EQ(array.Size(), count);
    EXPECT_GE(array.Capacity(), count);
    array.ShrinkToFit();
    EXPECT_GE(array.Capacity(), count);
    size_t wrong = 0;
    for (size_t i = 0; i < count; ++i)
        wrong += array[i] != i * 3 + 1;
    EXPECT_EQ(wrong, 0u);
    array.PushBack(7);
    EXPECT_EQ(array[count], 7u);
}

TEST(LargeMemory, PrefaultingKeepsWhatIsThere)
{
    // Pages written before, and fresh ones, with edges inside pages.
    size_t mapped = 0;
    auto* bytes = static_cast<unsigned char*>(MapLargeMemory(size_t(3) << 20, mapped));
    for (size_t i = 0; i < (size_t(1) << 20); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    PrefaultLargeMemory(bytes + 100, (size_t(3) << 20) - 200);
    size_t wrong = 0;
    for (size_t i = 0; i < (size_t(3) << 20); ++i)
        wrong += bytes[i] != (i < (size_t(1) << 20) ? static_cast<unsigned char>(i * 7) : 0);
    EXPECT_EQ(wrong, 0u);
    UnmapLargeMemory(bytes, mapped);
}

TEST(RecordBlocks, RegionsGoBackWithTheirLastBlock)
{
    const size_t before = RecordBlockRegions();
    EXPECT_EQ(TakeRecordBlock(MinRecordBlockBytes - 1), nullptr);
    int elsewhere = 0;
    EXPECT_FALSE(GiveRecordBlock(&elsewhere));

    // Two regions, the first filled by four blocks, and a block too large
    // for a region that gets a mapping of its own.
    constexpr size_t MiB = size_t(1) << 20;
    const size_t sizes[] = {
        MinRecordBlockBytes, 3 * MinRecordBlockBytes + 5, 40 * MiB, 20 * MiB, 30 * MiB, 20 * MiB};
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        auto* block = static_cast<unsigned char*>(TakeRecordBlock(sizes[i]));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % RecordBlockAlignment, 0u);
        std::memset(block, static_cast<int>(i + 1), sizes[i]);
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const unsigned char* block = blocks[i];
        const size_t wrong = static_cast<size_t>(
            std::count_if(block, block + sizes[i], [i](unsigned char c) { return c != i + 1; }));
        EXPECT_EQ(wrong, 0u) << "block " << i;
    }
    EXPECT_EQ(RecordBlockRegions(), before + 3);

    // The region blocks are carved from stays, empty; the full one and the
    // large block's go.
    EXPECT_TRUE(GiveRecordBlock(blocks[5]));
    EXPECT_EQ(RecordBlockRegions(), before + 2);
    for (const size_t i : {3, 0, 4})
        EXPECT_TRUE(GiveRecordBlock(blocks[i]));
    EXPECT_EQ(RecordBlockRegions(), before + 2);
    EXPECT_TRUE(GiveRecordBlock(blocks[1]));
    EXPECT_TRUE(GiveRecordBlock(blocks[2]));
    EXPECT_EQ(RecordBlockRegions(), before);
    // The empty region is carved again from its start.
    void* again = TakeRecordBlock(MinRecordBlockBytes);
    EXPECT_EQ(again, blocks[5]);
    EXPECT_TRUE(GiveRecordBlock(again));

    // A large block given back while its region stays reads as zeros, its
    // neighbours as they were.
    auto* first = static_cast<unsigned char*>(TakeRecordBlock(4 * MiB));
    auto* second = static_cast<unsigned char*>(TakeRecordBlock(MinRecordBlockBytes));
    std::memset(first, 1, 4 * MiB);
    std::memset(second, 2, MinRecordBlockBytes);
    EXPECT_TRUE(GiveRecordBlock(first));
    EXPECT_EQ(first[2 * MiB], 0);
    EXPECT_EQ(std::count(second, second + MinRecordBlockBytes, 2),
              static_cast<std::ptrdiff_t>(MinRecordBlockBytes));
    EXPECT_TRUE(GiveRecordBlock(second));
    EXPECT_EQ(RecordBlockRegions(), before);

    // Arrays on them: a large one from a region, a small one not.
    {
        std::vector<uint64_t, RecordBlockAllocator<uint64_t>> large(MinRecordBlockBytes);
        std::vector<uint64_t, RecordBlockAllocator<uint64_t>> small(16, 7);
        EXPECT_EQ(RecordBlockRegions(), before + 1);
        large.back() = 5;
        EXPECT_EQ(large.back() + small.back(), 12u);
    }
    EXPECT_EQ(RecordBlockRegions(), before);
}

// Memory a reader lends: the pages it gives up carry blocks, the rest keeps
// its content, and the memory goes with the last of owner and blocks.
TEST(RecordBlocks, LentMemoryCarriesBlocksFromThePagesGivenUp)
{
    constexpr size_t MiB = size_t{1} << 20;
    const size_t before = RecordBlockRegions();
    auto within = [](const void* block, const void* begin, size_t bytes) {
        const auto at = reinterpret_cast<uintptr_t>(block);
        const auto start = reinterpret_cast<uintptr_t>(begin);
        return at >= start && at < start + bytes;
    };

    // A mapping.
    size_t mapped = 0;
    auto* data = static_cast<unsigned char*>(MapLargeMemory(8 * MiB, mapped));
    std::memset(data, 7, mapped);
    LendLargeMemory(data, mapped);
    RecycleLargeMemoryPages(data + MiB, 4 * MiB);
    auto* block = static_cast<unsigned char*>(TakeRecordBlock(3 * MiB));
    EXPECT_TRUE(within(block, data + MiB, 4 * MiB));
    std::memset(block, 1, 3 * MiB);
    // Too large for what was given up: taken elsewhere.
    void* large = TakeRecordBlock(2 * MiB);
    EXPECT_FALSE(within(large, data, mapped));
    EXPECT_TRUE(GiveRecordBlock(large));
    EXPECT_EQ(data[6 * MiB], 7);
    // A block given back while the loan lasts is carved again.
    EXPECT_TRUE(GiveRecordBlock(block));
    EXPECT_EQ(TakeRecordBlock(3 * MiB), block);
    // The owner is done: the block keeps the mapping, the rest goes back.
    UnmapLentLargeMemory(data, mapped);
    EXPECT_EQ(RecordBlockRegions(), before + 1);
    EXPECT_EQ(data[6 * MiB], 0);
    EXPECT_EQ(block[3 * MiB - 1], 1);
    EXPECT_TRUE(GiveRecordBlock(block));
    EXPECT_EQ(RecordBlockRegions(), before);

    // A string, whose loan ends with or without blocks on it.
    for (const bool keepBlock : {false, true}) {
        std::string text(8 * MiB, 'x');
        const char* const bytes = text.data();
        LendLargeString(text);
        RecycleLargeMemoryPages(text.data() + MiB, 4 * MiB);
        auto* onText = static_cast<unsigned char*>(TakeRecordBlock(2 * MiB));
        EXPECT_TRUE(within(onText, bytes, 8 * MiB));
        EXPECT_EQ(text[7 * MiB], 'x');
        if (!keepBlock) {
            EXPECT_TRUE(GiveRecordBlock(onText));
        }
        EndLargeStringLoan(std::move(text));
        if (keepBlock) {
            std::memset(onText, 2, 2 * MiB);
            EXPECT_EQ(RecordBlockRegions(), before + 1);
            EXPECT_TRUE(GiveRecordBlock(onText));
        }
        EXPECT_EQ(RecordBlockRegions(), before);
    }
}

} // namespace
} // namespace kestrin
