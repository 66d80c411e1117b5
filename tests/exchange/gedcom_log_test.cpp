/*
 * Runs import and export logs through their whole life and compares the files they leave with
 * exact text. A log is bound to a path, started with Reset, given a file name and problems, and
 * ended with Finish, which tells whether there were problems; Close or CloseSoon may come before
 * it. The same object can be started again with Reset. The fixture supplies a folder of its own
 * for each test and a fixed clock, so that paths do not collide and the date in the title is
 * known.
 */
#include "exchange/gedcom_log.h"

#include "model/clock.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class GedcomLogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("kestrin_gedlog_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder left by a run that broke off could have this
        // name; old files in it would upset the checks.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Read(const fs::path& path) const
    {
        // A file that cannot be opened reads as an empty string, so a missing log shows up as a
        // text mismatch in the caller.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    // The title shows this time to the second. Tests that need another time call SetNow before
    // Reset.
    FixedClock clock_{ClockDateTime{2026, 12, 16, 10, 30, 5}};
};

// The title and its rule as Reset(clock_) makes them with the fixture's starting time; it cannot
// be used once the clock has been moved.
const std::string ImportTitle = "GEDCOM IMPORT LOG: 2026-12-16 10:30:05\n"
                                "--------------------------------------\n\n";

TEST_F(GedcomLogTest, CleanImportLogSaysNoErrors)
{
    GedcomImportLog log(folder_ / "IMPORT_ERR.TXT");
    log.Reset(clock_);
    log.SetFileName("/home/ann/family.ged");
    log.SetExportedFromText("File was exported from \"PAF\" [Personal Ancestral File] 2.2\n");
    // False means that no problem was logged. The long introduction from GED_IMPORT_HDR is then
    // left out, and the text ends without a line break.
    EXPECT_FALSE(log.Finish());
    EXPECT_EQ(Read(log.Path()), ImportTitle +
                                    "IMPORT OF GEDCOM FILE /home/ann/family.ged:\n"
                                    "==========================================\n"
                                    "File was exported from \"PAF\" [Personal Ancestral File] 2.2\n"
                                    "----------------------------------------------------------\n"
                                    "\n"
                                    "NO ERRORS REPORTED");

    // A second import replaces the first log; without a source system there
    // is no "exported from" line. At midnight the time is left out.
    clock_.SetNow(ClockDateTime{2026, 12, 17, 0, 0, 0});
    log.Reset(clock_);
    // The two setters are called in the opposite order from the first import, yet the file name
    // must still come first in the log.
    log.SetExportedFromText("");
    log.SetFileName("b.ged");
    EXPECT_FALSE(log.Finish());
    EXPECT_EQ(Read(log.Path()), "GEDCOM IMPORT LOG: 2026-12-17\n"
                                "-----------------------------\n\n"
                                "IMPORT OF GEDCOM FILE b.ged:\n"
                                "===========================\n"
                                "\n"
                                "NO ERRORS REPORTED");
}

