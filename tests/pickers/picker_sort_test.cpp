#include "pickers/picker_sort.h"

#include "text/str_utils.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin {
namespace {

TEST(PickerSort, RanksFollowCompareText)
{
    const std::vector<std::string> texts = {
        "smith",        "",         "Smith", "\xC3\xA9mile", "Zola",
        "\xCE\xA9mega", "Smithson", "",      "[x",           "\xC3\xBF"};
    const std::vector<uint32_t> ranks = RankTexts(texts);
    for (size_t a = 0; a < texts.size(); ++a) {
        EXPECT_EQ(ranks[a] == EmptyTextRank, texts[a].empty()) << texts[a];
        for (size_t b = 0; b < texts.size(); ++b) {
            const int plain = CompareText(texts[a], texts[b]);
            EXPECT_EQ((plain > 0) - (plain < 0), (ranks[a] > ranks[b]) - (ranks[a] < ranks[b]))
                << texts[a] << " / " << texts[b];
        }
    }
}

// The quick ranks and the quick sort of positions give what their plain
// twins give: texts that share long beginnings, differ in case only, carry
// characters whose keys hold 0 bytes (ÿ) or lie outside Windows-1252; keys of
// a few values, of every size, and already in order.
TEST(PickerSort, QuickRanksAndPositionsMatchTheirTwins)
{
    std::mt19937 random(79);
    const std::vector<std::string> pieces = {"",   "a",  "A",  "smith",    "Smith ", "Ã¿",
                                             "Ã©", "Î©", "zz", "Smithson", "",      " "};
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int parts = static_cast<int>(random() % 6);
        for (int p = 0; p < parts; ++p)
            text += pieces[random() % pieces.size()];
        texts.push_back(text);
    }
    EXPECT_EQ(RankTexts(texts), RankTextsPlain(texts));

    for (const uint32_t range : {2u, 300u, 70000u, UINT32_MAX}) {
        std::vector<uint32_t> keys(5000);
        for (uint32_t& key : keys)
            key = range == UINT32_MAX ? static_cast<uint32_t>(random()) : random() % range;
        EXPECT_EQ(SortPositions(keys), SortPositionsPlain(keys)) << range;
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(SortPositions(keys), SortPositionsPlain(keys)) << range;
    }
    EXPECT_TRUE(SortPositions({}).empty());
}

TEST(PickerSort, ColumnClicksAndKeyedOrder)
{
    SortState state;
    state.ColumnClick(3);
    EXPECT_EQ(state.SortColumnIndex, 3);
    EXPECT_TRUE(state.SortAscending);
    state.ColumnClick(3);
    EXPECT_FALSE(state.SortAscending);
    state.ColumnClick(1);
    EXPECT_TRUE(state.SortAscending);
    EXPECT_EQ(state.LastClickedColumn, 1);

    // Dates 0 (none) stay last both ways, also when the order is turned round.
    const std::vector<int32_t> dates = {0, 300, -50, 0, 300, 100};
    KeyedOrder order;
    order.Reset(dates.size());
    const auto key = [&](size_t i, int, bool ascending) { return DateKey(dates[i], ascending); };
    order.Sort(dates.size(), 3, true, key);
    EXPECT_EQ(order.Positions(), (std::vector<uint32_t>{2, 5, 1, 4, 0, 3}));
    order.Sort(dates.size(), 3, false, key);
    const std::vector<uint32_t> reversed = order.Positions();
    EXPECT_EQ(reversed, (std::vector<uint32_t>{4, 1, 5, 2, 0, 3}));
    order.Sort(dates.size(), 4, false, key); // another column: sorted afresh
    EXPECT_EQ(order.Positions(), (std::vector<uint32_t>{1, 4, 5, 2, 0, 3}));
}

} // namespace
} // namespace kestrin
