/*
 * Runs the web menu commands against a small family and examines the messages shown and the files
 * left in a temporary folder. Most tests script the answers to the questions first, then call
 * DispatchWebCommand; the others call GenerateCompleteWebSite, which asks nothing. A Run ties
 * together the clock, messages, progress and context of one command, and the context's
 * PagesWritten and FailedWrites tell what became of the files. Answers must be queued before the
 * command starts. Later tests put obstacles in the folder, such as links, directories, a size
 * limit or leftover files, and check what the run does about them.
 */
#include "web/web_commands.h"

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"

#include "model/message_box.h"
#include "site_checks.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <cctype>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// A home page of the user's own.
constexpr const char* HomePage = "<!DOCTYPE html>\n<html><head><title>Home</title></head>"
                                 "<body><p>Home</p></body></html>\n";

// Records what the run shows; Abort is pressed when a test says so.
class TestProgress final : public Progress
{
  public:
    void Start(std::string_view text, int maximum, bool) override
    {
        Texts.emplace_back(text);
        Maximum = maximum;
        // A new start clears an earlier Abort, so a test has to press it while the run is under
        // way.
        aborted = false;
    }
    void SetText(std::string_view text) override { Texts.emplace_back(text); }
    void SetPosition(int position) override { Position = position; }
    bool Aborted() const override { return aborted; }
    void Finish() override { ++Finished; }
    void PressAbort() { aborted = true; }

    std::vector<std::string> Texts;
    int Maximum = -1;
    int Position = -1;
    int Finished = 0;

  private:
    bool aborted = false;
};

class WebCommands : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        // With an error code the removal does not throw, so a folder that is already gone does not
        // fail the test.
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // A run into the test's folder (or another) with the settings.
    struct Run
    {
        // The context is given the clock, messages and progress of this same object. They are
        // declared before it, so they exist when it is built and are destroyed after it; moving
        // Context up would break that.
        Run(const RecordStore& store, WebSettings settings, fs::path out)
            : Context(store, std::move(settings), std::move(out), Time, Messages, Steps)
        {
            // The real handlers are installed here, so pages have their true content; a test may
            // replace single ones afterwards.
            InstallWebTokenHandlers(Context.Handlers);
        }
        FixedClock Time{ClockDateTime{2024, 5, 17, 12, 0, 0, 0}};
        ScriptedMessages Messages;
        TestProgress Steps;
        WebContext Context;
    };

    // The pages and files the folder holds, without the style sheet and its
    // images.
    std::set<std::string> Written() const
    {
        // Looks at the top level of the folder only. Directories other than gfx are listed as
        // well, so an unexpected one shows up in the comparisons.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "nevra.css" && name != "gfx")
                names.insert(name);
        }
        return names;
    }

    std::set<std::string> PersonPages(std::initializer_list<RecordId> ids,
                                      std::string_view extension = ".htm") const
    {
        std::set<std::string> names;
        for (const RecordId id : ids)
            names.insert("P" + std::to_string(id) + std::string(extension));
        return names;
    }

    std::set<std::string> Everybody(std::string_view extension = ".htm") const
    {
        std::set<std::string> names;
        // Goes through the store instead of a list of ids, so people added to the fixture are
        // expected without a change here.
        for (const auto& [id, person] : store.People)
            names.insert("P" + std::to_string(id) + std::string(extension));
        return names;
    }

    static std::set<std::string> NameIndexPages(std::string_view extension = ".htm")
    {
        std::set<std::string> names;
        names.insert("surname" + std::string(extension));
        // One index page is expected for each of these initials. A surname with a new initial in
        // the fixture needs its letter here, or the comparisons of written pages fail.
        for (const char letter : std::string_view("ABIOSTZ"))
            names.insert(std::string(1, letter) + "ind" + std::string(extension));
        return names;
    }

    fs::path folder = MakeTempDir("kestrin-web-commands");
    // Must stay above the member that is built from it, because members are initialised in the
    // order of their declaration.
    RecordStore store;
    WebFixture f = BuildWebFixture(store);
};

