/*
 * Hands ready-made dialog results to the follow-up functions and compares what they return or what
 * they change in the database, so no window is opened. Tests that only look records up use a bare
 * RecordStore; those that change data use a Database filled through Fill, whose modified flag
 * starts clear. After that, Modified() speaks for the tested call alone. Questions are answered by
 * ScriptedMessages, which ServicesInUse puts in force beforehand, and programs or files to open
 * end up in RecordingOpener.
 */
#include "mainwindow/command_followups.h"

#include "mainwindow/file_commands.h"
#include "model/access.h"
#include "model/person_clip.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Runs build on the store inside an edit scope and then clears the modified flag. The inner block
// ends the scope first, so nothing the scope does on closing can set the flag again.
void Fill(Database& db, const std::function<void(StoreBuilder&)>& build)
{
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        build(b);
    }
    db.SetModified(false);
}

// A record comes up only if the dialog ended with OK and the record, or the owner of the chosen
// name, is still stored. In the other rows the result is page None with id 0, not the id that was
// asked for.
TEST(ListFollowUps, OnlyAnOkChoiceOfAStoredRecordComesUp)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId john = b.Man("John", "Smith");
    const RecordId family = b.Family(john, 0);
    const GenName& name = b.Name(john, "Jack", "Smith");
    // This name was never put in the store and its owner 77 does not exist. The pointer is valid,
    // so the row "names: owner gone" tests the search for the person and not the null check.
    GenName orphan;
    orphan.PersonID = 77;
    const GenAttach& attachment = b.Attachment(family, "a.jpg", true);

    using P = BringUp::Page;
    using T = BringUp::Tab;
    // People and families are numbered separately, so john and family can have the same number.
    // The page kind is therefore compared along with the id.
    struct Case
    {
        const char* Name;
        BringUp Result;
        P Kind;
        RecordId Id;
        T Tab;
    };
    // The follow-ups run while this table is being built; the loop below only compares. Id 99
    // belongs to no record.
    const Case cases[] = {
        {"people: OK, nothing chosen", PeopleListFollowUp(store, {true, 0}), P::None, 0, T::First},
        {"people: cancelled", PeopleListFollowUp(store, {false, john}), P::None, 0, T::First},
        {"people: gone", PeopleListFollowUp(store, {true, 99}), P::None, 0, T::First},
        {"people: chosen", PeopleListFollowUp(store, {true, john}), P::Person, john, T::First},
        {"families: chosen", FamilyListFollowUp(store, {true, family}), P::Family, family,
         T::First},
        {"families: gone", FamilyListFollowUp(store, {true, 99}), P::None, 0, T::First},
        {"names: chosen", NamesListFollowUp(store, {true, &name}), P::Person, john, T::Names},
        {"names: owner gone", NamesListFollowUp(store, {true, &orphan}), P::None, 0, T::First},
        {"names: OK, nothing chosen", NamesListFollowUp(store, {true, nullptr}), P::None, 0,
         T::First},
        {"attachment of a family", AttachmentsListFollowUp(store, {true, &attachment, true}),
         P::Family, family, T::Attachments},
        {"attachment cancelled", AttachmentsListFollowUp(store, {false, &attachment, true}),
         P::None, 0, T::First},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Result.Kind, c.Kind);
        EXPECT_EQ(c.Result.Id, c.Id);
        EXPECT_EQ(c.Result.OnTab, c.Tab);
    }
}

// The tag says which page is in front: 1 lets the person row through, 2 the family row, and 0
// neither. A row of -1 means no selection. The last case, person -1 and family 4 with tag 1, gives
// -1 twice: the family row does not stand in for a missing person row.
TEST(ListFollowUps, PlacesJumpSelectsTheRowOfThePageInFront)
{
    struct Case
    {
        int Person, Family, Tag, PersonRow, FamilyRow;
    };
    const Case cases[] = {{3, 5, 1, 3, -1},
                          {3, 5, 2, -1, 5},
                          {-1, -1, 1, -1, -1},
                          {3, 5, 0, -1, -1},
                          {-1, 4, 1, -1, -1}};
    for (const Case& c : cases) {
        const FactRowJump jump = PlacesJumpRows(c.Person, c.Family, c.Tag);
        EXPECT_EQ(jump.PersonRow, c.PersonRow);
        EXPECT_EQ(jump.FamilyRow, c.FamilyRow);
    }
}

