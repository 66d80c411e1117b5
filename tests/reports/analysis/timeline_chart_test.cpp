// The timeline chart: the range of years, the bar cases and their
// thinning, name rows, estimated dates, colours, the progeny chart, the
// progress threshold and hostile texts through both RTF readers.

#include "reports/analysis/timeline_chart.h"

#include "model/display_names.h"
#include "support/format_checks.h"
#include "support/hostile_store.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using Shape = TimelineBar::Shape;

// Day and month 0 leave a date of a year alone. The sort value is brought up to date last, once
// the type and both ends are in place.
GenDate YearSpan(int32_t from, int32_t to)
{
    GenDate date;
    date.Type = GenDate::Range;
    date.StartDate = DateVal(0, 0, from);
    date.EndDate = DateVal(0, 0, to);
    date.UpdateSortValue();
    return date;
}

TEST(TimelineChart, YearRangeSwapsRoundsAndRefuses)
{
    struct Case
    {
        // Years are given as text, as in the options. An empty one is filled from the earliest
        // birth or the latest death.
        const char* start;
        const char* end;
        GenDate latest;
        int32_t expectedStart; // 0: refused
        int32_t expectedEnd;
    };
    const GenDate earliest = DayDate(1871, 3, 1);
    // The start is rounded down to a decade and the end up: 1871 gives 1870, 1932 gives 1940,
    // while 1950 stays. Years in the wrong order are swapped first, so 1953 and 1891 become 1890
    // to 1960. Of a latest death that is itself a span, the later year counts: 1935 gives 1940,
    // where 1920 would have stayed. Equal years, zero, negative numbers, words and 6001 are
    // refused.
    const std::vector<Case> cases = {
        {"1953", "1891", DayDate(1932), 1890, 1960},
        {"1900", "1950", DayDate(1932), 1900, 1950},
        {"", "", DayDate(1932, 5, 1), 1870, 1940},
        {"1901", "", YearSpan(1920, 1935), 1900, 1940},
        {"", "1899", DayDate(1932), 1870, 1900},
        {"1900", "1900", DayDate(1932), 0, 0},
        {"0", "1950", DayDate(1932), 0, 0},
        {"abc", "1950", DayDate(1932), 0, 0},
        {"-5", "1950", DayDate(1932), 0, 0},
        {"1900", "6001", DayDate(1932), 0, 0},
        {"", "", GenDate(), 0, 0}, // nobody dated: the latest death has year 0
    };
    for (const Case& c : cases) {
        TimelineOptions options;
        options.StartYear = c.start;
        options.EndYear = c.end;
        const auto range = GetTimelineYearRange(options, earliest, c.latest);
        const std::string what = std::string(c.start) + "-" + c.end;
        // A mismatch ends the whole test, since the checks below read a range that may not be
        // there.
        ASSERT_EQ(range.has_value(), c.expectedStart != 0) << what;
        if (!range)
            continue;
        EXPECT_EQ(range->StartYear, c.expectedStart) << what;
        EXPECT_EQ(range->EndYear, c.expectedEnd) << what;
        EXPECT_EQ(range->Start.StartDate.Modifier, 2);
        EXPECT_EQ(range->End.StartDate.Modifier, 3);
        // The start must sort strictly before the end, also where the years were given in reverse.
        EXPECT_LT(range->Start.SortValue, range->End.SortValue);
    }
}

