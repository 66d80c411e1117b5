/*
 * Answers questions about dates: whether typed parts are valid, whether two lives or a child and
 * its parents fit together, how old someone was, and whether a date meets a search limit. The
 * store and map variants of the plausibility tests look up birth and death dates and hand them to
 * the same internal tests as the variants that take dates directly. Child tests, ages and
 * distances work on day numbers, where 0 stands for unknown, while limits compare sort values. An
 * age is worked out together with a grade, which the text functions turn into an estimated mark or
 * an empty text.
 */
#include "model/date_checks.h"
#include "text/markup.h"
#include "text/name_markup.h"

#include "model/access.h"
#include "model/calendar.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "text/text_tables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace kestrin {

namespace {

constexpr int32_t BirthFactType = 5;

// Bounds of the child test, in days: a parent at least five years old at the
// child's birth (and death), at most a hundred, and a father who died up to a
// year before the birth.
constexpr int64_t MinParentAgeDays = 1826;
// A hundred years of 365.25 days. It also bounds how long a parent may outlive the child's birth
// or death.
constexpr int64_t MaxParentAgeDays = 36525;
constexpr int64_t PosthumousBirthDays = 365;

constexpr int HtmlStyle = 2;

// A range whose end has no year does not count here, so it is not refused as a range and can still
// give an exact age.
bool IsRangeWithEnd(const GenDate& date)
{
    return date.Type == GenDate::Range && date.EndDate.Year != 0;
}

bool IsDualWithEnd(const GenDate& date)
{
    return date.Type == GenDate::Dual && date.EndDate.Year != 0;
}

// The date's day number, or 0 when it has none that the calendars can place.
int32_t UsableDayNumber(const GenDate& date)
{
    const int32_t day = date.GetDayNumber();
    return day >= 1 && day <= MaxDayNumber ? day : 0;
}

// The dates that cannot give an age or a distance, whatever the other date is.
bool HasNoInterval(const GenDate& date, bool rangesAllowed)
{
    if (!rangesAllowed && IsRangeWithEnd(date))
        return true;
    return IsDualWithEnd(date) || date.StartDate.Year == 0 || UsableDayNumber(date) == 0;
}

// Month and day are both needed: an unmodified "1900" or "Mar 1900" makes an age approximate.
bool IsExactDay(const DateVal& part)
{
    return part.Modifier == codes::ModifierExact && part.Month != 0 && part.Day != 0;
}

// Gregorian years come back without a year 0 (1 BC is -1); differences need
// the astronomical count, in which 1 BC is 0.
int64_t AstronomicalYear(int32_t year)
{
    // From 1 BC to AD 1 is one year: -1 becomes 0, and 1 - 0 is 1, where the plain years would
    // give 2.
    return year < 0 ? static_cast<int64_t>(year) + 1 : year;
}

struct LifeDays
{
    int64_t Birth = 0;
    int64_t Death = 0;
};

LifeDays DaysOf(const GenDate& birth, const GenDate& death)
{
    return {UsableDayNumber(birth), UsableDayNumber(death)};
}

LifeDays StoreLifeDays(const RecordStore& store, RecordId personId)
{
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return DaysOf(birth, death);
}

LifeDays MapLifeDays(RecordId personId, const DateMap& birthMap, const DateMap& deathMap)
{
    const auto birth = birthMap.find(personId);
    const auto death = deathMap.find(personId);
    return DaysOf(birth == birthMap.end() ? GenDate{} : birth->second,
                  death == deathMap.end() ? GenDate{} : death->second);
}

// Refuses only when the dates prove it: each test needs both of its dates, and a birth equal to
// the other's death still passes. The two conditions mirror each other, so the order of the
// partners does not matter.
bool PartnersOverlap(const GenDate& firstBirth, const GenDate& firstDeath,
                     const GenDate& secondBirth, const GenDate& secondDeath)
{
    if (secondBirth.IsSet() && firstDeath.IsSet() && secondBirth > firstDeath)
        return false;
    if (secondDeath.IsSet() && firstBirth.IsSet() && secondDeath < firstBirth)
        return false;
    return true;
}

// Each test needs both of its day numbers; exactly at a bound it passes.
bool ChildFitsParent(const LifeDays& child, const LifeDays& parent)
{
    // An unknown day is 0; subtracting it would give a huge span and a false refusal, so a test
    // with a missing day is skipped.
    const auto known = [](int64_t a, int64_t b) { return a != 0 && b != 0; };
    // The first two tests use the child's death, so they can refuse a pair even when the child's
    // birth is unknown.
    if (known(child.Death, parent.Birth) && child.Death - parent.Birth < MinParentAgeDays)
        return false;
    if (known(child.Death, parent.Death) && parent.Death - child.Death > MaxParentAgeDays)
        return false;
    // A parent born on day 10000 fits a child born from day 11826 to day 46525. If that parent
    // died on day 20000, the latest birth becomes day 20365.
    if (known(child.Birth, parent.Birth) && child.Birth - parent.Birth < MinParentAgeDays)
        return false;
    if (known(child.Birth, parent.Death) && parent.Death - child.Birth > MaxParentAgeDays)
        return false;
    if (known(child.Birth, parent.Death) && child.Birth - parent.Death > PosthumousBirthDays)
        return false;
    if (known(child.Birth, parent.Birth) && child.Birth - parent.Birth > MaxParentAgeDays)
        return false;
    return true;
}

bool ChildFitsParents(const LifeDays& child, const LifeDays& parent1, const LifeDays& parent2)
{
    return ChildFitsParent(child, parent1) && ChildFitsParent(child, parent2);
}

// The mark of an estimated age is the estimated modifier's abbreviation, read
// now so that a translated table is honoured.
std::string AgeYearsText(const DateAge& age, bool estimated)
{
    std::string text;
    if (estimated)
        text = DateModifiers().Abbreviation(codes::ModifierEstimated);
    text += age.Years != 0 ? std::to_string(age.Years) : GetGeneralStr("STR_LESSTHANONE");
    return text;
}

bool IsSubstitute(const GenDate& date)
{
    return (date.Flags & GenDate::SubstituteFlag) != 0;
}

// Copies only the part, so flags such as the substitute mark are not carried over. The sort value
// is worked out after the part is set, because it is derived from it.
GenDate SingleDateOf(const DateVal& part)
{
    GenDate date;
    date.StartDate = part;
    date.UpdateSortValue();
    return date;
}

std::string LifeDatePart(const GenDate& date, std::string_view wordKey, int style)
{
    if (!date.IsSet())
        return {};
    const std::string text =
        style == HtmlStyle ? NameMarkupOf(MarkupHtml).Date(date.Parts(false)) : date.GetText();
    if (text.empty())
        return {};
    // The word comes from a language file and may hold characters that mean
    // something in HTML; the date text is escaped by the date itself.
    const std::string word = GetGeneralStr(wordKey);
    return (style == HtmlStyle ? EscapeHtml(word) : word) + ": " + text;
}

std::string_view ErrorKeyOf(int32_t code)
{
    switch (code) {
    case datecheck::YearNegative:
        return "ERR_YEAR_NEGATIVE_STR";
    case datecheck::YearTooBig:
        return "ERR_YEAR_TOO_BIG_STR";
    case datecheck::NoYear:
        return "ERR_NO_YEAR_STR";
    case datecheck::NoMonth:
        return "ERR_NO_MONTH_STR";
    case datecheck::MonthTooBig:
        return "ERR_MONTH_TOO_BIG_STR";
    case datecheck::MonthNegative:
        return "ERR_MONTH_NEGATIVE_STR";
    case datecheck::DaysTooBig:
        return "ERR_DAYS_TOO_BIG_STR";
    case datecheck::DaysNegative:
        return "ERR_DAYS_NEGATIVE_STR";
    case datecheck::NoStartDate:
        return "ERR_NO_STARTDATE_STR";
    default:
        return {};
    }
}

} // namespace

