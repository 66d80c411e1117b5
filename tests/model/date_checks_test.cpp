/*
 * Tests date arithmetic on family records: which date parts are valid, how old someone was at an
 * event, and whether the life dates of parents, children and partners fit together. Small helpers
 * build each date and refresh its sort value, which the interval code depends on. The record tests
 * put such dates into a fresh store through a builder and query it, and where birth and death maps
 * can answer the same question, each row is put to both routes. Text, code and month tables
 * outlive a single test, so a test that changes them resets them at its end.
 */
#include "model/date_checks.h"

#include "model/calendar.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <cstdlib>

#include <climits>
#include <vector>

namespace kestrin {
namespace {

// Personal fact codes.
constexpr int32_t Bapm = 1, Birt = 5, Buri = 7, Chr = 11, Deat = 17, Occu = 29;
// Family fact codes.
constexpr int32_t Div = 3, Marr = 6;
// Modifiers.
constexpr int32_t Exact = 0, About = 1, Est = 4;

// The sort value is refreshed last, once the date part is in place. Ages and day counts depend on
// it, so a test that changes a part after this call must refresh it again.
GenDate Single(DateVal part, uint16_t flags = 0)
{
    GenDate date;
    date.StartDate = part;
    date.Flags = flags;
    date.UpdateSortValue();
    return date;
}

GenDate Day(int32_t year, int32_t month, int32_t day, uint16_t flags = 0)
{
    return Single(Part(year, month, day), flags);
}

// The type decides how the two parts are read: a Range has two ends, a Dual date two readings.
// Passing Part(0) leaves that side without a date, which the open-range cases rely on.
GenDate TwoParts(int32_t type, DateVal start, DateVal end)
{
    GenDate date;
    date.Type = type;
    date.StartDate = start;
    date.EndDate = end;
    date.UpdateSortValue();
    return date;
}

GenDate Between(DateVal start, DateVal end)
{
    return TwoParts(GenDate::Range, start, end);
}

// An exact Gregorian date on a given day number.
GenDate OnDay(int32_t dayNumber)
{
    int32_t y = 0, m = 0, d = 0;
    // Fills y, m and d through the references. The last argument is the calendar, so day number
    // 2415021 comes back as 1 January 1900.
    DayNumberToDate(dayNumber, y, m, d, 0);
    return Day(y, m, d);
}

} // namespace

// GoogleTest finds PrintTo through argument-dependent lookup, which does not reach into an unnamed
// namespace. That is why the unnamed namespace is closed before this function and reopened after
// it. Without it a failed age comparison would not print readable years and grade.
void PrintTo(const DateAge& age, std::ostream* os)
{
    *os << "{" << age.Years << " years, grade " << age.Grade << "}";
}

namespace {

// Only the first broken rule is reported, so the order is part of the contract. The year is tested
// first, then the month, then the day: 7000/0/5 gives -25 for the year although the day also lacks
// its month.
TEST(DateChecks, ValidateDatePartsFollowsTheRulesInOrder)
{
    struct Case
    {
        int32_t year, month, day, calendar, code;
    };
    // Zero means "not given". An entirely empty date passes, but a smaller part needs the larger
    // one: a day or month without a year gives -21, and a day without a month gives -22. The
    // number of months depends on the calendar and, for calendar 2, on the year, so month 13
    // passes in 5760 and fails in 5761.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 0, 7, 0},
        {0, 5, 0, 0, -21},
        {0, 0, 5, 0, -21},
        {1900, 0, 12, 0, -22},
        {1900, 0, 0, 0, 0},
        {1900, 5, 0, 0, 0},
        {1900, 13, 1, 0, -24},
        {1900, 12, 31, 0, 0},
        {5760, 13, 1, 2, 0}, // Hebrew leap year
        {5761, 13, 1, 2, -24},
        {3, 13, 5, 3, 0},       // French complementary days
        {1900, 13, 1, 10, -24}, // an unknown calendar has 12 months
        {1900, 2, 31, 0, 0},    // tested against 31 only
        {1900, 1, 32, 0, -23},
        {6000, 1, 1, 0, 0},
        {6001, 1, 1, 0, -25},
        {-5, 1, 1, 0, -28},
        {1900, -1, 1, 0, -27},
        {1900, 1, -1, 0, -26},
        // The first rule broken wins.
        {-1, 99, 99, 0, -28},
        {7000, 0, 5, 0, -25},
        {1900, 13, 99, 0, -24},
        {1900, -1, 99, 0, -27},
        // Hostile numbers are compared, never computed with.
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, -28},
        {INT32_MAX, 1, 1, 0, -25},
        {1900, INT32_MAX, 1, INT32_MAX, -24},
        {1900, INT32_MIN, 1, 2, -27},
        {1900, 1, INT32_MAX, 0, -23},
        {1900, 1, INT32_MIN, 0, -26},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidateDateParts(c.year, c.month, c.day, c.calendar), c.code)
            << c.year << "/" << c.month << "/" << c.day << " calendar " << c.calendar;
    }
}

