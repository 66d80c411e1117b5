// The chronology report: each mode's rows, headings and shading, the ages,
// couples and ids, the footnotes, and the progress window.

#include "reports/analysis/chronology_report.h"
#include "reports/analysis/report_dates.h"

#include "support/hostile_store.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Builds chronology reports from small stores and reads the RTF back as rows of text, which are
// compared with the expected shade, heading, date, event, people and age. ChronologyRows does the
// slicing, and the fixture supplies a store, its builder and the report settings. The tests cover
// the modes, the age and id rules, the progress window with its abort, and reports without rows.
// The last test leaves the report aside and checks that both lookups of the birth and death table
// agree.
GenDate ChronologyDate(int16_t type, DateVal start, DateVal end = {})
{
    GenDate date;
    date.Type = type;
    date.StartDate = start;
    date.EndDate = end;
    date.UpdateSortValue();
    return date;
}

// "shade|heading|date|event|who|age" for each data row.
std::vector<std::string> ChronologyRows(const std::string& rtf)
{
    std::vector<std::string> rows;
    // A running position in the raw RTF that must keep step with the rows DataRows returns, since
    // the shade is not among their cells.
    size_t at = 0;
    for (const auto& cells : test::DataRows(rtf)) {
        // Finds the start of the next data row and then its first cell's background colour. The
        // number sits between the eight characters of the control word and the next backslash, so
        // "\clcbpat9\" gives "9".
        at = rtf.find("\\clcbpat", rtf.find("\\trowd\\trpadd", at) + 1);
        std::string row = rtf.substr(at + 8, rtf.find('\\', at + 8) - at - 8);
        for (const std::string& cell : cells)
            row += "|" + cell;
        rows.push_back(row);
        // Moves on to the end of this row; otherwise the next round would find the same shade
        // again.
        at = rtf.find("\\row", at);
    }
    return rows;
}

bool Has(const std::string& rtf, std::string_view text)
{
    return rtf.find(text) != std::string::npos;
}

class Chronology : public ::testing::Test
{
  protected:
    // Makes a new context on each call, so a test can change the settings between two runs.
    std::string Run(int mode)
    {
        ReportContext context = run.Context(store);
        return BuildChronologyReport(context, mode).Text;
    }

    test::ReportRun run;
    RecordStore store;
    // Must stay declared after the store: members are initialised in declaration order, and the
    // builder works on that store.
    StoreBuilder b{store};
};

TEST_F(Chronology, ModesHeadingsShadingAndFootnotes)
{
    // The 1 in brackets is the id a fresh store gives its first person, which is why each case
    // below fills a store of its own.
    const std::string who = "{{\\b Ash\\b0 , Ann [1]}}";
    struct Case
    {
        const char* what;
        int mode;
        std::vector<GenDate> dates;
        std::vector<std::string> rows; // shade|heading|date
        bool rangeNote;
        bool calendarNote;
    };
    const GenDate may1 = DayDate(1900, 5, 1);
    // Shades alternate 9 and 10 from row to row. A heading is printed only where the year, or the
    // month for anniversaries, differs from the row above, so 3 Mar 1850 under ca. 1850 has an
    // empty one. The same-date list drops 2 May because nothing else happened that day. The
    // calendar note is expected only for the Julian anniversary; the Hebrew date in the exact list
    // brings none.
    const Case cases[] = {
        {"all dates",
         ChronologyAllDates,
         {ChronologyDate(GenDate::Single, DateVal(1, 0, 1850)), DayDate(1850, 3, 3),
          ChronologyDate(GenDate::Range, DateVal(0, 0, 1860), DateVal(0, 0, 1861)), DayDate(1851)},
         {"9|\\b 1850\\b0 |ca. 1850", "10|\\b \\b0 |3 Mar 1850", "9|\\b 1851\\b0 |1851",
          "10|\\b 1860\\b0 |1860 - 1861"},
         true,
         false},
        {"exact dates leave the others out",
         ChronologyExactDates,
         {ChronologyDate(GenDate::Single, DateVal(1, 0, 1850)), DayDate(1850, 3, 3), DayDate(1851)},
         {"9|\\b 1850\\b0 |3 Mar 1850"},
         false,
         false},
        {"same date events",
         ChronologySameDates,
         {may1, may1, may1, DayDate(1900, 5, 2), DayDate(1900, 5, 5), DayDate(1900, 5, 5)},
         {"9|\\b 1900\\b0 |1 May 1900", "10|\\b \\b0 |1 May 1900", "9|\\b \\b0 |1 May 1900",
          "10|\\b \\b0 |5 May 1900", "9|\\b \\b0 |5 May 1900"},
         false,
         false},
        // 1 Nisan 5690 falls in the spring of 1930.
        {"a Hebrew year does not hide later year headings",
         ChronologyExactDates,
         {ChronologyDate(GenDate::Single, DateVal(0, 2, 5690, 1, 1)), DayDate(1930, 1, 1),
          DayDate(1931, 1, 1)},
         {"9|\\b 1930\\b0 |1 Jan 1930", "10|\\b 5690\\b0 |1 Nis 5690",
          "9|\\b 1931\\b0 |1 Jan 1931"},
         false,
         false},
        {"anniversaries",
         ChronologyAnniversaries,
         {DayDate(1850, 1, 2), DayDate(1990, 1, 1), DayDate(1800, 2, 1),
          // 25 January 1750 of the Julian calendar is 5 February 1750.
          ChronologyDate(GenDate::Single, DateVal(0, 1, 1750, 1, 25))},
         {"9|\\b JAN\\b0 |1 Jan 1990", "10|\\b \\b0 |2 Jan 1850", "9|\\b FEB\\b0 |1 Feb 1800",
          "10|\\b \\b0 |25 Jan 1750"},
         false,
         true},
    };
    for (const Case& c : cases) {
        RecordStore one;
        StoreBuilder ob(one);
        const RecordId ann = ob.Person("Ann", "Ash");
        for (const GenDate& date : c.dates)
            ob.Fact(ann, 10, date);
        ReportContext context = run.Context(one);
        const std::string rtf = BuildChronologyReport(context, c.mode).Text;
        std::vector<std::string> rows;
        // Cuts each row before its event, leaving shade, heading and date; the loop after the
        // comparison checks the rest of the row.
        for (const std::string& row : ChronologyRows(rtf))
            rows.push_back(row.substr(0, row.find("|Census")));
        EXPECT_EQ(rows, c.rows) << c.what;
        // The closing bar is followed by an empty age cell, as Ann has no birth or christening to
        // count from.
        for (const std::string& row : ChronologyRows(rtf))
            EXPECT_TRUE(row.ends_with("|Census|" + who + "|")) << c.what << row;
        EXPECT_EQ(Has(rtf, "Date ranges display"), c.rangeNote) << c.what;
        EXPECT_EQ(Has(rtf, "non-Gregorian"), c.calendarNote) << c.what;
        EXPECT_EQ(Has(rtf, "{\\b Year\\b0}"), c.mode != ChronologyAnniversaries) << c.what;
        test::ExpectWellFormedRtf(rtf, c.what);
    }
}

