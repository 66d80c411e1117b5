/*
 * Checks the reader of the on-this-day file, from single lines up to the finished pane and the
 * timeline. The line tests cover validity, the month and day key, and the display text. The file
 * tests write a small file into a temporary folder, load one day into lists of births, deaths and
 * events, and turn those lists into RTF. T lines take another path: they become facts for the
 * timeline and stay out of the pane. Both loaders refuse a file above the size limit.
 */
#include "dialogs/on_this_day.h"

#include "model/code_tables.h"

#include "support/format_checks.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

using test::TempFolder;
using test::UnrtfVisibleText;
using test::WriteWholeFile;

// The file tests put this line first because the file check requires the marker. The words after
// the marker do not disturb the check.
const std::string MarkerLine = std::string(OnThisDayMarker) + "  <-- File signature.\n";

TEST(OnThisDayLineTest, AcceptsAndRejectsByTheLineRules)
{
    struct Case
    {
        const char* line;
        bool valid;
    };
    // A line is a type letter, eight characters of month, day and year, a blank at index 9 and
    // then the text. The eight characters are compared as one number, from 266240 (0 for T lines)
    // to 12312100. So 12309999 passes although its year is 9999, while 12319999 is too high.
    // Reading stops at a letter: "1231190x" gives 1231190, which is in range, but "0101190x" gives
    // 101190, which is too low.
    const std::vector<Case> cases = {
        {"B01011900 Text.", true},  // 15 characters
        {"B01011900 Text", false},  // 14 characters
        {"B010119000Text.", false}, // no blank at 9
        {"B21011900 Text.", false}, // month cannot start with 2
        {"X01011900 Text.", false}, // not a type letter
        {"b01011900 Text.", false},
        {"D01011900 Text.", true},
        {"S01011900 Text.", true},
        {"T01011900 Text.", true},
        {"B00011900 Text.", false}, // 11900 is below 266240
        {"T00011900 Text.", true},  // T lines go down to 0
        {"T00000000 Text.", true},
        {"B00266240 Text.", true}, // the lowest B number
        {"B00266239 Text.", false},
        {"S12312100 Text.", true}, // the highest number
        {"S12312101 Text.", false},
        {"S12309999 Text.", true}, // bound on the whole number
        {"T12319999 Text.", false},
        {"B1231190x Text.", true},  // reads 1231190
        {"B0101190x Text.", false}, // reads 101190
        {"B01010050 Text.", true},
        {"B01010000 Text.", true},
        {"B01011900 \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", false}, // 14 characters in 18 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidOnThisDayLine(c.line), c.valid) << c.line;
    // The signature fails the line rules, so it cannot be taken for an event.
    EXPECT_FALSE(IsValidOnThisDayLine(MarkerLine));
}

TEST(OnThisDayLineTest, KeyAndDisplayText)
{
    // The key is month times 100 plus day, so 12/25 gives 1225 and 03/07 gives 307 with the
    // leading zero gone.
    EXPECT_EQ(GetOnThisDayKey("B12251900 Text."), 1225);
    EXPECT_EQ(GetOnThisDayKey("B03071900 Text."), 307);
    struct Case
    {
        const char* line;
        const char* text;
    };
    // The year loses its leading zeros but keeps at least one digit, so "0050" shows as 50 and
    // "0000" as 0. A letter in the year is shown as it stands.
    const std::vector<Case> cases = {
        {"B01011900 Someone born.", "Someone born. [1900]"},
        {"B01010050 Early.", "Early. [50]"},
        {"B01010000 Year nought.", "Year nought. [0]"},
        {"B1231190x Lettered.", "Lettered. [190x]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatOnThisDayText(c.line), c.text);
}

class OnThisDayFileTest : public testing::Test
{
  protected:
    // The file name is the same for each call, so a second call within a test replaces the earlier
    // contents.
    std::filesystem::path Write(const std::string& contents)
    {
        const auto file = folder_.Path() / "otd.txt";
        WriteWholeFile(file, contents);
        return file;
    }

    // GoogleTest builds a new fixture object for each test, so no file carries over from one test
    // to the next.
    TempFolder folder_;
};

// Drops the key of each entry and keeps the order of the list, so that tests can compare plain
// texts.
std::vector<std::string> Texts(const OnThisDayList& list)
{
    std::vector<std::string> texts;
    for (const auto& entry : list)
        texts.push_back(entry.second);
    return texts;
}

TEST_F(OnThisDayFileTest, LoadsOneDayInFileOrderAndBuildsThePane)
{
    const auto file = Write(MarkerLine + "B03141879 Second {born}.\r\n"
                                         "D03141883 Someone died.\r\n"
                                         "B03141800 Other born.\r\n"
                                         "B03151900 Wrong day.\r\n"
                                         "T03141900 Timeline only.\r\n"
                                         "S03141592 Pi day."); // no line end on the last line
    EXPECT_TRUE(CheckOnThisDayFile(file));

    OnThisDayLists lists;
    // Left in the list on purpose: the load must clear old entries, or this one would show up next
    // to "Pi day.".
    lists.Events.emplace(1, "left over");
    ASSERT_EQ(LoadOnThisDayForDay(file, 3, 14, lists), OnThisDayRead::Read);
    // The 1879 line comes before the 1800 line, which proves file order rather than order by year.
    EXPECT_EQ(Texts(lists.Births),
              (std::vector<std::string>{"Second {born}. [1879]", "Other born. [1800]"}));
    EXPECT_EQ(Texts(lists.Deaths), (std::vector<std::string>{"Someone died. [1883]"}));
    EXPECT_EQ(Texts(lists.Events), (std::vector<std::string>{"Pi day. [1592]"}));

    std::string visible;
    // The RTF of the lists is only a body, so the test wraps it in a header and a closing brace.
    // The braces in "{born}" must be escaped, or they would be read as an RTF group and vanish
    // from the visible text.
    ASSERT_TRUE(UnrtfVisibleText("{\\rtf1\\ansi\n" + OnThisDayRtf(lists) + "}", visible));
    const size_t births = visible.find("Births");
    const size_t second = visible.find("Second {born}. [1879]");
    const size_t other = visible.find("Other born. [1800]");
    const size_t deaths = visible.find("Deaths");
    const size_t events = visible.find("Historic Events");
    const size_t pi = visible.find("Pi day. [1592]");
    // npos is the largest value, so a missing text breaks the chain of comparisons below, except
    // for the last one. That is why only this position needs its own check.
    ASSERT_NE(pi, std::string::npos) << visible;
    EXPECT_TRUE(births < second && second < other && other < deaths && deaths < events &&
                events < pi)
        << visible;

    // A day with only T lines, and a day without lines, have no sections.
    EXPECT_EQ(LoadOnThisDayForDay(file, 3, 15, lists), OnThisDayRead::Read);
    // The one birth is "Wrong day." of 3/15; the two births of 3/14 are gone.
    EXPECT_EQ(lists.Births.size(), 1u);
    // Emptied by hand to get lists without entries, for which no headings may be written.
    lists.Births.clear();
    EXPECT_EQ(OnThisDayRtf(lists), "");
}

TEST_F(OnThisDayFileTest, ReadsWindows1252AndSkipsOverlongLines)
{
    // The ten characters before the filler push the line over the limit.
    const std::string longLine = "B03141900 " + std::string(MaxOnThisDayLineLength, 'x') + "\n";
    const auto file = Write(MarkerLine + "B03141900 Ren\xe9 born.\n" + longLine);
    OnThisDayLists lists;
    ASSERT_EQ(LoadOnThisDayForDay(file, 3, 14, lists), OnThisDayRead::Read);
    // The single byte E9 becomes the two UTF-8 bytes C3 A9. One entry in the list also shows that
    // the overlong line was dropped whole and not cut to length.
    EXPECT_EQ(Texts(lists.Births), (std::vector<std::string>{"Ren\xc3\xa9 born. [1900]"}));

    std::string visible;
    ASSERT_TRUE(UnrtfVisibleText("{\\rtf1\\ansi\n" + OnThisDayRtf(lists) + "}", visible));
    EXPECT_NE(visible.find("Ren\xc3\xa9 born."), std::string::npos) << visible;
}

TEST_F(OnThisDayFileTest, MissingMarkerMissingFileAndOversizedFile)
{
    EXPECT_FALSE(CheckOnThisDayFile(Write("B03141900 No marker line.\n")));
    EXPECT_FALSE(CheckOnThisDayFile(folder_.Path() / "none.txt"));
    EXPECT_FALSE(CheckOnThisDayFile(Write("#KEST")));

    OnThisDayLists lists;
    EXPECT_EQ(LoadOnThisDayForDay(folder_.Path() / "none.txt", 3, 14, lists),
              OnThisDayRead::Missing);
    // A missing file is passed over without a message, while a file that is too large gets one.
    EXPECT_TRUE(OnThisDayReadProblem(OnThisDayRead::Missing).empty());

    const auto file = Write(MarkerLine + "B03141900 Someone born.\n");
    // The marker and a good line still stand at the start, so only the size, one byte over the
    // limit, can cause the refusals below.
    std::filesystem::resize_file(file, MaxOnThisDayFileSize + 1); // sparse
    EXPECT_FALSE(CheckOnThisDayFile(file));
    EXPECT_EQ(LoadOnThisDayForDay(file, 3, 14, lists), OnThisDayRead::TooLarge);
    EXPECT_TRUE(lists.Births.empty());
    EXPECT_FALSE(OnThisDayReadProblem(OnThisDayRead::TooLarge).empty());
    TimelineFacts facts;
    // Starts with a different value, so the check below proves that the call set it.
    OnThisDayRead result = OnThisDayRead::Read;
    EXPECT_FALSE(LoadTimelineFacts(file, &facts, &result));
    EXPECT_EQ(result, OnThisDayRead::TooLarge);
}

TEST_F(OnThisDayFileTest, TimelineFactsFromValidTLines)
{
    // Only the first and third lines become facts. Months 0 and 13 are dropped, but the day is not
    // checked against the length of the month, so 31 February is kept.
    const auto file = Write(MarkerLine + "T07201969 Moon landing.\r\n"
                                         "T00011900 Month nought.\n"
                                         "T02311900 Thirty-first of February.\n"
                                         "T13011900 Month 13.\n"
                                         "S07201969 Pane only.\n"
                                         "T00000000 No date at all.\n");
    // Without a list to fill the call reports failure, even though the file is good.
    EXPECT_FALSE(LoadTimelineFacts(file, nullptr));

    TimelineFacts facts;
    // An entry from before the load, which must be replaced: the size below is 2 and not 3.
    facts.push_back(std::make_unique<GenFact>());
    ASSERT_TRUE(LoadTimelineFacts(file, &facts));
    ASSERT_EQ(facts.size(), 2u);
    const GenFact& moon = *facts[0];
    EXPECT_EQ(moon.Type, codes::PersonalUserDefined);
    EXPECT_EQ(moon.ReferenceID, 0u);
    EXPECT_EQ(moon.GetUserType(), "Historical event");
    EXPECT_EQ(moon.GetDetailText(), "Moon landing.");
    EXPECT_EQ(moon.Date.StartDate, (DateVal{0, 0, 1969, 7, 20}));
    EXPECT_TRUE(moon.Date.IsSet());
    EXPECT_EQ(facts[1]->GetDetailText(), "Thirty-first of February.");

    auto owned = std::make_unique<TimelineFacts>(std::move(facts));
    // Takes the owning pointer itself and leaves it null, so the caller is not left holding a
    // freed list.
    FreeTimelineFacts(owned);
    EXPECT_EQ(owned, nullptr);
    EXPECT_FALSE(LoadTimelineFacts(folder_.Path() / "none.txt", &facts));
}

} // namespace
} // namespace kestrin