TEST_F(GedcomLogTest, ImportProblemsShowTheirLines)
{
    const GedcomReadResult read =
        ReadGedcomTagTree("0 @I37@ INDI\n1 BIRT\n2 OBJE\n3 FORM jpeg\n3 TITL Family portrait\n"
                          "4 CONC  and 100% more\n3 FILE portrait.jpg\n2 DATE 12 FEB 1748/49\n");
    ASSERT_TRUE(read.Tree);
    const TagNode obje = FindTagInTree(read.Tree->First(), "OBJE");
    const TagNode date = FindTagInTree(read.Tree->First(), "DATE");

    GedcomImportLog log(folder_ / "IMPORT_ERR.TXT");
    log.Reset(clock_);
    log.SetFileName("royal.ged");
    log.LogImportProblem(GedcomUnsupportedTag, obje, "Birth Fact for Person ID 37");
    log.LogImportProblem(GedcomAnnunciationDate, date, "Birth Fact for Person ID 37");
    log.LogImportProblem(GedcomMultipleNotes, date, "");
    // Code 0 stands for no problem: it adds no entry and leaves the count at 3.
    log.LogImportProblem(0, date, "ignored");
    log.Close();
    EXPECT_EQ(log.ProblemCount(), 3);
    EXPECT_EQ(Read(log.Path()),
              ImportTitle + GetMsgStr("GED_IMPORT_HDR") +
                  "IMPORT OF GEDCOM FILE royal.ged:\n"
                  "===============================\n"
                  "\n"
                  "SUMMARY: 3 entries below, by kind, those that lose the most first\n"
                  "-----------------------------------------------------------------\n"
                  "  1  lines not imported\n"
                  "  1  second note, source or repository links not kept\n"
                  "  1  dates read otherwise than written, or not read\n"
                  "\n"
                  "Birth Fact for Person ID 37 -\n"
                  "Line 3: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag OBJE\n"
                  "...Line 3 reads: 2 OBJE\n"
                  "...Line 4 reads: 3 FORM jpeg\n"
                  "...Line 5 reads: 3 TITL Family portrait\n"
                  "...Line 6 reads: 4 CONC  and 100% more\n"
                  "...Line 7 reads: 3 FILE portrait.jpg\n"
                  "\n"
                  "Birth Fact for Person ID 37 -\n"
                  "INFORMATION: Original Annunciation style date \"12 FEB 1748/49\" has been "
                  "converted to New Style.\n"
                  "...Line 8 reads: 2 DATE 12 FEB 1748/49\n"
                  "\n"
                  "Line 8: LINE (AND SUBORDINATES) DISCARDED - Multiple notes per item "
                  "unsupported. Contents "
                  "discarded.\n"
                  "...Line 8 reads: 2 DATE 12 FEB 1748/49\n"
                  "\n");
    // Finish after Close must still report the problems, and must not replace the file with the
    // text for a log without errors.
    EXPECT_TRUE(log.Finish());
    EXPECT_NE(Read(log.Path()).find("Unsupported tag OBJE"), std::string::npos)
        << "Finish keeps the problems";
}

TEST_F(GedcomLogTest, ALogClosedOnAThreadEndsAsOneClosedAtOnce)
{
    // The same problems closed both ways; then a log that cannot be put in
    // place, since a folder holding a file stands where it goes.
    fs::create_directories(folder_ / "held" / "IMPORT_ERR.TXT");
    // The temporary stream closes at the end of this statement, so the file is there before the
    // log is written. A folder with something in it cannot be replaced by a file.
    std::ofstream(folder_ / "held" / "IMPORT_ERR.TXT" / "keep") << "x";
    std::string closedAtOnce;
    // "now" has to come before "soon", because it fills closedAtOnce, with which the other log is
    // compared.
    for (const char* place : {"now", "soon", "held"}) {
        SCOPED_TRACE(place);
        fs::create_directories(folder_ / place);
        GedcomImportLog log(folder_ / place / "IMPORT_ERR.TXT");
        log.Reset(clock_);
        log.SetFileName("royal.ged");
        log.LogText("first\n");
        log.LogText("second\n");
        if (std::string(place) == "now")
            log.Close();
        else
            log.CloseSoon();
        // The results of CloseSoon are looked at only after Finish. Finish answers true for "held"
        // as well, since it tells of problems found and not of whether the file was written.
        EXPECT_TRUE(log.Finish());
        // Texts given to LogText count as problems too, one for each call.
        EXPECT_EQ(log.ProblemCount(), 2);
        if (std::string(place) == "held") {
            EXPECT_TRUE(log.WriteFailed());
            EXPECT_FALSE(log.Error().empty());
            // The failed write must leave what already stood at the log's path untouched.
            EXPECT_TRUE(fs::exists(folder_ / place / "IMPORT_ERR.TXT" / "keep"));
        } else if (std::string(place) == "now") {
            closedAtOnce = Read(log.Path());
            EXPECT_NE(closedAtOnce.find("first\nsecond\n"), std::string::npos);
        } else {
            EXPECT_FALSE(log.WriteFailed());
            EXPECT_EQ(Read(log.Path()), closedAtOnce);
        }
    }
}

