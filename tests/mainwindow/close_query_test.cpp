/*
 * Runs the close query of the main window against scripted message boxes and file dialogs, real
 * files in a temporary folder and an in-memory database. The query first settles unsaved changes,
 * which may lead to a warning about a stripped database and a save dialog, and then deals with the
 * settings file. Each test queues its answers before the call, then checks the boxes shown, the
 * files written and whether the database was emptied. A query that returns false must leave the
 * database as it was.
 */
#include "mainwindow/close_query.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

enum class Store { Empty, People };
// None means that no dialog is scripted, because the case ends before one or never needs it.
// ChooseBad picks a path whose folder does not exist, so the save itself fails.
enum class Dialog { None, Cancel, ChooseGood, ChooseBad };

struct CloseCase
{
    const char* Name;
    // The cases below fill these fields by position, so a new or moved field means changing every
    // one of them.
    Store Contents;
    bool Modified;
    std::vector<int> Answers; // message box answers in turn
    Dialog SaveDialog;
    bool Stripped;
    // What the services will answer when asked whether settings can be written; the real file is
    // not made read-only.
    bool SettingsWritable;
    // Expected:
    bool Closes;
    std::vector<std::string> Keys; // start of each box's text, in turn
    bool Saved;
    bool SettingsWritten;
};

