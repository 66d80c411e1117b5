// The places report: how places are grouped and ordered, the events under
// each, the person or couple cells, and the progress window.

#include "reports/analysis/places_report.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The document in short: "[place]" for each group bar, then "event|date"
// for each of its rows.
std::vector<std::string> PlacesOutline(std::string_view rtf)
{
    std::vector<std::string> lines;
    const std::string_view barStart = "\\cbpat5\\cb5\\brdrb\\brdrs\\brdrw10\\brdrcf8{\\b ";
    size_t at = 0;
    while (true) {
        // Both searches start at the same place, and the nearer hit is handled first, which keeps
        // bars and rows in document order.
        const size_t bar = rtf.find(barStart, at);
        const size_t row = rtf.find("\\trowd\\trpadd", at);
        if (bar == std::string_view::npos && row == std::string_view::npos)
            break;
        // A search without a hit gives npos, the largest value, so this comparison also holds when
        // just one of the two is left.
        if (bar < row) {
            const size_t from = bar + barStart.size();
            lines.push_back("[" + std::string(rtf.substr(from, rtf.find("\\b0 }", from) - from)) +
                            "]");
            at = from;
            continue;
        }
        const size_t end = rtf.find("\\row", row);
        const auto cells = test::DataRows(rtf.substr(row, end - row));
        // Rows with another number of cells are not event rows and are passed over. Cell 1 is the
        // event and cell 2 the date.
        if (!cells.empty() && cells[0].size() == 4)
            lines.push_back(cells[0][1] + "|" + cells[0][2]);
        // If no row end was found this is npos; both searches then fail in the next round and the
        // loop stops.
        at = end;
    }
    return lines;
}

class Places : public ::testing::Test
{
  protected:
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
    RecordId ann = b.Woman("Ann", "Ash");
    RecordId ben = b.Man("Ben", "Bo");
    RecordId family = b.Family(ann, ben);
};

TEST_F(Places, PlacesAreGroupedTrimmedOrderedByCharacterAndInverted)
{
    // The blanks around the name are trimmed, so this birth joins the "Leeds" group, while "LEEDS"
    // below stays a group of its own because case counts.
    b.Fact(ann, 5, DayDate(1900), " Leeds ");
    b.Fact(ann, 10, {}, "Leeds");
    b.Fact(ann, 10, DayDate(1880), "Leeds, Yorkshire, England");
    b.Fact(ann, 39, DayDate(1870), "\xC3\x9Crs"); // an accented capital: after "Z" and "a"
    // A place of nothing but blanks gives no group, so the year 1871 must not turn up in either
    // outline.
    b.Fact(ann, 10, DayDate(1871), "   ");
    b.Fact(ben, 17, DayDate(1890), "Leeds");
    b.Fact(ben, 10, DayDate(1901), "LEEDS");
    b.Fact(ben, 5, DayDate(1860), "a,,b");
    // Commas alone still make a group in the normal order. Inverted, no part with text is left and
    // the group is gone; in the same way "a,,b" loses its empty part and becomes "b, a".
    b.Fact(ben, 1, DayDate(1861), ", , ");
    b.Fact(ben, 11, DayDate(1862), "Zed");
    b.FamilyFact(family, 6, DayDate(1895), "Leeds");
    const std::string user = PersonalFacts().Label(39);
    // An event without a date comes first, then the years rise. The facts of Ann, of Ben and of
    // the couple are mixed by date and not kept together by owner.
    const std::vector<std::string> leeds = {"[Leeds]", "Census|", "Death|1890", "Marriage|1895",
                                            "Birth|1900"};
    struct Case
    {
        bool inverted;
        std::vector<std::vector<std::string>> groups;
    };
    // Inverting changes the order as well as the text: "Leeds, Yorkshire, England" becomes
    // "England, Yorkshire, Leeds" and moves from behind both Leeds groups to the front.
    const Case cases[] = {
        {false,
         {{"[, ,]", "Baptism|1861"},
          {"[LEEDS]", "Census|1901"},
          leeds,
          {"[Leeds, Yorkshire, England]", "Census|1880"},
          {"[Zed]", "Christening|1862"},
          {"[a,,b]", "Birth|1860"},
          {"[{\\'DC}rs]", user + "|1870"}}},
        {true,
         {{"[England, Yorkshire, Leeds]", "Census|1880"},
          {"[LEEDS]", "Census|1901"},
          leeds,
          {"[Zed]", "Christening|1862"},
          {"[b, a]", "Birth|1860"},
          {"[{\\'DC}rs]", user + "|1870"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const auto& group : c.groups)
            expected.insert(expected.end(), group.begin(), group.end());
        ReportContext context = run.Context(store);
        EXPECT_EQ(PlacesOutline(BuildPlacesReport(context, c.inverted).Text), expected)
            << "inverted " << c.inverted;
    }
}

TEST_F(Places, OwnersShowIdsOnlyWhenAskedAndUserTypesTheirName)
{
    b.Fact(ann, 39, DayDate(1900), "Leeds").Detail = "##_USERTYPE=Golden {wedding}_##";
    b.FamilyFact(family, 6, DayDate(1901), "Leeds");
    for (const bool ids : {false, true}) {
        run.Settings.ReportOptions = ids ? run.Settings.ReportOptions | RptIncludeIds
                                         : run.Settings.ReportOptions & ~RptIncludeIds;
        ReportContext context = run.Context(store);
        const auto rows = test::DataRows(BuildPlacesReport(context, false).Text);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][1], "Golden \\{wedding\\}");
        // The two option values differ by 8, which is added when ids are asked for: 6 + 8 = 14.
        EXPECT_EQ(rows[0][3], FormatPersonName(&store.Names, ann, 1, ids ? 14 : 6));
        // The couple's names are formatted without ids in both rounds; the one family number is
        // appended behind them, after a non-breaking blank.
        EXPECT_EQ(rows[1][3], FormatFamilyName(store, family, 1, 6) +
                                  (ids ? " [FID:\\~" + std::to_string(family) + "]" : ""));
    }
}

