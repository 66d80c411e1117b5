#include "model/gedcom_date.h"

#include "model/date_checks.h"

#include "model/calendar.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace kestrin {

namespace {

struct MonthWord
{
    std::string_view Word;
    int32_t Number; // 1-12 the calendar in force, 101-113 Hebrew, 201-213 French Revolutionary
};

// Looked for in this order: the full English names before their
// abbreviations, so "MARCH" is not taken for "MAR" plus "CH".
constexpr std::array<MonthWord, 50> GedcomMonthWords = {{
    {"JANUARY", 1},   {"FEBRUARY", 2},  {"MARCH", 3},  {"APRIL", 4},     {"MAY", 5},
    {"JUNE", 6},      {"JULY", 7},      {"AUGUST", 8}, {"SEPTEMBER", 9}, {"OCTOBER", 10},
    {"NOVEMBER", 11}, {"DECEMBER", 12}, {"JAN", 1},    {"FEB", 2},       {"MAR", 3},
    {"APR", 4},       {"MAY", 5},       {"JUN", 6},    {"JUL", 7},       {"AUG", 8},
    {"SEP", 9},       {"OCT", 10},      {"NOV", 11},   {"DEC", 12},      {"NSN", 101},
    {"IYR", 102},     {"SVN", 103},     {"TMZ", 104},  {"AAV", 105},     {"ELL", 106},
    {"TSH", 107},     {"CSH", 108},     {"KSL", 109},  {"TVT", 110},     {"SHV", 111},
    {"ADR", 112},     {"ADS", 113},     {"VEND", 201}, {"BRUM", 202},    {"FRIM", 203},
    {"NIVO", 204},    {"PLUV", 205},    {"VENT", 206}, {"GERM", 207},    {"FLOR", 208},
    {"PRAI", 209},    {"MESS", 210},    {"THER", 211}, {"FRUC", 212},    {"COMP", 213},
}};
constexpr size_t EnglishMonthWordCount = 24;

constexpr std::array<std::string_view, 12> GregorianMonthCodes = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::string_view, 13> HebrewMonthCodes = {
    "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL", "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS"};
constexpr std::array<std::string_view, 13> FrenchMonthCodes = {
    "VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
    "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

struct CalendarEscape
{
    std::string_view Escape;
    int32_t Calendar;
};
constexpr std::array<CalendarEscape, 4> GedcomCalendarEscapes = {
    {{"@#DGREGORIAN@", 0}, {"@#DJULIAN@", 1}, {"@#DHEBREW@", 2}, {"@#DFRENCH R@", 3}}};
constexpr int32_t UnknownCalendar = 9;

struct EraWord
{
    std::string_view Word;
    int32_t Era; // 0 before the common era, 1 of it
};
constexpr std::array<EraWord, 16> GedcomEraWords = {{
    {"(B.C.)", 0},
    {"B.C.", 0},
    {"(BC)", 0},
    {"BC", 0},
    {"(B.C.E.)", 0},
    {"B.C.E.", 0},
    {"(BCE)", 0},
    {"BCE", 0},
    {"(A.D.)", 1},
    {"A.D.", 1},
    {"(AD)", 1},
    {"AD", 1},
    {"(C.E.)", 1},
    {"C.E.", 1},
    {"(CE)", 1},
    {"CE", 1},
}};

constexpr std::array<std::string_view, 5> GedcomRangeWords = {"BETWEEN", "BET.", "BET", "AND",
                                                              "FROM "};

struct QualifierWord
{
    std::string_view Word;
    int32_t Modifier;
};
constexpr std::array<QualifierWord, 20> GedcomQualifierWords = {{
    {"ESTIMATED", 4}, {"CALCULATED", 4}, {"INTERPRETED", 4}, {"BEFORE", 2}, {"AFTER", 3},
    {"ABOUT", 1},     {"CIRCA", 1},      {"CA.", 1},         {"C.", 1},     {"EST.", 4},
    {"EST", 4},       {"CAL", 4},        {"CA", 1},          {"INT", 4},    {"BEF.", 2},
    {"BEF", 2},       {"AFT.", 3},       {"AFT", 3},         {"ABT.", 1},   {"ABT", 1},
}};

// The GEDCOM tags of the date modifiers 1 to 4.
constexpr std::array<std::string_view, 5> ModifierTags = {"", "ABT", "BEF", "AFT", "EST"};

constexpr int32_t MaxYear = 6000;

// The checks a date part must pass to be stored: no month or day without a
// year, no day without a month, a month the calendar's year has, a day of at
// most 31 (never checked against the month's length), a year up to 6000.
bool DatePartIsValid(int32_t year, int32_t month, int32_t day, int32_t calendar)
{
    return ValidateDateParts(year, month, day, calendar) == 0;
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A whole text as a decimal number with an optional sign; nothing when it is
// not one or does not fit.
std::optional<int32_t> ReadDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return int32_t(negative ? -value : value);
}

// A year of 1 to 6000 read as a decimal number, else 0.
int32_t PlainYear(std::string_view text)
{
    const std::optional<int32_t> year = ReadDecimal(text);
    return (year && *year >= 1 && *year <= MaxYear) ? *year : 0;
}

// A word boundary: the end of the text, a blank, a control character 9 to
// 13, a no-break space or a digit.
bool IsBoundaryChar(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0 || IsDigit(char(c));
}

bool BoundaryAfter(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return true;
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c == 0xC2 && pos + 1 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0xA0)
        return true; // the no-break space in UTF-8
    return IsBoundaryChar(c);
}

bool BoundaryBefore(std::string_view text, size_t pos)
{
    return pos == 0 || IsBoundaryChar(static_cast<unsigned char>(text[pos - 1]));
}

void EraseFirst(std::string& text, std::string_view word)
{
    if (const size_t pos = text.find(word); pos != std::string::npos)
        text.erase(pos, word.size());
}

void ReplaceFirst(std::string& text, std::string_view word, std::string_view by)
{
    if (const size_t pos = text.find(word); pos != std::string::npos)
        text.replace(pos, word.size(), by);
}

void EraseFirstRangeWord(std::string& text)
{
    for (const std::string_view word : GedcomRangeWords) {
        if (const size_t pos = text.find(word); pos != std::string::npos) {
            text.erase(pos, word.size());
            return;
        }
    }
}

size_t Count(std::string_view text, char c)
{
    return size_t(std::count(text.begin(), text.end(), c));
}

// The first month word found in the text, by table order.
const MonthWord* FindMonthWord(std::string_view text, size_t& pos)
{
    for (const MonthWord& word : GedcomMonthWords) {
        pos = text.find(word.Word);
        if (pos != std::string_view::npos)
            return &word;
    }
    return nullptr;
}

// Stands in a date text for a word that puts a year before the common era.
constexpr char BeforeEraMark = '~';

struct PartReading
{
    DateVal Part;
    bool DualYear = false;
    bool BeforeEra = false;
};

// The new-style year of a dual year without day or month ("1693/94"), or -1.
int32_t GetYearOnlyDualYear(std::string_view text)
{
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos || text.empty() || !IsDigit(text.front()) ||
        !IsDigit(text.back()))
        return -1;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != slash && !IsDigit(text[i]))
            return -1;
    // The dual year rules are those of a date in January to March, the
    // months that old-style years shared with the next.
    return GetDualYear("MAR " + std::string(text));
}

