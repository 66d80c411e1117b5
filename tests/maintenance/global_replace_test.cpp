/*
 * Checks replacing text at two levels. ReplaceInText changes one string in place and returns the
 * number of replacements; PerformGlobalReplace works through the record kinds and fields chosen in
 * the options, counts replacements and changed records, and writes and opens a log. The
 * GlobalReplace fixture builds a small database with the search word in six kinds of record,
 * clears the modified flag and sets a search that tests adjust before the run.
 */
#include "maintenance/global_replace.h"

#include "maintenance/recording_opener.h"
#include "model/progress.h"
#include "model/services.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct TextCase
{
    const char* Text;
    const char* Search;
    const char* Replacement;
    bool MatchCase;
    bool WholeWords;
    const char* Expected;
    int Count;
};

TEST(ReplaceInText, ReplacesLeftToRightWithoutSearchingInsertedText)
{
    // In "<b>bold</b> b" the 3 hits are both tags and the last word, while the b of "bold" has a
    // letter after it. In "--" the first hit turns into "a", which is then the left neighbour of
    // the second, so that one is no whole word: "a-", count 1. In "Oak oak OAK" the middle word
    // already reads as the replacement, which leaves 2.
    const TextCase cases[] = {
        // A replacement holding the search text does not repeat.
        {"ab ab", "ab", "abab", true, true, "abab abab", 2},
        {"Ann Annette", "Ann", "Jo", true, true, "Jo Annette", 1},
        {"Ann Annette", "Ann", "Jo", true, false, "Jo Joette", 2},
        {"Ann", "ann", "X", true, false, "Ann", 0},
        {"Ann", "ann", "X", false, false, "X", 1},
        {"a b a", "a", "", true, true, " b ", 2},
        {"hello", "xyz", "q", false, false, "hello", 0},
        {"", "a", "b", false, false, "", 0},
        // Markup tags are part of a stored note.
        {"<b>bold</b> b", "b", "strong", true, true, "<strong>bold</strong> strong", 3},
        // Letters beyond ASCII are word characters and fold their case.
        {"Zoë Zoëlle éAnn", "zoë", "Z", false, true, "Z Zoëlle éAnn", 1},
        {"éAnn Ann", "Ann", "X", true, true, "éAnn X", 1},
        {"ÉCOLE école", "école", "x", false, false, "x x", 2},
        {"a_b a1 a", "a", "z", true, true, "a_b a1 z", 1},
        // The left neighbour is the text as changed so far.
        {"--", "-", "a", true, true, "a-", 1},
        // What already reads as the replacement is not replaced; found
        // without regard to case, another case is a change.
        {"Oak oak", "Oak", "Oak", true, true, "Oak oak", 0},
        {"Oak oak OAK", "oak", "oak", false, true, "oak oak oak", 2},
        {"Oak oak", "oak", "Oak", false, true, "Oak Oak", 1},
    };
    for (const TextCase& c : cases) {
        std::string text = c.Text;
        EXPECT_EQ(ReplaceInText(text, c.Search, c.Replacement, c.MatchCase, c.WholeWords), c.Count)
            << c.Text << " / " << c.Search;
        EXPECT_EQ(text, c.Expected) << c.Text << " / " << c.Search;
    }
}

// Keeps just the maximum and the last position, enough to tell how far the walk over the records
// went.
class PositionProgress final : public Progress
{
  public:
    void Start(std::string_view, int maximum, bool) override { Maximum = maximum; }
    void SetText(std::string_view) override {}
    void SetPosition(int position) override { Position = position; }
    bool Aborted() const override { return false; }
    void Finish() override {}
    int Maximum = 0;
    int Position = 0;
};

class GlobalReplace : public testing::Test
{
  protected:
    GlobalReplace()
    {
        home = UseTempHome("kestrin-replace");
        Build();
        db.SetModified(false);
        options.Search = "Oak";
        // The %s must come out unchanged in records and log; it would be misread if a replaced
        // text were used as a format string.
        options.Replacement = "Elm %s";
    }

