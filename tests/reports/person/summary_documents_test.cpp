// Whole documents of the Personal Summary, Family Group Sheet and Filiation
// reports: byte-exact goldens, hostile records and language texts through
// both RTF readers, and runs stopped part way.

#include "reports/person/family_group_sheet.h"
#include "reports/person/personal_summaries.h"

#include "reports/framework/report_runner.h"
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

// Renders whole reports and judges the finished documents, first against stored golden files and
// then as two RTF readers show them. SummaryReports() wraps the generators behind one signature,
// so both tests can loop over them by name with a fresh context for each run. The second test
// gathers its documents first, in a fixed order that later index checks depend on, and converts
// them at the end. It also changes the global text tables and has to restore them before going on.
struct NamedSummary
{
    // More than a caption: the tests compare it to choose which reports to run and what to expect,
    // so renaming an entry can drop a check without any failure.
    std::string Name;
    std::function<ReportDocument(ReportContext&)> Build;
};

// The six generators, over a person, a family and the people around them.
std::vector<NamedSummary> SummaryReports(RecordStore& store, RecordId person, RecordId family)
{
    return {
        {"personal_summary",
         [person](ReportContext& c) { return BuildPersonalSummaryReport(c, person); }},
        {"selected_summaries",
         [person](ReportContext& c) { return BuildSelectedPersonalSummaries(c, {person}, false); }},
        {"all_summaries_by_name",
         [](ReportContext& c) { return BuildAllPersonalSummaries(c, SummaryOrder::ByName); }},
        {"descendant_summaries",
         [&store, person](ReportContext& c) {
             // The line is freed on return, after the document has been built from it. It comes
             // from the store captured by reference, which must outlive the callable and be the
             // one behind the context.
             test::RecordingProgress progress;
             const AncDescListPtr line =
                 BuildDescendantLine(store, store.People.Find(person), progress, Services());
             return BuildLinePersonalSummaries(c, line.get(), true);
         }},
        {"family_group_sheet",
         [family](ReportContext& c) { return BuildFamilyGroupSheetReport(c, family); }},
        {"filiation", [](ReportContext& c) { return BuildFiliationReport(c); }},
    };
}

// One small family with evidence; the documents must stay byte for byte
// the same (KESTRIN_UPDATE_GOLDEN=1 rewrites the files; review the diff).
TEST(SummaryDocuments, GoldenDocuments)
{
    test::ReportRun run;
    run.Settings.ReportOptions = RptIncludeIds | RptChildrenInSummaries;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Grey");
    b.Fact(dad, 5, DayDate(1870, 4, 2), "Leeds");
    b.Fact(dad, 7, DayDate(1931));
    store.SetNoteId(*store.People.Find(dad), b.Note("A <b>kind</b> man\nand a farmer"));
    const RecordId mum = b.Woman("Mary", "Stone");
    b.Name(mum, "Mary", "Grey").Type = 3;
    const RecordId kid = b.Person("Ann", "Grey", 2);
    b.Fact(kid, 11, DayDate(1901, 6, 9));
    const RecordId family = b.Family(dad, mum);
    GenFact& marriage = b.FamilyFact(family, 6, DayDate(1899), "York");
    store.SetSourceId(marriage, b.Source("Parish register", b.Repository("Archive")));
    b.Child(family, kid, BirthRelation, AdoptedRelation);
    store.Header.DBInfo = "Grey family";
    store.Header.Researcher = "Jo Grey";
    // Just the presence of the variable counts, so setting it to 0 also switches to update mode.
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    for (const NamedSummary& report : SummaryReports(store, dad, family)) {
        if (report.Name != "personal_summary" && report.Name != "family_group_sheet")
            continue;
        ReportContext context = run.Context(store);
        const std::string rtf = report.Build(context).Text;
        test::ExpectMatchesGolden(rtf, "person", report.Name, update);
    }
}

