/*
 * Converts dates of ten calendar codes to and from one running day number, and supplies month and
 * weekday names. DateValToDayNumber picks a conversion by calendar code, runs it on 64-bit values
 * and passes the result through CheckedDayNumber, so that 0 means no day; DayNumberToDate takes
 * the reverse path. The conversions come in pairs that must stay inverses of each other, so a
 * constant changed in one direction has to change in the other too. The names live in one shared,
 * replaceable table that starts out in English.
 */
#include "model/calendar.h"

#include "model/code_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kestrin {

namespace {

// All arithmetic runs on 64-bit integers so that no year, month or day a
// file may hold can overflow; results are range-checked at the end. Floor
// division keeps the formulas continuous where an argument turns negative
// and agrees with truncation wherever the arguments are positive.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // C++ division truncates toward zero, so a remainder with operands of opposite signs means the
    // quotient is one too high: -1 / 4 gives 0 and is lowered to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t FloorMod(int64_t a, int64_t b)
{
    // For a positive b the result lies in 0..b-1 even when a is negative: FloorMod(-1, 7) is -1 +
    // 7 = 6. Callers use it directly as a position in a cycle.
    return a - FloorDiv(a, b) * b;
}

int32_t CheckedDayNumber(int64_t n)
{
    // The range test has to precede the narrowing cast, or a huge 64-bit result could wrap into a
    // plausible day number.
    return (n >= 1 && n <= MaxDayNumber) ? static_cast<int32_t>(n) : 0;
}

// Years before 1 of the Gregorian and Julian calendars are numbered without
// a year 0 (-1 is 1 BC); the formulas work on the astronomical year (0 is 1 BC).
int64_t ToAstronomicalYear(int64_t year)
{
    // Year -1 becomes 0 and -4 becomes -3. A year 0 passes unchanged and so means the same year as
    // -1.
    return year < 0 ? year + 1 : year;
}

int32_t FromAstronomicalYear(int64_t year)
{
    return static_cast<int32_t>(year <= 0 ? year - 1 : year);
}

// ---- Gregorian ------------------------------------------------------------

int64_t GregorianToDay(int64_t astroYear, int64_t month, int64_t day)
{
    int64_t a = astroYear + 4800;
    int64_t k = 0;
    // The year is counted from March, which puts the leap day at its very end, where it shifts no
    // other month. January and February become months 10 and 11 of the year before. Month 0 works
    // out as December of the year before, because no month check is made here.
    if (month > 2) {
        k = month - 3;
    } else {
        k = month + 9;
        a -= 1;
    }
    // Whole centuries and the years within them are scaled separately, which drops the leap day in
    // three centuries out of four. (153 * k + 2) / 5 is the number of days before month k: 0, 31,
    // 61, 92 and so on. 1 January 2000 gives 2447124 + 36159 + 306 + 1 - 32045 = 2451545.
    return FloorDiv(146097 * FloorDiv(a, 100), 4) + FloorDiv(1461 * FloorMod(a, 100), 4) +
           FloorDiv(153 * k + 2, 5) + day - 32045;
}

// Shared last step of the Gregorian and Julian conversions back.
void DayMonthYearFromE(int64_t e, int64_t& astroYear, int32_t& month, int32_t& day)
{
    // The inner quotient is the zero-based day of a year that starts in March. For 1 January 2000
    // it is 306, so h is 1532 = 10 * 153 + 2, which yields month (10 + 2) mod 12 + 1 = 1 and day 2
    // / 5 + 1 = 1.
    const int64_t h = 5 * FloorDiv(FloorMod(e, 1461), 4) + 2;
    day = static_cast<int32_t>(FloorDiv(FloorMod(h, 153), 5) + 1);
    month = static_cast<int32_t>(FloorMod(FloorDiv(h, 153) + 2, 12) + 1);
    // Needs the month found above: the last term is 1 for January and February, which the
    // March-based count still places in the year before, and 0 for the other months.
    astroYear = FloorDiv(e, 1461) - 4716 + FloorDiv(14 - month, 12);
}

void DayToGregorian(int64_t n, int64_t& astroYear, int32_t& month, int32_t& day)
{
    // g is the number of days by which the Gregorian calendar has drawn away from the Julian one
    // at day n. Adding it lets the Julian last step finish the work. Day 2451545 gives 68 * 3 / 4
    // - 38 = 13.
    const int64_t g = FloorDiv(FloorDiv(4 * n + 274277, 146097) * 3, 4) - 38;
    const int64_t e = 4 * (n + 1401 + g) + 3;
    DayMonthYearFromE(e, astroYear, month, day);
}

bool IsGregorianLeap(int64_t astroYear)
{
    return (FloorMod(astroYear, 4) == 0 && FloorMod(astroYear, 100) != 0) ||
           FloorMod(astroYear, 400) == 0;
}

// ---- Julian ---------------------------------------------------------------

int64_t JulianToDay(int64_t astroYear, int64_t month, int64_t day)
{
    int64_t y = astroYear;
    int64_t m = month;
    // January and February count as months 13 and 14 of the year before, so that the leap day
    // closes the counted year.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    // floor(365.25 x) exactly, and the classic 30.6001 factor that keeps
    // floor() away from the rounding edge of 30.6 x.
    return FloorDiv(1461 * (y + 4716), 4) +
           static_cast<int64_t>(std::floor(30.6001 * static_cast<double>(m + 1))) + day - 1524;
}

void DayToJulian(int64_t n, int64_t& astroYear, int32_t& month, int32_t& day)
{
    DayMonthYearFromE(4 * (n + 1401) + 3, astroYear, month, day);
}

// ---- Hebrew ---------------------------------------------------------------

bool IsHebrewLeap(int64_t year)
{
    // Seven years in every 19 are leap. Year 5784 gives 40489 mod 19 = 0 and has 13 months; 5785
    // gives 7 and has 12.
    return FloorMod(7 * year + 1, 19) < 7;
}

int64_t HebrewElapsedDays(int64_t year)
{
    // 19 years hold 235 months, so this is the number of whole months before the year begins.
    const int64_t months = FloorDiv(235 * year - 234, 19);
    // A lunar month is 29 days and 13753 parts, with 25920 parts to the day. Counting in whole
    // parts keeps the sum exact over thousands of years.
    const int64_t parts = 12084 + 13753 * months;
    int64_t days = 29 * months + FloorDiv(parts, 25920);
    // Moves a new year off Sunday, Wednesday and Friday. For 5784, days is 2112205 and 3 * 2112206
    // mod 7 is 1, a Friday, so the year starts one day later, on day 347998 + 2112206 = 2460204.
    if (FloorMod(3 * (days + 1), 7) < 3)
        days += 1;
    return days;
}

int64_t HebrewNewYear(int64_t year)
{
    const int64_t previous = HebrewElapsedDays(year - 1);
    const int64_t current = HebrewElapsedDays(year);
    const int64_t next = HebrewElapsedDays(year + 1);
    int64_t correction = 0;
    // Keeps year lengths to 353, 354, 355, 383, 384 or 385 days. A year that would last 356 days
    // starts two days later, and one that follows a year of 382 days starts a day later to stretch
    // that year to 383. The neighbouring years are therefore needed as well.
    if (next - current == 356)
        correction = 2;
    else if (current - previous == 382)
        correction = 1;
    return 347998 + current + correction;
}

int32_t HebrewMonthsInYear(int64_t year)
{
    return IsHebrewLeap(year) ? 13 : 12;
}

int64_t HebrewMonthLength(int64_t year, int64_t month, int64_t yearLength)
{
    switch (month) {
    case 2:
    case 4:
    case 6:
    case 10:
    case 13:
        return 29;
    case 12:
        return IsHebrewLeap(year) ? 30 : 29;
    // Months 8 and 9 absorb the variation in year length. The last digit is enough to tell the
    // cases apart: 355 and 385 lengthen month 8, 353 and 383 shorten month 9.
    case 8:
        return yearLength % 10 == 5 ? 30 : 29;
    case 9:
        return yearLength % 10 == 3 ? 29 : 30;
    default:
        return 30;
    }
}

// Day number of the first day of a month of a year; the year runs from
// month 7 (Tishri) to its last month and then from 1 to 6.
int64_t HebrewMonthStart(int64_t year, int64_t month)
{
    const int64_t newYear = HebrewNewYear(year);
    const int64_t yearLength = HebrewNewYear(year + 1) - newYear;
    const int64_t lastMonth = HebrewMonthsInYear(year);
    int64_t n = newYear;
    if (month >= 7) {
        for (int64_t m = 7; m < month; ++m)
            n += HebrewMonthLength(year, m, yearLength);
    } else {
        // Months 1 to 6 come after the whole first half, including month 13 in a leap year, so
        // their start depends on the leap rule of this same year.
        for (int64_t m = 7; m <= lastMonth; ++m)
            n += HebrewMonthLength(year, m, yearLength);
        for (int64_t m = 1; m < month; ++m)
            n += HebrewMonthLength(year, m, yearLength);
    }
    return n;
}

int64_t HebrewToDay(int64_t year, int64_t month, int64_t day)
{
    // The month must be checked first, since month 13 exists only in leap years. The 0 returned
    // becomes "no day" in the caller. The day itself is not checked and may run past the month's
    // end.
    if (month < 1 || month > HebrewMonthsInYear(year))
        return 0;
    return HebrewMonthStart(year, month) + day - 1;
}

void DayToHebrew(int64_t n, int64_t& year, int32_t& month, int32_t& day)
{
    // The quotient uses the mean year of 35975351 / 98496, about 365.2468 days, and is only an
    // estimate. The two loops settle on the year whose first day is at or before n and whose
    // successor starts after n.
    int64_t y = FloorDiv((n - 347996) * 98496, 35975351) - 1;
    while (HebrewNewYear(y) > n)
        --y;
    while (HebrewNewYear(y + 1) <= n)
        ++y;
    const int64_t yearLength = HebrewNewYear(y + 1) - HebrewNewYear(y);
    const int64_t lastMonth = HebrewMonthsInYear(y);
    // The year has two runs of month numbers, 7 to the last and then 1 to 6. Choosing the run
    // first lets the loop below simply count upward.
    int64_t m = n >= HebrewMonthStart(y, 1) ? 1 : 7;
    int64_t start = HebrewMonthStart(y, m);
    // Stop at the year's last month (6 or the last of Tishri's half), so a
    // day can never land in a month the year does not have.
    const int64_t stopMonth = m == 1 ? 6 : lastMonth;
    while (m < stopMonth && start + HebrewMonthLength(y, m, yearLength) <= n) {
        start += HebrewMonthLength(y, m, yearLength);
        ++m;
    }
    year = y;
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(n - start + 1);
}

// ---- French Revolutionary ---------------------------------------------------

int64_t FrenchToDay(int64_t year, int64_t month, int64_t day)
{
    // The last term is 1 only for month 0, which together with the month term below makes it month
    // 13 of the year before.
    const int64_t a = year + 6504 - FloorDiv(13 - month, 13);
    const int64_t g = FloorDiv(FloorDiv(a + 396, 100) * 3, 4) - 51;
    // Twelve months of 30 days are followed by the short month 13, and g takes out century leap
    // days. Day 1 of month 1 of year 1 gives 2375951 - 111 - 0 = 2375840. Years 3, 7 and 11 have
    // 366 days.
    return FloorDiv(1461 * a, 4) + 30 * FloorMod(month + 12, 13) + (day - 1) - 111 - g;
}

void DayToFrench(int64_t n, int64_t& year, int32_t& month, int32_t& day)
{
    const int64_t g = FloorDiv(FloorDiv(4 * n + 578797, 146097) * 3, 4) - 51;
    const int64_t e = 4 * (n + 111 + g) + 3;
    // q is the zero-based day of the year, 0 to 365. Dividing by 30 gives the month directly, and
    // 360 onward falls in month 13.
    const int64_t q = FloorDiv(FloorMod(e, 1461), 4);
    day = static_cast<int32_t>(FloorMod(q, 30) + 1);
    month = static_cast<int32_t>(FloorMod(FloorDiv(q, 30), 13) + 1);
    year = FloorDiv(e, 1461) - 6504 + FloorDiv(13 - month, 13);
}

// ---- Coptic -----------------------------------------------------------------

int64_t CopticToDay(int64_t year, int64_t month, int64_t day)
{
    const int64_t a = year + 4996 - FloorDiv(13 - month, 13);
    // The French scheme without a century correction, so every fourth year is leap: year 3 has 366
    // days. Day 1 of month 1 of year 1 gives 1825154 - 124 = 1825030.
    return FloorDiv(1461 * a, 4) + 30 * FloorMod(month + 12, 13) + (day - 1) - 124;
}

void DayToCoptic(int64_t n, int64_t& year, int32_t& month, int32_t& day)
{
    const int64_t e = 4 * (n + 124) + 3;
    const int64_t q = FloorDiv(FloorMod(e, 1461), 4);
    day = static_cast<int32_t>(FloorMod(q, 30) + 1);
    month = static_cast<int32_t>(FloorMod(FloorDiv(q, 30), 13) + 1);
    year = FloorDiv(e, 1461) - 4996 + FloorDiv(13 - month, 13);
}

// ---- Islamic ----------------------------------------------------------------

int64_t IslamicToDay(int64_t year, int64_t month, int64_t day)
{
    // ceiling(29.5 (m - 1)) in integers
    const int64_t monthDays = FloorDiv(59 * (month - 1) + 1, 2);
    // The years follow a 30-year cycle with 11 leap days, 30 * 354 + 11 = 10631 days in all, the
    // divisor DayToIslamic uses for its first estimate. Day 1 of year 1 gives 1 + 1948438 =
    // 1948439.
    return day + monthDays + 354 * (year - 1) + FloorDiv(11 * year + 3, 30) + 1948438;
}

void DayToIslamic(int64_t n, int64_t& year, int32_t& month, int32_t& day)
{
    int64_t y = FloorDiv(30 * (n - 1948439) + 10646, 10631);
    while (IslamicToDay(y, 1, 1) > n)
        --y;
    while (IslamicToDay(y + 1, 1, 1) <= n)
        ++y;
    // ceiling((n - start - 29) / 29.5) = ceiling(2 (n - start - 29) / 59)
    const int64_t x = 2 * (n - IslamicToDay(y, 1, 1) - 29);
    // The cap matters on the last day of a 355-day year: x is 2 * (354 - 29) = 650, which rounds
    // up to 12 and would give month 13. It is day 30 of month 12.
    const int64_t m = std::min<int64_t>(12, -FloorDiv(-x, 59) + 1);
    year = y;
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(n - IslamicToDay(y, m, 1) + 1);
}

// ---- Persian ----------------------------------------------------------------

constexpr int64_t PersianFirstYear = -1096;
// Must stay at least two below the table's last bound, because the length of month 12 and the
// search in DayToPersian also ask for the following year: 2327 is still below 2328.
constexpr int64_t PersianLastYear = 2326;

struct PersianSpan
{
    // Exclusive upper bound. The rows must be in ascending order, since the first one whose bound
    // exceeds the year is taken.
    int64_t YearsBelow;
    int64_t Offset;
};

// Each span keeps the leap years of the arithmetic calendar in step with
// the observed equinoxes over its years.
constexpr std::array<PersianSpan, 12> PersianSpans = {{
    {-708, 1108},
    {-221, 1047},
    {-3, 984},
    {6, 1249},
    {394, 952},
    {720, 891},
    {786, 930},
    {1145, 866},
    {1635, 869},
    {1701, 844},
    {1866, 848},
    {2328, 852},
}};

// S(y): the day before the first day of year y. Only called for years below
// the last span's bound. The division truncates toward zero on purpose: the
// span offsets were fitted with it.
int64_t PersianYearBase(int64_t year)
{
    for (size_t row = 0; row < PersianSpans.size(); ++row) {
        if (PersianSpans[row].YearsBelow > year) {
            int64_t s = 1947954 + 365 * year + (PersianSpans[row].Offset + 303 * year) / 1250;
            // For the years of these three rows the sum before the division is negative, so
            // truncation rounds it up, and the extra day makes up for that. Year -4 gives (984 -
            // 1212) / 1250 = 0, then -1.
            if (row < 3)
                s -= 1;
            return s;
        }
    }
    return 0;
}

int64_t PersianMonthLength(int64_t year, int64_t month)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    // The first eleven months take 6 * 31 + 5 * 30 = 336 days, so the last gets the remaining 29
    // or 30. Year 1403 runs 2460755 - 2460389 = 366 days, which leaves 30.
    return (PersianYearBase(year + 1) - PersianYearBase(year)) - 336;
}