TEST_F(GedcomLogTest, ReaderWritesItsFatalErrors)
{
    GedcomImportLog log(folder_ / "IMPORT_ERR.TXT");
    log.Reset(clock_);
    log.SetFileName("bad.ged");
    EXPECT_FALSE(ReadGedcomTagTree("0 HEAD\n\n2 SOUR x\n", &log).Tree);
    log.Close();
    EXPECT_EQ(Read(log.Path()), ImportTitle + GetMsgStr("GED_IMPORT_HDR") +
                                    "IMPORT OF GEDCOM FILE bad.ged:\n"
                                    "=============================\n"
                                    "\n"
                                    "Line 3: FATAL ERROR - Invalid line level encountered\n"
                                    "...Line 3 reads: 2 SOUR x\n\n");

    // An unknown character set is read as ANSI and reported.
    log.Reset(clock_);
    // Unlike the bad level, this problem does not stop the reading: a tree comes back and the log
    // holds an entry.
    ASSERT_TRUE(ReadGedcomTagTree("0 HEAD\n1 CHAR EBCDIC\n0 TRLR\n", &log).Tree);
    EXPECT_TRUE(log.Finish());
    EXPECT_NE(Read(log.Path()).find("\"EBCDIC\""), std::string::npos);
}

TEST_F(GedcomLogTest, ExportLogWritesTextsUnchanged)
{
    GedcomExportLog log(folder_ / "EXPORT_ERR.TXT");
    log.Reset(clock_);
    log.SetFileName("out.ged");
    // The text holds printf-style marks to show that it is written as plain text and not used as a
    // format, which would look for arguments that are not there.
    log.LogExportProblem("Warning for Note ID 3\n...100% %s %d kept\n");
    EXPECT_TRUE(log.Finish());
    EXPECT_EQ(Read(log.Path()),
              "GEDCOM EXPORT LOG: 2026-12-16 10:30:05\n"
              "--------------------------------------\n\n"
              "This file reports on the information that could not be exported to GEDCOM from "
              "Kestrin.\n\n"
              "EXPORT OF GEDCOM FILE out.ged:\n"
              "=============================\n\n"
              "Warning for Note ID 3\n...100% %s %d kept\n");
    // Reset drops the problems but keeps the file name: out.ged is not set again, yet it appears
    // in the second log.
    log.Reset(clock_);
    EXPECT_FALSE(log.Finish());
    EXPECT_EQ(Read(log.Path()), "GEDCOM EXPORT LOG: 2026-12-16 10:30:05\n"
                                "--------------------------------------\n\n"
                                "EXPORT OF GEDCOM FILE out.ged:\n"
                                "=============================\n"
                                "\n"
                                "NO ERRORS REPORTED");
}

TEST_F(GedcomLogTest, LostProblemsAreCountedAndNeverReportedClean)
{
    // The log's folder is a file: nothing can be created below it.
    std::ofstream(folder_ / "blocker") << "x";
    GedcomExportLog log(folder_ / "blocker" / "EXPORT_ERR.TXT");
    log.Reset(clock_);
    log.LogExportProblem("one\n");
    log.LogExportProblem("two\n");
    // The failure is already known before Finish, and both problems are counted although neither
    // reached a file.
    EXPECT_TRUE(log.WriteFailed());
    EXPECT_EQ(log.ProblemCount(), 2);
    EXPECT_TRUE(log.Finish()) << "problems were found even though the log lost them";
    EXPECT_FALSE(fs::exists(log.Path()));

    // A clean log that cannot be written is reported too.
    log.Reset(clock_);
    // Reset clears the earlier failure along with the count, so the true below comes from the new
    // attempt. Finish alone cannot tell a written log from a lost one here: it gives false because
    // there were no problems, and a caller must ask WriteFailed as well.
    EXPECT_FALSE(log.WriteFailed());
    EXPECT_FALSE(log.Finish());
    EXPECT_TRUE(log.WriteFailed());
}

} // namespace
} // namespace kestrin
