#include "model/database.h"

#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/work_while_writing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Two copies of the program on one database file: one database is "here",
// the others stand for the other copy.
class DatabaseSharingTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = MakeTempDir("kestrin-sharing");
        file = dir / "smith.kvx";
        Write(file, "First");
        here.UseLockFiles(true);
        here.UseServices(Services().Use(messages));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Saves a database of one person to path from a database of its own.
    static void Write(const fs::path& path, std::string_view given)
    {
        Database other;
        {
            EditScope scope(other);
            StoreBuilder(scope.Store()).Person(given, "Smith");
        }
        ASSERT_TRUE(other.SaveAs(path).Ok());
    }
    static std::string FirstGiven(const Database& database)
    {
        return database.Store().Names.empty() ? "" : database.Store().Names.begin()->second.Given;
    }
    static std::string FirstGivenIn(const fs::path& path)
    {
        Database read;
        EXPECT_TRUE(read.Open(path).Ok());
        return FirstGiven(read);
    }
    static std::vector<std::string> GivenNames(const Database& database)
    {
        std::vector<std::string> names;
        for (const auto& [person, name] : database.Store().Names)
            names.push_back(name.Given);
        return names;
    }

    fs::path dir;
    fs::path file;
    Database here;
    ScriptedMessages messages;
};

TEST_F(DatabaseSharingTest, FileSavedElsewhereSinceOpenedOrSavedIsSeen)
{
    ASSERT_TRUE(here.Open(file).Ok());
    EXPECT_FALSE(here.FileChangedOnDisk());
    Write(file, "Elsewhere"); // the other copy saves
    EXPECT_TRUE(here.FileChangedOnDisk());
    // Saved over only once the user accepts that version.
    EXPECT_EQ(here.Save().Status, CommandStatus::ChangedOnDisk);
    EXPECT_EQ(FirstGivenIn(file), "Elsewhere");
    const std::optional<FileStamp> seen = here.ChangedFileOnDisk();
    ASSERT_TRUE(seen);
    here.AcceptFileOnDisk(*seen);
    ASSERT_TRUE(here.Save().Ok());
    EXPECT_FALSE(here.FileChangedOnDisk());
    // A backup written over the file itself is this database's own.
    ASSERT_TRUE(here.WriteCopy(file, false).Ok());
    EXPECT_FALSE(here.FileChangedOnDisk());
    // Touched without a change of size: the time tells.
    const auto later = fs::last_write_time(file) + std::chrono::seconds(2);
    fs::last_write_time(file, later);
    EXPECT_TRUE(here.FileChangedOnDisk());
    // A file that went is nobody's changes.
    fs::remove(file);
    EXPECT_FALSE(here.FileChangedOnDisk());
}

// Two copies open one file and each adds a person; the second saves while
// the first is writing. The one whose new file would go in place last keeps
// the file as the other saved it and stays modified with its person.
TEST_F(DatabaseSharingTest, SaveOverASaveThatCameInWhileItWroteKeepsBoth)
{
    for (const char* name : {"smith.kvx", "smith.kvc"}) {
        const fs::path path = dir / name;
        Write(path, "First");
        Database mine;
        Database theirs;
        ASSERT_TRUE(mine.Open(path).Ok());
        ASSERT_TRUE(theirs.Open(path).Ok());
        for (auto [database, given] : {std::pair{&mine, "Mine"}, std::pair{&theirs, "Theirs"}}) {
            EditScope scope(*database);
            StoreBuilder(scope.Store()).Person(given, "Smith");
        }
        CommandResult theirSave;
        WorkWhileWriting meanwhile([&] { theirSave = theirs.Save(); });
        const CommandResult mySave = mine.Save(&meanwhile);
        ASSERT_TRUE(theirSave.Ok()) << name;
        EXPECT_EQ(mySave.Status, CommandStatus::ChangedOnDisk) << name;
        EXPECT_NE(mySave.Text().find(path.string()), std::string::npos) << mySave.Text();
        Database onDisk;
        ASSERT_TRUE(onDisk.Open(path).Ok());
        EXPECT_EQ(GivenNames(onDisk), (std::vector<std::string>{"First", "Theirs"})) << name;
        EXPECT_TRUE(mine.Modified()) << name;
        EXPECT_EQ(GivenNames(mine), (std::vector<std::string>{"First", "Mine"})) << name;
        EXPECT_TRUE(mine.FileChangedOnDisk()) << name;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
                << entry.path();
    }
}

