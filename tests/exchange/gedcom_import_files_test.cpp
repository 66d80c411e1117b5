// Real GEDCOM files from other programs, the GEDCOM 5.5 torture tests among
// them.

#include "gedcom_import_fixture.h"

#include "model/database_file.h"
#include "support/test_helpers.h"

#include <algorithm>
#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

fs::path TestData()
{
    return fs::path(KESTRIN_TESTDATA_DIR) / "gedcom";
}

class GedcomFilesTest : public GedcomImportTest
{
  protected:
    GedcomImportResult ImportFile(const std::string& name)
    {
        NullProgress progress;
        return ImportGedcomFile(TestData() / name, store_, progress, RunOptions());
    }
    // The person with a name of these given names and surname, or null.
    const GenPerson* PersonNamed(std::string_view given, std::string_view surname) const
    {
        for (const auto& [key, name] : store_.Names.Items()) {
            if (name.Given == given && name.Surname == surname)
                return store_.People.Find(name.PersonID);
        }
        return nullptr;
    }
    bool AnyNoteContains(std::string_view text) const
    {
        return std::any_of(store_.Notes.begin(), store_.Notes.end(), [&](const auto& entry) {
            return entry.second.Detail.find(text) != std::string::npos;
        });
    }
};

TEST_F(GedcomFilesTest, EveryFileImports)
{
    int files = 0;
    for (const auto& entry : fs::directory_iterator(TestData())) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (ext != ".ged")
            continue;
        ++files;
        const GedcomImportResult r = ImportFile(entry.path().filename().string());
        EXPECT_TRUE(r.Ok()) << entry.path();
        if (entry.path().filename() != "MINIMAL555.GED") {
            EXPECT_FALSE(store_.People.empty()) << entry.path();
        }
        EXPECT_EQ(store_.CheckIndexes(), "") << entry.path();
    }
    EXPECT_GE(files, 10);
}

