#include "model/atomic_file.h"
#include "model/database_file.h"
#include "model/ini_file.h"
#include "model/progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/file_size_limit.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test
{
  protected:
    void SetUp() override { dir_ = MakeTempDir("kestrin-atomic"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTargetAndLeavesNoTemporaryFile)
{
    const fs::path target = dir_ / "a.txt";
    std::ofstream(target) << "old";
    ASSERT_TRUE(WriteFileAtomically(target, "new contents"));
    EXPECT_EQ(ReadBytes(target), "new contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, DiscardedOrFailedWriteKeepsOldFile)
{
    const fs::path target = dir_ / "a.txt";
    std::ofstream(target) << "old";
    {
        AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.Open());
        writer.Write("half");
        // destroyed without Commit, as when an export is aborted
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "b.txt", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, FullDiskFailsWithoutTouchingTarget)
{
    const fs::path target = dir_ / "a.txt";
    std::ofstream(target) << "old";
    {
        FileSizeLimit limit(64); // writes past 64 bytes fail as on a full disk
        EXPECT_FALSE(WriteFileAtomically(target, std::string(1000, 'x')));
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A failure keeps the system's error number, so that a message can say what
// went wrong: at the start, on a write, and on the writing thread.
TEST_F(AtomicFileTest, AFailureKeepsTheSystemsErrorNumber)
{
    const fs::path readOnly = dir_ / "locked.txt";
    WriteBytes(readOnly, "old");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const struct
    {
        const char* Case;
        fs::path Target;
        size_t Bytes;
        rlim_t Limit;
        int Expected;
    } cases[] = {
        {"missing folder", dir_ / "missing" / "a.txt", 10, RLIM_INFINITY, ENOENT},
        {"read-only file", readOnly, 10, RLIM_INFINITY, EACCES},
        {"full disk", dir_ / "a.txt", 100000, 64, EFBIG},
        {"full disk, writing thread", dir_ / "a.txt", size_t{12} << 20, size_t{6} << 20, EFBIG},
    };
    for (const auto& c : cases) {
        FileSizeLimit limit(c.Limit);
        AtomicFileWriter writer(c.Target);
        bool ok = writer.Open();
        const std::string piece(size_t{1} << 20, 'x');
        for (size_t at = 0; ok && at < c.Bytes; at += piece.size())
            writer.Write(std::string_view(piece).substr(0, std::min(piece.size(), c.Bytes - at)));
        ok = ok && writer.Commit();
        EXPECT_FALSE(ok) << c.Case;
        EXPECT_EQ(writer.ErrorNumber(), c.Expected) << c.Case << ": " << writer.Error();
    }
    EXPECT_EQ(ReadBytes(readOnly), "old");
}

// A large file goes out on a thread of its own, in pieces: it arrives whole
// and in order, and a failure on that thread fails the write and keeps the
// old file.
TEST_F(AtomicFileTest, LargeFilesArriveWholeAndTheirFailuresAreReported)
{
    constexpr size_t PieceBytes = size_t{1} << 20;
    const fs::path target = dir_ / "big.txt";
    std::string expected;
    for (int i = 0; expected.size() < (size_t{12} << 20); ++i) {
        expected += std::to_string(i) + (i % 5 == 0 ? std::string(90000, 'x') : ",");
    }
    const auto write = [&] {
        AtomicFileWriter writer(target);
        if (!writer.Open()) {
            return false;
        }
        for (size_t at = 0, i = 0; at < expected.size(); ++i) {
            const size_t size =
                std::min(expected.size() - at, i % 3 == 0 ? size_t{100000} : size_t{37});
            writer.Write(std::string_view(expected).substr(at, size));
            at += size;
        }
        return writer.Commit();
    };
    ASSERT_TRUE(write());
    EXPECT_TRUE(ReadBytes(target) == expected);
    {
        FileSizeLimit limit(size_t{6} << 20);
        EXPECT_FALSE(write());
    }
    // Whole pieces at once, so that one often waits while the thread fails
    // on the one before: the writer must not wait for it for ever.
    for (int i = 0; i < 100; ++i) {
        FileSizeLimit limit((size_t{19} << 19) + 1000);
        AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.Open());
        for (size_t at = 0; at < expected.size(); at += PieceBytes) {
            writer.Write(std::string_view(expected).substr(at, PieceBytes));
        }
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_TRUE(ReadBytes(target) == expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Every writer that replaces a file goes through the atomic writer; each is
// tried on the same targets.
struct Writer
{
    const char* Name;
    // Writes something new to target; the reason of a failure goes to error.
    std::function<bool(const fs::path& target, std::string& error)> Write;
};

std::vector<Writer> Writers()
{
    return {
        {"atomic file",
         [](const fs::path& target, std::string& error) {
             return WriteFileAtomically(target, "new contents", &error);
         }},
        {"database",
         [](const fs::path& target, std::string& error) {
             RecordStore store;
             GenHeader header;
             return SaveDatabaseXml(target, store, header, false, SystemTime(), &error);
         }},
        {"settings",
         [](const fs::path& target, std::string& error) {
             IniFile ini(target);
             ini.WriteString("Section", "Key", "Value");
             const bool ok = ini.UpdateFile();
             error = ini.ErrorText();
             return ok;
         }},
    };
}

size_t FilesIn(const fs::path& folder)
{
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(AtomicFileTest, WritingThroughALinkReplacesTheFileItLeadsTo)
{
    for (const Writer& writer : Writers()) {
        const fs::path real = dir_ / writer.Name / "real";
        fs::create_directories(real);
        WriteBytes(real / "db.kvx", "old");
        // One link to the real file, relative, and one link to that link.
        fs::create_symlink("real/db.kvx", dir_ / writer.Name / "db.kvx");
        fs::create_symlink(dir_ / writer.Name / "db.kvx", dir_ / writer.Name / "again.kvx");
        for (const char* link : {"db.kvx", "again.kvx"}) {
            WriteBytes(real / "db.kvx", "old");
            std::string error;
            ASSERT_TRUE(writer.Write(dir_ / writer.Name / link, error))
                << writer.Name << ": " << error;
            EXPECT_NE(ReadBytes(real / "db.kvx"), "old") << writer.Name;
            EXPECT_TRUE(fs::is_symlink(dir_ / writer.Name / link)) << writer.Name;
            EXPECT_EQ(FilesIn(real), 1u) << writer.Name;
            EXPECT_EQ(FilesIn(dir_ / writer.Name), 3u) << writer.Name;
        }
    }
    // Links that go round in a circle are refused.
    fs::create_symlink("b", dir_ / "a");
    fs::create_symlink("a", dir_ / "b");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir_ / "a", "x", &error));
    EXPECT_TRUE(fs::is_symlink(dir_ / "a"));
}

TEST_F(AtomicFileTest, ReadOnlyFileIsRefusedAndKept)
{
    for (const Writer& writer : Writers()) {
        const fs::path target = dir_ / (std::string(writer.Name) + ".kvx");
        WriteBytes(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        std::string error;
        EXPECT_FALSE(writer.Write(target, error)) << writer.Name;
        EXPECT_NE(error.find("the file is read-only"), std::string::npos)
            << writer.Name << ": " << error;
        EXPECT_EQ(ReadBytes(target), "old") << writer.Name;
        fs::remove(target);
    }
    EXPECT_EQ(FilesIn(dir_), 0u);
}

// A file saved by someone else than its owner (the superuser here, the only
// one the system lets give a file away) keeps its owner, group and mode.
TEST_F(AtomicFileTest, ReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may keep another user's ownership";
    }
    for (const Writer& writer : Writers()) {
        const fs::path target = dir_ / (std::string(writer.Name) + ".kvx");
        WriteBytes(target, "old");
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        std::string error;
        ASSERT_TRUE(writer.Write(target, error)) << writer.Name << ": " << error;
        struct stat st
        {
        };
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u) << writer.Name;
        EXPECT_EQ(st.st_gid, 4322u) << writer.Name;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << writer.Name;
        EXPECT_NE(ReadBytes(target), "old") << writer.Name;
    }
}

TEST_F(AtomicFileTest, LeftoversOfAnInterruptedWriteGoWithTheNextWriteOfTheSameFile)
{
    for (const Writer& writer : Writers()) {
        const fs::path folder = dir_ / writer.Name;
        fs::create_directories(folder);
        // What a write killed before its rename leaves, beside files that only look alike.
        const char* const leftovers[] = {"db.kvx.saving-a1B2c3", "db.kvx.saving-ZZZZZZ"};
        const char* const others[] = {"other.kvx.saving-a1B2c3", "db.kvx.saving-notes.txt",
                                      "db.kvx.saving-", "xdb.kvx.saving-a1B2c3", "db.kvx"};
        for (const char* name : leftovers) {
            WriteBytes(folder / name, "half a database");
        }
        for (const char* name : others) {
            WriteBytes(folder / name, "keep");
        }
        std::string error;
        ASSERT_TRUE(writer.Write(folder / "db.kvx", error)) << writer.Name << ": " << error;
        for (const char* name : leftovers) {
            EXPECT_FALSE(fs::exists(folder / name)) << writer.Name << ": " << name;
        }
        for (const char* name : others) {
            EXPECT_TRUE(fs::exists(folder / name)) << writer.Name << ": " << name;
        }
        EXPECT_NE(ReadBytes(folder / "db.kvx"), "keep") << writer.Name;
        EXPECT_EQ(FilesIn(folder), std::size(others)) << writer.Name;
    }
}

// Holds the save it reports on at its start, its temporary file made,
// until released.
class HeldSave final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override
    {
        std::unique_lock lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return false; }
    void Finish() override {}

    void WaitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    void Release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

// A second program, or a backup written onto the file in use, saves the same
// file while a save is under way: neither takes the other's temporary file.
TEST_F(AtomicFileTest, TwoSavesOfOneFileSideBySideBothSucceed)
{
    const fs::path target = dir_ / "db.kvx";
    RecordStore earlier;
    RecordStore later;
    StoreBuilder(earlier).Person("Started", "First");
    StoreBuilder(later).Person("Ended", "Last");
    HeldSave hold;
    std::string laterError;
    bool laterSaved = false;
    std::thread laterSave([&] {
        GenHeader header;
        laterSaved =
            SaveDatabaseXml(target, later, header, false, SystemTime(), &laterError, &hold);
    });
    hold.WaitUntilHeld();
    std::string earlierError;
    std::thread earlierSave([&] {
        GenHeader header;
        EXPECT_TRUE(SaveDatabaseXml(target, earlier, header, true, SystemTime(), &earlierError))
            << earlierError;
    });
    earlierSave.join();
    hold.Release();
    laterSave.join();
    EXPECT_TRUE(laterSaved) << laterError;

    RecordStore read;
    GenHeader header;
    ASSERT_TRUE(LoadDatabaseXml(target, read, header));
    ASSERT_EQ(read.Names.size(), 1u);
    EXPECT_EQ(read.Names.begin()->second.Given, "Ended");
    EXPECT_EQ(FilesIn(dir_), 1u);
}

// A write that may replace only the version of its target it started from
// keeps what another write put there meanwhile, and says so.
TEST_F(AtomicFileTest, WriteOverOneVersionKeepsAnotherWriteThatCameInMeanwhile)
{
    const fs::path target = dir_ / "db.kvx";
    const struct
    {
        const char* Name;
        std::function<void()> Meanwhile;
        const char* Holds; // the target afterwards
    } cases[] = {
        {"nothing", [] {}, "mine"},
        {"another write", [&] { ASSERT_TRUE(WriteFileAtomically(target, "theirs")); }, "theirs"},
        {"removed", [&] { fs::remove(target); }, "mine"},
        {"touched",
         [&] {
             fs::last_write_time(target, fs::last_write_time(target) + std::chrono::seconds(2));
         },
         "old"},
    };
    for (const auto& c : cases) {
        WriteBytes(target, "old");
        const std::optional<FileStamp> version = StampOf(target);
        ASSERT_TRUE(version);
        AtomicFileWriter writer(target);
        writer.ReplaceOnly(*version);
        ASSERT_TRUE(writer.Open()) << c.Name;
        ASSERT_TRUE(writer.Write("mine")) << c.Name;
        c.Meanwhile();
        const bool replaced = std::string(c.Holds) == "mine";
        EXPECT_EQ(writer.Commit(), replaced) << c.Name;
        EXPECT_EQ(writer.TargetChanged(), !replaced) << c.Name;
        EXPECT_EQ(ReadBytes(target), c.Holds) << c.Name;
        EXPECT_EQ(FilesIn(dir_), 1u) << c.Name;
    }
}

TEST_F(AtomicFileTest, TemporaryFileIsNamedAfterItsTarget)
{
    AtomicFileWriter writer(dir_ / "db.kvx");
    ASSERT_TRUE(writer.Open());
    const std::string name = writer.TemporaryPath().filename().string();
    EXPECT_TRUE(name.starts_with("db.kvx.saving-")) << name;
    EXPECT_EQ(writer.TemporaryPath().parent_path(), dir_);
}

} // namespace
} // namespace kestrin
