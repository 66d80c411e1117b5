// The audit's checks of people, child links and couples: one case per
// check with the issue and the related information it writes, the rules
// that keep one check from repeating another, and the thresholds.

#include "reports/analysis/audit_couple_checks.h"
#include "reports/analysis/audit_link_checks.h"
#include "reports/analysis/audit_person_checks.h"

#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

// "issue|information" of every row.
std::vector<std::string> Issues(std::string_view rtf)
{
    // A cell count other than five is recorded as a failure without ending the test, so the size
    // has to be tested again before cells 3 and 4 are indexed. A row of the wrong size is left
    // out, which then also shows as a mismatch in the caller's comparison.
    std::vector<std::string> issues;
    for (const auto& row : test::DataRows(rtf)) {
        EXPECT_EQ(row.size(), 5u);
        if (row.size() == 5)
            issues.push_back(row[3] + "|" + row[4]);
    }
    return issues;
}

// The last three arguments are year, month and day: Julian(1700) is expected to print as "1 Mar
// 1700". UpdateSortValue comes after the assignment so that it works on the finished start date.
GenDate Julian(int32_t year)
{
    GenDate date;
    date.StartDate = DateVal(0, 1, year, 3, 1);
    date.UpdateSortValue();
    return date;
}

// The result of the lookup is dereferenced unchecked, so the tag has to exist in the table of
// personal facts. Family facts have their own table and are looked up there.
int32_t FactCode(std::string_view tag)
{
    return PersonalFacts().FindByTag(tag)->Code;
}

// Builds the two-line information group, for example "{Born: 1 Jan 1900\line Baptised: 1 Jan
// 1903}". The four texts are pasted in unchanged, so a caller whose text contains braces has to
// pass them already escaped, as the user-defined type case does.
std::string Two(std::string_view a, std::string_view b, std::string_view c, std::string_view d)
{
    return "{" + std::string(a) + ": " + std::string(b) + "\\line " + std::string(c) + ": " +
           std::string(d) + "}";
}

// One row of the table below. Build fills an empty store, may change the thresholds, and returns
// the id of the person to audit. Expected is compared as a whole vector, so the order of the
// issues is part of the check, and an empty list means that no row may be written.
struct Case
{
    std::string What;
    std::function<RecordId(StoreBuilder&, AuditThresholds&)> Build;
    std::vector<std::string> Expected;
};