TEST_F(WebCommands, EachMenuItemWritesItsPages)
{
    struct Case
    {
        std::string_view Item;
        // The number has to match what the command asks: the albums index asks a second question,
        // the other items here only one.
        int Questions; // answered Yes
        std::set<std::string> Pages;
    };
    const Case cases[] = {
        {"WebCurrentPers1", 1, PersonPages({f.Aaron})},
        {"WebSelectedPers1", 1, PersonPages({f.Zola, f.Hart})},
        {"WebAllPeople1", 1, Everybody()},
        {"WebNamesIndex1", 1, NameIndexPages()},
        {"WebEvidenceIndex1", 1, {"evidence.htm"}},
        {"WebAlbumsIndex1", 2, {"albums.htm"}},
        {"StatisticsPage1", 1, {"statistics.htm"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder; pages of the case before would otherwise be
        // counted as its own.
        fs::remove_all(folder);
        fs::create_directory(folder);
        Run run(store, WebSettings{}, folder);
        for (int i = 0; i < c.Questions; ++i)
            run.Messages.Answer(MrYes);
        // Supplies the hooks for every item alike. The current person and the chosen people are
        // read only by the items that need them, as the expected pages show.
        WebCommandHooks hooks;
        int commits = 0;
        hooks.CommitPages = [&commits] { ++commits; };
        hooks.CurrentPerson = f.Aaron;
        hooks.ChoosePeople = [this] { return std::vector<RecordId>{f.Zola, f.Hart}; };
        const std::optional<WebCommand> command = WebCommandNamed(c.Item);
        ASSERT_TRUE(command) << c.Item;
        DispatchWebCommand(run.Context, *command, hooks);
        EXPECT_EQ(Written(), c.Pages) << c.Item;
        EXPECT_TRUE(fs::exists(folder / "nevra.css")) << c.Item;
        EXPECT_TRUE(fs::exists(folder / "gfx" / "ds_b.gif")) << c.Item;
        // Each command commits the open pages exactly once.
        EXPECT_EQ(commits, 1) << c.Item;
        // Only the names index tells of the surnames it left out.
        const bool omitted = run.Messages.LastText() == GetMsgStr("MSG_NAMEINDEXOMIT");
        EXPECT_EQ(omitted, c.Item == "WebNamesIndex1") << c.Item;
    }
    // Menu names are matched with their exact case, and an unknown name gives no command.
    EXPECT_FALSE(WebCommandNamed("webcurrentpers1"));
    EXPECT_FALSE(WebCommandNamed("Exit1"));
}

TEST_F(WebCommands, NoToEitherQuestionWritesNothing)
{
    // With 0 answers the first question is refused, with 1 the second.
    for (const int answers : {0, 1}) {
        Run run(store, WebSettings{}, folder);
        for (int i = 0; i < answers; ++i)
            run.Messages.Answer(MrYes);
        run.Messages.Answer(MrNo);
        DispatchWebCommand(run.Context, WebCommand::AlbumsIndex);
        // The refused question is the last message: one for each Yes and one for the No, with no
        // closing notice after it.
        EXPECT_EQ(run.Messages.Messages().size(), static_cast<size_t>(answers + 1));
    }
    Run run(store, WebSettings{}, folder);
    run.Messages.Answer(MrNo);
    DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);
    // This covers the three runs above together, and it includes the style sheet and images, which
    // Written would hide.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(WebCommands, NamesIndexSwitchesAndExtension)
{
    WebSettings settings;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    {
        Run run(store, settings, folder);
        run.Messages.Answer(MrYes);
        DispatchWebCommand(run.Context, WebCommand::NamesIndex);
        std::set<std::string> expected = NameIndexPages();
        // The two options add to the usual pages of the index and replace none of them.
        expected.insert({"people.htm", "gendex.txt"});
        EXPECT_EQ(Written(), expected);
    }
    fs::remove_all(folder);
    fs::create_directory(folder);
    settings.Style.Options |= web_options::HtmlExtension;
    Run run(store, settings, folder);
    run.Messages.Answer(MrYes);
    DispatchWebCommand(run.Context, WebCommand::NamesIndex);
    // The other extension reaches the pages, but gendex.txt keeps its own.
    std::set<std::string> expected = NameIndexPages(".html");
    expected.insert({"people.html", "gendex.txt"});
    EXPECT_EQ(Written(), expected);
    // The links must follow the extension too, both between index pages and in the lines of
    // gendex.txt; renaming the files alone would leave dead links.
    EXPECT_NE(ReadBytes(folder / "surname.html").find("Sind.html#SMITH"), std::string::npos);
    EXPECT_NE(ReadBytes(folder / "gendex.txt").find(".html|"), std::string::npos);
}

TEST_F(WebCommands, AbortStopsBeforeTheNextPerson)
{
    Run run(store, WebSettings{}, folder);
    // Abort is pressed while the first page is being made, after its walks
    // (a walk that sees Abort leaves its page unwritten).
    run.Context.Handlers.Set(WebToken::ANC, [&run](WebContext&, uint32_t, int32_t) {
        // Abort comes while the first page is being filled in. That page is finished and written,
        // and the run stops before the second.
        run.Steps.PressAbort();
        return std::string();
    });
    run.Messages.Answer(MrYes);
    DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);
    EXPECT_EQ(Written(), PersonPages({f.Aaron}));
    EXPECT_EQ(run.Steps.Texts.back(), GetMsgStr("MSG_ABORT_SPELL"));
    EXPECT_EQ(run.Steps.Position, 1);
    // The one message is the question at the start: an aborted run shows neither a success notice
    // nor one about omitted surnames.
    EXPECT_TRUE(run.Messages.Messages().size() == 1) << run.Messages.LastText();
}

TEST_F(WebCommands, EmptyDatabaseAndNoCurrentPerson)
{
    RecordStore empty;
    Run run(empty, WebSettings{}, folder);
    run.Messages.Answer(MrYes);
    // No people is not an error. The run goes through its usual end, with the done text and a
    // single Finish, and writes no person page.
    DispatchWebCommand(run.Context, WebCommand::AllPeople);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(run.Steps.Texts.back(), GetGeneralStr("STR_DONE"));
    EXPECT_EQ(run.Steps.Finished, 1);

    Run current(store, WebSettings{}, folder);
    current.Messages.Answer(MrYes);
    // With default hooks there is no current person, so after the question comes a message instead
    // of a page.
    DispatchWebCommand(current.Context, WebCommand::CurrentPerson, {});
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(current.Messages.LastText(), GetMsgStr("MSG_WEBNOPERSON"));
}

TEST_F(WebCommands, FolderThatCannotBeWrittenIsNamed)
{
    std::vector<fs::path> folders = {folder / "missing"};
    fs::create_directory(folder / "locked");
    // Reading and entering stay allowed, so the folder can be looked into and only writing fails.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) // the superuser writes anyway
        folders.push_back(folder / "locked");
    for (const fs::path& out : folders) {
        Run run(store, WebSettings{}, out);
        run.Messages.Answer(MrYes);
        DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);
        // The question comes first, then a single error that names the folder. The run ends there,
        // before it tries any page.
        ASSERT_EQ(run.Messages.Messages().size(), 2u) << out;
        EXPECT_EQ(run.Messages.Messages()[1].Kind, MkError);
        EXPECT_NE(run.Messages.LastText().find(out.string()), std::string::npos);
        EXPECT_TRUE(run.Context.PagesWritten.empty());
    }
    // Gives the owner the write permission back before the end of the test.
    fs::permissions(folder / "locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(folder / "locked"));
}

TEST_F(WebCommands, UnwritablePageIsReportedInsteadOfSuccess)
{
    // A folder where a page should go: the page cannot replace it.
    const std::string blocked = "P" + std::to_string(f.Zola) + ".htm";
    fs::create_directory(folder / blocked);
    Run run(store, WebSettings{}, folder);
    run.Messages.Answer(MrYes);
    DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);
    const auto& shown = run.Messages.Messages();
    // The messages are the question, the error naming the blocked page and the note on omitted
    // surnames. The error takes the place of the success notice.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].Kind, MkError);
    EXPECT_NE(shown[1].Text.find(blocked), std::string::npos) << shown[1].Text;
    EXPECT_EQ(shown[2].Text, GetMsgStr("MSG_NAMEINDEXOMIT"));
    // One page that fails does not stop the run; the pages after it are still made.
    EXPECT_TRUE(fs::exists(folder / "statistics.htm"));
}