int64_t PersianMonthOffset(int64_t month)
{
    // days of months 1 .. month-1
    return month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7);
}

int64_t PersianToDay(int64_t year, int64_t month, int64_t day)
{
    if (year < PersianFirstYear || year > PersianLastYear || month < 1 || month > 12)
        return 0;
    return PersianYearBase(year) + 1 + PersianMonthOffset(month) + day - 1;
}

bool DayToPersian(int64_t n, int64_t& year, int32_t& month, int32_t& day)
{
    // Clamping keeps each PersianYearBase call inside the table, which returns 0 beyond its last
    // bound. The guess drifts because years average more than 365 days; the loops correct it in
    // either direction.
    int64_t y = std::clamp(FloorDiv(n - 1947954, 365), PersianFirstYear, PersianLastYear);
    while (y >= PersianFirstYear && PersianYearBase(y) + 1 > n)
        --y;
    if (y < PersianFirstYear)
        return false;
    while (y <= PersianLastYear && PersianYearBase(y + 1) + 1 <= n)
        ++y;
    // Reached when n lies after the last day of the last supported year. The outputs are not yet
    // written, and DayNumberToDate zeroes them.
    if (y > PersianLastYear)
        return false;
    int64_t rest = n - (PersianYearBase(y) + 1);
    int64_t m = 1;
    while (m < 12 && rest >= PersianMonthLength(y, m)) {
        rest -= PersianMonthLength(y, m);
        ++m;
    }
    year = y;
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(rest + 1);
    return true;
}