TEST_F(Chronology, AgesCouplesAndIds)
{
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId ben = b.Man("Ben", "Bo");
    b.Fact(ann, 11, DayDate(1870, 1, 1)); // christening standing for the birth
    // Counted from the christening of 1870, the age is 20 and is marked "Est." because the birth
    // itself is not known.
    b.Fact(ann, 10, DayDate(1890, 1, 1));
    b.Fact(ben, 5, DayDate(1860, 6, 1));
    // One month after the birth gives "<1", not 0.
    b.Fact(ben, 1, DayDate(1860, 7, 1)); // baptism with a birth known
    b.Fact(ben, 17, DayDate(1920, 6, 1));
    // By its own date the burial would give 64; the row must show 60, from June 1860 to the death
    // in June 1920.
    b.Fact(ben, 7, DayDate(1925, 1, 1)); // burial: the age at death
    const RecordId family = b.Family(ann, ben);
    b.FamilyFact(family, 6, DayDate(1895, 6, 1));
    // A family with one partner prints "Undefined" in the first place, and since neither side has
    // a birth the age cell stays empty.
    const RecordId widow = b.Family(b.Woman("Cat", "Cy"), 0);
    b.FamilyFact(widow, 6, DayDate(1896, 1, 1));
    b.Name(ben, "Benny", "Bo").Date = DayDate(1900, 6, 1);

    for (const bool ids : {false, true}) {
        // Sets or clears the one option bit and leaves the other report options as they were.
        run.Settings.ReportOptions = ids ? run.Settings.ReportOptions | RptIncludeIds
                                         : run.Settings.ReportOptions & ~RptIncludeIds;
        const auto name = [&](std::string_view given, std::string_view surname, RecordId id,
                              bool withId) {
            return "{{\\b " + std::string(surname) + "\\b0 , " + std::string(given) +
                   (withId ? " [" + std::to_string(id) + "]" : "") + "}}";
        };
        const std::string bo = name("Ben", "Bo", ben, ids);
        const std::string ash = name("Ann", "Ash", ann, ids);
        std::vector<std::string> rows;
        // Skips past the third bar, which drops shade, heading and date and leaves event, people
        // and age.
        for (const std::string& row : ChronologyRows(Run(ChronologyAllDates)))
            rows.push_back(row.substr(row.find('|', row.find('|', row.find('|') + 1) + 1) + 1));
        // The "\~" is RTF's nonbreaking space, which keeps the label and the number on one line.
        const std::string fid = ids ? " [FID:\\~" + std::to_string(family) + "]" : "";
        const std::string widowFid = ids ? " [FID:\\~" + std::to_string(widow) + "]" : "";
        // Partners never carry their ids; the man comes first and so does
        // his age, a missing age is "---".
        const std::vector<std::string> expected = {
            "Birth|" + bo + "|",
            "Baptism|" + bo + "|<1",
            "Christening|" + ash + "|",
            "Census|" + ash + "|Est.20",
            "Marriage|" + name("Ben", "Bo", ben, false) + " & " + name("Ann", "Ash", ann, false) +
                fid + "|35; Est.25",
            "Marriage|Undefined & " + name("Cat", "Cy", 0, false) + widowFid + "|",
            "Naming|" + name("Benny", "Bo", ben, ids) + "|40",
            "Death|" + bo + "|60",
            "Burial|" + bo + "|60",
        };
        EXPECT_EQ(rows, expected) << ids;
    }
}