// Ties each named code to its wording, so renumbering a constant or swapping two texts shows up
// here.
TEST(DateChecks, EveryCodeHasItsTextAndMessage)
{
    const std::pair<int32_t, const char*> cases[] = {
        {datecheck::YearNegative, "A negative year number is invalid"},
        {datecheck::YearTooBig, "The year must be less than 6000"},
        {datecheck::NoYear, "A year is required"},
        {datecheck::NoMonth, "A valid month is required or\nelse the day must be removed"},
        {datecheck::MonthTooBig, "The month number is out of range"},
        {datecheck::MonthNegative, "A negative month number is invalid"},
        {datecheck::DaysTooBig, "The day number is too big"},
        {datecheck::DaysNegative, "A negative day number is invalid"},
        {datecheck::NoStartDate, "A start date is required."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(DatePartsErrorText(code), text) << code;
    // Zero is the code for a valid date and -20 belongs to no rule; both must give an empty text
    // rather than a fallback message.
    EXPECT_EQ(DatePartsErrorText(0), "");
    EXPECT_EQ(DatePartsErrorText(-20), "");

    // The role only selects the heading; the second line is the same text for all three.
    EXPECT_EQ(DatePartsErrorMessage(DatePartRole::Single, -21), "DATE ERROR:\nA year is required");
    EXPECT_EQ(DatePartsErrorMessage(DatePartRole::Start, -21),
              "START DATE ERROR:\nA year is required");
    EXPECT_EQ(DatePartsErrorMessage(DatePartRole::End, -21), "END DATE ERROR:\nA year is required");
    // Without an error the heading is left out too, so a caller can test the message for
    // emptiness.
    EXPECT_EQ(DatePartsErrorMessage(DatePartRole::End, 0), "");

    // A translation is used as it stands: a conversion in it is not filled.
    ASSERT_TRUE(SetTextStr(TextTable::Err, "ERR_NO_YEAR_STR", "Jahr %s %n fehlt"));
    EXPECT_EQ(DatePartsErrorText(-21), "Jahr %s %n fehlt");
    // The replaced text would otherwise stay in force for later tests in the same process.
    ResetTextTables();
}

// Blanks around the number and one leading sign are accepted. Anything else that is not a digit
// makes the whole text count as 0, even after digits that have already overflowed, as in the last
// row. Well-formed numbers beyond the 32-bit range stop at its nearest end.
TEST(DateChecks, DatePartNumbersSaturateInsteadOfWrapping)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"   ", 0},
        {"1900", 1900},
        {" 12 ", 12},
        {"+7", 7},
        {"-5", -5},
        {"007", 7},
        {"12a", 0},
        {"1 2", 0},
        {"-", 0},
        {"--5", 0},
        {"0x10", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"4294967297", INT32_MAX}, // would wrap to 1
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"99999999999999999999999x", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadDatePartNumber(text), value) << '"' << text << '"';
    // A huge year is refused as too big, never accepted as a small one.
    EXPECT_EQ(ValidateDateParts(ReadDatePartNumber("4294967297"), 1, 1, 0), datecheck::YearTooBig);
}

// One pair of dates with the results of both calculations. The expected age holds full years and a
// grade: 0 for exact, 1 for approximate, -1 for no age. The expected days are an absolute
// distance, or -1 where there is none.
struct AgeCase
{
    const char* what;
    GenDate first;
    GenDate second;
    bool rangesAllowed;
    DateAge age;
    int32_t days;
};

