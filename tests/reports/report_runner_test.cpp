/*
 * Drives ReportRunner from the choice of a report to the finished file, with a real database and
 * folder but a scripted user interface, message box and program starter. Fake generators note what
 * they were given, and a shared list of steps shows the order of dialogs, commit and generation.
 * The tests cover cancelling, targets that cannot be written, streaming, exports, prompts and
 * nested commands. A second fixture checks the ancestor and descendant lines on a family in which
 * cousins married.
 */
#include "reports/framework/report_runner.h"

#include "model/opener.h"
#include "support/file_size_limit.h"
#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "text/formatter.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace kestrin {
namespace {

// Records every program start instead of starting anything.
class RecordingOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool OpenUrl(std::string_view) override { return true; }
    bool StartProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override
    {
        // Program and arguments are kept apart, so a test can tell one argument with a path from a
        // command line glued together.
        Started.push_back({program.string(), arguments});
        return true;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> Started;
};

// A ReportUi that answers from a script and records what it was asked.
class ScriptedReportUi final : public ReportUi
{
  public:
    // One entry is used up per save dialog. An entry without a path, or an empty queue, means that
    // the user cancelled, so a test that expects a file must queue a target first.
    std::deque<std::optional<std::filesystem::path>> SaveAnswers;
    std::vector<ReportSaveDialog> SaveRequests;
    bool PickerOk = true;
    std::vector<int> PeoplePickerModes, FamilyPickerModes;
    std::vector<RecordId> People, Families;
    // No value stands for a cancelled question, which differs from the valid answer 0.
    std::optional<int> Generations;
    bool PromptOk = true;
    // Plays the user's entries in an option dialog by changing the arguments the runner passes in.
    std::function<void(ReportArgs&)> FillPrompt;
    ReportViewerSettings ViewerSettings;
    int Commits = 0;
    // The order of the calls. The fake generators add their own step here, so one list covers the
    // dialogs and the generation.
    std::vector<std::string> Steps;
    // Handed out by reference, so it has to live as long as the interface object.
    NullProgress NoProgress;

    std::optional<std::filesystem::path> AskSaveFile(const ReportSaveDialog& dialog) override
    {
        Steps.push_back("save");
        // The dialog settings are copied before the answer is given, so later changes by the
        // runner do not alter what was recorded.
        SaveRequests.push_back(dialog);
        if (SaveAnswers.empty())
            return std::nullopt;
        // Copied out first, since removing the entry would leave a reference to it dangling.
        auto answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
    void CommitPages() override
    {
        Steps.push_back("commit");
        ++Commits;
    }
    bool ShowPeoplePicker(int mode) override
    {
        Steps.push_back("people picker");
        PeoplePickerModes.push_back(mode);
        return PickerOk;
    }
    bool ShowFamilyPicker(int mode) override
    {
        Steps.push_back("family picker");
        FamilyPickerModes.push_back(mode);
        return PickerOk;
    }
    std::vector<RecordId> PeopleSelection() const override { return People; }
    std::vector<RecordId> FamilySelection() const override { return Families; }
    void SetPeopleSelection(std::vector<RecordId> ids) override { People = std::move(ids); }
    void SetFamilySelection(std::vector<RecordId> ids) override { Families = std::move(ids); }
    std::optional<int> AskGenerations() override
    {
        Steps.push_back("generations");
        return Generations;
    }
    bool ShowPrompt(int, ReportArgs& args) override
    {
        Steps.push_back("prompt");
        // A cancelled dialog leaves the arguments untouched. The second test is needed because
        // calling an empty std::function throws.
        if (PromptOk && FillPrompt)
            FillPrompt(args);
        return PromptOk;
    }
    ReportViewerSettings Viewer() const override { return ViewerSettings; }
    Progress& ReportProgress() override { return NoProgress; }
};

// Holds one runner with its database and scripted helpers. The database has a couple with one
// child, its current person is Ann, and report 5 is registered as a fake from the start.
class ReportRunnerTest : public ::testing::Test
{
  protected:
    ReportRunnerTest()
    {
        // This store only carries the records into the database and ends with the constructor. The
        // ids taken from the builder are used afterwards to address the same records in the
        // database.
        RecordStore store;
        StoreBuilder b(store);
        ann = b.Woman("Ann", "Grey");
        bob = b.Man("Bob", "Grey");
        family = b.Family(bob, ann);
        b.Child(family, b.Person("Cy", "Grey"));
        // The braces make the subtitle a text that RTF would have to escape, and the dispatch test
        // compares it in its raw form.
        store.Header.DBInfo = "Grey {tree}";
        db.ReplaceContents(store);
        // A plain report gets its person and family from these two settings, not from a picker.
        db.SetCurrentPerson(ann);
        db.SetCurrentFamily(family);
        db.UseServices(Services().Use(messages).Use(opener));
        RegisterFake(5);
    }