TEST(FormCloseQuery, DecisionTable)
{
    // Only the start of each text is compared, so the rest of a message can change without
    // touching the table.
    const std::string save = "Save any changes";
    const std::string stripped = "The database has been";
    const std::string readOnly = "Cannot save program settings because";
    const std::string failed = ""; // the writer's own reason
    // The order of the answers fixes the order of the questions. In the stripped case with Yes
    // then No, the warning comes after the save question and before the dialog, so no dialog is
    // scripted.
    const CloseCase cases[] = {
        {"empty store never asks",
         Store::Empty,
         true,
         {},
         Dialog::None,
         false,
         true,
         true,
         {},
         false,
         true},
        {"unchanged store never asks",
         Store::People,
         false,
         {},
         Dialog::None,
         false,
         true,
         true,
         {},
         false,
         true},
        {"No closes without saving",
         Store::People,
         true,
         {MrNo},
         Dialog::None,
         false,
         true,
         true,
         {save},
         false,
         true},
        {"Cancel stays",
         Store::People,
         true,
         {MrCancel},
         Dialog::None,
         false,
         true,
         false,
         {save},
         false,
         false},
        {"Yes and a cancelled dialog stays",
         Store::People,
         true,
         {MrYes},
         Dialog::Cancel,
         false,
         true,
         false,
         {save},
         false,
         false},
        {"Yes saves and closes",
         Store::People,
         true,
         {MrYes},
         Dialog::ChooseGood,
         false,
         true,
         true,
         {save},
         true,
         true},
        {"stripped database: No to saving it stays",
         Store::People,
         true,
         {MrYes, MrNo},
         Dialog::None,
         true,
         true,
         false,
         {save, stripped},
         false,
         false},
        {"stripped database: Yes saves",
         Store::People,
         true,
         {MrYes, MrYes},
         Dialog::ChooseGood,
         true,
         true,
         true,
         {save, stripped},
         true,
         true},
        {"failed save shows why and stays",
         Store::People,
         true,
         {MrYes},
         Dialog::ChooseBad,
         false,
         true,
         false,
         {save, failed},
         false,
         false},
        {"read-only settings: No stays",
         Store::Empty,
         false,
         {MrNo},
         Dialog::None,
         false,
         false,
         false,
         {readOnly},
         false,
         false},
        {"read-only settings: Yes closes without writing",
         Store::Empty,
         false,
         {MrYes},
         Dialog::None,
         false,
         false,
         true,
         {readOnly},
         false,
         false},
    };
    for (const auto& c : cases) {
        // Names the case in the failure messages of the checks below, which all cases share.
        SCOPED_TRACE(c.Name);
        const fs::path dir = MakeTempDir("kestrin-close");
        // The config folder is not created here, so a settings file found afterwards also shows
        // that the folder was made for it.
        const fs::path settingsPath = dir / "config" / "Kestrin.ini";
        const fs::path good = dir / "saved.kvx";
        const fs::path bad = dir / "no-such-folder" / "saved.kvx";

        Database db;
        if (c.Contents == Store::People) {
            EditScope scope(db);
            StoreBuilder builder(scope.Store());
            builder.Family(builder.Man("John", "Smith"), builder.Woman("Mary", "Jones"));
        }
        // Comes after the edit so that the case decides the flag, whatever building the records
        // did to it.
        db.SetModified(c.Modified);

        ScriptedMessages messages;
        for (int answer : c.Answers)
            messages.Answer(answer);
        ScriptedFileDialogs dialogs;
        if (c.SaveDialog == Dialog::Cancel)
            dialogs.Cancel();
        if (c.SaveDialog == Dialog::ChooseGood)
            dialogs.Choose(good);
        if (c.SaveDialog == Dialog::ChooseBad)
            dialogs.Choose(bad);

        // Count the calls of two callbacks below: the one that must run before a save, and the one
        // that must run once when the window closes.
        int commits = 0;
        int clears = 0;
        KestrinFormState state;
        state.ThisComputerName = "host";
        // Filled by position as well. The lambdas capture by reference and are used only while
        // this case runs, so the counters and the case outlive them.
        const CloseQueryServices services{
            messages,
            dialogs,
            [&] { ++commits; },
            [&] { return c.Stripped; },
            [&] { ++clears; },
            [](KestrinFormState& s) {
                // The third number is the width, read back below as "700" to show that the state
                // is refreshed before it is written.
                s.Bounds = {1, 2, 700, 600};
            },
            settingsPath,
            "0.1.0",
            [&] { return c.SettingsWritable; },
            {},
        };
        const bool closes = RunFormCloseQuery(db, state, services);

        EXPECT_EQ(closes, c.Closes);
        // Fatal on purpose: the loop below indexes both lists by the same count.
        ASSERT_EQ(messages.Messages().size(), c.Keys.size());
        for (std::size_t i = 0; i < c.Keys.size(); ++i)
            EXPECT_TRUE(messages.Messages()[i].Text.starts_with(c.Keys[i]))
                << messages.Messages()[i].Text;
        EXPECT_EQ(fs::exists(good), c.Saved);
        EXPECT_EQ(fs::exists(settingsPath), c.SettingsWritten);
        // Closing empties the database whether or not it was saved: answering No also ends with no
        // people and a clear flag. Staying keeps both people, and the flag is as the case set it.
        if (closes) {
            EXPECT_TRUE(db.Store().People.empty());
            EXPECT_FALSE(db.Modified());
            EXPECT_EQ(clears, 1);
        } else {
            EXPECT_EQ(db.Store().People.size(), c.Contents == Store::People ? 2u : 0u);
            EXPECT_EQ(db.Modified(), c.Modified);
            EXPECT_EQ(clears, 0);
        }
        // The dialog must open exactly once, as a save dialog, with pending input committed once
        // by then.
        if (c.SaveDialog != Dialog::None) {
            ASSERT_EQ(dialogs.Requests().size(), 1u);
            EXPECT_EQ(dialogs.Requests()[0].DialogKind, FileDialogRequest::Kind::Save);
            EXPECT_EQ(commits, 1);
        }
        if (c.SettingsWritten) {
            // Read from disk by a new object, so the values are those that really reached the
            // file.
            IniFile written(settingsPath);
            EXPECT_EQ(written.ReadString("MainForm", "Width", ""), "700");
            EXPECT_EQ(written.ReadString("MainForm", "ComputerName", ""), "host");
        }
        fs::remove_all(dir);
    }
}

TEST(FormCloseQuery, ExitSaveDialogIsPresetWithTheDatabaseFile)
{
    const fs::path dir = MakeTempDir("kestrin-close");
    Database db;
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Man("John", "Smith");
    }
    // Gives the database a file of its own. The second edit makes it modified again, so the query
    // has something to ask.
    ASSERT_TRUE(db.SaveAs(dir / "family.KVC").Ok());
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Woman("Ann", "Smith");
    }
    ScriptedMessages messages;
    // One answer is enough: the chosen file is the database's own and has not changed since it was
    // saved, so no overwrite question follows.
    messages.Answer(MrYes);
    ScriptedFileDialogs dialogs;
    dialogs.Choose(dir / "family.KVC");
    KestrinFormState state;
    // The callbacks that the decision table fills with lambdas are left empty here, and the query
    // is still expected to finish.
    const CloseQueryServices services{messages, dialogs, {}, {}, {}, {}, dir / "Kestrin.ini",
                                      "0.1.0",  {},      {}};
    EXPECT_TRUE(RunFormCloseQuery(db, state, services));
    EXPECT_EQ(dialogs.Requests().at(0).InitialPath, dir / "family.KVC");
    // The preset extension stays kvx even though the current file ends in KVC. The bytes compared
    // next are the gzip signature.
    EXPECT_EQ(dialogs.Requests().at(0).DefaultExtension, "kvx");
    // Compressed by its extension, in any case.
    EXPECT_EQ(ReadBytes(dir / "family.KVC").substr(0, 2), "\x1f\x8b");
    fs::remove_all(dir);
}