// ---- Indian National --------------------------------------------------------

// The Saka year y runs from 1 Caitra of the Gregorian year y + 78. The
// proleptic Gregorian leap rule is used in both directions, so every day
// converts there and back.
int64_t IndianToDay(int64_t year, int64_t month, int64_t day)
{
    const int64_t g = year + 78; // astronomical Gregorian year
    const bool leap = IsGregorianLeap(g);
    const int64_t start = GregorianToDay(g, 3, leap ? 21 : 22);
    const int64_t caitra = leap ? 31 : 30;
    if (month == 1)
        return start + day - 1;
    // Months 2 to 6 have 31 days and months 7 to 12 have 30. The min stops the 31-day count at
    // five months, so month 8 starts 5 * 31 + 30 = 185 days after the end of month 1.
    return start + caitra + 31 * std::min<int64_t>(month - 2, 5) +
           (month >= 8 ? 30 * (month - 7) : 0) + day - 1;
}

void DayToIndian(int64_t n, int64_t& year, int32_t& month, int32_t& day)
{
    int64_t g = 0;
    int32_t gm = 0;
    int32_t gd = 0;
    DayToGregorian(n, g, gm, gd);
    int64_t y = g - 78;
    int64_t t = n - GregorianToDay(g, 1, 1);
    const int64_t caitra = IsGregorianLeap(g) ? 31 : 30;
    // 1 Caitra is the 81st day of every Gregorian year (22 March, or
    // 21 March in a leap year).
    if (t < 80) {
        // The day belongs to the Saka year begun in the Gregorian year before. The caitra added
        // here is taken off again below, so using this year's leap rule does no harm. 1 January
        // has t = 0 and ends as 100, which is month 10, day 11.
        y -= 1;
        t += caitra + 335;
    }
    t -= 80;
    year = y;
    if (t < caitra) {
        month = 1;
        day = static_cast<int32_t>(t + 1);
        return;
    }
    t -= caitra;
    // 155 is the five 31-day months 2 to 6; whatever is left falls in the 30-day months from 7 on.
    if (t < 155) {
        month = static_cast<int32_t>(t / 31 + 2);
        day = static_cast<int32_t>(t % 31 + 1);
        return;
    }
    t -= 155;
    month = static_cast<int32_t>(t / 30 + 7);
    day = static_cast<int32_t>(t % 30 + 1);
}

