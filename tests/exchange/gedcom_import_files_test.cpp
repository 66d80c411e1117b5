// Real GEDCOM files from other programs, the GEDCOM 5.5 torture tests among
// them.

#include "gedcom_import_fixture.h"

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

} // namespace
} // namespace kestrin
