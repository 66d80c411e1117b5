/*
 * Tests how page templates become finished pages. Each page kind has a table of tokens; the
 * expansion goes through its rows in order, asks the handler registered in the context for a value
 * and puts that in place of the marker. The tests install small handlers that echo their arguments
 * or return further markers, which makes order, call counts and nesting visible in the output.
 * Label replacement, the Gendex index text and the pieced page buffer are tested as well.
 */
#include "web/template_engine.h"

#include "support/store_builder.h"
#include "text/text_tables.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

std::string Marker(WebToken token)
{
    return WebTokenMarker(token);
}

// Handlers that answer "[NAME first second]" and count their calls.
class CountingHandlers
{
  public:
    // Registers a handler for each token number from 0 to WebTokenCount - 1. The handlers keep a
    // pointer to this object, so it must stay in place and outlive every expansion made with the
    // context.
    explicit CountingHandlers(WebContext& context)
    {
        for (int token = 0; token < WebTokenCount; ++token) {
            const auto t = static_cast<WebToken>(token);
            context.Handlers.Set(t, [this, t](WebContext&, uint32_t first, int32_t second) {
                ++Calls[t];
                return "[" + std::string(WebTokenName(t)) + " " + std::to_string(first) + " " +
                       std::to_string(second) + "]";
            });
        }
    }
    std::map<WebToken, int> Calls;
};

TEST(TemplateEngine, TablesKeepTheirTokenNumbersAndOrder)
{
    EXPECT_EQ(Marker(WebToken::PERDATA), "<!--@PERDATA@-->");
    EXPECT_EQ(static_cast<int>(WebToken::PEOPLELIST), 38);
    // The row counts and the first and last row are pinned because the order of rows decides which
    // values are searched again for later markers.
    const std::pair<WebPageKind, size_t> sizes[] = {
        {WebPageKind::Person, 19},       {WebPageKind::PersonalAlbum, 13},
        {WebPageKind::FamilyAlbum, 13},  {WebPageKind::Note, 12},
        {WebPageKind::Source, 12},       {WebPageKind::EvidenceIndex, 11},
        {WebPageKind::SurnameIndex, 10}, {WebPageKind::Letter, 11},
        {WebPageKind::AlbumIndex, 11},   {WebPageKind::Statistics, 10},
        {WebPageKind::PeopleList, 10},
    };
    for (const auto& [kind, size] : sizes)
        EXPECT_EQ(WebTokenTable(kind).size(), size) << static_cast<int>(kind);
    EXPECT_EQ(WebTokenTable(WebPageKind::Person).front().Token, WebToken::LNK_PERPIX);
    EXPECT_EQ(WebTokenTable(WebPageKind::Person).back().Token, WebToken::ANC);
}

struct ExpansionCase
{
    const char* Name;
    WebPageKind Kind;
    std::string Template;
    uint32_t Argument;
    std::string Expected;
};

TEST(TemplateEngine, ExpansionRule)
{
    const std::string db = Marker(WebToken::DBNAME);
    // Together the cases show that a marker must appear once in its exact upper-case form to be
    // noticed, after which other spellings are replaced too: "<!--@dbname@-->" alone stays, but
    // "<!--@dbName@-->" beside the upper-case marker goes. Markers outside the page kind's table
    // stay as they are. The second number a handler gets can depend on the table: NAVBAR receives
    // 1 for surnames, 2 for albums and 3 for evidence.
    const ExpansionCase cases[] = {
        {"twice", WebPageKind::Note, db + "-" + db, 4, "[DBNAME 4 0]-[DBNAME 4 0]"},
        {"lower case only", WebPageKind::Note, "<!--@dbname@-->", 4, "<!--@dbname@-->"},
        {"upper and lower", WebPageKind::Note, db + "<!--@dbName@-->", 4,
         "[DBNAME 4 0][DBNAME 4 0]"},
        {"not in the table", WebPageKind::Note, Marker(WebToken::PERDATA), 4, "<!--@PERDATA@-->"},
        {"unknown marker", WebPageKind::Statistics, "<!--@NOSUCH@-->", 0, "<!--@NOSUCH@-->"},
        {"person arguments", WebPageKind::Person, Marker(WebToken::ANC), 9, "[ANC 9 0]"},
        {"surname columns", WebPageKind::SurnameIndex,
         Marker(WebToken::SURNAME) + Marker(WebToken::NAVBAR), 0, "[SURNAME 6 0][NAVBAR 0 1]"},
        {"album navbar", WebPageKind::AlbumIndex, Marker(WebToken::NAVBAR), 0, "[NAVBAR 0 2]"},
        {"evidence navbar", WebPageKind::EvidenceIndex, Marker(WebToken::NAVBAR), 0,
         "[NAVBAR 0 3]"},
        {"letter", WebPageKind::Letter, Marker(WebToken::CHAR) + Marker(WebToken::DBNAME), 'B',
         "[CHAR 66 0][DBNAME 0 0]"},
    };
    for (const ExpansionCase& c : cases) {
        WebTestRun run;
        CountingHandlers handlers(run.Context);
        EXPECT_EQ(ExpandTemplate(run.Context, c.Kind, c.Template, c.Argument), c.Expected)
            << c.Name;
        // Calls has entries only for tokens that were asked for, so this proves that none was
        // asked twice, even when its marker stands twice in the template.
        for (const auto& [token, calls] : handlers.Calls)
            EXPECT_EQ(calls, 1) << c.Name << " " << WebTokenName(token);
    }
}