TEST(TimelineChart, BarCasesAndThinning)
{
    TimelineOptions options;
    options.StartYear = "1900";
    options.EndYear = "2000";
    // Both years are given, so the two empty dates are not needed to fill a gap. The result is
    // read without a check because these years make a valid range.
    const TimelineRange range = *GetTimelineYearRange(options, GenDate(), GenDate());
    constexpr int W = 9630;
    // Where a year starts on the chart, give or take a little.
    // "After 2000" ends with that year: the scale spans 101 years.
    const auto at = [](int year) { return (year - 1900) * W / 101; };
    // No position on the chart is negative, so -1 can stand for an exact margin, while other
    // values are compared with some play.
    constexpr int Edge = -1; // left 0 or right W exactly
    struct Case
    {
        const char* what;
        int born;
        int died;
        // Judging by the cases, 1 marks the birth as estimated and 2 the death.
        uint16_t estimated;
        bool shown;
        // For a life outside the range the shape, the edges and the text are only fillers; the
        // loop leaves before it looks at them.
        Shape kind;
        int left;  // Edge for 0
        int right; // Edge for W
        std::string text;
    };
    // The text is the age at death, with dots on the side where the bar is open; an estimated date
    // turns the age into a question mark. An estimate also opens the bar inside the range. A year
    // is about 95 twips wide, so 1907 lies at 667, too narrow for "...107", and 1908 at 762, wide
    // enough for "...108". Five years take 476 and show their "5", four take 381 and do not, and
    // one year is widened from 95 to 110.
    const std::vector<Case> cases = {
        {"whole range", 1890, 2005, 0, true, Shape::WholeRange, Edge, Edge, "...115..."},
        {"whole range estimated", 1890, 2005, 2, true, Shape::WholeRange, Edge, Edge, "...?..."},
        {"born before", 1890, 1950, 0, true, Shape::OpenLeft, Edge, at(1950), "...60"},
        {"born before estimated", 1890, 1950, 1, true, Shape::OpenLeft, Edge, at(1950), "...?"},
        {"inside", 1920, 1980, 0, true, Shape::Closed, at(1920), at(1980), "60"},
        {"inside birth estimated", 1920, 1980, 1, true, Shape::OpenLeft, at(1920), at(1980),
         "...?"},
        {"inside death estimated", 1920, 1980, 2, true, Shape::OpenRight, at(1920), at(1980),
         "?..."},
        {"died after", 1950, 2010, 0, true, Shape::OpenRight, at(1950), Edge, "60..."},
        {"died after estimated", 1950, 2010, 2, true, Shape::OpenRight, at(1950), Edge, "?..."},
        {"before the range", 1800, 1850, 0, false, Shape::Closed, 0, 0, ""},
        {"after the range", 2010, 2050, 0, false, Shape::Closed, 0, 0, ""},
        // Thinning: six characters need 740 twips, shorter texts 460, and
        // a bar is at least 110 wide.
        {"six characters narrow", 1800, 1907, 0, true, Shape::OpenLeft, Edge, at(1907), ""},
        {"six characters wide", 1800, 1908, 0, true, Shape::OpenLeft, Edge, at(1908), "...108"},
        {"short text wide", 1920, 1925, 0, true, Shape::Closed, at(1920), at(1925), "5"},
        {"short text narrow", 1920, 1924, 0, true, Shape::Closed, at(1920), at(1924), ""},
        {"thinnest", 1920, 1921, 0, true, Shape::Closed, at(1920), at(1920) + 110, ""},
    };
    for (const Case& c : cases) {
        TLineInfo entry;
        entry.Birth = DayDate(c.born, 1, 1);
        entry.Death = DayDate(c.died, 1, 1);
        entry.Estimated = c.estimated;
        const auto bar = TimelineBarOf(entry, range, W);
        // No value means that the life lies wholly before or after the range and gets no bar.
        ASSERT_EQ(bar.has_value(), c.shown) << c.what;
        if (!bar)
            continue;
        EXPECT_EQ(bar->Kind, c.kind) << c.what;
        EXPECT_EQ(bar->Text, c.text) << c.what;
        // A bar that runs off the chart must end exactly on the margin. Elsewhere 20 twips of play
        // are allowed, well below the 95 of a year, so an error of a whole year would still be
        // caught.
        if (c.left == Edge)
            EXPECT_EQ(bar->Left, 0) << c.what;
        else
            EXPECT_NEAR(bar->Left, c.left, 20) << c.what;
        if (c.right == Edge)
            EXPECT_EQ(bar->Right, W) << c.what;
        else
            EXPECT_NEAR(bar->Right, c.right, 20) << c.what;
    }
}

