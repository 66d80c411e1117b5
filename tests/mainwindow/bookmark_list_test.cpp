/*
 * Checks the bookmark list's order and limits, and the captions its entries get in a menu. An
 * entry is a letter and a record number, P for a person and F for a family, and the list handles
 * it as plain text. Captions are looked up in a record store and fitted to a width through a text
 * measurer, which is replaced here by one with fixed results.
 */
#include "mainwindow/bookmark_list.h"

#include "mainwindow/kestrin_form_state.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// Every character 7 pixels wide.
class FixedWidth final : public TextMeasurer
{
  public:
    int TextWidth(std::string_view text) const override
    {
        // Counts bytes, so "P1: Smith, John" is 15 times 7, or 105 pixels, on every machine.
        return 7 * static_cast<int>(text.size());
    }
};

struct ListCase
{
    const char* Name;
    int StoredLimit; // as read from the settings file
    std::vector<std::string> Added;
    std::vector<std::string> Expected;
};

// Names the case in the test's name rather than its bytes.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Bookmarks : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(Bookmarks, NewestFirstEachOnceUpToTheLimit)
{
    const ListCase& c = GetParam();
    // The stored number goes through BookmarkLimit first: 3 is raised to 5, while 5 and 10 stay as
    // they are.
    BookmarkList list(BookmarkLimit(c.StoredLimit));
    for (const auto& entry : c.Added)
        list.Add(entry);
    EXPECT_EQ(list.Entries(), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Bookmarks,
    ::testing::Values(
        ListCase{"newest first", 10, {"P1", "F2", "P3"}, {"P3", "F2", "P1"}},
        ListCase{"an existing entry moves to the top", 10, {"P1", "F2", "P1"}, {"P1", "F2"}},
        ListCase{"below the smallest maximum keeps five",
                 3,
                 {"P1", "P2", "P3", "P4", "P5", "P6"},
                 {"P6", "P5", "P4", "P3", "P2"}},
        ListCase{"the oldest drops out",
                 5,
                 {"P1", "P2", "P3", "P4", "P5", "P6", "P7"},
                 {"P7", "P6", "P5", "P4", "P3"}}));

TEST(Bookmarks, LargestMaximumIsTwentyFive)
{
    BookmarkList list(BookmarkLimit(40));
    // Thirty entries against a limit of 25 leave P30 down to P6.
    for (int i = 1; i <= 30; ++i)
        list.Add("P" + std::to_string(i));
    EXPECT_EQ(list.Entries().size(), 25u);
    EXPECT_EQ(list.Entries().front(), "P30");
    list.Remove("P30");
    EXPECT_EQ(list.Entries().front(), "P29");
}

class BookmarkNames : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The expected captions contain literal numbers such as P1 and F2, so the order of these
        // calls matters. New records belong at the end.
        StoreBuilder b(store);
        smith = b.Man("John", "Smith");
        jones = b.Woman("Mary", "Jones");
        GenPerson nameless;
        nameless.ID = 3;
        unnamed = store.InsertPerson(nameless)->ID;
        couple = b.Family(smith, jones);
        // Zero in the prime's place leaves the family with one partner.
        single = b.Family(0, jones);
        longNames =
            b.Family(b.Man("Bartholomew Maximilian Theodore", "Featherstonehaugh-Cholmondeley"),
                     b.Woman("Anastasia", "Vandersteen & Co"));
    }
    std::string Name(const std::string& entry) const
    {
        return BookmarkDisplayName(store, entry, FixedWidth{});
    }

    RecordStore store;
    RecordId smith = 0, jones = 0, unnamed = 0, couple = 0, single = 0, longNames = 0;
};

TEST_F(BookmarkNames, ExistingUnnamedAndUndefinedRecords)
{
    EXPECT_EQ(Name("P" + std::to_string(smith)), "P1: Smith, John");
    EXPECT_EQ(Name("P" + std::to_string(unnamed)), "P3: <Unnamed Person>");
    EXPECT_EQ(Name("P99"), "P99: <Undefined Person>");
    // The ampersand is doubled because a menu takes a single one as the mark of an access key. The
    // next family in full would be 37 characters, 259 pixels; shortened it is 34, or 238.
    EXPECT_EQ(Name("F" + std::to_string(couple)), "F1: Smith, John && Jones, Mary");
    // One character too wide: the prime's placeholder is shortened.
    EXPECT_EQ(Name("F" + std::to_string(single)), "F2: <Undefined P... && Jones, Mary");
    EXPECT_EQ(Name("F99"), "F99: <Undefined Family>");
    EXPECT_EQ(Name("X1"), "Unknown bookmark");
}

TEST_F(BookmarkNames, LongNamesAreFittedAndAmpersandsDoubled)
{
    const std::string name = Name("F" + std::to_string(longNames));
    EXPECT_LE(FixedWidth{}.TextWidth(name), BookmarkList::CaptionWidth);
    // The prime's name is shortened first.
    EXPECT_NE(name.find("Featherstone"), std::string::npos) << name;
    EXPECT_NE(name.find("..."), std::string::npos) << name;

    StoreBuilder b(store);
    // The number depends on what the fixture created before, so it is taken from the returned
    // value.
    const RecordId firm = b.Man("Bill", "Smith & Sons");
    EXPECT_EQ(Name("P" + std::to_string(firm)),
              "P" + std::to_string(firm) + ": Smith && Sons, Bill");
    // Every ampersand is doubled without looking at its neighbours, so an existing pair becomes
    // four.
    EXPECT_EQ(MenuCaptionText("A & B && C"), "A && B &&&& C");
}

TEST_F(BookmarkNames, TranslatedLettersAreOnlyDisplayed)
{
    // The text table is shared by the whole program, so it must be reset below or later tests
    // would see this word. The entry still begins with F; only the caption takes its letter from
    // the table.
    SetGeneralStr("STR_FAMILYABBREV", "Par");
    EXPECT_EQ(Name("F" + std::to_string(couple)).substr(0, 4), "P1: ");
    ResetTextTables();
}

} // namespace
} // namespace kestrin
