/*
 * Checks how a search decides what to look at and what to keep: splitting typed terms, building a
 * record's searchable text, matching that text, applying a date limit and ordering the results.
 * Larger tests run a table of cases through one loop and stream the case's name or input into the
 * failure message. SearchMatcher carries state: Prepare has to succeed on a set of criteria before
 * MatchesText or DatePasses is asked about records. The ordering tests build GenSearch values by
 * hand, so they need no store.
 */
#include "maintenance/search_criteria.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// These are the modifier values a DateVal carries; they are passed as the last argument of Part.
constexpr int Exact = 0, Circa = 1, Before = 2, After = 3, Estimated = 4;

// A month or day left at 0 makes a date known only to the year or month. As a limit such a date
// covers the whole period: Day(1900) accepts 1 January to 31 December 1900, and Day(1900, 5) still
// accepts 31 May.
GenDate Day(int32_t year, int32_t month = 0, int32_t day = 0, int32_t modifier = Exact)
{
    return MakeDate(Part(year, month, day, modifier));
}

// Start and end keep their own modifiers, so one range can mix them, such as Before 1900 to After
// 1910.
GenDate Range(DateVal start, DateVal end)
{
    return MakeDate(start, end, GenDate::Range);
}

TEST(SearchTerms, SplitAtCommasAndBlanksOnly)
{
    using Terms = std::vector<std::string>;
    EXPECT_EQ(SplitSearchTerms("oak,elm  ash"), (Terms{"oak", "elm", "ash"}));
    // Runs of delimiters, also at either end, produce no empty terms, while the repeated "a" is
    // kept twice. A tab does not split, as the next check shows.
    EXPECT_EQ(SplitSearchTerms(" ,a,,a , "), (Terms{"a", "a"}));
    EXPECT_EQ(SplitSearchTerms("tab\there"), Terms{"tab\there"});
    EXPECT_TRUE(SplitSearchTerms("").empty());
    EXPECT_TRUE(SplitSearchTerms(" , ,").empty());
}

TEST(SearchText, FieldsInMaskOrderWithBlanksForEmptyFields)
{
    GenName name;
    name.Surname = "Smith";
    name.Given = "John";
    // The trailing gaps left by unset fields are trimmed. Once title and suffix are set below, the
    // empty familiar name lies between filled fields and shows as a second blank after "John".
    EXPECT_EQ(BuildSearchText(name, 15), "Smith John");
    EXPECT_EQ(BuildSearchText(name, 4), ""); // familiar only, and none
    name.Title = "Dr";
    name.Suffix = "Jr";
    EXPECT_EQ(BuildSearchText(name, 15), "Smith John  Dr Jr");

    GenHolder holder;
    holder.AddressLine1 = "1 High St";
    holder.AddressLine3 = "Leeds";
    holder.Abbreviation = "LA";
    // Mask 4 selects the address lines, and the unset second line leaves the double blank. Mask 6
    // adds bit 2, the abbreviation, which comes first.
    EXPECT_EQ(BuildSearchText(holder, 4), "1 High St  Leeds");
    EXPECT_EQ(BuildSearchText(holder, 6), "LA 1 High St  Leeds");

    GenFact fact;
    fact.Type = 39; // the user-defined personal type
    // A user-defined fact keeps its type name at the front of Detail, and the detail proper
    // follows it. The search text has to separate the two again, because the place goes between
    // them: "Voyage Hull by sea".
    fact.Detail = fact.BuildUserTypeDetail("Voyage");
    fact.Detail += "by sea";
    fact.Place = "Hull";
    EXPECT_EQ(BuildSearchText(fact, 7), "Voyage Hull by sea");
}