// The first broken rule wins, so the order of the tests decides the message: year 0 with day 12
// gives NoYear, and 1900 with month 0 and day 12 gives NoMonth.
int32_t ValidateDateParts(int32_t year, int32_t month, int32_t day, int32_t calendar)
{
    if (year < 0)
        return datecheck::YearNegative;
    if (year > datecheck::MaxYear)
        return datecheck::YearTooBig;
    if (year == 0)
        return month != 0 || day != 0 ? datecheck::NoYear : datecheck::Valid;
    if (month == 0)
        return day != 0 ? datecheck::NoMonth : datecheck::Valid;
    // The year lies in 1..MaxYear by now, so GetMonthsInYear is not asked about any other. A
    // negative month is not above the limit and falls to the next test.
    if (month > GetMonthsInYear(year, calendar))
        return datecheck::MonthTooBig;
    if (month < 0)
        return datecheck::MonthNegative;
    if (day > 31)
        return datecheck::DaysTooBig;
    if (day < 0)
        return datecheck::DaysNegative;
    return datecheck::Valid;
}

std::string DatePartsErrorText(int32_t code)
{
    const std::string_view key = ErrorKeyOf(code);
    return key.empty() ? std::string() : GetErrStr(key);
}

std::string DatePartsErrorMessage(DatePartRole role, int32_t code)
{
    const std::string reason = DatePartsErrorText(code);
    if (reason.empty())
        return {};
    std::string_view headingKey = "ERR_SINGLE_DATE_STR";
    if (role == DatePartRole::Start)
        headingKey = "ERR_START_DATE_STR";
    else if (role == DatePartRole::End)
        headingKey = "ERR_END_DATE_STR";
    return GetErrStr(headingKey) + ":\n" + reason;
}

