/*
 * Generates web pages from a small store into a temporary folder and checks the files as text. The
 * evidence builder adds numbered script tags to names, places, details, notes and sources, so a
 * page shows which text reached it and whether it was escaped. The tests install the token
 * handlers on a context before they generate anything with it. Two tests use a context of their
 * own over the same store, one to press abort in mid-page and one to run a walk out of time.
 */
#include "web/web_commands.h"

#include "model/anc_desc.h"
#include "model/clock.h"
#include "site_checks.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/formatter.h"
#include "text/text_tables.h"
#include "web/web_files.h"
#include "web_fixture.h"
#include "web_goldens.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The fixture's family with evidence, and a person whose every text tries
// to become markup.
struct EvidenceFixture
{
    WebFixture People;
    RecordId Hostile = 0;
    RecordId HostileFamily = 0;
};

EvidenceFixture BuildEvidenceFixture(RecordStore& store)
{
    EvidenceFixture f{BuildWebFixture(store)};
    StoreBuilder b(store);
    const RecordId repository = b.Repository("Archive <script>alert(1)</script> \"R\" & Co");
    const RecordId source = b.Source("Book <script>alert(2)</script> & \"T\"", repository);
    const RecordId note = b.Note("Line one & <script>alert(3)</script>\n\"second\" line");
    // The second note made here, so N2.htm is the page the tests expect to be absent.
    b.Note("Nobody cites this one");

    const WebFixture& p = f.People;
    // Hart's birth cites both.
    GenFact& birth = store.PersonalFacts.Range(p.Hart).begin()->second;
    store.SetNoteId(birth, note);
    store.SetSourceId(birth, source);
    store.SetNoteId(*store.Families.Find(p.HartAnna), note);
    for (auto& [owner, link] : store.ChildLinks.Range(p.HartAnna))
        store.SetSourceId(link, source);

    f.Hostile = b.Man("<script>alert(4)</script>", "Evil\"&");
    GenFact& fact = b.Fact(f.Hostile, 39, DayDate(1901), "Place <script>alert(5)</script> & \"p\"");
    // The user type is built into the front of the detail text, so this one field carries two
    // scripts, 6 and 7, that have to be escaped separately.
    fact.Detail = fact.BuildUserTypeDetail("<script>alert(6)</script>&\"") +
                  "Detail <script>alert(7)</script>";
    store.SetNoteId(fact, note);
    store.SetSourceId(fact, source);
    f.HostileFamily = b.Family(f.Hostile, p.Zola);
    GenFact& union_ = b.FamilyFact(f.HostileFamily, 13, DayDate(1925), "<script>alert(8)</script>");
    union_.Detail = union_.BuildUserTypeDetail("<script>alert(9)</script>");
    store.SetSourceId(union_, source);
    b.Child(f.HostileFamily, b.Man("Kid \"", "Evil&"));
    return f;
}

class WebPersonPages : public ::testing::Test
{
  protected:
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~WebPersonPages() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // These three members depend on their order: the run is given the folder, and the fixture is
    // built into the run's store.
    fs::path folder = MakeTempDir("kestrin-web-person-pages");
    WebTestRun run{WebSettings{}, folder};
    EvidenceFixture f = BuildEvidenceFixture(run.Store);
};

TEST_F(WebPersonPages, FixturePagesMatchTheirGoldens)
{
    InstallWebTokenHandlers(run.Context.Handlers);
    const std::vector<RecordId> people = {f.People.Hart, f.People.Piet, f.Hostile};
    ASSERT_TRUE(GeneratePersonPages(run.Context, people));
    for (const RecordId id : people) {
        const std::string name = "P" + std::to_string(id) + ".htm";
        test::ExpectWebGolden("person_" + name, ReadBytes(folder / name));
    }
    // The note and source the pages link were written with them.
    EXPECT_TRUE(fs::exists(folder / "N1.htm"));
    EXPECT_TRUE(fs::exists(folder / "S1.htm"));
    EXPECT_FALSE(fs::exists(folder / "N2.htm"));
}

