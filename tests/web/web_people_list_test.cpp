/*
 * Checks the table that ExpandPeopleListToken makes: a key row, then a row for each listed person
 * with name, dates and partners. RowOf cuts one person's row out of the text so that a test can
 * look at its cells, while the order of people is checked by comparing positions in the whole
 * list.
 */
#include "web/web_people_list.h"

#include "support/store_builder.h"
#include "web_fixture.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The table is opened here but not closed, so this text serves as the start of a list of any
// length.
constexpr std::string_view KeyRow =
    "<table border=\"0\" cellspacing=\"0\"><tr valign=\"top\"><td class=\"ppll_keyname\">Name</td>"
    "<td class=\"ppll_keydate\">Born</td><td class=\"ppll_keydate\">Died</td>"
    "<td class=\"ppll_keyprtn\">Partner</td></tr>\n";

// The row of the person.
std::string RowOf(const std::string& list, RecordId person)
{
    // The class is searched for together with the link, because a person's page is also linked
    // from the partner cells of others. The ".htm" after the number keeps P1 from matching P12.
    const size_t at = list.find("ppll_name\"><a href=\"P" + std::to_string(person) + ".htm\"");
    if (at == std::string::npos)
        return {};
    const size_t start = list.rfind("<tr", at);
    return list.substr(start, list.find("</tr>", at) - start);
}

TEST(WebPeopleList, EmptyDatabaseGivesTheKeyRowOnly)
{
    WebTestRun run;
    EXPECT_EQ(ExpandPeopleListToken(run.Context), std::string(KeyRow) + "</table>\n");
}

TEST(WebPeopleList, RowsInNameOrderWithPartners)
{
    WebTestRun run;
    const WebFixture f = BuildWebFixture(run.Store);
    const std::string list = ExpandPeopleListToken(run.Context);
    ASSERT_TRUE(list.starts_with(KeyRow));

    // Two families: numbered, the undated one first.
    const std::string hart = RowOf(list, f.Hart);
    const size_t one = hart.find("1:&nbsp;");
    const size_t two = hart.find("<br>2:&nbsp;");
    ASSERT_NE(one, std::string::npos) << hart;
    ASSERT_NE(two, std::string::npos) << hart;
    // The text between the two numbers is the first partner's entry.
    EXPECT_NE(hart.substr(one, two - one).find("Mary"), std::string::npos);
    EXPECT_NE(hart.find(" [m: 1 Jun 1925]"), std::string::npos) << hart;
    // One family: no number.
    const std::string mary = RowOf(list, f.MarySmith);
    EXPECT_EQ(mary.find("1:"), std::string::npos) << mary;
    EXPECT_NE(mary.find("href=\"P" + std::to_string(f.Hart)), std::string::npos);
    // Nothing known: three empty cells.
    const std::string zola = RowOf(list, f.Zola);
    EXPECT_NE(zola.find("<td class=\"ppll_date\">&nbsp;</td><td class=\"ppll_date\">&nbsp;</td>"
                        "<td class=\"ppll_prtn\">&nbsp;</td>"),
              std::string::npos)
        << zola;

    // Karl Ost, shown given names first, sorts under K: before Ost, Alma.
    EXPECT_LT(list.find("Karl"), list.find("Alma"));
    EXPECT_LT(list.find("Karl"), list.find("Zoe"));
    // People without a surname are missing; the surname "?" is listed.
    EXPECT_EQ(list.find("Solo"), std::string::npos);
    EXPECT_NE(list.find("Quentin"), std::string::npos);
    EXPECT_NE(list.find("Bad&lt;Name&quot;"), std::string::npos);
}

TEST(WebPeopleList, LargeListIsOneTable)
{
    WebTestRun run;
    StoreBuilder b(run.Store);
    // The remainder gives 50 surnames with 60 people each.
    for (int i = 0; i < 3000; ++i)
        b.Person("Given" + std::to_string(i), "Surname" + std::to_string(i % 50));
    const std::string list = ExpandPeopleListToken(run.Context);
    size_t rows = 0;
    // The key row's class is ppll_keyname, which does not contain this text, so the count covers
    // the people's rows alone.
    for (size_t pos = list.find("ppll_name"); pos != std::string::npos;
         pos = list.find("ppll_name", pos + 1))
        ++rows;
    EXPECT_EQ(rows, 3000u);
    EXPECT_EQ(list.find("<table"), list.rfind("<table"));
}

} // namespace
} // namespace kestrin