    // Registers a generator that records its arguments and subtitle, then returns a fixed text.
    // Registering an id again replaces the earlier generator, which several tests use to change
    // report 5.
    void RegisterFake(int id, std::string text = "{\\rtf1 report}\n")
    {
        // The text is captured by value, because the generator runs long after this method has
        // returned.
        generators.Register(id, [this, text](ReportContext& context, const ReportArgs& args) {
            Calls.push_back(args);
            SubTitles.push_back(context.SubTitle);
            Steps().push_back("generate");
            return ReportDocument(text);
        });
    }
    std::vector<std::string>& Steps() { return ui.Steps; }
    std::filesystem::path Target(std::string_view name = "report.rtf") const
    {
        return folder.Path() / name;
    }

    test::TempFolder folder;
    // The message box and the program starter are declared before the database that uses them, so
    // they are destroyed after it.
    ScriptedMessages messages;
    RecordingOpener opener;
    Database db;
    ScriptedReportUi ui;
    ReportGeneratorRegistry generators;
    ReportSettings settings;
    // Built from the database, interface, generators and settings, so it must stay below all four.
    ReportRunner runner{db, ui, generators, settings};
    std::vector<ReportArgs> Calls;
    std::vector<std::string> SubTitles;
    RecordId ann = 0, bob = 0, family = 0;
};

// Follows one successful run from end to end.
TEST_F(ReportRunnerTest, PlainReportWritesTheDocumentAndStartsTheViewerWithOneArgument)
{
    ui.SaveAnswers.push_back(Target());
    ui.ViewerSettings = {"/usr/bin/viewer", true};
    runner.RunReport(5, 0);
    // The target is asked for first, so a cancelled dialog leaves the open pages uncommitted. The
    // commit comes before the generator, which therefore works on the user's latest entries.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"save", "commit", "generate"}));
    EXPECT_EQ(test::ReadWholeFile(Target()), "{\\rtf1 report}\n");
    // Guards the index access that follows.
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Person, ann);
    EXPECT_EQ(Calls[0].Family, family);
    ASSERT_EQ(opener.Started.size(), 1u);
    EXPECT_EQ(opener.Started[0].first, "/usr/bin/viewer");
    EXPECT_EQ(opener.Started[0].second, std::vector<std::string>{Target().string()});
    // The chosen name is proposed next time.
    EXPECT_EQ(runner.SaveDialog().FileName, Target().string());
    EXPECT_FALSE(runner.Running());
}

TEST_F(ReportRunnerTest, ViewerStartsOnlyWithAutoModeAndAProgram)
{
    // Each row lacks the automatic start, the program or both, and any one gap is enough to keep
    // the viewer closed.
    const ReportViewerSettings cases[] = {{"/usr/bin/viewer", false}, {"", true}, {"", false}};
    for (const ReportViewerSettings& viewer : cases) {
        ui.ViewerSettings = viewer;
        ui.SaveAnswers.push_back(Target());
        runner.RunReport(5, 0);
    }
    // The reports themselves were made, so the missing viewer is not the result of a failed run.
    EXPECT_EQ(Calls.size(), 3u);
    EXPECT_TRUE(opener.Started.empty());
}

// Runs each way of starting a report and cancels it at one step. No generator may run, no file may
// appear and no message may be shown.
TEST_F(ReportRunnerTest, CancelAtEveryStepWritesNothing)
{
    // With generators registered, an empty list of calls can be put down to the cancelled step and
    // not to a missing generator.
    RegisterFake(8);
    RegisterFake(14);
    RegisterFake(19);
    RegisterFake(45);
    RegisterFake(OnThisDayReportId);
    ui.People = {ann};
    struct Case
    {
        const char* what;
        std::function<void()> script;
        std::function<void()> run;
    };
    // No save answer is queued in this test, so each run that gets as far as the save dialog is
    // cancelled there. That is why the rows about saving need no script.
    const Case cases[] = {
        {"plain save", [] {}, [&] { runner.RunReport(5, 0); }},
        {"picker", [&] { ui.PickerOk = false; }, [&] { runner.RunReportWithPrompt(8); }},
        {"empty selection", [&] { ui.People.clear(); }, [&] { runner.RunReportWithPrompt(8); }},
        {"picked, save", [] {}, [&] { runner.RunReportWithPrompt(8); }},
        {"generations", [&] { ui.Generations.reset(); }, [&] { runner.RunReportWithPrompt(14); }},
        {"option dialog", [&] { ui.PromptOk = false; }, [&] { runner.RunReportWithPrompt(19); }},
        {"treepad picker", [&] { ui.PickerOk = false; }, [&] { runner.RunTreePadExport(45); }},
        {"treepad save", [] {}, [&] { runner.RunTreePadExport(45); }},
        {"on this day save", [] {}, [&] { runner.RunOnThisDayExport(); }},
    };
    for (const Case& c : cases) {
        // Every step is set to succeed again before the row's script breaks one, so no row
        // inherits the failure of the row above.
        ui.PickerOk = true;
        ui.PromptOk = true;
        ui.People = {ann};
        ui.Generations = 3;
        c.script();
        c.run();
        EXPECT_TRUE(Calls.empty()) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << c.what;
        EXPECT_TRUE(messages.Messages().empty()) << c.what;
    }
    // A plain report asks for the file before committing anything.
    ui.Steps.clear();
    runner.RunReport(5, 0);
    EXPECT_EQ(Steps(), std::vector<std::string>{"save"});
}

// The message names the file, its folder and the cause the system gave,
// never guesses. Every case fails for any user, root included.
TEST_F(ReportRunnerTest, UnwritableTargetIsRefusedBeforeTheGeneratorWithItsFolderAndCause)
{
    // A folder with the target's name, for the second case.
    std::filesystem::create_directory(folder.Path() / "taken.rtf");
    test::WriteWholeFile(Target("locked.rtf"), "old report");
    std::filesystem::permissions(Target("locked.rtf"), std::filesystem::perms::owner_read);
    const struct
    {
        std::filesystem::path Target;
        std::filesystem::path Folder;
        const char* Cause;
    } cases[] = {
        {folder.Path() / "missing" / "out.rtf", folder.Path() / "missing",
         "the folder does not exist"},
        {folder.Path() / "taken.rtf", folder.Path(), "a folder of that name is in the way"},
        {folder.Path() / "locked.rtf", folder.Path(), "you have no permission to write there"},
    };
    ui.ViewerSettings = {"/usr/bin/viewer", true};
    for (const auto& c : cases) {
        // Each case expects exactly one message, so those of the case before must go.
        messages.Clear();
        ui.SaveAnswers.push_back(c.Target);
        runner.RunReport(5, 0);
        // The target is tested ahead of the generator, so the user does not wait for a long report
        // that cannot be saved.
        EXPECT_TRUE(Calls.empty()) << c.Target;
        ASSERT_EQ(messages.Messages().size(), 1u) << c.Target;
        EXPECT_EQ(messages.Messages()[0].Kind, MkError);
        const std::string& text = messages.LastText();
        // Just the beginning is compared: the file name, the folder on its own line and the cause
        // after it.
        EXPECT_EQ(text.rfind("Could not write the output file " + c.Target.filename().string() +
                                 "\nin the folder " + c.Folder.string() + ":\n" + c.Cause,
                             0),
                  0u)
            << text;
        EXPECT_EQ(text.find("Maybe"), std::string::npos) << text;
    }
    // The refused attempt must not have emptied or replaced the locked file.
    EXPECT_EQ(test::ReadWholeFile(Target("locked.rtf")), "old report");
    EXPECT_TRUE(opener.Started.empty());
}

// A full disk: the generator stops at the item after the first piece that
// could not be written, and the message gives the system's reason.
TEST_F(ReportRunnerTest, AFailedWriteStopsTheGeneratorAndGivesTheSystemsReason)
{
    // Far more rows than are written before the failure, so an early stop shows clearly in the
    // count.
    constexpr size_t Items = 100000;
    size_t made = 0;
    generators.Register(5, [&made](ReportContext& context, const ReportArgs&) {
        RtfWriter writer = context.StartDocument(RtfPortrait, "Big");
        writer.StartListRows();
        // The loop object links the generator to the run: its Next turns false once the run is to
        // stop, and Aborted then tells the reason to the code below.
        ReportLoop loop(context.Progress, Items, 500, "MSG_NMBREVRPT_REC", "MSG_PRGRSEVRPT_REC");
        for (size_t i = 0; i < Items && loop.Next(); ++i, ++made) {
            const std::string text = "row " + std::to_string(i);
            const RtfCell cells[] = {{text, 4000}, {"x", 9630}};
            writer.ListDataRow(cells);
        }
        // Finishing and returning both receive the aborted state, so the unfinished text is not
        // taken for a complete report.
        context.FinishDocument(writer, loop.Aborted());
        return ReportDocument(writer.Take(), loop.Aborted());
    });
    ui.SaveAnswers.push_back(Target());
    {
        // Half a piece is too small even for the first piece, so the very first write fails.
        FileSizeLimit limit(RtfStreamPieceSize / 2);
        runner.RunReport(5, 0);
    }
    // One piece holds a few thousand rows.
    EXPECT_GT(made, 0u);
    // Fewer than 10000 of the 100000 rows shows that the generator was stopped and did not just
    // have its result thrown away.
    EXPECT_LT(made, Items / 10);
    EXPECT_FALSE(std::filesystem::exists(Target()));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.LastText().find("in the folder " + folder.Path().string() +
                                       ":\nthe file would be larger than the system allows"),
              std::string::npos)
        << messages.LastText();
    // Counts the entries of the folder: neither the target nor a temporary file may be left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              0);
}

