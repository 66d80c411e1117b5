// Whole documents of the evidence, repository, attachment, privacy and
// multiple relationships reports: byte-exact goldens, empty stores, hostile
// records and language texts through both RTF readers, and each report's
// progress threshold.

#include "reports/analysis/attachment_list_report.h"
#include "reports/analysis/evidence_report.h"
#include "reports/analysis/multiple_relationships_report.h"
#include "reports/analysis/privacy_report.h"

#include "support/format_checks.h"
#include "support/hostile_store.h"
#include "support/report_checks.h"
#include "support/report_documents.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace kestrin {
namespace {

// Builds the reports from small in-memory stores and judges the finished RTF text as a whole,
// through the Build functions that ResearchCases pairs with names. Those names serve as golden
// file names, as failure labels and as keys into the table of expected texts, so a renamed case
// has to be renamed in those places too. The golden, empty-store and hostile tests walk the same
// list, while the threshold test has its own table because it also needs a filler and a counting
// text. The hostile test changes the text tables shared by the process, so its plain documents are
// built first and the tables are reset afterwards.
struct ResearchCase
{
    // Must not contain a space: the hostile test appends " (language)" to it and later cuts at the
    // first space to get the name back.
    std::string Name;
    std::function<ReportDocument(ReportContext&)> Build;
};

// Returns a fresh vector by value, so a test can append a case of its own, as the empty-store test
// does, without changing what the others see.
std::vector<ResearchCase> ResearchCases()
{
    return {
        {"evidence_person",
         [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceByPerson); }},
        {"evidence_reference",
         [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceByReference); }},
        {"repositories",
         [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceRepositories); }},
        {"attachments", [](ReportContext& c) { return BuildAttachmentListReport(c); }},
        {"privacy", [](ReportContext& c) { return BuildPrivacyReport(c); }},
        {"multiple_relationships",
         [](ReportContext& c) { return BuildMultipleRelationshipsReport(c); }},
    };
}

// One small family with evidence, attachments, a private person, a second
// marriage and an adoption; each document must stay byte for byte the same
// (KESTRIN_UPDATE_GOLDEN=1 rewrites the files; review the diff).
TEST(ResearchReportDocuments, GoldenDocuments)
{
    // Record ids and output follow the order in which the records are added, so moving a line in
    // this setup can change the goldens without any change in a report.
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Grey");
    b.Fact(dad, 5, DayDate(1870, 4, 2), "Leeds");
    const RecordId mum = b.Woman("Mary", "Stone");
    b.Fact(mum, 1, DayDate(1875), "York"); // a baptism for the birth
    const RecordId second = b.Woman("Ann", "Lee");
    const RecordId family = b.Family(dad, mum);
    b.FamilyFact(family, 6, DayDate(1899, 6, 1), "York").Detail = "St Mary's";
    b.Family(dad, second);
    const RecordId kid = b.Person("Sue", "Grey");
    b.Child(family, kid);
    // A second family for the same child: Sue is now a child of two couples, and her father is
    // already a partner in two families, which gives the multiple relationships report both kinds
    // of repetition.
    b.Child(b.Family(b.Man("Tom", "Hay"), 0), kid, AdoptedRelation, UnknownRelation);
    // Mary has a husband and a child in her family, so as a private person she has dependants to
    // list; a private person without them would get no row.
    store.People.Find(mum)->IsPrivate = true;

    const RecordId archive = b.Repository("County Archive");
    // The reference is used up before the next repository is added, so nothing here relies on it
    // surviving an insertion. The photo below is handled the same way.
    GenHolder& holder = *store.Repositories.Find(archive);
    holder.AddressLine1 = "1 High St";
    holder.AddressLine2 = "Leeds";
    holder.Email = "info@example.org";
    b.Repository("Parish chest");
    const RecordId note = b.Note("Told by his <i>daughter</i>.\nTwo lines.");
    store.Notes.Find(note)->Date = DayDate(1950);
    const RecordId census = b.Source("Census 1881", archive);
    GenSource& source = *store.Sources.Find(census);
    source.SourceAuthor = "Registrar";
    source.Detail = "Piece 4521";
    // One note is tied to a person and to a family, and one source to a person and to an
    // attachment, so the report by reference has records with more than one user.
    store.SetNoteId(*store.People.Find(dad), note);
    store.SetSourceId(*store.People.Find(dad), census);
    store.SetNoteId(*store.Families.Find(family), note);
    GenAttach& photo = b.Attachment(dad, "C:\\Photos\\john.jpg");
    photo.Fileinfo = "JPEG image";
    photo.Detail = "On the pier";
    store.SetSourceId(photo, census);
    b.Attachment(family, "wedding.png", true);
    store.Header.DBInfo = "Grey family";
    store.Header.Researcher = "Jo Grey";

    // Presence of the variable is what counts, not its value: setting it to 0 also asks for an
    // update.
    const bool update = std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr;
    for (const ResearchCase& report : ResearchCases()) {
        ReportContext context = run.Context(store);
        const std::string rtf = report.Build(context).Text;
        // Well-formedness is checked apart from the golden comparison, so broken RTF is reported
        // even while the goldens are being rewritten.
        test::ExpectWellFormedRtf(rtf, report.Name);
        test::ExpectMatchesGolden(rtf, "analysis", report.Name, update);
    }
}

