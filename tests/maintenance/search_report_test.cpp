/*
 * Checks the printable report made from a list of search results. The fixture supplies a store, a
 * fixed clock and the report input, and Build joins them with a progress object into one document.
 * The input holds a pointer to the results member, so a test fills that list before it calls
 * Build. One test compares the complete text, and the others look at escaping, the empty list,
 * progress and abort.
 */
#include "maintenance/search_report.h"

#include "maintenance/search_engine.h"
#include "model/clock.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Aborts once the position reaches a given result.
class SearchProgress final : public Progress
{
  public:
    // With the default of -1 the object just records what it is told and does not abort.
    explicit SearchProgress(int abortAt = -1) : abortAt_(abortAt) {}
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        StartText = std::string(text);
        Maximum = maximum;
        CanAbort = canAbort;
    }
    void SetText(std::string_view text) override { LastText = std::string(text); }
    // The flag is worked out afresh at each position, and a negative limit keeps it false.
    void SetPosition(int position) override { aborted_ = abortAt_ >= 0 && position >= abortAt_; }
    bool Aborted() const override { return aborted_; }
    void Finish() override {}
    std::string StartText;
    std::string LastText;
    int Maximum = 0;
    bool CanAbort = false;

  private:
    int abortAt_;
    bool aborted_ = false;
};

class SearchReport : public testing::Test
{
  protected:
    // A fixed time keeps the printed date in the footer at 5 March 2024, whatever day the test
    // runs.
    SearchReport() : clock_({2024, 3, 5, 10, 0, 0, 0})
    {
        StoreBuilder b(store);
        const RecordId ann = b.Woman("Ann", "Oak");
        b.Fact(ann, 5, DayDate(1900, 5, 1), "Oakham");
        store.Notes.Find(b.Note("An <i>oak</i> tree"))->Date = DayDate(1950);
        // The braces show whether the name is escaped inside the footer field.
        store.Header.Researcher = "Jo {R}";
        // The value 3 ticks names and facts, which the report prints as "Names    Facts".
        input.Criteria.Kinds = 3;
        input.Criteria.WithText = "oak";
        input.DateLimitText = "Ignore dates";
        input.Results = &results;
    }

    // The date limit line comes from the ready-made text in the input, so a test can set it
    // without setting a date limit in the criteria.
    ReportDocument Build(Progress& progress)
    {
        ReportContext context{store, ReportSettings(), "Oak tree", progress, clock_};
        return BuildSearchResultsReport(context, input);
    }

    FixedClock clock_;
    RecordStore store;
    std::vector<GenSearch> results;
    SearchReportInput input;
};

TEST_F(SearchReport, FixtureSearchGolden)
{
    // The search uses a widened copy. The input keeps its own criteria, which is why the report
    // lists a note although its heading names just names and facts.
    SearchCriteria criteria = input.Criteria;
    criteria.Kinds = 63;
    criteria.Masks = FullSearchMasks;
    ASSERT_EQ(RunNewSearch(store, criteria, {}, results).Status, SearchStatus::Done);
    // The matches are Ann's surname, her birth at Oakham and the note.
    ASSERT_EQ(results.size(), 3u);
    NullProgress progress;
    const ReportDocument document = Build(progress);
    EXPECT_FALSE(document.Aborted);
    // The complete document is compared, so a change of spacing or of a single code fails here.
    // The prologue is built by calling its function, which leaves its contents out of this
    // comparison. A dotted rule follows each result, including the last.
    EXPECT_EQ(
        document.Text,
        BuildRtfPrologue(ReportSettings(), RtfPortrait) +
            "\\pard\\plain\\fs28{\\b Search Results\\b0}\\fs20\\par \\par \\pard\\plain\n"
            "\\pard\\plain\\fs24{\\b Oak tree\\b0}\\fs18\\par \\par \\pard\\plain\n"
            "\\pard\\plain\\fs18\n"
            "\\trowd\\trql\\trhdr\\trpaddft3\\trpaddt56\\trpaddfl3\\trpaddl56\\trpaddfb3\\trpaddb56"
            "\\trpaddfr3\\trpaddr56\n"
            "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrr\\"
            "brdrs\\brdrw10\\cellx9630\n"
            "\\pard\\intbl\\fs18 {\\b Search contained:\\b0  oak\\line\n"
            "\\b Did not contain:\\b0  \\line\n"
            "\\b Date limits:\\b0  Ignore dates     \\b Type:\\b0  Plain text     \\b Case:\\b0  "
            "Ignore\\line\n"
            "\\b Searched in:\\b0  Names    Facts    }\\cell\n"
            "\\row\n"
            "\\pard\\plain\\fs20\n"
            "\\par \\pard\\plain\\fs18\n"
            "\\b Full name:\\b0  {\\b Oak\\b0 , Ann}\\line\n"
            "\\b Name Type:\\b0  Birth Name\\tab \\b Date:\\b0  ---\\line\n"
            "\\b Surety:\\b0  Primary evidence\\tab \\b Preferred:\\b0  Yes\\tab \\b Person "
            "ID:\\b0  1\\par \n"
            "\\pard\\tldot\\tqr\\tx9630{\\tab }\\par \\pard \\b Fact is for:\\b0  {{\\b Oak\\b0 , "
            "Ann}} [PID:1]\\line\n"
            "\\b Fact Type:\\b0  Birth    \\b Date:\\b0  1 May 1900    \\b Surety:\\b0  Primary "
            "evidence\\line\n"
            "\\b Place:\\b0  Oakham\\par \n"
            "\\pard\\tldot\\tqr\\tx9630{\\tab }\\par \\pard \\b Note ID:\\b0  1    \\b Date:\\b0  "
            "1950\\tab \\b Detail\\b0  ...\\line\n"
            "An \\i oak\\i0  tree\\par \n"
            "\\pard\\tldot\\tqr\\tx9630{\\tab }\\par \\pard \\pard\\plain\\fs20\n"
            "\\par {\\footer \\pard\\plain\\fs16 \\tqc\\tx4815\\tqr\\tx9630{Printed: {5 March "
            "2024}\\tab {Page: {\\field{\\*\\fldinst {PAGE  }}}}\\tab Researcher: "
            "{\\field{\\*\\fldinst Researcher}{\\fldrslt Jo \\{R\\}}}}\\par\\pard\\plain\\fs20}\n"
            "}\n");
}