// One sign may stand directly before the digits: " +12 " gives 12 and "-5" gives -5, while "- 5",
// "1a" and an empty text give 0.
int32_t ReadDatePartNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return 0;

    // Only digits are left, so the one way the reading can fail is a number
    // too big for 64 bits.
    uint64_t magnitude = 0;
    // from_chars leaves its output untouched when the number is out of range, so the largest value
    // is put in by hand for the clamp below.
    if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec != std::errc())
        magnitude = std::numeric_limits<uint64_t>::max();
    constexpr uint64_t maxPositive = std::numeric_limits<int32_t>::max();
    // Clamped before the cast: "2147483648" gives 2147483647, and "-2147483648" gives the smallest
    // int32_t without negating a value that does not fit.
    if (negative)
        return magnitude > maxPositive ? std::numeric_limits<int32_t>::min()
                                       : -static_cast<int32_t>(magnitude);
    return magnitude > maxPositive ? std::numeric_limits<int32_t>::max()
                                   : static_cast<int32_t>(magnitude);
}

bool CheckPartnerDates(const RecordStore& store, RecordId firstId, RecordId secondId)
{
    GenDate firstBirth;
    GenDate firstDeath;
    GenDate secondBirth;
    GenDate secondDeath;
    GetBirthDeathDates(store.PersonalFacts, firstBirth, firstDeath, firstId);
    GetBirthDeathDates(store.PersonalFacts, secondBirth, secondDeath, secondId);
    return PartnersOverlap(firstBirth, firstDeath, secondBirth, secondDeath);
}

bool CheckPartnerDatesFromMaps(RecordId firstId, RecordId secondId, const DateMap& birthMap,
                               const DateMap& deathMap)
{
    const auto dateOf = [](const DateMap& map, RecordId id) {
        const auto it = map.find(id);
        return it == map.end() ? GenDate{} : it->second;
    };
    return PartnersOverlap(dateOf(birthMap, firstId), dateOf(deathMap, firstId),
                           dateOf(birthMap, secondId), dateOf(deathMap, secondId));
}

