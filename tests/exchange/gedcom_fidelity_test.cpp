// What real files carry reaches the store and comes back out of the export:
// child order, long names, one-parent relations, titles, media records,
// dates of other programs, long lines, and the logs that say what was not
// kept.

#include "gedcom_import_fixture.h"
#include "gedcom_line_check.h"
#include "gedcom_samples.h"

#include "exchange/gedcom_export.h"
#include "model/family_lists.h"
#include "support/test_helpers.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace kestrin {
namespace {

using Lines = std::vector<std::string>;

// Adds the way out to the import fixture: a test imports lines, looks at store_, exports it and
// imports the result again. Many tests run their checks in a loop of two trips, where trip 0 looks
// at what the import made of the input and trip 1 at what is left after RoundTrip. Pointers into
// store_ have to be fetched anew after each import.
class GedcomFidelityTest : public GedcomImportTest
{
  protected:
    // Exports the store and answers the file's bytes.
    std::string ExportStore(RecordStore& store, GedcomExportResult* result = nullptr)
    {
        // Each call uses the same two file names, so a later export replaces the file of an
        // earlier one. Tests that want the export's log read it under this name from folder_.
        const std::filesystem::path file = folder_ / "out.ged";
        GedcomExportLog log(folder_ / "EXPORT_ERR.TXT");
        GedcomExportOptions options;
        options.Log = &log;
        options.Services.Use(clock_);
        GedcomExportResult local;
        // EXPECT and not ASSERT, because the fatal macros of GoogleTest work only in functions
        // that return void.
        EXPECT_TRUE(ExportGedcom(store, store.Header, file, options, result ? result : &local));
        return ReadBytes(file);
    }
    // Exports store_ and imports the file into store_ again.
    std::string RoundTrip()
    {
        // The swap leaves store_ with the contents of a new store before the import runs. What the
        // tests find afterwards must therefore come from the exported bytes and cannot be a
        // leftover of the first import.
        RecordStore copy;
        copy.Swap(store_);
        const std::string bytes = ExportStore(copy);
        EXPECT_TRUE(ImportText(bytes).Ok());
        return bytes;
    }
    std::vector<RecordId> ChildrenInOrder(RecordId familyId)
    {
        // Goes through the model's own listing, sorted by ordinal, so the test sees the order that
        // is stored with the child links and not the order of the person IDs.
        ChildInfoList list;
        ListFamilyChildren(store_, list, familyId, ChildSortByOrdinal);
        std::vector<RecordId> ids;
        for (const ChildInfo& info : list)
            ids.push_back(info.Link->PersonID);
        return ids;
    }
    // A person with one attachment that has no file name.
    void AddPersonWithFilelessAttachment(RecordId personId, RecordId attachmentId,
                                         const std::string& detail)
    {
        // The file name is left empty on purpose, which is the case the export has to log. IDs are
        // given by the caller because the log messages quote them.
        GenPerson person;
        person.ID = personId;
        store_.InsertPerson(person);
        GenAttach attachment;
        attachment.ID = attachmentId;
        attachment.ReferenceID = personId;
        attachment.Detail = detail;
        store_.InsertAttachment(attachment);
    }
    // Answers null when the person is a child in no family, and otherwise the first link. The
    // pointer leads into store_, so it must not be kept across a RoundTrip.
    const GenChild* LinkOf(RecordId personId)
    {
        const auto links = store_.LinksOfChild(personId);
        return links.empty() ? nullptr : links.front();
    }
};

TEST_F(GedcomFidelityTest, ChildrenKeepTheOrderOfTheFamilysLines)
{
    // The people come in reverse order; I5 is a child only by its FAMC line
    // and goes after the children of the CHIL lines.
    const Lines lines = {"0 HEAD",
                         "1 CHAR UTF-8",
                         "0 @I5@ INDI",
                         "1 NAME Eve /Smith/",
                         "1 FAMC @F1@",
                         "0 @I3@ INDI",
                         "1 NAME Carl /Smith/",
                         "1 FAMC @F1@",
                         "0 @I2@ INDI",
                         "1 NAME Bob /Smith/",
                         "1 FAMC @F1@",
                         "0 @I1@ INDI",
                         "1 NAME Ann /Smith/",
                         "1 FAMC @F1@",
                         "0 @I4@ INDI",
                         "1 NAME Dad /Smith/",
                         "1 SEX M",
                         "1 FAMS @F1@",
                         "0 @F1@ FAM",
                         "1 HUSB @I4@",
                         "1 CHIL @I1@",
                         "1 CHIL @I2@",
                         "1 CHIL @I3@",
                         "0 TRLR"};
    ASSERT_TRUE(Import(lines).Ok());
    // The record IDs follow the numbers of the identifiers, so I5 is person 5. The order is that
    // of the CHIL lines, not the 5, 3, 2, 1 in which the people appear.
    const std::vector<RecordId> expected = {1, 2, 3, 5};
    EXPECT_EQ(ChildrenInOrder(1), expected);
    const std::string file = RoundTrip();
    const size_t i1 = file.find("1 CHIL @I1@"), i2 = file.find("1 CHIL @I2@"),
                 i3 = file.find("1 CHIL @I3@"), i5 = file.find("1 CHIL @I5@");
    // Checking the last position is enough. A line that is not found gives npos, the largest value
    // there is, and then the chain of comparisons below cannot hold up to a real i5.
    ASSERT_NE(i5, std::string::npos);
    EXPECT_TRUE(i1 < i2 && i2 < i3 && i3 < i5) << file;
    EXPECT_EQ(ChildrenInOrder(1), expected);
}

TEST_F(GedcomFidelityTest, LongNamesAndNamePartsAreReadWhole)
{
    // Given name and surname have 156 and 158 characters, 314 together, so the exported NAME line
    // cannot stay within 255 bytes and has to go on in CONC lines.
    const std::string given = "Given " + std::string(150, 'x');
    const std::string surname = "Surname " + std::string(150, 'y');
    ASSERT_TRUE(
        Import({"0 HEAD", "0 @I1@ INDI", "1 NAME " + given + " /" + surname + "/", "0 TRLR"}).Ok());
    ASSERT_EQ(NamesOf(1).size(), 1u);
    EXPECT_EQ(NamesOf(1)[0]->Surname, surname);
    const std::string file = RoundTrip();
    EXPECT_NE(file.find("2 CONC "), std::string::npos) << "the name is longer than a line";
    ASSERT_EQ(NamesOf(1).size(), 1u);
    EXPECT_EQ(NamesOf(1)[0]->Given, given);
    EXPECT_EQ(NamesOf(1)[0]->Surname, surname);
    // A continuation that was read must not turn up in the log as a line that was dropped.
    EXPECT_EQ(LogEntries().find("CONC"), std::string::npos) << LogEntries();

    // The parts on lines of their own go on in CONC lines too.
    ASSERT_TRUE(Import({"0 HEAD", "0 @I1@ INDI", "1 NAME", "2 GIVN Ann", "3 CONC a", "2 SURN Ber",
                        "3 CONC g", "2 NPFX Dr", "3 CONC .", "2 NSFX J", "3 CONC r", "2 NICK Na",
                        "3 CONC n", "0 TRLR"})
                    .Ok());
    ASSERT_EQ(NamesOf(1).size(), 1u);
    const GenName& name = *NamesOf(1)[0];
    EXPECT_EQ(name.Given, "Anna");
    EXPECT_EQ(name.Surname, "Berg");
    EXPECT_EQ(name.Title, "Dr.");
    EXPECT_EQ(name.Suffix, "Jr");
    EXPECT_EQ(name.Familiar, "Nan");
    EXPECT_EQ(LogEntries().find("CONC"), std::string::npos) << LogEntries();
}

TEST_F(GedcomFidelityTest, OneParentFamiliesKeepTheChildsRelation)
{
    struct Case
    {
        const char* parentTag;
        const char* sex;
        const char* pedigree;
        int32_t relation;
    };
    // The codes in the last column are 0 for birth, 1 for adopted, 2 for step and 3 for foster.
    // The lone parent is tried as WIFE and as HUSB and once with sex U, since the relation must be
    // tied to the parent in whichever place that person is stored.
    const Case cases[] = {
        {"WIFE", "F", "foster", 3},  {"HUSB", "M", "foster", 3},  {"WIFE", "F", "step", 2},
        {"HUSB", "M", "adopted", 1}, {"WIFE", "U", "adopted", 1}, {"WIFE", "F", "birth", 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.parentTag) + " " + c.pedigree;
        ASSERT_TRUE(
            Import({"0 HEAD", "0 @I1@ INDI", "1 NAME Parent /Jones/", std::string("1 SEX ") + c.sex,
                    "1 FAMS @F1@", "0 @I2@ INDI", "1 NAME Kid /Brown/", "1 FAMC @F1@",
                    std::string("2 PEDI ") + c.pedigree, "0 @F1@ FAM",
                    std::string("1 ") + c.parentTag + " @I1@", "1 CHIL @I2@", "0 TRLR"})
                .Ok());
        // Trip 0 checks the import and then writes and reads the file; trip 1 repeats the same
        // checks on what came back.
        for (int trip = 0; trip < 2; ++trip) {
            const GenChild* link = LinkOf(2);
            ASSERT_NE(link, nullptr) << what;
            // The parent may be in either of the two slots, so the one that names person 1 is
            // taken. If neither does, the second is used and the check of ParentID below fails.
            const ParentRelation& slot =
                link->Parent1Relation.ParentID == 1 ? link->Parent1Relation : link->Parent2Relation;
            EXPECT_EQ(slot.ParentID, 1u) << what;
            EXPECT_EQ(slot.Type, c.relation) << what << " trip " << trip;
            if (trip == 0) {
                const std::string file = RoundTrip();
                EXPECT_NE(file.find(std::string("2 PEDI ") + c.pedigree), std::string::npos)
                    << what << "\n"
                    << file;
            }
        }
    }
}

TEST_F(GedcomFidelityTest, TitlesANameCannotHoldAreFacts)
{
    struct Title
    {
        std::string Text;
        int32_t Year;
        std::string Place;
    };
    struct Case
    {
        Lines lines;
        const char* nameTitle;
        std::vector<Title> facts;
    };
    // The first row shows the rule: a title without date or place goes into the name, and a second
    // one becomes a fact. Titles with a date stay facts even when they come first, which leaves
    // the name's title empty. A TITL line without text is still a fact if it has a place, and
    // leaves nothing behind if it has neither.
    const Case cases[] = {
        {{"1 TITL Sir", "1 TITL Lord"}, "Sir", {{"Lord", 0, ""}}},
        {{"1 TITL Duchess of Brittany", "2 DATE 1488", "1 TITL Queen of France", "2 DATE 1491",
          "2 PLAC Paris"},
         "",
         {{"Duchess of Brittany", 1488, ""}, {"Queen of France", 1491, "Paris"}}},
        {{"1 TITL", "2 PLAC King of Scythia"}, "", {{"", 0, "King of Scythia"}}},
        {{"1 TITL"}, "", {}},
    };
    for (const Case& c : cases) {
        Lines lines = {"0 HEAD", "0 @I1@ INDI", "1 NAME Anne /Montfort/"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back("0 TRLR");
        ASSERT_TRUE(Import(lines).Ok());
        for (int trip = 0; trip < 2; ++trip) {
            const std::string what = c.lines[0] + " trip " + std::to_string(trip);
            ASSERT_EQ(NamesOf(1).size(), 1u) << what;
            EXPECT_EQ(NamesOf(1)[0]->Title, c.nameTitle) << what;
            const auto facts = FactsOf(1);
            // Must be fatal, since the loop below uses the same index for the stored and the
            // expected facts.
            ASSERT_EQ(facts.size(), c.facts.size()) << what;
            for (size_t i = 0; i < facts.size(); ++i) {
                EXPECT_EQ(facts[i]->GetUserType(), "Title") << what;
                EXPECT_EQ(facts[i]->GetDetailText(), c.facts[i].Text) << what;
                // A year of 0 is expected where the title had no DATE line.
                EXPECT_EQ(facts[i]->Date.StartDate.Year, c.facts[i].Year) << what;
                EXPECT_EQ(facts[i]->Place, c.facts[i].Place) << what;
            }
            // A title moved into a fact is kept, so it must not be reported as lost.
            EXPECT_EQ(LogEntries().find("TITL"), std::string::npos) << LogEntries();
            if (trip == 0)
                RoundTrip();
        }
    }
}

TEST_F(GedcomFidelityTest, MediaRecordsAreReadThroughTheirPointers)
{
    // The person reaches M1 twice, by a custom tag and by OBJE, but gets one attachment. M9 does
    // not exist, the embedded OBJE has no file, and no record points to M3. The two media records
    // also differ in shape: M1 has FORM and TITL below its FILE line, M2 has them beside it.
    ASSERT_TRUE(Import({"0 HEAD",
                        "0 @I1@ INDI",
                        "1 NAME Bill /Clinton/",
                        "1 _PHOTO @M1@",
                        "1 OBJE @M1@",
                        "1 OBJE @M9@",
                        "1 OBJE",
                        "2 TITL No file",
                        "0 @F1@ FAM",
                        "1 OBJE @M2@",
                        "0 @M1@ OBJE",
                        "1 FILE C:\\Media\\bill.jpg",
                        "2 FORM jpg",
                        "2 TITL Portrait of Bill",
                        "0 @M2@ OBJE",
                        "1 FORM bmp",
                        "1 FILE wedding",
                        "1 TITL Wedding",
                        "0 @M3@ OBJE",
                        "1 FILE unused.png",
                        "0 TRLR"})
                    .Ok());
    EXPECT_TRUE(FactsOf(1).empty()) << "the custom pointer is no fact";
    ASSERT_EQ(store_.PersonalAttachments.size(), 1u);
    const GenAttach& photo = store_.PersonalAttachments.begin()->second;
    EXPECT_EQ(photo.Filename, "C:\\Media\\bill.jpg");
    EXPECT_EQ(photo.Fileinfo, "image/jpeg");
    EXPECT_EQ(photo.Detail, "Portrait of Bill");
    ASSERT_EQ(store_.FamilyAttachments.size(), 1u);
    const GenAttach& wedding = store_.FamilyAttachments.begin()->second;
    EXPECT_EQ(wedding.Filename, "wedding");
    // The file name has no extension, so the type can only come from the FORM line.
    EXPECT_EQ(wedding.Fileinfo, "image/bmp");
    EXPECT_EQ(wedding.Detail, "Wedding");
    // What was not kept is in the log with its lines.
    const std::string log = LogEntries();
    for (const char* line : {"1 _PHOTO @M1@", "1 OBJE @M9@", "2 TITL No file", "0 @M3@ OBJE"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // A media record that was used through a pointer has been kept, so it has no entry, unlike M3.
    EXPECT_EQ(log.find("0 @M1@ OBJE"), std::string::npos) << log;

    const std::string file = RoundTrip();
    // The media record comes back out as an OBJE inside the person, with the stored "image/jpeg"
    // shortened to "jpeg" and the title written as a NOTE. The import takes that note as the
    // detail again, as the last check shows.
    EXPECT_NE(
        file.find("1 OBJE\r\n2 FORM jpeg\r\n2 NOTE Portrait of Bill\r\n2 FILE C:\\Media\\bill.jpg"),
        std::string::npos)
        << file;
    ASSERT_EQ(store_.PersonalAttachments.size(), 1u);
    EXPECT_EQ(store_.PersonalAttachments.begin()->second.Detail, "Portrait of Bill");
}

TEST_F(GedcomFidelityTest, AttachmentsWithoutAFileAreLoggedNotWritten)
{
    // Put straight into the store, since the import logs an OBJE without a file and does not keep
    // it.
    AddPersonWithFilelessAttachment(1, 7, "A lost picture");
    const std::string file = ExportStore(store_);
    EXPECT_EQ(file.find("OBJE"), std::string::npos) << file;
    const std::string log = ReadBytes(folder_ / "EXPORT_ERR.TXT");
    EXPECT_NE(log.find("Attachment ID 7 of Person ID 1 has no file name"), std::string::npos)
        << log;
    // The detail text is quoted in the log because the export file says nothing of this
    // attachment.
    EXPECT_NE(log.find("A lost picture"), std::string::npos) << log;
}

TEST_F(GedcomFidelityTest, DatesOtherProgramsWrite)
{
    struct Case
    {
        const char* value;
        DateVal start;
        DateVal end;
        const char* kept;     // the text kept in the detail when no date was read
        const char* exported; // the DATE line of the export
    };
    // The last three numbers of a date are year, month and day, so 15 MAR 44 B.C. is -44, 3, 15; a
    // leading 1 goes with ABT. Years before the era are negative. A double year takes the later
    // one: 1693/94 becomes 1694. Text that is no date is moved to the fact's detail and exported
    // in round brackets, and an at sign is doubled only in the file, so that it reads back single.
    const Case cases[] = {
        {"1693/94", {0, 0, 1694, 0, 0}, {}, "", "2 DATE 1694"},
        {"ABT 73 B.C.", {1, 0, -73, 0, 0}, {}, "", "2 DATE ABT 73 B.C."},
        {"44 BC", {0, 0, -44, 0, 0}, {}, "", "2 DATE 44 B.C."},
        {"15 MAR 44 B.C.", {0, 0, -44, 3, 15}, {}, "", "2 DATE 15 MAR 44 B.C."},
        {"BET 100 B.C. AND 50 B.C.",
         {0, 0, -100, 0, 0},
         {0, 0, -50, 0, 0},
         "",
         "2 DATE BET 100 B.C. AND 50 B.C."},
        {"Spring of the flood", {}, {}, "Spring of the flood", "2 DATE (Spring of the flood)"},
        {"(in the war)", {}, {}, "in the war", "2 DATE (in the war)"},
        {"(at a@b)", {}, {}, "at a@b", "2 DATE (at a@@b)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Import({"0 HEAD", "0 @I1@ INDI", "1 NAME A /B/", "1 BIRT",
                            std::string("2 DATE ") + c.value, "0 TRLR"})
                        .Ok());
        // The second trip matters most for the bracketed texts: reading "(in the war)" back must
        // give the same detail again and not wrap it a second time.
        for (int trip = 0; trip < 2; ++trip) {
            const std::string what = std::string(c.value) + " trip " + std::to_string(trip);
            const GenFact* fact = OnlyFact(1);
            ASSERT_NE(fact, nullptr) << what;
            EXPECT_EQ(fact->Date.StartDate, c.start) << what;
            EXPECT_EQ(fact->Date.EndDate, c.end) << what;
            if (*c.kept != '\0')
                EXPECT_EQ(fact->Detail,
                          "[Unsupported-format date recorded as: " + std::string(c.kept) + "]")
                    << what;
            else
                EXPECT_EQ(fact->Detail, "") << what;
            if (trip == 0) {
                const std::string log = LogEntries();
                if (*c.kept != '\0') {
                    EXPECT_NE(log.find("DATE NOT RECOGNISED - kept in the fact's text"),
                              std::string::npos)
                        << log;
                }
                // A date that was not understood is kept in the text, so it is a different kind of
                // entry from a discarded line and must not be logged as one.
                EXPECT_EQ(log.find("DISCARDED"), std::string::npos) << log;
                const std::string file = RoundTrip();
                EXPECT_NE(file.find(std::string("1 BIRT\r\n") + c.exported + "\r\n"),
                          std::string::npos)
                    << what << "\n"
                    << file;
            }
        }
    }
    // Years before the era sort before the first year of it.
    ASSERT_TRUE(Import({"0 HEAD", "0 @I1@ INDI", "1 BIRT", "2 DATE 44 BC", "1 DEAT",
                        "2 DATE 1 JAN 1", "0 TRLR"})
                    .Ok());
    // The facts are expected in the order of their lines, birth first, and then -44 has to compare
    // as less than year 1.
    ASSERT_EQ(FactsOf(1).size(), 2u);
    EXPECT_LT(FactsOf(1)[0]->Date, FactsOf(1)[1]->Date);
}

TEST_F(GedcomFidelityTest, LongLinesAreReadWhole)
{
    // Read as one line, then exported in lines of at most 255 bytes, which takes more than 390 of
    // them. The text is equal again only if none of the joins adds or drops a character.
    const std::string text(100000, 'n');
    ASSERT_TRUE(Import({"0 HEAD", "0 @N1@ NOTE " + text, "0 @I1@ INDI", "1 NAME A /B/",
                        "1 NOTE @N1@", "0 TRLR"})
                    .Ok());
    ASSERT_EQ(store_.Notes.size(), 1u);
    EXPECT_EQ(store_.Notes.begin()->second.Detail, text);
    RoundTrip();
    ASSERT_EQ(store_.Notes.size(), 1u);
    EXPECT_EQ(store_.Notes.begin()->second.Detail, text);

    // Beyond 16 MB the line is refused, by its number.
    const GedcomImportResult result = ImportText(
        "0 HEAD\n0 @I1@ INDI\n1 NOTE " + std::string(GedcomMaxLineBytes, 'x') + "\n0 TRLR\n");
    EXPECT_FALSE(result.Ok());
    // On a failure only the first 300 characters of the log are printed, because it may quote a
    // line of 16 MB.
    EXPECT_NE(LogEntries().find("Line 3: FATAL ERROR - The line is longer than 16 MB"),
              std::string::npos)
        << LogEntries().substr(0, 300);
}

TEST_F(GedcomFidelityTest, EveryRefusedFileWritesItsOwnLog)
{
    struct Case
    {
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"", "End-of-file encountered unexpectedly"},
        {"x", "Line 1: NOT A GEDCOM FILE"},
        {"\xEF\xBB\xBF", "End-of-file encountered unexpectedly"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "0 HEAD\n0 TRLR\n",
         "...Line 1 reads: \xEF\xBB\xBF"
         "0 HEAD"},
        {"HEAD\nTRLR\n", "...Line 1 reads: HEAD"},
        // The line as the file has it, and a file of no record at all.
        {"hello world\n", "...Line 1 reads: hello world\n"},
        {"0 ", "Line 1: NOT A GEDCOM FILE"},
    };
    const GedcomImportOptions options = RunOptions();
    NullProgress progress;
    for (const Case& c : cases) {
        // The log of an earlier import, clean, names another file.
        ASSERT_TRUE(
            ImportGedcomBytes("0 HEAD\n0 TRLR\n", "earlier.ged", store_, progress, options).Ok());
        ASSERT_NE(LogText().find("NO ERRORS REPORTED"), std::string::npos);
        const GedcomImportResult result =
            ImportGedcomBytes(c.bytes, "refused.ged", store_, progress, options);
        EXPECT_EQ(result.Status, GedcomImportStatus::NotGedcom) << c.says;
        EXPECT_GT(result.ProblemCount, 0) << c.says;
        const std::string log = LogText();
        EXPECT_NE(log.find("IMPORT OF GEDCOM FILE refused.ged:"), std::string::npos) << log;
        EXPECT_EQ(log.find("earlier.ged"), std::string::npos) << log;
        EXPECT_EQ(log.find("NO ERRORS REPORTED"), std::string::npos) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        // Finishing again changes nothing.
        EXPECT_TRUE(log_->Finish());
        EXPECT_EQ(LogText(), log);
    }
    // A file that cannot be read at all has its log too.
    const GedcomImportResult missing =
        ImportGedcomFile(folder_ / "nowhere" / "missing.ged", store_, progress, options);
    EXPECT_EQ(missing.Status, GedcomImportStatus::CannotOpen);
    EXPECT_NE(LogText().find("missing.ged"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("could not be opened"), std::string::npos) << LogText();
}

TEST_F(GedcomFidelityTest, FilesWithoutTrailerAreReportedAndConfirmed)
{
    const std::string cut = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Cut/\n";
    // Without a callback a file that lacks its trailer is imported all the same: the status is Ok
    // and only the flag and the log tell of it.
    const GedcomImportResult imported = ImportText(cut);
    ASSERT_TRUE(imported.Ok());
    EXPECT_TRUE(imported.Incomplete);
    EXPECT_EQ(store_.People.size(), 1u);
    EXPECT_NE(LogEntries().find(
                  "The file ends without 0 TRLR; it may be incomplete. Its last line is line 3."),
              std::string::npos)
        << LogEntries();
    EXPECT_FALSE(ImportText(cut + "0 TRLR\n").Incomplete);

    // The caller is asked before the open database is replaced.
    for (const bool answer : {false, true}) {
        // Puts one person into the store before each answer, so that it can be seen below whether
        // the store was replaced.
        ASSERT_TRUE(ImportText(cut + "0 TRLR\n").Ok());
        GedcomImportOptions options;
        int asked = 0;
        options.ConfirmIncomplete = [&](const GedcomImportResult& result) {
            ++asked;
            EXPECT_TRUE(result.Incomplete);
            return answer;
        };
        // The text breaks off inside the tag of its first record. It is taken for a cut file and
        // put to the caller, not refused as something other than GEDCOM.
        const GedcomImportResult result = ImportText("0 HEA", options);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result.Status,
                  answer ? GedcomImportStatus::Imported : GedcomImportStatus::Declined);
        // Declining keeps the person from the earlier import. Accepting replaces the store with
        // what the cut file holds, which is nobody.
        EXPECT_EQ(store_.People.size(), answer ? 0u : 1u);
        EXPECT_NE(LogEntries().find("ends without 0 TRLR"), std::string::npos);
    }
}

TEST_F(GedcomFidelityTest, FinishingALogTwiceKeepsItsProblems)
{
    // The import has finished its log; a caller who finishes it again
    // must not make it clean.
    const GedcomImportResult result = Import({"0 HEAD", "0 @X1@ _FOO", "0 TRLR"});
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.ProblemCount, 1);
    const std::string log = LogText();
    EXPECT_TRUE(log_->Finish());
    EXPECT_EQ(LogText(), log);
    EXPECT_EQ(log_->ProblemCount(), 1);