// The window appears above 1000 events; an Abort keeps the rows written and
// closes the document.
TEST_F(Chronology, ProgressThresholdAndAbort)
{
    // Tests both sides of the limit: exactly at it no window opens, one event more opens it.
    for (const size_t count : {ChronologyProgressThreshold, ChronologyProgressThreshold + 1}) {
        RecordStore many;
        StoreBuilder mb(many);
        const RecordId person = mb.Person("P", "Q");
        for (size_t i = 0; i < count; ++i)
            mb.Fact(person, 10, DayDate(1800 + static_cast<int32_t>(i % 50), 1, 1));
        test::RecordingProgress progress;
        // Takes effect only when the window is shown. The longer run then stops with six rows,
        // while the run at the limit never asks and writes all of its rows.
        progress.AbortAt = 6;
        ReportContext context = run.Context(many, &progress);
        const ReportDocument document = BuildChronologyReport(context, ChronologyAllDates);
        const bool shown = count > ChronologyProgressThreshold;
        EXPECT_EQ(progress.Starts, shown ? 1 : 0) << count;
        EXPECT_EQ(document.Aborted, shown);
        EXPECT_EQ(test::DataRows(document.Text).size(), shown ? 6u : count);
        if (shown) {
            EXPECT_EQ(progress.StartText, "Chronology Chart (1001 events)");
            EXPECT_EQ(progress.Texts.at(1), "Chronology Chart (1 of 1001 events)");
            EXPECT_EQ(progress.Finishes, 1);
            // The message is looked for in its escaped form, as it stands in the document.
            EXPECT_TRUE(Has(document.Text, TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))));
        }
        test::ExpectWellFormedRtf(document.Text, std::to_string(count));
    }
}

TEST_F(Chronology, NoDatedEventsGiveTheHeaderAloneAndBadModesNothing)
{
    // A birth without a date gives no row, but the title and the repeating header row are still
    // written.
    b.Fact(b.Person("Ann", "Ash"), 5);
    const std::string rtf = Run(ChronologyAllDates);
    EXPECT_TRUE(Has(rtf, "Chronology Chart (All Dates)"));
    EXPECT_TRUE(Has(rtf, "\\trhdr"));
    EXPECT_TRUE(test::DataRows(rtf).empty());
    // A mode outside the four gives an empty text, without even the header.
    EXPECT_TRUE(Run(4).empty());
    EXPECT_TRUE(Run(-1).empty());
}

// The index by id gives what the plain search gives, for dense ids and for
// ids too far apart to index.
TEST(BirthDeathTable, IndexAgreesWithSearch)
{
    for (const bool sparse : {false, true}) {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId ann = b.Person("Ann", "Ash");
        b.Fact(ann, 5, DayDate(1870, 1, 1));
        const RecordId ben = b.Person("Ben", "Bo");
        b.Fact(ben, 17, DayDate(1920, 1, 1));
        b.Person("Cat", "Cy");
        b.Fact(b.Person("Dan", "Dy"), 11, DayDate(1880, 1, 1));
        // Adds people with very large ids, so that the ids lie too far apart for an index and the
        // table has to search.
        if (sparse)
            test::BuildHostileStore(store);
        const BirthDeathTable table(store.PersonalFacts);
        EXPECT_EQ(table.Indexed(), !sparse);
        // The hostile ids are missing from the dense store, and 0 to 9 includes ids that belong to
        // nobody, so failed lookups are compared too.
        std::vector<RecordId> ids = {test::HostileManId, test::HostileWomanId,
                                     test::HostileManId + 100};
        for (RecordId id = 0; id < 10; ++id)
            ids.push_back(id);
        // Compares addresses, so both ways must return the very same record, also for an id that
        // has none.
        for (const RecordId id : ids)
            EXPECT_EQ(&table.Find(id), &table.FindBySearch(id)) << id << " sparse " << sparse;
        EXPECT_EQ(table.Birth(ann).GetSortValue(), DayDate(1870, 1, 1).GetSortValue());
        EXPECT_EQ(table.Death(ben).GetSortValue(), DayDate(1920, 1, 1).GetSortValue());
        EXPECT_FALSE(table.Birth(ben).IsSet());
        // Dan was added third after Ann, hence the + 3. His christening stands in for the birth
        // and must carry the substitute flag.
        EXPECT_NE(table.Birth(ann + 3).Flags & GenDate::SubstituteFlag, 0);
    }
}

} // namespace
} // namespace kestrin
