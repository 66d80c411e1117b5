/*
 * Imports short GEDCOM texts into a Database and checks the stored people, the change notices and
 * the clock used for logs and exports. Run writes the text to a file and imports it, either
 * replacing or appending, while the subscription records what the database announces. Tests that
 * import twice reuse the same database and notice list, so their later counts build on the earlier
 * import.
 */
#include "exchange/gedcom_database.h"

#include "gedcom_import_fixture.h"
#include "support/test_helpers.h"

namespace kestrin {
namespace {

class GedcomDatabaseTest : public GedcomImportTest
{
  protected:
    // Writes in.ged anew on each call, so a test can import different texts in turn; error texts
    // then name that file.
    GedcomImportOutcome Run(std::string_view text, bool append)
    {
        const std::filesystem::path file = folder_ / "in.ged";
        WriteBytes(file, text);
        GedcomImportOptions options;
        options.AppendMode = append;
        options.Log = log_.get();
        NullProgress progress;
        return ImportGedcomIntoDatabase(db_, file, progress, options);
    }

    Database db_;
    std::vector<ChangeNotice> notices_;
    // Declared after db_ and notices_, so it is destroyed before them; the callback writes to
    // notices_ through this.
    Subscription subscription_ =
        db_.Subscribe([this](const ChangeNotice& n) { notices_.push_back(n); });
};

constexpr std::string_view TwoPeople = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Smith/\n"
                                       "0 @I2@ INDI\n1 NAME Bob /Smith/\n0 TRLR\n";

TEST_F(GedcomDatabaseTest, ImportReplacesTheContentsAndAppendAddsInOneScope)
{
    const GedcomImportOutcome imported = Run(TwoPeople, false);
    ASSERT_TRUE(imported.Result.Ok());
    EXPECT_EQ(db_.Store().People.size(), 2u);
    EXPECT_TRUE(db_.Modified()) << "an imported database is not saved anywhere yet";
    EXPECT_TRUE(db_.FilePath().empty());
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(notices_[0].Everything);

    const GedcomImportOutcome appended = Run(TwoPeople, true);
    ASSERT_TRUE(appended.Result.Ok());
    // The second import brings the same identifiers I1 and I2 again, and they must become new
    // people: 2 + 2 = 4, not merged.
    EXPECT_EQ(db_.Store().People.size(), 4u);
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_TRUE(notices_[1].Everything);
    EXPECT_TRUE(db_.Store().CheckIndexes().empty());
}

TEST_F(GedcomDatabaseTest, AFileThatIsNotGedcomChangesNothing)
{
    ASSERT_TRUE(Run(TwoPeople, false).Result.Ok());
    // Drops the notice of the successful import, so that the check at the end sees just the failed
    // ones.
    notices_.clear();
    for (bool append : {false, true}) {
        const GedcomImportOutcome outcome = Run("this is no GEDCOM file", append);
        EXPECT_FALSE(outcome.Result.Ok());
        EXPECT_EQ(outcome.Result.Key, "ERR_GED_NOTGEDCOM");
        EXPECT_NE(outcome.Result.Text().find("in.ged"), std::string::npos);
    }
    EXPECT_EQ(db_.Store().People.size(), 2u);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(GedcomDatabaseTest, ImportAndExportAreDatedByTheDatabasesClock)
{
    // Another clock than the one the fixture hands to its own runs: what
    // goes through the database takes the database's.
    FixedClock databaseClock(ClockDateTime{2031, 5, 4, 8, 9, 10});
    db_.UseClock(databaseClock);
    ASSERT_TRUE(Run("0 HEAD\n0 @I1@ INDI\n1 XYZ odd\n0 TRLR\n", false).Result.Ok());
    // rfind with position 0 can match at the start alone, so this tests that the log begins with
    // the line.
    EXPECT_EQ(LogText().rfind("GEDCOM IMPORT LOG: 2031-05-04 08:09:10\n", 0), 0u) << LogText();

    GedcomExportLog exportLog(folder_ / "EXPORT_ERR.TXT");
    GedcomExportOptions options;
    options.Log = &exportLog;
    ASSERT_TRUE(ExportGedcomFromDatabase(db_, folder_ / "out.ged", options).Result.Ok());
    EXPECT_NE(ReadBytes(folder_ / "out.ged").find("1 DATE 4 May 2031\r\n2 TIME 08:09:10\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(exportLog.Path()).rfind("GEDCOM EXPORT LOG: 2031-05-04 08:09:10\n", 0), 0u);
}

} // namespace
} // namespace kestrin