    // The export follows the same rule.
    AddPersonWithFilelessAttachment(1, 2, "");
    GedcomExportLog exportLog(folder_ / "EXPORT_ERR.TXT");
    GedcomExportOptions options;
    options.Log = &exportLog;
    options.Services.Use(clock_);
    GedcomExportResult exported;
    ASSERT_TRUE(ExportGedcom(store_, store_.Header, folder_ / "out.ged", options, &exported));
    EXPECT_EQ(exported.ProblemCount, 1);
    const std::string written = ReadBytes(exportLog.Path());
    ASSERT_NE(written.find("Attachment ID 2"), std::string::npos) << written;
    // A second Finish must neither add to the export's log nor write it again as one without
    // problems.
    EXPECT_TRUE(exportLog.Finish());
    EXPECT_EQ(ReadBytes(exportLog.Path()), written);
}

TEST_F(GedcomFidelityTest, AnsiOnlyWhenLatin1ReadsTheSame)
{
    struct Case
    {
        const char* surname;
        bool utf8;
    };
    // Windows-1252 has quotes, dashes and the euro sign at 0x80 to 0x9F, where Latin-1 has control
    // codes. A reader that takes ANSI for Latin-1 would see something else there, so these rows
    // need UTF-8 although Windows-1252 could hold most of them. The first row goes up to 0xFF, the
    // last code of Latin-1.
    const Case cases[] = {
        {"M\u00fcller \u00ff", false},             // Latin-1 letters
        {"Llywelyn \u201cEurdorchog\u201d", true}, // curly quotes: 0x93/0x94 in Windows-1252 only
        {"\u20ac", true},                          // euro sign
        {"A \u2013 B", true},                      // en dash
        {"\u0160imon", true},                      // 0x8A in Windows-1252
        {"\u0141\u00f3d\u017a", true},             // outside Windows-1252
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Import({"0 HEAD", "1 CHAR UTF-8", "0 @I1@ INDI",
                            std::string("1 NAME Nest /") + c.surname + "/", "0 TRLR"})
                        .Ok());
        GedcomExportResult result;
        const std::string file = ExportStore(store_, &result);
        EXPECT_EQ(result.Utf8, c.utf8) << c.surname;
        EXPECT_NE(file.find(c.utf8 ? "1 CHAR UTF-8\r\n" : "1 CHAR ANSI\r\n"), std::string::npos)
            << c.surname;
        // Whichever character set was chosen, the file has to read back to the same name, so the
        // CHAR line must agree with the bytes that follow it.
        ASSERT_TRUE(ImportText(file).Ok());
        ASSERT_EQ(NamesOf(1).size(), 1u);
        EXPECT_EQ(NamesOf(1)[0]->Surname, c.surname);
    }
}