PartReading ParseGedcomDatePart(std::string_view rawText)
{
    PartReading reading;
    std::string text = Upper(rawText);
    if (text.find(BeforeEraMark) != std::string::npos) {
        reading.BeforeEra = true;
        std::erase(text, BeforeEraMark);
        text = Trim(text);
    }
    int32_t dualYear = GetDualYear(text);
    if (dualYear == -1)
        dualYear = GetYearOnlyDualYear(text);
    reading.DualYear = dualYear != -1;
    if (text.empty())
        return reading;

    size_t pos = 0;
    if (const MonthWord* month = FindMonthWord(text, pos)) {
        reading.Part.Month = month->Number;
        // The day is every digit before the month word, run together; it
        // saturates so that a long run cannot overflow (and fails the check).
        int32_t day = 0;
        for (const char c : Trim(std::string_view(text).substr(0, pos)))
            if (IsDigit(c))
                day = std::min(day * 10 + (c - '0'), 100000);
        reading.Part.Day = FitDateField(day);
        if (reading.DualYear) {
            reading.Part.Year = dualYear;
        } else {
            const std::optional<int32_t> year =
                ReadDecimal(Trim(std::string_view(text).substr(pos + month->Word.size())));
            reading.Part.Year = (year && *year >= 1) ? *year : -1;
        }
        return reading;
    }
    if (reading.DualYear) {
        reading.Part.Year = dualYear;
        return reading;
    }
    const std::string trimmed = Trim(text);
    // Every character but the last must be a digit; a text that then does
    // not read as a number (such as "190X") gives no year at all.
    for (size_t i = 0; i + 1 < trimmed.size(); ++i) {
        if (!IsDigit(trimmed[i])) {
            reading.Part.Year = -1;
            return reading;
        }
    }
    const std::optional<int32_t> year = ReadDecimal(trimmed);
    if (year)
        reading.Part.Year = *year < 0 ? -1 : *year;
    else if (!trimmed.empty() && IsDigit(trimmed.back()))
        reading.Part.Year = -1; // digits alone, but too many to be a year
    else
        reading.Part.Year = 0;
    return reading;
}

