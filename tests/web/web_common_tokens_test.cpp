/*
 * Checks the HTML that the common web tokens give, by calling the installed handlers directly
 * through one helper or by expanding a small template that names the tokens. Tests that depend on
 * data first fill the run's store, with the shared fixture or with StoreBuilder, and then compare
 * whole strings or search the result for fragments. The date test depends on the run's clock
 * instead, and the navigation bar test needs no run at all, because BuildNavBar works from a page
 * type and an extension.
 */
#include "web/web_common_tokens.h"

#include "model/display_texts.h"
#include "support/store_builder.h"
#include "web/template_engine.h"
#include "web/web_commands.h"
#include "web_fixture.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Installs the handlers on each call, so a test can start from a new run without set-up of its
// own. The two numbers go to the handler unchanged: the tests pass a person or family id as the
// first and leave both at 0 for tokens about the whole site.
std::string Value(WebTestRun& run, WebToken token, uint32_t first = 0, int32_t second = 0)
{
    InstallWebTokenHandlers(run.Context.Handlers);
    return run.Context.Handlers.Get(token)(run.Context, first, second);
}

TEST(WebCommonTokens, MetaTagsHoldTheHeaderEscaped)
{
    WebTestRun run;
    BuildWebFixture(run.Store);
    // A quote, ">" and a token marker stay text inside the attribute.
    EXPECT_EQ(Value(run, WebToken::METADB),
              "<META NAME=\"DESCRIPTION\" CONTENT=\"The &quot;Hart&quot; &gt; tree "
              "&lt;!--@SURNAME@--&gt;\">");
    EXPECT_EQ(Value(run, WebToken::METAAUTHOR), "<META NAME=\"AUTHOR\" CONTENT=\"R &amp; D\">");
    EXPECT_EQ(Value(run, WebToken::METACOPY),
              "<META NAME=\"COPYRIGHT\" CONTENT=\"(c) &lt;me&gt;\">");
    EXPECT_EQ(Value(run, WebToken::DBNAME).find("<!--@"), std::string::npos);
    const std::string generator = Value(run, WebToken::METAPROG);
    EXPECT_TRUE(generator.starts_with("<META NAME=\"GENERATOR\" CONTENT=\" Kestrin")) << generator;

    // A page of the site never expands a marker that came from the data.
    const std::string page =
        ExpandTemplate(run.Context, WebPageKind::SurnameIndex, "<!--@METADB@--><!--@SURNAME@-->");
    EXPECT_EQ(page.find("<!--@"), std::string::npos);
    // The marker must still be there in escaped form. The check before it would also pass if the
    // text had been dropped.
    EXPECT_NE(page.find("&lt;!--@SURNAME@--&gt;"), std::string::npos);

    // Nothing is built into this run, and each token must then give an empty string, not a META
    // tag with empty content. For METAKEYS this means that the fixed family keywords are left out
    // too.
    WebTestRun empty;
    for (const WebToken token : {WebToken::DBNAME, WebToken::METADB, WebToken::METAAUTHOR,
                                 WebToken::METACOPY, WebToken::METAKEYS})
        EXPECT_EQ(Value(empty, token), "") << WebTokenName(token);

    // Without a DBInfo (imported, not yet saved) the name the program shows
    // stands in the titles and the description; a DBInfo wins over it.
    empty.Context.DatabaseName = "Untitled";
    EXPECT_EQ(Value(empty, WebToken::DBNAME), "Untitled");
    EXPECT_EQ(Value(empty, WebToken::METADB), "<META NAME=\"DESCRIPTION\" CONTENT=\"Untitled\">");
    EXPECT_EQ(ExpandTemplate(empty.Context, WebPageKind::SurnameIndex,
                             "<title><!--@DBNAME@--> - Surname Index</title>"),
              "<title>Untitled - Surname Index</title>");
    run.Context.DatabaseName = "Untitled";
    EXPECT_EQ(Value(run, WebToken::DBNAME).find("Untitled"), std::string::npos);
}

TEST(WebCommonTokens, KeywordsListTheTwoHundredCommonestSurnames)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    // Makes Name1000 to Name1249. The first 200 surnames get two people and the other 50 get one,
    // so no tie in the counts falls on the limit of 200.
    for (int i = 0; i < 250; ++i) {
        const std::string surname = "Name" + std::to_string(1000 + i);
        b.Person("A", surname);
        if (i < 200)
            b.Person("B", surname); // the first 200 are the commonest
    }
    b.Person("C", "Unknown");
    const std::string keys = Value(run, WebToken::METAKEYS);
    const std::string prefix =
        "<META NAME=\"KEYWORDS\" CONTENT=\"family,family tree,family history,genealogy,";
    ASSERT_TRUE(keys.starts_with(prefix)) << keys;
    // Cuts off the fixed keywords in front and the two closing characters, the quote and the
    // bracket, which leaves just the surnames.
    const std::string list = keys.substr(prefix.size(), keys.size() - prefix.size() - 2);
    // 199 commas separate 200 surnames. The names are searched in lower case because the keywords
    // are written that way: name1000 has two people and is listed, name1200 is the first with one
    // and is not.
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 199);
    EXPECT_NE(list.find("name1000"), std::string::npos);
    EXPECT_EQ(list.find("name1200"), std::string::npos);
    EXPECT_EQ(list.find(' '), std::string::npos);
    EXPECT_EQ(list.find("unknown"), std::string::npos);
}