TEST_F(WebCommands, CompleteSiteHoldsTogether)
{
    WebSettings settings;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    // The home page is the user's; with it the site has no broken link.
    test::WriteWholeFile(folder / "index.htm", HomePage);
    Run run(store, settings, folder);
    run.Messages.Answer(MrYes);
    DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);
    const auto& shown = run.Messages.Messages();
    // The messages are the question, the success notice and the note on omitted surnames, in that
    // order.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].Text, GetMsgStr("MSG_WEBSITECOMPLETE"));
    EXPECT_EQ(shown[2].Text, GetMsgStr("MSG_NAMEINDEXOMIT"));
    for (const char* page : {"surname.htm", "people.htm", "statistics.htm", "evidence.htm",
                             "albums.htm", "gendex.txt", "Tind.htm"})
        EXPECT_TRUE(fs::exists(folder / page)) << page;
    EXPECT_EQ(test::CheckSite(folder), std::vector<std::string>{});
}

// Chromium shows the index pages and the person pages with every style
// sheet and image they name; a page that lost both is caught.
TEST_F(WebCommands, SiteLoadsInChromium)
{
    if (!test::ProgramOnPath("chromium"))
        GTEST_SKIP() << "chromium is not installed";
    WebSettings settings;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    Run run(store, settings, folder);
    // Called directly, so no answer has to be queued.
    GenerateCompleteWebSite(run.Context);
    ASSERT_TRUE(run.Context.FailedWrites.empty());
    std::vector<std::string> pages = {"surname.htm",  "people.htm", "statistics.htm",
                                      "evidence.htm", "albums.htm", "Tind.htm"};
    for (const std::string& page : PersonPages({f.Aaron, f.Hart, f.Markup, f.Simek, f.KarlOst}))
        pages.push_back(page);
    // This page is there to prove the check itself: it names a style sheet and an image that do
    // not exist. Without it, an empty list of faults could also mean that the check notices
    // nothing.
    test::WriteWholeFile(folder / "broken.htm",
                         "<html><head><link rel=\"stylesheet\" href=\"lost.css\"></head>"
                         "<body><p>text</p><img src=\"gfx/lost.gif\"></body></html>");
    pages.push_back("broken.htm");
    EXPECT_EQ(test::ChromiumFaults(folder, pages),
              (std::vector<std::string>{"broken.htm: style sheet lost.css",
                                        "broken.htm: image gfx/lost.gif"}));
}