bool CheckChildDates(const RecordStore& store, const GenChild* link)
{
    // A missing link is refused, unlike missing dates, which pass.
    if (link == nullptr)
        return false;
    return ChildFitsParents(StoreLifeDays(store, link->PersonID),
                            StoreLifeDays(store, link->Parent1Relation.ParentID),
                            StoreLifeDays(store, link->Parent2Relation.ParentID));
}

bool CheckChildDatesFromMaps(const GenChild* link, const DateMap& birthMap, const DateMap& deathMap)
{
    if (link == nullptr)
        return false;
    return ChildFitsParents(MapLifeDays(link->PersonID, birthMap, deathMap),
                            MapLifeDays(link->Parent1Relation.ParentID, birthMap, deathMap),
                            MapLifeDays(link->Parent2Relation.ParentID, birthMap, deathMap));
}

bool PartnerDatesOverlap(const GenDate& firstBirth, const GenDate& firstDeath,
                         const GenDate& secondBirth, const GenDate& secondDeath)
{
    return PartnersOverlap(firstBirth, firstDeath, secondBirth, secondDeath);
}

bool ChildDatesFitParents(const GenDate& childBirth, const GenDate& childDeath,
                          const GenDate& parent1Birth, const GenDate& parent1Death,
                          const GenDate& parent2Birth, const GenDate& parent2Death)
{
    return ChildFitsParents(DaysOf(childBirth, childDeath), DaysOf(parent1Birth, parent1Death),
                            DaysOf(parent2Birth, parent2Death));
}

DateAge CalcAgeInYears(const GenDate& first, const GenDate& second, bool rangesAllowed)
{
    if (HasNoInterval(first, rangesAllowed) || HasNoInterval(second, rangesAllowed))
        return {};
    const int32_t p = UsableDayNumber(first);
    const int32_t q = UsableDayNumber(second);
    if (p > q)
        return {};

    // The years are counted on the Gregorian calendar whatever calendars the
    // dates were given in.
    int32_t y1 = 0, m1 = 0, d1 = 0;
    int32_t y2 = 0, m2 = 0, d2 = 0;
    if (!DayNumberToDate(p, y1, m1, d1, codes::CalendarGregorian) ||
        !DayNumberToDate(q, y2, m2, d2, codes::CalendarGregorian))
        return {};
    // Starts one short, then adds the year whose anniversary has been reached. From 12 Jan 1900 to
    // 3 Mar 1960 this is 1960 - 1900 - 1 = 59, and March is past January, so 60; to 11 Jan 1960 it
    // stays 59. Someone born on 29 February gains the year on 1 March when the later year is not a
    // leap year.
    int64_t years = AstronomicalYear(y2) - AstronomicalYear(y1) - 1;
    if (m2 > m1 || (m2 == m1 && d2 >= d1))
        ++years;

    // The middle day of a range is not a day anybody recorded.
    const bool exact = IsExactDay(first.StartDate) && IsExactDay(second.StartDate) &&
                       !IsRangeWithEnd(first) && !IsRangeWithEnd(second);
    return {static_cast<int32_t>(years), exact ? DateAge::Exact : DateAge::Approximate};
}

int32_t DaysBetweenDates(const GenDate& first, const GenDate& second, bool rangesAllowed)
{
    if (HasNoInterval(first, rangesAllowed) || HasNoInterval(second, rangesAllowed))
        return -1;
    const int64_t distance = static_cast<int64_t>(UsableDayNumber(second)) - UsableDayNumber(first);
    // Both day numbers lie within 1..MaxDayNumber, so the distance fits.
    return static_cast<int32_t>(distance < 0 ? -distance : distance);
}

// Must keep the same refusal rule as DaysBetweenDates, or an index built from these days would
// disagree with the distances measured there.
int32_t IntervalDayNumber(const GenDate& date, bool rangesAllowed)
{
    return HasNoInterval(date, rangesAllowed) ? 0 : UsableDayNumber(date);
}