TEST(TimelineChart, ColourSlotsBySex)
{
    GenPerson person;
    // Each pair is a sex code and its colour slot. The document tests look for the same numbers as
    // cell backgrounds, such as 13 for a man.
    const std::pair<uint8_t, int> slots[] = {{1, 13}, {2, 12}, {3, 15}, {0, 14}};
    for (const auto& [sex, slot] : slots) {
        person.BirthSex = sex;
        EXPECT_EQ(TimelineColourSlot(person, true), slot);
        // With colouring by sex switched off, the four codes share one slot.
        EXPECT_EQ(TimelineColourSlot(person, false), 5);
    }
}

class TimelineDocument : public ::testing::Test
{
  protected:
    // The list of people matters to the charts of chosen people and of progeny; the tests of the
    // whole store leave it empty. Progress may be null where a test does not watch it.
    std::string Chart(const TimelineOptions& options, const std::vector<RecordId>& people = {},
                      test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildTimelineReport(context, options, people).Text;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        // The search moves on by one character, so overlapping matches count separately.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    test::ReportRun run; // today is 5 March 2024
    RecordStore store;
    // The builder is declared after the store it works on, because members are constructed in
    // order of declaration.
    StoreBuilder b{store};
};

TEST_F(TimelineDocument, EstimatedDatesNameRowsAndScale)
{
    const RecordId early = b.Man("Early", "Grey");
    b.Fact(early, 17, DayDate(1950, 6, 1)); // death only
    // With no death on record her bar runs on to today in 2024, which sets the end of the scale at
    // 2030.
    const RecordId living = b.Woman("Living", "Grey");
    b.Fact(living, 5, DayDate(1990, 1, 1)); // birth only
    // No sex is given, so this bar takes slot 14 and the three people cover three different
    // colours.
    const RecordId both = b.Person("Both", "Grey");
    b.Fact(both, 5, DayDate(1920, 1, 1));
    b.Fact(both, 7, DayDate(1980, 1, 1)); // burial for the death
    // A person without any date cannot be placed on the scale and must be left out.
    b.Person("Undated", "Grey");
    TimelineOptions options;
    options.ColourBySex = true;
    const std::string rtf = Chart(options);
    test::ExpectWellFormedRtf(rtf, "timeline");

    EXPECT_NE(rtf.find("Timeline (Order: Birth Date)"), std::string::npos);
    // Earliest birth 1885 (65 years before 1950), latest death today.
    EXPECT_NE(rtf.find("{\\b 1880\\b0}\\cell\n\\pard\\intbl\\fs18 \\qc{\\b 1955\\b0}"),
              std::string::npos);
    // The end year, the small type row and the edge at 3210 are each expected twice, which fits a
    // scale drawn twice. 3210 is a third of the chart's width of 9630, and 1955 in the heading is
    // halfway between 1880 and 2030.
    EXPECT_EQ(Count(rtf, "{\\b 2030\\b0}"), 2u);
    EXPECT_EQ(Count(rtf, "\\clcbpat11\\cellx3210"), 2u);
    EXPECT_EQ(Count(rtf, "{\\fs10\\trowd"), 2u);
    // Three people in birth order: the estimated birth 1885 first.
    const size_t first = rtf.find("Early");
    const size_t second = rtf.find("Both");
    const size_t third = rtf.find("Living");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(rtf.find("Undated"), std::string::npos);
    // The name row shows a dash for the missing date and not the year worked out for the bar, so
    // an estimate is not passed off as a record.
    EXPECT_NE(rtf.find("{\\cf3 - b:-, d:1 Jun 1950}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\cf3 - b:1 Jan 1990, d:-}"), std::string::npos);
    EXPECT_NE(rtf.find("\\clcbpat13\\cellx"), std::string::npos);
    EXPECT_NE(rtf.find("\\clcbpat12\\cellx"), std::string::npos);
    EXPECT_NE(rtf.find("\\clcbpat14\\cellx"), std::string::npos);
    // The estimated ends are open: only the known end has its border.
    EXPECT_NE(rtf.find("\\clbrdrr\\brdrs\\brdrw10\\clcbpat13\\cellx"), std::string::npos);
    // This is the bar of the estimated birth, with its text at the open left end. The next check
    // is its mirror image, the estimated death at the right.
    EXPECT_NE(rtf.find("\\ql {...?}"), std::string::npos);
    EXPECT_NE(rtf.find("\\qr {?...}"), std::string::npos);
    // The substituted death of the third shows the notes.
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNTIMELINE_BASIC")), std::string::npos);
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_DEATH")), std::string::npos);
    // An estimate is not a substitute: the missing birth was worked out from the death, not taken
    // from another fact, so this note stays away.
    EXPECT_EQ(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_BIRTH")), std::string::npos);
}

TEST_F(TimelineDocument, NameRowNearTheRightMarginIsRightAligned)
{
    // A birth in 1990 starts the bar at about 90/101 of the width, near 12970 of 14560. That
    // leaves little room to its right, so the name is set against the right margin in a single
    // cell.
    const RecordId late = b.Man("Late", "Grey");
    b.Fact(late, 5, DayDate(1990, 1, 1));
    b.Fact(late, 17, DayDate(1999, 1, 1));
    // This bar starts near 2880, so its name row has a blank cell up to there and the name
    // follows, left aligned.
    const RecordId mid = b.Man("Mid", "Grey");
    b.Fact(mid, 5, DayDate(1920, 1, 1));
    b.Fact(mid, 17, DayDate(1960, 1, 1));
    TimelineOptions options;
    options.StartYear = "1900";
    options.EndYear = "2000";
    options.Landscape = true;
    const std::string rtf = Chart(options);
    EXPECT_NE(rtf.find("\\trpaddb28\\cellx14560\n\\pard\\intbl\\qr {{\\b Grey\\b0 , Late"),
              std::string::npos);
    EXPECT_EQ(Count(rtf, "\\cellx14560\n\\pard\\intbl { }\\cell\\pard\\intbl\\ql {{\\b Grey"), 1u);
    // Colouring by sex was not asked for, so both bars use slot 5.
    EXPECT_EQ(Count(rtf, "\\clcbpat5\\cellx"), 2u);
    // The landscape chart is 14560 wide: a third of it is 4853, rounded down, and the centred tab
    // in the next check stands at half, 7280.
    EXPECT_NE(rtf.find("\\clcbpat11\\cellx4853"), std::string::npos);
    EXPECT_NE(rtf.find("\\tqc\\tx7280\\tqr\\tx14560"), std::string::npos);
}

TEST_F(TimelineDocument, OrderByDeathThenName)
{
    for (const char* given : {"Cy", "Al", "Bo"}) {
        const RecordId person = b.Man(given, "Grey");
        // Cy dies ten years before the others and must lead although his name sorts last. Al and
        // Bo share a date, so the name decides between them.
        b.Fact(person, 17, DayDate(given[0] == 'C' ? 1950 : 1960, 1, 1));
    }
    TimelineOptions options;
    options.Order = 1;
    const std::string rtf = Chart(options);
    EXPECT_NE(rtf.find("Timeline (Order: Death Date)"), std::string::npos);
    EXPECT_LT(rtf.find("Cy"), rtf.find("Al"));
    EXPECT_LT(rtf.find("Al"), rtf.find("Bo"));
}

TEST_F(TimelineDocument, ProgenyChartAndItsGenerationNote)
{
    const std::string note = "This chart is limited to a maximum of 20 generations.";
    // One line of descent stays under the limit of 20 generations and the other passes it by one,
    // so the note must be missing from the first chart and present in the second.
    for (const int generations : {3, 21}) {
        store.Clear();
        const RecordId base = b.Man("Base", "Line");
        b.Fact(base, 5, DayDate(1700, 1, 1));
        RecordId parent = base;
        // The base person is the first generation, so the loop adds one fewer than the number
        // wanted: 3 gives Base, G1 and G2. Each child becomes the parent of the next, and the
        // variable ends on the youngest.
        for (int g = 1; g < generations; ++g) {
            const RecordId wife = b.Woman("Wife", "Other");
            b.Fact(wife, 5, DayDate(1700 + 20 * g, 1, 1));
            const RecordId child = b.Man("G" + std::to_string(g), "Line");
            b.Fact(child, 5, DayDate(1700 + 25 * g, 1, 1));
            b.Child(b.Family(parent, wife), child);
            parent = child;
        }
        TimelineOptions options;
        options.Who = 2;
        // Two people are passed but the title names only the first, who is the base of the chart.
        const std::string rtf = Chart(options, {base, parent});
        EXPECT_NE(rtf.find("Timeline (Progeny of {{Line, Base}})"), std::string::npos);
        EXPECT_NE(rtf.find(GetMsgStr("RTF_FNTLPROGENY")), std::string::npos);
        EXPECT_EQ(rtf.find(note) != std::string::npos, generations > 20) << generations;
        // Partners are not charted.
        EXPECT_EQ(rtf.find("Wife"), std::string::npos);
        EXPECT_LT(rtf.find("Base"), rtf.find("G1"));
    }
    ScriptedMessages messages;
    run.Services.Use(messages);
    TimelineOptions options;
    options.Who = 2;
    // Without a base person the user gets a message, yet a document still comes back: well formed,
    // with a plain title and no table rows.
    const std::string rtf = Chart(options, {});
    EXPECT_EQ(messages.LastText(), "Huh? No base person for progeny!");
    EXPECT_NE(rtf.find("Timeline Report"), std::string::npos);
    EXPECT_EQ(rtf.find("\\trowd"), std::string::npos);
    test::ExpectWellFormedRtf(rtf, "no base");
}

TEST_F(TimelineDocument, ProgressShownAboveAThousandPeople)
{
    // The first run has exactly the threshold of 1000 people and must stay silent; the second has
    // one more and must start the progress once.
    for (const size_t people : {TimelineProgressThreshold, TimelineProgressThreshold + 1}) {
        store.Clear();
        std::vector<RecordId> picked;
        for (size_t i = 0; i < people; ++i) {
            picked.push_back(b.Person("P", "Row"));
            // Birth years repeat after fifty people, which keeps the scale between 1900 and 1949
            // however many there are.
            b.Fact(picked.back(), 5, DayDate(1900 + static_cast<int>(i % 50), 1, 1));
        }
        test::RecordingProgress progress;
        TimelineOptions options;
        options.Who = 1;
        // The document itself is of no interest here; only the recorded progress is checked.
        Chart(options, picked, &progress);
        EXPECT_EQ(progress.Starts, people > TimelineProgressThreshold ? 1 : 0) << people;
        if (progress.Starts == 1) {
            EXPECT_EQ(progress.StartText, "Timeline (1001 candidates)");
            EXPECT_EQ(progress.Texts.front(), "Timeline (0 of 1001 candidates)");
        }
    }
}

// Hostile records and language through both RTF readers.
TEST(TimelineHostile, TextsComeThroughIntact)
{
    test::ReportRun run;
    RecordStore store;
    test::BuildHostileStore(store);
    std::vector<std::string> documents;
    // The hostile language stays in force once applied, so the plain documents have to be built
    // first.
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        // Whole store and progeny charts alternate, so documents 0 and 2 cover everyone and 1 and
        // 3 only the descent. The checks below rely on this order.
        for (const int who : {0, 2}) {
            TimelineOptions options;
            options.Who = who;
            options.ColourBySex = true;
            ReportContext context = run.Context(store);
            documents.push_back(BuildTimelineReport(context, options, {test::HostileWomanId}).Text);
            test::ExpectWellFormedRtf(documents.back(), "timeline");
        }
    }
    // No fixture resets the tables here. Doing it before the first assertion that can end the test
    // keeps the hostile language from reaching later tests.
    ResetTextTables();
    std::vector<std::string> office;
    // The four documents are converted in one call and come back under the same indexes, which the
    // loop uses to pair the two readers' texts.
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf));
        for (const std::string* visible : {&unrtf, &office[i]}) {
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << i;
            // The progeny chart (the odd documents) leaves out the partner.
            const std::string& name = i % 2 == 0 ? test::HostileGiven : "Wife " + test::HostileText;
            EXPECT_NE(visible->find(name), std::string::npos) << i << *visible;
            EXPECT_NE(visible->find("1900"), std::string::npos) << i;
        }
    }
}

} // namespace
} // namespace kestrin
