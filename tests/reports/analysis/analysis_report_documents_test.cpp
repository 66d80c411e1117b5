// Whole documents of the selected-fact and places reports: byte-exact
// goldens, hostile records and language texts through both RTF readers, and
// a selected-fact run stopped part way.

#include "reports/analysis/audit_report.h"
#include "reports/analysis/audit_run.h"
#include "reports/analysis/duplicates_report.h"
#include "reports/analysis/personal_chronology_report.h"
#include "reports/analysis/places_report.h"
#include "reports/analysis/selected_fact_report.h"
#include "reports/analysis/who_where_when_report.h"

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
#include <span>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// A report to build under a name. The name picks the golden file, and in the hostile-records test
// its beginning also decides which texts are looked for, so renaming a case can silently drop its
// checks.
struct AnalysisCase
{
    std::string Name;
    // Takes the context by reference and may change it, as the history case does, so the tests
    // make a new context for each build.
    std::function<ReportDocument(ReportContext&)> Build;
};

// One historical event with every kind of character.
std::span<const std::unique_ptr<GenFact>> HostileHistoricalEvents()
{
    // Static because the returned span merely points into this vector. It is filled in a lambda
    // since unique_ptr elements cannot be copied out of an initializer list.
    static const std::vector<std::unique_ptr<GenFact>> events = [] {
        std::vector<std::unique_ptr<GenFact>> list;
        auto fact = std::make_unique<GenFact>();
        fact->Type = 39;
        fact->Date = DayDate(1914, 8, 4);
        // The type name goes in front and the text after it. The later check looks for "War "
        // followed by the hostile text.
        fact->Detail = fact->BuildUserTypeDetail("Historical event") + "War " + test::HostileText;
        list.push_back(std::move(fact));
        return list;
    }();
    return events;
}

std::vector<AnalysisCase> AnalysisCases()
{
    return {
        {"personal_events",
         [](ReportContext& c) {
             return BuildPersonalChronologyReport(c, false, ChronologyAllPeople, 0, {});
         }},
        {"person_in_history",
         [](ReportContext& c) {
             // Must be set before the build, which gets true here to include the historical
             // events.
             c.HistoricalFacts = HostileHistoricalEvents();
             return BuildPersonalChronologyReport(c, true, ChronologyAllPeople, 0, {});
         }},
        {"who_where_when",
         [](ReportContext& c) {
             GenDate after;
             after.StartDate = DateVal(3, 0, 1870);
             // Comes after StartDate is assigned, so that the sort value belongs to the new date.
             after.UpdateSortValue();
             return BuildWhoWhereWhenReport(c, WhoWhereWhenAllPeople, "", after, {});
         }},
        {"selected_fact_marriage",
         [](ReportContext& c) {
             // The second value is the fact type. Type 6 is stored on a family, and this is the
             // case that passes true; the personal types 5, 9 and 39 go with false.
             return BuildSelectedFactReport(c, {2, 6, true, ""});
         }},
        {"selected_fact_birth",
         [](ReportContext& c) {
             return BuildSelectedFactReport(c, {0, 5, false, ""});
         }},
        {"selected_fact_cause",
         [](ReportContext& c) {
             return BuildSelectedFactReport(c, {1, 9, false, ""});
         }},
        {"places_0", [](ReportContext& c) { return BuildPlacesReport(c, false); }},
        {"places_1", [](ReportContext& c) { return BuildPlacesReport(c, true); }},
        {"audit", [](ReportContext& c) { return BuildAuditReport(c, AuditThresholds()); }},
        {"duplicates",
         [](ReportContext& c) {
             DuplicateMatchOptions options;
             options.MatchGiven = false;
             options.BlankBirth = true;
             return BuildDuplicatesReport(c, options);
         }},
    };
}

// One small family; each document must stay byte for byte the same
// (KESTRIN_UPDATE_GOLDEN=1 rewrites the files; review the diff).
TEST(AnalysisReportDocuments, GoldenDocuments)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Grey");
    b.Fact(dad, 5, DayDate(1870, 4, 2), "Leeds, Yorkshire");
    b.Fact(dad, 17, DayDate(1931, 5, 1), "Hull");
    b.Fact(dad, 9).Detail = "Old age";
    const RecordId mum = b.Woman("Mary", "Stone");
    // Mary has a fact of type 11 but none of type 5, and it shares its place with John's, so one
    // place carries facts of two people.
    b.Fact(mum, 11, DayDate(1875), "Leeds, Yorkshire");
    const RecordId family = b.Family(mum, dad);
    b.FamilyFact(family, 6, DayDate(1899, 6, 1), "York").Detail = "St Mary's";
    store.Header.DBInfo = "Grey family";
    store.Header.Researcher = "Jo Grey";
    // Checks just whether the variable exists, so setting it to an empty text or to 0 also
    // rewrites the files.
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    for (const AnalysisCase& report : AnalysisCases()) {
        // A new context for each report keeps the historical facts set by one case out of the
        // next.
        ReportContext context = run.Context(store);
        const std::string rtf = report.Build(context).Text;
        test::ExpectMatchesGolden(rtf, "analysis", report.Name, update);
    }
}

