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
        GedcomImportOptions options;
        options.Log = log_.get();
        return ImportGedcomFile(TestData() / name, store_, progress, options);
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

// A file read on several threads gives the store and the log that one
// thread gives: the same records under the same numbers, and the same
// problems in the same order.
TEST_F(GedcomFilesTest, SplitReadingImportsTheSameStoreAndLog)
{
    std::ifstream in(TestData() / "royal92.ged", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A few lines the import logs, in the middle and near the end.
    bytes.insert(bytes.find("\n0 ", bytes.size() / 2) + 1, "0 @I9001@ INDI\n1 ZZZZ odd\n");
    bytes.insert(bytes.find("\n0 ", bytes.size() * 9 / 10) + 1, "0 BOGUS\n1 DATE 30 FEB\n");
    auto importWith = [&](size_t threads, const std::string& name) {
        fs::create_directories(folder_ / name);
        GedcomImportLog log(folder_ / name / "IMPORT_ERR.TXT");
        GedcomImportOptions options;
        options.Log = &log;
        options.TreeSplit = {0, threads};
        RecordStore store;
        NullProgress progress;
        const GedcomImportResult result =
            ImportGedcomBytes(bytes, "royal.ged", store, progress, options);
        EXPECT_TRUE(result.Ok());
        EXPECT_GT(result.ProblemCount, 0);
        const fs::path saved = folder_ / name / "store.kvx";
        EXPECT_TRUE(SaveDatabaseXml(saved, store, store.Header, false));
        return std::pair(ReadBytes(saved), ReadBytes(log.Path()));
    };
    const auto [oneStore, oneLog] = importWith(1, "one");
    const auto [splitStore, splitLog] = importWith(4, "split");
    EXPECT_GT(oneStore.size(), 100000u);
    EXPECT_EQ(splitStore, oneStore);
    EXPECT_EQ(splitLog, oneLog);
}

} // namespace
} // namespace kestrin
