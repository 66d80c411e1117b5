#include "model/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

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

} // namespace
} // namespace kestrin