// A store with something to find: two entries of one man with his
// parents and wives, a substituted birth, and issues of every pass.
TEST(AnalysisReportDocuments, GoldenFindings)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("Tom", "Grey");
    const RecordId mum = b.Woman("Ann", "Lee");
    const RecordId parents = b.Family(dad, mum);
    const RecordId john = b.Man("John", "Grey");
    b.Fact(john, 5, DayDate(1870, 4, 2));
    b.Child(parents, john);
    // The counterpart of John Grey: same parents, a longer given name and a surname that differs
    // in spelling but sounds the same.
    const RecordId again = b.Man("John Henry", "Gray");
    b.Fact(again, 11, DayDate(1871, 1, 9));
    // Dated 1869, before this man's fact of 1871, which gives the audit an order of dates to
    // report.
    b.Fact(again, 17, DayDate(1869));
    b.Child(parents, again);
    // A family without a father, and a child whose relation to both parents is unknown.
    b.Child(b.Family(0, mum), b.Person("Pat", "Lee"), UnknownRelation, UnknownRelation);
    const RecordId wife = b.Woman("Mary", "");
    const RecordId family = b.Family(john, wife);
    // The marriage of 1865 comes before John's birth in 1870.
    b.FamilyFact(family, 6, DayDate(1865));
    b.Family(again, b.Woman("Eve", "Grey"));
    b.Note("unused");
    b.Attachment(john, "C:\\Photos\\john.jpg");
    store.Header.Researcher = "Jo Grey";
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    AuditThresholds audit;
    // Switched on explicitly, so that the audit also covers the attachment added to John above.
    audit.Switches[AuditAttachments] = true;
    DuplicateMatchOptions duplicates;
    duplicates.BlankBirth = true;
    // Needed to pair "Grey" with "Gray", which are not equal as text.
    duplicates.SurnameMatch = DuplicateMatchOptions::SoundAlike;
    // The lambdas hold audit and duplicates by reference, so both have to be set up before the
    // loop and live until it ends.
    const AnalysisCase reports[] = {
        {"audit_findings", [&](ReportContext& c) { return BuildAuditReport(c, audit); }},
        {"duplicates_findings",
         [&](ReportContext& c) { return BuildDuplicatesReport(c, duplicates); }},
    };
    for (const AnalysisCase& report : reports) {
        ReportContext context = run.Context(store);
        const std::string rtf = report.Build(context).Text;
        // Checked apart from the golden file, so a malformed document is caught even in a run that
        // rewrites the goldens.
        test::ExpectWellFormedRtf(rtf, report.Name);
        test::ExpectMatchesGolden(rtf, "analysis", report.Name, update);
    }
}