TEST(WebCommonTokens, NamesAndNeighbours)
{
    WebTestRun run;
    const WebFixture f = BuildWebFixture(run.Store);
    const std::string first = Value(run, WebToken::LNK_NAME, f.Aaron);
    EXPECT_NE(first.find("href=\"P" + std::to_string(f.Aaron) + ".htm\""), std::string::npos);
    // Aaron is the first person in the order and Piet the last, so they have no neighbour on that
    // side and the token is empty. The other neighbours must give exactly the link that LNK_NAME
    // gives for that person.
    EXPECT_EQ(Value(run, WebToken::LNK_PREV, f.Aaron), "");
    EXPECT_EQ(Value(run, WebToken::LNK_NEXT, f.Aaron), Value(run, WebToken::LNK_NAME, f.Aberg));
    EXPECT_EQ(Value(run, WebToken::LNK_NEXT, f.Piet), "");
    EXPECT_EQ(Value(run, WebToken::LNK_PREV, f.Piet), Value(run, WebToken::LNK_NAME, f.AlmaOst));
    // An id that no person has gives an empty text too.
    EXPECT_EQ(Value(run, WebToken::LNK_NEXT, 999), "");
    EXPECT_EQ(Value(run, WebToken::FULLNAME, f.Markup).find('<'), std::string::npos);

    // The man first, whichever partner is prime.
    const std::string couple = Value(run, WebToken::COUPLENAMES, f.OstFamily);
    EXPECT_LT(couple.find("Karl"), couple.find("Alma")) << couple;
    EXPECT_NE(couple.find(" &amp; "), std::string::npos);
    const std::string linked = Value(run, WebToken::LNK_COUPLENAMES, f.OstFamily);
    EXPECT_LT(linked.find("Karl"), linked.find("Alma"));
    EXPECT_NE(linked.find("href=\"P" + std::to_string(f.AlmaOst) + ".htm\""), std::string::npos);
}

TEST(WebCommonTokens, GenerationDate)
{
    WebTestRun run;
    // The clock is set by hand, so the result does not depend on the day the test runs. The day
    // has no leading zero in either form.
    run.Time.SetNow(ClockDateTime{2027, 1, 1, 9, 0, 0, 0});
    EXPECT_EQ(Value(run, WebToken::GENDATE_L), "1 January 2027");
    EXPECT_EQ(Value(run, WebToken::GENDATE_S), "1 Jan 2027");
}

TEST(WebCommonTokens, NavigationBarLeavesOutThePageItIsOn)
{
    struct Case
    {
        int32_t PageType;
        std::string_view Extension;
        std::vector<std::string_view> Present;
        std::string_view Absent;
    };
    // The links in Present end with the closing quote, so a .htm link cannot match a .html one.
    // Absent has no quote: in the last row "evidence.htm" rules out both extensions. Page type 0
    // is none of the index pages and keeps all four links.
    const Case cases[] = {
        {0, ".htm", {"index.htm\"", "surname.htm\"", "albums.htm\"", "evidence.htm\""}, ".html"},
        {NavBarSurnameIndex, ".htm", {"albums.htm\"", "evidence.htm\""}, "surname.htm"},
        {NavBarAlbumIndex, ".htm", {"surname.htm\"", "evidence.htm\""}, "albums.htm"},
        {NavBarEvidenceIndex,
         ".html",
         {"index.html\"", "surname.html\"", "albums.html\""},
         "evidence.htm"},
    };
    for (const Case& c : cases) {
        const std::string bar = BuildNavBar(c.PageType, c.Extension);
        for (const std::string_view link : c.Present)
            EXPECT_NE(bar.find(link), std::string::npos) << c.PageType << " " << link;
        EXPECT_EQ(bar.find(c.Absent), std::string::npos) << c.PageType;
        // The Back link is expected with its closing slash escaped, the form used for HTML inside
        // a script string, while the Home link is plain HTML.
        EXPECT_NE(bar.find(">Back<\\/A>"), std::string::npos) << bar;
        EXPECT_NE(bar.find(">Home</a>"), std::string::npos);
        EXPECT_EQ(bar.find("#_"), std::string::npos);
    }
}

} // namespace
} // namespace kestrin
