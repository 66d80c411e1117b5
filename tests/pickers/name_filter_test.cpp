/*
 * Runs each kind of name filter over one short fixed list of names and checks which rows stay, the
 * label text and the error texts. The fixture keeps names, pointers and index keys in one shared
 * order, so position i means the same row in the last two. Apply hands Rebuild to ApplyNameFilter
 * as a callback; Rebuild asks the index verdicts and the direct test of each name, which have to
 * agree, and leaves the rows that passed in a set the tests read afterwards.
 */
#include "pickers/name_filter.h"

#include "names/metaphone.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct NameRow
{
    const char* Surname;
    const char* Given;
};

// The names of the cases; the last row stands for a person without a name.
const NameRow Rows[] = {
    {"McDonald", "Ann"}, {"MCKAY", "Bob"}, {"Dmc", "Carl"},
    {"Dickson", "Dora"}, {"Mills", "Ann"}, {"Mills", "Bob"},
    {"Jones", "Joanne"}, {"Smyth", "Eve"}, {"", ""},
    {nullptr, nullptr},
};
// Ten rows, the null one included, because a missing name is listed and counted as well.
constexpr size_t RowCount = std::size(Rows);

class NameFilterTest : public ::testing::Test
{
  protected:
    NameFilterTest()
    {
        for (const NameRow& row : Rows) {
            // The null row has no text to copy into a string; it comes back below as a null
            // pointer and so keeps its place at the end.
            if (row.Surname == nullptr)
                continue;
            GenName name;
            name.Surname = row.Surname;
            name.Given = row.Given;
            names.push_back(name);
        }
        // The addresses are taken only when names is full: a later push_back could move the
        // elements and leave these pointers dangling.
        for (const GenName& name : names)
            pointers.push_back(&name);
        pointers.push_back(nullptr);
        for (const GenName* name : pointers)
            keys.push_back(index.Add(name));
    }

    // The rebuild a picker does: the verdicts of the distinct texts looked up
    // per row, checked against the plain test of each name.
    size_t Rebuild(int kind)
    {
        // Cleared before the evaluation, so that a failed one leaves an empty set and not the rows
        // of the call before.
        passed.clear();
        NameFilterVerdicts verdicts;
        if (!filter.Evaluate(index, kind, verdicts))
            return 0;
        for (size_t i = 0; i < pointers.size(); ++i) {
            const bool viaIndex = verdicts.Passes(keys[i]);
            EXPECT_EQ(viaIndex, filter.NamePassesFilter(pointers[i], kind)) << "row " << i;
            if (viaIndex)
                passed.insert(
                    pointers[i] != nullptr ? pointers[i]->Surname + "/" + pointers[i]->Given : "-");
        }
        // The set's size equals the number of passing rows only while every surname and given name
        // pair in the list is distinct; a repeated pair would be counted once.
        return passed.size();
    }

    FilterApplyResult Apply(std::string_view text, int kind)
    {
        // The 12 comes back as the total in "of 12 entries". It differs from the ten rows, so
        // mixing up count and total would show.
        return ApplyNameFilter(
            filter, text, kind, [this](int k) { return Rebuild(k); }, 12);
    }

    std::vector<GenName> names;
    std::vector<const GenName*> pointers;
    NameTextIndex index;
    std::vector<NameTextIndex::NameKeys> keys;
    PickListNameFilter filter;
    std::set<std::string> passed;
};

