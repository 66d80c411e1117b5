#pragma once

// The date questions that windows and reports share: is a year, month and
// day a valid date part; can two people have been partners, or a person the
// child of two parents; how old was somebody at an event; how many days lie
// between two dates; and the short texts of ages, life dates and today.
//
// Dates in different calendars are compared through their day numbers, so a
// date without a day number (an unknown calendar code, a Persian year outside
// its table) counts as missing. Nothing here changes the store; a question
// that cannot be answered gets a neutral answer (true for plausibility, no age,
// -1 days, an empty text).

#include "model/record_store.h"
#include "model/vital_dates.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

class Clock;

// Results of ValidateDateParts, in the order the tests are made.
namespace datecheck {
inline constexpr int32_t Valid = 0;
inline constexpr int32_t YearNegative = -28;
inline constexpr int32_t YearTooBig = -25;
inline constexpr int32_t NoYear = -21;
inline constexpr int32_t NoMonth = -22;
inline constexpr int32_t MonthTooBig = -24;
inline constexpr int32_t MonthNegative = -27;
inline constexpr int32_t DaysTooBig = -23;
inline constexpr int32_t DaysNegative = -26;
// Not a result of ValidateDateParts: the date editor's own test that a range
// with an end has a start.
inline constexpr int32_t NoStartDate = -29;

// The largest year a date part may have.
inline constexpr int32_t MaxYear = 6000;
} // namespace datecheck

// 0 when year, month and day form a valid date part in the calendar, else the
// negative code of the first rule broken. A part without a year (all three 0)
// and a part with a year alone, or a year and month alone, are valid. The
// day is tested against 31, never against the length of its month.
int32_t ValidateDateParts(int32_t year, int32_t month, int32_t day, int32_t calendar);

// Which part of a date a validation message is about.
enum class DatePartRole { Single, Start, End };

// The reason text of a code of ValidateDateParts (or datecheck::NoStartDate)
// in the user's language; empty for 0 and for codes that are none of these.
std::string DatePartsErrorText(int32_t code);
// The message the date editor shows: the heading of the part, a colon, a line
// feed and the reason text. Empty for 0 and unknown codes.
std::string DatePartsErrorMessage(DatePartRole role, int32_t code);

// A number typed into a day, month or year field. Blanks around it are
// ignored; a text that is not a whole number counts as 0. A number beyond the
// 32-bit range becomes the largest (or smallest) 32-bit number, so that the
// validation refuses it as too big (or negative) instead of seeing the value
// a wrapped-around number would have.
int32_t ReadDatePartNumber(std::string_view text);

// False when the two people's lives cannot overlap: one was born after the
// other died. Missing dates never make the test fail.
bool CheckPartnerDates(const RecordStore& store, RecordId firstId, RecordId secondId);
// The same with the dates from BuildBirthDeathMaps; a person without an entry
// has no date.
bool CheckPartnerDatesFromMaps(RecordId firstId, RecordId secondId, const DateMap& birthMap,
                               const DateMap& deathMap);

// False when the child's birth or death does not fit the birth and death of
// either parent (a parent under 5 or over 100 at the birth, a child born more
// than a year after a parent's death, and the like); false for no link.
bool CheckChildDates(const RecordStore& store, const GenChild* link);
bool CheckChildDatesFromMaps(const GenChild* link, const DateMap& birthMap,
                             const DateMap& deathMap);

// The same two tests on dates the caller has looked up (an empty date for a
// person without one, or for a missing person).
bool PartnerDatesOverlap(const GenDate& firstBirth, const GenDate& firstDeath,
                         const GenDate& secondBirth, const GenDate& secondDeath);
bool ChildDatesFitParents(const GenDate& childBirth, const GenDate& childDeath,
                          const GenDate& parent1Birth, const GenDate& parent1Death,
                          const GenDate& parent2Birth, const GenDate& parent2Death);

// An age in whole years with how exact it is.
struct DateAge
{
    static constexpr int32_t Exact = 0;
    static constexpr int32_t Approximate = 1;
    static constexpr int32_t NoAge = -1;

    int32_t Years = 0;
    int32_t Grade = NoAge;

    friend bool operator==(const DateAge&, const DateAge&) = default;
};

// The age from the first date to the second. No age when either date lacks a
// day number or a start year, when the second is before the first, when
// either is a dual date with a second reading, and, unless ranges are
// allowed, when either is a range with an end. A range counts at its middle
// day and is never exact. Exact needs two exact dates with month and day.
DateAge CalcAgeInYears(const GenDate& first, const GenDate& second, bool rangesAllowed);