// With people one, two and three, the fallback for two is three, and for three, which has nobody
// above it, it is two. A person who is alone in the store has no fallback and gives 0.
TEST(MergeFollowUp, FallbackIsNextHigherElseNextLower)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId one = b.Man("A", "A"), two = b.Man("B", "B"), three = b.Man("C", "C");
    EXPECT_EQ(MergeFallbackPerson(store, two), three);
    EXPECT_EQ(MergeFallbackPerson(store, three), two);
    EXPECT_EQ(PersonAfterMerge(store, one, three), one);
    // With two gone, the second argument three is the answer. Once three is gone as well the
    // answer is 0, although one is still stored: only the two ids passed in are considered.
    DeletePerson(store, two, true);
    EXPECT_EQ(PersonAfterMerge(store, two, three), three);
    DeletePerson(store, three, true);
    EXPECT_EQ(PersonAfterMerge(store, two, three), 0u);

    RecordStore single;
    const RecordId only = StoreBuilder(single).Man("D", "D");
    EXPECT_EQ(MergeFallbackPerson(single, only), 0u);
}

// Two people and their family, with a choice whose id maker logs each call. The maker holds a
// pointer to this object, so a fixture must stay where it was made and not be copied.
struct UserIdFixture
{
    Database db;
    RecordId first = 0, second = 0, family = 0;
    std::vector<std::string> calls;
    UserIdChoice choice;
    UserIdFixture(bool overwrite)
    {
        Fill(db, [&](StoreBuilder& b) {
            first = b.Man("A", "A");
            second = b.Man("B", "B");
            family = b.Family(first, second);
        });
        {
            EditScope scope(db);
            // Only the first person starts with an id, so the log shows whether filled ids are
            // skipped or replaced.
            scope.Edit(*FindPersonById(db.Store().People, first)).UserID = "kept";
        }
        // The edit above ran in a scope of its own after Fill had finished, so the flag has to be
        // cleared once more.
        db.SetModified(false);
        choice.Ok = true;
        choice.Overwrite = overwrite;
        // Gives an id made of the record's kind and number, such as "P2" or "F1", which makes the
        // log show both who was asked for and in what order.
        choice.MakeUserID = [this](RecordId id, bool isFamily) {
            calls.push_back((isFamily ? "F" : "P") + std::to_string(id));
            return calls.back();
        };
    }
    std::string UserIdOf(RecordId person) const
    {
        return FindPersonById(db.Store().People, person)->UserID;
    }
};

TEST(ManageUserIdsFollowUp, EmptyIdsOnlyUnlessOverwriting)
{
    {
        UserIdFixture f(false);
        ScriptedMessages messages;
        const ServicesInUse use(f.db, messages);
        EXPECT_TRUE(ManageUserIdsFollowUp(f.db, f.choice));
        EXPECT_TRUE(messages.Messages().empty());
        // P1 is absent because the first person already has "kept". People are handled before
        // families.
        EXPECT_EQ(f.calls, (std::vector<std::string>{"P2", "F1"}));
        EXPECT_EQ(f.UserIdOf(f.first), "kept");
        EXPECT_TRUE(f.db.Modified());
        // Everybody has an id now: nothing changes, nothing is marked.
        f.db.SetModified(false);
        f.calls.clear();
        // The result is still true with nothing to do: it tells that the command was not refused,
        // not that something changed.
        EXPECT_TRUE(ManageUserIdsFollowUp(f.db, f.choice));
        EXPECT_TRUE(f.calls.empty());
        EXPECT_FALSE(f.db.Modified());
    }
    {
        UserIdFixture f(true);
        ScriptedMessages messages;
        const ServicesInUse use(f.db, messages);
        // Overwriting asks first. After No the call returns false before any id is made, so the
        // log stays empty and the database unmodified.
        messages.Answer(MrNo);
        EXPECT_FALSE(ManageUserIdsFollowUp(f.db, f.choice));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].Kind, MkWarningQuestion);
        EXPECT_TRUE(f.calls.empty());
        EXPECT_FALSE(f.db.Modified());

        messages.Answer(MrYes);
        EXPECT_TRUE(ManageUserIdsFollowUp(f.db, f.choice));
        // After Yes the first person is included too, and "kept" is replaced by "P1".
        EXPECT_EQ(f.calls, (std::vector<std::string>{"P1", "P2", "F1"}));
        EXPECT_EQ(f.UserIdOf(f.first), "P1");
        EXPECT_TRUE(f.db.Modified());
        EXPECT_EQ(f.db.Store().CheckIndexes(), "");
    }
}