TEST(TemplateEngine, ValuesMeetOnlyLaterRowsAndNeverCarryOver)
{
    WebTestRun run;
    // Counts the calls to the DBNAME handler, so that a value kept from the first page would show
    // as db1 on the second.
    int pages = 0;
    // DBNAME comes before METADB in the note table: DBNAME's value is
    // searched again for METADB, METADB's value not for DBNAME.
    run.Context.Handlers.Set(WebToken::DBNAME, [&](WebContext&, uint32_t, int32_t) {
        ++pages;
        return "db" + std::to_string(pages) + "<!--@metadb@-->";
    });
    run.Context.Handlers.Set(WebToken::METADB, [](WebContext&, uint32_t, int32_t) {
        return std::string("meta<!--@DBNAME@-->");
    });
    // DBNAME's turn leaves a lower-case metadb marker in the page. METADB's turn then fills that
    // one and the template's own, and the DBNAME markers it brings in stay, since that row is
    // done. SIMPLEID has no handler and becomes empty.
    const std::string page = Marker(WebToken::DBNAME) + "|" + Marker(WebToken::METADB) + "|" +
                             Marker(WebToken::SIMPLEID);
    EXPECT_EQ(ExpandNotePage(run.Context, page, 1), "db1meta<!--@DBNAME@-->|meta<!--@DBNAME@-->|");
    EXPECT_EQ(ExpandNotePage(run.Context, page, 2), "db2meta<!--@DBNAME@-->|meta<!--@DBNAME@-->|");
}

TEST(TemplateEngine, HandlersExpandOtherTablesButNeverTheirOwn)
{
    WebTestRun run;
    run.Context.Handlers.Set(WebToken::SIMPLEID, [](WebContext&, uint32_t id, int32_t) {
        return "N" + std::to_string(id);
    });
    // A handler may expand a different table while the person table is in use; the note page gets
    // 7 as its own argument, whatever the person's is.
    run.Context.Handlers.Set(WebToken::PERDATA, [](WebContext& context, uint32_t, int32_t) {
        return ExpandNotePage(context, "note " + WebTokenMarker(WebToken::SIMPLEID), 7);
    });
    // This asks for the table that is being expanded at that moment. The inner call returns an
    // empty string, leaving just the brackets, and is counted in RefusedExpansions.
    run.Context.Handlers.Set(WebToken::ANC, [](WebContext& context, uint32_t, int32_t) {
        return "(" + ExpandPersonPage(context, "again", 2) + ")";
    });
    EXPECT_EQ(ExpandPersonPage(run.Context, Marker(WebToken::PERDATA) + Marker(WebToken::ANC), 1),
              "note N7()");
    EXPECT_EQ(run.Context.RefusedExpansions, 1);
    // The refusal left the table usable.
    EXPECT_EQ(ExpandPersonPage(run.Context, "plain", 1), "plain");
}

TEST(TemplateEngine, TitleShowsAsText)
{
    WebTestRun run;
    run.Context.Handlers.Set(WebToken::FULLNAME, [](WebContext&, uint32_t, int32_t) {
        return std::string("<b>Ann</b>\r\nSmith &amp; Co");
    });
    const std::string page = "<html><head><title>" + Marker(WebToken::FULLNAME) +
                             "</title></head><body>" + Marker(WebToken::FULLNAME) + "</body>";
    // Inside the title the tags are dropped and CR and LF become one space each, hence the two
    // spaces after Ann. The entity is kept and not escaped a second time. The same value in the
    // body is left untouched.
    EXPECT_EQ(ExpandPersonPage(run.Context, page, 1),
              "<html><head><title>Ann  Smith &amp; Co</title></head><body><b>Ann</b>\r\nSmith "
              "&amp; Co</body>");
}