// Age and day count share their refusals but not their treatment of order: when the second date
// comes first there is no age, yet the distance is still given.
TEST(DateChecks, AgesAndDaysBetweenDates)
{
    const GenDate birth = Day(1900, 5, 10);
    // Left without a date on purpose, to stand for a missing one.
    const GenDate noDate;
    const GenDate unknownCalendar = Single(Part(1950, 5, 10, Exact, 10));
    // Year-only parts count from 1 January. The middle of 1 January 1930 and 1 January 1940 is
    // half of 3652 days after the start, which is 1 January 1935. From 10 May 1900 that makes
    // 12654 days and 34 full years.
    const GenDate range = Between(Part(1930), Part(1940));
    const GenDate openRange = Between(Part(1930, 6, 1), Part(0));
    const GenDate dual = TwoParts(GenDate::Dual, Part(1950, 5, 10), Part(1951, 5, 10));
    // A dual date with both readings is refused even where ranges are allowed. With the second
    // reading missing it counts as a single date, just as a range without an end does.
    const GenDate dualWithoutEnd = TwoParts(GenDate::Dual, Part(1950, 5, 10), Part(0));
    const GenDate rangeWithoutStart = Between(Part(0), Part(1950, 5, 10));
    // The day counts can be checked by hand. From 10 May 1900 to 10 May 1950 there are 50 * 365
    // days plus 12 leap days, 1900 not being one, which is 18262. A birth given only as May 1900
    // counts from the 1st, nine days earlier, hence 18271 and grade 1.
    const AgeCase cases[] = {
        {"a day short of fifty", birth, Day(1950, 5, 9), false, {49, 0}, 18261},
        {"fiftieth birthday", birth, Day(1950, 5, 10), false, {50, 0}, 18262},
        {"same day", birth, birth, false, {0, 0}, 0},
        {"later month", birth, Day(1950, 6, 1), false, {50, 0}, 18284},
        {"year-only birth is approximate",
         Single(Part(1900, 0, 0, About)),
         Single(Part(1950)),
         false,
         {50, 1},
         18262},
        {"estimated modifier",
         Single(Part(1900, 5, 10, Est)),
         Day(1950, 5, 10),
         false,
         {50, 1},
         18262},
        {"month without day", Single(Part(1900, 5)), Day(1950, 5, 10), false, {50, 1}, 18271},
        {"reversed gives no age but a distance", Day(1950, 5, 10), birth, false, {0, -1}, 18262},
        {"no date", noDate, birth, true, {0, -1}, -1},
        {"unknown calendar counts as missing", birth, unknownCalendar, true, {0, -1}, -1},
        {"range refused", birth, range, false, {0, -1}, -1},
        {"range at its middle is approximate", birth, range, true, {34, 1}, 12654},
        {"range without end is a single date", birth, openRange, false, {30, 0}, 10979},
        {"range without start", birth, rangeWithoutStart, true, {0, -1}, -1},
        {"dual date refused", birth, dual, true, {0, -1}, -1},
        {"dual date without second reading", birth, dualWithoutEnd, true, {50, 0}, 18262},
        {"Julian dates count on the Gregorian calendar",
         Single(Part(1900, 4, 27, Exact, 1)),
         Day(1950, 5, 9),
         false,
         {49, 0},
         18261},
        {"leap day birthday", Day(1904, 2, 29), Day(1905, 2, 28), false, {0, 0}, 365},
        {"leap day birthday, next March", Day(1904, 2, 29), Day(1905, 3, 1), false, {1, 0}, 366},
        // Julian 1 AD falls in 1 BC on the Gregorian calendar, which has no
        // year 0: a year from there is one year.
        {"across the start of the era",
         Single(Part(1, 1, 1, Exact, 1)),
         Single(Part(2, 1, 1, Exact, 1)),
         false,
         {1, 0},
         365},
        {"far future", Day(1, 1, 1), Day(6000, 12, 31), false, {5999, 0}, 2191454},
    };
    for (const AgeCase& c : cases) {
        EXPECT_EQ(CalcAgeInYears(c.first, c.second, c.rangesAllowed), c.age) << c.what;
        EXPECT_EQ(DaysBetweenDates(c.first, c.second, c.rangesAllowed), c.days) << c.what;
        // The days an index sorts dates by give the same distance, and none
        // where there is none.
        const int32_t first = IntervalDayNumber(c.first, c.rangesAllowed);
        // Both numbers must be taken with the same rangesAllowed as the calls above, or a range
        // would be missing in one calculation and present in the other.
        const int32_t second = IntervalDayNumber(c.second, c.rangesAllowed);
        // Day number 0 means "no day". It has to be caught before subtracting, since otherwise the
        // distance to a missing date would come out as a huge but plausible-looking count.
        EXPECT_EQ(first == 0 || second == 0 ? -1 : std::abs(second - first), c.days) << c.what;
    }
}