TEST_F(WebCommands, SiteOfALargeGedcomFileHasNoBrokenLinks)
{
    RecordStore royal;
    NullProgress quiet;
    GedcomImportLog log(folder / "import.log");
    GedcomImportOptions options;
    options.Log = &log;
    const fs::path file = fs::path(KESTRIN_TESTDATA_DIR) / "gedcom" / "royal92.ged";
    ASSERT_TRUE(ImportGedcomFile(file, royal, quiet, options).Ok());
    // The log was written into the folder that receives the site, so it is removed before the site
    // is made and checked.
    fs::remove(folder / "import.log");
    WebSettings settings;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    Run run(royal, settings, folder);
    GenerateCompleteWebSite(run.Context);
    EXPECT_TRUE(run.Context.FailedWrites.empty());
    // The run must write more files than there are people, since the index pages come on top of
    // the person pages.
    EXPECT_GT(run.Context.PagesWritten.size(), royal.People.size());
    // tidy reads the index pages and every hundredth person page.
    EXPECT_EQ(test::CheckSite(folder, 100), std::vector<std::string>{});
    // So does Chromium, where it is installed.
    if (!test::ProgramOnPath("chromium"))
        return;
    std::vector<std::string> pages;
    int people = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".htm")
            continue;
        // The digit tells a person's page from an index page: P12.htm is a person, while Pind.htm
        // is the index page for the letter P.
        const bool personPage = name.size() > 1 && name[0] == 'P' && std::isdigit(name[1]);
        // All index pages are taken, and of the person pages the first, the 101st, the 201st and
        // so on in directory order. The counter moves only for person pages, because the right
        // side is not evaluated for the others.
        if (!personPage || people++ % 100 == 0)
            pages.push_back(name);
    }
    EXPECT_EQ(test::ChromiumFaults(folder, pages), std::vector<std::string>{});
}

