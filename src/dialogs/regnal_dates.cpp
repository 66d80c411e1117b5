/*
 * Converts a day, month and regnal year of an English reign into a calendar date.
 * ConvertRegnalSelection picks the table row that says when the regnal year starts,
 * ConvertRegnalDate works out the year and checks it, and the selection function turns the outcome
 * into a message or into a text with a GenDate. Failures travel as special values in the
 * conversion's Year, so Year has to be tested against them before it is used as a number. For
 * dates before 1752 two year counts are in play: the tables and the stored date count from 1
 * January, the displayed year from 25 March.
 */
#include "dialogs/regnal_dates.h"

#include "model/calendar.h"
#include "model/code_tables.h"

#include <cstdio>
#include <tuple>

namespace kestrin {

const std::array<ReignRow, ReignCount> ReignTable = {{
    {0, "WILLIAM_I", "William I", 14, 10, 1066, 9, 9, 1087, "The Conqueror",
     "<b>William I</b><br>Born c. 1028, Falaise, Normandy<br>Died 9 Sep 1087, Rouen"},
    {1, "WILLIAM_II", "William II", 9, 9, 1087, 2, 8, 1100, "Rufus",
     "<b>William II</b><br>Born c. 1056, Normandy<br>Died 2 Aug 1100, the New Forest"},
    {2, "HENRY_I", "Henry I", 2, 8, 1100, 1, 12, 1135, "Beauclerc",
     "<b>Henry I</b><br>Born c. 1068, Selby<br>Died 1 Dec 1135, Lyons-la-Foret"},
    {3, "STEPHEN", "Stephen", 1, 12, 1135, 25, 10, 1154, "Stephen of Blois",
     "<b>Stephen</b><br>Born c. 1092, Blois<br>Died 25 Oct 1154, Dover"},
    {4, "HENRY_II", "Henry II", 25, 10, 1154, 6, 7, 1189, "Curtmantle",
     "<b>Henry II</b><br>Born 5 Mar 1133, Le Mans<br>Died 6 Jul 1189, Chinon"},
    {5, "RICHARD_I", "Richard I", 6, 7, 1189, 6, 4, 1199, "The Lionheart",
     "<b>Richard I</b><br>Born 8 Sep 1157, Oxford<br>Died 6 Apr 1199, Chalus"},
    {6, "JOHN", "John", 6, 4, 1199, 19, 10, 1216, "Lackland",
     "<b>John</b><br>Born 24 Dec 1166, Oxford<br>Died 19 Oct 1216, Newark"},
    {7, "HENRY_III", "Henry III", 19, 10, 1216, 16, 11, 1272, "Henry of Winchester",
     "<b>Henry III</b><br>Born 1 Oct 1207, Winchester<br>Died 16 Nov 1272, Westminster"},
    {8, "EDWARD_I", "Edward I", 16, 11, 1272, 7, 7, 1307, "Longshanks",
     "<b>Edward I</b><br>Born 17 Jun 1239, Westminster<br>Died 7 Jul 1307, Burgh by Sands"},
    {9, "EDWARD_II", "Edward II", 7, 7, 1307, 25, 1, 1327, "Edward of Caernarfon",
     "<b>Edward II</b><br>Born 25 Apr 1284, Caernarfon<br>Died 21 Sep 1327, Berkeley Castle"},
    {10, "EDWARD_III", "Edward III", 25, 1, 1327, 21, 6, 1377, "Edward of Windsor",
     "<b>Edward III</b><br>Born 13 Nov 1312, Windsor<br>Died 21 Jun 1377, Sheen"},
    {11, "RICHARD_II", "Richard II", 21, 6, 1377, 29, 9, 1399, "Richard of Bordeaux",
     "<b>Richard II</b><br>Born 6 Jan 1367, Bordeaux<br>Died c. 14 Feb 1400, Pontefract Castle"},
    {12, "HENRY_IV", "Henry IV", 29, 9, 1399, 20, 3, 1413, "Bolingbroke",
     "<b>Henry IV</b><br>Born c. Apr 1367, Bolingbroke Castle<br>Died 20 Mar 1413, Westminster"},
    {13, "HENRY_V", "Henry V", 20, 3, 1413, 31, 8, 1422, "Victor of Agincourt",
     "<b>Henry V</b><br>Born 16 Sep 1386, Monmouth<br>Died 31 Aug 1422, Vincennes"},
    {14, "HENRY_VI", "Henry VI", 31, 8, 1422, 4, 3, 1461, "First reign",
     "<b>Henry VI</b><br>Born 6 Dec 1421, Windsor<br>Died 21 May 1471, Tower of London"},
    {15, "EDWARD_IV", "Edward IV", 4, 3, 1461, 9, 4, 1483, "First Yorkist king",
     "<b>Edward IV</b><br>Born 28 Apr 1442, Rouen<br>Died 9 Apr 1483, Westminster"},
    {16, "EDWARD_V", "Edward V", 9, 4, 1483, 25, 6, 1483, "A Prince in the Tower",
     "<b>Edward V</b><br>Born 2 Nov 1470, Westminster<br>Died c. 1483, probably the Tower of "
     "London"},
    {17, "RICHARD_III", "Richard III", 25, 6, 1483, 22, 8, 1485, "Last Plantagenet king",
     "<b>Richard III</b><br>Born 2 Oct 1452, Fotheringhay<br>Died 22 Aug 1485, Bosworth Field"},
    {18, "HENRY_VII", "Henry VII", 22, 8, 1485, 22, 4, 1509, "First Tudor king",
     "<b>Henry VII</b><br>Born 28 Jan 1457, Pembroke Castle<br>Died 21 Apr 1509, Richmond Palace"},
    {19, "HENRY_VIII", "Henry VIII", 22, 4, 1509, 28, 1, 1547, "Bluff King Hal",
     "<b>Henry VIII</b><br>Born 28 Jun 1491, Greenwich<br>Died 28 Jan 1547, Whitehall"},
    {20, "EDWARD_VI", "Edward VI", 28, 1, 1547, 6, 7, 1553, "The boy king",
     "<b>Edward VI</b><br>Born 12 Oct 1537, Hampton Court<br>Died 6 Jul 1553, Greenwich"},
    {21, "JANE", "Jane", 10, 7, 1553, 19, 7, 1553, "The Nine Days' Queen",
     "<b>Lady Jane Grey</b><br>Born c. 1537, Bradgate Park<br>Died 12 Feb 1554, Tower of London"},
    {22, "MARY_I", "Mary I", 19, 7, 1553, 25, 7, 1554, "Reigned alone at first",
     "<b>Mary I</b><br>Born 18 Feb 1516, Greenwich<br>Died 17 Nov 1558, St James's Palace"},
    {23, "PHILIP_AND_MARY", "Philip and Mary", 25, 7, 1554, 17, 11, 1558, "Joint reign",
     "<b>Philip</b><br>Born 21 May 1527, Valladolid<br>Died 13 Sep 1598, El Escorial"},
    {24, "ELIZABETH_I", "Elizabeth I", 17, 11, 1558, 24, 3, 1603, "The Virgin Queen",
     "<b>Elizabeth I</b><br>Born 7 Sep 1533, Greenwich<br>Died 24 Mar 1603, Richmond Palace"},
    {25, "JAMES_I", "James I", 24, 3, 1603, 27, 3, 1625, "James VI of Scotland",
     "<b>James I</b><br>Born 19 Jun 1566, Edinburgh Castle<br>Died 27 Mar 1625, Theobalds House"},
    {26, "CHARLES_I", "Charles I", 27, 3, 1625, 30, 1, 1649, "Executed at Whitehall",
     "<b>Charles I</b><br>Born 19 Nov 1600, Dunfermline<br>Died 30 Jan 1649, Whitehall"},
    {27, "1ST_COMMONWEALTH", "1st Commonwealth", 30, 1, 1649, 29, 5, 1660,
     "Commonwealth, Protectorate",
     "<b>Oliver Cromwell</b><br>Born 25 Apr 1599, Huntingdon<br>Died 3 Sep 1658, Whitehall"},
    {28, "CHARLES_II", "Charles II", 29, 5, 1660, 6, 2, 1685, "The Merry Monarch",
     "<b>Charles II</b><br>Born 29 May 1630, St James's Palace<br>Died 6 Feb 1685, Whitehall"},
    {29, "JAMES_II", "James II", 6, 2, 1685, 11, 12, 1688, "James VII of Scotland",
     "<b>James II</b><br>Born 14 Oct 1633, St James's Palace<br>Died 16 Sep 1701, "
     "Saint-Germain-en-Laye"},
    {30, "2ND_COMMONWEALTH", "2nd Commonwealth", 11, 12, 1688, 13, 2, 1689, "Interregnum", ""},
    {31, "WILLIAM_AND_MARY", "William and Mary", 13, 2, 1689, 28, 12, 1694, "Joint reign",
     "<b>Mary II</b><br>Born 30 Apr 1662, St James's Palace<br>Died 28 Dec 1694, Kensington "
     "Palace"},
    {32, "WILLIAM_III", "William III", 28, 12, 1694, 8, 3, 1702, "William of Orange",
     "<b>William III</b><br>Born 4 Nov 1650, The Hague<br>Died 8 Mar 1702, Kensington Palace"},
    {33, "ANNE", "Anne", 8, 3, 1702, 1, 8, 1714, "Last Stuart monarch",
     "<b>Anne</b><br>Born 6 Feb 1665, St James's Palace<br>Died 1 Aug 1714, Kensington Palace"},
    {34, "GEORGE_I", "George I", 1, 8, 1714, 11, 6, 1727, "First Hanoverian king",
     "<b>George I</b><br>Born 28 May 1660, Hanover<br>Died 11 Jun 1727, Osnabrueck"},
    {35, "GEORGE_II", "George II", 11, 6, 1727, 25, 10, 1760, "Last king to lead in battle",
     "<b>George II</b><br>Born 10 Nov 1683, Hanover<br>Died 25 Oct 1760, Kensington Palace"},
    {36, "GEORGE_III", "George III", 25, 10, 1760, 29, 1, 1820, "Farmer George",
     "<b>George III</b><br>Born 4 Jun 1738, London<br>Died 29 Jan 1820, Windsor Castle"},
    {37, "GEORGE_IV", "George IV", 29, 1, 1820, 26, 6, 1830, "Prinny",
     "<b>George IV</b><br>Born 12 Aug 1762, St James's Palace<br>Died 26 Jun 1830, Windsor Castle"},
    {38, "WILLIAM_IV", "William IV", 26, 6, 1830, 20, 6, 1837, "The Sailor King",
     "<b>William IV</b><br>Born 21 Aug 1765, Buckingham House<br>Died 20 Jun 1837, Windsor Castle"},
    {39, "VICTORIA", "Victoria", 20, 6, 1837, 22, 1, 1901, "Grandmother of Europe",
     "<b>Victoria</b><br>Born 24 May 1819, Kensington Palace<br>Died 22 Jan 1901, Osborne House"},
    {40, "EDWARD_VII", "Edward VII", 22, 1, 1901, 6, 5, 1910, "The Peacemaker",
     "<b>Edward VII</b><br>Born 9 Nov 1841, Buckingham Palace<br>Died 6 May 1910, Buckingham "
     "Palace"},
    {41, "GEORGE_V", "George V", 6, 5, 1910, 20, 1, 1936, "First of House of Windsor",
     "<b>George V</b><br>Born 3 Jun 1865, Marlborough House<br>Died 20 Jan 1936, Sandringham"},
    {42, "EDWARD_VIII", "Edward VIII", 20, 1, 1936, 11, 12, 1936, "Abdicated",
     "<b>Edward VIII</b><br>Born 23 Jun 1894, White Lodge, Richmond<br>Died 28 May 1972, Paris"},
    {43, "GEORGE_VI", "George VI", 11, 12, 1936, 6, 2, 1952, "",
     "<b>George VI</b><br>Born 14 Dec 1895, Sandringham<br>Died 6 Feb 1952, Sandringham"},
    {44, "ELIZABETH_II", "Elizabeth II", 6, 2, 1952, 99, 99, 9999, "",
     "<b>Elizabeth II</b><br>Born 21 Apr 1926, Mayfair, London<br>Died 8 Sep 2022, Balmoral "
     "Castle"},
}};

// Row n - 1 serves regnal year n and gives the day and month on which that year starts. The start
// year stays 1199 in all rows because ConvertRegnalDate adds the regnal year itself: row 5 starts
// on 15 May, and 1199 + 5 - 1 puts that in 1203. The end is that of the whole reign, as in John's
// row of ReignTable, not that of the single regnal year.
const std::array<ReignRow, 18> RegnalYearTable = {{
    {1, "", "", 27, 5, 1199, 19, 10, 1216, "", ""},
    {2, "", "", 18, 5, 1199, 19, 10, 1216, "", ""},
    {3, "", "", 3, 5, 1199, 19, 10, 1216, "", ""},
    {4, "", "", 23, 5, 1199, 19, 10, 1216, "", ""},
    {5, "", "", 15, 5, 1199, 19, 10, 1216, "", ""},
    {6, "", "", 3, 6, 1199, 19, 10, 1216, "", ""},
    {7, "", "", 19, 5, 1199, 19, 10, 1216, "", ""},
    {8, "", "", 11, 5, 1199, 19, 10, 1216, "", ""},
    {9, "", "", 31, 5, 1199, 19, 10, 1216, "", ""},
    {10, "", "", 15, 5, 1199, 19, 10, 1216, "", ""},
    {11, "", "", 7, 5, 1199, 19, 10, 1216, "", ""},
    {12, "", "", 27, 5, 1199, 19, 10, 1216, "", ""},
    {13, "", "", 12, 5, 1199, 19, 10, 1216, "", ""},
    {14, "", "", 3, 5, 1199, 19, 10, 1216, "", ""},
    {15, "", "", 23, 5, 1199, 19, 10, 1216, "", ""},
    {16, "", "", 8, 5, 1199, 19, 10, 1216, "", ""},
    {17, "", "", 28, 5, 1199, 19, 10, 1216, "", ""},
    {18, "", "", 19, 5, 1199, 19, 10, 1216, "", ""},
}};

namespace {

// Leap years as England counted them: every fourth year before 1752, the
// Gregorian rule from then on.
bool IsEnglishLeapYear(int32_t year)
{
    // 1700 therefore has a 29 February and 1800 has none. 1752 is a leap year under both rules, so
    // the change of calendar within that year makes no difference here.
    if (year < 1752)
        return year % 4 == 0;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// A month outside 1 to 12 also gets 31, so the caller has to check the month itself.
int32_t EnglishMonthLength(int32_t month, int32_t year)
{
    switch (month) {
    case 2:
        return IsEnglishLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// Julian dates take their month names from the Gregorian set too, as both calendars have the same
// months.
std::string MonthAbbrev(int32_t month)
{
    return GetMonthAbbrev(0, month, codes::CalendarGregorian);
}

} // namespace

// Expects a regnalYear of at least 1; the computed date then cannot fall before the start of the
// reign, which is why only the end is tested. The reign is checked before the day, so an
// impossible day after the end is reported as outside the reign. OldStyle may already be set when
// Year holds a failure value, so Year must be looked at first.
RegnalConversion ConvertRegnalDate(const ReignRow& reign, int32_t day, int32_t month,
                                   int32_t regnalYear)
{
    RegnalConversion result;
    // The tuples compare month first, then day. A regnal year runs from one anniversary of the
    // start to the next, so days before the anniversary fall in the following calendar year. For
    // Henry VIII, who starts on 22 April 1509, 22 April of year 1 is 1509 + 1 - 1 = 1509, and 1
    // March of year 1 is 1509 + 1 = 1510.
    const bool onOrAfterStart = std::tie(month, day) >= std::tie(reign.StartMonth, reign.StartDay);
    int32_t year = reign.StartYear + regnalYear - (onOrAfterStart ? 1 : 0);
    // The last day itself still passes. Edward VIII runs from 20 January to 11 December 1936, so
    // 10 January of year 1 comes out as 1937 and is rejected.
    if (std::tie(year, month, day) > std::tie(reign.EndYear, reign.EndMonth, reign.EndDay)) {
        result.Year = regnal::OutsideReign;
        return result;
    }
    // Keeps the year counted from 1 January for the leap year test, since year may be lowered
    // below. 29 February in Anne's year 2 is in 1704, a leap year, but is shown under 1703, which
    // would wrongly give February 28 days.
    const int32_t calendarYear = year;
    // Before 1752 the legal year began on 25 March; 1752 itself began on
    // 1 January.
    if (year < 1752 && (month < 3 || (month == 3 && day < 25))) {
        // 24 March 1700 becomes 1699 with OldStyle set, while 25 March 1700 stays 1700.
        result.OldStyle = true;
        --year;
    }
    // The days dropped when England changed calendar: 2 September 1752 was followed by the 14th.
    // They need a test of their own because the month length check below counts September as 30
    // days and would let them through.
    if (year == 1752 && month == 9 && day >= 3 && day <= 13) {
        result.Year = regnal::SeptemberGap;
        return result;
    }
    // The month range is tested before EnglishMonthLength is called, because that function gives
    // 31 for an unknown month.
    if (month < 1 || month > 12 || day < 1 || day > EnglishMonthLength(month, calendarYear)) {
        result.Year = regnal::NoSuchDay;
        return result;
    }
    result.Year = year;
    return result;
}

// Adds the last digit of the following year, or its last two digits when the tens change: 1648
// gives "1648/9", 1659 gives "1659/60". At the end of a century (169 + 1) % 10 is 0, and the
// two-digit format turns that into "1699/00".
std::string OldStyleYearText(int32_t year)
{
    char suffix[8];
    if (year % 10 == 9)
        std::snprintf(suffix, sizeof suffix, "%02d", ((year / 10 + 1) % 10) * 10);
    else
        std::snprintf(suffix, sizeof suffix, "%d", year % 10 + 1);
    return std::to_string(year) + "/" + suffix;
}

std::string ReignText(const ReignRow& reign)
{
    std::string text = std::to_string(reign.StartDay) + " " + MonthAbbrev(reign.StartMonth) + " " +
                       std::to_string(reign.StartYear);
    // The open reign returns before its end fields are used, so no placeholder end date is shown.
    // The test goes by Index, so the row has to come from ReignTable; in RegnalYearTable that
    // field holds a regnal year.
    if (reign.Index == OpenReignIndex)
        return text + " ...";
    return text + " - " + std::to_string(reign.EndDay) + " " + MonthAbbrev(reign.EndMonth) + " " +
           std::to_string(reign.EndYear);
}

// Error is cleared only after the conversion has succeeded; the failure cases return early with a
// message and leave Date untouched.
RegnalResult ConvertRegnalSelection(int32_t row, int32_t day, int32_t month, int32_t regnalYear)
{
    RegnalResult result;
    RegnalConversion conversion;
    // Both numbers are checked before they serve as array indexes. A regnal year below 1 would
    // also give a date before the reign began.
    if (row < 0 || row >= static_cast<int32_t>(ReignCount) || regnalYear < 1) {
        conversion.Year = regnal::OutsideReign;
    } else if (row == MovableFeastReignIndex) {
        // Each regnal year of this reign has its own start.
        if (regnalYear > static_cast<int32_t>(RegnalYearTable.size()))
            conversion.Year = regnal::OutsideReign;
        else
            conversion = ConvertRegnalDate(RegnalYearTable[static_cast<size_t>(regnalYear - 1)],
                                           day, month, regnalYear);
    } else {
        conversion =
            ConvertRegnalDate(ReignTable[static_cast<size_t>(row)], day, month, regnalYear);
    }
    // The failure values must be sorted out here, since the code below prints and stores Year as a
    // real year.
    switch (conversion.Year) {
    case regnal::NoSuchDay:
        result.Text = "Day not valid for the selected month";
        return result;
    case regnal::OutsideReign:
        result.Text = "Date is invalid for this monarch's reign";
        return result;
    case regnal::SeptemberGap:
        result.Text = "3 - 13 September did not exist in 1752";
        return result;
    default:
        break;
    }
    result.Error = false;
    result.Text =
        "Calendar date: " + std::to_string(day) + " " + MonthAbbrev(month) + " " +
        (conversion.OldStyle ? OldStyleYearText(conversion.Year) : std::to_string(conversion.Year));
    DateVal& part = result.Date.StartDate;
    part.Modifier = codes::ModifierExact;
    part.Day = FitDateField(day);
    part.Month = FitDateField(month);
    // Undoes the step back made by ConvertRegnalDate: 1 February shown as 1648/9 is stored with
    // the year 1649, so that it sorts after December 1648.
    part.Year = conversion.OldStyle ? conversion.Year + 1 : conversion.Year;
    // 14 September 1752 is the first Gregorian day. The lowered old style year can be used here,
    // because it arises only before 1752 and those dates are Julian either way.
    const bool julian = std::tie(conversion.Year, month, day) < std::make_tuple(1752, 9, 14);
    part.Calendar = julian ? codes::CalendarJulian : codes::CalendarGregorian;
    if (julian)
        result.Text += " (Julian)";
    result.Date.Type = GenDate::Single;
    // Comes last, once the day, month, year, calendar and type of the date are all in place.
    result.Date.UpdateSortValue();
    return result;
}

} // namespace kestrin
