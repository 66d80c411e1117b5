#include "exchange/gedcom_index_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

TEST(LabelIndex, FindsWhatWasInsertedAndNothingElse)
{
    // Labels kept by their number and in the hash slots (no number, one
    // taken by another label, too long, too large), labels kept in a slot
    // and only pointed to, the empty label, and enough of them that the
    // hash slots grow several times.
    std::vector<std::string> labels = {"",       "@I1@",          "@A_LABEL_LONGER_THAN_SIXTEEN@",
                                       "@I10@",  "@I01@",         "@P1@",
                                       "@NONE@", "@I0000000001@", "@I99999999@"};
    for (int i = 0; i < 5000; ++i)
        labels.push_back("@X" + std::to_string(i) + "@");
    // Reserved before the first label, after some, or never.
    for (const int reserved : {0, 1, 2}) {
        SCOPED_TRACE(reserved);
        LabelIndex index;
        if (reserved == 1)
            index.Reserve(1000);
        if (reserved == 2) {
            ASSERT_TRUE(index.Insert("@Z7@", 7000));
            index.Reserve(1000);
        }
        EXPECT_EQ(index.Find("@I1@"), LabelIndex::None);
        EXPECT_EQ(index.Find(""), LabelIndex::None);
        for (uint32_t i = 0; i < labels.size(); ++i)
            ASSERT_TRUE(index.Insert(labels[i], i)) << labels[i];
        for (uint32_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(index.Find(labels[i]), i) << labels[i];
        if (reserved == 2) {
            EXPECT_EQ(index.Find("@Z7@"), 7000u);
        }
        // A second insert keeps the first value.
        EXPECT_FALSE(index.Insert("@I1@", 99));
        EXPECT_FALSE(index.Insert("@P1@", 99));
        EXPECT_FALSE(index.Insert("", 99));
        EXPECT_EQ(index.Find("@I1@"), 1u);
        for (const char* missing :
             {"@I2@", "@i1@", "@Q1@", "@A_LABEL_LONGER_THAN_SIXTEEN", "@X5000@", "@Q10@"})
            EXPECT_EQ(index.Find(missing), LabelIndex::None) << missing;

        index.Clear();
        EXPECT_EQ(index.Find("@I1@"), LabelIndex::None);
        EXPECT_EQ(index.Find(""), LabelIndex::None);
    }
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
