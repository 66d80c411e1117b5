// The audit report as a whole: the database rows, the order of the passes
// and their shading, the progress rule, Abort, the unused evidence, and the
// missing-file and surname-spelling passes.

#include "reports/analysis/audit_report.h"

#include "model/display_names.h"
#include "reports/analysis/audit_file_checks.h"
#include "reports/framework/name_texts.h"
#include "support/format_checks.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// "kind id issue" of every row.
std::vector<std::string> AuditRows(std::string_view rtf)
{
    // The name and information columns are left out. Rows about the database have an empty kind,
    // so their text starts with a space, as in " 0 No database name". at() throws if a row is too
    // short.
    std::vector<std::string> rows;
    for (const auto& row : test::DataRows(rtf))
        rows.push_back(row.at(0) + " " + row.at(1) + " " + row.at(3));
    return rows;
}

// The shading colour of every data row, in order.
std::string Shades(std::string_view rtf)
{
    std::string shades;
    for (size_t at = rtf.find("\\cellx200\n"); at != std::string_view::npos;
         at = rtf.find("\\cellx200\n", at + 1)) {
        // The text just before the cell edge ends in the colour number. Colour 11 belongs to no
        // data row and is skipped; without this it would be taken for a "0", because just the last
        // digit is looked at below.
        if (rtf.substr(at - 3, 3) == "t11")
            continue;
        // Colour 9 gives '9' and colour 10 gives '0', so correct alternation reads "9090...".
        shades += rtf.substr(at - 1, 1) == "9" ? '9' : '0';
    }
    return shades;
}

// The defaults without the surname pass, which would add a row of its own wherever two surnames
// are alike.
AuditThresholds Quiet()
{
    AuditThresholds options;
    options.Switches[AuditSurnameSpelling] = false;
    return options;
}

// People get their ids in the order they are added: Sam 1, Sue 2, Kit 3, Pat 4. Sue lacks a
// surname, Pat a sex, and Kit has an unknown relation and a surname other than his father's. The
// note, source and repository are attached to nothing.
TEST(AuditReport, PassesInOrderShadedByOneCounterWithDatabaseRowsFirst)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("Sam", "Smith");
    const RecordId mum = b.Woman("Sue", "");
    const RecordId family = b.Family(dad, mum);
    b.Child(family, b.Man("Kit", "Jones"), BirthRelation, UnknownRelation);
    b.Note("n3");
    b.Source("s");
    b.Repository("r");
    b.Person("Pat", "Smith");
    ReportContext context = run.Context(store);
    const ReportDocument document = BuildAuditReport(context, Quiet());
    EXPECT_FALSE(document.Aborted);
    const std::vector<std::string> expected = {
        " 0 No researcher name",   " 0 No database name",
        "P 2 No surname",          "P 4 Unknown birth sex",
        "F 1 Child relationship",  "F 1 Child and father surnames different",
        "N 0 Unused notes",        "S 0 Unused sources",
        "R 0 Unused repositories",
    };
    EXPECT_EQ(AuditRows(document.Text), expected);
    // Nine rows from different passes, and the alternation runs on from one pass to the next
    // instead of starting again at colour 9.
    EXPECT_EQ(Shades(document.Text), "909090909");
    // Index 6 is the row of unused notes, after two database, two person and two family rows.
    EXPECT_EQ(test::DataRows(document.Text)[6][4], "Note IDs: 1");
    // The closing note comes straight before the page footer, so nothing may be written between
    // them.
    EXPECT_NE(document.Text.find(RtfText("RTF_FNAUDIT") + "\\pard\\plain\\fs20\n\\par \\par "
                                                          "{\\footer"),
              std::string::npos);
}

// The database name decides, not the sub-title, which "Omit sub-titles"
// empties; and a database with nothing to report has the header row alone.
TEST(AuditReport, NoDatabaseNameOnlyWhenTheHeaderHasNone)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    b.Man("Sam", "Smith");
    store.Header.Researcher = "Jo";
    for (const bool named : {false, true}) {
        store.Header.DBInfo = named ? "Tree" : "";
        ReportContext context = run.Context(store);
        // The sub-title is emptied in both rounds, so the differing results can come from the name
        // in the header alone.
        context.SubTitle.clear();
        const std::string rtf = BuildAuditReport(context, Quiet()).Text;
        EXPECT_EQ(AuditRows(rtf), named ? std::vector<std::string>{}
                                        : std::vector<std::string>{" 0 No database name"});
        // \trhdr marks a repeating header row in RTF. It has to be there even when no data row
        // follows.
        EXPECT_NE(rtf.find("\\trhdr"), std::string::npos);
    }
}