// Every case runs on its own store and thresholds, so ids start afresh and a changed option cannot
// reach the next case. Cases that expect nothing mark the near side of a limit whose far side
// another case covers.
TEST(AuditPersonChecks, EachCheckWritesItsIssueAndInformation)
{
    const std::string born = "Born";
    const Case cases[] = {
        {"empty surname",
         [](StoreBuilder& b, AuditThresholds&) { return b.Woman("Ann", ""); },
         {"No surname|"}},
        {"unnamed in any case",
         [](StoreBuilder& b, AuditThresholds&) { return b.Woman("Ann", "uNNamed"); },
         {"No surname|"}},
        {"question mark surname",
         [](StoreBuilder& b, AuditThresholds&) { return b.Woman("Ann", "?"); },
         {"Non-alphabetic surname|", "Uncertain name(s)|"}},
        {"aka in any case",
         [](StoreBuilder& b, AuditThresholds&) { return b.Woman("Ann AKA Bea", "Ash"); },
         {"Uncertain name(s)|"}},
        {"first matching word decides",
         [](StoreBuilder& b, AuditThresholds&) { return b.Woman("son formerly", "Ash"); },
         {"Descriptive word in name|"}},
        {"type of the preferred name only",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId id = b.Woman("Ann", "Ash");
             // The store holds a single name at this point, so begin() is the one Woman has just
             // made.
             b.Store().Names.begin()->second.Type = 3;
             // This second name has an "aka", a question mark, an empty surname and a type of its
             // own. None of them may produce a row, since the name is not the preferred one.
             b.Name(id, "Ann aka ?", "").Type = 4;
             return id;
         },
         {"Type of name|{Name type: " + NameTypes().Label(3) + "}"}},
        {"julian name date",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId id = b.Woman("Ann", "Ash");
             // The surname and the given name are ordinary, so the date alone has to cause the
             // row.
             b.Store().Names.begin()->second.Date = Julian(1700);
             return id;
         },
         {"Non-Gregorian date|{Julian name date: 1 Mar 1700}"}},
        {"two births, the later dated one counts",
         [](StoreBuilder& b, AuditThresholds&) {
             // The baptism of 1901 lies between the two dated births. It is "before birth" only
             // when measured against 1902, so the second expected row proves which birth was
             // picked. The undated birth between them must not take its place.
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 5, DayDate(1900, 1, 1));
             b.Fact(id, 5);
             b.Fact(id, 5, DayDate(1902, 1, 1));
             b.Fact(id, 1, DayDate(1901, 1, 1));
             return id;
         },
         {"Born more than once|",
          "Baptised before birth|" + Two("Baptised", "1 Jan 1901", born, "1 Jan 1902")}},
        {"both baptised and christened, buried and cremated, all before death",
         [](StoreBuilder& b, AuditThresholds&) {
             // Baptism and christening in the same year are no conflict of dates, but having both
             // is an issue in itself. The burial falls on the day of death and the cremation one
             // day earlier, so one of the two is reported: the comparison is strict.
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 1, DayDate(1900));
             b.Fact(id, 11, DayDate(1900));
             b.Fact(id, 17, DayDate(1950, 5, 5));
             b.Fact(id, 7, DayDate(1950, 5, 5)); // on the day of death: fine
             b.Fact(id, 16, DayDate(1950, 5, 4));
             return id;
         },
         {"Both baptised and christened|", "Both buried and cremated|",
          "Cremated before death|" + Two("Cremated", "4 May 1950", "Died", "5 May 1950")}},
        {"died before every early event",
         [](StoreBuilder& b, AuditThresholds&) {
             // Birth, baptism and christening share the year 1900, so none of them precedes
             // another. Death in 1899 and burial in 1898 are then each measured against the three
             // early events, and the burial against the death as well. The expected list also
             // fixes the order: the death rows come before the burial rows.
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 5, DayDate(1900));
             b.Fact(id, 1, DayDate(1900));
             b.Fact(id, 11, DayDate(1900));
             b.Fact(id, 17, DayDate(1899));
             b.Fact(id, 7, DayDate(1898));
             return id;
         },
         {"Both baptised and christened|", "Died before birth|" + Two("Died", "1899", born, "1900"),
          "Died before baptism|" + Two("Died", "1899", "Baptised", "1900"),
          "Died before christening|" + Two("Died", "1899", "Christened", "1900"),
          "Buried before birth|" + Two("Buried", "1898", born, "1900"),
          "Buried before baptism|" + Two("Buried", "1898", "Baptised", "1900"),
          "Buried before christening|" + Two("Buried", "1898", "Christened", "1900"),
          "Buried before death|" + Two("Buried", "1898", "Died", "1899")}},
        {"late baptism at three years, not at two",
         [](StoreBuilder& b, AuditThresholds&) {
             // Three years from birth to baptism are too many under the default threshold, while
             // two years to the christening are still accepted. The two events are judged
             // separately, so the timely christening does not excuse the late baptism.
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 5, DayDate(1900, 1, 1));
             b.Fact(id, 1, DayDate(1903, 1, 1));
             b.Fact(id, 11, DayDate(1902, 1, 1));
             return id;
         },
         {"Both baptised and christened|",
          "Late baptism|" + Two(born, "1 Jan 1900", "Baptised", "1 Jan 1903")}},
        {"late burial and cremation; a blank threshold takes its default",
         [](StoreBuilder& b, AuditThresholds& options) {
             // Emptying the text must not switch the check off: the burial three years after the
             // death is still reported.
             options.Texts[AuditLateEvent] = "";
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 17, DayDate(1900, 1, 1));
             b.Fact(id, 7, DayDate(1903, 1, 1));
             return id;
         },
         {"Late burial|" + Two("Died", "1 Jan 1900", "Buried", "1 Jan 1903")}},
        {"a threshold raised above the delay",
         [](StoreBuilder& b, AuditThresholds& options) {
             // The delay from 1900 to 1903 is exactly three years, equal to the threshold. A delay
             // has to exceed the threshold to be reported, so no row is expected.
             options.Texts[AuditLateEvent] = "3";
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 17, DayDate(1900, 1, 1));
             b.Fact(id, 16, DayDate(1903, 1, 1));
             return id;
         },
         {}},
        {"age at death 91",
         [](StoreBuilder& b, AuditThresholds&) {
             // 1891 minus 1800 gives 91 completed years, which is above the default limit. The age
             // follows in a group of its own after the two dates, hence the text appended to Two.
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 5, DayDate(1800, 1, 1));
             b.Fact(id, 17, DayDate(1891, 1, 1));
             return id;
         },
         {"Age at death|" + Two(born, "1 Jan 1800", "Died", "1 Jan 1891") + "{\\line Age: 91}"}},
        {"91 through substitutes under a non-numeric threshold",
         [](StoreBuilder& b, AuditThresholds& options) {
             // A threshold that cannot be read as a number still leaves the check working.
             options.Texts[AuditOldAge] = "ninety";
             const RecordId id = b.Woman("Ann", "Ash");
             // With no birth or death recorded, the christening and the burial stand in for them.
             // The labels stay "Born" and "Died", but both dates get the RTF escape for the
             // plus-minus sign and the age is marked "Est.", so the reader can tell that the 91
             // years are an estimate.
             b.Fact(id, 11, DayDate(1800, 1, 1));
             b.Fact(id, 7, DayDate(1891, 1, 1));
             return id;
         },
         {"Age at death|" + Two(born, "{\\'B1} 1 Jan 1800", "Died", "{\\'B1} 1 Jan 1891") +
          "{\\line Age: Est.91}"}},
        {"unknown and intersex birth sex",
         [](StoreBuilder& b, AuditThresholds&) { return b.Person("Ann", "Ash", 3); },
         {"Born intersex|"}},
        {"julian occupation; never a cause of death",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId id = b.Woman("Ann", "Ash");
             // Both facts carry the same Julian date, so the single expected row shows that the
             // type of the second fact is what exempts it.
             b.Fact(id, FactCode("OCCU"), Julian(1750));
             b.Fact(id, 9, Julian(1750));
             return id;
         },
         {"Non-Gregorian date|{Fact: Occupation\\line Julian date: 1 Mar 1750}"}},
        {"census before birth, baptism before birth only once",
         [](StoreBuilder& b, AuditThresholds&) {
             // The dates are bare years, and 1899 against 1900 is enough to order them. The census
             // has no comparison of its own among the early events, so it is reported by the
             // general check of facts against the birth.
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 5, DayDate(1900));
             b.Fact(id, FactCode("CENS"), DayDate(1899));
             return id;
         },
         {"Event before birth|" + Two("Census", "1899", born, "1900")}},
        {"endowment after death",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 17, DayDate(1900));
             // Fifty years after the death. The expected label is read from the same fact table
             // the code under test can use, which keeps its wording out of this test.
             b.Fact(id, 21, DayDate(1950));
             return id;
         },
         {"Event after death|" + Two("Died", "1900", PersonalFacts().Label(21), "1950")}},
        {"posthumous endowment ignored",
         [](StoreBuilder& b, AuditThresholds& options) {
             // The same two facts as in the case before, so the missing row can come from this
             // switch alone.
             options.Switches[AuditIgnorePosthumousLds] = true;
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 17, DayDate(1900));
             b.Fact(id, 21, DayDate(1950));
             return id;
         },
         {}},
        {"a user-defined type shows its own name",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId id = b.Woman("Ann", "Ash");
             b.Fact(id, 17, DayDate(1900));
             // The name of the type is stored inside the detail text, between markers. Its braces
             // are user text and have to come out escaped, since a bare brace would open or close
             // an RTF group and damage the rest of the document.
             b.Fact(id, 39, DayDate(1950)).Detail = "##_USERTYPE=Sailed {west}_##";
             return id;
         },
         {"Event after death|" + Two("Died", "1900", "Sailed \\{west\\}", "1950")}},
        {"four unions",
         [](StoreBuilder& b, AuditThresholds&) {
             // Each union has a new partner record. The men share one name but not one id, so the
             // four families are four separate unions and not duplicates of one couple.
             const RecordId id = b.Woman("Ann", "Ash");
             for (int i = 0; i < 4; ++i)
                 b.Family(b.Man("M", "Ash"), id);
             return id;
         },
         {"Number of marriages/unions|{Number: 4}"}},
        {"twelve birth children of a mother; adopted ones do not count",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId id = b.Woman("Ann", "Ash");
             const RecordId family = b.Family(b.Man("M", "Ash"), id);
             // These links name no relation and are expected to count as birth children.
             for (int i = 0; i < 12; ++i)
                 b.Child(family, b.Man("K", "Ash"));
             // A thirteenth link in the same family, adopted on both sides. The expected number
             // stays at 12, so the relation is looked at and not just the number of links.
             b.Child(family, b.Man("A", "Ash"), AdoptedRelation, AdoptedRelation);
             return id;
         },
         {"Total number of children|{Number: 12}"}},
        {"eleven are not too many",
         [](StoreBuilder& b, AuditThresholds&) {
             // One child fewer than the reported twelve, which pins the mother's default limit
             // between the two.
             const RecordId id = b.Woman("Ann", "Ash");
             const RecordId family = b.Family(b.Man("M", "Ash"), id);
             for (int i = 0; i < 11; ++i)
                 b.Child(family, b.Man("K", "Ash"));
             return id;
         },
         {}},
        {"one child of a parent of unknown sex",
         [](StoreBuilder& b, AuditThresholds&) {
             // Person without a sex argument leaves the birth sex unknown. For such a parent a
             // single child is already reported, although a mother may have eleven.
             const RecordId id = b.Person("Pat", "Ash");
             b.Child(b.Family(id, 0), b.Man("K", "Ash"));
             return id;
         },
         {"Unknown birth sex|", "Total number of children|{Number: 1}"}},
    };
    for (const Case& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        AuditThresholds options;
        // Build has to run before the AuditRun is made, because it may change the thresholds that
        // are handed over there.
        const RecordId id = c.Build(b, options);
        AuditRun run(store, options);
        // The text of the case goes into the failure message, since all cases share this one line.
        EXPECT_EQ(Issues(AuditPersonIssues(run, *store.People.Find(id))), c.Expected) << c.What;
        // The run's own row counter has to agree with the rows found in the text; it starts at
        // zero because every case makes a new run.
        EXPECT_EQ(run.Rows(), static_cast<int32_t>(c.Expected.size())) << c.What;
    }
}

