/*
 * Checks the list of surnames with a spelling of their own and its use when surnames are
 * reformatted. The list keeps its rows sorted and answers look-ups regardless of A to Z case;
 * FindSurnameException scans the same rows and serves as the yardstick for Find. The last test
 * hands the list to a database and rewrites its surnames through an EditScope.
 */
#include "dialogs/surname_exceptions.h"

#include "model/display_names.h"
#include "model/display_texts.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

class SurnameExceptionsTest : public ::testing::Test
{
  protected:
    // Built anew for each test, so rows and the changed mark do not carry over.
    SurnameExceptions exceptions;
};

TEST_F(SurnameExceptionsTest, LookupFoldsOnlyAtoZAndMatchesTheListedScan)
{
    // The literal is split after \x89 because c is a hex digit and would otherwise be read as part
    // of the escape.
    exceptions.Load({"McDonald",
                     "\xC3\x89"
                     "cole",
                     "d'Arcy", "  ", "van Dyke"});
    struct Case
    {
        const char* Surname;
        const char* Expected;
    };
    // A match needs the whole surname: "McDonal" and "MacDonald" find nothing. An empty surname
    // finds nothing either, although a blank text was among those loaded.
    const Case cases[] = {
        {"MCDONALD", "McDonald"},
        {"mcdonald", "McDonald"},
        {"McDonald", "McDonald"},
        {"MacDonald", ""},
        {"McDonal", ""},
        {"D'ARCY", "d'Arcy"},
        // Accented capitals are not folded: É and é differ.
        {"\xC3\xA9"
         "cole",
         ""},
        {"\xC3\x89"
         "COLE",
         "\xC3\x89"
         "cole"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Surname);
        EXPECT_EQ(exceptions.Find(c.Surname), c.Expected);
        EXPECT_EQ(exceptions.Find(c.Surname), FindSurnameException(exceptions.Rows(), c.Surname));
    }
}

TEST_F(SurnameExceptionsTest, FirstRowInDisplayOrderWinsInBothDirections)
{
    exceptions.Load({"Van Dyke", "Adams", "van Dyke", "Zorn"});
    // The two spellings of Van Dyke are equal when case is folded and keep the order in which they
    // were loaded, so the first one is found.
    EXPECT_EQ(exceptions.Rows(),
              (std::vector<std::string>{"Adams", "Van Dyke", "van Dyke", "Zorn"}));
    EXPECT_EQ(exceptions.Find("VAN DYKE"), "Van Dyke");
    exceptions.SetAscending(false);
    EXPECT_EQ(exceptions.Rows().front(), "Zorn");
    // Turning the order may change which spelling comes first, so the expected value is taken from
    // the scan.
    EXPECT_EQ(exceptions.Find("VAN DYKE"), FindSurnameException(exceptions.Rows(), "VAN DYKE"));
    // An edit moves the row and the look-up follows at once.
    const int edited = exceptions.Edit(0, "  Adams-Zorn ");
    // Row 0 was "Zorn" in descending order. Edit trims the text, sorts the row in again and
    // returns its new index, which can differ from the one passed in.
    EXPECT_EQ(exceptions.Rows()[static_cast<size_t>(edited)], "Adams-Zorn");
    EXPECT_EQ(exceptions.Find("ZORN"), "");
    EXPECT_EQ(exceptions.Find("adams-zorn"), "Adams-Zorn");
}

TEST_F(SurnameExceptionsTest, ChangesAreCountedAndBlankTextsIgnored)
{
    exceptions.Load({"Smith"});
    exceptions.ClearChanged();
    // -1 reports a refused change, be it a blank text or a row that does not exist, and leaves the
    // changed mark alone.
    EXPECT_EQ(exceptions.Add("   "), -1);
    EXPECT_EQ(exceptions.Edit(0, ""), -1);
    EXPECT_EQ(exceptions.Edit(5, "Jones"), -1);
    EXPECT_FALSE(exceptions.Changed());
    // The result is the row where the trimmed text ended up: Abbot sorts before Smith.
    EXPECT_EQ(exceptions.Add(" Abbot "), 0);
    EXPECT_TRUE(exceptions.Changed());
    exceptions.ClearChanged();
    exceptions.Add("Smith"); // duplicates are allowed
    EXPECT_EQ(exceptions.Rows().size(), 3u);
    exceptions.ClearChanged();
    exceptions.Remove(0);
    EXPECT_TRUE(exceptions.Changed());
    EXPECT_EQ(exceptions.Find("abbot"), "");
}

TEST_F(SurnameExceptionsTest, ReformatAllSurnamesInEachAppearance)
{
    exceptions.Load({"McDonald"});
    struct Case
    {
        int Format;
        const char* Smith;
    };
    // Format 0 gives capitals, 1 a leading capital, and 2 leaves the surname as typed. The unknown
    // -1 acts like 0.
    for (const Case c : {Case{0, "SMITH"}, Case{1, "Smith"}, Case{2, "sMiTh"}, Case{-1, "SMITH"}}) {
        SCOPED_TRACE(c.Format);
        RecordStore store;
        StoreBuilder builder(store);
        builder.Person("Ann", "sMiTh");
        builder.Person("Bob", "MCDONALD");
        builder.Person("Cy", "macdonald");
        Database db;
        db.ReplaceContents(store);
        // Cleared so that the later check on Modified can only be met by the reformatting.
        db.SetModified(false);
        InstallSurnameExceptions(db, exceptions);
        {
            EditScope scope(db);
            // Even format 2 changes something, since "MCDONALD" becomes "McDonald" in every
            // appearance.
            EXPECT_GT(ReformatAllSurnames(scope, c.Format, db.Display().Exceptions), 0);
        }
        EXPECT_TRUE(db.Modified());
        std::vector<std::string> surnames;
        for (const auto& [id, name] : db.Store().Names)
            surnames.push_back(name.Surname);
        // "macdonald" resembles the exception but is not on the list, so it follows the format
        // like an ordinary surname.
        const std::string mac = c.Format == 1   ? "Macdonald"
                                : c.Format == 2 ? "macdonald"
                                                : "MACDONALD";
        EXPECT_EQ(surnames, (std::vector<std::string>{c.Smith, "McDonald", mac}));
    }
    // Surnames already in the appearance change nothing.
    Database db;
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Person("Ann", "SMITH");
    }
    db.SetModified(false);
    {
        EditScope scope(db);
        // Nothing differs, so the count is 0, and an EditScope without a change must not mark the
        // database modified.
        EXPECT_EQ(ReformatAllSurnames(scope, 0, {}), 0);
    }
    EXPECT_FALSE(db.Modified());
}

} // namespace