// Ranges are allowed, so a range with an end gives a single age, marked as estimated. A substitute
// date gets the same mark even when the calculation itself was exact.
std::string FormatAgeText(const GenDate& first, const GenDate& second)
{
    const DateAge age = CalcAgeInYears(first, second, true);
    if (age.Grade == DateAge::NoAge)
        return {};
    const bool estimated =
        age.Grade == DateAge::Approximate || IsSubstitute(first) || IsSubstitute(second);
    return AgeYearsText(age, estimated);
}

std::string FormatAgeToRangeText(const GenDate& birth, const GenDate& event)
{
    if (event.Type != GenDate::Range)
        return FormatAgeText(birth, event);

    // Each end is measured as a date of its own, since the whole range would give only one age.
    // For a birth on 1 May 1900, a range from 1 May 1920 to 1 May 1925 gives "20 - 25".
    const DateAge toStart = CalcAgeInYears(birth, SingleDateOf(event.StartDate), true);
    const DateAge toEnd = CalcAgeInYears(birth, SingleDateOf(event.EndDate), true);
    if (toStart.Grade == DateAge::NoAge && toEnd.Grade == DateAge::NoAge)
        return {};

    const auto sideText = [&](const DateAge& age) -> std::string {
        // An end without a year, or one before the birth, reads "?". When both ends are like that,
        // the test above has already returned an empty text.
        if (age.Grade == DateAge::NoAge)
            return "?";
        return AgeYearsText(age, age.Grade == DateAge::Approximate || IsSubstitute(birth));
    };
    return sideText(toStart) + " - " + sideText(toEnd);
}

std::string AgeAtEventText(const GenDate& birth, const GenDate& event)
{
    switch (event.Type) {
    case GenDate::Single:
        return FormatAgeText(birth, event);
    case GenDate::Range:
        return FormatAgeToRangeText(birth, event);
    // A dual date lands here and gives no age, even when it has no second reading and
    // FormatAgeText could have worked one out.
    default:
        return {};
    }
}

// Goes through FormatAgeText, not AgeAtEventText, so a death recorded as a range yields one
// estimated age instead of an age for each end.
std::string FormatAgeAtDeath(const RecordStore& store, RecordId personId)
{
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return FormatAgeText(birth, death);
}

std::string FormatAgeAtPersonFact(const RecordStore& store, const GenFact& fact)
{
    // A family fact's reference is a family id; the person with that number
    // is somebody else.
    if (fact.IsFamilyFact())
        return {};
    const GenPerson* owner = FindPersonById(store.People, fact.ReferenceID);
    if (owner == nullptr)
        return {};
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, owner->ID);

    // A fact of the death group shows the age at the person's death date, not at the fact's own
    // date, so two such facts of one person show the same age.
    if (DeathFactTypes.contains(fact.Type))
        return FormatAgeText(birth, death);
    if (fact.Type == BirthFactType)
        return {};
    // A christening that stands in for the birth would show an age at itself.
    if (BirthFactTypes.contains(fact.Type) && IsSubstitute(birth))
        return {};
    return AgeAtEventText(birth, fact.Date);
}

// The caller must pass one of the family's own people: both ids must exist, but membership is not
// tested here.
std::string FormatAgeAtFamilyFact(const RecordStore& store, const GenFact& fact, RecordId personId)
{
    if (FindFamilyById(store.Families, fact.ReferenceID) == nullptr ||
        FindPersonById(store.People, personId) == nullptr)
        return {};
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return AgeAtEventText(birth, fact.Date);
}