// Every navigation bar links index.htm, which the site leaves to the user:
// the closing message says so while the folder has none.
TEST_F(WebCommands, ClosingMessageAsksForTheHomePageTheFolderLacks)
{
    const struct
    {
        bool HasHomePage;
        std::string Closing;
    } cases[] = {
        {false, GetMsgStr("MSG_WEBSITECOMPLETE") + "\n\n" + GetMsgStr("MSG_WEBNOHOMEPAGE")},
        {true, GetMsgStr("MSG_WEBSITECOMPLETE")},
    };
    for (const auto& c : cases) {
        // The folder is kept between the cases, so a home page from an earlier one has to go.
        // Removing a file that is not there is no error.
        fs::remove(folder / "index.htm");
        if (c.HasHomePage)
            test::WriteWholeFile(folder / "index.htm", HomePage);
        Run run(store, WebSettings{}, folder);
        GenerateCompleteWebSite(run.Context);
        // There is one message only: the direct call asks no question, and the note on omitted
        // surnames that follows a dispatched command does not appear.
        ASSERT_EQ(run.Messages.Messages().size(), 1u) << c.HasHomePage;
        EXPECT_EQ(run.Messages.LastText(), c.Closing);
        EXPECT_EQ(run.Messages.Messages()[0].Kind, MkInformation);
    }
}

// Names in the output folder that lead elsewhere: a page linked to a file, a
// dangling page link, a linked style sheet, a linked image folder and the
// name the folder probe once used. The site replaces the links in the
// folder and writes nothing where they lead.
TEST_F(WebCommands, LinksInTheFolderAreReplacedNeverWrittenThrough)
{
    const fs::path site = folder / "site";
    const fs::path outside = folder / "outside";
    fs::create_directories(site);
    fs::create_directories(outside / "images");
    // Each entry is a link in the site's folder and the place it leads to. The dangling one
    // matters because writing through it would create a file outside the folder, where the others
    // would show as changed content.
    const struct
    {
        std::string Name;   // in the site's folder
        std::string Target; // in the outside folder
        bool TargetExists;
    } links[] = {
        {"P" + std::to_string(f.Aaron) + ".htm", "victim.txt", true},
        {"P" + std::to_string(f.Zola) + ".htm", "dangling.htm", false},
        {"nevra.css", "sheet.css", true},
        {"gfx", "images", true},
        {".kestrin-write-check-" + std::to_string(::getpid()), "probe.txt", true},
    };
    for (const auto& link : links) {
        // The target of gfx is a directory that exists already, and the dangling target must stay
        // absent, so neither gets a file.
        if (link.TargetExists && link.Target != "images")
            test::WriteWholeFile(outside / link.Target, "keep");
        fs::create_symlink(outside / link.Target, site / link.Name);
    }
    Run run(store, WebSettings{}, site);
    run.Messages.Answer(MrYes);
    DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);

    for (const auto& link : links) {
        // Checks that nothing happened at the far end: no image in the linked directory, the old
        // text still in the files, and no file where the dangling link pointed.
        if (link.Target == "images")
            EXPECT_TRUE(fs::is_empty(outside / "images"));
        else if (link.TargetExists)
            EXPECT_EQ(test::ReadWholeFile(outside / link.Target), "keep") << link.Name;
        else
            EXPECT_FALSE(fs::exists(outside / link.Target)) << link.Name;
    }
    // The pages took the places of their links; the image folder was
    // refused, once, with the reason.
    for (const std::string& page : {links[0].Name, links[1].Name, std::string("nevra.css")}) {
        // is_symlink looks at the name itself, but is_regular_file follows links, so both are
        // needed to show that a real file has taken the link's place.
        EXPECT_FALSE(fs::is_symlink(site / page)) << page;
        EXPECT_TRUE(fs::is_regular_file(site / page)) << page;
    }
    // Unlike a linked page, a linked image folder is not replaced. It is reported under its own
    // name, a single time, although several page sets need the images.
    ASSERT_EQ(run.Context.FailedWrites.size(), 1u);
    EXPECT_EQ(run.Context.FailedWrites[0].Name, "gfx");
    EXPECT_EQ(run.Context.FailedWrites[0].Reason, GetMsgStr("MSG_WEBLINKEDFOLDER"));
}