bool ParseGedcomDateParts(GenDate& date, std::string_view text, int32_t calendar, int32_t modifier,
                          int32_t type, bool& oldStyle)
{
    size_t begin = 0;
    while (begin < text.size() && text[begin] == '%')
        ++begin;
    size_t split = text.find('%', begin);
    const std::string startText = Trim(text.substr(
        begin, split == std::string_view::npos ? std::string_view::npos : split - begin));
    std::string endText;
    if (split != std::string_view::npos) {
        const size_t endEnd = text.find('%', split + 1);
        endText =
            Trim(text.substr(split + 1, endEnd == std::string_view::npos ? std::string_view::npos
                                                                         : endEnd - split - 1));
    }
    PartReading start = ParseGedcomDatePart(startText);
    PartReading end = ParseGedcomDatePart(endText);
    if (start.Part.Year < 0 || end.Part.Year < 0)
        return false;
    oldStyle = start.DualYear || end.DualYear;

    for (DateVal* part : {&start.Part, &end.Part}) {
        part->Modifier = modifier;
        if (part->Month >= 101 && part->Month <= 199) {
            part->Month -= 100;
            part->Calendar = 2;
        } else if (part->Month >= 201 && part->Month <= 299) {
            part->Month -= 200;
            part->Calendar = 3;
        } else {
            part->Calendar = calendar;
        }
    }
    if (!DatePartIsValid(start.Part.Year, start.Part.Month, start.Part.Day, start.Part.Calendar))
        return false;
    if (type == GenDate::Range &&
        !DatePartIsValid(end.Part.Year, end.Part.Month, end.Part.Day, end.Part.Calendar))
        return false;
    // Years before the common era are negative; there is no year 0.
    for (PartReading* reading : {&start, &end}) {
        if (reading->BeforeEra)
            reading->Part.Year = -reading->Part.Year;
    }
    date = GenDate{};
    date.Type = type;
    // A part without a year is absent: nothing of it is kept.
    if (start.Part.IsPresent())
        date.StartDate = start.Part;
    if (end.Part.IsPresent() && type != GenDate::Single)
        date.EndDate = end.Part;
    date.UpdateSortValue();
    return true;
}

