#include "model/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/file_size_limit.h"
#include "support/test_helpers.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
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

} // namespace
} // namespace kestrin
