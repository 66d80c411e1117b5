// The statistics fragment of the web site: row classes, bars, links, and
// records that must stay text on a published page.

#include "reports/analysis/statistics_html.h"

#include "model/clock.h"
#include "model/code_tables.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "reports/analysis/statistics_report.h"
#include "reports/framework/name_texts.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <regex>

namespace kestrin {
namespace {

// People's and couples' pages as a web run names them.
const PageTargets Pages{
    [](char kind, uint32_t id) { return std::string(1, kind) + std::to_string(id) + ".htm"; }};

constexpr int32_t UserFact = 39;

const std::string Hostile = "{a} \\b \\'E9 <x> & \"q\" %s %d \xC3\xA9\xC3\xA8 \xC5\x81\xC3\xB3"
                            "d\xC5\xBA "
                            "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xE2\x82\xAC";

RecordId Died(StoreBuilder& b, std::string_view given, uint8_t sex, int32_t born, int32_t died)
{
    const RecordId id = b.Person(given, "Doe", sex);
    b.Fact(id, codes::PersonalBirth, DayDate(born, 1, 1));
    b.Fact(id, codes::PersonalDeath, DayDate(died, 1, 1));
    return id;
}

// The class attributes of the rows of the table after a section title.
std::vector<std::string> RowClasses(const std::string& html, std::string_view title)
{
    std::vector<std::string> classes;
    const size_t start = html.find(std::string(title) + "</span>");
    if (start == std::string::npos)
        return classes;
    const size_t end = html.find("</table>", start);
    const std::string table = html.substr(start, end - start);
    const std::regex row("<tr class=\"(\\w+)\">");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
         it != std::sregex_iterator(); ++it)
        classes.push_back((*it)[1]);
    return classes;
}

// The fragment is block content (a division of tables), so the page puts
// it straight into the body rather than into a paragraph.
std::string WebPage(std::string_view fragment)
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
           "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
           "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
           "<title>t</title></head>\n<body>" +
           std::string(fragment) + "</body></html>\n";
}

class StatisticsHtml : public ::testing::Test
{
  protected:
    StatisticsHtml()
    {
        ResetTextTables();
        ResetCodeTables();
    }
    ~StatisticsHtml() override
    {
        ResetTextTables();
        ResetCodeTables();
    }
};

// A row keeps the class of its position in the age tables, whatever was
// left out before it; in the fertility table only written rows count.
TEST_F(StatisticsHtml, RowClassesAndBars)
{
    RecordStore store;
    StoreBuilder b(store);
    for (int i = 0; i < 4; ++i)
        Died(b, "Ann", 2, 1900, 1975);
    const RecordId last = Died(b, "Bea", 2, 1900, 1985);
    const RecordId family = b.Family(b.Nameless(0), last);
    b.Child(family, b.Nameless(1));
    const std::string html = BuildStatisticsHtml(store, {}, Pages, StandardErrorMessages());

    EXPECT_EQ(RowClasses(html, "Age at death (excluding children under 12)"),
              (std::vector<std::string>{"oddrow", "evenrow", "oddrow", "evenrow", "oddrow"}));
    EXPECT_EQ(RowClasses(html, "Fertility"), (std::vector<std::string>{"oddrow", "evenrow"}));
    EXPECT_NE(html.find("<td class=\"barBox\" width=\"90%\"></td><td class=\"barValue\">4</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td class=\"barBox\" width=\"22%\"></td><td class=\"barValue\">1</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td class=\"barBox\" width=\"0%\"></td><td class=\"barValue\">0</td>"),
              std::string::npos);
    // Values carry the deviation; people are links to their pages.
    EXPECT_NE(html.find("<td class=\"simpleValue\">[&#177;0.0 years, 0 people]</td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("[<a href=\"P" + std::to_string(last) + ".htm\">"), std::string::npos);
    EXPECT_EQ(test::TidyComplaints(WebPage(html)), "");
}

TEST_F(StatisticsHtml, EmptyStoreKeepsTheFixedSections)
{
    RecordStore store;
    const std::string html = BuildStatisticsHtml(store, {}, Pages, StandardErrorMessages());
    EXPECT_EQ(html.rfind("<div style=\"margin:0; width:100%;\">", 0), 0u);
    EXPECT_TRUE(html.ends_with("</div><!-- End of IE 100% kludge-->"));
    for (const char* title :
         {"Age at death (excluding children under 12)", "Child deaths", "Partner's age at marriage",
          "Parent's age at birth of children", "Sex of children",
          "Number of occurrences of unique given names", "Database dimensions"})
        EXPECT_NE(html.find(std::string(title) + "</span>"), std::string::npos) << title;
    for (const char* absent : {"Age at death bar chart", "Fertility", "surnames", "simpleWords",
                               "All other given names", "occurrences of facts"})
        EXPECT_EQ(html.find(absent), std::string::npos) << absent;
    EXPECT_NE(html.find("<small><b>NOTES:</b> &#177; represents Standard Deviation, <u>not</u> "
                        "maximum &amp; minimum."),
              std::string::npos)
        << html;
    EXPECT_EQ(test::TidyComplaints(WebPage(html)), "");
}

// Records, labels and translations with markup show as text, intact; only
// the links' own tags reach the page.
TEST_F(StatisticsHtml, HostileTextsShowEscaped)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId man = Died(b, Hostile, 1, 1900, 1970);
    const RecordId family = b.Family(man, b.Woman("Eve", "Zed"));
    b.Child(family, b.Man("Kid", "Zed"));
    b.Fact(man, UserFact);
    for (int i = 0; i < 4; ++i)
        b.Person("<b>Bold</b> Bo&amp;b", "<script>");
    b.Person("Solo", "Tail"); // a filler entry after the frequent surname
    PersonalFacts().SetText(UserFact, CodeColumn::String, "<i>Own</i> & fact");
    SetTextStr(TextTable::Msg, "STAT_KIDSEX", "Sex <script>alert(1)</script>");
    SetTextStr(TextTable::General, "STR_MALE_ABBREV", "<M>");
    SetTextStr(TextTable::Msg, "HTM_FNDEVIATION", "<small>Note <img src=x> &amp; more</small>");

    const std::string html = BuildStatisticsHtml(store, {}, Pages, StandardErrorMessages());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("<x>"), std::string::npos);
    EXPECT_EQ(html.find("<M>"), std::string::npos);
    EXPECT_EQ(html.find("<i>Own"), std::string::npos);
    EXPECT_EQ(test::TidyComplaints(WebPage(html)), "");
    const std::string visible = test::HtmlVisibleText(html);
    for (const std::string& text :
         {Hostile, std::string("<SCRIPT>"), std::string("<i>Own</i> & fact (Person)"),
          std::string("Sex <script>alert(1)</script>"), std::string("<M>"),
          std::string("Note <img src=x> & more")})
        EXPECT_NE(visible.find(text), std::string::npos) << text << "\n" << visible;
    // The surname row's filler entries are three blank cells each.
    EXPECT_NE(html.find("<td class=\"simpleValue\" align=\"right\">&nbsp;</td><td "
                        "class=\"simpleValue\" align=\"right\">&nbsp;</td><td "
                        "class=\"oneSurname\" align=\"left\">&nbsp;</td>"),
              std::string::npos);
}