// The forms of a DATE value, tried in order; s is upper case and trimmed.
bool ParseDateText(GenDate& date, std::string s, int32_t calendar, bool& oldStyle)
{
    auto read = [&](std::string_view text, int32_t modifier, int32_t type) {
        return ParseGedcomDateParts(date, text, calendar, modifier, type, oldStyle);
    };
    auto digitsOr = [](std::string_view text, char other) {
        for (const char c : text.substr(0, 8))
            if (!IsDigit(c) && c != other)
                return false;
        return true;
    };

    // 1. Year range with a slash: 1850/1860.
    if (s.size() == 9 && Count(s, '/') == 1 && s[4] == '/' && digitsOr(s, '/')) {
        s[4] = '%';
        return read(s, 0, GenDate::Range);
    }
    // 2. "WFT EST 1850-1860".
    if (s.rfind("WFT EST", 0) == 0 && Count(s, '-') == 1 && s.size() > 15) {
        s = Trim(std::string_view(s).substr(7));
        if (!s.empty() && s[0] == '.')
            s = Trim(std::string_view(s).substr(1));
        if (s.size() == 9 && s[4] == '-' && digitsOr(s, '-')) {
            s[4] = '%';
            return read(s, 4, GenDate::Range);
        }
    }
    // 3. Plain dates: day month year, month day year, month year, year.
    {
        std::vector<std::string_view> tokens;
        bool rest = false;
        size_t pos = 0;
        auto isDelimiter = [](char c) { return c == ',' || c == ' ' || c == '\t'; };
        while (pos < s.size()) {
            while (pos < s.size() && isDelimiter(s[pos]))
                ++pos;
            if (pos >= s.size())
                break;
            if (tokens.size() == 3) {
                rest = true;
                break;
            }
            const size_t begin = pos;
            while (pos < s.size() && !isDelimiter(s[pos]))
                ++pos;
            tokens.push_back(std::string_view(s).substr(begin, pos - begin));
        }
        auto isMonthWord = [](std::string_view token) {
            for (size_t i = 0; i < EnglishMonthWordCount; ++i)
                if (GedcomMonthWords[i].Word == token)
                    return true;
            return false;
        };
        if (!rest && tokens.size() == 3 && PlainYear(tokens[2]) != 0) {
            std::string_view first = tokens[0], second = tokens[1];
            if (!second.empty() && IsDigit(second[0]))
                std::swap(first, second);
            const std::optional<int32_t> day = ReadDecimal(first);
            if (day && *day >= 1 && *day <= 31 && isMonthWord(second))
                return read(std::string(first) + " " + std::string(second) + " " +
                                std::string(tokens[2]),
                            0, GenDate::Single);
        } else if (!rest && tokens.size() == 2 && PlainYear(tokens[1]) != 0 &&
                   isMonthWord(tokens[0])) {
            return read(std::string(tokens[0]) + " " + std::string(tokens[1]), 0, GenDate::Single);
        } else if (!rest && tokens.size() == 1 && PlainYear(tokens[0]) != 0) {
            return read(tokens[0], 0, GenDate::Single);
        }
    }
    // 4. Era: every word for a year before the common era becomes a mark
    // that makes its part's year negative; the first word of the era itself
    // goes.
    for (const EraWord& era : GedcomEraWords) {
        if (era.Era != 0)
            continue;
        for (size_t pos = s.find(era.Word); pos != std::string::npos;
             pos = s.find(era.Word, pos + 1)) {
            if (BoundaryBefore(s, pos) && BoundaryAfter(s, pos + era.Word.size()))
                s.replace(pos, era.Word.size(), std::string(1, BeforeEraMark));
        }
    }
    for (const EraWord& era : GedcomEraWords) {
        const size_t pos = s.find(era.Word);
        if (pos == std::string::npos || era.Era == 0)
            continue;
        if (BoundaryBefore(s, pos) && BoundaryAfter(s, pos + era.Word.size()))
            s.erase(pos, era.Word.size());
        break;
    }
    // 5. A remark in parentheses.
    {
        const size_t open = s.find('(');
        const size_t close = s.find(')');
        if (open != std::string::npos && close != std::string::npos && open < close)
            s.erase(open, close - open + 1);
    }
    // 6. Qualifier.
    for (const QualifierWord& qualifier : GedcomQualifierWords) {
        const size_t pos = s.find(qualifier.Word);
        if (pos == std::string::npos)
            continue;
        if (BoundaryAfter(s, pos + qualifier.Word.size())) {
            s.erase(pos, qualifier.Word.size());
            return read(s, qualifier.Modifier, GenDate::Single);
        }
        break;
    }
    // 7. BET ... AND ...
    if (s.find("AND") != std::string::npos) {
        ReplaceFirst(s, "AND", " % ");
        EraseFirstRangeWord(s);
        return read(s, 0, GenDate::Range);
    }
    // 8. Range with a hyphen: 1900-1910, but not days such as 12-13.
    if (Count(s, '-') == 1) {
        ReplaceFirst(s, "-", "%");
        EraseFirstRangeWord(s);
        if (!read(s, 0, GenDate::Range))
            return false;
        return date.EndDate.Year >= date.StartDate.Year && date.StartDate.Year >= 500 &&
               date.EndDate.Year >= 500;
    }
    // 9. FROM ... TO ..., in either order.
    const size_t from = s.find("FROM ");
    const size_t to = s.find("TO ");
    if (from != std::string::npos && to != std::string::npos) {
        if (from < to) {
            EraseFirst(s, "FROM ");
            ReplaceFirst(s, "TO ", " % ");
            return read(s, 0, GenDate::Range);
        }
        EraseFirst(s, "TO ");
        const size_t fromAgain = s.find("FROM ");
        s.erase(fromAgain, 5);
        const std::string rearranged = s.substr(fromAgain) + " % " + s.substr(0, fromAgain);
        return read(rearranged, 0, GenDate::Range);
    }
    // 10. FROM alone: after.
    if (from != std::string::npos) {
        EraseFirst(s, "FROM ");
        return read(s, 3, GenDate::Single);
    }
    // 11. TO alone: before.
    if (to != std::string::npos)
        return read(std::string_view(s).substr(to + 3), 2, GenDate::Single);
    // 12. Anything else as a single date.
    return read(s, 0, GenDate::Single);
}