// An empty surname and an unknown sex give one person two rows, the fewest that can show the
// shading change from one row to the next.
TEST(AuditPersonChecks, RowsCarryKindIdAndNameAndAlternateTheirShading)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId id = b.Person("Ann", "");
    AuditRun run(store, AuditThresholds());
    const std::string rtf = AuditPersonIssues(run, *store.People.Find(id));
    const auto rows = test::DataRows(rtf);
    // This has to stop the test on failure, because the rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "P");
    EXPECT_EQ(rows[0][1], std::to_string(id));
    EXPECT_EQ(rows[0][2], FormatPersonName(&store.Names, id, 1, 7));
    // The colour number sits directly before the right edge of the first cell. Finding colour 9
    // ahead of colour 10 shows that the first row has the one and the second row the other.
    EXPECT_LT(rtf.find("\\clcbpat9\\cellx200"), rtf.find("\\clcbpat10\\cellx200"));
    EXPECT_NE(rtf.find("\\trowd\\trql\\trpaddft3"), std::string::npos);
}

TEST(AuditLinkChecks, EachCheckWritesItsIssueAndInformation)
{
    // Like Case, but the two parents already exist when Build is called, and the result is the
    // child whose name is replaced by "C" before comparing.
    struct LinkCase
    {
        std::string What;
        // Builds the family with its child and returns the child.
        std::function<RecordId(StoreBuilder&, AuditThresholds&, RecordId dad, RecordId mum)> Build;
        std::vector<std::string> Expected;
    };
    const LinkCase cases[] = {
        {"born four years after the father: dates only",
         [](StoreBuilder& b, AuditThresholds&, RecordId dad, RecordId mum) {
             // The mother would be 104 at this birth, yet no row about her age is expected: once
             // the dates contradict each other, ages worked out from them are left out. The child
             // has no death, which prints as "d:---".
             b.Fact(dad, 5, DayDate(1900, 1, 1));
             b.Fact(mum, 5, DayDate(1800, 1, 1));
             const RecordId kid = b.Man("Kit", "Smith");
             b.Fact(kid, 5, DayDate(1904, 1, 1));
             b.Child(1, kid);
             return kid;
         },
         {"Child dates inconsistent with parents|{Child: C\\line Dates:  {b:1 Jan 1904, d:---}}"}},
        {"an unknown relation",
         [](StoreBuilder& b, AuditThresholds&, RecordId, RecordId) {
             const RecordId kid = b.Man("Kit", "Smith");
             // The child bears the father's surname, so the unknown relation is the sole reason
             // for a row.
             b.Child(1, kid, BirthRelation, UnknownRelation);
             return kid;
         },
         {"Child relationship|{Child: C\\line Relationships: Birth / ???}"}},
        {"no parents at all: born before the union",
         [](StoreBuilder& b, AuditThresholds&, RecordId, RecordId) {
             const RecordId kid = b.Man("Kit", "Ash");
             b.Fact(kid, 5, DayDate(1900, 1, 1));
             b.FamilyFact(1, 6, DayDate(1901, 1, 1));
             // Parent id 0 on both sides means that the link names no parents, although family 1
             // has them. The child's surname Ash is therefore not compared with Smith, while the
             // date of the union still comes from the family.
             b.Link(1, kid, {0, 5}, {0, 6});
             return kid;
         },
         {"Child born before parents' marriage|{Child: C b:1 Jan 1900\\line Marriage: 1 Jan "
          "1901}"}},
        {"born on the day of the union",
         [](StoreBuilder& b, AuditThresholds&, RecordId, RecordId) {
             // Birth and union share the date, and the check asks for a birth strictly before the
             // union.
             const RecordId kid = b.Man("Kit", "Smith");
             b.Fact(kid, 5, DayDate(1901, 1, 1));
             b.FamilyFact(1, 6, DayDate(1901, 1, 1));
             b.Child(1, kid);
             return kid;
         },
         {}},
        {"the father is the second parent when the first is female",
         [](StoreBuilder& b, AuditThresholds&, RecordId dad, RecordId mum) {
             // The given surname differs from "Smith" by its first letter's case alone, so the row
             // shows two things: the comparison respects case, and the father is found in the
             // second place when the first parent is a woman.
             const RecordId kid = b.Man("Kit", "smith");
             b.Link(1, kid, {mum, 0}, {dad, 0});
             return kid;
         },
         {"Child and father surnames different|{Child: C\\line Father: Smith}"}},
        {"a male first parent without a name hides the second",
         [](StoreBuilder& b, AuditThresholds&, RecordId dad, RecordId) {
             // The nameless man is taken as the father because he is the first male parent. He has
             // no surname to compare, and the search does not go on to the second parent, whose
             // "Smith" would otherwise differ from "smith".
             const RecordId other = b.Nameless(1);
             const RecordId kid = b.Man("Kit", "smith");
             b.Link(1, kid, {other, 0}, {dad, 0});
             return kid;
         },
         {}},
        {"surnames not checked when the box is off",
         [](StoreBuilder& b, AuditThresholds& options, RecordId, RecordId) {
             // "smith" against "Smith" would be reported with the default options, as the case of
             // the female first parent shows.
             options.Switches[AuditChildSurnames] = false;
             const RecordId kid = b.Man("Kit", "smith");
             b.Child(1, kid);
             return kid;
         },
         {}},
        {"a mother of 16; the father of 18 is fine",
         [](StoreBuilder& b, AuditThresholds&, RecordId dad, RecordId mum) {
             // From 1 June 1884 to 31 May 1900 is one day short of sixteen years, so the age
             // counts as 15: completed years are used, not the difference of the year numbers. The
             // father, born in 1882, has completed 18 years and gives no row.
             b.Fact(mum, 5, DayDate(1884, 6, 1));
             b.Fact(dad, 5, DayDate(1882, 1, 1));
             const RecordId kid = b.Man("Kit", "Smith");
             b.Fact(kid, 5, DayDate(1900, 5, 31));
             b.Child(1, kid);
             return kid;
         },
         {"Mother's age|{Child: C\\line Mother's age: 15}"}},
        {"an adoptive mother is not measured; a second birth mother is",
         [](StoreBuilder& b, AuditThresholds&, RecordId, RecordId mum) {
             const RecordId other = b.Woman("Eve", "Oak");
             // The adoptive mother would be five at the birth, which must lead neither to an age
             // row nor to one about inconsistent dates. The other woman is linked by birth as
             // second parent, and her 50 years, 1850 to 1900, are the ones reported.
             b.Fact(mum, 5, DayDate(1895, 1, 1));
             b.Fact(other, 5, DayDate(1850, 1, 1));
             const RecordId kid = b.Man("Kit", "Smith");
             b.Fact(kid, 5, DayDate(1900, 1, 1));
             b.Link(1, kid, {mum, AdoptedRelation}, {other, 0});
             return kid;
         },
         {"Mother's age|{Child: C\\line Mother's age: 50}"}},
        {"a father of 66 with a threshold that is no number",
         [](StoreBuilder& b, AuditThresholds& options, RecordId dad, RecordId) {
             // 1900 minus 1834 is 66, and the row is still written although the threshold text is
             // not a number.
             options.Texts[AuditOldFather] = "x";
             b.Fact(dad, 5, DayDate(1834, 1, 1));
             const RecordId kid = b.Man("Kit", "Smith");
             b.Fact(kid, 5, DayDate(1900, 1, 1));
             b.Child(1, kid);
             return kid;
         },
         {"Father's age|{Child: C\\line Father's age: 66}"}},
    };
    for (const LinkCase& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        AuditThresholds options;
        const RecordId dad = b.Man("Sam", "Smith");
        const RecordId mum = b.Woman("Sue", "Smith");
        // The cases write the family id as a plain 1, so the test stops here if the builder ever
        // numbers families differently.
        ASSERT_EQ(b.Family(dad, mum), 1u);
        const RecordId kid = c.Build(b, options, dad, mum);
        AuditRun run(store, options);
        // Every case adds exactly one child link, which makes begin() the link under test.
        const GenChild& link = store.ChildLinks.begin()->second;
        std::vector<std::string> issues = Issues(AuditChildLinkIssues(run, link));
        // The child's name is formatted with the function the report uses and then replaced by
        // "C", so the expected texts do not depend on the details of name formatting.
        const std::string child = FormatPersonName(&store.Names, kid, 1, 14);
        for (std::string& issue : issues) {
            // The search starts again from the front after each replacement. It ends because the
            // text put in does not contain the name; an empty name would match for ever, so a case
            // has to return a child that has one.
            for (size_t at = issue.find(child); at != std::string::npos; at = issue.find(child))
                issue.replace(at, child.size(), "C");
        }
        EXPECT_EQ(issues, c.Expected) << c.What;
        // The cells that Issues drops are checked on a second pass through the same run. Kind and
        // id point at the family, not at the child, because that is the record to be corrected.
        const auto rows = test::DataRows(AuditChildLinkIssues(run, link));
        for (const auto& row : rows) {
            EXPECT_EQ(row[0], "F");
            EXPECT_EQ(row[1], "1");
            // The couple is named from the parents of the link, which can differ from the partners
            // of the family, as in the case with the nameless man.
            EXPECT_EQ(row[2],
                      FormatCoupleName(store, store.People.Find(link.Parent1Relation.ParentID),
                                       store.People.Find(link.Parent2Relation.ParentID), 1, 15));
        }
    }
}