// The number of days between the two dates in either order, or -1 when the
// distance is not known (the same dates as for an age make it unknown).
int32_t DaysBetweenDates(const GenDate& first, const GenDate& second, bool rangesAllowed);
// The day from which DaysBetweenDates measures a date, or 0 when the date
// gives no distance; for two dates that give one, DaysBetweenDates is the
// difference of their days. For indexes of dates by distance.
int32_t IntervalDayNumber(const GenDate& date, bool rangesAllowed);

// The age from the first date to the second as a text: "42", "<1", with the
// estimated mark in front ("Est.42") when the age is approximate or either
// date is a substitute; empty when there is no age.
std::string FormatAgeText(const GenDate& first, const GenDate& second);
// The age at an event that may be a range: the age at each end, "?" for an
// end without an age, joined by " - "; for any other event FormatAgeText.
std::string FormatAgeToRangeText(const GenDate& birth, const GenDate& event);
// A person's age at an event: a single date gives the age, a range the ages
// at its two ends, a dual date none.
std::string AgeAtEventText(const GenDate& birth, const GenDate& event);

// The person's age at death.
std::string FormatAgeAtDeath(const RecordStore& store, RecordId personId);
// The owner's age at a personal fact: the age at death for the death group,
// nothing for the birth itself, nothing for a christening or baptism that
// stands in for the birth, nothing for a dual date.
std::string FormatAgeAtPersonFact(const RecordStore& store, const GenFact& fact);
// The person's age at a fact of a family.
std::string FormatAgeAtFamilyFact(const RecordStore& store, const GenFact& fact, RecordId personId);

// The ages of the prime and the partner at the start of the union and the
// length of the union, which ends at its end date or at the first partner's
// death, whichever is earlier (a union ended by a death is marked estimated).
// False, and the texts are left alone, when the family does not exist.
bool FormatMarriageAges(const RecordStore& store, std::string& primeAge, std::string& partnerAge,
                        std::string& unionLength, RecordId familyId);

// "b: 12 Jan 1900 d: 3 Mar 1960" (the words from the text tables). A date
// that is not set is left out; with neither date the text is empty. Style 2
// gives HTML, any other style plain text. Pass an empty date for an absent one.
std::string FormatPersonLifeDates(const RecordStore& store, RecordId personId, int style);
std::string FormatLifeDates(const GenDate& birth, const GenDate& death, int style);

// Today from the given clock as "5 March 2016", or with the time as
// "3:07:09 pm, 5 March 2016", with the program's own month names.
std::string CurrentDateTimeText(const Clock& clock, bool withTime);

// ---- Date limits ----------------------------------------------------------
//
// A date limit of the search and of the who-where-when report: a single
// date, or a range whose two ends each have a modifier. Its start part
// gives the start limit; a range's end part gives the end limit (a dual
// date's second part counts for nothing). A limit whose sort value is 0 is
// unset. Circa and Estimated limits restrict nothing.

// The nine tests a pair of limits can make on a date D, with S the start and
// E the end limit; circa(X) and after(X) are X with the start modifier set
// to Circa or After.
enum class DateLimitTest : uint8_t {
    AcceptAll,          // no usable start limit
    WithinExact,        // circa(S) <= D < after(S): the day, month or year S names
    StartToAfterEnd,    // S <= D <= after(E)
    StartToEnd,         // S <= D <= E
    OnOrAfterStart,     // D >= S
    OnOrBeforeStart,    // D <= S
    OnOrBeforeAfterEnd, // D <= after(E)
    OnOrBeforeEnd,      // D <= E
    OutsideRange,       // D <= S or D >= E (Before S to After E)
};

// The test a start and an end limit call for.
DateLimitTest ChooseDateLimitTest(const GenDate& startLimit, const GenDate& endLimit);

// The limits and test of one date limit, worked out once for many dates.
class DateLimitCheck
{
  public:
    explicit DateLimitCheck(const GenDate& limit);

    DateLimitTest Test() const { return test_; }
    const GenDate& StartLimit() const { return start_; }
    const GenDate& EndLimit() const { return end_; }
    bool HasStartLimit() const { return start_.IsSet(); }
    // The verdict on a date; an unset date is compared by its sort value 0.
    bool Accepts(const GenDate& date) const;

  private:
    GenDate start_;
    GenDate end_;
    DateLimitTest test_ = DateLimitTest::AcceptAll;
    int32_t circaStart_ = 0;
    int32_t afterStart_ = 0;
    int32_t afterEnd_ = 0;
};

// Whether a date satisfies a date limit. There is no rule for a missing date:
// it is compared by its sort value 0 like any other.
bool DateMatchesLimit(const GenDate& date, const GenDate& limit);

} // namespace kestrin
