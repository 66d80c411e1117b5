/*
 * Checks the rules behind the file commands, from captions, backup names and reminders to the
 * recent files and the saving of a file that another copy has changed. Most tests are tables, and
 * the time is passed in, so results do not depend on the day they run. In the two save tests, two
 * Database objects on one path play two running copies. The save itself is handed over as a
 * function, which lets the asking code try it, put the question and write after the answer.
 */
#include "mainwindow/file_commands.h"

#include "model/database.h"
#include "model/display_texts.h"
#include "model/ini_file.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/work_while_writing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

// The time is noon unless given, so that tables about days can leave it out.
ClockDateTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return {year, month, day, hour, minute, second, 0};
}

// Only the file's name is shown, without its folder. The word for compressed files follows the
// extension kvc in small or capital letters, and an empty path leaves the bare title.
TEST(FileCommands, CaptionTable)
{
    const struct
    {
        const char* File;
        const char* Caption;
    } cases[] = {
        {"", "Kestrin (New Edition)"},
        {"/home/a/smith.kvx", "Kestrin (New Edition) - smith.kvx"},
        {"/home/a/smith.kvc", "Kestrin (New Edition) - smith.kvc (compressed)"},
        {"/home/a/SMITH.KVC", "Kestrin (New Edition) - SMITH.KVC (compressed)"},
        {"/home/a/smith.xml", "Kestrin (New Edition) - smith.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainFormCaption("New Edition", "compressed", c.File), c.Caption) << c.File;
}

// The name is the file's own without its last extension, then _yymmdd_hhmmss with leading zeros: 7
// March 2016 at 14:05:09 gives _160307_140509. The year 2000 becomes 00, and "my.family" keeps its
// inner dot. With no file the name begins with the underscore.
TEST(FileCommands, BackupNameTable)
{
    const struct
    {
        const char* File;
        ClockDateTime Now;
        const char* Name;
    } cases[] = {
        {"/data/smith.kvx", At(2016, 3, 7, 14, 5, 9), "smith_160307_140509.kvc"},
        {"/data/smith.kvc", At(2000, 12, 31, 0, 0, 0), "smith_001231_000000.kvc"},
        {"", At(2026, 1, 2, 23, 59, 58), "_260102_235958.kvc"},
        {"/data/my.family.kvx", At(2009, 10, 11, 1, 2, 3), "my.family_091011_010203.kvc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupFileName(c.File, c.Now), c.Name) << c.File;

    // The dialog proposes the same name inside the backup folder and not beside the database.
    const FileDialogRequest request =
        BackupDialogRequest("/backups", "/data/smith.kvx", At(2016, 3, 7, 14, 5, 9));
    EXPECT_EQ(request.InitialPath, std::filesystem::path("/backups/smith_160307_140509.kvc"));
    EXPECT_EQ(request.DefaultExtension, "kvc");
    EXPECT_EQ(request.Title, "Backup Database");
    EXPECT_TRUE(request.ConfirmOverwrite);
}

TEST(FileCommands, IsoWeeksAroundTheNewYear)
{
    // The number is the year times 100 plus the week: 7 March 2016 is the Monday of week 10, so
    // 201610. The year is the one the week belongs to, which near January can differ from that of
    // the date.
    EXPECT_EQ(IsoYearWeek(2016, 3, 7), 201610);
    EXPECT_EQ(IsoYearWeek(2021, 1, 3), 202053); // Sunday of the last week of 2020
    EXPECT_EQ(IsoYearWeek(2021, 1, 4), 202101);
    EXPECT_EQ(IsoYearWeek(2024, 12, 30), 202501); // Monday of the first week of 2025
    EXPECT_EQ(IsoYearWeek(2026, 12, 16), 202651);
}

// The stored count is the week or month of the last reminder. If today's number differs, the
// reminder shows and today's number replaces it: 201610 on 14 March 2016 becomes 201611.
// Frequencies 0 and 7 neither show nor change anything, and every opening shows without touching
// the count.
TEST(FileCommands, BackupReminderTable)
{
    const struct
    {
        const char* Name;
        int32_t Frequency;
        int32_t Count;
        ClockDateTime Now;
        bool Show;
        int32_t NewCount;
    } cases[] = {
        {"never", 0, 5, At(2016, 3, 7), false, 5},
        {"unknown frequency", 7, 5, At(2016, 3, 7), false, 5},
        {"weekly, same week", BackupWeekly, 201610, At(2016, 3, 9), false, 201610},
        {"weekly, next week", BackupWeekly, 201610, At(2016, 3, 14), true, 201611},
        {"weekly, same week of a later year", BackupWeekly, 201610, At(2017, 3, 8), true, 201710},
        {"weekly, old bare week number", BackupWeekly, 10, At(2016, 3, 7), true, 201610},
        {"weekly, across the new year", BackupWeekly, 202053, At(2021, 1, 4), true, 202101},
        {"weekly, week of the old year in January", BackupWeekly, 202053, At(2021, 1, 3), false,
         202053},
        {"monthly, same month", BackupMonthly, 201603, At(2016, 3, 31), false, 201603},
        {"monthly, next month", BackupMonthly, 201603, At(2016, 4, 1), true, 201604},
        {"monthly, same month next year", BackupMonthly, 201603, At(2017, 3, 1), true, 201703},
        {"monthly, old bare month", BackupMonthly, 3, At(2016, 3, 1), true, 201603},
        {"every opening", BackupEveryOpening, 42, At(2016, 3, 7), true, 42},
    };
    for (const auto& c : cases) {
        const BackupReminder reminder = DecideBackupReminder(c.Frequency, c.Count, c.Now);
        EXPECT_EQ(reminder.Show, c.Show) << c.Name;
        EXPECT_EQ(reminder.Count, c.NewCount) << c.Name;
    }
}

TEST(FileCommands, RecentFilesNewestFirstAtMostSix)
{
    std::vector<std::string> recent;
    // Seven names go in and the list holds six, so "a", the oldest, drops out.
    for (const char* path : {"a", "b", "c", "d", "e", "f", "g"})
        AddRecentFile(recent, path);
    EXPECT_EQ(recent, (std::vector<std::string>{"g", "f", "e", "d", "c", "b"}));
    AddRecentFile(recent, "d"); // a clicked entry moves up
    EXPECT_EQ(recent, (std::vector<std::string>{"d", "g", "f", "e", "c", "b"}));
    AddRecentFile(recent, "");
    // The limit would give six here in any case. That the empty path was not added shows in the
    // list below, since the test function would have kept it.
    EXPECT_EQ(recent.size(), 6u);

    // The function answers whether a file exists. Those answered with false are removed and the
    // others keep their order.
    DropMissingRecentFiles(recent, [](const std::string& p) { return p != "g" && p != "c"; });
    EXPECT_EQ(recent, (std::vector<std::string>{"d", "f", "e", "b"}));
}

TEST(FileCommands, RecentFilesRoundTripThroughTheSettings)
{
    const auto dir = MakeTempDir("recent");
    IniFile settings(dir / "k.ini");
    // An entry from a longer, earlier list. Writing two files must remove it, or it could come
    // back among the recent ones.
    settings.WriteString("MRUItems", "F9", "stale");
    WriteRecentFiles(settings, {"/x/one.kvx", "/x/two.kvc"});
    EXPECT_EQ(settings.ReadString("MRUItems", "F9", ""), "");
    EXPECT_EQ(ReadRecentFiles(settings), (std::vector<std::string>{"/x/one.kvx", "/x/two.kvc"}));
    std::filesystem::remove_all(dir);
}

TEST(FileCommands, CommandRules)
{
    // Only the last combination asks; either condition alone is not enough.
    EXPECT_FALSE(AskBeforeReplacing(false, false));
    EXPECT_FALSE(AskBeforeReplacing(false, true));
    EXPECT_FALSE(AskBeforeReplacing(true, false));
    EXPECT_TRUE(AskBeforeReplacing(true, true));

    Database database;
    // Saving needs a file to save to. A new database has none, SaveAs gives it one and DetachFile
    // takes it away, so the commands go off, on and off again.
    EXPECT_FALSE(SaveCommandsEnabled(database));
    const auto dir = MakeTempDir("rules");
    ASSERT_TRUE(database.SaveAs(dir / "a.kvx").Ok());
    EXPECT_TRUE(SaveCommandsEnabled(database));
    database.DetachFile();
    EXPECT_FALSE(SaveCommandsEnabled(database));
    std::filesystem::remove_all(dir);
}

TEST(FileCommands, StartRecordsAreThePreferredOnesWhenTheDatabaseHasThem)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Woman("Ann", "Smith");
    const RecordId bob = b.Man("Bob", "Smith");
    const RecordId family = b.Family(bob, ann);
    struct Case
    {
        RecordId PreferredPerson, PreferredFamily, Person, Family;
    };
    // The first case has no preference and gets the first person and family made. The second gets
    // the ones preferred. The third prefers ids that do not exist and falls back like the first.
    for (const Case& c :
         {Case{0, 0, ann, family}, Case{bob, family, bob, family}, Case{99, 99, ann, family}}) {
        const StartRecords start = ChooseStartRecords(store, c.PreferredPerson, c.PreferredFamily);
        EXPECT_EQ(start.Person, c.Person) << c.PreferredPerson;
        EXPECT_EQ(start.Family, c.Family) << c.PreferredFamily;
    }
    RecordStore empty;
    // The preferred ids belong to the other store. In an empty one there is nothing to fall back
    // on, so both results are 0.
    const StartRecords none = ChooseStartRecords(empty, ann, family);
    EXPECT_EQ(none.Person, 0u);
    EXPECT_EQ(none.Family, 0u);
}

// The result counts the names that really changed. Format 0 gives "SMITH", which Mary already has,
// so only one changes; format 1 then changes both. The modified flag depends on the kind of scope:
// housekeeping leaves it clear, an ordinary edit sets it.
TEST(FileCommands, ReformatAllSurnamesKeepsModifiedInHousekeeping)
{
    Database database;
    {
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        b.Man("John", "smith");
        b.Woman("Mary", "SMITH");
    }
    database.SetModified(false);
    {
        EditScope scope(database, EditScope::Housekeeping);
        EXPECT_EQ(ReformatAllSurnames(scope, 0, {}), 1);
    }
    EXPECT_FALSE(database.Modified());
    for (const auto& entry : database.Store().Names)
        EXPECT_EQ(entry.second.Surname, "SMITH");
    {
        EditScope scope(database);
        EXPECT_EQ(ReformatAllSurnames(scope, 1, {}), 2);
    }
    EXPECT_TRUE(database.Modified());
}

// The result tells whether anybody had birth sex 3, not whether something was changed: with
// support it is true and the value stays. Without support the value becomes 0, so the last call
// finds nobody and returns false. The flag stays clear throughout.
TEST(FileCommands, UnsupportedIntersexBecomesUnknown)
{
    Database database;
    RecordId id = 0;
    {
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        id = b.Person("Sam", "Lee", 3);
    }
    database.SetModified(false);
    EXPECT_TRUE(ResetUnsupportedIntersex(database, true));
    EXPECT_EQ(database.Store().People.Find(id)->BirthSex, 3);
    EXPECT_TRUE(ResetUnsupportedIntersex(database, false));
    EXPECT_EQ(database.Store().People.Find(id)->BirthSex, 0);
    EXPECT_FALSE(database.Modified());
    EXPECT_FALSE(ResetUnsupportedIntersex(database, false));
}

// Two copies open one file and each adds a person; the other copy saves
// while Save is writing here. Save asks as for a changed file instead of
// saying Done: Cancel keeps the other copy's file and the work here,
// modified; Overwrite then writes over the version the user was asked about.
TEST(FileCommands, SaveAsksWhenAnotherCopySavedWhileItWrote)
{
    const auto dir = MakeTempDir("kestrin-saves");
    const std::filesystem::path file = dir / "smith.kvx";
    {
        // The block closes this database before the two copies open its file.
        Database first;
        {
            EditScope scope(first);
            StoreBuilder(scope.Store()).Person("First", "Smith");
        }
        ASSERT_TRUE(first.SaveAs(file).Ok());
    }
    Database mine;
    Database theirs;
    ASSERT_TRUE(mine.Open(file).Ok());
    ASSERT_TRUE(theirs.Open(file).Ok());
    // The pairs hold pointers, so the loop edits the two databases themselves. Both now differ
    // from the file and from each other.
    for (auto [database, given] : {std::pair{&mine, "Mine"}, std::pair{&theirs, "Theirs"}}) {
        EditScope scope(*database);
        StoreBuilder(scope.Store()).Person(given, "Smith");
    }
    // Opens the file in a database of its own, so the names come from the disk and not from the
    // memory of either copy. It uses EXPECT because ASSERT cannot stand in a function that returns
    // a value.
    auto givenNames = [](const std::filesystem::path& path) {
        Database read;
        EXPECT_TRUE(read.Open(path).Ok());
        std::vector<std::string> names;
        for (const auto& [person, name] : read.Store().Names)
            names.push_back(name.Given);
        return names;
    };
    // Save gets this object and lets it work while writing. The other copy's file thus lands after
    // this save has begun, too late for a check made only at the start.
    WorkWhileWriting meanwhile([&] { ASSERT_TRUE(theirs.Save().Ok()); });
    auto save = [&] { return mine.Save(&meanwhile); };

    ScriptedMessages messages;
    // The answer has to be ready before the call, since the question is put and answered within
    // it.
    messages.Answer(MrCancel);
    const OwnFileSave cancelled = SaveOverOwnFile(mine, messages, save);
    EXPECT_EQ(cancelled.Choice, ChangedFileChoice::Cancel);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Kind, -1);
    EXPECT_NE(messages.LastText().find(file.string()), std::string::npos) << messages.LastText();
    // The file has the other copy's person and not "Mine", so the cancelled save left nothing in
    // it.
    EXPECT_EQ(givenNames(file), (std::vector<std::string>{"First", "Theirs"}));
    EXPECT_TRUE(mine.Modified());
    // First and Mine are still in memory, and the flag above still marks them as unsaved.
    EXPECT_EQ(mine.Store().Names.size(), 2u);

    // Starts the count afresh, so that the size of one below means one question for this second
    // save.
    messages.Clear();
    messages.Answer(MrYes);
    const OwnFileSave overwritten = SaveOverOwnFile(mine, messages, save);
    EXPECT_EQ(overwritten.Choice, ChangedFileChoice::Overwrite);
    EXPECT_TRUE(overwritten.Result.Ok());
    EXPECT_EQ(messages.Messages().size(), 1u);
    // Overwriting replaces the file and does not merge the two: "Theirs" is gone.
    EXPECT_EQ(givenNames(file), (std::vector<std::string>{"First", "Mine"}));
    EXPECT_FALSE(mine.Modified());
    std::filesystem::remove_all(dir);
}

// Two copies choose one new name in Save As; the other copy's file lands
// there before this one writes. This one asks as Save asks instead of
// saying Done over it: Cancel keeps the other file and the work here,
// modified; Save Elsewhere writes nothing; Overwrite writes over the version
// asked about.
TEST(FileCommands, SaveAsAsksWhenAnotherCopySavedToTheChosenNameFirst)
{
    const auto dir = MakeTempDir("kestrin-save-as");
    const std::filesystem::path file = dir / "new.kvx";
    Database mine;
    Database theirs;
    for (auto [database, given] : {std::pair{&mine, "Mine"}, std::pair{&theirs, "Theirs"}}) {
        EditScope scope(*database);
        StoreBuilder(scope.Store()).Person(given, "Smith");
    }
    // Both chose the name while there was no file.
    const FileStamp seen = StampOf(file).value_or(FileStamp{});
    // There is still no file here, so the stamp fits and this save succeeds. From now on the same
    // stamp is out of date for the other copy.
    ASSERT_TRUE(theirs.SaveAs(file, nullptr, seen).Ok());
    const std::string theirFile = ReadBytes(file);
    // The version is a parameter because it changes between attempts: first the one seen when the
    // name was chosen, then, after Overwrite, the one the user was asked about.
    auto save = [&](const FileStamp& version) { return mine.SaveAs(file, nullptr, version); };

    const struct
    {
        int Answer;
        ChangedFileChoice Choice;
    } refusals[] = {{MrCancel, ChangedFileChoice::Cancel},
                    {MrNo, ChangedFileChoice::SaveElsewhere}};
    // A refusal writes nothing, so both rounds can start from the same old stamp. Each has its own
    // messages, which keeps the count at one.
    for (const auto& refusal : refusals) {
        ScriptedMessages messages;
        messages.Answer(refusal.Answer);
        const OwnFileSave kept = SaveOverChosenFile(file, seen, messages, save);
        EXPECT_EQ(kept.Choice, refusal.Choice);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.LastText().find(file.string()), std::string::npos)
            << messages.LastText();
        // Comparing bytes also catches a file that was written again with the same people.
        EXPECT_EQ(ReadBytes(file), theirFile);
        EXPECT_TRUE(mine.Modified());
        // A refused Save As must not take over the chosen name either, or a later Save would go to
        // the other copy's file.
        EXPECT_TRUE(mine.FilePath().empty());
    }

    ScriptedMessages messages;
    messages.Answer(MrYes);
    const OwnFileSave overwritten = SaveOverChosenFile(file, seen, messages, save);
    EXPECT_EQ(overwritten.Choice, ChangedFileChoice::Overwrite);
    EXPECT_TRUE(overwritten.Result.Ok());
    EXPECT_EQ(messages.Messages().size(), 1u);
    // Only the successful save clears the flag and makes the chosen path the database's own.
    EXPECT_FALSE(mine.Modified());
    EXPECT_EQ(mine.FilePath(), file);
    Database read;
    ASSERT_TRUE(read.Open(file).Ok());
    // Stops here if the count is wrong, since the next line reads the first name and needs one to
    // be there.
    ASSERT_EQ(read.Store().Names.size(), 1u);
    EXPECT_EQ(read.Store().Names.begin()->second.Given, "Mine");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kestrin