// Hostile records (places, details, user types, names) and a hostile
// language: ASCII, balanced braces, and both readers show the texts as
// stored.
TEST(AnalysisReportDocuments, HostileRecordsAndLanguageComeThroughIntact)
{
    test::ReportRun run;
    RecordStore store;
    test::BuildHostileStore(store);
    StoreBuilder b(store);
    GenFact& user = b.Fact(test::HostileManId, 39, DayDate(1950), test::HostileText);
    // The type name stands between "##_USERTYPE=" and "_##", and what follows is the detail
    // proper. With the hostile text as place too, the readers must show the type, a colon, the
    // place, a slash and the detail.
    user.Detail = "##_USERTYPE=Type " + test::HostileText + "_##Detail " + test::HostileText;
    // The typed "%S" looks like a format placeholder and must reach the page unchanged.
    const auto userFact = [](ReportContext& c) {
        return BuildSelectedFactReport(c, {0, 39, false, "%S"});
    };
    std::vector<std::string> documents;
    std::vector<std::string> names;
    // The plain language has to come first, because the hostile one stays in force once applied.
    // Ten shared cases and two added here, in two languages, give 24 documents.
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        std::vector<AnalysisCase> reports = AnalysisCases();
        reports.push_back({"selected_fact_user", userFact});
        // The typed place in the title, matched whatever the letter case.
        reports.push_back({"who_where_when_place", [](ReportContext& c) {
                               // Lower case and a leading space, while the stored place begins
                               // with "Z\xC3\xBCrich {CH}". The title shows the typed text without
                               // the space, in its own case.
                               return BuildWhoWhereWhenReport(c, WhoWhereWhenAllPeople,
                                                              " z\xC3\xBCrich {ch}", {}, {});
                           }});
        for (const AnalysisCase& report : reports) {
            ReportContext context = run.Context(store);
            documents.push_back(report.Build(context).Text);
            // The mark goes at the end, because the checks below compare the beginning of the
            // name.
            names.push_back(report.Name + (hostileLanguage ? " (language)" : ""));
            test::ExpectWellFormedRtf(documents.back(), names.back());
        }
    }
    // The text tables are shared by the whole program. They are reset before the first ASSERT,
    // which could otherwise leave the test with the hostile language still in place.
    ResetTextTables();

    std::vector<std::string> office;
    // Converts the documents in one call; office[i] belongs to documents[i].
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf)) << names[i];
        // Both readers have to show the same texts, so an escape that just one of them understands
        // fails here.
        for (const std::string* visible : {&unrtf, &office[i]}) {
            const std::string& name = names[i];
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << name;
            // rfind with position 0 tests for a prefix, so this covers places_0 and places_1 in
            // both languages.
            if (name.rfind("places", 0) == 0) {
                EXPECT_NE(visible->find("Z\xC3\xBCrich {CH} \\ %s"), std::string::npos) << name;
                EXPECT_NE(visible->find("Type " + test::HostileText), std::string::npos) << name;
                EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name;
            }
            if (name.rfind("selected_fact_user", 0) == 0) {
                EXPECT_NE(visible->find("%S"), std::string::npos) << name;
                EXPECT_NE(visible->find("Type " + test::HostileText + ": " + test::HostileText +
                                        " / Detail " + test::HostileText),
                          std::string::npos)
                    << name << *visible;
            }
            // "person" covers personal_events and person_in_history; "who" covers who_where_when
            // and the variant with a typed place. The line break stored after "line one" is why
            // the search text stops there.
            if (name.rfind("person", 0) == 0 || name.rfind("who", 0) == 0) {
                EXPECT_NE(visible->find("Z\xC3\xBCrich {CH} \\ %s / line one"), std::string::npos)
                    << name;
                EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name;
            }
            if (name.rfind("person_in_history", 0) == 0) {
                EXPECT_NE(visible->find("War " + test::HostileText), std::string::npos) << name;
            }
            if (name.rfind("who_where_when_place", 0) == 0) {
                EXPECT_NE(visible->find("(z\xC3\xBCrich {ch})"), std::string::npos) << name;
            }
            if (name.rfind("audit", 0) == 0) {
                EXPECT_NE(visible->find("O'Brien {x} \\"), std::string::npos) << name;
                EXPECT_NE(visible->find("Child %s {c}"), std::string::npos) << name;
            }
            if (name.rfind("duplicates", 0) == 0) {
                EXPECT_NE(visible->find("Wife " + test::HostileText), std::string::npos) << name;
                EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name;
                // The id is looked for as well as the names, so the row is known to be about the
                // hostile child.
                EXPECT_NE(visible->find(std::to_string(test::HostileChildId)), std::string::npos)
                    << name;
            }
            if (name.rfind("selected_fact_birth", 0) == 0) {
                EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name;
                EXPECT_NE(visible->find(std::to_string(test::HostileManId)), std::string::npos)
                    << name;
            }
        }
    }
}

// Abort at row k: k rows, the incomplete line and the footer.
TEST(AnalysisReportDocuments, StoppedSelectedFactRunKeepsItsRows)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    // The <= makes one fact more than the threshold: 0 to 500 is 501 facts, the smallest number
    // that brings up progress.
    for (size_t i = 0; i <= SelectedFactProgressThreshold; ++i)
        b.Fact(b.Person("P" + std::to_string(i), "Row"), 5, DayDate(1900));
    for (const bool stop : {false, true}) {
        test::RecordingProgress progress;
        // With 7 the run stops after seven rows; -1 lets it go through to the end.
        progress.AbortAt = stop ? 7 : -1;
        ReportContext context = run.Context(store, &progress);
        const ReportDocument document =
            BuildSelectedFactReport(context, {SelectedFactNumeric, 5, false, ""});
        EXPECT_EQ(document.Aborted, stop);
        // Counts the rows through their first cells: 7 when stopped, otherwise 501.
        EXPECT_EQ(test::FirstCells(document.Text).size(),
                  stop ? 7u : SelectedFactProgressThreshold + 1);
        EXPECT_EQ(progress.StartText, "Selected Fact List (501 facts)");
        EXPECT_EQ(progress.Texts.at(1), "Selected Fact List (1 of 501 facts)");
        // Compares presence with stop, so the line must be there after an abort and must be
        // missing after a full run.
        EXPECT_EQ(document.Text.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))) !=
                      std::string::npos,
                  stop);
        test::ExpectWellFormedRtf(document.Text, "stopped");
    }
    // Exactly at the threshold no window is shown.
    RecordStore fewer;
    // A second store with 500 facts, one fewer than above, pins the limit from the other side:
    // progress starts above the threshold, not at it.
    StoreBuilder fb(fewer);
    for (size_t i = 0; i < SelectedFactProgressThreshold; ++i)
        fb.Fact(fb.Person("P", "Row"), 5, DayDate(1900));
    test::RecordingProgress progress;
    ReportContext context = run.Context(fewer, &progress);
    BuildSelectedFactReport(context, {SelectedFactNumeric, 5, false, ""});
    EXPECT_EQ(progress.Starts, 0);
}

} // namespace
} // namespace kestrin