int32_t EscapeCalendar(std::string_view escape)
{
    for (const CalendarEscape& known : GedcomCalendarEscapes)
        if (known.Escape == escape)
            return known.Calendar;
    return UnknownCalendar;
}

} // namespace

int32_t GetDualYear(std::string_view text)
{
    if (text.size() < 8 || Count(text, '/') != 1)
        return -1;
    const size_t slash = text.find('/');
    size_t oldBegin = slash;
    while (oldBegin > 0 && IsDigit(text[oldBegin - 1]))
        --oldBegin;
    const size_t oldDigits = slash - oldBegin;
    size_t newEnd = slash + 1;
    while (newEnd < text.size() && IsDigit(text[newEnd]))
        ++newEnd;
    const size_t newDigits = newEnd - slash - 1;
    if ((oldDigits != 3 && oldDigits != 4) || (newDigits != 1 && newDigits != 2 && newDigits != 4))
        return -1;
    const int32_t oldYear = *ReadDecimal(text.substr(oldBegin, oldDigits));
    const int32_t next = oldYear + 1;
    const int32_t ending = *ReadDecimal(text.substr(slash + 1, newDigits));
    switch (newDigits) {
    case 1:
        if (ending != next % 10 || next / 10 != oldYear / 10)
            return -1;
        break;
    case 2:
        if (ending != next % 100 || next / 100 != oldYear / 100)
            return -1;
        break;
    default:
        if (ending != next)
            return -1;
    }
    if (next < 100 || next > 1752)
        return -1;
    if (oldBegin < 2)
        return -1;
    const std::string before = Upper(text.substr(0, oldBegin));
    for (const MonthWord& word : GedcomMonthWords)
        if (word.Number >= 1 && word.Number <= 3 && before.find(word.Word) != std::string::npos)
            return next;
    return -1;
}