TEST_F(GedcomFilesTest, TortureTestPeopleFamiliesAndTextsArrive)
{
    for (const char* file : {"TGC551LF.ged", "TGC551.ged", "TGC55C.ged", "TGC55CLF.ged"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(ImportFile(file).Ok());
        const GenPerson* joseph = PersonNamed("Joseph Tag", "Torture");
        ASSERT_NE(joseph, nullptr);
        EXPECT_EQ(joseph->BirthSex, 1);
        const GenName* first = &store_.Names.Range(joseph->ID).begin()->second;
        EXPECT_EQ(first->Title, "Prof.");
        EXPECT_EQ(first->Suffix, "Jr.");
        EXPECT_EQ(first->Familiar, "Joe");
        EXPECT_NE(first->SourceID, 0u);
        EXPECT_NE(first->NoteID, 0u);
        EXPECT_TRUE(first->IsPreferred);

        const GenPerson* chris = PersonNamed("Chris Locked", "Torture");
        ASSERT_NE(chris, nullptr);
        EXPECT_TRUE(chris->IsPrivate);
        const GenPerson* sandy = PersonNamed("Sandy Privacy", "Torture");
        ASSERT_NE(sandy, nullptr);
        EXPECT_TRUE(sandy->IsPrivate);
        // Chris is a child of a family of the file.
        EXPECT_EQ(store_.LinksOfChild(chris->ID).size(), 1u);

        // Joseph and Mary First Jones are a couple.
        const GenPerson* mary = PersonNamed("Mary First", "Jones");
        ASSERT_NE(mary, nullptr);
        bool couple = false;
        for (const GenFamily* f : store_.FamiliesOfPartner(joseph->ID))
            couple |= f->PrimeID == mary->ID || f->PartnerID == mary->ID;
        EXPECT_TRUE(couple);

        EXPECT_NE(PersonNamed("Charlie Accented", "ANSEL"), nullptr);
        EXPECT_TRUE(AnyNoteContains("Comments on \"Joseph Tag Torture\" INDIVIDUAL Record."));
        EXPECT_FALSE(store_.Sources.empty());
        EXPECT_FALSE(store_.Repositories.empty());
        EXPECT_FALSE(store_.PersonalAttachments.empty());
    }
}

TEST_F(GedcomFilesTest, Utf16FilesReadLikeTheirEightBitTwin)
{
    ASSERT_TRUE(ImportFile("555SAMPLE.GED").Ok());
    const size_t people = store_.People.size();
    const size_t names = store_.Names.size();
    ASSERT_GT(people, 0u);
    for (const char* file : {"555SAMPLE16BE.GED", "555SAMPLE16LE.GED"}) {
        ASSERT_TRUE(ImportFile(file).Ok()) << file;
        EXPECT_EQ(store_.People.size(), people) << file;
        EXPECT_EQ(store_.Names.size(), names) << file;
    }
    EXPECT_NE(PersonNamed("Robert Eugene", "Williams"), nullptr);
}

TEST_F(GedcomFilesTest, LargerFileKeepsItsNumbers)
{
    ASSERT_TRUE(ImportFile("royal92.ged").Ok());
    EXPECT_EQ(store_.People.size(), 3010u);
    EXPECT_NE(store_.People.Find(1), nullptr);
    EXPECT_NE(store_.People.Find(3010), nullptr);
    EXPECT_EQ(store_.CheckIndexes(), "");
}

// Where two texts part, with a little of each from there; empty when they
// are the same (a full comparison of texts this long is too much to show).
std::string FirstDifference(std::string_view a, std::string_view b)
{
    if (a == b)
        return {};
    const size_t at = static_cast<size_t>(
        std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
        a.begin());
    return "at " + std::to_string(at) + ": \"" + std::string(a.substr(at, 80)) + "\" / \"" +
           std::string(b.substr(at, 80)) + "\"";
}

// Records that reach every step the calling thread takes for a worker: links
// that make notes and sources or add to them, shared and unused media, child
// links from both sides, adoptions, titles, repeated labels, faulty lines,
// and lines logged as the records are made, by kinds of records made apart.
std::string KnottyRecords(int i)
{
    std::string text = R"(0 @N{n}@ NOTE A shared note {n}
1 CONT second line
0 @S{n}@ SOUR
1 TITL Source {n}
1 REPO @R{n}@
2 CALN shelf {n}
0 @R{n}@ REPO
1 NAME Archive {n}
0 @M{n}@ OBJE
1 FILE photo{n}.jpg
1 TITL Photo {n}
1 ZZZZ odd
0 @M{n}x@ OBJE
1 FORM gif
0 @M{n}u@ OBJE
1 FILE unused.jpg
0 @X{n}@ INDI
1 NAME Ann /Test{n}/
2 NOTE inline name note
2 SOUR @S{n}@
3 PAGE p. {n}
3 QUAY 2
2 SOUR second source on the name
1 TITL Duchess
1 SEX F
1 BIRT
2 DATE 30 FEB 1900
2 PLAC Somewhere
2 SOUR inline citation {n}
3 TEXT cited text
2 NOTE @N{n}@
2 NOTE second note
1 _MDCL cough
1 OBJE @M{n}@
1 OBJE @M{n}@
1 OBJE
2 FILE inline{n}.png
1 OBJE
2 TITL no file
1 NOTE inline person note {n}
2 CONC  more
1 SOUR @S{m}@
2 PAGE 12
1 FAMC @Y{n}@
2 PEDI adopted
2 NOTE link note
1 ADOP
2 FAMC @Y{n}@
3 ADOP BOTH
1 FAMS @Y{n}@
1 RESN locked
0 @X{n}b@ INDI
1 NAME Bob /Test{n}/
1 SEX M
1 SOUR @S{n}@
2 DATA
3 DATE 2 MAR 1902
2 PAGE
1 FAMS @Y{n}@
1 FAMC @Y{n}@
2 PEDI foster
0 @Y{n}@ FAM
1 HUSB @X{n}b@
1 WIFE @X{n}@
1 CHIL @X{n}@
2 _FREL Natural
1 CHIL @X{n}b@
1 MARR
2 DATE ABT 1920
2 NOTE marriage note
1 NOTE family note
1 NOTE @N{n}@
1 OBJE @M{n}x@
1 SOUR @S{n}@
2 DATA
3 TEXT data text
3 DATE 31 FEB 1901
3 ZZZZ odd
0 @X{n}@ INDI
1 NAME Duplicate /Label/
1 ZZZZ in a repeated label
1 FAMS @Y{n}c@
0 @X{n}c@ INDI
1 NAME Carl /Test{n}/
1 FAMS @Y{n}c@
1 FAMC @Q{n}@
0 @Y{n}c@ FAM
1 HUSB @Y{n}@
1 CHIL @Q{n}@
1 MARR
2 DATE 1900
2 PLAC A
2 DATE 1901
2 PLAC B
1 SOUR @S{n}@
2 DATA
3 DATE 3 MAR 1903
0 @N{n}z@ NOTE A note with a line logged as the records are made
1 ZZZZ odd
0 @Y{n}@ FAM
1 ZZZZ in a repeated family label
0 SUBN
1 ZZZZ x
0 BOGUS{n}
)";
    // {n} is this block's number, {m} the next block's (the last one names
    // a source that no block has).
    for (const auto& [marker, number] : {std::pair("{n}", i), std::pair("{m}", i + 1)}) {
        for (size_t at; (at = text.find(marker)) != std::string::npos;)
            text.replace(at, 3, std::to_string(number));
    }
    return text;
}

