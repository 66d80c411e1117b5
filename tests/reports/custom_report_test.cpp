/*
 * Checks the custom report from row sorting and column edges up to the finished RTF document. The
 * sort tests use hand-made rows whose second cell holds a tag, so the resulting order can be read
 * back. The document tests share a fixture with three people, a fixed clock and a two-column
 * definition, and pass FillCustomIdCell to BuildCustomReport as the function that fills the cells.
 * Progress and abort are tested with a progress object that records how it was started and asks to
 * stop early.
 */
#include "reports/framework/custom_report.h"

#include "model/clock.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

CustomRow Row(uint16_t id, std::string text, int32_t sort, int tag)
{
    // A second cell carries the row's tag, to see the order.
    return {{id, std::move(text), sort}, {0x5010, std::to_string(tag), 0}};
}

// Relies on the layout made by Row: cell 1 holds the tag as a decimal number, and std::stoi throws
// on anything else.
std::vector<int> Tags(const std::vector<CustomRow>& rows)
{
    std::vector<int> tags;
    for (const CustomRow& row : rows)
        tags.push_back(std::stoi(row[1].Text));
    return tags;
}

TEST(CustomReport, SortsNumbersAndTextsWithEmptyLastAndTiesInOrder)
{
    struct Case
    {
        const char* what;
        std::vector<CustomRow> rows;
        int sortColumn;
        std::vector<int> order;
    };
    // A sort value of 0 means no value and goes last: with 0, 1900, 1850, 1900, 0 the order is
    // 1850, both 1900s as they stood, then both zeros. Texts ignore the case of A-Z, so "smith"
    // and "SMITH" tie and keep their order. The accented capital starts with byte 0xC3, above the
    // ASCII letters, and so comes after them but before the empty text.
    const Case cases[] = {
        {"dates, none last, ties kept",
         {Row(0x1051, "", 0, 1), Row(0x1051, "", 1900, 2), Row(0x1051, "", 1850, 3),
          Row(0x1051, "", 1900, 4), Row(0x1051, "", 0, 5)},
         0,
         {3, 2, 4, 1, 5}},
        {"private mark: 1 before 0", {Row(0x5080, "", 0, 1), Row(0x5080, "", 1, 2)}, 0, {2, 1}},
        {"largest number before no value",
         {Row(0x5000, "", 0, 1), Row(0x5000, "", 2147483647, 2), Row(0x5000, "", -5, 3)},
         0,
         {3, 1, 2}}, // 0 and the largest compare equal: kept in order
        {"text folds A-Z, empty last",
         {Row(0x3020, "smith", 0, 1), Row(0x3020, "", 0, 2), Row(0x3020, "Adams", 0, 3),
          Row(0x3020, "SMITH", 0, 4), Row(0x3020, "\xC3\x89mile", 0, 5)},
         0,
         {3, 1, 4, 5, 2}},
        {"no sort column", {Row(0x3020, "b", 0, 1), Row(0x3020, "a", 0, 2)}, -1, {1, 2}},
    };
    for (const Case& c : cases) {
        // Sorting works in place and the cases are const, so each one is sorted as a copy.
        std::vector<CustomRow> rows = c.rows;
        SortCustomRows(rows, c.sortColumn);
        EXPECT_EQ(Tags(rows), c.order) << c.what;
    }
}

TEST(CustomReport, ColumnEdgesFollowTheDoublePrecisionRule)
{
    // The last edge is 14559, not 14560: 14560 / 3 as a double lies slightly below the true
    // quotient, and three times it, cut to an integer, loses one. Rounding the product to double
    // first would give 14560.
    EXPECT_EQ(CustomColumnEdges(3, true), (std::vector<int>{4853, 9706, 14559}));
    EXPECT_EQ(CustomColumnEdges(7, false),
              (std::vector<int>{1375, 2751, 4127, 5502, 6878, 8254, 9630}));
    EXPECT_EQ(CustomColumnEdges(1, false), std::vector<int>{9630});
    for (int n = 1; n <= 10; ++n) {
        for (const bool landscape : {false, true}) {
            const std::vector<int> edges = CustomColumnEdges(n, landscape);
            const double w = (landscape ? 14560.0 : 9630.0) / n;
            // i * w without rounding the product.
            ASSERT_EQ(edges.size(), static_cast<size_t>(n));
            for (int i = 1; i <= n; ++i) {
                // The cast to long double keeps the product from being rounded up to a whole
                // number where that type is wider than double; the integer cast then cuts off the
                // fraction.
                EXPECT_EQ(edges[static_cast<size_t>(i - 1)],
                          static_cast<int>(static_cast<long double>(i) * w));
            }
        }
    }
    // No columns means no edges, and the width must not be divided by zero.
    EXPECT_TRUE(CustomColumnEdges(0, false).empty());
}

