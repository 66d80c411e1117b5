/*
 * Runs whole GEDCOM imports, from memory or from disk, and checks the store, header, result and
 * log they leave. A second import in the same test meets the store_ the first one left: a plain
 * import replaces it, append mode adds to it, and a failed reading leaves it alone. Problems in a
 * readable file do not fail the import; they are counted in the result and logged. The last test
 * calls two text helpers directly, without the fixture.
 */
#include "gedcom_import_fixture.h"

#include <filesystem>
#include <fstream>

namespace kestrin {
namespace {

using Lines = std::vector<std::string>;

const Lines SmallFile = {
    "0 HEAD",
    "1 SOUR PAF",
    "2 NAME Personal Ancestral File",
    "2 VERS 5.2",
    "1 COPR Ann",
    "2 CONC e Smith",
    "1 NOTE first",
    "2 CONT second",
    "1 CHAR ANSI",
    "0 @U1@ SUBM",
    "1 NAME Ann Smith",
    "1 ADDR 1 Main St",
    "2 CONT ",
    "2 CONT Springfield",
    "2 CONT Line 3",
    "2 CONT Line 4",
    "2 CONT Line 5",
    "2 CONT Line 6",
    "1 PHON 555-1",
    "1 PHON 555-2",
    "1 _EMAIL ann@@example.org",
    "1 WWW example.org",
    "0 @I5@ INDI",
    "1 NAME John /Smith/",
    "0 TRLR",
};

TEST_F(GedcomImportTest, ReadsTheHeaderAndTheSubmitter)
{
    const GedcomImportResult r = Import(SmallFile);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.SourceSystem, "PAF");
    EXPECT_EQ(r.SourceProductName, "Personal Ancestral File");
    EXPECT_EQ(r.SourceVersion, "5.2");
    EXPECT_EQ(r.OwnExportVersion, "");
    EXPECT_EQ(store_.Header.Copyright, "Anne Smith");
    EXPECT_EQ(store_.Header.Comment, "first\nsecond");
    EXPECT_EQ(store_.Header.Researcher, "Ann Smith");
    EXPECT_EQ(store_.Header.AddressLine1, "1 Main St");
    EXPECT_EQ(store_.Header.AddressLine2, "Springfield");
    EXPECT_EQ(store_.Header.AddressLine3, "Line 3");
    EXPECT_EQ(store_.Header.AddressLine4, "Line 4");
    EXPECT_EQ(store_.Header.AddressLine5, "Line 5, Line 6");
    EXPECT_EQ(store_.Header.Phone, "555-1|555-2");
    EXPECT_EQ(store_.Header.Email, "ann@example.org");
    EXPECT_EQ(store_.Header.URL, "example.org");
    ASSERT_NE(store_.People.Find(5), nullptr);
    EXPECT_EQ(store_.People.Find(5)->UserID, "I5");

    // No problems: the clean log names the writing system.
    EXPECT_EQ(r.ProblemCount, 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("File was exported from \"PAF\" [Personal Ancestral File]. Version: 5.2\n"
                       "-----"),
              std::string::npos)
        << log;
    // 18 is the length of the expected text, so nothing, not even a line break, may follow it in
    // the log.
    EXPECT_EQ(log.substr(log.size() - 18), "NO ERRORS REPORTED");
}

TEST_F(GedcomImportTest, OwnFilesOfOlderVersionsEnableOlderTags)
{
    const Lines file = {"0 HEAD",      "1 SOUR Kestrin", "2 VERS 7.0.1.0",
                        "0 @I1@ INDI", "1 CAUD Fever",   "0 TRLR"};
    const GedcomImportResult r = Import(file);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.OwnExportVersion, "7.0.1.0");
    ASSERT_NE(OnlyFact(1), nullptr);
    EXPECT_EQ(OnlyFact(1)->Type, 9);

    Lines newer = file;
    newer[2] = "2 VERS 7.1";
    ASSERT_TRUE(Import(newer).Ok());
    EXPECT_EQ(OnlyFact(1), nullptr);
    EXPECT_NE(LogEntries().find("Unsupported tag CAUD"), std::string::npos);
}