// The database's file, saved by another copy of the program since: the exit
// save asks before it writes over it, as Save does.
TEST(FormCloseQuery, ExitSaveOverAFileSavedElsewhereAsksFirst)
{
    const fs::path dir = MakeTempDir("kestrin-close");
    const fs::path file = dir / "family.kvx";
    Database db;
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Man("John", "Smith");
    }
    ASSERT_TRUE(db.SaveAs(file).Ok());
    // Changes the file behind the database's back, after the save that the database knows about.
    WriteBytes(file, "saved elsewhere");
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Woman("Ann", "Smith");
    }
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    KestrinFormState state;
    // Holds the same message and dialog objects for both runs, so the counts at the end cover the
    // two together.
    const CloseQueryServices services{messages, dialogs, {}, {}, {}, {}, dir / "Kestrin.ini",
                                      "0.1.0",  {},      {}};
    // Save, the file itself, Cancel: the window stays.
    messages.Answer(MrYes);
    // Boxes and dialogs have separate queues. Listing them in turn shows the order in which the
    // query is expected to use them.
    dialogs.Choose(file);
    messages.Answer(MrCancel);
    EXPECT_FALSE(RunFormCloseQuery(db, state, services));
    // Cancel at the overwrite question must leave both the foreign content and the unsaved changes
    // in place.
    EXPECT_EQ(ReadBytes(file), "saved elsewhere");
    EXPECT_TRUE(db.Modified());
    // Save, the file, another name, then the file again and Overwrite.
    messages.Answer(MrYes);
    dialogs.Choose(file);
    // No leads back to the file dialog rather than ending the query, which is why a second choice
    // is queued. Picking the same file again must ask again.
    messages.Answer(MrNo);
    dialogs.Choose(file);
    messages.Answer(MrYes);
    EXPECT_TRUE(RunFormCloseQuery(db, state, services));
    // Two boxes from the first run and three from the second. Numbers 1, 3 and 4 are the overwrite
    // question; 0 and 2 ask about saving. The dialogs add up to one and two.
    ASSERT_EQ(messages.Messages().size(), 5u);
    EXPECT_EQ(messages.Messages()[3].Text, messages.Messages()[1].Text);
    EXPECT_EQ(messages.Messages()[4].Text, messages.Messages()[1].Text);
    EXPECT_EQ(dialogs.Requests().size(), 3u);
    EXPECT_NE(ReadBytes(file), "saved elsewhere");
    fs::remove_all(dir);
}

// Settings that cannot be written are reported with the path and the
// reason, and the window still closes.
TEST(FormCloseQuery, UnwritableSettingsAreReported)
{
    const fs::path dir = MakeTempDir("kestrin-close");
    // A regular file stands where a folder is needed, so creating the settings file fails whatever
    // permissions the user running the test has.
    WriteBytes(dir / "blocker", "a file where the folder should be");
    const fs::path settingsPath = dir / "blocker" / "Kestrin.ini";
    Database db;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    KestrinFormState state;
    const CloseQueryServices services{
        messages, dialogs, {}, {}, {}, {}, settingsPath, "0.1.0", [] { return true; }, {}};
    EXPECT_TRUE(RunFormCloseQuery(db, state, services));
    // The database is empty, so there is no save question and the error is the only box.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.LastText().find(settingsPath.string()), std::string::npos)
        << messages.LastText();
    EXPECT_EQ(messages.Messages()[0].Kind, MkError);
    fs::remove_all(dir);
}

} // namespace
} // namespace kestrin