// The window appears above 1500 events, moves place by place, and an Abort
// keeps the places written and closes the document.
TEST_F(Places, ProgressThresholdAndAbort)
{
    for (const size_t count : {PlacesProgressThreshold, PlacesProgressThreshold + 1}) {
        RecordStore many;
        StoreBuilder mb(many);
        const RecordId person = mb.Person("P", "Q");
        // Three events in a row share a place, since i / 3 gives its number, and i % 3 gives them
        // the years 1800 to 1802. With 1501 events the last place has just one.
        for (size_t i = 0; i < count; ++i)
            mb.Fact(person, 10, DayDate(1800 + static_cast<int32_t>(i % 3)),
                    "Place " + std::to_string(i / 3));
        test::RecordingProgress progress;
        // The window is told the position at the start of a place: 0, 3, 6. The abort therefore
        // comes at the third place, with two places of three events written, which makes six rows.
        progress.AbortAt = 6;
        ReportContext context = run.Context(many, &progress);
        const ReportDocument document = BuildPlacesReport(context, false);
        const bool shown = count > PlacesProgressThreshold;
        EXPECT_EQ(progress.Starts, shown ? 1 : 0) << count;
        EXPECT_EQ(document.Aborted, shown);
        // Without a window there is nothing to abort from, so all the events must be there.
        if (!shown) {
            EXPECT_EQ(test::DataRows(document.Text).size(), count);
            continue;
        }
        EXPECT_EQ(progress.StartText, "Event Places (1501 events)");
        ASSERT_GE(progress.Texts.size(), 2u);
        EXPECT_EQ(progress.Texts[1], "Event Places (3 of 1501 events)");
        // Places 0 and 1 (positions 0 and 3) are written; the third stops.
        EXPECT_EQ(test::DataRows(document.Text).size(), 6u);
        EXPECT_NE(document.Text.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))),
                  std::string::npos);
        EXPECT_EQ(document.Text.substr(document.Text.size() - 2), "}\n");
        EXPECT_EQ(progress.Finishes, 1);
    }
}

TEST(PlaceOrderKey, OrdersByCodePageByteThenCodePoint)
{
    // Š sorts by its byte 0x8A before É with 0xC9, although its code point U+0160 is the higher
    // one. Ł has no byte in the code page and so follows ÿ, even though its code point U+0141 is
    // below that of Š.
    const std::vector<std::string> ordered = {"",
                                              "A",
                                              "AB",
                                              "Ab",
                                              "Z",
                                              "a",
                                              "\xC5\xA0", /* Š 0x8A */
                                              "\xC3\x89",
                                              /* É 0xC9 */ "\xC3\xBF" /* ÿ 0xFF */,
                                              "\xC3\xBFx",
                                              "\xC5\x81" /* Ł none */,
                                              "\xE4\xB8\xAD"};
    // Comparing neighbours is enough, because the order carries over from pair to pair. The strict
    // comparison also shows that no two neighbours share a key.
    for (size_t i = 0; i + 1 < ordered.size(); ++i)
        EXPECT_LT(PlaceOrderKey(ordered[i]), PlaceOrderKey(ordered[i + 1])) << i;
}

} // namespace
} // namespace kestrin