TEST_F(GedcomImportTest, UnknownLevelZeroRecordsAreLoggedWithTheirLines)
{
    const GedcomImportResult r =
        Import({"0 HEAD", "0 @P1@ _PLAC Paris", "1 MAP", "2 LATI N48", "0 TRLR"});
    ASSERT_TRUE(r.Ok());
    // One problem covers the whole record: the two lines below it are quoted in the same entry and
    // not counted.
    EXPECT_EQ(r.ProblemCount, 1);
    EXPECT_EQ(LogEntries(),
              "Line 2: LINE (AND SUBORDINATES) DISCARDED - Unknown Level 0 tag _PLAC\n"
              "...Line 2 reads: 0 @P1@ _PLAC Paris\n"
              "...Line 3 reads: 1 MAP\n"
              "...Line 4 reads: 2 LATI N48\n"
              "\n");
}

TEST_F(GedcomImportTest, AFailedReadingLeavesStoreAndHeaderAlone)
{
    GenPerson keep;
    keep.ID = 7;
    store_.InsertPerson(keep);
    store_.Header.DBInfo = "mine";

    const Lines failures[] = {
        {"1 NAME first line too deep", "2 X"}, // no level 0 at all: pass 1 fails
        {"0 HEAD", "2 SOUR jump"},             // level jump
        {},                                    // empty file
        {"\x01\x02 binary"},
    };
    for (const Lines& lines : failures) {
        for (bool append : {false, true}) {
            GedcomImportOptions options;
            options.AppendMode = append;
            const GedcomImportResult r = Import(lines, options);
            EXPECT_EQ(r.Status, GedcomImportStatus::NotGedcom) << (lines.empty() ? "" : lines[0]);
            EXPECT_EQ(store_.People.size(), 1u);
            EXPECT_NE(store_.People.Find(7), nullptr);
            EXPECT_EQ(store_.Header.DBInfo, "mine");
        }
    }
    // A file that is not there or not a regular file.
    NullProgress progress;
    const GedcomImportOptions options = RunOptions();
    EXPECT_EQ(ImportGedcomFile(folder_ / "missing.ged", store_, progress, options).Status,
              GedcomImportStatus::CannotOpen);
    EXPECT_EQ(ImportGedcomFile(folder_, store_, progress, options).Status,
              GedcomImportStatus::CannotOpen);
    // /dev/zero yields bytes without end, so it must be turned down for its kind; reading it to
    // the end would never finish.
    EXPECT_EQ(ImportGedcomFile("/dev/zero", store_, progress, options).Status,
              GedcomImportStatus::CannotOpen);
    EXPECT_NE(store_.People.Find(7), nullptr);
}

TEST_F(GedcomImportTest, ImportReplacesTheStoreAndHeader)
{
    GenPerson old;
    old.ID = 1;
    store_.InsertPerson(old);
    GenNote note;
    note.ID = 3;
    store_.InsertNote(note);
    store_.Header.DBInfo = "old";
    ASSERT_TRUE(Import({"0 HEAD", "0 @I9@ INDI", "1 NAME A /B/", "0 TRLR"}).Ok());
    EXPECT_EQ(store_.People.size(), 1u);
    EXPECT_NE(store_.People.Find(9), nullptr);
    EXPECT_TRUE(store_.Notes.empty());
    EXPECT_EQ(store_.Header.DBInfo, "");
    EXPECT_EQ(store_.CheckIndexes(), "");
}