// The parts still read 1 January 1900 while the sort value is out of range, so this shows that the
// sort value decides. The bad date is tried once as the first and once as the second argument.
TEST(DateChecks, HostileSortValuesGiveNoAge)
{
    GenDate hostile = Day(1900, 1, 1);
    for (const int32_t sortValue : {INT32_MIN, -16, INT32_MAX}) {
        // Set directly, because UpdateSortValue would replace it with a value matching the parts.
        hostile.SortValue = sortValue;
        EXPECT_EQ(CalcAgeInYears(hostile, Day(1950, 1, 1), true), DateAge{}) << sortValue;
        EXPECT_EQ(DaysBetweenDates(Day(1950, 1, 1), hostile, true), -1) << sortValue;
    }
}

// The text is the number of full years, "<1" below one year, and empty where there is no age. The
// mark appears when either date is approximate or carries the substitute flag, even if its parts
// are exact to the day.
TEST(DateChecks, AgeTexts)
{
    const GenDate birth = Day(1900, 5, 10);
    const struct
    {
        const char* what;
        GenDate first;
        GenDate second;
        const char* text;
    } cases[] = {
        {"exact", birth, Day(1950, 5, 9), "49"},
        {"approximate", Single(Part(1900, 0, 0, About)), Single(Part(1950)), "Est.50"},
        {"under a year", birth, Day(1900, 12, 1), "<1"},
        {"under a year, approximate", Single(Part(1900, 5)), Day(1900, 12, 1), "Est.<1"},
        {"substitute birth", Day(1900, 5, 10, GenDate::SubstituteFlag), Day(1950, 5, 10), "Est.50"},
        {"substitute event", birth, Day(1950, 5, 10, GenDate::SubstituteFlag), "Est.50"},
        {"reversed", Day(1950, 5, 10), birth, ""},
        {"no date", GenDate{}, birth, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAgeText(c.first, c.second), c.text) << c.what;

    // The mark and the "under one" text follow the translation in use.
    ASSERT_TRUE(DateModifiers().SetText(Est, CodeColumn::Abbreviation, "Ca."));
    SetGeneralStr("STR_LESSTHANONE", "unter 1");
    EXPECT_EQ(FormatAgeText(Single(Part(1900, 5)), Day(1900, 12, 1)), "Ca.unter 1");
    ResetCodeTables();
    ResetTextTables();
}

// Each end gets its own age and its own mark, and an end without an age shows as "?". If neither
// end gives an age the text is empty instead of "? - ?". The year-only end 1935 counts from 1
// January, before the birthday on 10 May, which makes it 34 and not 35.
TEST(DateChecks, AgeTextAtRange)
{
    const GenDate birth = Day(1900, 5, 10);
    const struct
    {
        const char* what;
        GenDate birth;
        GenDate event;
        const char* text;
    } cases[] = {
        {"open end", birth, Between(Part(1930, 6, 1), Part(0)), "30 - ?"},
        {"both ends", birth, Between(Part(1930, 6, 1), Part(1935, 6, 1)), "30 - 35"},
        {"approximate end", birth, Between(Part(1930, 6, 1), Part(1935)), "30 - Est.34"},
        {"open start", birth, Between(Part(0), Part(1935, 6, 1)), "? - 35"},
        {"substitute birth marks both", Day(1900, 5, 10, GenDate::SubstituteFlag),
         Between(Part(1930, 6, 1), Part(0)), "Est.30 - ?"},
        {"both before the birth", birth, Between(Part(1890), Part(1895)), ""},
        {"one end before the birth", birth, Between(Part(1890), Part(1901, 6, 1)), "? - 1"},
        {"single date", birth, Day(1950, 5, 10), "50"},
        {"no birth", GenDate{}, Between(Part(1930), Part(1935)), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAgeToRangeText(c.birth, c.event), c.text) << c.what;
}

// The person's own records supply the birth, so the caller passes only the fact. Facts that serve
// as the birth themselves, ranges, burials and family facts each take a different path through the
// formatter.
TEST(DateChecks, AgeAtPersonalFacts)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Person("Ann", "Smith");
    b.Fact(ann, Birt, Day(1900, 5, 10));
    b.Fact(ann, Deat, Day(1960, 3, 3));
    // Buried in 1970 but dead since 3 March 1960: the age stops at the death, which falls before
    // the 60th birthday, so 59 is expected and not 69.
    const GenFact& burial = b.Fact(ann, Buri, Day(1970, 1, 1));
    // A second birth fact with the same date as the first, so the other expected ages do not
    // depend on which of the two is used.
    const GenFact& birth = b.Fact(ann, Birt, Day(1900, 5, 10));
    const GenFact& baptism = b.Fact(ann, Bapm, Day(1900, 6, 1));
    const GenFact& job = b.Fact(ann, Occu, Day(1930, 6, 1));
    const GenFact& jobs = b.Fact(ann, Occu, Between(Part(1930, 6, 1), Part(0)));
    const GenFact& dual = b.Fact(ann, Occu, TwoParts(GenDate::Dual, Part(1930), Part(1931)));
    const GenFact& undated = b.Fact(ann, Occu);

    // Bob's only birth date is his christening.
    const RecordId bob = b.Person("Bob", "Smith");
    // With no birth fact for Bob, his christening stands in for it. It shows no age at itself, and
    // ages counted from it carry the mark.
    const GenFact& christening = b.Fact(bob, Chr, Day(1901, 1, 1));
    const GenFact& bobsJob = b.Fact(bob, Occu, Day(1931, 1, 1));

    const RecordId family = b.Family(ann, bob);
    // A family fact whose family id is also a person's id.
    ASSERT_EQ(family, ann);
    // Since the family id equals Ann's id, looking up the fact's ReferenceID as a person would
    // find Ann and give 25. The family flag has to be respected first.
    const GenFact& marriage = b.FamilyFact(family, Marr, Day(1925, 6, 1));

    const struct
    {
        const char* what;
        const GenFact& fact;
        const char* text;
    } cases[] = {
        {"burial shows the age at death", burial, "59"},
        {"birth", birth, ""},
        {"baptism after a real birth", baptism, "<1"},
        {"single date", job, "30"},
        {"range", jobs, "30 - ?"},
        {"dual date", dual, ""},
        {"undated", undated, ""},
        {"christening standing in for the birth", christening, ""},
        {"after a substitute birth", bobsJob, "Est.30"},
        {"family fact is nobody's personal fact", marriage, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAgeAtPersonFact(store, c.fact), c.text) << c.what;

    // A copy, so the stored fact keeps its owner. No person has id 99, and the result is an empty
    // text.
    GenFact orphan = job;
    orphan.ReferenceID = 99;
    EXPECT_EQ(FormatAgeAtPersonFact(store, orphan), "");

    EXPECT_EQ(FormatAgeAtDeath(store, ann), "59");
    EXPECT_EQ(FormatAgeAtDeath(store, bob), "");

    // For a family fact the caller names the person. Ann is 25 on 1 June 1925; Bob, counted from
    // his christening on 1 January 1901, is 24 and marked. Someone who is not in the family gets
    // an empty text.
    EXPECT_EQ(FormatAgeAtFamilyFact(store, marriage, ann), "25");
    EXPECT_EQ(FormatAgeAtFamilyFact(store, marriage, bob), "Est.24");
    EXPECT_EQ(FormatAgeAtFamilyFact(store, marriage, 99), "");
    // Ann exists, but the family the fact points to does not, and that alone is enough for an
    // empty text.
    GenFact otherFamily = marriage;
    otherFamily.ReferenceID = 99;
    EXPECT_EQ(FormatAgeAtFamilyFact(store, otherFamily, ann), "");
}

// The union ends at the earliest of the two deaths and the divorce. A length that ends with a
// death is marked approximate even when both dates are exact; one that ends with a divorce is not.
// On a tie the death wins, hence "Est.20" in the fourth row.
TEST(DateChecks, MarriageAgesAndLengthOfUnion)
{
    const struct
    {
        const char* what;
        GenDate primeDeath;
        GenDate partnerDeath;
        GenDate divorce;
        const char* length;
    } cases[] = {
        {"ended by the prime's death", Day(1940, 6, 1), Day(1950, 1, 1), GenDate{}, "Est.15"},
        {"ended by the partner's death", GenDate{}, Day(1935, 6, 1), Day(1950, 1, 1), "Est.10"},
        {"ended by a divorce", Day(1960, 1, 1), Day(1960, 1, 1), Day(1945, 6, 1), "20"},
        {"divorce on the day of a death", Day(1945, 6, 1), GenDate{}, Day(1945, 6, 1), "Est.20"},
        {"not ended", GenDate{}, GenDate{}, GenDate{}, ""},
    };
    // A new store for each row, since facts left over from the previous row could end the union
    // earlier.
    for (const auto& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId prime = b.Man("John", "Smith");
        const RecordId partner = b.Woman("Mary", "Jones");
        b.Fact(prime, Birt, Day(1900, 5, 10));
        // The partner has only a baptism, so her age of 21 in June 1925 is expected with the mark,
        // while the prime's 25 is exact.
        b.Fact(partner, Bapm, Day(1904, 1, 1));
        // An unset date means that the event has no fact at all, which differs from a fact without
        // a date.
        if (c.primeDeath.IsSet())
            b.Fact(prime, Deat, c.primeDeath);
        if (c.partnerDeath.IsSet())
            b.Fact(partner, Deat, c.partnerDeath);
        const RecordId family = b.Family(prime, partner);
        b.FamilyFact(family, Marr, Day(1925, 6, 1));
        if (c.divorce.IsSet())
            b.FamilyFact(family, Div, c.divorce);

        std::string primeAge, partnerAge, length;
        ASSERT_TRUE(FormatMarriageAges(store, primeAge, partnerAge, length, family)) << c.what;
        EXPECT_EQ(primeAge, "25") << c.what;
        EXPECT_EQ(partnerAge, "Est.21") << c.what;
        EXPECT_EQ(length, c.length) << c.what;
    }

    RecordStore empty;
    // The outputs are filled beforehand to show that a failed call leaves them untouched; with
    // empty strings a cleared output would go unnoticed.
    std::string primeAge = "kept", partnerAge = "kept", length = "kept";
    EXPECT_FALSE(FormatMarriageAges(empty, primeAge, partnerAge, length, 1));
    EXPECT_EQ(primeAge + partnerAge + length, "keptkeptkept");
}

// Life dates of a child and two parents as day numbers (0 none), with the
// result the child test must give.
struct ChildCase
{
    const char* what;
    int32_t childBirth, childDeath;
    int32_t parentBirth, parentDeath;
    bool plausible;
};

// Limits are counted in days and tested on both sides. At the child's birth the parent must be
// 1826 to 36525 days old. The parent's death may lie up to 365 days before that birth and up to
// 36525 days after it. Without a birth date the child's death is used, at least 1826 days after
// the parent's birth and at most 36525 days before the parent's death.
TEST(DateChecks, ChildDatesAtTheirBounds)
{
    // A recent base leaves room on both sides: the offsets reach from P - 1 to more than 46000
    // days later, all of them ordinary dates.
    constexpr int32_t P = 2415021; // 1 January 1900
    const ChildCase cases[] = {
        {"no dates", 0, 0, 0, 0, true},
        {"parent 1825 days old", P + 1825, 0, P, 0, false},
        {"parent 1826 days old", P + 1826, 0, P, 0, true},
        {"parent 36525 days old", P + 36525, 0, P, 0, true},
        {"parent 36526 days old", P + 36526, 0, P, 0, false},
        {"born 364 days after the death", P + 10000, 0, P, P + 10000 - 364, true},
        {"born 365 days after the death", P + 10000, 0, P, P + 10000 - 365, true},
        {"born 366 days after the death", P + 10000, 0, P, P + 10000 - 366, false},
        {"parent dies 36525 days after the birth", P + 10000, 0, P, P + 10000 + 36525, true},
        {"parent dies 36526 days after the birth", P + 10000, 0, P, P + 10000 + 36526, false},
        {"child died 1825 days after the parent's birth", 0, P + 1825, P, 0, false},
        {"child died 1826 days after the parent's birth", 0, P + 1826, P, 0, true},
        {"child died before the parent was born", 0, P - 1, P, 0, false},
        {"child died 36525 days before the parent", 0, P + 5000, 0, P + 5000 + 36525, true},
        {"child died 36526 days before the parent", 0, P + 5000, 0, P + 5000 + 36526, false},
        {"only the death of the parent", P, 0, 0, P - 300, true},
    };
    for (const ChildCase& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId father = b.Man("John", "Smith");
        const RecordId mother = b.Woman("Mary", "Jones");
        const RecordId child = b.Person("Ann", "Smith");
        const RecordId family = b.Family(father, mother);
        const GenChild& link = b.Child(family, child);
        const std::pair<RecordId, int32_t> facts[] = {{child, c.childBirth},
                                                      {child, c.childDeath},
                                                      {father, c.parentBirth},
                                                      {father, c.parentDeath}};
        // Births and deaths alternate in the array, so an even index means a birth. Adding or
        // reordering entries breaks the choice of the fact type below.
        for (size_t i = 0; i < std::size(facts); ++i) {
            if (facts[i].second != 0)
                b.Fact(facts[i].first, i % 2 == 0 ? Birt : Deat, OnDay(facts[i].second));
        }

        // Only the father has dates. The mother's missing dates must not count against the child,
        // or the plausible rows would fail.
        EXPECT_EQ(CheckChildDates(store, &link), c.plausible) << c.what;
        DateMap births, deaths;
        ASSERT_TRUE(BuildBirthDeathMaps(store.PersonalFacts, births, deaths));
        // The maps are built once from the personal facts and must lead to the same verdict as the
        // lookup in the store.
        EXPECT_EQ(CheckChildDatesFromMaps(&link, births, deaths), c.plausible) << c.what;

        // The same dates on the second parent fail the same way.
        GenChild swapped = link;
        // Exchanging the relations puts the father and his dates in the second place. It is done
        // on a copy, so the stored link keeps its order.
        std::swap(swapped.Parent1Relation, swapped.Parent2Relation);
        EXPECT_EQ(CheckChildDatesFromMaps(&swapped, births, deaths), c.plausible) << c.what;
    }

    RecordStore store;
    const DateMap none;
    // A missing link is refused, unlike missing dates, which pass as plausible in the first row of
    // the table.
    EXPECT_FALSE(CheckChildDates(store, nullptr));
    EXPECT_FALSE(CheckChildDatesFromMaps(nullptr, none, none));
}

// Two people cannot be partners if one was born after the other died. The comparison is strict, so
// birth and death on the same day still pass, and an unknown date rules nothing out.
TEST(DateChecks, PartnerDates)
{
    const struct
    {
        const char* what;
        GenDate firstBirth, firstDeath, secondBirth, secondDeath;
        bool plausible;
    } cases[] = {
        {"no dates", {}, {}, {}, {}, true},
        {"second born a day after the first died", {}, Day(1950, 1, 1), Day(1950, 1, 2), {}, false},
        {"second born the day the first died", {}, Day(1950, 1, 1), Day(1950, 1, 1), {}, true},
        {"second died a day before the first was born",
         Day(1950, 1, 2),
         {},
         {},
         Day(1950, 1, 1),
         false},
        {"lives overlap", Day(1900, 1, 1), Day(1960, 1, 1), Day(1910, 1, 1), Day(1970, 1, 1), true},
        {"year-only birth the year after the death",
         {},
         Day(1950, 6, 1),
         Single(Part(1951)),
         {},
         false},
    };
    for (const auto& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId first = b.Man("John", "Smith");
        const RecordId second = b.Woman("Mary", "Jones");
        // Holds references to the dates of the current row, which outlive this array.
        const std::tuple<RecordId, int32_t, const GenDate&> facts[] = {
            {first, Birt, c.firstBirth},
            {first, Deat, c.firstDeath},
            {second, Birt, c.secondBirth},
            {second, Deat, c.secondDeath}};
        for (const auto& [person, type, date] : facts) {
            if (date.IsSet())
                b.Fact(person, type, date);
        }
        EXPECT_EQ(CheckPartnerDates(store, first, second), c.plausible) << c.what;
        // The order of the partners must not matter, so the same pair is asked for both ways
        // round.
        EXPECT_EQ(CheckPartnerDates(store, second, first), c.plausible) << c.what;
        DateMap births, deaths;
        ASSERT_TRUE(BuildBirthDeathMaps(store.PersonalFacts, births, deaths));
        EXPECT_EQ(CheckPartnerDatesFromMaps(first, second, births, deaths), c.plausible) << c.what;
    }
}

// The last argument selects the output form; 2 is HTML. A substitute date gets a plus-minus sign,
// written as UTF-8 in plain text and as an entity in HTML, and an event without a date is left out
// together with its label.
TEST(DateChecks, LifeDates)
{
    const GenDate birth = Day(1900, 1, 12);
    const GenDate death = Day(1960, 3, 3);
    const GenDate christening = Day(1900, 1, 20, GenDate::SubstituteFlag);
    EXPECT_EQ(FormatLifeDates(birth, death, 0), "b: 12 Jan 1900 d: 3 Mar 1960");
    EXPECT_EQ(FormatLifeDates(GenDate{}, death, 0), "d: 3 Mar 1960");
    EXPECT_EQ(FormatLifeDates(birth, GenDate{}, 1), "b: 12 Jan 1900");
    EXPECT_EQ(FormatLifeDates(GenDate{}, GenDate{}, 0), "");
    EXPECT_EQ(FormatLifeDates(christening, GenDate{}, 0), "b: \xC2\xB1 20 Jan 1900");
    EXPECT_EQ(FormatLifeDates(christening, death, 2), "b: &plusmn; 20 Jan 1900 d: 3 Mar 1960");

    // Translated words go into HTML escaped.
    SetGeneralStr("STR_BORNABBREV", "<b>");
    EXPECT_EQ(FormatLifeDates(birth, GenDate{}, 2), "&lt;b&gt;: 12 Jan 1900");
    EXPECT_EQ(FormatLifeDates(birth, GenDate{}, 0), "<b>: 12 Jan 1900");
    ResetTextTables();

    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Person("Ann", "Smith");
    // Only a burial is recorded, so it stands in for the death and gets the plus-minus sign.
    b.Fact(ann, Buri, death);
    EXPECT_EQ(FormatPersonLifeDates(store, ann, 0), "d: \xC2\xB1 3 Mar 1960");
    EXPECT_EQ(FormatPersonLifeDates(store, 99, 0), "");
}

// The clock is passed in, so the expected texts are fixed. Hours run on a twelve-hour dial: 0
// becomes 12 am, 12 stays 12 pm and 15 becomes 3 pm. Minutes and seconds are padded to two digits
// and the year to four; day and hour are not padded.
TEST(DateChecks, CurrentDateTimeText)
{
    const struct
    {
        ClockDateTime now;
        const char* date;
        const char* dateTime;
    } cases[] = {
        {{2016, 3, 5, 15, 7, 9}, "5 March 2016", "3:07:09 pm, 5 March 2016"},
        {{2016, 3, 5, 0, 0, 0}, "5 March 2016", "12:00:00 am, 5 March 2016"},
        {{2016, 12, 31, 12, 30, 5}, "31 December 2016", "12:30:05 pm, 31 December 2016"},
        {{999, 1, 1, 11, 59, 59}, "1 January 0999", "11:59:59 am, 1 January 0999"},
    };
    for (const auto& c : cases) {
        FixedClock clock(c.now);
        EXPECT_EQ(CurrentDateTimeText(clock, false), c.date);
        EXPECT_EQ(CurrentDateTimeText(clock, true), c.dateTime);
    }

    FixedClock clock({2016, 3, 5, 15, 7, 9});
    // Month 3 of calendar 0 in its long form. The date text must take the name from the calendar
    // table at the time of the call.
    ASSERT_TRUE(SetMonthName(0, 3, true, "März"));
    EXPECT_EQ(CurrentDateTimeText(clock, false), "5 März 2016");
    ResetCalendarNames();
}

} // namespace
} // namespace kestrin