// ---- Names ------------------------------------------------------------------

using NameList = std::vector<std::string>;

struct MonthNames
{
    NameList Long;
    NameList Short;
};

// Index 0 to 7 for the calendars of those codes; 8 for codes 8, 9 and any
// other code.
constexpr size_t GenericNamesIndex = 8;

std::array<MonthNames, 9> EnglishMonthNames()
{
    const NameList gregorianLong = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};
    const NameList gregorianShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return {{
        {gregorianLong, gregorianShort},
        {gregorianLong, gregorianShort},
        {{"Nisan", "Iyar", "Sivan", "Tammuz", "Av", "Elul", "Tishri", "Heshvan", "Kislev", "Tevet",
          "Shevat", "Adar I", "Adar II"},
         {"Nis", "Iya", "Siv", "Tam", "Av", "Elu", "Tis", "Hes", "Kis", "Tev", "She", "Ad1",
          "Ad2"}},
        {{"Vendemiaire", "Brumaire", "Frimaire", "Nivose", "Pluviose", "Ventose", "Germinal",
          "Floreal", "Prairial", "Messidor", "Thermidor", "Fructidor", "Sansculottides"},
         {"Vend", "Brum", "Frim", "Nivo", "Pluv", "Vent", "Germ", "Flor", "Prai", "Mess", "Ther",
          "Fruc", "Comp"}},
        {{"Muharram", "Safar", "Rabi` al-Awal", "Rabi` al-Thaani", "Jumada al-Awal",
          "Jumada al-Thaani", "Rajab", "Sha`ban", "Ramadan", "Shawwal", "Dhu al-Q`adah",
          "Dhu al-Hijjah"},
         {"Muh", "Saf", "Rb1", "Rb2", "Jm1", "Jm2", "Rjb", "Shb", "Ram", "Shw", "Qad", "Hij"}},
        {{"Farvardin", "Ordibehesht", "Khordad", "Tir", "Mordad", "Shahrivar", "Mehr", "Aban",
          "Azar", "Day", "Bahman", "Esfand"},
         {"Far", "Ord", "Kho", "Tir", "Mor", "Sha", "Mer", "Aba", "Aza", "Day", "Bah", "Esf"}},
        {{"Caitra", "Vaisakha", "Juaistha", "Asadha", "Sravana", "Bhadra", "Ashvina", "Kartika",
          "Agrahayana", "Pausa", "Magna", "Phalguna"},
         {"Cha", "Vai", "Jua", "Asa", "Sra", "Bha", "Ash", "Kar", "Agr", "Pau", "Mag", "Pha"}},
        {{"Thoth", "Paophi", "Athyr", "Cohiac", "Tybi", "Mesir", "Phanemoth", "Pharmouthi",
          "Pachons", "Payni", "Epiphi", "Mesori"},
         {"Tho", "Pao", "Ath", "Coh", "Tyb", "Mes", "Phn", "Phr", "Pac", "Pay", "Epi", "Mes"}},
        {{"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth",
          "Tenth", "Eleventh", "Twelfth"},
         {"/ 1 /", "/ 2 /", "/ 3 /", "/ 4 /", "/ 5 /", "/ 6 /", "/ 7 /", "/ 8 /", "/ 9 /", "/ 10 /",
          "/ 11 /", "/ 12 /"}},
    }};
}

