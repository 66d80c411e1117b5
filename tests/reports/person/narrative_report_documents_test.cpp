// Whole documents of the progeny, Ahnentafel and personal digest reports:
// byte-exact goldens, hostile records and language texts through both RTF
// readers, and runs stopped part way.

#include "reports/person/ahnentafel_report.h"
#include "reports/person/personal_digest_report.h"
#include "reports/person/progeny_report.h"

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

// Runs a shared list of named report builders over prepared stores and judges the complete RTF
// documents. One test compares them with golden files, another sends them through unrtf and
// LibreOffice and looks for the records' texts in what a reader would see, and the last stops a
// single progeny report midway. A case's name does more than label it: tests choose the subject
// person, the expected texts and the golden file by it, so renaming a case changes what is
// checked.
struct NarrativeCase
{
    std::string Name;
    std::function<ReportDocument(ReportContext&, RecordId person)> Build;
};

// Returns six cases in a fixed order: progeny and Ahnentafel concise, both again as narrative,
// then the digest in two orders. The lambdas capture the loop values by copy because they are
// called after the loops have ended.
std::vector<NarrativeCase> NarrativeCases()
{
    std::vector<NarrativeCase> reports;
    for (const bool narrative : {false, true}) {
        const std::string style = narrative ? "narrative" : "concise";
        reports.push_back({"progeny_" + style, [narrative](ReportContext& c, RecordId person) {
                               return BuildProgenyReport(c, person, 0, narrative);
                           }});
        reports.push_back({"ahnentafel_" + style, [narrative](ReportContext& c, RecordId person) {
                               return BuildAhnentafelReport(c, person, 0, narrative);
                           }});
    }
    for (const int order : {0, 1}) {
        // The digest isn't built around one person, so the subject handed to it is ignored.
        reports.push_back(
            {"personal_digest_" + std::to_string(order), [order](ReportContext& c, RecordId) {
                 return BuildPersonalDigestReport(c, {0, order, true}, {});
             }});
    }
    return reports;
}

// Three generations with a source, an adopted child and a marriage; each
// document must stay byte for byte the same (KESTRIN_UPDATE_GOLDEN=1
// rewrites the files; review the diff).
TEST(NarrativeReportDocuments, GoldenDocuments)
{
    test::ReportRun run;
    run.Settings.ReportOptions |= RptSourceRefsInNarrative;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId census = b.Source("Census 1881");
    store.Sources.Find(census)->SourceAuthor = "Registrar";
    const RecordId grandad = b.Man("Old", "Grey");
    b.Fact(grandad, 5, DayDate(1840), "Leeds").SourceID = census;
    const RecordId dad = b.Man("John", "Grey");
    b.Child(b.Family(grandad, 0), dad);
    b.Fact(dad, 5, DayDate(1870, 4, 2), "12 Mill Lane");
    b.Fact(dad, 7, DayDate(1931), "Near Leeds");
    const RecordId mum = b.Woman("Mary", "Stone");
    b.Fact(mum, 11, DayDate(1872));
    const RecordId family = b.Family(dad, mum);
    b.FamilyFact(family, 6, DayDate(1899), "From York").SourceID = census;
    const RecordId ann = b.Woman("Ann", "Grey");
    b.Fact(ann, 5, DayDate(1901, 6, 9));
    b.Child(family, ann);
    // The relations run first partner, then second: Tom is adopted by John and is Mary's child by
    // birth.
    b.Child(family, b.Man("Tom", "Grey"), AdoptedRelation, BirthRelation);
    const RecordId sue = b.Person("Sue", "Hay");
    b.Child(b.Family(ann, b.Man("Bill", "Hay")), sue);
    store.Header.DBInfo = "Grey family";
    store.Header.Researcher = "Jo Grey";
    // Only whether the variable exists counts, so even an empty value or 0 switches rewriting on.
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    for (const NarrativeCase& report : NarrativeCases()) {
        // The second digest order isn't compared with a golden file; the test with hostile records
        // still runs it.
        if (report.Name == "personal_digest_1")
            continue;
        ReportContext context = run.Context(store);
        // An Ahnentafel climbs to the ancestors and so starts from Ann, while a progeny report
        // descends from the oldest man.
        const RecordId subject = report.Name.rfind("ahnen", 0) == 0 ? ann : grandad;
        const std::string rtf = report.Build(context, subject).Text;
        test::ExpectWellFormedRtf(rtf, report.Name);
        test::ExpectMatchesGolden(rtf, "person", report.Name, update);
    }
}

