// The selected-fact report: which facts it takes, the ages and fact texts
// of its rows, its orders, and its three layouts.

#include "reports/analysis/report_dates.h"
#include "reports/analysis/selected_fact_report.h"

#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Checks the selected-fact report at three depths: the rows CollectChosenFacts gathers, the RTF
// BuildSelectedFactReport makes from a choice, and the couple ages both depend on. The fixture's
// people and families carry facts picked so that each row rule has a record that meets it and one
// that does not. Row tests flatten the result with RowTexts and compare whole vectors, so a
// missing, extra or misplaced row fails. Layout tests look for pieces of text and RTF control
// words that must or must not occur.
GenDate Dual(int32_t year)
{
    GenDate date = DayDate(year, 1, 1);
    date.Type = GenDate::Dual;
    date.EndDate = DateVal(0, 0, year + 1);
    return date;
}

// Runs from 1 January of one year to 1 January of the other. For Cat, born on 1 January 1910,
// Range(1920, 1930) therefore gives the age text "10 - 20".
GenDate Range(int32_t from, int32_t to)
{
    GenDate date = DayDate(from, 1, 1);
    date.Type = GenDate::Range;
    date.EndDate = DateVal(0, 0, to, 1, 1);
    // Type and end date were changed after DayDate made the date, so the value used for sorting is
    // brought up to date before the fact is stored.
    date.UpdateSortValue();
    return date;
}

bool Has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

class SelectedFacts : public ::testing::Test
{
  protected:
    // Runs after the member initialisers below, so the people and families already exist when
    // their facts are added.
    SelectedFacts()
    {
        // Adam's birth, death and burial fall in 1900, 1950 and 1960. His burial row must show 50,
        // the age at death, and not 60.
        b.Fact(adam, 5, DayDate(1900, 1, 1));
        b.Fact(adam, 17, DayDate(1950, 1, 1));
        b.Fact(adam, 7, DayDate(1960, 6, 1), "Leeds"); // burial ten years on
        // Undated on purpose: the cause of death row has to borrow the date and age of the death
        // fact, giving "1 Jan 1950|Fever|50".
        b.Fact(adam, 9).Detail = "Fever";
        b.Fact(adam, 10, Dual(1920), "Hull");
        // The marked part names the user type and the rest is the detail, so the row reads "Golden
        // wedding: Leeds / hotel". The date has a year alone, which makes the age an estimate,
        // "Est.25".
        b.Fact(adam, 39, DayDate(1925), "Leeds").Detail = "##_USERTYPE=Golden wedding_##hotel";
        b.Fact(bea, 5, DayDate(1902, 1, 1));
        b.Fact(bea, 11, DayDate(1902, 2, 1));
        b.Fact(bea, 10, {}, "Hull");
        b.Fact(bea, 39).Detail = "##_USERTYPE=Golden wedding_##";
        b.Fact(carl, 1, DayDate(1905, 3, 1)); // a baptism stands for his birth
        b.Fact(cat, 5, DayDate(1910, 1, 1));
        b.Fact(cat, 10, Range(1920, 1930));
        b.FamilyFact(f1, 6, DayDate(1930, 1, 1), "New York");
        b.FamilyFact(f2, 6, DayDate(1940, 1, 1), "YORKSHIRE");
        b.FamilyFact(f3, 6, Dual(1950));
        b.FamilyFact(f4, 6, {}, "Leeds");
        // Its owner does not exist, so the row must be dropped: the case for births lists Adam,
        // Bea and Cat and nobody else.
        b.Fact(9999, 5, DayDate(1900)); // no such person
    }

    // Declaration order matters from here on: members are initialised from top to bottom, so the
    // store must precede its builder, and the people must precede the families that use their ids.
    RecordStore store;
    StoreBuilder b{store};
    RecordId adam = b.Man("Adam", "Able");
    RecordId bea = b.Woman("Bea", "Baker");
    RecordId carl = b.Man("Carl", "Cole");
    RecordId cat = b.Woman("Cat", "Carr");
    // Has no facts, so her place in the ages of the second family is filled with "---".
    RecordId dora = b.Woman("Dora", "Dunn");
    RecordId f1 = b.Family(bea, adam); // the wife is the prime partner
    RecordId f2 = b.Family(cat, dora); // two women: the partner first
    RecordId f3 = b.Family(carl, cat);
    RecordId f4 = b.Family(adam, 0);
};