// The numbers a reader sees from the first section title to the closing
// notes (whose wording differs between the two), in order.
std::vector<std::string> FiguresFrom(const std::string& visible, std::string_view firstTitle)
{
    std::vector<std::string> figures;
    const size_t start = visible.find(firstTitle);
    const size_t end = visible.find("NOTES:", start);
    if (start == std::string::npos || end == std::string::npos)
        return figures;
    const std::string text = visible.substr(start, end - start);
    const std::regex number("[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it)
        figures.push_back(it->str());
    return figures;
}

// The web page and the statistics report show the same figures in the same
// order: ages, the bar chart, children, fertility, names, fact types and the
// database's dimensions.
TEST_F(StatisticsHtml, FiguresEqualTheReports)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId al = Died(b, "Al", 1, 1890, 1962);
    const RecordId bea = Died(b, "Bea", 2, 1895, 1980);
    Died(b, "Cy", 1, 1900, 1905);
    Died(b, "Di", 2, 1901, 1901);
    const RecordId family = b.Family(al, bea);
    b.FamilyFact(family, codes::FamilyMarriage, DayDate(1915, 6, 1));
    for (const auto& [given, sex, born] :
         {std::tuple{"Ed", 1, 1917}, {"Flo", 2, 1919}, {"Gus", 1, 1922}, {"Ed", 1, 1925}}) {
        const RecordId child = b.Person(given, "Doe", static_cast<uint8_t>(sex));
        b.Fact(child, codes::PersonalBirth, DayDate(born, 3, 1));
        b.Child(family, child);
    }
    for (int i = 0; i < 3; ++i)
        b.Woman("Ivy", "Roe");
    b.Fact(al, UserFact);

    FixedClock clock({2024, 3, 5, 10, 0, 0, 0});
    NullProgress progress;
    ReportContext context{store, ReportSettings(), "Doe tree", progress, clock};
    std::string reportText;
    ASSERT_TRUE(
        test::UnrtfVisibleText(BuildStatisticsReport(context, ReportArgs()).Text, reportText));
    const std::string pageText =
        test::HtmlVisibleText(BuildStatisticsHtml(store, {}, Pages, StandardErrorMessages()));

    const std::string_view first = "Age at death (excluding children under 12)";
    const std::vector<std::string> figures = FiguresFrom(pageText, first);
    EXPECT_GT(figures.size(), 40u);
    EXPECT_EQ(figures, FiguresFrom(reportText, first)) << pageText << "\n----\n" << reportText;
}

} // namespace
} // namespace kestrin