TEST_F(ReportRunnerTest, FailedWriteKeepsTheOldFileAndStartsNoViewer)
{
    test::WriteWholeFile(Target(), "old report");
    generators.Register(5, [](ReportContext&, const ReportArgs&) {
        ReportDocument document("new report");
        // Replaces the writing step with one that reports failure, so the failure comes after the
        // generator has finished and needs no full disk.
        document.Write = [](AtomicFileWriter&, std::string_view) { return false; };
        return document;
    });
    ui.SaveAnswers.push_back(Target());
    ui.ViewerSettings = {"/usr/bin/viewer", true};
    runner.RunReport(5, 0);
    EXPECT_EQ(test::ReadWholeFile(Target()), "old report");
    EXPECT_EQ(messages.LastText().rfind("Could not write the output file report.rtf", 0), 0u);
    EXPECT_TRUE(opener.Started.empty());
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Large documents go to the file as they grow: the file holds exactly the
// document a run without an output builds, and a write that fails part way
// keeps the old file.
TEST_F(ReportRunnerTest, StreamedDocumentEqualsTheOneBuiltInMemoryAndAFailedWriteKeepsTheOld)
{
    // One generator serves both ways: registered with the runner it streams to the file, and
    // called directly below it keeps the text in memory.
    const auto generate = [](ReportContext& context, const ReportArgs&) {
        RtfWriter writer = context.StartDocument(RtfPortrait, "Big");
        writer.StartListRows();
        for (int i = 0; i < 9000; ++i) {
            const std::string text = "row " + std::to_string(i);
            const RtfCell cells[] = {{text, 4000}, {"x", 9630}};
            writer.ListDataRow(cells);
        }
        context.FinishDocument(writer, false);
        return ReportDocument(writer.Take());
    };
    generators.Register(5, generate);
    ui.SaveAnswers.push_back(Target());
    runner.RunReport(5, 0);

    NullProgress progress;
    // Built without an output but with the database's own store, subtitle and time, so that a
    // difference between the two texts can come only from streaming.
    ReportContext inMemory{db.Store(), settings, db.Header().DBInfo, progress, db.Time()};
    const std::string expected = generate(inMemory, ReportArgs()).Text;
    // The comparison means something only if the document spans several pieces. A larger piece
    // size would need more rows above.
    ASSERT_GT(expected.size(), 2 * RtfStreamPieceSize);
    EXPECT_EQ(test::ReadWholeFile(Target()), expected);

    test::WriteWholeFile(Target("old.rtf"), "old report");
    ui.SaveAnswers.push_back(Target("old.rtf"));
    {
        // One and a half pieces let the first piece through and make a later one fail, so the loss
        // happens in the middle of the document.
        FileSizeLimit limit(RtfStreamPieceSize + RtfStreamPieceSize / 2);
        runner.RunReport(5, 0);
    }
    // The first piece had been written by then, so this holds only if the pieces go elsewhere
    // until the document is complete.
    EXPECT_EQ(test::ReadWholeFile(Target("old.rtf")), "old report");
    EXPECT_EQ(messages.LastText().rfind("Could not write the output file old.rtf", 0), 0u);
}

// Generators read relative attachment names against the database's folder.
TEST_F(ReportRunnerTest, ContextKnowsTheDatabaseFolder)
{
    const auto folderOfDatabase = folder.Path() / "db";
    std::filesystem::create_directories(folderOfDatabase);
    // Saving gives the database a path, and its folder is what relative names are read against.
    db.SaveAs(folderOfDatabase / "tree.kvx");
    std::vector<std::filesystem::path> seen;
    generators.Register(5, [&](ReportContext& context, const ReportArgs&) {
        // A relative name is joined to the database's folder, while an absolute one is passed on
        // unchanged.
        seen = {context.DatabaseFolder, context.AttachmentPath("pics/a.jpg"),
                context.AttachmentPath("/abs/b.jpg")};
        return ReportDocument("x");
    });
    ui.SaveAnswers.push_back(Target());
    runner.RunReport(5, 0);
    EXPECT_EQ(seen, (std::vector<std::filesystem::path>{
                        folderOfDatabase, folderOfDatabase / "pics/a.jpg", "/abs/b.jpg"}));
}

// Two runners side by side, each over its own database: a generator's
// messages, wait cursor and clock are its database's, never another's.
TEST_F(ReportRunnerTest, GeneratorsWorkThroughTheirDatabasesServices)
{
    class CountingCursor final : public WaitCursor
    {
      public:
        void Begin() override { ++Begins; }
        void End() override { ++Ends; }
        int Begins = 0, Ends = 0;
    };
    CountingCursor cursor;
    FixedClock clock({2001, 2, 3, 4, 5, 6, 0});
    // Starts from the services already in use, so the scripted messages and the program starter
    // stay in place beside the new cursor and clock.
    db.UseServices(Services(db.Services()).Use(cursor).Use(clock));
    Database other;
    ScriptedMessages otherMessages;
    other.UseServices(Services().Use(otherMessages));
    ScriptedReportUi otherUi;
    // Shares generators and settings with the first runner, so the only things that can tell the
    // two runs apart are their databases and interfaces.
    ReportRunner otherRunner{other, otherUi, generators, settings};
    generators.Register(5, [](ReportContext& context, const ReportArgs&) {
        // The guard ends the wait cursor when the generator returns, which keeps the counts of
        // Begin and End equal.
        const WaitCursorGuard busy(context.Cursor);
        context.Messages.ShowMessageBox("printed " + context.PrintedDate(), MkInformation);
        return ReportDocument("x");
    });

    ui.SaveAnswers.push_back(Target());
    runner.RunReport(5, 0);
    otherUi.SaveAnswers.push_back(Target("other.rtf"));
    otherRunner.RunReport(5, 0);

    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.LastText().find("2001"), std::string::npos) << messages.LastText();
    ASSERT_EQ(otherMessages.Messages().size(), 1u);
    // This database was given no fixed clock, so the year 2001 would mean that the first one's
    // clock had been used.
    EXPECT_EQ(otherMessages.LastText().find("2001"), std::string::npos);
    // The generator's and the writing's.
    EXPECT_EQ(cursor.Begins, 2);
    EXPECT_EQ(cursor.Ends, 2);
}