TEST_F(NameFilterTest, KindsPassTheNamesTheyDescribe)
{
    const std::set<std::string> all = {"McDonald/Ann",
                                       "MCKAY/Bob",
                                       "Dmc/Carl",
                                       "Dickson/Dora",
                                       "Mills/Ann",
                                       "Mills/Bob",
                                       "Jones/Joanne",
                                       "Smyth/Eve",
                                       "/",
                                       "-"};
    struct Case
    {
        int Kind;
        const char* Text;
        std::set<std::string> Passed; // empty: every row
    };
    // "^mc" takes McDonald and MCKAY whatever their case, but not Dmc, where the letters come
    // later. For "ann >mills" one fitting part is enough: Joanne contains ann, and Mills/Bob has
    // only the surname. For ">mills <ann" both parts must fit, which leaves Mills/Ann. The null
    // name "-" passes in each case.
    const Case cases[] = {
        {ShowAllNames, "anything", {}},
        {SurnameMatches, "", {}},
        {SurnameMatches, "^mc", {"McDonald/Ann", "MCKAY/Bob", "-"}},
        {SurnameMatches, "\xC3\xA9", {"-"}},
        {SurnameSimilar, "", {}},
        {SurnameSimilar, "Smith", {"Smyth/Eve", "-"}},
        {SurnameSoundsLike, "", {}},
        {SurnameSoundsLike, "Dixon", {"Dickson/Dora", "-"}},
        {FullNameMatches,
         "ann >mills",
         {"McDonald/Ann", "Mills/Ann", "Mills/Bob", "Jones/Joanne", "-"}},
        {FullNameMatches, ">mills <ann", {"Mills/Ann", "-"}},
        {FullNameMatches, "<bob", {"MCKAY/Bob", "Mills/Bob", "-"}},
        {FullNameMatches, "", {}},
        {FullNameMatches, " > < ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " kind " + std::to_string(c.Kind));
        const FilterApplyResult result = Apply(c.Text, c.Kind);
        EXPECT_EQ(result.ErrorText, "");
        EXPECT_EQ(passed, c.Passed.empty() ? all : c.Passed);
        const std::string label =
            c.Kind == ShowAllNames ? "All names displayed" : "Filtered list displayed";
        EXPECT_EQ(result.IndicatorText,
                  label + " - " + std::to_string(passed.size()) + " of 12 entries");
        // The text is kept as typed for every kind tried here, even for ShowAllNames, where it has
        // no effect on the rows.
        EXPECT_EQ(filter.SimilarFilterText, c.Text);
    }
}

// Rebuild returns 0 when the evaluation fails, yet the result has to report all ten rows, so that
// 0 must not end up as the count shown.
TEST_F(NameFilterTest, ErrorsShowTheBoxAndTheWholeList)
{
    const std::string allLabel =
        "All names displayed - " + std::to_string(RowCount) + " of 12 entries";
    struct Case
    {
        int Kind;
        const char* Text;
        // Only the fixed start and end of the message are compared; the words between them are
        // left open. An empty BoxEnd fits any ending.
        const char* BoxStart;
        const char* BoxEnd;
    };
    // Positions count characters, not bytes: the accented letter takes two bytes, but the bracket
    // after it is at position 2.
    const Case cases[] = {
        {SurnameMatches, "(", "Error in surname filter -\n", "\nat character position 1"},
        {SurnameMatches, "\xC3\xA9(", "Error in surname filter -\n", "\nat character position 2"},
        {FullNameMatches, ">mi(lls", "Error in surname filter -\n", ""},
        {SurnameSoundsLike, "1234", "Error in surname filter -\nNo alphabetic characters in name",
         ""},
        // Backtracking without end is stopped by the matcher's limits.
        {SurnameMatches, "(a|aa)+$", "Error in surname filter -\n", ""},
    };
    // The run of 60 letters can be split into ones and twos in a huge number of ways, and each
    // fails at the final b, so the last pattern runs into the limits.
    names.front().Surname = std::string(60, 'a') + "b";
    // The old keys stand for the former surname, so index and keys are filled again. The pointers
    // stay valid because the name was changed in place.
    index.Clear();
    keys.clear();
    for (const GenName* name : pointers)
        keys.push_back(index.Add(name));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const FilterApplyResult result = Apply(c.Text, c.Kind);
        ASSERT_GE(result.ErrorText.size(), std::string(c.BoxStart).size());
        EXPECT_EQ(result.ErrorText.rfind(c.BoxStart, 0), 0u) << result.ErrorText;
        EXPECT_TRUE(result.ErrorText.ends_with(c.BoxEnd)) << result.ErrorText;
        EXPECT_FALSE(result.Filtered);
        EXPECT_EQ(result.Rows, RowCount);
        EXPECT_EQ(result.IndicatorText, allLabel);
    }
}

// The three calls share one filter and their order matters: the first sets a code, the second has
// no letters and must leave it, the empty text clears it.
TEST_F(NameFilterTest, SoundsLikeWithoutLettersKeepsTheFormerCode)
{
    Apply("Dixon", SurnameSoundsLike);
    const std::string code = filter.SoundsLikeCode();
    EXPECT_FALSE(code.empty());
    Apply("1234", SurnameSoundsLike);
    EXPECT_EQ(filter.SoundsLikeCode(), code);
    Apply("", SurnameSoundsLike);
    EXPECT_TRUE(filter.SoundsLikeCode().empty());
}

TEST(NameFilterApply, TextTypedWhileAllNamesAreShownIsAFullName)
{
    struct Case
    {
        int Chosen;
        const char* Text;
        int Applied;
    };
    // A blank text keeps ShowAllNames. With real text, ShowAllNames and the values just outside
    // the range, -1 and FilterKindCount, turn into FullNameMatches, while a chosen surname kind
    // stays.
    const Case cases[] = {
        {ShowAllNames, "", ShowAllNames},
        {ShowAllNames, "  ", ShowAllNames},
        {ShowAllNames, "smith", FullNameMatches},
        {SurnameMatches, "smith", SurnameMatches},
        {SurnameSimilar, "", SurnameSimilar},
        {-1, "smith", FullNameMatches},
        {FilterKindCount, "smith", FullNameMatches},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterKindForApply(c.Chosen, c.Text), c.Applied) << c.Chosen << " " << c.Text;
}

TEST_F(NameFilterTest, CompileReportsTheCharacterOffset)
{
    std::string error;
    // Starts at -1 so that the 0 expected after a success proves that the call wrote it.
    int offset = -1;
    EXPECT_TRUE(filter.CompileFilter("x", error, offset, SurnameMatches));
    EXPECT_EQ(offset, 0);
    // Two accented letters and a bracket are five bytes but three characters, and the offset has
    // to be 3.
    EXPECT_FALSE(filter.CompileFilter("\xC3\xA9\xC3\xA9[", error, offset, SurnameMatches));
    EXPECT_EQ(offset, 3);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace kestrin
