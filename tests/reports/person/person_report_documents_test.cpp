// Whole documents of the person reports: byte-exact goldens, an empty
// store, hostile records and language texts through both RTF readers, and a
// run stopped part way.

#include "reports/person/descendants_chart.h"
#include "reports/person/index_lists.h"
#include "reports/person/research_lists.h"

#include "model/code_tables.h"
#include "support/format_checks.h"
#include "support/hostile_store.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Gives reports with different parameters one common call, so that a test can run them in a loop.
// The name is also the golden file's name, and its beginning tells the tests which kind of report
// they have.
struct PersonReportCase
{
    std::string Name;
    std::function<ReportDocument(ReportContext&, RecordId person)> Build;
};

// Every report of this library in every order or kind.
std::vector<PersonReportCase> PersonReportCases()
{
    std::vector<PersonReportCase> reports;
    // The four orders give eight index reports, the two below give four more, and the chart makes
    // 13. The lambdas copy the order, because they run after the loop variable is gone.
    for (int order = 0; order < 4; ++order) {
        reports.push_back(
            {"person_index_" + std::to_string(order),
             [order](ReportContext& c, RecordId) { return BuildPersonIndexReport(c, order); }});
        reports.push_back(
            {"family_index_" + std::to_string(order),
             [order](ReportContext& c, RecordId) { return BuildFamilyIndexReport(c, order); }});
    }
    for (int order = 0; order < 2; ++order) {
        reports.push_back(
            {"name_index_" + std::to_string(order),
             [order](ReportContext& c, RecordId) { return BuildNameIndexReport(c, order); }});
        reports.push_back(
            {"research_list_" + std::to_string(order),
             [order](ReportContext& c, RecordId) { return BuildResearchListReport(c, order); }});
    }
    reports.push_back({"descendants_chart", [](ReportContext& c, RecordId person) {
                           return BuildDescendantsChartReport(c, person);
                       }});
    return reports;
}

// One small family; each report's document must stay byte for byte the
// same (KESTRIN_UPDATE_GOLDEN=1 rewrites the files; review the diff).
TEST(PersonReportDocuments, GoldenDocuments)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Grey");
    b.Fact(dad, 5, DayDate(1870, 4, 2));
    b.Fact(dad, 7, DayDate(1931)); // burial for the death
    const RecordId mum = b.Woman("Mary", "Stone");
    // A second name record for the same person, so that the name index has more than one name to
    // list for her.
    b.Name(mum, "Mary", "Grey").Type = 3;
    const RecordId kid = b.Person("Ann", "Grey", 2);
    b.Fact(kid, 11, DayDate(1901, 6, 9));
    const RecordId family = b.Family(dad, mum);
    b.FamilyFact(family, 6, DayDate(1899));
    b.Child(family, kid);
    // Belongs to no family, so the lists also have to cope with a person without relations.
    b.Person("Lou", "Alone", 1);
    store.Header.DBInfo = "Grey family";
    store.Header.Researcher = "Jo Grey";
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    // Five of the 13 reports have a golden file, one for each kind. The names must match those
    // made in PersonReportCases, since a name that matches nothing is skipped without a failure.
    const std::vector<std::string> goldens = {"person_index_1", "family_index_3", "name_index_0",
                                              "research_list_0", "descendants_chart"};
    for (const PersonReportCase& report : PersonReportCases()) {
        if (std::find(goldens.begin(), goldens.end(), report.Name) == goldens.end())
            continue;
        ReportContext context = run.Context(store);
        const std::string rtf = report.Build(context, dad).Text;
        test::ExpectMatchesGolden(rtf, "person", report.Name, update);
    }
}

// An empty store still gives title, header row, closing and footer.
TEST(PersonReportDocuments, EmptyStoreGivesCompleteDocuments)
{
    test::ReportRun run;
    RecordStore store;
    for (const PersonReportCase& report : PersonReportCases()) {
        ReportContext context = run.Context(store);
        // Person 1 does not exist in the empty store, so the descendants chart has to cope with an
        // unknown subject as well.
        const ReportDocument document = report.Build(context, 1);
        test::ExpectWellFormedRtf(document.Text, report.Name);
        EXPECT_FALSE(document.Aborted);
        EXPECT_NE(document.Text.find("\\trhdr"), std::string::npos) << report.Name;
        EXPECT_NE(document.Text.find("{\\footer"), std::string::npos) << report.Name;
        EXPECT_EQ(document.Text.find("\\pard\\plain\\fs24"), std::string::npos) << report.Name;
    }
}