TEST_F(GedcomFidelityTest, AdoptionEventsAndAncestralFileNumbersKeepTheirLines)
{
    // The adoption is given twice, as an event with "3 ADOP BOTH" and as "2 PEDI adopted" under
    // the child's own FAMC line. Both speak of the same link, so the test asks for one link with
    // type 1 towards both parents.
    ASSERT_TRUE(
        Import({"0 HEAD",         "0 @I1@ INDI",    "1 NAME Dad /A/", "1 SEX M",     "1 FAMS @F1@",
                "0 @I2@ INDI",    "1 NAME Mum /A/", "1 SEX F",        "1 FAMS @F1@", "0 @I3@ INDI",
                "1 NAME Kid /A/", "1 AFN 12-34",    "1 ADOP",         "2 DATE 1990", "2 FAMC @F1@",
                "3 ADOP BOTH",    "1 FAMC @F1@",    "2 PEDI adopted", "0 @F1@ FAM",  "1 HUSB @I1@",
                "1 WIFE @I2@",    "1 CHIL @I3@",    "0 TRLR"})
            .Ok());
    for (int trip = 0; trip < 2; ++trip) {
        const GenChild* link = LinkOf(3);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Parent1Relation.Type, 1) << trip;
        EXPECT_EQ(link->Parent2Relation.Type, 1) << trip;
        // Two facts: the AFN line, which has no fact type of its own and is kept under a user
        // type, and the adoption event. They stand in the order of their lines.
        ASSERT_EQ(FactsOf(3).size(), 2u) << trip;
        EXPECT_EQ(FactsOf(3)[0]->GetUserType(), "Ancestral File No.");
        EXPECT_EQ(FactsOf(3)[1]->Date.StartDate.Year, 1990);
        if (trip == 0) {
            // One adoption event, which carries the adoption, and the AFN
            // line as it came.
            const std::string file = RoundTrip();
            EXPECT_NE(file.find("1 AFN 12-34\r\n"), std::string::npos) << file;
            EXPECT_NE(file.find("1 ADOP\r\n2 DATE 1990\r\n2 FAMC @F1@\r\n3 ADOP BOTH\r\n"),
                      std::string::npos)
                << file;
            // The relation alone could also be written as a bare adoption event. As the dated
            // event carries it already, a second one must not appear.
            EXPECT_EQ(file.find("1 ADOP Y"), std::string::npos) << file;
        }
    }
}