TEST(AuditReport, UnusedIdsAscending)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    for (int i = 0; i < 40; ++i)
        b.Note("n");
    for (RecordId id = 1; id <= 40; ++id) {
        if (id != 3 && id != 17 && id != 40)
            b.Man("M", "Smith");
    }
    // Counts the people separately from the notes: 37 people share out the 37 note ids that remain
    // once 3, 17 and 40 are skipped, so person 3 gets note 4.
    RecordId person = 1;
    for (RecordId id = 1; id <= 40; ++id) {
        if (id != 3 && id != 17 && id != 40)
            store.SetNoteId(*store.People.Find(person++), id);
    }
    // Both header fields are filled so that no database row is added and the single row is the one
    // about notes.
    store.Header.DBInfo = "Tree";
    store.Header.Researcher = "Jo";
    ReportContext context = run.Context(store);
    const auto rows = test::DataRows(BuildAuditReport(context, Quiet()).Text);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], "Unused notes");
    // Numeric order; sorted as text, 17 would come before 3.
    EXPECT_EQ(rows[0][4], "Note IDs: 3, 17, 40");
}

// The window appears above 1500 steps or above 500 attachments; an Abort
// in the person pass skips every later pass and still closes the document.
TEST(AuditReport, ProgressRuleAndAbort)
{
    test::ReportRun run;
    struct Case
    {
        size_t People;
        size_t Attachments;
        bool Shown;
    };
    // Each limit is tried at its value and one above. The last case has 511 items, far below 1500,
    // so the attachments alone must bring up the window.
    const Case cases[] = {{1500, 0, false}, {1501, 0, true}, {10, 500, false}, {10, 501, true}};
    for (const Case& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        for (size_t i = 0; i < c.People; ++i)
            b.Man("M", "Smith");
        for (size_t i = 0; i < c.Attachments; ++i)
            b.Attachment(1, "gone.jpg");
        AuditThresholds options = Quiet();
        // The attachment pass is switched on just where there are attachments, so that they count
        // as items.
        options.Switches[AuditAttachments] = c.Attachments > 0;
        test::RecordingProgress progress;
        ReportContext context = run.Context(store, &progress);
        BuildAuditReport(context, options);
        EXPECT_EQ(progress.Starts, c.Shown ? 1 : 0) << c.People << " " << c.Attachments;
        if (c.Shown) {
            const size_t total = c.People + c.Attachments;
            EXPECT_EQ(progress.StartText, "Audit Report (" + std::to_string(total) + " items)");
            // The last text announced is one short of the total, for example "1500 of 1501".
            EXPECT_EQ(progress.Texts.back(), "Audit Report (" + std::to_string(total - 1) + " of " +
                                                 std::to_string(total) + " items)");
            EXPECT_EQ(progress.Finishes, 1);
        }
    }

    RecordStore store;
    StoreBuilder b(store);
    for (size_t i = 0; i < AuditProgressSteps; ++i)
        b.Person("P", "Smith");
    // Two people of unknown sex with one surname would give couple rows, and the note an
    // unused-notes row. Their absence from the expected list proves that the later passes did not
    // run.
    b.Family(1, 2);
    b.Note("unused");
    test::RecordingProgress progress;
    // The third person still gets its row: the pass stops after the current person and not in the
    // middle of one.
    progress.AbortAt = 3;
    ReportContext context = run.Context(store, &progress);
    AuditThresholds options;
    const ReportDocument document = BuildAuditReport(context, options);
    EXPECT_TRUE(document.Aborted);
    EXPECT_EQ(AuditRows(document.Text),
              (std::vector<std::string>{" 0 No researcher name", " 0 No database name",
                                        "P 1 Unknown birth sex", "P 2 Unknown birth sex",
                                        "P 3 Unknown birth sex"}));
    EXPECT_NE(document.Text.find(RtfText("RTF_FNAUDIT")), std::string::npos);
    // The final brace closes the RTF document, so an aborted report remains a file that can be
    // opened.
    EXPECT_EQ(document.Text.substr(document.Text.size() - 2), "}\n");
}

// Above 2000 names the uninterruptible surname pass takes Abort away and
// then gives it back at the same position.
TEST(AuditReport, SurnamePassPausesTheWindow)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    // The bound is inclusive and gives one name more than the constant, 2001 in all. Even indexes
    // 0 to 2000 make 1001 times Smith, odd ones 1000 times Smyth.
    for (size_t i = 0; i <= AuditSurnamePauseNames; ++i)
        b.Man("M", i % 2 == 0 ? "Smith" : "Smyth");
    test::RecordingProgress progress;
    ReportContext context = run.Context(store, &progress);
    const std::string rtf = BuildAuditReport(context, AuditThresholds()).Text;
    // One start opens the window, one replaces it without Abort and one brings Abort back.
    EXPECT_EQ(progress.Starts, 3);
    EXPECT_EQ(progress.StartText, "Audit Report (2001 items)");
    EXPECT_NE(std::find(progress.Texts.begin(), progress.Texts.end(),
                        "Audit Report (2000 of 2001 items)"),
              progress.Texts.end());
    EXPECT_NE(rtf.find("1001 x Smith\\line\n1000 x Smyth"), std::string::npos);
}