TEST_F(GedcomImportTest, AppendAddsAfterTheLargestIdsAndKeepsTheHeader)
{
    // The FAM record has no HUSB or WIFE line: the couple comes from the FAMS lines of the two
    // people, Ann first.
    const Lines file = {
        "0 HEAD",      "0 @U1@ SUBM",   "1 NAME From File", "0 @I1@ INDI", "1 NAME Ann /Lee/",
        "1 FAMS @F1@", "0 @I2@ INDI",   "1 NAME Bob /Lee/", "1 FAMS @F1@", "0 @F1@ FAM",
        "1 MARR",      "0 @N1@ NOTE x", "0 @S1@ SOUR",      "0 @R1@ REPO", "0 TRLR"};
    GedcomImportOptions append;
    append.AppendMode = true;

    // Into an empty database: numbered from 1, the header from the file.
    ASSERT_TRUE(Import(file, append).Ok());
    EXPECT_EQ(store_.Header.Researcher, "From File");
    EXPECT_NE(store_.People.Find(1), nullptr);

    // Into a database whose largest person id is 250.
    RecordStore fresh;
    // Swapping with an empty store clears away the first import; the header is reset separately
    // below.
    store_.Swap(fresh);
    GenPerson p;
    p.ID = 250;
    store_.InsertPerson(p);
    GenFamily f;
    f.ID = 30;
    store_.InsertFamily(f);
    store_.Header = GenHeader{};
    store_.Header.Researcher = "Me";
    const GedcomImportResult r = Import(file, append);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(store_.Header.Researcher, "Me");
    EXPECT_EQ(store_.People.size(), 3u);
    ASSERT_NE(store_.Families.Find(31), nullptr);
    // With 250 as the largest person id, @I1@ becomes 251 and @I2@ becomes 252, and the family's
    // links must follow them. Family 30 likewise makes @F1@ 31, while the note below gets 1
    // because the store held no notes.
    EXPECT_EQ(store_.Families.Find(31)->PrimeID, 251u);
    EXPECT_EQ(store_.Families.Find(31)->PartnerID, 252u);
    EXPECT_EQ(FactsOf(31, true).size(), 1u);
    EXPECT_NE(store_.Notes.Find(1), nullptr);
    EXPECT_EQ(store_.CheckIndexes(), "");

    // The same file again: nothing is merged.
    ASSERT_TRUE(Import(file, append).Ok());
    EXPECT_EQ(store_.People.size(), 5u);
    EXPECT_NE(store_.People.Find(254), nullptr);
}

TEST_F(GedcomImportTest, DuplicateLabelsMakeRecordsOfTheirOwnAndAreLogged)
{
    // Ids are given in file order: the first @I1@ keeps 1, its duplicate gets 2, and the two
    // records without a label get 3 and 4.
    const GedcomImportResult r =
        Import({"0 HEAD", "0 @I1@ INDI", "1 NAME First /One/", "0 @I1@ INDI", "1 NAME Second /Two/",
                "0 INDI", "1 NAME No /Label/", "0 INDI", "1 NAME Also /None/", "0 @F1@ FAM",
                "1 HUSB @I1@", "0 TRLR"});
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(store_.People.size(), 4u);
    ASSERT_EQ(NamesOf(1).size(), 1u);
    EXPECT_EQ(NamesOf(1)[0]->Given, "First");
    ASSERT_EQ(NamesOf(2).size(), 1u);
    EXPECT_EQ(NamesOf(2)[0]->Given, "Second");
    EXPECT_EQ(NamesOf(3)[0]->Given, "No");
    EXPECT_EQ(NamesOf(4)[0]->Given, "Also");
    // A pointer to a label used twice goes to the first record that had it.
    EXPECT_EQ(store_.Families.Find(1)->PrimeID, 1u);
    EXPECT_EQ(r.ProblemCount, 2);
    const std::string log = LogEntries();
    EXPECT_NE(
        log.find(
            "Line 4: DUPLICATE IDENTIFIER @I1@ - this INDI record was imported as a record of its "
            "own with ID 2"),
        std::string::npos)
        << log;
}

TEST_F(GedcomImportTest, ProblemsAreCountedWhenTheLogCannotBeWritten)
{
    // The log's folder is a file: no log can be made there, not even by root.
    const std::filesystem::path locked = folder_ / "locked";
    // The unnamed stream closes at the end of this statement, so the file exists before the log
    // tries to use it as a folder.
    std::ofstream(locked) << "x";
    GedcomImportLog log(locked / "IMPORT_ERR.TXT");
    GedcomImportOptions options = RunOptions();
    options.Log = &log;
    NullProgress progress;
    const std::string text = "0 HEAD\n0 @I1@ INDI\n1 XYZ odd\n0 TRLR\n";
    const GedcomImportResult r = ImportGedcomBytes(text, "x.ged", store_, progress, options);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.ProblemCount, 1);
    EXPECT_TRUE(r.LogWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(locked / "IMPORT_ERR.TXT"));
    EXPECT_NE(store_.People.Find(1), nullptr);
}