// Hostile records and a hostile language through every generator, and a
// run of summaries and one of sheets stopped part way: ASCII, balanced
// braces, and both readers show the texts as stored.
TEST(SummaryDocuments, HostileTextsAndStoppedRunsReadBackIntact)
{
    test::ReportRun run;
    run.Settings.ReportOptions = RptIncludeIds;
    RecordStore store;
    test::BuildHostileStore(store);
    std::vector<std::string> documents;
    std::vector<std::string> names;
    // The plain pass has to come first, because the hostile language stays in the global tables
    // until ResetTextTables().
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        for (const NamedSummary& report :
             SummaryReports(store, test::HostileManId, test::HostileFamilyId)) {
            ReportContext context = run.Context(store);
            documents.push_back(report.Build(context).Text);
            // The suffix goes at the end so that the prefix tests on the name further down still
            // match.
            names.push_back(report.Name + (hostileLanguage ? " (language)" : ""));
            test::ExpectWellFormedRtf(documents.back(), names.back());
            EXPECT_NE(
                documents.back().find("{\\fldrslt " + TextToRtf(test::HostileResearcher) + "}"),
                std::string::npos)
                << names.back();
        }
    }
    // From here on GetMsgStr() returns the standard texts again, which the stopped runs are
    // written with and later compared to.
    ResetTextTables();
    // Taken before the stopped runs are appended: six reports in two languages make 12 documents,
    // so 0 to 5 are plain, 6 to 11 hostile, and 12 and 13 stopped.
    const size_t perLanguage = documents.size() / 2;

    // Stopped after the third subject.
    RecordStore rows;
    StoreBuilder b(rows);
    std::vector<RecordId> people;
    std::vector<RecordId> families;
    // Sixty subjects are enough to open the progress window, which appears above fifty; without it
    // AbortAt could not stop the run.
    for (size_t i = 0; i < 60; ++i) {
        people.push_back(b.Person("P" + std::to_string(i), "Row"));
        families.push_back(b.Family(people.back(), 0));
    }
    for (const bool sheets : {false, true}) {
        test::RecordingProgress progress;
        progress.AbortAt = 3;
        ReportContext context = run.Context(rows, &progress);
        const ReportDocument document = sheets ? BuildFamilyGroupSheets(context, families)
                                               : BuildSelectedPersonalSummaries(context, people);
        EXPECT_TRUE(document.Aborted);
        EXPECT_EQ(progress.Finishes, 1);
        test::ExpectWellFormedRtf(document.Text, "stopped");
        documents.push_back(document.Text);
        names.push_back(sheets ? "stopped sheets" : "stopped summaries");
    }

    std::vector<std::string> office;
    // All documents go through in one call, and office[i] has to belong to documents[i]; a failed
    // conversion ends the test before the loop reads the results.
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf)) << names[i];
        for (const std::string* visible : {&unrtf, &office[i]}) {
            const std::string& name = names[i];
            if (name.rfind("stopped", 0) == 0) {
                EXPECT_NE(visible->find(GetMsgStr("MSG_RPT_INCOMPLETE")), std::string::npos)
                    << name << *visible;
                // Subjects count from P0, so three of them end with P2. Searching for P3 also
                // rules out P30 to P39.
                EXPECT_NE(visible->find("P2"), std::string::npos) << name;
                EXPECT_EQ(visible->find("P3"), std::string::npos) << name;
                continue;
            }
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << name << *visible;
            if (name.rfind("filiation", 0) == 0) {
                // The percent sign and braces must come through as plain characters, neither
                // filled in as a placeholder nor taken for RTF groups.
                EXPECT_NE(visible->find("Child %s {c}"), std::string::npos) << name << *visible;
            } else {
                EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name;
                EXPECT_NE(visible->find("{U} \\" + test::HostileText), std::string::npos)
                    << name << *visible;
                // The bytes C3 BC are u with diaeresis in UTF-8, so the letter must survive the
                // trip through a document that is plain ASCII.
                EXPECT_NE(visible->find("Z\xC3\xBCrich {CH} \\ %s"), std::string::npos) << name;
            }
            if (i >= perLanguage) {
                const std::string label =
                    test::HostileLabel(name.rfind("filiation", 0) == 0 ? "FID" : "PID");
                EXPECT_NE(visible->find(label), std::string::npos) << name << *visible;
            }
        }
    }
}

} // namespace
} // namespace kestrin
