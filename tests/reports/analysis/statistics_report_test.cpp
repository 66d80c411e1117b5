// The statistics report: its sections and their conditions, one whole
// document byte for byte, and hostile records and translations.

#include "reports/analysis/statistics_report.h"

#include "model/clock.h"
#include "model/code_tables.h"
#include "model/display_texts.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <locale>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The test of the fact type table enters this code twice and expects the label "Census" beside the
// figure 2.
constexpr int32_t Census = 10;
// With the tables at their defaults this code is labelled "User defined (Person)". The hostile
// test gives it a label of its own, so the two tests together cover built-in and translated names.
constexpr int32_t UserDefinedFact = 39;

// Characters an RTF writer can get wrong, as in the display-format tests.
const std::string HostileText = "{a} \\b \\'E9 <x> & \"q\" %s %d \xC3\xA9\xC3\xA8 \xC5\x81\xC3\xB3"
                                "d\xC5\xBA "
                                "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xE2\x82\xAC";

// The environment variable wins over the folder compiled in, so a built test can be pointed at
// another source tree. Null means the variable is unset; an empty value is taken as it is and
// gives a relative path.
fs::path GoldenFile(std::string_view name)
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) /
           "tests/reports/analysis/data" / name;
}

size_t CountOf(std::string_view text, std::string_view part)
{
    size_t count = 0;
    // The search resumes behind the match, so overlapping matches count once. The part must not be
    // empty: an empty part would be found at the same place again and the loop would not end.
    for (size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Birth and death both fall on 1 January, so the age is exactly the difference of the years: 1900
// and 1980 give 80. The surname is fixed, which is why expected texts read "Doe, Al".
RecordId AddDeadPerson(StoreBuilder& b, std::string_view given, uint8_t sex, int32_t born,
                       int32_t died)
{
    const RecordId id = b.Person(given, "Doe", sex);
    b.Fact(id, codes::PersonalBirth, DayDate(born, 1, 1));
    b.Fact(id, codes::PersonalDeath, DayDate(died, 1, 1));
    return id;
}

// The text LibreOffice Writer reads from an RTF document (a profile folder
// of its own, so that it never meets a running office).
testing::AssertionResult LibreOfficeText(const std::string& rtf, std::string& text)
{
    test::TempFolder folder;
    const fs::path file = folder.Path() / "doc.rtf";
    test::WriteWholeFile(file, rtf);
    // The converter names its output after the input, so doc.rtf becomes doc.txt in the folder
    // given as --outdir. Both the profile and the output stay inside the temporary folder.
    const test::ProgramResult r = test::RunProgram(
        {"soffice", "-env:UserInstallation=file://" + (folder.Path() / "profile").string(),
         "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
         folder.Path().string(), file.string()});
    const fs::path out = folder.Path() / "doc.txt";
    // Success is judged by the output file and not by an exit code. What the program printed goes
    // into the failure message, since that is the one hint at why nothing was written.
    if (!fs::exists(out))
        return testing::AssertionFailure() << "soffice wrote nothing: " << r.Out << r.Err;
    text = test::ReadWholeFile(out);
    return testing::AssertionSuccess();
}

// Texts and fact labels live in global tables that some of these tests overwrite. Resetting them
// both before and after a test keeps a test independent of what ran earlier and leaves nothing
// behind for the next one.
class StatisticsReport : public ::testing::Test
{
  protected:
    // The time is fixed so that whatever the report takes from the clock is the same on each run;
    // the byte for byte comparison with the golden file depends on that.
    StatisticsReport() : clock_({2024, 3, 5, 10, 0, 0, 0})
    {
        ResetTextTables();
        ResetCodeTables();
    }
    ~StatisticsReport() override
    {
        ResetTextTables();
        ResetCodeTables();
    }

    // The context refers to the store, the progress and the clock, so these must outlive the call.
    // Only the text of the finished report is handed back.
    std::string Report(RecordStore& store, std::string subTitle = "Doe tree")
    {
        NullProgress progress;
        ReportContext context{store, ReportSettings(), std::move(subTitle), progress, clock_};
        return BuildStatisticsReport(context, ReportArgs()).Text;
    }

    FixedClock clock_;
};

// Build fills a store that starts empty. Each string in Present must occur in the document and
// each in Absent must not, so a short fragment in Absent rules out more than a long one.
struct SectionCase
{
    const char* Name;
    std::function<void(StoreBuilder&)> Build;
    std::vector<std::string> Present;
    std::vector<std::string> Absent;
};

TEST_F(StatisticsReport, SectionsAppearByTheirRules)
{
    const SectionCase cases[] = {
        {"empty store",
         [](StoreBuilder&) {},
         {"{Male average = 0.0 years\\tab [{\\'B1}0.0 years, 0 people]}\\par",
          "{Overall average = 0.0 years\\tab [{\\'B1}0.0 years, 0 children]}\\par",
          "{Children under 1 year old = 0}", "{Number of male children = 0}",
          "{Total number of unique given names = 0}", "{Number of repositories = 0}",
          "{\\b NOTES:\\b0  {\\'B1} represents"},
         {"Youngest male", "Oldest", "Age at death bar chart", "Fertility", "All other given",
          "surnames", "occurrences of facts", "Ratio", "intersex"}},
        {"one age of 80 and a bar chart",
         [](StoreBuilder& b) {
             // He is the only man, so the male average is 80.0 with a deviation of 0.0, and he is
             // the youngest male as well.
             AddDeadPerson(b, "Al", 1, 1900, 1980);
             for (int i = 0; i < 3; ++i)
                 AddDeadPerson(b, "Bo", 2, 1900, 1975);
             // Sex 0 still counts in the bar chart: his 70 years and the three ages of 75 give the
             // 4 in the band 70-79. The expected right edges fit bars that start at 1010 and grow
             // by 1925 a person: 1010 + 4 × 1925 = 8710 for that band and 1010 + 1925 = 2935 for
             // the one aged 80.
             AddDeadPerson(b, "Cy", 0, 1900, 1970);
         },
         {"{Male average = 80.0 years\\tab [{\\'B1}0.0 years, 1 people]}",
          "{Youngest male = 80 years\\tab [Doe, Al]}", "\\clcbpat11\\cellx8710\n",
          "\\clcbpat11\\cellx2935\n", "\\qc {70-79}\\cell\n\\pard\\intbl \\cell\n\\pard\\intbl {4}",
          "\\qc {<10}", "\\qc {100+}"},
         {}},
        {"given-name groups",
         [](StoreBuilder& b) {
             // The counts add up to 23. The percentage belongs to one name and not to its group: 5
             // of 23 is 21.7% although Ann and Bea together have ten. Names found twice, here Fay,
             // get no line of their own.
             const std::pair<const char*, int> names[] = {{"Ann", 5}, {"Bea", 5}, {"Cat", 4},
                                                          {"Dot", 3}, {"Eve", 3}, {"Fay", 2},
                                                          {"Gus", 1}};
             for (const auto& [name, count] : names)
                 for (int i = 0; i < count; ++i)
                     b.Person(name, "");
         },
         {"{\\tab 5\\tab (21.7%)\\tab Ann, Bea}\\par \\pard \n", "{\\tab 4\\tab (17.4%)\\tab Cat}",
          "{\\tab 3\\tab (13.0%)\\tab Dot, Eve}", "{All other given names occur only once"},
         {"\\tab 2\\tab"}},
        {"only rare given names, children by sex",
         [](StoreBuilder& b) {
             // The family has no mother. Her half of the couple's name stays blank, as in "Roe, Al
             // & ", and the line on a mother's children is left out.
             const RecordId family = b.Family(b.Man("Al", "Roe"), 0);
             // Eight sons and five daughters give the ratio 8 / 5 = 1.60.
             for (int i = 0; i < 8; ++i)
                 b.Child(family, b.Man("Bo", "Roe"));
             for (int i = 0; i < 5; ++i)
                 b.Child(family, b.Woman("Cy", "Roe"));
             // Sex 3 is counted as intersex. This child takes no part in the ratio but does count
             // in the family's total of 8 + 5 + 1 = 14.
             b.Child(family, b.Person("Di", "Roe", 3));
         },
         {"{Ratio of males to females = 1.60 : 1}", "{Number of intersex children = 1}",
          "{Most children in a family = 14\\tab [Roe, Al & ]}\\par",
          "\\tldot\\tx3969\\li3970\\fi-3970{Most children of a father = 14\\tab [Roe, Al]}"},
         {"All other given", "Most children of a mother"}},
        {"no female child: no ratio",
         [](StoreBuilder& b) { b.Child(b.Family(b.Man("Al", "Roe"), 0), b.Man("Bo", "Roe")); },
         {"{Number of male children = 1}"},
         {"Ratio"}},
        {"fact types in three columns",
         [](StoreBuilder& b) {
             const RecordId al = b.Man("Al", "Roe");
             b.Fact(al, Census);
             b.Fact(al, Census);
             b.Fact(al, UserDefinedFact);
             // Personal and family facts may share a label, so the suffix tells them apart. With
             // Census first for its count of 2, the three types fill exactly one row of the table.
             b.FamilyFact(b.Family(al, 0), 13);
         },
         {"\\qr{2}\\cell\n\\pard\\intbl\\fs18 \\ql{Census}\\cell\n"
          "\\pard\\intbl\\fs18 \\qr{1}\\cell\n\\pard\\intbl\\fs18 \\ql{User defined "
          "(Person)}\\cell\n"
          "\\pard\\intbl\\fs18 \\qr{1}\\cell\n\\pard\\intbl\\fs18 \\ql{User defined "
          "(Family)}\\cell\n"},
         {}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh store for each case keeps the counts and percentages free of people from the
        // case before.
        RecordStore store;
        StoreBuilder b(store);
        c.Build(b);
        const std::string rtf = Report(store);
        for (const std::string& part : c.Present)
            EXPECT_NE(rtf.find(part), std::string::npos) << part << "\n" << rtf;
        for (const std::string& part : c.Absent)
            EXPECT_EQ(rtf.find(part), std::string::npos) << part;
        // The view makes this compare characters; two plain char pointers would compare addresses.
        if (std::string_view(c.Name) == "empty store") {
            // Finding a string once does not show that a line is missing or doubled elsewhere, so
            // the lines of zeros and of averages are also counted.
            EXPECT_EQ(CountOf(rtf, " = 0}\\par\n"), 11u + 4u);
            EXPECT_EQ(CountOf(rtf, "average = 0.0 years"), 9u);
        }
    }
}

// Seven frequent surnames fill three rows read down the columns: the third
// column holds the seventh and two fillers.
TEST_F(StatisticsReport, SurnameTablesReadDownTheColumns)
{
    RecordStore store;
    StoreBuilder b(store);
    const char* surnames[] = {"Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg"};
    // The surnames occur 10, 9, 8, 7, 6, 5 and 4 times, 49 people in all, so the list is already
    // in order of frequency. Sexes alternate starting with a man, which splits the ten of Aa
    // evenly.
    for (int s = 0; s < 7; ++s)
        for (int i = 0; i < 10 - s; ++i)
            b.Person("X", surnames[s], i % 2 == 0 ? 1 : 2);
    // This brings the total to 50, which makes the shares round: 10 of 50 is 20.0% and 7 is 14.0%.
    // A surname found once is also what calls for the closing note on the others.
    b.Person("X", "Rare", 1);
    const std::string rtf = Report(store);
    EXPECT_NE(rtf.find("{Total number of unique surnames = 8 (7 of which occur more than twice) "
                       "from a total of 50 names}"),
              std::string::npos);
    const size_t table = rtf.find("\\cellx1450");
    // The test stops here if the table is missing, because taking a substring from npos in the
    // message below would throw.
    ASSERT_NE(table, std::string::npos);
    // Row one: AA, DD, GG; row three: CC, FF and a filler.
    const std::string firstRow = "\\qr{10}\\cell\n\\pard\\intbl\\fs18 \\qr{(20.0%)}\\cell\n"
                                 "\\pard\\intbl\\fs18 \\ql{AA}\\cell\n\\pard\\intbl\\fs18 "
                                 "\\qr{7}\\cell\n\\pard\\intbl\\fs18 \\qr{(14.0%)}\\cell\n"
                                 "\\pard\\intbl\\fs18 \\ql{DD}\\cell\n\\pard\\intbl\\fs18 "
                                 "\\qr{4}\\cell\n\\pard\\intbl\\fs18 \\qr{(8.0%)}\\cell\n"
                                 "\\pard\\intbl\\fs18 \\ql{GG}\\cell\n\\row\n";
    EXPECT_NE(rtf.find(firstRow, table), std::string::npos) << rtf.substr(table);
    const std::string filler = "\\ql{FF}\\cell\n\\pard\\intbl\\fs18 \\qr{ }\\cell\n"
                               "\\pard\\intbl\\fs18 \\qr{ }\\cell\n\\pard\\intbl\\fs18 \\ql{ }"
                               "\\cell\n\\row\n";
    // The frequency table and the table by sex both have three cells to a name and share the order
    // of names. Their third rows therefore end in the same text, once in each table.
    EXPECT_EQ(CountOf(rtf, filler), 2u);
    // Seven names in three columns need three rows, and this edge is expected once in each. The
    // table by sex has other widths, so it adds nothing to the count.
    EXPECT_EQ(CountOf(rtf, "\\cellx1450\n"), 3u);
    // By sex: the heading row, then AA with 5 men and 5 women.
    EXPECT_NE(rtf.find("\\clcbpat5\\cellx600\n"), std::string::npos);
    // The heading cell above the names is empty; only the two columns of figures have a title.
    EXPECT_NE(rtf.find("\\qr{M}\\cell\n\\pard\\intbl\\fs18 \\qr{F}\\cell\n\\pard\\intbl\\fs18 "
                       "\\ql{}\\cell\n"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\qr{5}\\cell\n\\pard\\intbl\\fs18 \\qr{5}\\cell\n\\pard\\intbl\\fs18 "
                       "\\ql{AA}"),
              std::string::npos);
    EXPECT_NE(rtf.find("{All other surnames occur only once or twice.}"), std::string::npos);
}

// The whole document of a small family; KESTRIN_UPDATE_GOLDEN=1 rewrites it.
TEST_F(StatisticsReport, GoldenDocument)
{
    RecordStore store;
    StoreBuilder b(store);
    // John dies at 71 and Mary at 74. Given names of two words, John Paul and Ann Mary, overlap
    // with the single names of the children, so the golden file also fixes how such names are
    // counted.
    const RecordId john = b.Man("John Paul", "Smith");
    const RecordId mary = b.Woman("Mary", "Jones");
    b.Fact(john, codes::PersonalBirth, DayDate(1850, 3, 12));
    b.Fact(john, codes::PersonalDeath, DayDate(1921, 7, 1));
    b.Fact(mary, codes::PersonalBirth, DayDate(1855, 8, 30));
    b.Fact(mary, codes::PersonalDeath, DayDate(1930, 1, 15));
    const RecordId family = b.Family(john, mary);
    // On this day he is 28 and she is 22, her birthday being still to come that year.
    b.FamilyFact(family, codes::FamilyMarriage, DayDate(1878, 6, 1));
    const std::pair<const char*, int> kids[] = {
        {"John", 1}, {"Paul", 1}, {"Ann Mary", 2}, {"John", 1}, {"Lu", 2}};
    // Births follow every three years from 1879 to 1891, so the father is 29 to 41 years old at
    // them and the mother 23 to 35.
    int year = 1879;
    for (const auto& [given, sex] : kids) {
        const RecordId kid = b.Person(given, "Smith", static_cast<uint8_t>(sex));
        b.Fact(kid, codes::PersonalBirth, DayDate(year, 4, 2));
        b.Child(family, kid);
        year += 3;
    }
    // This person has a birth but no death and belongs to no family.
    b.Fact(b.Person("Infant", "Smith", 1), codes::PersonalBirth, DayDate(1895, 1, 1));
    store.Header.Researcher = "R. {Smith}";

    const std::string rtf = Report(store);
    const fs::path golden = GoldenFile("statistics.rtf");
    // Being set is enough, even to an empty value or 0. Such a run compares the report with what
    // it has just written, so only a later run without the variable tests it against the stored
    // copy.
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr) {
        fs::create_directories(golden.parent_path());
        test::WriteWholeFile(golden, rtf);
    }
    EXPECT_EQ(rtf, test::ReadWholeFile(golden));
}

// Records and translations full of RTF syntax, placeholders and characters
// outside Windows-1252 still give an ASCII document that reads back.
TEST_F(StatisticsReport, HostileTextsStayText)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId man = AddDeadPerson(b, HostileText, 1, 1900, 1970);
    // Only one person exists so far, so the first name record is his. This must come before others
    // are added.
    store.Names.begin()->second.Surname = "O'Brien {x}";
    const RecordId family = b.Family(man, b.Woman(HostileText, "Zed"));
    b.Child(family, b.Man("Kid", "Zed"));
    b.Fact(man, UserDefinedFact);
    // Three people put the surname above the limit of twice, so it reaches the surname table,
    // where it shows in capitals.
    for (int i = 0; i < 3; ++i)
        b.Person("Al", "<script>");
    store.Header.Researcher = "{\\rtf}";
    SetTextStr(TextTable::Msg, "STAT_RPT", "Stats {\\b0 %s");
    SetTextStr(TextTable::Msg, "STAT_MALEAVGPLUS", "%s %n {\\par");
    SetTextStr(TextTable::Msg, "STAT_OLDMALEPLUS", "Oldest \\ %d years\t[%s] }");
    // The brace is never closed, so copying this note as markup would unbalance the document. The
    // check for "Standard Deviation" needs words this translation lacks, so they have to come from
    // another text.
    SetTextStr(TextTable::Msg, "RTF_FNDEVIATION", "{\\b broken");
    SetTextStr(TextTable::General, "STR_MALE_ABBREV", "}M{");
    PersonalFacts().SetText(UserDefinedFact, CodeColumn::String, "Own {fact} \\");

    const std::string rtf = Report(store, "Tree {x} \\y");
    // The names hold accented, Chinese and emoji characters, so plain ASCII means that they were
    // all written as escapes.
    EXPECT_TRUE(test::IsAscii(rtf));
    EXPECT_TRUE(test::RtfBracesBalance(rtf));
    std::string visible;
    ASSERT_TRUE(test::UnrtfVisibleText(rtf, visible));
    for (const std::string& text :
         {std::string("O'Brien {x}, " + HostileText), std::string("<SCRIPT>"), std::string("}M{"),
          std::string("Oldest \\ 70 years"), std::string("Own {fact} \\ (Person)"),
          std::string("Tree {x} \\y"), std::string("Stats {\\b0 %s"),
          std::string("Standard Deviation")})
        EXPECT_NE(visible.find(text), std::string::npos) << text << "\n" << visible;
    // The second reader also has to give a real tab after "70 years", which shows that the tab
    // inside the translation survives as one.
    std::string office;
    ASSERT_TRUE(LibreOfficeText(rtf, office));
    for (const std::string& text :
         {std::string("O'Brien {x}, " + HostileText), std::string("Own {fact} \\ (Person)"),
          std::string("Oldest \\ 70 years\t[")})
        EXPECT_NE(office.find(text), std::string::npos) << text << "\n" << office;
}

// A decimal comma for C++ streams and formatting.
struct CommaPoint : std::numpunct<char>
{
    // The other members keep their defaults, which group no digits, so the decimal point is the
    // one thing that changes.
    char do_decimal_point() const override { return ','; }
};

// Figures print with a point even while the locale says comma: the C++
// global locale always, the C locale too where one with a comma is
// installed.
TEST_F(StatisticsReport, FiguresKeepTheirPointInACommaLocale)
{
    // The result is copied at once because setlocale may reuse its buffer on the next call.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // A locale that is not installed gives null and leaves the current one in force, so with none
    // of these present the C locale stays as it was.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            break;
    // The new locale owns the facet and deletes it. A locale combined with a facet has no name, so
    // making it global leaves the C locale chosen above alone.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    RecordStore store;
    StoreBuilder b(store);
    AddDeadPerson(b, "Al", 1, 1900, 1980);
    // Ages 80 and 75 average 77.5. The expected deviation of 3.5 is the square root of 12.5 / 1,
    // so the squares are divided by one less than the number of people.
    AddDeadPerson(b, "Bo", 1, 1900, 1975);
    for (int i = 0; i < 3; ++i)
        b.Person("Sam", "Roe");
    // This makes five people named Roe among seven, the expected 71.4%.
    b.Child(b.Family(b.Man("Al", "Roe"), 0), b.Man("Bo", "Roe"));
    const std::string rtf = Report(store);
    // The order matters: making a named locale global also sets the C locale, so the saved C
    // locale has to be put back after it. Both are restored before the checks run.
    std::locale::global(previous);
    std::setlocale(LC_ALL, previousC.c_str());
    for (const char* figure :
         {"77.5 years\\tab [{\\'B1}3.5 years", "\\tab (100.0%)\\tab Sam}", "\\qr{(71.4%)}\\cell"})
        EXPECT_NE(rtf.find(figure), std::string::npos) << figure;
}

} // namespace
} // namespace kestrin