TEST(AuditFiles, MissingFilesAreLookedUpFromTheDatabaseFolderAndNeverOpened)
{
    test::TempFolder folder;
    test::WriteWholeFile(folder.Path() / "here.jpg", "x");
    fs::create_directories(folder.Path() / "pics");
    test::WriteWholeFile(folder.Path() / "pics" / "inside.png", "x");
    // Opening a pipe for reading blocks until somebody writes to it, so the test would hang if the
    // check opened files instead of just asking whether they exist.
    const fs::path fifo = folder.Path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId family = b.Family(b.Man("Ben", "Ash"), ann);
    struct Case
    {
        std::string File;
        bool Family;
        std::string Expected; // related information; empty when present
    };
    // Present files are given by full path and relative to the database folder. For the missing
    // ones just the last part of the name is shown, and a backslash counts as a separator too:
    // "C:\Pictures\Old {1}.jpg" becomes "Old {1}.jpg" with its braces escaped for RTF.
    const Case cases[] = {
        {(folder.Path() / "here.jpg").string(), false, ""},
        {"here.jpg", false, ""},
        {"pics/inside.png", true, ""},
        {fifo.string(), false, ""},
        {(folder.Path() / "gone.jpg").string(), false, "Filename: gone.jpg"},
        {"C:\\Pictures\\Old {1}.jpg", true, "Filename: Old \\{1\\}.jpg"},
        {"sub/gone.gif", false, "Filename: gone.gif"},
    };
    // The third argument is the folder against which relative names are resolved.
    AuditRun run(store, AuditThresholds(), folder.Path());
    for (const Case& c : cases) {
        const GenAttach& attachment = b.Attachment(c.Family ? family : ann, c.File, c.Family);
        const auto rows = test::DataRows(AuditMissingAttachment(run, attachment));
        if (c.Expected.empty()) {
            EXPECT_TRUE(rows.empty()) << c.File;
            continue;
        }
        ASSERT_EQ(rows.size(), 1u) << c.File;
        EXPECT_EQ(rows[0][0], c.Family ? "F" : "P");
        EXPECT_EQ(rows[0][1], std::to_string(c.Family ? family : ann));
        EXPECT_EQ(rows[0][2], c.Family ? FormatFamilyName(store, family, 1, 15)
                                       : FormatPersonName(&store.Names, ann, 1, 7));
        EXPECT_EQ(rows[0][3], "Missing attachment");
        EXPECT_EQ(rows[0][4], c.Expected);
    }
    // Three of the seven files are missing; files that are found must not advance the row counter.
    EXPECT_EQ(run.Rows(), 3);
}

TEST(AuditFiles, SurnameSpellingGroups)
{
    RecordStore store;
    StoreBuilder b(store);
    for (int i = 0; i < 12; ++i)
        b.Man("M", "Smith");
    for (int i = 0; i < 3; ++i)
        b.Man("M", "Smyth");
    // The blanks around the name are expected to be trimmed, as the result shows "Smithe" without
    // them.
    b.Man("M", " Smithe ");
    for (int i = 0; i < 40; ++i)
        b.Man("M", "Jones");
    // Differs from Smith in case alone, yet is listed as a spelling of its own with its own count.
    // The blank surname after it must not appear at all.
    b.Man("M", "SMITH");
    b.Man("M", "   ");
    b.Man("M", "Zyx");
    AuditRun run(store, AuditThresholds());
    const auto rows = test::DataRows(AuditSurnameSpellings(run));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "P");
    EXPECT_EQ(rows[0][1], "0");
    EXPECT_EQ(rows[0][2], "Multiple people");
    EXPECT_EQ(rows[0][3], "Surname spelling consistency");
    std::vector<std::string> lines;
    std::string info = rows[0][4];
    for (size_t at = info.find("\\line\n"); at != std::string::npos; at = info.find("\\line\n")) {
        lines.push_back(info.substr(0, at));
        // The separator is six characters long: "\line" and the newline.
        info.erase(0, at + 6);
    }
    lines.push_back(info);
    // Sorting makes the comparison independent of the order within the group. As text, "1 x" comes
    // before "12 x" because a space sorts before a digit.
    std::sort(lines.begin(), lines.end());
    // Smyth and Smithe are alike only through Smith.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"1 x SMITH", "1 x Smithe", "12 x Smith", "3 x Smyth"}));

    // Two surnames that are not alike form no group, and the pass then returns an empty text
    // rather than a row without content.
    RecordStore apart;
    StoreBuilder a(apart);
    a.Man("M", "Jones");
    a.Man("M", "Smith");
    AuditRun quiet(apart, AuditThresholds());
    EXPECT_EQ(AuditSurnameSpellings(quiet), "");
}

} // namespace
} // namespace kestrin