// Hostile records and a hostile language through every report: ASCII,
// balanced braces, and both readers show the records' texts as stored.
TEST(PersonReportDocuments, HostileRecordsAndLanguageComeThroughIntact)
{
    test::ReportRun run;
    RecordStore store;
    test::BuildHostileStore(store);
    std::vector<std::string> documents;
    std::vector<std::string> names;
    // The normal language has to come first, because the hostile texts stay in the shared tables
    // until they are reset. The lists therefore hold 13 normal documents followed by 13 hostile
    // ones.
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        for (const PersonReportCase& report : PersonReportCases()) {
            ReportContext context = run.Context(store);
            documents.push_back(report.Build(context, test::HostileManId).Text);
            names.push_back(report.Name + (hostileLanguage ? " (language)" : ""));
            test::ExpectWellFormedRtf(documents.back(), names.back());
            // The footer, which the readers' text leaves out.
            EXPECT_NE(
                documents.back().find("{\\fldrslt " + TextToRtf(test::HostileResearcher) + "}"),
                std::string::npos)
                << names.back();
        }
    }
    // There is no fixture here to clean up. The reset stands before the ASSERT lines below because
    // a failed one leaves the function, and the hostile texts would then reach later tests.
    ResetTextTables();

    std::vector<std::string> office;
    // Converts the whole batch in one call, whereas unrtf runs once per document in the loop. The
    // results are matched by position, so office[i] has to belong to documents[i].
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    const size_t perLanguage = PersonReportCases().size();
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf)) << names[i];
        for (const std::string* visible : {&unrtf, &office[i]}) {
            const std::string& name = names[i];
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << name << *visible;
            // Every report but the research lists shows the man.
            if (name.rfind("research", 0) != 0) {
                EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name;
            }
            // With 0 as its position, rfind tests whether the name starts with the word, so the
            // order number and the "(language)" ending do not matter.
            if (name.rfind("person_index", 0) == 0 || name.rfind("name_index", 0) == 0) {
                EXPECT_NE(visible->find(std::to_string(test::HostileManId)), std::string::npos)
                    << name;
            }
            // The second half of the list, from index 13 on, was made with the hostile language.
            // Its column labels must be readable too: "Generation" in the descendants chart and
            // "PID" in the other reports.
            if (i >= perLanguage) {
                EXPECT_NE(visible->find(test::HostileLabel(name.rfind("desc", 0) == 0 ? "Generation"
                                                                                      : "PID")),
                          std::string::npos)
                    << name << *visible;
            }
        }
    }
}

// Abort at row k: k rows, the incomplete line and the footer, in both
// readers.
TEST(PersonReportDocuments, AbortedRunKeepsItsRowsAndEndsTheDocument)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    // The loop includes the threshold itself and so makes one person more than it, enough for the
    // run to report its progress and be stopped.
    for (size_t i = 0; i <= PersonIndexProgressThreshold; ++i)
        b.Person("P" + std::to_string(i), "Row");
    store.Header.Researcher = "Jo";
    test::RecordingProgress progress;
    // Stopping at 7 leaves the rows P0 to P6. The checks below look for P6 and for the absence of
    // P7, which would also catch P70 and the like.
    progress.AbortAt = 7;
    ReportContext context = run.Context(store, &progress);
    const ReportDocument document = BuildPersonIndexReport(context, PersonIndexNumeric);
    EXPECT_TRUE(document.Aborted);
    EXPECT_EQ(test::FirstCells(document.Text).size(), 7u);
    // The progress display has to be closed exactly once, even when the run is stopped part way.
    EXPECT_EQ(progress.Finishes, 1);
    test::ExpectWellFormedRtf(document.Text, "aborted");
    std::string unrtf;
    std::vector<std::string> office;
    ASSERT_TRUE(test::UnrtfVisibleText(document.Text, unrtf));
    ASSERT_TRUE(test::LibreOfficeVisibleText({document.Text}, office));
    // Looked up in the RTF itself, because the text from the two readers does not include the
    // footer.
    EXPECT_NE(document.Text.find("{\\fldrslt Jo}"), std::string::npos);
    for (const std::string* visible : {&unrtf, &office[0]}) {
        EXPECT_NE(visible->find(GetMsgStr("MSG_RPT_INCOMPLETE")), std::string::npos) << *visible;
        EXPECT_NE(visible->find("P6"), std::string::npos);
        EXPECT_EQ(visible->find("P7"), std::string::npos);
    }
}

} // namespace
} // namespace kestrin