// An empty store: title, sub-title, the empty table header where there is
// a table, the privacy note, the footer; nothing else, in every mode.
TEST(ResearchReportDocuments, EmptyStoreGivesCompleteDocuments)
{
    test::ReportRun run;
    RecordStore store;
    // The one text in the store; finding it in the output shows that the title part was written
    // although there are no records.
    store.Header.DBInfo = "Empty tree";
    std::vector<ResearchCase> reports = ResearchCases();
    // Mode 0 is none of the three named evidence modes. It has no golden, but it too must give a
    // complete document.
    reports.push_back(
        {"evidence_other", [](ReportContext& c) { return BuildEvidenceReport(c, 0); }});
    for (const ResearchCase& report : reports) {
        ReportContext context = run.Context(store);
        const std::string rtf = report.Build(context).Text;
        test::ExpectWellFormedRtf(rtf, report.Name);
        EXPECT_NE(rtf.find("Empty tree"), std::string::npos) << report.Name;
        EXPECT_NE(rtf.find("{\\footer "), std::string::npos) << report.Name;
        // The leading backslash matters: it keeps the cell shading word \clcbpat5 from matching,
        // so the check is about paragraph shading.
        EXPECT_EQ(rtf.find("\\cbpat5"), std::string::npos) << report.Name;
        EXPECT_TRUE(test::DataRows(rtf).empty()) << report.Name;
    }
}

