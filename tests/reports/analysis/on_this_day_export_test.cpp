// The on-this-day export: every line form byte for byte, the ids option,
// texts that would break a line, other calendars, and the progress window.

#include "reports/analysis/on_this_day_export.h"

#include "model/on_this_day_marker.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Checks the text that BuildOnThisDayExport makes from a small record store. A test fills the
// store through the builder, the fixture's Export switches the ids option and runs the report, and
// the result is compared with literal lines. AnniversaryDate sets type, start and end date
// directly, for ranges, inexact days and other calendars, and then refreshes the sort value from
// them. The progress test builds its own context, because it has to pass in a recorder that asks
// for an abort.
GenDate AnniversaryDate(int16_t type, DateVal start, DateVal end = {})
{
    GenDate date;
    date.Type = type;
    date.StartDate = start;
    date.EndDate = end;
    date.UpdateSortValue();
    return date;
}

const std::string Signature =
    std::string(OnThisDayMarker) + "  <-- File signature. Must be first line in file.\n";

class OnThisDay : public ::testing::Test
{
  protected:
    // The options stay in run between calls, so the flag has to be cleared as well as set; the
    // other option bits keep their values.
    std::string Export(bool ids)
    {
        run.Settings.ReportOptions = ids ? run.Settings.ReportOptions | RptIncludeIds
                                         : run.Settings.ReportOptions & ~RptIncludeIds;
        ReportContext context = run.Context(store);
        return BuildOnThisDayExport(context).Text;
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

TEST_F(OnThisDay, LineFormsIdsCalendarsAndBrokenTexts)
{
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId ben = b.Man("Ben", "Bo");
    b.Fact(ann, 5, DayDate(1776, 7, 4));
    b.Fact(ben, 17, DayDate(1850, 2, 1));
    b.Fact(ben, 7, DayDate(1850, 2, 5)); // a burial is no death line
    b.Fact(ann, 11, DayDate(1776, 7, 20));
    // Ann is handed over first, yet the marriage line has to name Ben first.
    b.FamilyFact(b.Family(ann, ben), 6, DayDate(1800, 5, 1));
    b.Name(ben, "Benny", "Bo").Date = DayDate(1801, 3, 9);
    // Not exact: never written.
    b.Fact(ann, 10, AnniversaryDate(GenDate::Single, DateVal(1, 0, 1900, 1, 1)));
    b.Fact(ann, 10, DayDate(1900, 1));
    b.Fact(ann, 10,
           AnniversaryDate(GenDate::Range, DateVal(0, 0, 1900, 1, 1), DateVal(0, 0, 1901, 1, 1)));
    // Other calendars keep their own day and year, in the place their
    // Gregorian day (2 July 1750, 30 March 1930) gives them.
    b.Fact(ann, 10, AnniversaryDate(GenDate::Single, DateVal(0, 1, 1750, 6, 21)));
    b.Fact(ann, 10, AnniversaryDate(GenDate::Single, DateVal(0, 2, 5690, 1, 1)));
    // A year the four digits cannot hold makes no line.
    b.Fact(ann, 10, AnniversaryDate(GenDate::Single, DateVal(0, 0, -5, 1, 1)));
    b.Fact(ann, 10, AnniversaryDate(GenDate::Single, DateVal(0, 0, 10000, 1, 1)));
    // A line break in a name or a user type becomes a blank: no record
    // can add a line of its own.
    const RecordId line = b.Person("Li\nne", "Cut\r\n");
    b.Fact(line, 5, DayDate(1901, 1, 2));
    // The text after the break looks like the start of a record line, but it has to end up in the
    // middle of the S line for 4 March 1902.
    b.Fact(ann, 39, DayDate(1902, 3, 4)).Detail = "##_USERTYPE=Sail\nT01011900 Forged_##";

    // The digits are month, day and year, while the order goes by the full date: 20 July 1776
    // stands before 1 May 1800. The last line shows year 5690 but counts as 1930, so it follows
    // 1902.
    const std::string plain = Signature + "S06211750 Census of Ash, Ann.\n"
                                          "B07041776 Ash, Ann.\n"
                                          "S07201776 Christening of Ash, Ann.\n"
                                          "S05011800 Marriage of Bo, Ben & Ash, Ann.\n"
                                          "S03091801 Naming of Bo, Benny.\n"
                                          "D02011850 Bo, Ben.\n"
                                          "S02051850 Burial of Bo, Ben.\n"
                                          "B01021901 Cut  , Li ne.\n"
                                          "S03041902 Sail T01011900 Forged of Ash, Ann.\n"
                                          "S01015690 Census of Ash, Ann.\n";
    EXPECT_EQ(Export(false), plain);
    const std::string withIds = Export(true);
    // The id stands before the full stop. A couple gets one family number and no numbers behind
    // the two names.
    EXPECT_NE(withIds.find("B07041776 Ash, Ann [1].\n"), std::string::npos) << withIds;
    EXPECT_NE(withIds.find("S05011800 Marriage of Bo, Ben & Ash, Ann [FID: 1].\n"),
              std::string::npos)
        << withIds;
}

TEST_F(OnThisDay, SignatureLineEndsWithItsOwnLineFeed)
{
    b.Fact(b.Person("Ann", "Ash"), 5, DayDate(1776, 7, 4));
    // A break inside the translation becomes one blank and the break at its end is dropped, so
    // both texts must give the same signature line.
    for (const std::string_view translation : {"Erste Zeile.", "Erste\nZeile.\r\n"}) {
        SetTextStr(TextTable::Msg, "MSG_OTD_SIG", translation);
        const std::string text = Export(false);
        // The text tables outlive this test, so they are put back right after the export, before
        // the checks and the next round.
        ResetTextTables();
        EXPECT_EQ(text.substr(0, text.find('\n') + 1),
                  std::string(OnThisDayMarker) + "  <-- Erste Zeile.\n")
            << translation;
        EXPECT_EQ(text.substr(text.find('\n') + 1), "B07041776 Ash, Ann.\n");
    }
}

TEST_F(OnThisDay, NoExactDatesGiveAnEmptyText)
{
    b.Fact(b.Person("Ann", "Ash"), 5, DayDate(1776, 7));
    EXPECT_EQ(Export(false), "");
    EXPECT_EQ(Export(true), "");
}

// The window appears above 1000 events; an Abort keeps the signature and the
// lines made.
TEST_F(OnThisDay, ProgressThresholdAndAbort)
{
    const RecordId person = b.Person("Pat", "Long");
    for (size_t i = 0; i < OnThisDayProgressThreshold; ++i)
        b.Fact(person, 10, DayDate(1800 + static_cast<int32_t>(i % 200), 1, 1));
    for (const bool above : {false, true}) {
        // The store is kept between the rounds: the first has exactly 1000 events, the second adds
        // one and so passes the threshold.
        if (above)
            b.Fact(person, 10, DayDate(1999, 1, 1));
        test::RecordingProgress progress;
        progress.AbortAt = 5;
        ReportContext context = run.Context(store, &progress);
        const ReportDocument document = BuildOnThisDayExport(context);
        EXPECT_EQ(progress.Starts, above ? 1 : 0);
        EXPECT_EQ(document.Aborted, above);
        const auto lines = std::count(document.Text.begin(), document.Text.end(), '\n');
        // Six line feeds are the signature and five events. In the round without a window the
        // abort has no effect, which leaves 1 + 1000 lines.
        EXPECT_EQ(lines, above ? 6 : 1001);
        EXPECT_EQ(document.Text.substr(0, Signature.size()), Signature);
        if (above) {
            EXPECT_EQ(progress.StartText, "\"On This Day\" List (1001 events)");
            EXPECT_EQ(progress.Texts.at(1), "\"On This Day\" List (1 of 1001 events)");
            EXPECT_EQ(progress.Finishes, 1);
        }
    }
}

} // namespace
} // namespace kestrin