TEST(AuditCoupleChecks, EachCheckWritesItsIssueAndInformation)
{
    // Build returns the id of the family to audit, unlike the person and child tables. The
    // partners' names appear in Expected as "NP" and "NQ".
    struct CoupleCase
    {
        std::string What;
        std::function<RecordId(StoreBuilder&, AuditThresholds&)> Build;
        std::vector<std::string> Expected;
    };
    // C++ does not fix which of the two arguments is evaluated first, so either partner may be
    // person 1. Together they use up ids 1 and 2, and a child added afterwards starts at 3, which
    // the bracketed ids in the expected texts rely on.
    const auto couple = [](StoreBuilder& b) {
        return b.Family(b.Man("Sam", "Smith"), b.Woman("Sue", "Oak"));
    };
    const CoupleCase cases[] = {
        {"no partners: only the family's own checks",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId family = b.Family(0, 0);
             // Without partners there is nobody to compare, but the facts of the family itself are
             // still examined.
             b.FamilyFact(family, 6, Julian(1700));
             return family;
         },
         {"Family has no partners|",
          "Non-Gregorian date|{Fact: Marriage\\line Julian date: 1 Mar 1700}"}},
        {"one partner aged 15 at the union",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId sam = b.Man("Sam", "Smith");
             // From 1 June 1885 to 1 January 1901 are 15 completed years. The missing second
             // partner does not keep the first from being checked.
             b.Fact(sam, 5, DayDate(1885, 6, 1));
             const RecordId family = b.Family(sam, 0);
             b.FamilyFact(family, 6, DayDate(1901, 1, 1));
             return family;
         },
         {"Family has only one partner|", "Partner's age|{Partner: NP\\line Partner's age: 15}"}},
        {"aged exactly 16: nothing",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId sam = b.Man("Sam", "Smith");
             // Sixteen years to the day, which is the first age that is accepted.
             b.Fact(sam, 5, DayDate(1885, 1, 1));
             const RecordId family = b.Family(sam, b.Woman("Sue", "Oak"));
             b.FamilyFact(family, 6, DayDate(1901, 1, 1));
             return family;
         },
         {}},
        {"the same person twice",
         [](StoreBuilder& b, AuditThresholds&) {
             // One row replaces several: a person trivially shares sex and surname with himself,
             // and those issues must not be repeated here.
             const RecordId sam = b.Man("Sam", "Smith");
             return b.Family(sam, sam);
         },
         {"Prime and Partner are the same person|"}},
        {"partner born after the prime died: no ages, but sex and surname",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId sam = b.Man("Sam", "Smith");
             const RecordId tom = b.Man("Tom", "Smith");
             b.Fact(sam, 5, DayDate(1800, 1, 1));
             b.Fact(sam, 17, DayDate(1850, 1, 1));
             // Tom is born one day after Sam's death. He would be 9 at the union and 50 years
             // younger than Sam, but both age issues are withheld because the dates are already
             // reported as inconsistent. Sex and surname do not depend on dates and stay, and so
             // does the union ten years after Sam's death.
             b.Fact(tom, 5, DayDate(1850, 1, 2));
             const RecordId family = b.Family(sam, tom);
             b.FamilyFact(family, 6, DayDate(1860, 1, 1));
             return family;
         },
         {"Partner's dates are inconsistent|{NP:  {b:1 Jan 1800, d:1 Jan 1850}\\line NQ:  "
          "{b:2 Jan 1850, d:---}}",
          "Same-sex couple|", "Partners have same surname|{Surname: Smith}",
          "Event after death of partner|{Death: 1 Jan 1850\\line Marriage: 1 Jan 1860}"}},
        {"two of unknown sex with empty surnames",
         [](StoreBuilder& b, AuditThresholds&) {
             // Both comparisons work on the values as they are stored: two unknown sexes are
             // equal, and so are two empty surnames, which leaves the surname blank in the
             // information.
             return b.Family(b.Person("A", ""), b.Person("B", ""));
         },
         {"Same-sex couple|", "Partners have same surname|{Surname: }"}},
        {"31 years apart",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId sam = b.Man("Sam", "Smith");
             const RecordId sue = b.Woman("Sue", "Oak");
             // 1891 minus 1860 is 31, just enough to be reported under the default threshold.
             // There is no union, so no age at marriage comes into it.
             b.Fact(sam, 5, DayDate(1860, 1, 1));
             b.Fact(sue, 5, DayDate(1891, 1, 1));
             return b.Family(sam, sue);
         },
         {"Partners' age difference|{Age difference: 31}"}},
        {"break-up before the union",
         [couple](StoreBuilder& b, AuditThresholds&) {
             const RecordId family = couple(b);
             b.FamilyFact(family, 6, DayDate(1900));
             // The code comes from the table of family facts, because the same number can mean
             // different things for a person and for a family.
             b.FamilyFact(family, FamilyFacts().FindByTag("DIV")->Code, DayDate(1890));
             return family;
         },
         {"Couple break-up before union|{Break-up: 1890\\line Union: 1900}"}},
        {"witness and celebrant never checked; a fact before both births",
         [](StoreBuilder& b, AuditThresholds&) {
             const RecordId sam = b.Man("Sam", "Smith");
             const RecordId sue = b.Woman("Sue", "Oak");
             b.Fact(sam, 5, DayDate(1880));
             b.Fact(sue, 5, DayDate(1885));
             const RecordId family = b.Family(sam, sue);
             // These two facts have a Julian date long before both births, which would break two
             // checks at once, yet neither gives a row. The union of 1870 is an ordinary fact and
             // does.
             b.FamilyFact(family, 14, Julian(1700));
             b.FamilyFact(family, 1, Julian(1700));
             // The union precedes both births, but it is reported once, against the later birth of
             // 1885. No age is given for partners who were not yet born.
             b.FamilyFact(family, 6, DayDate(1870));
             return family;
         },
         {"Event before birth of partner|{Marriage: 1870\\line Birth: 1885}"}},
        {"twins, and three children over 30 years in stored order",
         [couple](StoreBuilder& b, AuditThresholds&) {
             const RecordId family = couple(b);
             // The expected span of 30 is the last stored child minus the first, 1930 - 1900.
             // Sorting by birth would give 40, from 1890 to 1930. The two children of 1930 share a
             // birthday and so form the pair that is less than ten months apart.
             const int32_t years[] = {1900, 1890, 1930, 1930};
             // The ordinal is passed explicitly so that the stored order is that of the array and
             // not that of the birth dates.
             int32_t ordinal = 1;
             for (const int32_t year : years) {
                 const RecordId kid = b.Man("K" + std::to_string(year), "Smith");
                 b.Fact(kid, 5, DayDate(year, 1, 1));
                 b.Child(family, kid, BirthRelation, BirthRelation, ordinal++);
             }
             return family;
         },
         {"Age span of children|{Age span: 30}",
          "Children born less than 10 months apart|{Child 1: {Smith, K1930 [5]} b:1 Jan "
          "1930\\line Child 2: {Smith, K1930 [6]} b:1 Jan 1930}"}},
        {"first child nine years after the union, span threshold raised",
         [couple](StoreBuilder& b, AuditThresholds& options) {
             // Raising the span threshold has no effect on the check for a late first child: 1899
             // minus 1890 is nine years and is still reported.
             options.Texts[AuditChildSpan] = "40";
             const RecordId family = couple(b);
             b.FamilyFact(family, 6, DayDate(1890, 1, 1));
             const RecordId kid = b.Man("Kit", "Smith");
             b.Fact(kid, 5, DayDate(1899, 1, 1));
             b.Child(family, kid);
             return family;
         },
         {"Late birth of first child|{Child: {Smith, Kit [3]} b:1 Jan 1899\\line Years late: 9}"}},
    };
    for (const CoupleCase& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        AuditThresholds options;
        const RecordId id = c.Build(b, options);
        // The family can be looked up only after Build has stored it.
        const GenFamily& family = *store.Families.Find(id);
        AuditRun run(store, options);
        std::vector<std::string> issues = Issues(AuditCoupleIssues(run, family));
        const std::pair<std::string, std::string> names[] = {
            {FormatPersonName(&store.Names, family.PrimeID, 1, 6), "NP"},
            {FormatPersonName(&store.Names, family.PartnerID, 1, 6), "NQ"}};
        for (std::string& issue : issues) {
            for (const auto& [name, mark] : names) {
                // A missing partner may have an empty name. Searching for an empty text succeeds
                // at position 0, and the mark would then be put in front of the issue.
                const size_t at = name.empty() ? std::string::npos : issue.find(name);
                // Replacing the first match is enough, since no expected text names the same
                // partner twice.
                if (at != std::string::npos)
                    issue.replace(at, name.size(), mark);
            }
        }
        EXPECT_EQ(issues, c.Expected) << c.What;
    }
}