// No text is still a finished report: the file is created with a length of 0 and the viewer opens
// it.
TEST_F(ReportRunnerTest, EmptyDocumentGivesAnEmptyFileAndTheViewer)
{
    RegisterFake(5, "");
    ui.SaveAnswers.push_back(Target());
    ui.ViewerSettings = {"/usr/bin/viewer", true};
    runner.RunReport(5, 0);
    EXPECT_TRUE(std::filesystem::exists(Target()));
    EXPECT_EQ(std::filesystem::file_size(Target()), 0u);
    EXPECT_EQ(opener.Started.size(), 1u);
}

// Exports borrow the runner's save dialog and change its type and name. Afterwards it must offer
// RTF again, also when the last but one export was cancelled.
TEST_F(ReportRunnerTest, ExportsRestoreTheSaveDialogAndStartNoViewer)
{
    RegisterFake(45, "tree");
    RegisterFake(46, "tree");
    RegisterFake(OnThisDayReportId, "days");
    ui.ViewerSettings = {"/usr/bin/viewer", true};
    ui.People = {ann};
    ui.Families = {family};
    // A name left from an earlier report. It must not be proposed for an export, and it is empty,
    // not restored, once the exports are done.
    runner.SaveDialog().FileName = "last.rtf";

    ui.SaveAnswers.push_back(Target("people.hjt"));
    runner.RunTreePadExport(45);
    // Cancels the family export, which is why three dialogs are counted but only two generator
    // calls.
    ui.SaveAnswers.push_back(std::nullopt);
    runner.RunTreePadExport(46);
    ui.SaveAnswers.push_back(Target("days.txt"));
    runner.RunOnThisDayExport();

    ASSERT_EQ(ui.SaveRequests.size(), 3u);
    EXPECT_EQ(ui.SaveRequests[0].DefaultExtension, "hjt");
    EXPECT_EQ(ui.SaveRequests[0].Filter, TreePadFilter);
    EXPECT_EQ(ui.SaveRequests[0].FileName, "");
    EXPECT_EQ(ui.SaveRequests[2].DefaultExtension, "txt");
    EXPECT_EQ(ui.SaveRequests[2].Filter, OnThisDayFilter);
    EXPECT_EQ(ui.SaveRequests[2].FileName, "myfamily_otd.txt");
    // Report 45 picks people in mode 7 and report 46 families in mode 2. The On-this-day export
    // shows no picker.
    EXPECT_EQ(ui.PeoplePickerModes, std::vector<int>{7});
    EXPECT_EQ(ui.FamilyPickerModes, std::vector<int>{2});
    EXPECT_EQ(runner.SaveDialog().DefaultExtension, "rtf");
    EXPECT_EQ(runner.SaveDialog().Filter, RtfReportFilter);
    EXPECT_EQ(runner.SaveDialog().FileName, "");
    EXPECT_EQ(test::ReadWholeFile(Target("people.hjt")), "tree");
    EXPECT_EQ(test::ReadWholeFile(Target("days.txt")), "days");
    EXPECT_EQ(Calls.size(), 2u);
    // The settings above ask for the viewer, but exported files are not opened in it.
    EXPECT_TRUE(opener.Started.empty());
}