TEST_F(WebPersonPages, CompleteSiteEscapesEveryTextAndHoldsTogether)
{
    InstallWebTokenHandlers(run.Context.Handlers);
    // The reply is set before the command starts, because a question asked during the dispatch has
    // to find it there.
    run.Messages.Answer(MrYes);
    DispatchWebCommand(run.Context, WebCommand::CompleteWebSite);
    EXPECT_TRUE(run.Context.FailedWrites.empty());
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!test::IsPageName(entry.path()))
            continue;
        ++pages;
        const std::string page = ReadBytes(entry.path());
        const std::string name = entry.path().filename().string();
        // Only the navigation bar's own script, which has attributes.
        EXPECT_EQ(page.find("<script>"), std::string::npos) << name;
        // Looks for a text in which the ampersand was escaped but the tag before it was not, as
        // the source title would then give.
        EXPECT_EQ(page.find("</script> &amp;"), std::string::npos) << name;
    }
    const std::string hostile = ReadBytes(folder / ("P" + std::to_string(f.Hostile) + ".htm"));
    // Numbers 4 to 9 belong to this person and his family: 4 is the name, 5 the place, 6 and 7 the
    // fact's type and detail, 8 and 9 the family fact's place and type.
    for (int n = 4; n <= 9; ++n) {
        EXPECT_NE(hostile.find("&lt;script&gt;alert(" + std::to_string(n) + ")"), std::string::npos)
            << n;
    }
    EXPECT_GT(pages, static_cast<int>(run.Store.People.size()));
    EXPECT_TRUE(fs::exists(folder / "evidence.htm"));
    EXPECT_FALSE(fs::exists(folder / "N2.htm"));
    EXPECT_EQ(test::CheckSite(folder), std::vector<std::string>{});
}

// Abort is pressed when a test says so.
class LateAbort final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return Pressed; }
    void Finish() override {}
    bool Pressed = false;
};

TEST_F(WebPersonPages, AbortSeenByAWalkLeavesThePageUnwritten)
{
    LateAbort abort;
    WebContext context(run.Store, WebSettings{}, folder, run.Time, run.Messages, abort);
    InstallWebTokenHandlers(context.Handlers);
    // Pressed while the personal details are made, before the walks.
    context.Handlers.Set(WebToken::PERDATA, [&abort](WebContext&, uint32_t, int32_t) {
        abort.Pressed = true;
        return std::string();
    });
    const RecordId people[] = {f.People.Hart};
    EXPECT_FALSE(GeneratePersonPages(context, people));
    EXPECT_FALSE(fs::exists(folder / ("P" + std::to_string(f.People.Hart) + ".htm")));
    // The flag is not part of this test's objects, so left set it would carry over into later
    // tests. The checks above are EXPECTs, so a failed one still lets this line run.
    SetAnimationAborted(false);
}

TEST_F(WebPersonPages, WalkPastItsTimeLimitIsNotedAndCounted)
{
    // Each tick reading is 60,000 ms after the one before, so a time limit under a minute has
    // passed by the second reading.
    RacingClock racing;
    WebContext raced(run.Store, run.Context.Settings, run.Context.OutputFolder, racing,
                     run.Messages, run.Steps);
    InstallWebTokenHandlers(raced.Handlers);
    StoreBuilder b(run.Store);
    // Enough descendants for the walk to look at the clock a few times.
    RecordId line = f.People.Piet;
    // Each new man becomes the only child of the one before, which gives Piet a single line of
    // five more generations.
    for (int generation = 0; generation < 5; ++generation) {
        const RecordId child = b.Man("Line", "Long");
        b.Child(b.Family(line, 0), child);
        line = child;
    }
    run.Messages.DefaultAnswer = MrYes;
    WebCommandHooks hooks;
    hooks.CurrentPerson = f.People.Hart;
    DispatchWebCommand(raced, WebCommand::CurrentPerson, hooks);
    const std::string page = ReadBytes(folder / ("P" + std::to_string(f.People.Hart) + ".htm"));
    EXPECT_NE(page.find(GetMsgStr("HTM_WALKTIMEOUT")), std::string::npos) << page;
    EXPECT_EQ(run.Messages.LastText(), FormatStr(TextTable::Msg, "MSG_WEBWALKTIMEOUT", int64_t{1}));
    // The message has already reported the count of 1, and the counter is back at 0 once the
    // command ends.
    EXPECT_EQ(raced.TimedOutWalks, 0);
}

} // namespace
} // namespace kestrin