bool FormatMarriageAges(const RecordStore& store, std::string& primeAge, std::string& partnerAge,
                        std::string& unionLength, RecordId familyId)
{
    const GenFamily* family = FindFamilyById(store.Families, familyId);
    if (family == nullptr)
        return false;

    GenDate primeBirth, primeDeath;
    GenDate partnerBirth, partnerDeath;
    GenDate start, end;
    GetBirthDeathDates(store.PersonalFacts, primeBirth, primeDeath, family->PrimeID);
    GetBirthDeathDates(store.PersonalFacts, partnerBirth, partnerDeath, family->PartnerID);
    GetUnionDates(store.FamilyFacts, start, end, familyId);

    // The ages and the length all count from or to the start of the union, so without a usable
    // start date all three texts come out empty.
    primeAge = FormatAgeText(primeBirth, start);
    partnerAge = FormatAgeText(partnerBirth, start);

    // The union lasts until its recorded end or the first death, whichever
    // comes first. Ended by a death, its length is only as good as an
    // estimate, so the end is marked as a substitute.
    GenDate unionEnd;
    // Keeps the earliest date that is set; on a tie the first candidate stays. With deaths in 1950
    // and 1960 and a recorded end in 1940, the union ends in 1940.
    for (const GenDate* candidate : {&primeDeath, &partnerDeath, &end}) {
        if (candidate->IsSet() && (!unionEnd.IsSet() || *candidate < unionEnd))
            unionEnd = *candidate;
    }
    const auto endsWith = [&](const GenDate& death) { return death.IsSet() && death == unionEnd; };
    // A recorded end equal to a death date also counts as ended by that death. The flag goes on
    // the local copy, leaving the death dates as they were, and makes FormatAgeText put the
    // estimated mark in front even when both dates are exact.
    if (unionEnd.IsSet() && (endsWith(primeDeath) || endsWith(partnerDeath)))
        unionEnd.Flags |= GenDate::SubstituteFlag;
    unionLength = FormatAgeText(start, unionEnd);
    return true;
}

std::string FormatPersonLifeDates(const RecordStore& store, RecordId personId, int style)
{
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return FormatLifeDates(birth, death, style);
}

std::string FormatLifeDates(const GenDate& birth, const GenDate& death, int style)
{
    const std::string born = LifeDatePart(birth, "STR_BORNABBREV", style);
    const std::string died = LifeDatePart(death, "STR_DIEDABBREV", style);
    // At least one text is empty here, so joining them without a space gives the one that exists,
    // or nothing.
    if (born.empty() || died.empty())
        return born + died;
    return born + ' ' + died;
}

std::string CurrentDateTimeText(const Clock& clock, bool withTime)
{
    const ClockDateTime now = clock.Now();
    std::string date = std::to_string(now.Day) + ' ' +
                       GetMonthName(now.Year, now.Month, codes::CalendarGregorian) + ' ';
    char year[16];
    std::snprintf(year, sizeof year, "%04d", now.Year);
    date += year;
    if (!withTime)
        return date;

    // Twelve-hour clock: 0 becomes 12 am, 12 stays 12 pm, and 15 becomes 3 pm.
    const int hour = now.Hour % 12 == 0 ? 12 : now.Hour % 12;
    char time[48];
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s, ", hour, now.Minute, now.Second,
                  now.Hour < 12 ? "am" : "pm");
    return time + date;
}

// ---- Date limits ----------------------------------------------------------

namespace {

// What a limit's modifier makes of it. None covers both an unset limit and a set one that
// restricts nothing.
enum class LimitClass { None, Exact, Before, After };

constexpr int16_t ExactModifier = 0;
constexpr int16_t CircaModifier = 1;
constexpr int16_t BeforeModifier = 2;
constexpr int16_t AfterModifier = 3;

LimitClass ClassOf(const GenDate& limit)
{
    if (!limit.IsSet())
        return LimitClass::None;
    switch (limit.StartDate.Modifier) {
    case ExactModifier:
        return LimitClass::Exact;
    case BeforeModifier:
        return LimitClass::Before;
    case AfterModifier:
        return LimitClass::After;
    default:
        return LimitClass::None; // Circa, Estimated
    }
}

// A single date of one part, its sort value worked out.
GenDate SingleFromPart(const DateVal& part)
{
    GenDate date;
    date.StartDate = part;
    date.UpdateSortValue();
    return date;
}

// Works on a copy of the start part, so the limit keeps its own modifier. The result is an edge
// near the limit's date that Accepts can compare with directly.
int32_t SortValueWithModifier(const GenDate& limit, int16_t modifier)
{
    DateVal part = limit.StartDate;
    part.Modifier = modifier;
    return SingleFromPart(part).SortValue;
}

} // namespace