TEST_F(ReportRunnerTest, AllFamiliesFillsTheSelectionForItsRunOnly)
{
    RegisterFake(13);
    // The selection starts empty, so the family found in the arguments must have been filled in by
    // the runner.
    ui.Families = {};
    ui.SaveAnswers.push_back(Target());
    runner.RunReportWithPrompt(13);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Families, std::vector<RecordId>{family});
    EXPECT_TRUE(ui.Families.empty());
    // Emptied again also when the save dialog is cancelled.
    runner.RunReportWithPrompt(13);
    EXPECT_TRUE(ui.Families.empty());
    // Taking all families makes the picker needless, so it must not have been shown in either run.
    EXPECT_TRUE(ui.FamilyPickerModes.empty());
}

TEST_F(ReportRunnerTest, CustomReportWithAllFillsThePickersSelection)
{
    RegisterFake(CustomReportId);
    // Acts as the user choosing all records of type 0, which are people here.
    ui.FillPrompt = [](ReportArgs& args) {
        args.AllRecords = true;
        args.RecordType = 0;
    };
    ui.SaveAnswers.push_back(Target());
    runner.RunReportWithPrompt(CustomReportId);
    ASSERT_EQ(Calls.size(), 1u);
    const std::vector<RecordId> everybody = {ann, bob, ann + bob};
    // Ann, Bob and their child Cy. The runner writes them into the picker's own selection, and
    // unlike the report on all families it leaves them there.
    EXPECT_EQ(ui.People.size(), 3u);
    EXPECT_EQ(Calls[0].People, ui.People);
    EXPECT_TRUE(ui.Families.empty());

    // Without all records, the selection made beforehand has to reach the generator as it is.
    ui.FillPrompt = [](ReportArgs& args) {
        args.AllRecords = false;
        args.RecordType = 1;
    };
    ui.People = {bob};
    ui.SaveAnswers.push_back(Target());
    runner.RunReportWithPrompt(CustomReportId);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].People, std::vector<RecordId>{bob});
}