// A style sheet that cannot be written fails every page set of the run;
// it is listed once, with the system's reason.
TEST_F(WebCommands, FileThatFailsEverySetIsListedOnceWithItsReason)
{
    // A directory under the sheet's name cannot be replaced by a file, so each attempt to write
    // the sheet fails.
    fs::create_directory(folder / "nevra.css");
    Run run(store, WebSettings{}, folder);
    GenerateCompleteWebSite(run.Context);
    ASSERT_EQ(run.Context.FailedWrites.size(), 1u);
    EXPECT_EQ(run.Context.FailedWrites[0].Name, "nevra.css");
    EXPECT_NE(run.Context.FailedWrites[0].Reason, "");
}

// The question before a run says when the folder holds the open database
// or other files, whose namesakes the pages replace.
TEST_F(WebCommands, QuestionSaysWhenTheFolderHoldsTheDatabaseOrOtherFiles)
{
    struct Case
    {
        const char* Name;
        bool DatabaseHere;
        const char* FileThere;
        const char* Key;
    };
    const Case cases[] = {
        {"empty", false, nullptr, "MSG_QUERYOUTPUTFOLDER"},
        {"files", false, "statistics.htm", "MSG_QUERYOUTPUTFOLDERFILES"},
        {"database", true, "family.kvx", "MSG_QUERYOUTPUTFOLDERDB"},
    };
    for (const Case& c : cases) {
        const fs::path out = folder / c.Name;
        fs::create_directories(out);
        if (c.FileThere != nullptr)
            WriteBytes(out / c.FileThere, "mine");
        Run run(store, WebSettings{}, out);
        // When the database is not in the output folder, it is said to be in the parent folder.
        // This shows that only the output folder itself counts.
        run.Context.DatabaseFolder = c.DatabaseHere ? out : folder;
        run.Messages.Answer(MrNo);
        DispatchWebCommand(run.Context, WebCommand::StatisticsPage);
        const auto& shown = run.Messages.Messages();
        ASSERT_EQ(shown.size(), 1u) << c.Name;
        // The text after the folder's (perhaps shortened) path.
        const std::string text = GetMsgStr(c.Key);
        // Compares only what follows the %s in the message, since the path put there depends on
        // the temporary folder and may have been shortened. The + 2 steps over the placeholder
        // itself.
        EXPECT_TRUE(shown[0].Text.ends_with(text.substr(text.find("%s") + 2)))
            << c.Name << ": " << shown[0].Text;
        // The word must be in the question exactly when there is a file that could be replaced,
        // whether or not the database is among the contents.
        EXPECT_EQ(shown[0].Text.find("replace") != std::string::npos, c.FileThere != nullptr)
            << c.Name;
        if (c.FileThere != nullptr) {
            // The question was answered with No, so the user's file must still have its content.
            EXPECT_EQ(ReadBytes(out / c.FileThere), "mine") << c.Name;
        }
    }
}