TEST(SearchText, AttachmentFileTypeAndFileName)
{
    struct Case
    {
        const char* fileinfo;
        const char* type;
    };
    // The type is the first part between bars that is neither empty nor starts with a slash. In
    // the third case "/a", "/b" and the empty part are passed over, which leaves "text/plain".
    const Case cases[] = {
        {"", ""},
        {"image/jpeg|640x480", "image/jpeg"},
        {"/a|/b||text/plain|x", "text/plain"},
        {"/only|/slashes", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchFileType(c.fileinfo), c.type) << c.fileinfo;
    GenAttach attachment;
    attachment.Filename = "C:\\Photos\\granny.jpg";
    attachment.Fileinfo = "image/jpeg";
    EXPECT_EQ(BuildSearchText(attachment, 3), "image/jpeg granny.jpg");
    // A drive letter without a backslash also counts as path, so "D:" is cut off.
    attachment.Filename = "D:scan.png";
    EXPECT_EQ(BuildSearchText(attachment, 2), "scan.png");
}

struct MatchCase
{
    const char* what;
    bool regex;
    bool matchCase;
    const char* with;
    const char* without;
    const char* text;
    // False stands for every verdict other than Pass, so a row expecting false does not tell a
    // mismatch from an error.
    bool passes;
};

TEST(SearchMatcher, PlainAndPatternMatchingInBothCases)
{
    // Criteria without a usable term pass nothing, and an empty text fails even under ".*". Plain
    // terms are alternatives, but a single unwanted term rejects the text. A pattern is taken
    // whole, blanks and commas included, and the unwanted terms are ignored with it. The \xC3
    // escapes are the UTF-8 bytes of é and É, so that row needs case folding beyond single bytes.
    const MatchCase cases[] = {
        {"term inside a word", false, false, "mill", "", "Windmill Lane", true},
        {"case ignored", false, false, "SMITH", "", "smith", true},
        {"case matched", false, true, "SMITH", "", "smith", false},
        {"case matched, same case", false, true, "Smith", "", "Smith", true},
        {"beyond ASCII, case ignored", false, false, "\xC3\xA9mile", "", "\xC3\x89MILE", true},
        {"any wanted term", false, false, "oak elm", "", "the elm", true},
        {"an unwanted term rejects", false, false, "oak", "acorn", "oak acorn", false},
        {"empty with text", false, false, "", "", "anything", false},
        {"delimiters only", false, false, " , ", "", "anything", false},
        {"empty text", false, false, "a", "", "", false},
        {"pattern, case ignored", true, false, "^sm.th$", "", "SMITH", true},
        {"pattern, case matched", true, true, "^sm.th$", "", "SMITH", false},
        {"pattern with commas and blanks used whole", true, false, "a, b", "", "x a, b", true},
        {"pattern with commas and blanks not split", true, false, "a, b", "", "a b", false},
        {"pattern ignores unwanted terms", true, false, "oak", "acorn", "oak acorn", true},
        {"pattern, delimiters only", true, false, " ", "", "a b", false},
        {"dot misses a line feed", true, false, "a.b", "", "a\nb", false},
        {"anchors at the whole text", true, false, "^b", "", "a\nb", false},
        {".* never matches an empty text", true, false, ".*", "", "", false},
    };
    for (const MatchCase& c : cases) {
        SearchCriteria criteria;
        criteria.RegularExpression = c.regex;
        criteria.MatchCase = c.matchCase;
        criteria.WithText = c.with;
        criteria.WithoutText = c.without;
        SearchMatcher matcher;
        std::string error;
        int offset = 0;
        // Prepare succeeds even for criteria that hold no term; such a matcher simply lets nothing
        // pass.
        ASSERT_TRUE(matcher.Prepare(criteria, error, offset)) << c.what;
        EXPECT_EQ(matcher.MatchesText(c.text) == SearchVerdict::Pass, c.passes) << c.what;
    }
}

TEST(SearchMatcher, BadPatternGivesTextAndOffsetAndRunawayPatternStops)
{
    SearchCriteria criteria;
    criteria.RegularExpression = true;
    criteria.WithText = "ab(c";
    SearchMatcher matcher;
    std::string error;
    // Starting at -1 shows that Prepare wrote the offset. The unclosed bracket is noticed at the
    // end of the four-character pattern, hence 4.
    int offset = -1;
    EXPECT_FALSE(matcher.Prepare(criteria, error, offset));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(offset, 4);

    // The nested repeats can divide the run of letters in exponentially many ways, and the final
    // "b" makes each of them fail at "$". The matcher has to give up with Error, which callers can
    // tell from an ordinary mismatch. Preparing the same matcher again after the failed attempt
    // must work too.
    criteria.WithText = "(a+)+$";
    ASSERT_TRUE(matcher.Prepare(criteria, error, offset));
    const std::string text = std::string(10000, 'a') + "b";
    EXPECT_EQ(matcher.MatchesText(text), SearchVerdict::Error);
    EXPECT_EQ(matcher.LastFailure(), CaselessPattern::Failure::Limit);
}

struct DateCase
{
    const char* what;
    GenDate limit;
    GenDate date;
    bool accepted;
};

TEST(DateLimit, EveryCellOfTheTestTableAtItsBoundaries)
{
    // The names give modifier and end: s and e are the exact start and end, a leading b means
    // Before and a leading a means After.
    const DateVal s = Part(1900), e = Part(1910);
    const DateVal bs = Part(1900, 0, 0, Before), be = Part(1910, 0, 0, Before);
    const DateVal as = Part(1900, 0, 0, After), ae = Part(1910, 0, 0, After);
    // Before and After exclude the whole named period: Before 1910 rejects 1 January 1910, and
    // After 1900 rejects 31 December 1900. A date that is itself marked Before 1910 does pass a
    // Before 1910 end. Before 1900 to After 1910 selects what lies outside the range, so 1899 and
    // 1911 pass while 1905 fails.
    const DateCase cases[] = {
        {"no limit", GenDate{}, Day(1500), true},
        {"circa start limits nothing", Day(1900, 0, 0, Circa), Day(2000), true},
        {"estimated start limits nothing", Day(1900, 0, 0, Estimated), Day(1000), true},
        {"exact year: first day", Day(1900), Day(1900, 1, 1), true},
        {"exact year: last day", Day(1900), Day(1900, 12, 31), true},
        {"exact year: day before", Day(1900), Day(1899, 12, 31), false},
        {"exact year: day after", Day(1900), Day(1901, 1, 1), false},
        {"exact month", Day(1900, 5), Day(1900, 5, 31), true},
        {"exact month: next", Day(1900, 5), Day(1900, 6, 1), false},
        {"exact-exact: start day", Range(s, e), Day(1900, 1, 1), true},
        {"exact-exact: end day", Range(Part(1900, 1, 1), Part(1910, 3, 4)), Day(1910, 3, 4), true},
        {"exact-exact: after end", Range(s, e), Day(1911, 1, 1), false},
        {"exact-exact: before start", Range(s, e), Day(1899, 12, 31), false},
        {"exact-before: on E", Range(s, be), Day(1910, 0, 0, Before), true},
        {"exact-before: in E's year", Range(s, be), Day(1910, 1, 1), false},
        {"exact-after: far later", Range(s, ae), Day(2000), true},
        {"exact-after: before S", Range(s, ae), Day(1899), false},
        {"before alone: same day Before", Day(1900, 3, 1, Before), Day(1900, 3, 1, Before), true},
        {"before alone: earlier", Day(1900, 0, 0, Before), Day(1899, 12, 31), true},
        {"before alone: in the year", Day(1900, 0, 0, Before), Day(1900, 1, 1), false},
        {"before-exact: end year", Range(bs, e), Day(1910, 12, 31), true},
        {"before-exact: after end", Range(bs, e), Day(1911, 1, 1), false},
        {"before-before: before E", Range(bs, be), Day(1909, 12, 31), true},
        {"before-before: in E's year", Range(bs, be), Day(1910, 1, 1), false},
        {"before-after: before S", Range(bs, ae), Day(1899), true},
        {"before-after: inside", Range(bs, ae), Day(1905), false},
        {"before-after: after E", Range(bs, ae), Day(1911), true},
        {"after alone: after S", Day(1900, 0, 0, After), Day(1901, 1, 1), true},
        {"after alone: in S's year", Day(1900, 0, 0, After), Day(1900, 12, 31), false},
        {"after-exact: inside", Range(as, e), Day(1910, 6, 1), true},
        {"after-exact: after end", Range(as, e), Day(1911, 1, 1), false},
        {"after-before: inside", Range(as, be), Day(1905), true},
        {"after-before: in E's year", Range(as, be), Day(1910, 1, 1), false},
        {"after-after: later", Range(as, ae), Day(2000), true},
        {"after-after: in S's year", Range(as, ae), Day(1900, 6, 1), false},
        {"dual limit uses its first part", MakeDate(Part(1900), Part(1950), GenDate::Dual),
         Day(1950), false},
        {"undated under Before", Day(1900, 0, 0, Before), GenDate{}, true},
        {"undated under Exact", Day(1900), GenDate{}, false},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(DateMatchesLimit(c.date, c.limit), c.accepted) << c.what;
}

// DateMatchesLimit by itself accepts an undated record under a Before limit, as the table above
// shows. DatePasses is stricter and rejects undated records under a start of each modifier, even
// Circa, which restricts no dated record. A null date means the kind has no date field, and that
// passes.
TEST(DateLimit, StartLimitOfAnyModifierFailsUndatedRecords)
{
    for (const int modifier : {Exact, Circa, Before, After, Estimated}) {
        SearchCriteria criteria;
        criteria.WithText = "x";
        criteria.DateLimit = Day(1900, 0, 0, modifier);
        SearchMatcher matcher;
        std::string error;
        int offset = 0;
        ASSERT_TRUE(matcher.Prepare(criteria, error, offset));
        const GenDate undated;
        EXPECT_FALSE(matcher.DatePasses(&undated)) << modifier;
        EXPECT_TRUE(matcher.DatePasses(nullptr)) << modifier; // no date part at all
    }
}

TEST(DateLimit, BeforeToAfterRangeReadsAsOr)
{
    EXPECT_EQ(DateLimitDisplayText(GenDate{}), "");
    const std::string outside =
        DateLimitDisplayText(Range(Part(1900, 0, 0, Before), Part(1910, 0, 0, After)));
    // This range accepts dates on its outer sides, so a dash between the two parts would read as
    // the opposite.
    EXPECT_NE(outside.find(" OR "), std::string::npos) << outside;
    EXPECT_EQ(outside.find(" - "), std::string::npos) << outside;
    const std::string inside = DateLimitDisplayText(Range(Part(1900), Part(1910)));
    EXPECT_EQ(inside.find(" OR "), std::string::npos) << inside;
}

TEST(SearchResultOrder, ColumnsInBothDirectionsWithUndatedLast)
{
    auto result = [](const char* label, const char* text, GenDate date) {
        GenSearch r;
        r.Label = label;
        r.Text = text;
        r.Date = date;
        return r;
    };
    // Column 0 compares labels and column 1 texts, both ignoring case; column 2 compares dates.
    // The unset date of b sorts last in either direction, so its sign against a stays the same
    // when ascending changes. An unknown column such as 7 makes all results equal.
    const GenSearch a = result("apple", "Zed", Day(1900));
    const GenSearch b = result("Banana", "zed b", GenDate{});
    const GenSearch c = result("banana", "x", Day(-50));
    const GenSearch d = result("d", "y", MakeDate(Part(5999, 12, 31)));
    struct Case
    {
        const GenSearch* x;
        const GenSearch* y;
        int column;
        bool ascending;
        int sign;
    };
    const Case cases[] = {
        {&a, &b, 0, true, -1}, {&a, &b, 0, false, 1},  {&b, &c, 0, true, 0},
        {&a, &b, 1, true, -1}, {&a, &b, 1, false, 1}, // "Zed" is the start of "zed b"
        {&a, &b, 2, true, -1}, {&a, &b, 2, false, -1}, {&b, &a, 2, true, 1},
        {&b, &a, 2, false, 1}, {&c, &a, 2, true, -1},  {&c, &a, 2, false, 1},
        {&b, &c, 2, false, 1}, {&c, &d, 2, true, -1},  {&d, &c, 2, false, -1},
        {&b, &b, 2, true, 0},  {&a, &c, 7, true, 0},
    };
    for (const Case& t : cases) {
        const int r = CompareSearchResults(*t.x, *t.y, t.column, t.ascending);
        // Just the sign of the comparison counts, so the result is reduced to -1, 0 or 1 first.
        EXPECT_EQ((r > 0) - (r < 0), t.sign)
            << t.x->Label << " " << t.y->Label << " column " << t.column << " " << t.ascending;
    }
}

TEST(SearchResultOrder, KeyedSortMatchesThePlainSort)
{
    // Equal labels, texts and dates in several places, accents, upper and
    // lower case and undated results: the numbers in Kind show whether equal
    // results kept their order.
    const char* const labels[] = {"b", "B", "Émile", "a", "émile", "Zoë", "a", "", "ab"};
    const char* const texts[] = {"x", "X y", "", "x", "zz", "Ω", "x", "x", "X"};
    // The three arrays are read by one index and must stay equally long. A 0 here leaves the date
    // unset, so results 1, 4 and 8 are undated.
    const int years[] = {1900, 0, 1850, 1900, 0, -40, 1850, 2000, 0};
    std::vector<GenSearch> results;
    for (size_t i = 0; i < std::size(labels); ++i) {
        GenSearch r;
        r.Label = labels[i];
        r.Text = texts[i];
        if (years[i] != 0)
            r.Date = Day(years[i]);
        r.Kind = static_cast<int32_t>(i);
        results.push_back(r);
    }
    auto kinds = [](const std::vector<GenSearch>& list) {
        std::vector<int32_t> order;
        for (const GenSearch& r : list)
            order.push_back(r.Kind);
        return order;
    };
    // Column 5 is outside the three sortable ones and checks that both sorts also agree when there
    // is nothing to compare.
    for (const int column : {0, 1, 2, 5}) {
        for (const bool ascending : {true, false}) {
            // Both sorts start from the same untouched order. Sorting one list again and again
            // would let an earlier column decide how ties fall.
            std::vector<GenSearch> keyed = results;
            std::vector<GenSearch> plain = results;
            SortSearchResults(keyed, column, ascending);
            SortSearchResultsPlain(plain, column, ascending);
            EXPECT_EQ(kinds(keyed), kinds(plain)) << "column " << column << " " << ascending;
        }
    }
}

} // namespace
} // namespace kestrin