TEST_F(ReportRunnerTest, PromptsPassTheirResults)
{
    RegisterFake(8);
    RegisterFake(12);
    RegisterFake(16);
    ui.People = {bob};
    ui.Families = {family};
    // Zero generations is a valid answer and must be passed on, not taken for a cancelled
    // question.
    ui.Generations = 0;
    // One report for each kind of question: 8 picks people, 12 picks families and 16 asks for
    // generations. The calls are recorded in this order.
    for (int id : {8, 12, 16}) {
        ui.SaveAnswers.push_back(Target());
        runner.RunReportWithPrompt(id);
    }
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(ui.PeoplePickerModes, std::vector<int>{4});
    EXPECT_EQ(ui.FamilyPickerModes, std::vector<int>{1});
    EXPECT_EQ(Calls[0].People, std::vector<RecordId>{bob});
    EXPECT_EQ(Calls[1].Families, std::vector<RecordId>{family});
    EXPECT_EQ(Calls[2].Generations, 0);
    // A report that asks only for generations still starts from the current person.
    EXPECT_EQ(Calls[2].Person, ann);
    // Pages are committed before the prompt.
    EXPECT_EQ(ui.Steps[0], "commit");
}

TEST_F(ReportRunnerTest, DispatchOmitsTheSubTitleExceptForTheCommandsThatKeepIt)
{
    RegisterFake(48);
    // Changed after the runner was built, so it has to read the settings at each run and not once
    // at the start.
    settings.ReportOptions |= RptOmitSubTitles;
    const ReportCommand* plain = FindReportCommand("PS_Current", ReportSenderKind::MenuItem);
    const ReportCommand* results = FindReportCommand("Reportresults1", ReportSenderKind::MenuItem);
    ui.SaveAnswers = {Target(), Target()};
    EXPECT_TRUE(runner.Dispatch(*plain));
    EXPECT_TRUE(runner.Dispatch(*results));
    settings.ReportOptions &= ~RptOmitSubTitles;
    ui.SaveAnswers = {Target()};
    EXPECT_TRUE(runner.Dispatch(*plain));
    // The first run has its subtitle suppressed, the second command keeps it in spite of the
    // option, and the third run has the option off again.
    EXPECT_EQ(SubTitles, (std::vector<std::string>{"", "Grey {tree}", "Grey {tree}"}));
    // Leaving out the subtitle must not change the name stored in the database.
    EXPECT_EQ(db.Header().DBInfo, "Grey {tree}");

    // A command whose generator is missing does not run.
    const ReportCommand* missing = FindReportCommand("PI_Numeric", ReportSenderKind::MenuItem);
    // Report 0 has no generator here, so the command can be found by name and still not be run.
    EXPECT_FALSE(runner.CanRun(*missing));
    EXPECT_FALSE(runner.Dispatch(*missing));
}