// Hostile records and a hostile language through every report: ASCII,
// balanced braces, and both readers show the records' texts as stored.
TEST(NarrativeReportDocuments, HostileRecordsAndLanguageComeThroughIntact)
{
    test::ReportRun run;
    run.Settings.ReportOptions |= RptSourceRefsInNarrative | RptWordProcessorIndex;
    RecordStore store;
    test::BuildHostileStore(store);
    // The child as a birth child of both, so that every report has lines.
    GenChild* link = store.LinksOfChild(test::HostileChildId)[0];
    store.SetChildLinkParents(*link, ParentRelation{test::HostileWomanId, 0},
                              ParentRelation{test::HostileManId, 0});
    const RecordId source = StoreBuilder(store).Source("Source {" + test::HostileText + "} \\");
    store.People.Find(test::HostileManId)->SourceID = source;
    std::vector<std::string> documents;
    std::vector<std::string> names;
    // The plain language has to come first, because the hostile one stays in force until the texts
    // are reset below. With six reports per pass, documents 0 to 5 are plain and 6 to 11 hostile.
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        for (const NarrativeCase& report : NarrativeCases()) {
            ReportContext context = run.Context(store);
            const RecordId subject =
                report.Name.rfind("ahnen", 0) == 0 ? test::HostileChildId : test::HostileManId;
            documents.push_back(report.Build(context, subject).Text);
            names.push_back(report.Name + (hostileLanguage ? " (language)" : ""));
            test::ExpectWellFormedRtf(documents.back(), names.back());
        }
    }
    // The language has to be put back before the first ASSERT below, since a failing one returns
    // at once and would leave the hostile texts in place for later tests.
    ResetTextTables();

    std::vector<std::string> office;
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    const size_t perLanguage = NarrativeCases().size();
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf)) << names[i];
        for (const std::string* visible : {&unrtf, &office[i]}) {
            const std::string& name = names[i];
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << name << *visible;
            EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << name << *visible;
            // This stored text holds braces, a backslash and %s; the last must come out as written
            // and not be taken for a format directive.
            EXPECT_NE(visible->find("Z\xC3\xBCrich {CH} \\ %s"), std::string::npos)
                << name << *visible;
            // Only the narrative styles are expected to print the source's title.
            if (name.find("narrative") != std::string::npos) {
                EXPECT_NE(visible->find("Source {" + test::HostileText + "} \\"), std::string::npos)
                    << name << *visible;
            }
            // These documents were built with the hostile language, so a replaced label must show:
            // Partner in the digests, Generation in the others.
            if (i >= perLanguage) {
                const bool digest = name.rfind("personal", 0) == 0;
                EXPECT_NE(visible->find(test::HostileLabel(digest ? "Partner" : "Generation")),
                          std::string::npos)
                    << name << *visible;
            }
        }
    }
}

// Abort part way: the entries made so far, the incomplete line and the
// footer, in both readers.
TEST(NarrativeReportDocuments, AbortedRunsEndTheirDocuments)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId top = b.Person("Top", "Line");
    const RecordId family = b.Family(top, 0);
    // The store then holds 254 people (1 + 250 + 3) and 4 families (1 + 3), 258 records together.
    // The abort step below is built on 258, so changing this loop means changing that number too.
    for (int i = 0; i < 250; ++i) {
        const RecordId child = b.Person("Kid" + std::to_string(i), "Line");
        b.Child(family, child);
        if (i < 3)
            b.Child(b.Family(child, 0), b.Person("Grandkid" + std::to_string(i), "Line"));
    }
    store.Header.Researcher = "Jo";
    // The abort comes at step 520, the fourth after the first 516: late enough for Kid0's entry
    // with its child, early enough to stop before Kid2's.
    test::RecordingProgress progress;
    // Past the marking pass and the first generation, into the second.
    // 258 entries: the marking pass and generation I take 516 steps; Kid0
    // comes third in generation II.
    progress.AbortAt = 2 * 258 + 4;
    ReportContext context = run.Context(store, &progress);
    const ReportDocument document = BuildProgenyReport(context, top, 0, false);
    EXPECT_TRUE(document.Aborted);
    // The progress has to be finished exactly once even though the run was stopped.
    EXPECT_EQ(progress.Finishes, 1);
    test::ExpectWellFormedRtf(document.Text, "aborted");
    std::string unrtf;
    std::vector<std::string> office;
    ASSERT_TRUE(test::UnrtfVisibleText(document.Text, unrtf));
    ASSERT_TRUE(test::LibreOfficeVisibleText({document.Text}, office));
    // The researcher's name is looked for in the raw RTF as a field result, to show that the
    // footer was still written after the abort.
    EXPECT_NE(document.Text.find("{\\fldrslt Jo}"), std::string::npos);
    for (const std::string* visible : {&unrtf, &office[0]}) {
        EXPECT_NE(visible->find(GetMsgStr("MSG_RPT_INCOMPLETE")), std::string::npos) << *visible;
        // Kid249 is the last of Top's 250 children, so finding it means their list wasn't cut
        // short.
        EXPECT_NE(visible->find("Kid249"), std::string::npos) << "the first entry is complete";
        EXPECT_NE(visible->find("Grandkid0"), std::string::npos);
        EXPECT_EQ(visible->find("Grandkid2"), std::string::npos);
    }
}

} // namespace
} // namespace kestrin