TEST_F(DatabaseSharingTest, OpeningAFileOpenElsewhereAsksFirst)
{
    ASSERT_TRUE(here.Open(file).Ok());
    const fs::path mark = dir / ".~smith.kvx#";
    ASSERT_TRUE(fs::exists(mark));
    EXPECT_EQ(ReadBytes(mark), ThisHostName() + "\n" + std::to_string(::getpid()) + "\n");

    Database second(Services().Use(messages));
    second.UseLockFiles(true);
    messages.Answer(MrNo);
    const CommandResult declined = second.Open(file);
    EXPECT_EQ(declined.Status, CommandStatus::Aborted);
    EXPECT_TRUE(declined.Key.empty());
    EXPECT_TRUE(second.FilePath().empty());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Kind, MkConfirm);
    EXPECT_NE(messages.LastText().find("smith.kvx"), std::string::npos) << messages.LastText();
    EXPECT_NE(messages.LastText().find(std::to_string(::getpid())), std::string::npos);

    messages.Answer(MrYes);
    ASSERT_TRUE(second.Open(file).Ok());
    EXPECT_EQ(FirstGiven(second), "First");
    // Opening it again here, or closing the second, asks nothing and
    // leaves the first one's mark.
    ASSERT_TRUE(here.Open(file).Ok());
    second.Close();
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_TRUE(fs::exists(mark));

    // The mark follows Save As and goes with the database's file.
    ASSERT_TRUE(here.SaveAs(dir / "jones.kvx").Ok());
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_TRUE(fs::exists(dir / ".~jones.kvx#"));
    here.Close();
    EXPECT_FALSE(fs::exists(dir / ".~jones.kvx#"));
}

// Closing at program exit leaves the records unfreed but ends the database
// as Close does: no records, no file, no mark beside it, the header kept.
TEST_F(DatabaseSharingTest, ClosingAtExitEndsTheDatabaseAsCloseDoes)
{
    const fs::path mark = dir / ".~smith.kvx#";
    for (const bool atExit : {false, true}) {
        ASSERT_TRUE(here.Open(file).Ok());
        {
            EditScope scope(here);
            scope.Store().Header.Researcher = "Ann";
        }
        ASSERT_TRUE(fs::exists(mark));
        int everything = 0;
        const auto subscription = here.Subscribe(
            [&](const ChangeNotice& notice) { everything += notice.Everything ? 1 : 0; });
        if (atExit)
            here.CloseLeavingRecords();
        else
            here.Close();
        EXPECT_TRUE(here.Store().People.empty()) << atExit;
        EXPECT_TRUE(here.Store().Names.empty()) << atExit;
        EXPECT_TRUE(here.FilePath().empty()) << atExit;
        EXPECT_FALSE(here.Modified()) << atExit;
        EXPECT_FALSE(fs::exists(mark)) << atExit;
        EXPECT_EQ(here.Store().Header.Researcher, "Ann") << atExit;
        EXPECT_EQ(everything, 1) << atExit;
    }
}

TEST_F(DatabaseSharingTest, MarksOfCopiesThatEndedAreReplacedWithoutAQuestion)
{
    const fs::path mark = dir / ".~smith.kvx#";
    const std::string mine = ThisHostName() + "\n" + std::to_string(::getpid()) + "\n";
    const struct
    {
        const char* name;
        std::string content;
        bool asks;
    } cases[] = {
        {"no process of that id", ThisHostName() + "\n2147483647\n", false},
        {"this process, no database of it", mine, false},
        {"unreadable", "?", false},
        {"another computer", "elsewhere.example\n1\n", true},
        {"a running process", ThisHostName() + "\n1\n", true},
    };
    for (const auto& c : cases) {
        WriteBytes(mark, c.content);
        messages.Clear();
        messages.Answer(MrYes);
        ASSERT_TRUE(here.Open(file).Ok()) << c.name;
        EXPECT_EQ(messages.Messages().size(), c.asks ? 1u : 0u) << c.name;
        // A stale mark becomes this one's; a live one stays its owner's.
        EXPECT_EQ(ReadBytes(mark), c.asks ? c.content : mine) << c.name;
        here.Close();
        EXPECT_EQ(fs::exists(mark), c.asks) << c.name;
    }
}

} // namespace
} // namespace kestrin