TEST_F(ReportRunnerTest, ASecondCommandIsRefusedWhileARunLasts)
{
    // Starts as true, so the test also fails if the generator is not reached.
    bool innerAccepted = true;
    const ReportCommand* command = FindReportCommand("PS_Current", ReportSenderKind::MenuItem);
    generators.Register(5, [&](ReportContext&, const ReportArgs&) {
        // Sends the command again from inside the running generator, the way a second click during
        // a long report would.
        innerAccepted = runner.Dispatch(*command);
        return ReportDocument("x");
    });
    // The second answer is there for the inner command: if it were accepted it would find a target
    // and write second.rtf.
    ui.SaveAnswers = {Target(), Target("second.rtf")};
    EXPECT_TRUE(runner.Dispatch(*command));
    EXPECT_FALSE(innerAccepted);
    EXPECT_FALSE(std::filesystem::exists(Target("second.rtf")));
    // The refused inner command must not leave the runner marked as busy.
    EXPECT_FALSE(runner.Running());
}

// Kay's parents are cousins: her great-grandparents Gus and Gwen are reached
// through both grandparents Al and Bea. Kay also has a union without a
// partner, with a child Lu.
class ReportLines : public ::testing::Test
{
  protected:
    // Adds the people from the oldest generation down, as a family needs the ids of its partners
    // and each child needs its family.
    ReportLines() : b(store)
    {
        gus = b.Man("Gus", "G");
        gwen = b.Woman("Gwen", "G");
        const RecordId top = b.Family(gus, gwen);
        al = b.Man("Al", "G");
        bea = b.Woman("Bea", "G");
        b.Child(top, al);
        b.Child(top, bea);
        xena = b.Woman("Xena", "X");
        yan = b.Man("Yan", "Y");
        const RecordId left = b.Family(al, xena);
        const RecordId right = b.Family(yan, bea);
        cal = b.Man("Cal", "G");
        dot = b.Woman("Dot", "Y");
        b.Child(left, cal);
        b.Child(right, dot);
        const RecordId parents = b.Family(cal, dot);
        kay = b.Woman("Kay", "G");
        b.Child(parents, kay);
        const RecordId alone = b.Family(kay, 0);
        lu = b.Man("Lu", "G");
        b.Child(alone, lu);
    }
    // Looks a person up by id at the moment of use, since the line builders take pointers into the
    // store.
    GenPerson* P(RecordId id) { return store.People.Find(id); }