// Every line of a file is kept, written back or named in the log, and what
// the export writes reads back to the same file.
TEST_F(GedcomFidelityTest, NothingIsDroppedInSilence)
{
    using namespace std::string_literals;
    // One input with what must be seen of it. The texts in logged have to occur in the log, but
    // other entries are allowed; lines that are lost without a word are caught by the line check
    // in the loop below.
    struct Row
    {
        const char* what;
        Lines body; // after "0 HEAD" and "1 CHAR UTF-8"; "0 TRLR" follows
        std::vector<std::string> logged;
        // Gets the first export and runs while store_ still holds the import of the input, so it
        // can look at both. It may be left empty.
        std::function<void(const std::string& exported)> check;
        // Used by the rows that leave it out; the row with code page 437 sets its own.
        const char* charset = "UTF-8";
    };
    const Row rows[] = {
        {"place coordinates",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 PLAC Town", "3 MAP", "4 LATI N50.1",
          "4 LONG E4.2"},
         {"Line 7: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag MAP",
          "...Line 8 reads: 4 LATI N50.1\n"},
         [&](const std::string&) { EXPECT_EQ(OnlyFact(1)->Place, "Town"); }},
        {"citation lines",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 SOUR @S1@", "3 PAGE p. 5", "3 QUAY 2",
          "3 DATA", "4 TEXT Born at home", "4 TEXT twice", "0 @S1@ SOUR", "1 TITL Census"},
         {"Line 8: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag QUAY",
          "Line 11: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag TEXT"},
         [&](const std::string&) {
             ASSERT_EQ(store_.Sources.size(), 1u);
             EXPECT_EQ(store_.Sources.begin()->second.SourceLocation, "p. 5");
             EXPECT_EQ(store_.Sources.begin()->second.Detail, "Born at home");
         }},
        {"inline citation",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 SOUR Parish book", "2 PAGE folio 3", "2 TEXT baptised"},
         {"Line 6: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag PAGE"},
         [&](const std::string&) {
             // No SOUR record is in the input, so the one source was made from the citation. Its
             // own text and the TEXT line are joined with an empty line between them.
             ASSERT_EQ(store_.Sources.size(), 1u);
             EXPECT_EQ(store_.Sources.begin()->second.Detail, "Parish book\n\nbaptised");
         }},
        {"vendor child relations",
         {"0 @I1@ INDI", "1 NAME Kid /B/", "1 FAMC @F1@", "0 @F1@ FAM", "1 CHIL @I1@",
          "2 _FREL Adopted", "2 _MREL Natural"},
         {"Line 8: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag _FREL",
          "Line 9: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag _MREL"},
         {}},
        {"couple without sexes follows HUSB",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMS @F1@", "0 @I2@ INDI", "1 NAME C /D/",
          "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I2@", "1 WIFE @I1@"},
         {},
         [&](const std::string& exported) {
             // Neither person has a SEX line, so the HUSB line decides who comes first, even
             // though person 1 is the first to name the family.
             EXPECT_EQ(store_.Families.Find(1)->PrimeID, 2u);
             EXPECT_NE(exported.find("1 HUSB @I2@\r\n1 WIFE @I1@"), std::string::npos);
         }},
        {"title with a type",
         {"0 @I1@ INDI", "1 NAME Jean /Roy/", "1 TITL Comte", "2 TYPE Avec", "1 TITL Seigneur"},
         {"Line 6: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag TYPE"},
         [&](const std::string& exported) {
             // The TYPE line is dropped and logged but does not stop the title from going into the
             // name.
             EXPECT_EQ(NamesOf(1)[0]->Title, "Comte");
             EXPECT_EQ(exported.find("Avec"), std::string::npos);
         }},
        {"media form words",
         {"0 @I1@ INDI", "1 OBJE", "2 FILE photo", "2 FORM jpg", "1 OBJE", "2 FILE scan",
          "2 FORM image/gif"},
         {},
         [&](const std::string& exported) {
             // Both ways of giving the form, a short word and a MIME type, end as the same short
             // word, with "jpg" changed to "jpeg".
             EXPECT_NE(exported.find("2 FORM jpeg\r\n"), std::string::npos);
             EXPECT_NE(exported.find("2 FORM gif\r\n"), std::string::npos);
             EXPECT_EQ(store_.PersonalAttachments.Range(1).begin()->second.Fileinfo, "image/jpeg");
         }},
        {"characters XML cannot hold",
         {"0 @I1@ INDI", "1 NAME Mid\0dle /Nul/"s, "1 NOTE bell\x07 \xEF\xBF\xBF end"},
         {"Line 4: CHARACTERS REPLACED - 3 control or non-character code(s)",
          "...Line 4 reads: 1 NAME Mid\xEF\xBF\xBD"
          "dle /Nul/\n"},
         [&](const std::string&) {
             // The zero byte is replaced by U+FFFD instead of ending the name there. The three
             // codes counted in the log are this one, the bell and U+FFFF in the note. The literal
             // is split because "d" is a hexadecimal digit and would otherwise be read as part of
             // the escape before it.
             EXPECT_EQ(NamesOf(1)[0]->Given, "Mid\xEF\xBF\xBD"
                                             "dle");
         }},
        {"bytes that are not UTF-8",
         {"0 @I1@ INDI", "1 NAME L\xC3 /X/", "1 NOTE \xFF\xFE"},
         {"Line 4: NOT UTF-8 - The file is UTF-8, but 3 byte(s) are not",
          "...Line 4 reads: 1 NAME L\xC3\x83 /X/\n"},
         {}},
        {"dates the reader changes or drops",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 DATE Unknown", "1 WILL",
          "2 DATE WILL 13 NOV 1694", "1 PROB", "2 DATE CON TO WILL 02 JAN 1624/5"},
         {"Line 6: LINE (AND SUBORDINATES) NOT IMPORTED - a date of UNKNOWN",
          "Line 8: DATE CHANGED - the date was read as \"13 NOV 1694\"",
          "Line 10: DATE CHANGED - the date was read as \"BEF 2 JAN 1625\""},
         {}},
        {"tag quoted as written",
         {"0 @I1@ INDI", "1 NAME A /B/", "2 _foo Bar"},
         {"...Line 5 reads: 2 _foo Bar\n"},
         {}},
        {"lines under an event's date",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 DATE 1736", "3 SOUR @S1@",
          "3 NOTE 21 or 22 February", "0 @S1@ SOUR", "1 TITL Register"},
         {"Line 7: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag SOUR",
          "Line 8: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag NOTE"},
         {}},
        {"lines under an event's cause",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 DEAT", "2 CAUS poisoned", "3 SOUR @S1@", "4 PAGE p. 7",
          "0 @S1@ SOUR", "1 TITL Register"},
         {"Line 7: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag SOUR",
          "...Line 8 reads: 4 PAGE p. 7\n"},
         [&](const std::string&) { EXPECT_EQ(OnlyFact(1)->Detail, "Cause:poisoned"); }},
        {"a second date and place in one event",
         {"0 @I1@ INDI", "1 NAME Mary /Tudor/", "1 FAMS @F1@", "0 @F1@ FAM", "1 WIFE @I1@",
          "1 MARR", "2 DATE AFT 4 FEB 1515", "2 PLAC Paris", "2 DATE 13 MAY 1515",
          "2 PLAC Greenwich"},
         {"Line 9: LINE (AND SUBORDINATES) NOT IMPORTED - a later DATE line of the same event",
          "Line 10: LINE (AND SUBORDINATES) NOT IMPORTED - a later PLAC line of the same event"},
         [&](const std::string&) { EXPECT_EQ(OnlyFact(1, true)->Place, "Greenwich"); }},
        {"name parts that say otherwise than the name",
         {"0 @I1@ INDI", "1 NAME Elizabeth /Plantagenet/", "2 SURN York", "2 GIVN Elizabeth of",
          "3 NOTE (or Henry)"},
         {"Line 5: LINE (AND SUBORDINATES) NOT IMPORTED - the NAME line's own text gives this "
          "part as \"Plantagenet\"",
          "Line 6: LINE (AND SUBORDINATES) NOT IMPORTED - the NAME line's own text gives this "
          "part as \"Elizabeth\"",
          "...Line 7 reads: 3 NOTE (or Henry)\n"},
         {}},
        {"a repository citation without a pointer",
         {"0 @S1@ SOUR", "1 TITL Register", "1 REPO", "2 CALN 123", "3 MEDI Book"},
         {"Line 5: LINE (AND SUBORDINATES) NOT IMPORTED - the line names no repository",
          "...Line 6 reads: 2 CALN 123\n", "...Line 7 reads: 3 MEDI Book\n"},
         {}},
        {"a calendar escape with a blank",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 DATE @#DFRENCH R@ 2 PLUV 1"},
         {},
         [&](const std::string& exported) {
             // A line that comes back out byte for byte has lost nothing, so there must be no
             // entry for it.
             EXPECT_EQ(LogEntries().find("Line 6"), std::string::npos) << LogEntries();
             EXPECT_NE(exported.find("2 DATE @#DFRENCH R@ 2 PLUV 1\r\n"), std::string::npos);
         }},
        {"a duplicate identifier invents no partner",
         {"0 @I1@ INDI", "1 NAME A /B/", "0 @I1@ INDI", "1 NAME C /D/", "1 FAMS @F2@", "0 @F2@ FAM",
          "1 HUSB @I1@"},
         {"Line 5: DUPLICATE IDENTIFIER @I1@",
          "Line 7: LINE (AND SUBORDINATES) NOT IMPORTED - an earlier record has this person's "
          "identifier @I1@"},
         [&](const std::string& exported) {
             // The FAMS line belongs to the second record called I1. Followed by its identifier
             // alone it would lead to the first person, who is already the HUSB, so the line is
             // logged and the place of the partner stays 0.
             EXPECT_EQ(store_.Families.Find(2)->PrimeID, 1u);
             EXPECT_EQ(store_.Families.Find(2)->PartnerID, 0u);
             EXPECT_EQ(exported.find("1 WIFE"), std::string::npos);
         }},
        {"a partner that only the person's FAMS names",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMS @F1@", "0 @F1@ FAM", "1 MARR"},
         {"Line 5: PARTNER FROM ONE SIDE - the FAMS line made person ID 1 a partner of family "
          "ID 1"},
         [&](const std::string&) { EXPECT_EQ(store_.Families.Find(1)->PrimeID, 1u); }},
        {"code page 437",
         {"0 @I1@ INDI", "1 NAME John C. /Fr\x82mont/"},
         {},
         [&](const std::string& exported) {
             // Byte 0x82 is an e with acute accent in code page 437 and is stored as the UTF-8
             // pair C3 A9. As that letter is also in Latin-1, the export can be ANSI.
             EXPECT_EQ(NamesOf(1)[0]->Surname, "Fr\xC3\xA9mont");
             EXPECT_NE(exported.find("1 CHAR ANSI\r\n"), std::string::npos);
         },
         "IBMPC"},
        {"pointers to nothing, of the wrong kind or empty",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMC @F9@", "1 FAMS @F1@", "1 NOTE @N9@", "1 SOUR @S9@",
          "0 @F1@ FAM", "1 HUSB @F1@", "1 WIFE @@", "1 CHIL @I99@", "1 HUSB @I1@"},
         {"Line 5: LINE (AND SUBORDINATES) NOT IMPORTED - @F9@ names no family",
          "Line 7: LINE (AND SUBORDINATES) NOT IMPORTED - @N9@ names no note",
          "Line 8: LINE (AND SUBORDINATES) NOT IMPORTED - @S9@ names no source",
          "Line 10: LINE (AND SUBORDINATES) NOT IMPORTED - @F1@ names no person",
          "Line 11: LINE (AND SUBORDINATES) NOT IMPORTED - the line names no person",
          "Line 12: LINE (AND SUBORDINATES) NOT IMPORTED - @I99@ names no person"},
         [&](const std::string&) { EXPECT_EQ(store_.Families.Find(1)->PrimeID, 1u); }},
        {"a slashed year read as a range",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 DATE 1815/1816"},
         {"Line 6: DATE CHANGED - the date was read as \"BET 1815 AND 1816\"\n"},
         {}},
        {"text values shaped like pointers",
         {"0 @S1@ SOUR", "1 TITL @R1@", "1 AUTH Spoehr", "0 @I1@ INDI", "1 NAME A /B/",
          "1 OCCU @X1@", "1 BIRT", "2 PLAC @P1@"},
         {},
         [&](const std::string& exported) {
             // The stored value has single at signs. On export they are doubled, so that the next
             // reader takes the value for text and not for a pointer to a record.
             EXPECT_EQ(store_.Sources.begin()->second.SourceTitle, "@R1@");
             for (const char* line :
                  {"1 TITL @@R1@@\r\n", "1 OCCU @@X1@@\r\n", "2 PLAC @@P1@@\r\n"})
                 EXPECT_NE(exported.find(line), std::string::npos) << line << exported;
         }},
        {"a submitter's notes and address parts, the header's place form",
         {"1 PLAC", "2 FORM Town, County", "0 @U1@ SUBM", "1 NAME Ann Lee",
          "1 NOTE This file was prepared from parish books", "2 CONT of Ely", "1 COMM A comment",
          "1 ADDR 1 Main St", "2 CITY Ely", "2 POST CB7", "2 CTRY England"},
         {"Line 3: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag PLAC",
          "...Line 4 reads: 2 FORM Town, County\n",
          "Line 7: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag NOTE",
          "...Line 8 reads: 2 CONT of Ely\n",
          "Line 9: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag COMM",
          "Line 11: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag CITY",
          "Line 12: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag POST",
          "Line 13: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag CTRY"},
         [&](const std::string&) { EXPECT_EQ(store_.Header.AddressLine1, "1 Main St"); }},
        {"dates read as another kind or in another order",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "2 DATE 1450 AND 1456", "1 CHR",
          "2 DATE 31 MARCH C. 250", "1 DEAT", "2 DATE FROM 1228 TO 1244", "1 BURI",
          "2 DATE FROM 1 JUN 1533", "1 RESI", "2 DATE 7 FEB 1425-1426", "1 PROB",
          "2 DATE 3 FEB 1741/42"},
         {"Line 6: DATE CHANGED - the date was read as \"BET 1450 AND 1456\"\n",
          "Line 8: DATE CHANGED - the date was read as \"ABT 31 MAR 250\"\n",
          "Line 10: DATE CHANGED - the date was read as \"BET 1228 AND 1244\": the kind of date "
          "changed, a period (FROM ... TO) became a range (BET ... AND); no word of its text was "
          "lost\n",
          "Line 12: DATE CHANGED - the date was read as \"AFT 1 JUN 1533\": the kind of date "
          "changed, a period (FROM) became a date after (AFT); no word of its text was lost\n",
          "Line 14: DATE CHANGED - the date was read as \"BET 7 FEB 1425 AND 1426\": the kind of "
          "date changed, two dates joined by \"-\" became a range (BET ... AND); no word of its "
          "text was lost\n",
          "has been converted to New Style.\n...Line 16 reads: 2 DATE 3 FEB 1741/42\n"},
         {}},
        {"a link given twice",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMS @F1@", "0 @I2@ INDI", "1 NAME C /B/",
          "1 FAMC @F1@", "1 FAMC @F1@", "0 @F1@ FAM", "1 HUSB @I1@", "1 CHIL @I2@", "1 CHIL @I2@"},
         {"Line 9: REPEATED LINK - person ID 2 is linked to family ID 1 by line 8 already\n"
          "...Line 9 reads: 1 FAMC @F1@\n",
          "Line 13: REPEATED LINK - person ID 2 is linked to family ID 1 by line 12 already\n"
          "...Line 13 reads: 1 CHIL @I2@\n"},
         [&](const std::string&) { EXPECT_EQ(store_.ChildLinks.size(), 1u); }},
        {"a change stamp of another program",
         {"0 @I1@ INDI", "1 NAME A /B/", "1 _UPD 20 APR 2013 18:40:41 GMT+9.5", "0 @F1@ FAM",
          "1 _UPD 1 MAY 2013"},
         {},
         [&](const std::string& exported) {
             // The stamp must neither become a custom fact nor come back out as an event.
             EXPECT_TRUE(FactsOf(1).empty());
             EXPECT_EQ(exported.find("_UPD"), std::string::npos) << exported;
             EXPECT_EQ(exported.find("EVEN"), std::string::npos) << exported;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Lines lines = {"0 HEAD", std::string("1 CHAR ") + row.charset};
        lines.insert(lines.end(), row.body.begin(), row.body.end());
        lines.push_back("0 TRLR");
        // Joined by hand, because the line check below needs exactly the bytes that were imported.
        std::string input;
        for (const std::string& line : lines)
            input += line + "\n";
        ASSERT_TRUE(ImportText(input).Ok());
        // Has to be read before the second import further down, which starts the log again.
        const std::string log = LogEntries();
        for (const std::string& text : row.logged)
            EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        const std::string first = ExportStore(store_);
        // Compares input, export and the whole import log. It finds any line that is in none of
        // them, including lines for which a row expects nothing in logged.
        for (const UnaccountedLine& line : LinesNotWrittenOrLogged(input, first, LogText()))
            ADD_FAILURE() << "line " << line.Line << " neither written nor logged: " << line.Text;
        // Calling an empty std::function throws, and several rows have no check.
        if (row.check)
            row.check(first);
        // The export reads back to the same file.
        ASSERT_TRUE(ImportText(first).Ok());
        // The second export is compared with the first and not with the input, since the input may
        // hold lines that were dropped and logged. After one pass nothing more may change.
        EXPECT_EQ(ExportStore(store_), first);
    }
}