NameList EnglishWeekdayNames()
{
    return {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
}

struct CalendarNames
{
    std::array<MonthNames, 9> Months = EnglishMonthNames();
    NameList Weekdays = EnglishWeekdayNames();
};

CalendarNames& Names()
{
    // Built in English on first use and then shared by the whole program, so a replaced name shows
    // up in later lookups until ResetCalendarNames runs.
    static CalendarNames names;
    return names;
}

size_t NamesIndex(int32_t calendar)
{
    return (calendar >= 0 && calendar <= 7) ? static_cast<size_t>(calendar) : GenericNamesIndex;
}

std::string MonthText(int32_t year, int32_t month, int32_t calendar, bool longName)
{
    // The year matters only for the Hebrew calendar, where month 13 is valid in leap years alone.
    // This check also keeps month - 1 from going below zero.
    if (month < 1 || month > GetMonthsInYear(year, calendar))
        return std::string(BadMonthText);
    const MonthNames& names = Names().Months[NamesIndex(calendar)];
    const NameList& list = longName ? names.Long : names.Short;
    const size_t index = static_cast<size_t>(month - 1);
    // Coptic and a few others count more months than they name.
    return index < list.size() ? list[index] : std::string(BadMonthText);
}

} // namespace

int32_t DateValToDayNumber(const DateVal& part)
{
    const int64_t y = part.Year;
    const int64_t m = part.Month;
    const int64_t d = part.Day;
    int64_t n = 0;
    // Only the Gregorian and Julian branches shift negative years; the other calendars take the
    // year number as it stands.
    switch (part.Calendar) {
    case codes::CalendarGregorian:
    case codes::CalendarUser:
    case codes::CalendarUnknown:
        n = GregorianToDay(ToAstronomicalYear(y), m, d);
        break;
    case codes::CalendarJulian:
        n = JulianToDay(ToAstronomicalYear(y), m, d);
        break;
    case codes::CalendarHebrew:
        n = HebrewToDay(y, m, d);
        break;
    case codes::CalendarFrench:
        n = FrenchToDay(y, m, d);
        break;
    case codes::CalendarIslamic:
        n = IslamicToDay(y, m, d);
        break;
    case codes::CalendarPersian:
        n = PersianToDay(y, m, d);
        break;
    case codes::CalendarIndian:
        n = IndianToDay(y, m, d);
        break;
    case codes::CalendarCoptic:
        n = CopticToDay(y, m, d);
        break;
    default:
        return 0;
    }
    return CheckedDayNumber(n);
}