TEST(TemplateEngine, LabelsAreLookedUpAndEscaped)
{
    // The text tables outlive a single test, so they are reset before the change and again after
    // it.
    ResetTextTables();
    ASSERT_TRUE(SetTextStr(TextTable::Msg, "WEB_HOME_PAGE", "<Home> & \"co\""));
    // Label names match in any case, and a changed text is escaped before it enters the page.
    // Labels without a changed text show their default, and an unknown label keeps its marker.
    EXPECT_EQ(ReplaceLabelMarkers("#_HomePage_#|#_homepage_#|#_Ancestors_#|#_Note_#|#_Nope_#"),
              "&lt;Home&gt; &amp; &quot;co&quot;|&lt;Home&gt; &amp; &quot;co&quot;|Ancestors|"
              "Note|#_Nope_#");
    ResetTextTables();
    EXPECT_EQ(WebLabels().size(), 24u);
}

TEST(Gendex, OneLinePerPersonWithCleanFields)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    const RecordId full = b.Person("John", "Smith");
    b.Fact(full, 5, DayDate(1900, 3, 1), "York");
    b.Fact(full, 5, DayDate(1901), "Second birth");
    b.Fact(full, 17, DayDate(1950), "Leeds");
    const RecordId surnameOnly = b.Person("", "Ray");
    b.Nameless();
    const RecordId odd = b.Person("Ann", "Lee|Moor");
    b.Fact(odd, 5, {}, "Hull|East\r\nRiding");
    // Each line has seven fields, each closed by a bar: page file, surname, name, then date and
    // place of birth and of death. A second birth is left out. Bars and line breaks inside a value
    // become spaces, as they would otherwise split the field or the line; "Hull|East\r\nRiding"
    // therefore gets two spaces before Riding.
    EXPECT_EQ(BuildGendexText(run.Context),
              "P1.htm|Smith|John /Smith/|1 MAR 1900|York|1950|Leeds|\n"
              "P" +
                  std::to_string(surnameOnly) +
                  ".htm|Ray|Nameless /Ray/|||||\n"
                  "P3.htm|| //|||||\n"
                  "P4.htm|Lee Moor|Ann /Lee Moor/||Hull East  Riding|||\n");

    WebSettings html;
    html.Style.Options |= web_options::HtmlExtension;
    WebTestRun empty(html);
    // With no people the text is empty, without any heading line.
    EXPECT_EQ(BuildGendexText(empty.Context), "");
    StoreBuilder(empty.Store).Person("A", "B");
    EXPECT_EQ(BuildGendexText(empty.Context), "P1.html|B|A /B/|||||\n");
}

// The pieced page gives what replacing in one string gives, step by step,
// including markers that a value completes with the text around it and
// values that hold markers of later steps.
TEST(TemplateEngine, PiecedPageReplacesAsOneStringDoes)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<std::string, std::string>> steps;
    };
    // In the second case the value "<!--@B" meets the "@-->" after it and forms a marker that the
    // next step must find, although its halves come from different pieces. In the fourth a value
    // equals its own marker: one step replaces both places without searching the new text again,
    // and the next step turns them into "zz".
    const Case cases[] = {
        {"a<!--@X@-->b<!--@x@-->c", {{"<!--@X@-->", "1"}, {"<!--@Y@-->", "2"}}},
        {"<!--@A@-->@-->", {{"<!--@A@-->", "<!--@B"}, {"<!--@B@-->", "joined"}}},
        {"<!--@B<!--@A@-->@-->", {{"<!--@A@-->", ""}, {"<!--@B@-->", "across"}}},
        {"<!--@A@--><!--@A@-->", {{"<!--@A@-->", "<!--@A@-->"}, {"<!--@A@-->", "z"}}},
        {"<!--@A@-->", {{"<!--@A@-->", "<!--@"}, {"<!--@A@-->", ""}, {"<!--@C@-->", "y"}}},
        {"xx#_Src_#yy#_src_#", {{"#_SRC_#", "S"}, {"s", "T"}}},
        {"Title TITLE title", {{"title", "<!--@"}, {"<!--@<", "!"}}},
        {"", {{"<!--@A@-->", "v"}}},
    };
    for (const Case& c : cases) {
        std::string plain = c.text;
        PiecedPage pieced(c.text);
        for (const auto& [pattern, value] : c.steps) {
            const bool plainFound = ReplaceIgnoringCase(plain, pattern, value);
            EXPECT_EQ(pieced.Replace(pattern, value), plainFound) << c.text << " " << pattern;
            // Comparing after each step, not just at the end, shows which step went wrong, and
            // also that joining leaves the pieces fit for further replacing.
            EXPECT_EQ(pieced.Join(), plain) << c.text << " " << pattern;
        }
    }
}

} // namespace
} // namespace kestrin