namespace {

// A run of 1 to maxDigits digits at pos, as a number; -1 when there is none
// or it is longer.
int32_t ReadDigits(std::string_view text, size_t& pos, size_t maxDigits)
{
    const size_t begin = pos;
    int32_t value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && pos - begin < maxDigits)
        value = value * 10 + (text[pos++] - '0');
    if (pos == begin || (pos < text.size() && IsDigit(text[pos])))
        return -1;
    return value;
}

// "YYYY", "MON YYYY" and "D MON YYYY" with a Gregorian month code, maybe
// after one of the common qualifiers, single blanks and nothing else: most
// DATE values of most files. Only values that the full reader reads the same
// way are taken; false leaves everything else to it.
bool ParsePlainDate(GenDate& date, std::string_view value)
{
    struct Prefix
    {
        std::string_view Word;
        int32_t Modifier;
    };
    static constexpr Prefix prefixes[] = {
        {"ABT ", 1}, {"BEF ", 2}, {"AFT ", 3}, {"EST ", 4}, {"CAL ", 4}};
    int32_t modifier = 0;
    if (value.size() > 4 && !IsDigit(value[0])) {
        const std::string word = Upper(value.substr(0, 4));
        for (const Prefix& prefix : prefixes) {
            if (word == prefix.Word) {
                modifier = prefix.Modifier;
                value.remove_prefix(4);
                break;
            }
        }
    }
    size_t pos = 0;
    int32_t day = 0;
    int32_t month = 0;
    if (value.size() > 4 && IsDigit(value[0])) {
        day = ReadDigits(value, pos, 2);
        if (day < 1 || day > 31 || pos >= value.size() || value[pos] != ' ')
            return false;
        ++pos;
    }
    if (value.size() - pos > 4) {
        if (value.size() - pos < 5 || value[pos + 3] != ' ')
            return false;
        const std::string word = Upper(value.substr(pos, 3));
        for (size_t i = 0; i < GregorianMonthCodes.size() && month == 0; ++i)
            if (GregorianMonthCodes[i] == word)
                month = static_cast<int32_t>(i) + 1;
        if (month == 0)
            return false;
        pos += 4;
    } else if (day != 0) {
        return false;
    }
    const int32_t year = ReadDigits(value, pos, 4);
    if (year < 1 || year > MaxYear || pos != value.size())
        return false;
    if (!DatePartIsValid(year, month, day, 0))
        return false;
    date = GenDate{};
    date.Type = GenDate::Single;
    date.StartDate.Modifier = modifier;
    date.StartDate.Year = year;
    date.StartDate.Month = month;
    date.StartDate.Day = day;
    date.UpdateSortValue();
    return true;
}

} // namespace

bool ParseGedcomDate(GenDate& date, std::string_view value, std::string_view escape,
                     GedcomDateReading* reading)
{
    if (escape.empty() && ParsePlainDate(date, value)) {
        if (reading) {
            *reading = GedcomDateReading();
            reading->Accepted = true;
        }
        return true;
    }
    return ParseGedcomDateInFull(date, value, escape, reading);
}

bool ParseGedcomDateInFull(GenDate& date, std::string_view value, std::string_view escape,
                           GedcomDateReading* reading)
{
    GedcomDateReading result;
    std::string s = Upper(value);
    std::string calendarEscape = Upper(escape);
    // Calendar escapes may still stand in the value, one before each part of
    // a range; the first names the calendar.
    for (size_t pos; (pos = s.find("@#D")) != std::string::npos;) {
        const size_t close = s.find('@', pos + 3);
        const size_t end = close == std::string::npos ? s.size() : close + 1;
        if (calendarEscape.empty())
            calendarEscape = s.substr(pos, end - pos);
        s.replace(pos, end - pos, " ");
    }
    s = Trim(s);
    const int32_t calendar = calendarEscape.empty() ? 0 : EscapeCalendar(calendarEscape);

    result.Accepted = ParseDateText(date, s, calendar, result.OldStyleYear);
    if (result.Accepted && !date.StartDate.IsPresent() && !date.EndDate.IsPresent()) {
        date = GenDate{};
        result.Incomplete = !s.empty();
    }
    if (reading)
        *reading = result;
    return result.Accepted;
}