class CustomReportDocument : public ::testing::Test
{
  protected:
    CustomReportDocument() : clock_({2024, 3, 5, 10, 0, 0, 0})
    {
        StoreBuilder b(store);
        for (int i = 0; i < 3; ++i)
            ids.push_back(b.Person("P" + std::to_string(i), "S"));
        // Braces delimit groups in RTF, so this id and the braces in the title show whether texts
        // are escaped. The other two people have no user id.
        store.People.Find(ids[1])->UserID = "U-{1}";
        store.Header.Researcher = "Jo";
    }

    // The context works on the caller's progress object, so that object must outlive the context
    // and the build.
    ReportContext Context(Progress& progress)
    {
        return ReportContext{store, ReportSettings(), "My tree", progress, clock_};
    }

    FixedClock clock_;
    RecordStore store;
    std::vector<RecordId> ids;
    CustomReportDefinition definition{
        "People {list}", 0, 0, {{0x5000, "ID", false}, {0x5010, "User", true}}};
};

TEST_F(CustomReportDocument, EveryCellReadsBackAndRowsStartWithColourTen)
{
    NullProgress progress;
    ReportContext context = Context(progress);
    const ReportDocument document = BuildCustomReport(context, definition, ids, FillCustomIdCell);
    EXPECT_FALSE(document.Aborted);
    const std::string& rtf = document.Text;
    // Two columns share the portrait width of 9630, so the first edge is at 4815.
    EXPECT_NE(rtf.find("\\clcbpat11\\cellx4815"), std::string::npos);
    const size_t firstRow = rtf.find("\\trowd\\trpadd");
    ASSERT_NE(firstRow, std::string::npos);
    // Searching from the first data row on keeps earlier colour codes out of the comparison:
    // colour 10 must turn up before colour 9.
    EXPECT_EQ(rtf.find("clcbpat10", firstRow) < rtf.find("clcbpat9", firstRow), true);
    std::string visible;
    ASSERT_TRUE(test::UnrtfVisibleText(rtf, visible));
    for (const char* text : {"People {list}", "My tree", "ID", "User", "U-{1}"}) {
        EXPECT_NE(visible.find(text), std::string::npos) << text << "\n" << visible;
    }
    // Sorted on the user id: the empty ones after "U-{1}".
    EXPECT_LT(visible.find("U-{1}"), visible.find(std::to_string(ids[0])));
}

TEST_F(CustomReportDocument, EmptySelectionOrNoColumnsWriteTheNoneText)
{
    NullProgress progress;
    ReportContext context = Context(progress);
    const std::string none = GetMsgStr("MSG_CSTMRPT_NONE");
    EXPECT_NE(BuildCustomReport(context, definition, {}, FillCustomIdCell).Text.find(none),
              std::string::npos);
    CustomReportDefinition noColumns = definition;
    noColumns.Columns.clear();
    const ReportDocument document = BuildCustomReport(context, noColumns, ids, FillCustomIdCell);
    EXPECT_NE(document.Text.find(none), std::string::npos);
    // Without columns there must be no table row at all, not even an empty one.
    EXPECT_EQ(document.Text.find("\\trowd"), std::string::npos);
}

// Aborts once the run has started.
class AbortingProgress final : public Progress
{
  public:
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        StartText = std::string(text);
        Maximum = maximum;
        CanAbort = canAbort;
    }
    void SetText(std::string_view) override {}
    // Asks to stop from position 2 on, so the run is under way before it ends.
    void SetPosition(int position) override { aborted_ = position >= 2; }
    bool Aborted() const override { return aborted_; }
    void Finish() override {}
    std::string StartText;
    int Maximum = 0;
    bool CanAbort = false;

  private:
    bool aborted_ = false;
};

TEST_F(CustomReportDocument, AboveFourHundredRecordsAbortEndsWithTheIncompleteLine)
{
    StoreBuilder b(store);
    // The fixture already holds three people, so this adds 398 to reach 401, the first count above
    // the limit.
    while (ids.size() < 401)
        ids.push_back(b.Person("X", "Y"));
    AbortingProgress progress;
    ReportContext context = Context(progress);
    const ReportDocument document = BuildCustomReport(context, definition, ids, FillCustomIdCell);
    EXPECT_TRUE(document.Aborted);
    EXPECT_EQ(progress.StartText, "Custom Report (401 records)");
    EXPECT_TRUE(progress.CanAbort);
    EXPECT_NE(document.Text.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))), std::string::npos);
    // An aborted document must still close its groups, or readers could not open it.
    EXPECT_TRUE(test::RtfBracesBalance(document.Text));

    // 400 records show no progress.
    ids.resize(400);
    AbortingProgress quiet;
    ReportContext quietContext = Context(quiet);
    EXPECT_FALSE(BuildCustomReport(quietContext, definition, ids, FillCustomIdCell).Aborted);
    // Maximum keeps its initial 0 as long as Start is not called, which shows that no progress was
    // begun.
    EXPECT_EQ(quiet.Maximum, 0);
}

} // namespace
} // namespace kestrin