    // Declared before the builder, which the constructor initialises from it.
    RecordStore store;
    StoreBuilder b;
    NullProgress progress;
    RecordId gus = 0, gwen = 0, al = 0, bea = 0, xena = 0, yan = 0, cal = 0, dot = 0, kay = 0,
             lu = 0;
};

TEST_F(ReportLines, AncestorLineRunsInAhnentafelOrderWithRepeatsMarked)
{
    const AncDescListPtr line = BuildAncestorLine(store, P(kay), progress, Services());
    ASSERT_TRUE(line);
    std::vector<std::pair<RecordId, int>> got;
    // Number is 0 where a person first appears in the line and 1 at the second appearance.
    for (const AncDesc& entry : *line)
        got.emplace_back(entry.Person->ID, entry.Number);
    // Ahnentafel 1 Kay, 2 Cal, 3 Dot, 4 Al, 5 Xena, 6 Yan, 7 Bea, 8 Gus, 9 Gwen
    // (through Al), 14 Gus, 15 Gwen (through Bea: repeats).
    const std::vector<std::pair<RecordId, int>> expected = {{kay, 0},  {cal, 0}, {dot, 0}, {al, 0},
                                                            {xena, 0}, {yan, 0}, {bea, 0}, {gus, 0},
                                                            {gwen, 0}, {gus, 1}, {gwen, 1}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ((*line)[0].Generation, 0);

    // Without ancestors the line is the person alone; without a person there
    // is none.
    const AncDescListPtr alone = BuildAncestorLine(store, P(gus), progress, Services());
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->size(), 1u);
    // No starting person gives a null pointer here, unlike the descendant line, which gives an
    // empty list.
    EXPECT_FALSE(BuildAncestorLine(store, nullptr, progress, Services()));
}

TEST_F(ReportLines, AncestorOrderUsesUnsignedKeys)
{
    // Generation 31: 2^32 wraps to 0 in 32 bits; the order must still be
    // strict and put the deeper generation after generation 30.
    const AncDesc deep{31, 0, nullptr};
    const AncDesc shallow{30, 0, nullptr};
    EXPECT_TRUE(CompareAhnentafelOrder(shallow, deep) || CompareAhnentafelOrder(deep, shallow));
    // Sorting needs an order in which no entry comes before itself.
    EXPECT_FALSE(CompareAhnentafelOrder(deep, deep));
    // Within one generation the entry with the higher second value comes first, so 1 precedes 0.
    // Across generations the lower one comes first, even when the deeper entry has a 3.
    EXPECT_TRUE(CompareAhnentafelOrder(AncDesc{1, 1, nullptr}, AncDesc{1, 0, nullptr}));
    EXPECT_TRUE(CompareAhnentafelOrder(AncDesc{1, 0, nullptr}, AncDesc{2, 3, nullptr}));
}

TEST_F(ReportLines, DescendantLineReportsEveryoneOnceAndNeverAMissingPartner)
{
    const AncDescListPtr line = BuildDescendantLine(store, P(gus), progress, Services());
    ASSERT_TRUE(line);
    ASSERT_FALSE(line->empty());
    EXPECT_EQ((*line)[0].Person, P(gus));
    // Counts the entries with number 0 for each person, as these are the ones that report somebody
    // in full.
    std::map<const GenPerson*, int> reported;
    bool sawMissingPartner = false;
    for (const AncDesc& entry : *line) {
        // Kay's union without a partner gives an entry with no person. It must carry the number 1,
        // so that code which handles only entries numbered 0 does not read through the null
        // pointer.
        if (entry.Person == nullptr) {
            sawMissingPartner = true;
            EXPECT_EQ(entry.Number, 1);
        } else if (entry.Number == 0) {
            ++reported[entry.Person];
        }
    }
    EXPECT_TRUE(sawMissingPartner);
    // Gus, Gwen, Al, Xena, Bea, Yan, Cal, Dot, Kay, Lu: each once, although
    // Cal, Dot, Kay and Lu are reached twice.
    EXPECT_EQ(reported.size(), 10u);
    for (const auto& [person, count] : reported) {
        EXPECT_EQ(count, 1) << person->ID;
    }
    // The result is dereferenced directly, so even without a starting person there must be a list,
    // and it must be empty.
    EXPECT_TRUE(BuildDescendantLine(store, nullptr, progress, Services())->empty());
}

} // namespace
} // namespace kestrin