    void Build()
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        // "Oakley" is a hit only when whole words are not asked for.
        john = b.Man("John", "Oakley");
        mary = b.Woman("Mary", "Oak");
        const RecordId family = b.Family(john, mary);
        b.Fact(john, 5, {}, "Oak Hill");
        GenFact& own = b.Fact(john, 39, {}, "Oak Lane");
        // A fact type of the user's own keeps its name inside the detail, between ##_USERTYPE= and
        // _##, and the real detail follows. Both parts hold the search word, and the % signs are
        // plain text.
        own.Detail = "##_USERTYPE=50% Oak census_##Oak 10%";
        b.FamilyFact(family, 1, {}, "Oak Church");
        b.Note("An <b>Oak</b> tree, oak leaves");
        b.Source("Oak records");
        b.Attachment(john, "oak.jpg").Detail = "Oak";
        // Two hits in one record keep the number of replacements apart from the number of records.
        scope.Store().Repositories.Find(b.Repository("Oak Library"))->AddressLine3 = "Oak Street";
    }

    const RecordStore& Store() const { return db.Store(); }
    const GenFact& FactOf(RecordId person, int type) const
    {
        for (const auto& [key, fact] : Store().PersonalFacts.Range(person))
            if (fact.Type == type)
                return fact;
        // Throwing makes a missing fact fail the test, as there is nothing a reference could point
        // to.
        throw std::logic_error("no fact");
    }

    std::filesystem::path home;
    Database db;
    RecordId john = 0;
    RecordId mary = 0;
    ReplaceOptions options;
    RecordingOpener opener;
};

TEST_F(GlobalReplace, RenamesOwnFactTypesOnlyAndKeepsTheMarker)
{
    // The mask has one bit for each field: 1 is the type name and 4 the detail. Bit 2 is left out,
    // so the place "Oak Lane" stays.
    options.Masks[ReplaceFacts] = 1 | 4;
    PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(FactOf(john, 39).Detail, "##_USERTYPE=50% Elm %s census_##Elm %s 10%");
    EXPECT_EQ(FactOf(john, 39).GetUserType(), "50% Elm %s census");
    EXPECT_EQ(FactOf(john, 39).Place, "Oak Lane");

    // A built-in type is never renamed, whatever its label holds.
    options.Search = "Birth";
    options.Masks[ReplaceFacts] = 1;
    const ReplaceResult none = PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(none.Replacements, 0);
    // The detail stays empty: no type marker is written into a fact of a built-in type.
    EXPECT_EQ(FactOf(john, 5).Detail, "");
}

TEST_F(GlobalReplace, WritesItsLogExactly)
{
    // Kinds has one bit for each kind of record, set as 1 << kind, and 63 sets the lowest six.
    // Masks is indexed by kind and holds the field bits, here enough to reach every field in the
    // data with the word.
    options.Kinds = 63;
    options.Masks = {15, 7, 1, 15, 1, 7};
    options.WholeWords = false;
    PositionProgress progress;
    const ReplaceResult result = PerformGlobalReplace(db, options, opener, &progress);
    // Oakley, Oak; Oak Hill; type, place and detail of the own fact; Oak
    // Church; Oak and oak are told apart in the note; the source; the
    // attachment; the repository's name and third address line.
    EXPECT_EQ(result.Replacements, 12);
    // Two names, three facts with the family's, and one each of note, source, attachment and
    // repository make 9. The own fact has two hits more and the repository one, hence 12
    // replacements.
    EXPECT_EQ(result.ChangedRecords, 9);
    // The 9 records and one more make 10, and the position ends at 9.
    EXPECT_EQ(progress.Maximum, 1 + 2 + 3 + 1 + 1 + 1 + 1);
    EXPECT_EQ(progress.Position, progress.Maximum - 1);
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(Store().Repositories.begin()->second.AddressLine3, "Elm %s Street");
    EXPECT_EQ(Store().Notes.begin()->second.Detail, "An <b>Elm %s</b> tree, oak leaves");

    ASSERT_EQ(opener.Files, std::vector<std::filesystem::path>{ReplaceLogPath()});
    // Each changed record gives one line that shows it after the change. "Birth" is listed for its
    // place, which the line does not show. The own type appears in lower case though the stored
    // name keeps "Elm", and the note appears without its tags.
    EXPECT_EQ(ReadBytes(ReplaceLogPath()),
              "Log of global search-and-replace changes\r\n"
              "========================================\r\n"
              "Search text: Oak\r\n"
              "Replacement text: Elm %s\r\n"
              "Options: Match case, any occurrence\r\n"
              "Total number of replacements: 12\r\n"
              "Number of records changed: 9\r\n"
              "==============================================\r\n"
              "Summaries of all records that recorded changes\r\n"
              "NOTE: Actual changes are NOT necessarily shown\r\n"
              "==============================================\r\n"
              "* Name: Elm %sley, John [1]\r\n"
              "* Name: Elm %s, Mary [2]\r\n"
              "* \"Birth\" fact for Elm %sley, John [1]\r\n"
              "* \"50% elm %s census\" fact for Elm %sley, John [1]\r\n"
              "* \"Celebrant\" fact for Elm %sley, John & Elm %s, Mary [FID:1]\r\n"
              "* Note ID 1 (Detail: An Elm %s tree, oak leaves)\r\n"
              "* Source ID 1 (Title: Elm %s records)\r\n"
              "* Personal attachment [PID:1] (Detail: Elm %s)\r\n"
              "* Repository ID 1 (Name: Elm %s Library)\r\n");
}