// A disk that fills (files beyond a size cannot be written): every file the
// run names as not written is missing, every file it counts as written is
// there, the style sheet is tried once, and an image folder that received
// nothing is not left behind.
TEST_F(WebCommands, FullDiskRunNamesExactlyTheFilesMissing)
{
    // A limit of 0 lets no content be written at all. With 2000 bytes the small images fit but the
    // style sheet does not, so one run has both successes and failures.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{2000}}) {
        SCOPED_TRACE(limit);
        fs::remove_all(folder);
        fs::create_directory(folder);
        Run run(store, WebSettings{}, folder);
        {
            // The limit object lives only in this block, so it is gone before the checks begin.
            const FileSizeLimit full(limit);
            GenerateCompleteWebSite(run.Context);
        }
        const WebContext& context = run.Context;
        ASSERT_FALSE(context.FailedWrites.empty());
        std::set<std::string> failed;
        for (const FailedWebWrite& failure : context.FailedWrites) {
            // The insertion fails for a name that is already in the set, which makes a file listed
            // twice an error.
            EXPECT_TRUE(failed.insert(failure.Name).second) << failure.Name;
            EXPECT_FALSE(fs::exists(folder / failure.Name)) << failure.Name;
            EXPECT_NE(failure.Reason, "") << failure.Name;
        }
        EXPECT_TRUE(failed.contains("nevra.css"));
        // Together with the loop above, this shows that the two lists exclude each other and both
        // agree with the folder.
        for (const std::string& name : context.PagesWritten) {
            EXPECT_TRUE(fs::exists(folder / name)) << name;
            EXPECT_FALSE(failed.contains(name)) << name;
        }
        if (limit == 0) {
            EXPECT_TRUE(context.PagesWritten.empty());
            // The image folder may be made before the first image fails, but an empty one must not
            // remain.
            EXPECT_FALSE(fs::exists(folder / "gfx"));
        } else {
            EXPECT_TRUE(fs::exists(folder / "gfx" / "ds_b.gif"));
            EXPECT_FALSE(context.PagesWritten.empty());
        }
    }
}

// Temporary files of a run that was killed are removed by the next one,
// in the folder and in its image folder; one a running write holds stays.
TEST_F(WebCommands, LeftoversOfAKilledRunAreRemoved)
{
    fs::create_directories(folder / "gfx");
    const struct
    {
        std::string Name;
        bool Held;
    } cases[] = {
        {"P41.htm.saving-a1B2c3", false},
        {"surname.htm.saving-Zz09xy", false},
        {"gfx/ds_b.gif.saving-q1w2e3", false},
        {"P42.htm.saving-HeLd01", true},
    };
    std::vector<int> held;
    for (const auto& c : cases) {
        test::WriteWholeFile(folder / c.Name, "");
        if (c.Held) {
            // The lock marks the file as belonging to a write in progress. Such a lock belongs to
            // this opening of the file, so the run meets it as a foreign lock when it opens the
            // file itself, even though both are in the same process.
            const int fd = ::open((folder / c.Name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    Run run(store, WebSettings{}, folder);
    GenerateCompleteWebSite(run.Context);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder / c.Name), c.Held) << c.Name;
    // Closing releases the locks, so it has to wait until the files have been checked.
    for (const int fd : held)
        ::close(fd);
}

TEST(WebFolderText, LongPathsAreShortenedInTheMiddle)
{
    EXPECT_EQ(ShortenFolderPath("/home/ann/web", 40), "/home/ann/web");
    // The first folder and as many of the last ones as fit are kept. The result has 18 characters;
    // keeping family as well would make 25, one more than the 24 allowed.
    EXPECT_EQ(ShortenFolderPath("/home/ann/documents/family/site/out", 24), "/home/.../site/out");
}

} // namespace
} // namespace kestrin