// Hostile records (names, notes and sources with inline markup, attachment
// names and types, repositories) and a hostile language: ASCII, balanced
// braces, and both readers show the texts as stored.
TEST(ResearchReportDocuments, HostileRecordsAndLanguageComeThroughIntact)
{
    test::ReportRun run;
    RecordStore store;
    test::BuildHostileStore(store);
    StoreBuilder b(store);
    const std::string fileName = "n {a} \xE4\xB8\xAD\xF0\x9F\x98\x80.jpg";
    const std::string fileType = "T {t} \\ \xE2\x82\xAC\xE4\xB8\xAD";
    const RecordId repository = b.Repository("Repo " + test::HostileText);
    store.Repositories.Find(repository)->AddressLine1 = "Street " + test::HostileText;
    // The tags are inline markup and must turn into formatting: the readers are expected to show
    // "Bold " followed by the hostile text, without the tags.
    const RecordId note = b.Note("<b>Bold</b> " + test::HostileText);
    const RecordId source = b.Source("Title " + test::HostileText, repository);
    store.Sources.Find(source)->Detail = "<i>Detail</i> " + test::HostileText;
    store.SetNoteId(*store.People.Find(test::HostileManId), note);
    store.SetSourceId(*store.People.Find(test::HostileWomanId), source);
    GenFact& user = b.Fact(test::HostileManId, 39, DayDate(1950));
    // The user type is the part between "##_USERTYPE=" and "_##". The reports must show "Type "
    // and the hostile text as the name of the fact.
    user.Detail = "##_USERTYPE=Type " + test::HostileText + "_##";
    store.SetSourceId(user, source);
    // One path uses a slash and the later one backslashes; the expected text is the bare file
    // name, which has to be found whatever becomes of the folder.
    GenAttach& attachment = b.Attachment(test::HostileManId, "dir/" + fileName);
    attachment.Fileinfo = fileType;
    attachment.Detail = "Detail " + test::HostileText;
    store.SetSourceId(attachment, source);
    b.Attachment(test::HostileFamilyId, "C:\\x\\" + fileName, true);
    store.People.Find(test::HostileWomanId)->IsPrivate = true;
    // Gives the man a second family with a child he already has, so the multiple relationships
    // report has the man and the child to show.
    b.Child(b.Family(test::HostileManId, 0), test::HostileChildId);

    std::vector<std::string> documents;
    std::vector<std::string> names;
    // The plain round has to come first, because the hostile texts stay in force once applied. Two
    // rounds of six reports give twelve documents, kept in step with their names by index.
    for (const bool hostileLanguage : {false, true}) {
        if (hostileLanguage)
            test::ApplyHostileLanguage();
        for (const ResearchCase& report : ResearchCases()) {
            ReportContext context = run.Context(store);
            documents.push_back(report.Build(context).Text);
            names.push_back(report.Name + (hostileLanguage ? " (language)" : ""));
            test::ExpectWellFormedRtf(documents.back(), names.back());
        }
    }
    // Restored before the first ASSERT below, which leaves the test on failure and would otherwise
    // pass the hostile texts on to later tests in the same process.
    ResetTextTables();

    // Texts from the records, expected in both rounds because a change of language must not touch
    // stored data. A report added to ResearchCases needs an entry here, or the lookup with at()
    // throws.
    const std::map<std::string, std::vector<std::string>> shown = {
        {"evidence_person",
         {test::HostileGiven, "Bold " + test::HostileText, "Type " + test::HostileText,
          "Title " + test::HostileText, "Detail " + test::HostileText,
          "Repo " + test::HostileText}},
        {"evidence_reference",
         {"Bold " + test::HostileText, "Wife " + test::HostileText, "Type " + test::HostileText}},
        {"repositories", {"Repo " + test::HostileText, "Street " + test::HostileText}},
        {"attachments",
         {fileName, "(" + fileType + ")", "Detail " + test::HostileText,
          "Title " + test::HostileText}},
        {"privacy", {"Wife " + test::HostileText, std::to_string(test::HostileFamilyId)}},
        {"multiple_relationships", {test::HostileGiven, "Child %s {c}"}},
    };
    std::vector<std::string> office;
    // Takes the whole batch in one call, and office[i] is read below as the text of documents[i];
    // unrtf is run for one document at a time.
    ASSERT_TRUE(test::LibreOfficeVisibleText(documents, office));
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string unrtf;
        ASSERT_TRUE(test::UnrtfVisibleText(documents[i], unrtf)) << names[i];
        // Turns "privacy (language)" back into "privacy"; a name without a space is kept whole,
        // since find then returns npos.
        const std::string report = names[i].substr(0, names[i].find(' '));
        const bool language = names[i].find("(language)") != std::string::npos;
        for (const std::string* visible : {&unrtf, &office[i]}) {
            EXPECT_NE(visible->find(test::HostileDbInfo), std::string::npos) << names[i];
            for (const std::string& text : shown.at(report))
                EXPECT_NE(visible->find(text), std::string::npos) << names[i] << ": " << text;
            if (language && report == "privacy") {
                // A label from the hostile language, checked in that round alone. Its percent sign
                // must not be taken as a format code, nor its backslash as the start of an RTF
                // control word.
                EXPECT_NE(visible->find("%x Partner in: \\"), std::string::npos) << *visible;
            }
            if (language && report == "attachments") {
                EXPECT_NE(visible->find(test::HostileLabel("Filename")), std::string::npos);
            }
        }
    }
}