TEST_F(GlobalReplace, CountsEveryReplacementButEachRecordOnce)
{
    options.Kinds = 1 << ReplaceRepositories;
    options.Masks[ReplaceRepositories] = 7;
    ReplaceResult result = PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(result.Replacements, 2);
    EXPECT_EQ(result.ChangedRecords, 1);

    // Without a log nothing is counted in C and nothing written.
    std::filesystem::remove(ReplaceLogPath());
    options.LogChanges = false;
    // The repository now reads "Elm %s", so this run searches for what the first one left there.
    options.Search = "Elm";
    options.Replacement = "Ash";
    result = PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(result.Replacements, 2);
    EXPECT_EQ(result.ChangedRecords, 0);
    EXPECT_EQ(result.LogBody, "");
    EXPECT_FALSE(std::filesystem::exists(ReplaceLogPath()));
    EXPECT_EQ(opener.Files.size(), 1u);
}

TEST_F(GlobalReplace, AMaskOfNothingOrNoHitChangesNothing)
{
    int notices = 0;
    // Counts the notices the database sends, to show that a run without replacements sends none.
    Subscription listening = db.Subscribe([&](const ChangeNotice&) { ++notices; });
    PositionProgress progress;
    options.Kinds = 63;
    options.Masks = {0, 0, 0, 0, 0, 0};
    ReplaceResult result = PerformGlobalReplace(db, options, opener, &progress);
    EXPECT_EQ(result.Replacements, 0);
    EXPECT_EQ(progress.Position, 9); // every record walked

    options.Masks = {15, 7, 1, 15, 1, 7};
    options.Search = "Birch";
    result = PerformGlobalReplace(db, options, opener, &progress);
    EXPECT_EQ(result.Replacements, 0);
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(opener.Files.empty());
    EXPECT_FALSE(std::filesystem::exists(ReplaceLogPath()));
    EXPECT_EQ(ReplaceCountText(0), "0 replacements done");
    EXPECT_EQ(ReplaceCountText(1), "1 replacement done");
}

// Replacing a text by itself finds it everywhere and changes, logs and
// counts nothing; the window then says there is nothing to replace.
TEST_F(GlobalReplace, ATextReplacedByItselfChangesNothing)
{
    int notices = 0;
    Subscription listening = db.Subscribe([&](const ChangeNotice&) { ++notices; });
    options.Kinds = 63;
    options.Masks = {15, 7, 1, 15, 1, 7};
    options.Replacement = options.Search;
    ReplaceResult result = PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(result.Replacements, 0);
    EXPECT_EQ(result.ChangedRecords, 0);
    // Hits that already read as the replacement go to Unchanged and not to Replacements, which
    // lets the text below tell this case from a search without hits.
    EXPECT_GT(result.Unchanged, 5);
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(std::filesystem::exists(ReplaceLogPath()));
    EXPECT_EQ(ReplaceCountText(result),
              "Nothing to replace: the text found\nalready reads as the replacement");

    // Found without regard to case, only the note's "oak" changes.
    options.MatchCase = false;
    // The replacement is still "Oak" from above, so hits that read so already are passed over.
    options.Search = "OAK";
    result = PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(result.Replacements, 1);
    EXPECT_EQ(result.ChangedRecords, 1);
    EXPECT_EQ(Store().Notes.begin()->second.Detail, "An <b>Oak</b> tree, Oak leaves");
    EXPECT_EQ(ReplaceCountText(result), "1 replacement done");
}

TEST_F(GlobalReplace, ALogThatCannotBeWrittenIsReportedWithItsPath)
{
    ScriptedMessages messages;
    db.UseServices(Services().Use(messages));
    // Opening a folder as a file for writing fails, which brings about the error without changing
    // permissions.
    std::filesystem::create_directories(ReplaceLogPath()); // a folder in its place
    const ReplaceResult result = PerformGlobalReplace(db, options, opener);
    EXPECT_EQ(result.Replacements, 3);
    EXPECT_TRUE(db.Modified()); // the replacements stand
    // The whole run gives one message, and a log that was not written is not opened either.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.LastText().find(ReplaceLogPath().string()), std::string::npos);
    EXPECT_TRUE(opener.Files.empty());
}

} // namespace
} // namespace kestrin