bool DayNumberToDate(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day,
                     int32_t calendar)
{
    const int64_t n = dayNumber;
    int64_t y = 0;
    int32_t m = 0;
    int32_t d = 0;
    switch (calendar) {
    case codes::CalendarGregorian:
    case codes::CalendarUser:
    case codes::CalendarUnknown:
        DayToGregorian(n, y, m, d);
        y = FromAstronomicalYear(y);
        break;
    case codes::CalendarJulian:
        DayToJulian(n, y, m, d);
        y = FromAstronomicalYear(y);
        break;
    case codes::CalendarHebrew:
        DayToHebrew(n, y, m, d);
        break;
    case codes::CalendarFrench:
        DayToFrench(n, y, m, d);
        break;
    case codes::CalendarIslamic:
        DayToIslamic(n, y, m, d);
        break;
    case codes::CalendarPersian:
        // The only conversion that can fail, as its table covers a limited span of years.
        if (!DayToPersian(n, y, m, d)) {
            year = month = day = 0;
            return false;
        }
        break;
    case codes::CalendarIndian:
        DayToIndian(n, y, m, d);
        break;
    case codes::CalendarCoptic:
        DayToCoptic(n, y, m, d);
        break;
    default:
        return false;
    }
    year = static_cast<int32_t>(y);
    month = m;
    day = d;
    return true;
}

