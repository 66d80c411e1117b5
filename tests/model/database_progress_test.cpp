/*
 * Checks what saving, opening and copying a database report to a Progress while they run. A
 * recording implementation keeps the calls, and one shared check judges the record after each run
 * that succeeds. The same 5000 people are saved under two file names, and each file is read back
 * with two worker settings.
 */
#include "model/database.h"
#include "model/progress.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class RecordingProgress final : public Progress
{
  public:
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        ++Starts;
        Text = text;
        Maximum = maximum;
        CanAbort = canAbort;
    }
    void SetText(std::string_view) override {}
    void SetPosition(int position) override
    {
        Positions.push_back(position);
        // Once set, the flag stays set, so a later call on the right thread cannot hide an earlier
        // one on the wrong thread.
        OtherThread = OtherThread || std::this_thread::get_id() != Thread;
    }
    bool Aborted() const override { return false; }
    void Finish() override { ++Finishes; }

    int Starts = 0;
    int Finishes = 0;
    int Maximum = 0;
    // Begins as the opposite of what the check expects, so the check passes only if Start
    // delivered false.
    bool CanAbort = true;
    std::string Text;
    std::vector<int> Positions;
    // A window is told only on its own thread.
    std::thread::id Thread = std::this_thread::get_id();
    bool OtherThread = false;
};

// Positions climb and stay within the run.
void ExpectOrderlyRun(const RecordingProgress& progress)
{
    EXPECT_EQ(progress.Starts, 1);
    EXPECT_EQ(progress.Finishes, 1);
    EXPECT_FALSE(progress.CanAbort);
    EXPECT_FALSE(progress.Text.empty());
    // An assertion that stops here, because front and back below need a list that is not empty. It
    // leaves only this function; the calling test goes on.
    ASSERT_FALSE(progress.Positions.empty());
    EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
    EXPECT_GE(progress.Positions.front(), 0);
    EXPECT_LE(progress.Positions.back(), progress.Maximum);
    EXPECT_FALSE(progress.OtherThread);
}

TEST(DatabaseProgress, OpenSaveAndCopyReportWithoutAbort)
{
    const fs::path dir = MakeTempDir("db-progress");
    Database database;
    {
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        for (int i = 0; i < 5000; ++i)
            b.Person("Given", "Surname");
    }
    for (const char* name : {"a.kvx", "b.kvc"}) {
        RecordingProgress saving;
        ASSERT_TRUE(database.SaveAs(dir / name, &saving).Ok());
        ExpectOrderlyRun(saving);

        // Read on the loading thread, and a chunk ahead on another.
        for (const size_t workers : {DatabaseReadLimits::DefaultWorkers, size_t{2}}) {
            Database reread;
            RecordingProgress loading;
            ASSERT_TRUE(reread
                            .Open(dir / name,
                                  {.ReadChunk = 4096, .MaxItemSize = 1 << 20, .Workers = workers},
                                  &loading)
                            .Ok());
            ExpectOrderlyRun(loading);
            EXPECT_GT(loading.Positions.size(), 2u) << name;
            // Loading must end exactly at its maximum; the shared check only asks that the maximum
            // is not passed.
            EXPECT_EQ(loading.Positions.back(), loading.Maximum) << name;
            EXPECT_EQ(reread.Store().People.size(), 5000u);
        }
    }
    RecordingProgress copying;
    ASSERT_TRUE(database.WriteCopy(dir / "c.kvc", true, &copying).Ok());
    ExpectOrderlyRun(copying);

    // A file that cannot be read still finishes its run.
    RecordingProgress failing;
    EXPECT_FALSE(database.Open(dir / "missing.kvx", {}, &failing).Ok());
    // Compares the counts instead of asking for one each, so 0 and 0 passes as well as 1 and 1.
    EXPECT_EQ(failing.Starts, failing.Finishes);
    fs::remove_all(dir);
}

} // namespace
} // namespace kestrin