// The log opens with the count of its entries by kind: what loses
// information first, other programs' bookkeeping last.
TEST_F(GedcomFidelityTest, TheLogOpensWithASummaryByKind)
{
    // The six entries counted are _MARNM (names), RIN and _UID (record numbers), FAMC to the
    // missing F9 (links), the FROM ... TO date (dates) and FOO (lines not imported). CHAN has a
    // row in the summary but is not among the six, because it is passed over without an entry.
    ASSERT_TRUE(Import({"0 HEAD", "1 CHAR UTF-8", "0 @I1@ INDI", "1 NAME Ann /Lee/",
                        "2 _MARNM Smith", "1 RIN 12", "1 _UID ABC", "1 CHAN", "2 DATE 1 JAN 2000",
                        "1 FAMC @F9@", "1 BIRT", "2 DATE FROM 1228 TO 1244", "2 FOO x", "0 TRLR"})
                    .Ok());
    // The text goes on into the first entry, so the blank line after the summary and the start of
    // the list are fixed as well.
    const std::string summary =
        "IMPORT OF GEDCOM FILE test.ged:\n"
        "==============================\n"
        "\n"
        "SUMMARY: 6 entries below, by kind, those that lose the most first\n"
        "-----------------------------------------------------------------\n"
        "  1  lines not imported\n"
        "  1  links that name no record of their kind\n"
        "  1  names and name parts\n"
        "  1  dates read otherwise than written, or not read\n"
        "  2  record numbers of other programs not kept (RIN, _UID)\n"
        "  1  change stamps not kept (CHAN, _UPD), passed over unlisted\n"
        "\n"
        "Name for Person ID 1 -\n"
        "Line 5: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag _MARNM\n";
    EXPECT_NE(LogText().find(summary), std::string::npos) << LogText();
}