TEST_F(SearchReport, EmptyListGivesTitleCriteriaAndFooterWithTextsEscaped)
{
    // Unescaped, this text would turn into a bold group and lose its braces, so it has to read
    // back exactly as typed.
    input.Criteria.WithText = "{\\b x}";
    NullProgress progress;
    const ReportDocument document = Build(progress);
    EXPECT_TRUE(test::RtfBracesBalance(document.Text));
    std::string visible;
    ASSERT_TRUE(test::UnrtfVisibleText(document.Text, visible));
    for (const char* part : {"Search Results", "Oak tree", "Search contained: {\\b x}",
                             "Searched in: Names Facts", "Plain text", "Ignore"})
        EXPECT_NE(visible.find(part), std::string::npos) << part << "\n" << visible;
    // The wide gaps are looked for in the raw text, because the visible text above shows them as
    // single blanks.
    EXPECT_NE(document.Text.find("Names    Facts    }"), std::string::npos);
    EXPECT_NE(document.Text.find("{\\fldrslt Jo \\{R\\}}"), std::string::npos);
    // The dotted rule belongs to a result, so an empty list must not contain one.
    EXPECT_EQ(document.Text.find("\\tldot"), std::string::npos);
}

TEST_F(SearchReport, ProgressAboveFourHundredAndAbortMarksTheDocument)
{
    const GenNote* note = &store.Notes.begin()->second;
    // One result is repeated, since just the length of the list matters here. At exactly 400 no
    // progress is started and Maximum keeps its initial 0; the 401st entry added below starts it.
    results.assign(400, MakeSearchResult(store, note, GenSearch::NoteKind, {}));
    SearchProgress quiet;
    EXPECT_FALSE(Build(quiet).Aborted);
    EXPECT_EQ(quiet.Maximum, 0);

    results.push_back(results.back());
    SearchProgress shown;
    EXPECT_FALSE(Build(shown).Aborted);
    EXPECT_EQ(shown.StartText, "Search Report (401 items)");
    // The last text belongs to position 400; no further text is set for the final result.
    EXPECT_EQ(shown.LastText, "Search Report (400 of 401 items)");
    EXPECT_TRUE(shown.CanAbort);

    SearchProgress aborting(3);
    const ReportDocument document = Build(aborting);
    EXPECT_TRUE(document.Aborted);
    // The message is converted first because the document holds it in its RTF form.
    EXPECT_NE(document.Text.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))), std::string::npos);
    size_t rules = 0;
    for (size_t at = document.Text.find("\\tldot"); at != std::string::npos;
         at = document.Text.find("\\tldot", at + 1))
        ++rules;
    // An abort at position 3 still leaves three results with their rules. The document must then
    // be closed properly, so that it can be read back as valid RTF.
    EXPECT_EQ(rules, 3u);
    std::string visible;
    EXPECT_TRUE(test::UnrtfVisibleText(document.Text, visible));
}

} // namespace
} // namespace kestrin