std::string GetGedcomMonthWord(int32_t year, int32_t month, int32_t calendar)
{
    if (month < 1 || month > GetMonthsInYear(year, calendar))
        return "???";
    switch (calendar) {
    case 2:
        return month <= 13 ? std::string(HebrewMonthCodes[month - 1]) : "???";
    case 3:
        return month <= 13 ? std::string(FrenchMonthCodes[month - 1]) : "???";
    default:
        return month <= 12 ? std::string(GregorianMonthCodes[month - 1]) : "???";
    }
}

bool FormatGedcomDatePart(const DateVal& part, std::string& text, bool withinRange)
{
    if (part.Year == 0)
        return false;
    switch (part.Calendar) {
    case 0:
        break;
    case 1:
        text += "@#DJULIAN@ ";
        break;
    case 2:
        text += "@#DHEBREW@ ";
        break;
    case 3:
        text += "@#DFRENCH R@ ";
        break;
    default:
        text += "@#DUNKNOWN@ ";
    }
    const bool hasTag = part.Modifier >= 1 && part.Modifier <= 4;
    if (hasTag && !withinRange) {
        text += ModifierTags[part.Modifier];
        text += ' ';
    }
    if (part.Day != 0)
        text += std::to_string(part.Day) + " ";
    if (part.Month != 0)
        text += GetGedcomMonthWord(part.Year, part.Month, part.Calendar) + " ";
    if (part.Year < 0)
        text += std::to_string(-static_cast<int64_t>(part.Year)) + " B.C.";
    else
        text += std::to_string(part.Year);
    return withinRange && part.Modifier != 0;
}

std::string FormatGedcomDate(const GenDate& date, std::string& warnings)
{
    auto tag = [](int32_t modifier) {
        return std::string(modifier >= 1 && modifier <= 4 ? ModifierTags[modifier] : "");
    };
    std::string text;
    if (date.Type == GenDate::Single && date.StartDate.IsPresent()) {
        FormatGedcomDatePart(date.StartDate, text, false);
    } else if (date.Type == GenDate::Range && date.EndDate.IsPresent() &&
               !date.StartDate.IsPresent()) {
        // A range open at its start is "before its end"; GEDCOM has no
        // "BET AND" without a start.
        DateVal end = date.EndDate;
        const bool dropped = end.Modifier != 0 && end.Modifier != 2;
        end.Modifier = 2;
        FormatGedcomDatePart(end, text, false);
        if (dropped)
            warnings = FormatStr(TextTable::Msg, "GED_ENDSUP", tag(date.EndDate.Modifier));
    } else if (date.Type == GenDate::Range && date.EndDate.IsPresent()) {
        text = "BET ";
        const bool startDropped = FormatGedcomDatePart(date.StartDate, text, true);
        text += " AND ";
        const bool endDropped = FormatGedcomDatePart(date.EndDate, text, true);
        if (startDropped && endDropped)
            warnings = FormatStr(TextTable::Msg, "GED_BOTHSUP", tag(date.StartDate.Modifier),
                                 tag(date.EndDate.Modifier));
        else if (startDropped)
            warnings = FormatStr(TextTable::Msg, "GED_STARTSUP", tag(date.StartDate.Modifier));
        else if (endDropped)
            warnings = FormatStr(TextTable::Msg, "GED_ENDSUP", tag(date.EndDate.Modifier));
    }
    if (text.find("@#DUNKNOWN@") != std::string::npos)
        warnings = GetMsgStr("GED_CALUNSUP") + warnings;
    return Upper(text);
}

} // namespace kestrin