// The line check takes a line as written back only from the record made of
// its own record, and as logged only from a problem entry.
TEST_F(GedcomFidelityTest, TheLineCheckIsStrict)
{
    const std::string input = "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 OCCU Smith\n1 FAMS @F1@\n"
                              "0 @I2@ INDI\n1 NAME C /D/\n1 FAMS @F2@\n0 @F1@ FAM\n"
                              "1 HUSB @I1@\n0 @F2@ FAM\n1 HUSB @I2@\n0 TRLR\n";
    // The occupation moved to the other person, the families swapped.
    const std::string exported = "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F2@\n"
                                 "0 @I2@ INDI\n1 NAME C /D/\n1 OCCU Smith\n1 FAMS @F1@\n"
                                 "0 @F1@ FAM\n1 HUSB @I1@\n0 @F2@ FAM\n1 HUSB @I2@\n0 TRLR\n";
    const std::string header = "GEDCOM IMPORT LOG\n\nEXAMPLE REPORT:\nLine 4: DISCARDED\n"
                               "IMPORT OF GEDCOM FILE x.ged:\n============================\n\n";
    struct Row
    {
        const char* what;
        std::string log;
        std::vector<int32_t> unaccounted;
    };
    const Row rows[] = {
        {"a value elsewhere, pointers to other records", header, {4, 5, 8}},
        {"the header's example is no entry", header + "Line 5: x\n...Line 8 reads: 1 FAMS\n", {4}},
        {"problem entries", header + "Line 4: x\nLine 5: x\nLine 8: x\n", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<int32_t> lines;
        for (const UnaccountedLine& line : LinesNotWrittenOrLogged(input, exported, row.log))
            lines.push_back(line.Line);
        // Compares the order too, so the check has to report its lines from the top of the input
        // down.
        EXPECT_EQ(lines, row.unaccounted);
    }
}

// Over the shared files, every line is written back or logged.
TEST_F(GedcomFidelityTest, SampleLinesAreWrittenBackOrLogged)
{
    const std::vector<std::filesystem::path> files = SharedGedcomFiles();
    // Without the shared files there is nothing to prove, so the test is reported as skipped and
    // not as passed.
    if (files.empty())
        GTEST_SKIP() << "no sample files";
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string input = ReadBytes(path);
        ASSERT_TRUE(ImportText(input).Ok());
        // Taken after the import and before anything else is imported. The export that follows
        // writes to a log of its own.
        const std::string log = LogText();
        const std::string exported = ExportStore(store_);
        int shown = 0;
        for (const UnaccountedLine& line : LinesNotWrittenOrLogged(input, exported, log)) {
            // Limits the output to 40 lines for each file. The first one already fails the test,
            // so the cut hides details but not the failure.
            if (shown++ < 40)
                ADD_FAILURE() << "line " << line.Line << " (" << line.Path
                              << ") neither written nor logged: " << line.Text;
        }
    }
}

} // namespace
} // namespace kestrin
