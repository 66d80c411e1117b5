#include "exchange/gedcom_index_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

TEST(LabelIndex, FindsWhatWasInsertedAndNothingElse)
{
    // Labels kept in the slot and labels only pointed to, the empty label,
    // and enough of them that the table grows several times.
    std::vector<std::string> labels = {"", "@I1@", "@A_LABEL_LONGER_THAN_SIXTEEN@", "@I10@", "@I01@"};
    for (int i = 0; i < 5000; ++i)
        labels.push_back("@X" + std::to_string(i) + "@");
    LabelIndex index;
    EXPECT_EQ(index.Find("@I1@"), LabelIndex::None);
    EXPECT_EQ(index.Find(""), LabelIndex::None);
    for (uint32_t i = 0; i < labels.size(); ++i)
        ASSERT_TRUE(index.Insert(labels[i], i)) << labels[i];
    for (uint32_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(index.Find(labels[i]), i) << labels[i];
    // A second insert keeps the first value.
    EXPECT_FALSE(index.Insert("@I1@", 99));
    EXPECT_FALSE(index.Insert("", 99));
    EXPECT_EQ(index.Find("@I1@"), 1u);
    for (const char* missing : {"@I2@", "@i1@", "@A_LABEL_LONGER_THAN_SIXTEEN", "@X5000@"})
        EXPECT_EQ(index.Find(missing), LabelIndex::None) << missing;

    index.Clear();
    EXPECT_EQ(index.Find("@I1@"), LabelIndex::None);
    EXPECT_EQ(index.Find(""), LabelIndex::None);
}

TEST(PairIndex, KeepsTheFirstValueOfEachKey)
{
    PairIndex index;
    EXPECT_EQ(index.Find(7), PairIndex::None);
    for (uint64_t k = 1; k <= 3000; ++k)
        EXPECT_EQ(index.FindOrInsert(k << 32 | 5, static_cast<uint32_t>(k)), k);
    EXPECT_EQ(index.FindOrInsert(uint64_t(2) << 32 | 5, 77), 2u);
    EXPECT_EQ(index.Find(uint64_t(3000) << 32 | 5), 3000u);
    EXPECT_EQ(index.Find(uint64_t(3001) << 32 | 5), PairIndex::None);
    EXPECT_EQ(index.FindOrInsert(0, 1), PairIndex::None);
    EXPECT_EQ(index.Find(0), PairIndex::None);
}

} // namespace
} // namespace kestrin