// Each row as "id|date|fact text|age".
std::vector<std::string> RowTexts(const std::vector<ChosenFact>& rows)
{
    // An unset date leaves its field empty but keeps the bars, so an undated Leeds marriage reads
    // as the id followed by "||Leeds|".
    std::vector<std::string> texts;
    for (const ChosenFact& row : rows)
        texts.push_back(std::to_string(row.OwnerID) + "|" +
                        (row.Date.IsSet() ? row.Date.GetText() : "") + "|" + row.FactText + "|" +
                        row.AgeText);
    return texts;
}

TEST_F(SelectedFacts, RowsTakeTheChosenFactsWithTheirAgesAndTexts)
{
    const std::string less = GetGeneralStr("STR_LESSTHANONE");
    // The underscore keeps the text of Bea's id apart from the fixture's builder, which is also
    // called b.
    const std::string a = std::to_string(adam), b_ = std::to_string(bea), c = std::to_string(carl),
                      ct = std::to_string(cat);
    struct Case
    {
        const char* what;
        // Has to be read together with the family flag, since people and families number their
        // fact types separately.
        int32_t type;
        bool family;
        std::string filter;
        int order;
        std::vector<std::string> rows;
    };
    // In the first case Adam comes before Bea although she is the prime partner: born in 1900 and
    // 1902, they are 30 and 28 in 1930. The second couple gives "---; 30", Dora's unknown age
    // before Cat's. An unusable marriage date leaves the age text empty instead of showing two
    // dashes.
    const Case cases[] = {
        {"filter in any case; ages in name order",
         6,
         true,
         "york",
         SelectedFactAlphabetic,
         {std::to_string(f1) + "|1 Jan 1930|New York|30; 28",
          std::to_string(f2) + "|1 Jan 1940|YORKSHIRE|---; 30"}},
        {"dual date and no births give no ages",
         6,
         true,
         "",
         SelectedFactNumeric,
         {std::to_string(f1) + "|1 Jan 1930|New York|30; 28",
          std::to_string(f2) + "|1 Jan 1940|YORKSHIRE|---; 30",
          std::to_string(f3) + "|" + Dual(1950).GetText() + "||", std::to_string(f4) + "||Leeds|"}},
        {"burial: the age at death",
         7,
         false,
         "",
         SelectedFactNumeric,
         {a + "|1 Jun 1960|Leeds|50"}},
        {"christening after a birth; baptism standing for one",
         11,
         false,
         "",
         0,
         {b_ + "|1 Feb 1902||" + less}},
        {"baptism standing for the birth has no age", 1, false, "", 0, {c + "|1 Mar 1905||"}},
        {"a birth never has an age",
         5,
         false,
         "",
         SelectedFactNumeric,
         {a + "|1 Jan 1900||", b_ + "|1 Jan 1902||", ct + "|1 Jan 1910||"}},
        {"date order: dual, range, undated last",
         10,
         false,
         "",
         SelectedFactByDate,
         {a + "|" + Dual(1920).GetText() + "|Hull|",
          ct + "|" + Range(1920, 1930).GetText() + "||10 - 20", b_ + "||Hull|"}},
        {"user type with place and detail, or alone",
         39,
         false,
         "",
         SelectedFactNumeric,
         {a + "|1925|Golden wedding: Leeds / hotel|Est.25", b_ + "||Golden wedding|"}},
        {"cause of death: the death date and age",
         9,
         false,
         "",
         SelectedFactNumeric,
         {a + "|1 Jan 1950|Fever|50"}},
        {"a filter no place holds", 6, true, "Paris", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowTexts(CollectChosenFacts(store, c.type, c.family, c.filter, c.order)), c.rows)
            << c.what;
}

// The rows of two people with the same surname and the same fact date, so the date alone cannot
// settle their order.
TEST_F(SelectedFacts, EqualDatesAreOrderedByNameAndNamesByText)
{
    const RecordId zed = b.Man("Zed", "Able");
    b.Fact(zed, 10, DayDate(1920, 1, 1));
    b.Fact(adam, 14, DayDate(1921));
    b.Fact(zed, 14, DayDate(1921));
    // Keeps the owners in row order, so comparing the vectors tests the sorting as well as the
    // selection.
    const auto ids = [&](int order) {
        std::vector<RecordId> owners;
        for (const ChosenFact& row : CollectChosenFacts(store, 14, false, "", order))
            owners.push_back(row.OwnerID);
        return owners;
    };
    // Both Able: Adam before Zed by name, whatever their ids.
    EXPECT_EQ(ids(SelectedFactByDate), (std::vector<RecordId>{adam, zed}));
    EXPECT_EQ(ids(SelectedFactAlphabetic), (std::vector<RecordId>{adam, zed}));
}

TEST_F(SelectedFacts, LayoutsTitlesAndInvalidCodes)
{
    test::ReportRun run;
    struct Case
    {
        // Starts with the order code, whereas CollectChosenFacts takes the order as its last
        // argument.
        SelectFact choice;
        std::vector<std::string> parts;
        std::vector<std::string> absent;
    };
    // The cases cover a table with a place column and ages, the cause of death table, and a plain
    // table with a detail column. The last uses order code 7, which must leave "Order:" out of the
    // title. The backslash closing "\trpaddt8\" ends the control word, so a longer number cannot
    // match.
    const Case cases[] = {
        {{SelectedFactByDate, 6, true, "york"},
         {"Marriage list - Place: york (Order: Date)", "Person Select Fact Table",
          "Partners in Family", "Ages", "Fact Place/Detail", "\\trpaddt28",
          "\\clpadfr3\\clpadr142\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10"
          "\\brdrcf8\\clcbpat11\\cellx5530"},
         {"\\trpaddt8\\"}},
        {{SelectedFactAlphabetic, 9, false, ""},
         {"Cause of death list (Order: Alphabetical)", "Cause of Death Fact Table", "Death Date",
          "Cause of Death", "\\trowd\\trhdr\\trpaddft3\\trpaddt8\\"},
         {"Place:"}},
        {{SelectedFactNumeric, 24, false, ""},
         {"Id number list (Order: Numerical)", "Fact Detail", "\\cellx5000"},
         {"\\cellx5530", "Ages"}},
        {{7, 14, true, ""}, {"Witness list", "Partners in Family", "Fact Detail"}, {"Order:"}},
    };
    for (const Case& c : cases) {
        ReportContext context = run.Context(store);
        const std::string rtf = BuildSelectedFactReport(context, c.choice).Text;
        for (const std::string& part : c.parts)
            EXPECT_TRUE(Has(rtf, part)) << part << "\n" << rtf;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Has(rtf, part)) << part;
    }
    // Family type 15 is refused although 14 is accepted above, and so are 41 and -1 for people.
    // The result is an empty text, not a document with an empty table.
    for (const SelectFact& invalid : {SelectFact{0, 15, true, ""}, SelectFact{0, 41, false, ""},
                                      SelectFact{0, -1, false, ""}}) {
        ReportContext context = run.Context(store);
        EXPECT_EQ(BuildSelectedFactReport(context, invalid).Text, "") << invalid.FactType;
    }
}