// Each report shows the progress window above its threshold, not at it.
TEST(ResearchReportDocuments, ProgressThresholds)
{
    struct Case
    {
        std::string name;
        size_t threshold;
        std::function<void(StoreBuilder&, size_t)> fill;
        std::function<ReportDocument(ReportContext&)> build;
        std::string countText; // for threshold + 1
    };
    // These people have no families or evidence, yet the expected texts still say 501 people: the
    // count is of the people to go through, not of the rows written.
    const auto people = [](StoreBuilder& b, size_t n) {
        for (size_t i = 0; i < n; ++i)
            b.Store().People.Find(b.Person("P", "Q"))->IsPrivate = true;
    };
    const Case cases[] = {
        {"by person", EvidenceProgressThreshold, people,
         [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceByPerson); },
         "Evidence Report (501 people)"},
        {"by reference", EvidenceProgressThreshold,
         [](StoreBuilder& b, size_t n) {
             // Alternates notes and sources, so 501 records are 251 notes and 250 sources. Neither
             // kind passes the threshold alone; the report has to add them up.
             for (size_t i = 0; i < n; ++i)
                 i % 2 == 0 ? b.Note("n") : b.Source("s");
         },
         [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceByReference); },
         "Evidence Report (501 records)"},
        {"repositories", EvidenceProgressThreshold,
         [](StoreBuilder& b, size_t n) {
             for (size_t i = 0; i < n; ++i)
                 b.Repository("r");
         },
         [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceRepositories); },
         "Repository Report (501 records)"},
        {"attachments", AttachmentListProgressThreshold,
         [](StoreBuilder& b, size_t n) {
             // A single owner for the attachments shows that the threshold looks at attachments
             // and not at the people who have them.
             const RecordId owner = b.Person("P", "Q");
             for (size_t i = 0; i < n; ++i)
                 b.Attachment(owner, "a.jpg");
         },
         [](ReportContext& c) { return BuildAttachmentListReport(c); },
         "List of Attachments (501 attachments)"},
        {"privacy", PrivacyProgressThreshold, people,
         [](ReportContext& c) { return BuildPrivacyReport(c); }, "Privacy Report (501 people)"},
        {"multiple relationships", MultipleRelationshipsProgressThreshold, people,
         [](ReportContext& c) { return BuildMultipleRelationshipsReport(c); },
         "Multi-Relation Report (2002 records)"},
    };
    test::ReportRun run;
    for (const Case& c : cases) {
        // The two sizes on either side of the limit: with a threshold of 500, 500 records must
        // start no progress and 501 must start it once.
        for (const size_t n : {c.threshold, c.threshold + 1}) {
            RecordStore store;
            StoreBuilder b(store);
            c.fill(b, n);
            // A new recorder for each size keeps the start and finish counts from adding up across
            // runs.
            test::RecordingProgress progress;
            ReportContext context = run.Context(store, &progress);
            c.build(context);
            const bool shown = n > c.threshold;
            EXPECT_EQ(progress.Starts, shown ? 1 : 0) << c.name << " " << n;
            // Finishes must match Starts, so a window that was opened is also closed by the time
            // the report returns.
            EXPECT_EQ(progress.Finishes, shown ? 1 : 0) << c.name << " " << n;
            if (shown) {
                EXPECT_EQ(progress.StartText, c.countText) << c.name;
            }
        }
    }
}

} // namespace
} // namespace kestrin
