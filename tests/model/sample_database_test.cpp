/*
 * Checks the example database in two ways. One test opens the shipped file and looks for the kinds
 * of record it is meant to show, such as a remarriage, an adoption and a date range. The other
 * builds the same data in code, saves it to a temporary folder and compares the two files as text,
 * leaving out the save date. A change to the builder therefore fails until the example is written
 * again.
 */
#include "model/database.h"
#include "support/sample_database.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

fs::path ExamplesFolder()
{
    // Without the variable the path is relative, so the test must then be run from the source
    // folder.
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source ? source : ".") / "examples";
}

TEST(SampleDatabase, LoadsWithoutErrorOrDuplicateId)
{
    Database db;
    const CommandResult result = db.Open(ExamplesFolder() / "sample.kvx");
    ASSERT_TRUE(result.Ok()) << result.Text();
    EXPECT_TRUE(db.DuplicateIds().empty());
    const RecordStore& store = db.Store();
    EXPECT_GE(store.People.size(), 24u);

    // The cases the sample is there to show.
    const auto& families = store.Families.Items();
    EXPECT_TRUE(std::any_of(families.begin(), families.end(), [](const auto& entry) {
        return entry.second.PartnerID == 0;
    })) << "a one-parent family";
    EXPECT_TRUE(std::any_of(families.begin(), families.end(), [&](const auto& entry) {
        const GenPerson* prime = store.People.Find(entry.second.PrimeID);
        const GenPerson* partner = store.People.Find(entry.second.PartnerID);
        // Find gives null for a partner id of 0, so both people are checked before their sexes are
        // compared.
        return prime && partner && prime->BirthSex == partner->BirthSex;
    })) << "a same-sex couple";
    std::map<RecordId, int> marriagesOf;
    for (const auto& [id, family] : families)
        ++marriagesOf[family.PrimeID];
    EXPECT_TRUE(std::any_of(marriagesOf.begin(), marriagesOf.end(), [](const auto& e) {
        return e.second > 1;
    })) << "a remarriage";
    // Each flag turns true once one record matches and then stays true.
    bool adoption = false, range = false, dual = false, userType = false, undated = false;
    for (const auto& [family, link] : store.ChildLinks.Items())
        adoption = adoption || link.Parent1Relation.Type == 1;
    for (const auto& [person, fact] : store.PersonalFacts.Items()) {
        range = range || fact.Date.Type == GenDate::Range;
        dual = dual || fact.Date.Type == GenDate::Dual;
        userType = userType || !fact.GetUserType().empty();
        undated = undated || fact.Date.SortValue == 0;
    }
    EXPECT_TRUE(adoption && range && dual && userType && undated);
    EXPECT_FALSE(store.Notes.empty());
    EXPECT_FALSE(store.Repositories.empty());
    // Must stop the test when it fails, since the next line reads the first source.
    ASSERT_FALSE(store.Sources.empty());
    EXPECT_NE(store.Sources.begin()->second.HolderID, 0u);
    for (const auto& [owner, attachment] : store.PersonalAttachments.Items())
        EXPECT_TRUE(fs::exists(ExamplesFolder() / attachment.Filename)) << attachment.Filename;
    EXPECT_FALSE(store.FamilyAttachments.empty());
}

// The file without the date it was last saved, which changes with every save.
std::string WithoutSaveDate(const std::string& text)
{
    // [^] also matches line breaks, which a dot would not, and the lazy *? stops at the nearest
    // closing tag. Just the first match is replaced, so the save date has to be the first EndDate
    // in the file; later ones are still compared.
    static const std::regex saveDate("<EndDate>[^]*?</EndDate>");
    return std::regex_replace(text, saveDate, "<EndDate/>",
                              std::regex_constants::format_first_only);
}

// The example is what the builder writes: regenerate it with
// scripts/make-sample-database after changing the builder.
TEST(SampleDatabase, ExampleMatchesItsBuilder)
{
    const fs::path dir = MakeTempDir("kestrin-sample");
    Database db;
    BuildSampleDatabase(db);
    ASSERT_TRUE(db.SaveAs(dir / "sample.kvx").Ok());
    EXPECT_EQ(WithoutSaveDate(ReadBytes(dir / "sample.kvx")),
              WithoutSaveDate(ReadBytes(ExamplesFolder() / "sample.kvx")))
        << "run scripts/make-sample-database";
    fs::remove_all(dir);
}

} // namespace
} // namespace kestrin