// Without people the new setting is taken at once. With people, leaving 2 brings a warning, a
// change between 0 and 1 a plain confirmation, and a change to 2 no question. TakeNew is false
// wherever a question is due and also where the setting stays the same.
TEST(SurnameAppearanceChange, QuestionByOldAndNewAppearance)
{
    struct Case
    {
        int Old, New;
        bool People;
        int Kind;
        const char* Fragment; // of the question
        bool TakeNew;
    };
    const Case cases[] = {
        {0, 2, false, 0, "", true},
        {2, 0, false, 0, "", true},
        {1, 1, true, 0, "", false},
        {2, 0, true, MkWarningQuestion, "to upper-case. This cannot", false},
        {2, 1, true, MkWarningQuestion, "to \"initial capitals\". This cannot", false},
        {1, 0, true, MkConfirm, "database to upper-case?", false},
        {0, 1, true, MkConfirm, "database to \"initial capitals\"?", false},
        {0, 2, true, 0, "", true},
        {1, 2, true, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Old) + " to " + std::to_string(c.New));
        const SurnameAppearanceStep step = SurnameAppearanceChange(c.Old, c.New, c.People);
        EXPECT_EQ(step.QuestionKind, c.Kind);
        EXPECT_EQ(step.TakeNew, c.TakeNew);
        // Convert stays false even in the rows with a question: returning the question does not
        // yet order the conversion.
        EXPECT_FALSE(step.Convert);
        if (c.Kind != 0) {
            // Searching backwards from position 0 can match only at the start, so this checks how
            // the question begins.
            EXPECT_EQ(step.Question.rfind("Surname appearance was changed.\n\n", 0), 0u);
            EXPECT_NE(step.Question.find(c.Fragment), std::string::npos) << step.Question;
        }
    }
}

// Weekly and monthly counts are the year times 100 plus the week or month, so December 2026 gives
// 202612. The old count is dropped for these two, while for every opening it is kept, here 7.
// Frequency 0 gives 0 whatever the count was.
TEST(RebasedBackupCount, FromToday)
{
    const ClockDateTime now{2026, 12, 16, 10, 0, 0, 0};
    EXPECT_EQ(RebasedBackupCount(0, 202650, now), 0);
    EXPECT_EQ(RebasedBackupCount(BackupWeekly, 7, now), IsoYearWeek(2026, 12, 16));
    EXPECT_EQ(RebasedBackupCount(BackupWeekly, 7, now), 202651);
    EXPECT_EQ(RebasedBackupCount(BackupMonthly, 7, now), 202612);
    EXPECT_EQ(RebasedBackupCount(BackupEveryOpening, 7, now), 7);
    // Around the new year the week belongs to the year it starts in.
    EXPECT_EQ(RebasedBackupCount(BackupWeekly, 0, {2027, 1, 1, 0, 0, 0, 0}), 202653);
}

// Records what the tools hand over.
class RecordingOpener final : public Opener
{
  public:
    std::vector<std::string> Opened, Started;
    // The opener reports success for every call, so a false result from RunUserTool below cannot
    // come from here.
    bool OpenFile(const fs::path& path) override
    {
        Opened.push_back(path.string());
        return true;
    }
    bool OpenUrl(std::string_view) override { return true; }
    bool StartProgram(const fs::path& program, const std::vector<std::string>& arguments) override
    {
        Started.push_back(program.string());
        // A tool's text is never split into program and arguments, so the list must be empty.
        EXPECT_TRUE(arguments.empty());
        return true;
    }
};

