#include "model/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kestrin {
namespace {

TEST(LargeArray, KeepsItsContentThroughGrowthWarmingAndShrinking)
{
    // Large enough that helper threads warm it, and filled past its capacity,
    // so the mapping grows while they may still be at work.
    constexpr size_t warmed = (size_t(48) << 20) / sizeof(uint64_t);
    LargeArray<uint64_t> array;
    array.Allocate(warmed);
    array.Warm(warmed);
    const size_t count = warmed + warmed / 2;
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

} // namespace
} // namespace kestrin