// Each of two families of the same couple names the other.
TEST(AuditCoupleChecks, DuplicateFamiliesNameEachOther)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId sam = b.Man("Sam", "Smith");
    const RecordId sue = b.Woman("Sue", "Oak");
    const RecordId first = b.Family(sam, sue);
    // Shares Sam but not Sue, so its id must not turn up in either list.
    b.Family(sam, b.Woman("Eve", "Elm"));
    // Prime and partner are exchanged here. The couple is the same, so this family has to count as
    // a duplicate all the same.
    const RecordId second = b.Family(sue, sam);
    const RecordId third = b.Family(sam, sue);
    AuditRun run(store, AuditThresholds());
    const auto other = [&](RecordId id) {
        return Issues(AuditCoupleIssues(run, *store.Families.Find(id)));
    };
    // A family lists the others and never itself, in ascending order of id.
    EXPECT_EQ(other(first), std::vector<std::string>{"Duplicate families for couple|{Other "
                                                     "families (FID): " +
                                                     std::to_string(second) + ", " +
                                                     std::to_string(third) + "}"});
    EXPECT_EQ(other(third), std::vector<std::string>{"Duplicate families for couple|{Other "
                                                     "families (FID): " +
                                                     std::to_string(first) + ", " +
                                                     std::to_string(second) + "}"});
}

} // namespace
} // namespace kestrin