TEST_F(GedcomImportTest, ReadsAFileFromDiskWithAByteOrderMark)
{
    const std::filesystem::path path = folder_ / "bom.ged";
    {
        // Binary mode keeps the CRLF line ends as written, and the inner block closes the file
        // before it is imported.
        std::ofstream out(path, std::ios::binary);
        // The three-byte UTF-8 mark stands before the first level number, so it has to be skipped
        // for 0 HEAD to be recognised. A hex escape runs on through any hex digits that follow it;
        // here a blank and the letter o end the escapes inside the names.
        out << "\xEF\xBB\xBF"
               "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Jos\xC3\xA9 /Mu\xC3\xB1oz/\r\n0 "
               "TRLR\r\n";
    }
    NullProgress progress;
    ASSERT_TRUE(ImportGedcomFile(path, store_, progress, RunOptions()).Ok());
    ASSERT_EQ(NamesOf(1).size(), 1u);
    EXPECT_EQ(NamesOf(1)[0]->Given, "Jos\xC3\xA9");
    EXPECT_EQ(NamesOf(1)[0]->Surname, "Mu\xC3\xB1oz");
}

TEST_F(GedcomImportTest, ProgressWindowOnlyForLargeFiles)
{
    class CountingProgress : public Progress
    {
      public:
        void Start(std::string_view, int maximum, bool canAbort) override
        {
            ++starts;
            max = maximum;
            abort = canAbort;
        }
        void SetText(std::string_view) override {}
        void SetPosition(int) override {}
        bool Aborted() const override { return false; }
        void Finish() override { ++finishes; }
        int starts = 0, finishes = 0, max = 0;
        // Starts as true, so the check below passes only if Start was called with canAbort false.
        bool abort = true;
    };
    // A note of many CONT lines, padded to the exact size.
    auto fileOfSize = [](size_t size) {
        std::string text = "0 HEAD\n0 @N1@ NOTE a\n";
        const std::string tail = "0 TRLR\n";
        const std::string line = "1 CONT " + std::string(92, 'x') + "\n";
        // A full line is 7 + 92 + 1 = 100 bytes. The loop stops with 101 to 200 bytes still to
        // fill, so the last line has room for its own 8 bytes. For 400,000: 21 + 3,998 * 100 =
        // 399,821 bytes, then 7 for the trailer, leaving 172, of which 164 are y.
        while (text.size() + line.size() + tail.size() + line.size() < size)
            text += line;
        const size_t left = size - text.size() - tail.size();
        text += "1 CONT " + std::string(left - 8, 'y') + "\n";
        return text + tail;
    };
    const GedcomImportOptions options = RunOptions();
    // The limit lies between these two sizes: exactly 400,000 bytes still shows no window, one
    // byte more does.
    for (size_t size : {size_t(400000), size_t(400001)}) {
        CountingProgress progress;
        const std::string text = fileOfSize(size);
        ASSERT_EQ(text.size(), size);
        ASSERT_TRUE(ImportGedcomBytes(text, "big.ged", store_, progress, options).Ok());
        EXPECT_EQ(progress.starts, size > 400000 ? 1 : 0);
        EXPECT_EQ(progress.finishes, progress.starts);
        if (progress.starts) {
            EXPECT_EQ(progress.max, 400);
            EXPECT_FALSE(progress.abort);
        }
    }
}

TEST(GedcomImportHelpers, AddressLinesAndFileTypes)
{
    struct Case
    {
        const char* address;
        const char* lines[5];
    };
    // Empty parts are skipped until the fifth line has text. From there on the parts are joined
    // with a comma and a blank, gaps included, so the second empty part in e|f||g shows as a
    // doubled comma, while the one before e in the last case leaves no trace.
    const Case cases[] = {
        {"", {"", "", "", "", ""}},
        {"a", {"a", "", "", "", ""}},
        {"||a||b|", {"a", "b", "", "", ""}},
        {"a|b|c|d|e|f||g", {"a", "b", "c", "d", "e, f, , g"}},
        {"a|b|c|d||e", {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        std::string lines[5];
        std::string* targets[5] = {&lines[0], &lines[1], &lines[2], &lines[3], &lines[4]};
        SpreadAddressLines(c.address, targets);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << c.address << " line " << i + 1;
    }
    // The ending is compared without regard to case, and a name without an ending gives an empty
    // type.
    EXPECT_EQ(MimeTypeFromFileName("C:\\Photos\\Ann.JPG"), "image/jpeg");
    EXPECT_EQ(MimeTypeFromFileName("/dev/zero"), "");
    EXPECT_EQ(MimeTypeFromFileName("scan.tif"), "image/tiff");
    EXPECT_EQ(MimeTypeFromFileName("noext"), "");
}

} // namespace
} // namespace kestrin