TEST(UserTools, WholeCommandLineIsOnePath)
{
    const fs::path folder = MakeTempDir("kestrin-user-tools");
    // A shell would cut this name at the spaces and the semicolon. Finding it whole in Started
    // shows that the text was used as a single path.
    const fs::path program = folder / "my tool; rm -rf x";
    {
        std::ofstream out(program);
        out << "#!/bin/sh\n";
    }
    // The right to execute is what sets this file apart from notes.txt: the one is started, the
    // other opened.
    fs::permissions(program, fs::perms::owner_all);
    const fs::path document = folder / "notes.txt";
    std::ofstream(document) << "text";

    const std::vector<std::string> items = {"Prog=" + program.string(),
                                            "Args=" + program.string() + " --help",
                                            "Doc=" + document.string(),
                                            "Empty=",
                                            "=/bin/true",
                                            "T5=a",
                                            "T6=b",
                                            "T7=c",
                                            "T8=d"};
    // "=/bin/true" is left out because it has no name, while "Empty=" stays although it has no
    // command. The menu ends at six names, so T7 and T8 are dropped.
    EXPECT_EQ(ToolsMenuNames(items),
              (std::vector<std::string>{"Prog", "Args", "Doc", "Empty", "T5", "T6"}));

    RecordingOpener opener;
    EXPECT_TRUE(RunUserTool(opener, ToolCommandLine(items, "Prog")));
    // " --help" counts as part of the path. No program has that name, so the text goes to OpenFile
    // instead.
    EXPECT_TRUE(RunUserTool(opener, ToolCommandLine(items, "Args")));
    EXPECT_TRUE(RunUserTool(opener, ToolCommandLine(items, "Doc")));
    EXPECT_FALSE(RunUserTool(opener, ToolCommandLine(items, "Empty")));
    EXPECT_FALSE(RunUserTool(opener, ToolCommandLine(items, "Missing")));
    EXPECT_EQ(opener.Started, (std::vector<std::string>{program.string()}));
    EXPECT_EQ(opener.Opened,
              (std::vector<std::string>{program.string() + " --help", document.string()}));
    fs::remove_all(folder);
}

TEST(PastePersonClip, RefusedClipsChangeNothing)
{
    Database source;
    RecordId ann = 0;
    Fill(source, [&](StoreBuilder& b) {
        ann = b.Person("Ann", "Smith", 3);
        // The clip carries the note the person cites.
        b.Store().SetNoteId(*FindPersonById(b.Store().People, ann), b.Note("note"));
    });
    const std::string clip = WritePersonClip(source.Store(), ann);
    ASSERT_FALSE(clip.empty());
    // Cuts the clip before its people and puts the end tag back, so that this case is about the
    // absent person and not about a clip that breaks off.
    const std::string noPerson = clip.substr(0, clip.find("<People")) + "</NevraPersonClip>";

    struct Case
    {
        const char* Name;
        std::string Bytes;
    };
    // The oversized clip is the good one followed by as many spaces as the limit allows bytes, so
    // it is over the limit by the clip's own length.
    const std::vector<Case> refused = {
        {"foreign bytes", "\x89PNG\r\n\x1a\n not a clip"},
        {"truncated", clip.substr(0, clip.size() * 2 / 3)},
        {"oversized", clip + std::string(MaxPersonClipBytes, ' ')},
        {"no person", noPerson},
        {"empty", ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh database with one person. One person and no notes afterwards
        // means that a refused clip left no part of itself behind.
        Database target;
        Fill(target, [](StoreBuilder& b) { b.Man("John", "Smith"); });
        EXPECT_EQ(PastePersonClip(target, c.Bytes, true), 0u);
        EXPECT_FALSE(target.Modified());
        EXPECT_EQ(target.Store().People.size(), 1u);
        EXPECT_TRUE(target.Store().Notes.empty());
    }
}

TEST(PastePersonClip, TwiceGivesTwoPeopleAndIntersexFollowsSupport)
{
    Database db;
    RecordId ann = 0;
    Fill(db, [&](StoreBuilder& b) { ann = b.Person("Ann", "Smith", 3); });
    const std::string clip = WritePersonClip(db.Store(), ann);
    // A zero byte after the clip does no harm. Ann is person 1, so the two pastes become 2 and 3.
    // The last argument decides about birth sex 3: true keeps it, false turns it into 0.
    const RecordId first = PastePersonClip(db, clip + '\0', true);
    const RecordId second = PastePersonClip(db, clip, false);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(second, 3u);
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(FindPersonById(db.Store().People, first)->BirthSex, 3);
    EXPECT_EQ(FindPersonById(db.Store().People, second)->BirthSex, 0);
    EXPECT_EQ(GetPreferredName(db.Store().Names, second)->Given, "Ann");
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

} // namespace
} // namespace kestrin