// A file read on several threads gives the store and the log that one
// thread gives: the same records under the same numbers, and the same
// problems in the same order, whether its lines or its records are read on
// several threads.
TEST_F(GedcomFilesTest, SplitReadingImportsTheSameStoreAndLog)
{
    std::ifstream in(TestData() / "royal92.ged", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A few lines the import logs, in the middle and near the end.
    bytes.insert(bytes.find("\n0 ", bytes.size() / 2) + 1, "0 @I9001@ INDI\n1 ZZZZ odd\n");
    bytes.insert(bytes.find("\n0 ", bytes.size() * 9 / 10) + 1, "0 BOGUS\n1 DATE 30 FEB\n");
    for (int i = 1; i <= 16; ++i)
        bytes.insert(bytes.find("\n0 ", bytes.size() * i / 17) + 1, KnottyRecords(i));
    auto importWith = [&](size_t lineThreads, size_t recordThreads, size_t giveBackStep,
                          const std::string& name) {
        fs::create_directories(folder_ / name);
        GedcomImportLog log(folder_ / name / "IMPORT_ERR.TXT");
        GedcomImportOptions options = RunOptions();
        options.Log = &log;
        options.TreeSplit = {0, lineThreads};
        options.RecordSplit = {0, recordThreads};
        options.GiveBackStep = giveBackStep;
        RecordStore store;
        NullProgress progress;
        const GedcomImportResult result =
            ImportGedcomBytes(bytes, "royal.ged", store, progress, options);
        EXPECT_TRUE(result.Ok());
        EXPECT_GT(result.ProblemCount, 0);
        EXPECT_EQ(store.CheckIndexes(), "");
        const fs::path saved = folder_ / name / "store.kvx";
        EXPECT_TRUE(SaveDatabaseXml(saved, store, store.Header, false, clock_));
        return std::pair(ReadBytes(saved), ReadBytes(log.Path()));
    };
    constexpr size_t step = size_t(1) << 20;
    const auto [oneStore, oneLog] = importWith(1, 1, step, "one");
    EXPECT_GT(oneStore.size(), 100000u);
    // Lines that only the whole file can tell are not kept, named wherever
    // the records were read.
    for (const char* text :
         {"PARTNER FROM ONE SIDE", "@Q1@ names no family", "@Y1@ names no person",
          "an earlier record has this person's identifier @X1@",
          "the source keeps the date \"2 MAR 1902\"", "a later PLAC line"})
        EXPECT_NE(oneLog.find(text), std::string::npos) << text;
    // Lines given back after every record: by the calling thread, or by
    // workers while they read.
    const struct
    {
        size_t LineThreads, RecordThreads, GiveBackStep;
    } cases[] = {{4, 1, step}, {1, 2, step}, {4, 5, step}, {1, 1, 0}, {4, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.LineThreads << " " << c.RecordThreads << " " << c.GiveBackStep);
        const auto [store, log] =
            importWith(c.LineThreads, c.RecordThreads, c.GiveBackStep, "split");
        EXPECT_EQ(FirstDifference(store, oneStore), "");
        EXPECT_EQ(FirstDifference(log, oneLog), "");
    }
}

} // namespace
} // namespace kestrin
