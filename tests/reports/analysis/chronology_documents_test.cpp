// Whole chronology documents: a byte-exact golden of each mode, and hostile
// records and language texts through both RTF readers and into the
// on-this-day file.

#include "reports/analysis/chronology_report.h"
#include "reports/analysis/on_this_day_export.h"

#include "support/format_checks.h"
#include "support/hostile_store.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kestrin {
namespace {

const int Modes[] = {ChronologyAllDates, ChronologyExactDates, ChronologySameDates,
                     ChronologyAnniversaries};

// One small family with a range, a Julian date and two events on one day;
// each mode's document must stay byte for byte the same
// (KESTRIN_UPDATE_GOLDEN=1 rewrites the files; review the diff).
TEST(ChronologyDocuments, GoldenDocuments)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Grey");
    b.Fact(dad, 5, DayDate(1870, 4, 2), "Leeds, Yorkshire");
    b.Fact(dad, 17, DayDate(1931, 5, 1), "Hull");
    b.Fact(dad, 7, DayDate(1931, 5, 4), "Hull");
    const RecordId mum = b.Woman("Mary", "Stone");
    b.Fact(mum, 11, DayDate(1875, 4, 2), "Leeds, Yorkshire");
    GenDate range;
    range.Type = GenDate::Range;
    range.StartDate = DateVal(0, 0, 1880);
    range.EndDate = DateVal(0, 0, 1885);
    range.UpdateSortValue();
    b.Fact(mum, 10, range);
    GenDate julian;
    julian.StartDate = DateVal(0, 1, 1900, 1, 20);
    julian.UpdateSortValue();
    b.Fact(mum, 10, julian);
    const RecordId family = b.Family(mum, dad);
    b.FamilyFact(family, 6, DayDate(1899, 6, 1), "York");
    b.Fact(b.Person("Ann", "Grey"), 5, DayDate(1899, 6, 1));
    store.Header.DBInfo = "Grey family";
    store.Header.Researcher = "Jo Grey";
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    for (const int mode : Modes) {
        ReportContext context = run.Context(store);
        const std::string rtf = BuildChronologyReport(context, mode).Text;
        const std::string name = "chronology_" + std::to_string(mode);
        test::ExpectWellFormedRtf(rtf, name);
        test::ExpectMatchesGolden(rtf, "analysis", name, update);
    }
}

// Hostile records (names, user types, ids above 2^31) and a hostile
// language: ASCII, balanced braces, and both readers show the texts as
// stored; the on-this-day file keeps them on their lines.
TEST(ChronologyDocuments, HostileRecordsAndLanguageComeThroughIntact)
{
    test::ReportRun run;
    RecordStore store;
    test::BuildHostileStore(store);
    StoreBuilder b(store);
    GenFact& user = b.Fact(test::HostileManId, 39, DayDate(1950, 5, 6));
    user.Detail = "##_USERTYPE=Type " + test::HostileText + "_##";
    // The same day for the couple, so that every mode shows the texts.
    b.FamilyFact(test::HostileFamilyId, 6, DayDate(1950, 5, 6));
    std::vector<std::string> documents;
    std::vector<std::string> names;
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        for (const int mode : Modes) {
            ReportContext context = run.Context(store);
            documents.push_back(BuildChronologyReport(context, mode).Text);
            names.push_back("chronology " + std::to_string(mode) +
                            (hostileLanguage ? " (language)" : ""));
            test::ExpectWellFormedRtf(documents.back(), names.back());
        }
        ReportContext context = run.Context(store);
        const std::string text = BuildOnThisDayExport(context).Text;
        // The signature and one line per exact date (the store has six).
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_NE(text.find("Type " + test::HostileText + " of "), std::string::npos) << text;
        EXPECT_NE(text.find(test::HostileGiven), std::string::npos) << text;
    }
    ResetTextTables();

    std::vector<std::string> office;
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf)) << names[i];
        for (const std::string* visible : {&unrtf, &office[i]}) {
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << names[i];
            EXPECT_NE(visible->find("Type " + test::HostileText), std::string::npos) << names[i];
            EXPECT_NE(visible->find(test::HostileGiven), std::string::npos) << names[i];
            EXPECT_NE(visible->find(std::to_string(test::HostileFamilyId)), std::string::npos)
                << names[i];
        }
    }
}

} // namespace
} // namespace kestrin