// The end limit counts only when the start limit gives a class: with a Circa start every date is
// accepted, whatever the end says.
DateLimitTest ChooseDateLimitTest(const GenDate& startLimit, const GenDate& endLimit)
{
    using T = DateLimitTest;
    const LimitClass end = ClassOf(endLimit);
    switch (ClassOf(startLimit)) {
    case LimitClass::None:
        return T::AcceptAll;
    case LimitClass::Exact:
        switch (end) {
        case LimitClass::None:
            return T::WithinExact;
        case LimitClass::Exact:
            return T::StartToAfterEnd;
        case LimitClass::Before:
            return T::StartToEnd;
        case LimitClass::After:
            return T::OnOrAfterStart;
        }
        break;
    // A Before start leaves the lower side open, so with an Exact or Before end only the end
    // bounds the date. With an After end the two sides leave a gap: "before 1900 to after 1950"
    // refuses a date in 1920.
    case LimitClass::Before:
        switch (end) {
        case LimitClass::None:
            return T::OnOrBeforeStart;
        case LimitClass::Exact:
            return T::OnOrBeforeAfterEnd;
        case LimitClass::Before:
            return T::OnOrBeforeEnd;
        case LimitClass::After:
            return T::OutsideRange;
        }
        break;
    case LimitClass::After:
        switch (end) {
        case LimitClass::None:
        case LimitClass::After:
            return T::OnOrAfterStart;
        case LimitClass::Exact:
            return T::StartToAfterEnd;
        case LimitClass::Before:
            return T::StartToEnd;
        }
        break;
    }
    return T::AcceptAll;
}

// Members are initialised in the order the class declares them, and the later ones read start_ and
// end_, so those two must stay declared first. Rebuilding each limit from its part alone also
// gives it a sort value of its own, separate from that of the whole range.
DateLimitCheck::DateLimitCheck(const GenDate& limit)
    : start_(SingleFromPart(limit.StartDate)),
      end_(limit.Type == GenDate::Range ? SingleFromPart(limit.EndDate) : GenDate{}),
      test_(ChooseDateLimitTest(start_, end_)),
      circaStart_(SortValueWithModifier(start_, CircaModifier)),
      afterStart_(SortValueWithModifier(start_, AfterModifier)),
      afterEnd_(SortValueWithModifier(end_, AfterModifier))
{
}

bool DateLimitCheck::Accepts(const GenDate& date) const
{
    // Sort values compared directly: no difference is taken, so none can
    // overflow.
    const int32_t d = date.SortValue;
    const int32_t s = start_.SortValue;
    const int32_t e = end_.SortValue;
    switch (test_) {
    case DateLimitTest::AcceptAll:
        return true;
    case DateLimitTest::WithinExact:
        // The upper edge is excluded here, unlike in the tests against afterEnd_, which let a date
        // exactly on that edge pass.
        return d >= circaStart_ && d < afterStart_;
    case DateLimitTest::StartToAfterEnd:
        return d >= s && d <= afterEnd_;
    case DateLimitTest::StartToEnd:
        return d >= s && d <= e;
    case DateLimitTest::OnOrAfterStart:
        return d >= s;
    case DateLimitTest::OnOrBeforeStart:
        // A missing date, with its sort value of 0, passes here whenever the limit's sort value is
        // positive.
        return d <= s;
    case DateLimitTest::OnOrBeforeAfterEnd:
        return d <= afterEnd_;
    case DateLimitTest::OnOrBeforeEnd:
        return d <= e;
    case DateLimitTest::OutsideRange:
        return d <= s || d >= e;
    }
    return true;
}

// Builds the whole check for a single use; to test many dates against one limit, keep a
// DateLimitCheck instead.
bool DateMatchesLimit(const GenDate& date, const GenDate& limit)
{
    return DateLimitCheck(limit).Accepts(date);
}

} // namespace kestrin