bool DayNumberToDate(int32_t dayNumber, DateVal& part)
{
    // Starting from the part's own values means an unknown calendar code, which leaves the outputs
    // untouched, writes the same date back.
    int32_t year = part.Year;
    int32_t month = part.Month;
    int32_t day = part.Day;
    const bool found = DayNumberToDate(dayNumber, year, month, day, part.Calendar);
    part.Year = year;
    part.Month = static_cast<int16_t>(month);
    part.Day = static_cast<int16_t>(day);
    return found;
}

int32_t GetMonthsInYear(int32_t year, int32_t calendar)
{
    switch (calendar) {
    case codes::CalendarHebrew:
        return HebrewMonthsInYear(year);
    case codes::CalendarFrench:
        return 13;
    default:
        return 12;
    }
}

std::string GetMonthName(int32_t year, int32_t month, int32_t calendar)
{
    return MonthText(year, month, calendar, true);
}

std::string GetMonthAbbrev(int32_t year, int32_t month, int32_t calendar)
{
    return MonthText(year, month, calendar, false);
}

std::string GetWeekdayName(int32_t dayNumber)
{
    // Day 2451545 gives 2451546 mod 7 = 6, a Saturday. Widening before the + 1 avoids overflow at
    // the largest 32-bit value, and FloorMod keeps the index valid for negative numbers.
    return Names().Weekdays[static_cast<size_t>(FloorMod(static_cast<int64_t>(dayNumber) + 1, 7))];
}

bool SetMonthName(int32_t calendar, int32_t month, bool longName, std::string_view text)
{
    MonthNames& names = Names().Months[NamesIndex(calendar)];
    NameList& list = longName ? names.Long : names.Short;
    // No year is given, so the limit is the length of the list: month 13 can be set for the Hebrew
    // and French calendars only.
    if (month < 1 || static_cast<size_t>(month) > list.size())
        return false;
    list[static_cast<size_t>(month - 1)] = text;
    return true;
}

bool SetWeekdayName(int32_t weekday, std::string_view text)
{
    NameList& list = Names().Weekdays;
    if (weekday < 0 || static_cast<size_t>(weekday) >= list.size())
        return false;
    list[static_cast<size_t>(weekday)] = text;
    return true;
}

void ResetCalendarNames()
{
    // Replaces the whole table at once. Names handed out earlier are copies and keep their text.
    Names() = CalendarNames{};
}

} // namespace kestrin