// In 1930 the man is 30, the woman 20 and the person of unknown sex 10, so each number tells whose
// age it is.
TEST(ReportDates, CoupleAgesFollowTheNameOrder)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId man = b.Man("M", "X");
    const RecordId woman = b.Woman("W", "X");
    const RecordId unknown = b.Person("U", "X");
    b.Fact(man, 5, DayDate(1900, 1, 1));
    b.Fact(woman, 5, DayDate(1910, 1, 1));
    b.Fact(unknown, 5, DayDate(1920, 1, 1));
    struct Case
    {
        RecordId prime, partner;
        std::string ages;
    };
    // The man comes first from either slot, and the person of unknown sex stands after a man but
    // before a woman. An absent partner keeps a place as "---", so the remaining age cannot be
    // taken for the other partner's.
    const Case cases[] = {{man, woman, "30; 20"},   {woman, man, "30; 20"},
                          {unknown, man, "30; 10"}, {woman, unknown, "10; 20"},
                          {unknown, 0, "10; ---"},  {0, woman, "---; 20"}};
    for (const Case& c : cases) {
        // The family is passed in directly, so those left in the store by earlier cases do not
        // affect the result.
        const GenFamily* family = store.Families.Find(b.Family(c.prime, c.partner));
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(CoupleAgeText(PartnerBirthDatesInNameOrder(store, *family), DayDate(1930, 1, 1)),
                  c.ages)
            << c.prime << " " << c.partner;
    }
}

} // namespace
} // namespace kestrin
