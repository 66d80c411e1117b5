// DATE lines of an import: the calendar escape is taken off the value and the
// date parser reads the rest. Every caller goes through ReadDate.

#include "exchange/gedcom_import_reader.h"
#include "exchange/gedcom_log.h"

#include "model/gedcom_date.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestrin {

namespace {

// The words of a DATE value as two spellings of one date share them: upper
// case, split at blanks and commas, without the dots of abbreviations and
// the leading zeros of numbers, with the long forms of qualifiers, months
// and eras in their GEDCOM form, and an old-style year as its new-style
// year.
std::vector<std::string> DateWords(std::string_view text)
{
    static constexpr std::pair<std::string_view, std::string_view> synonyms[] = {
        {"ABOUT", "ABT"},    {"CIRCA", "ABT"},     {"CA", "ABT"},        {"C", "ABT"},
        {"BEFORE", "BEF"},   {"AFTER", "AFT"},     {"ESTIMATED", "EST"}, {"BETWEEN", "BET"},
        {"BC", "BC"},        {"BCE", "BC"},        {"JANUARY", "JAN"},   {"FEBRUARY", "FEB"},
        {"MARCH", "MAR"},    {"APRIL", "APR"},     {"JUNE", "JUN"},      {"JULY", "JUL"},
        {"AUGUST", "AUG"},   {"SEPTEMBER", "SEP"}, {"SEPT", "SEP"},      {"OCTOBER", "OCT"},
        {"NOVEMBER", "NOV"}, {"DECEMBER", "DEC"},
    };
    std::vector<std::string> words;
    std::string word;
    auto finish = [&] {
        if (word.empty())
            return;
        const size_t slash = word.find('/');
        if (slash != std::string::npos && slash > 0 &&
            word.find_first_not_of("0123456789/") == std::string::npos) {
            // 1624/5 and 1693/94: the year after the first.
            word = std::to_string(std::stol(word.substr(0, std::min<size_t>(slash, 9))) + 1);
        }
        const size_t digits = word.find_first_not_of('0');
        if (word.find_first_not_of("0123456789") == std::string::npos)
            word = digits == std::string::npos ? "0" : word.substr(digits);
        for (const auto& [from, to] : synonyms) {
            if (word == from) {
                word = to;
                break;
            }
        }
        words.push_back(std::move(word));
        word.clear();
    };
    for (const char ch : text) {
        if (ch == ' ' || ch == ',' || ch == '\t') {
            finish();
        } else if (ch != '.') {
            word += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        }
    }
    finish();
    return words;
}

// The words of the qualifiers and the kinds of date; the other words of a
// value say which date it is.
bool IsKindWord(const std::string& word)
{
    static constexpr std::string_view kinds[] = {"FROM", "TO",  "BET", "AND", "ABT",
                                                 "BEF",  "AFT", "EST", "CAL", "INT"};
    return std::find(std::begin(kinds), std::end(kinds), word) != std::end(kinds);
}

bool IsMonthWord(const std::string& word)
{
    static constexpr std::string_view months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return std::find(std::begin(months), std::end(months), word) != std::end(months);
}

bool IsNumberWord(const std::string& word)
{
    return !word.empty() && word.size() <= 4 &&
           word.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the words make a date the reader writes back word for word: an
// optional ABT, BEF, AFT, EST or CAL, then a year, a month and year, or a
// day, month and year. Every other value is read and compared.
bool PlainDate(const std::vector<std::string>& words)
{
    size_t i = 0;
    if (i < words.size() && (words[i] == "ABT" || words[i] == "BEF" || words[i] == "AFT" ||
                             words[i] == "EST" || words[i] == "CAL"))
        ++i;
    if (i + 3 == words.size() && IsNumberWord(words[i]) && words[i].size() <= 2 &&
        std::stoi(words[i]) <= 28)
        ++i; // a day that every month has
    if (i + 2 == words.size() && IsMonthWord(words[i]))
        ++i;
    return i + 1 == words.size() && IsNumberWord(words[i]);
}

// A period or a span as the text gives it, for a log that says what it
// became; empty for any other value.
std::string_view PeriodOf(const std::vector<std::string>& words, bool hyphen)
{
    const bool from = std::find(words.begin(), words.end(), "FROM") != words.end();
    const bool to = std::find(words.begin(), words.end(), "TO") != words.end();
    if (from && to)
        return "a period (FROM ... TO)";
    if (from)
        return "a period (FROM)";
    if (to)
        return "a period (TO)";
    if (hyphen)
        return "two dates joined by \"-\"";
    return {};
}

// The kind of a date as the reader wrote it back.
std::string_view KindOf(const std::vector<std::string>& words)
{
    const std::string_view first = words.empty() ? std::string_view() : words.front();
    if (first == "BET")
        return "a range (BET ... AND)";
    if (first == "AFT")
        return "a date after (AFT)";
    if (first == "BEF")
        return "a date before (BEF)";
    if (first == "ABT" || first == "EST" || first == "CAL")
        return "an approximate date";
    return "an exact date";
}

} // namespace

void GedcomImporter::LogDateChanged(TagNode dateLine, std::string_view readAs,
                                    const ImportContext& context, bool wordsKept,
                                    std::string_view kindChange)
{
    // The text tables have no entry for this yet; the English text is the
    // one the log shows.
    constexpr std::string_view dropped =
        "Line %s: DATE CHANGED - the date was read as \"%s\"; the rest of its text was not "
        "kept\n";
    constexpr std::string_view reread = "Line %s: DATE CHANGED - the date was read as \"%s\"\n";
    constexpr std::string_view otherKind =
        "Line %s: DATE CHANGED - the date was read as \"%s\": the kind of date changed, %s; no "
        "word of its text was lost\n";
    std::string text = ContextText(context);
    if (!text.empty())
        text += " -\n";
    const std::string number = std::to_string(dateLine.LineNumber());
    if (!kindChange.empty())
        text += FormatChecked(otherKind, otherKind, number, std::string(readAs),
                              std::string(kindChange));
    else if (wordsKept)
        text += FormatChecked(reread, reread, number, std::string(readAs));
    else
        text += FormatChecked(dropped, dropped, number, std::string(readAs));
    text += FormatStr(TextTable::Msg, "GED_LINEREADS", number, TagNodeLineText(dateLine));
    text += '\n';
    LogText(text, GedcomEntryKind::Dates);
}

GedcomImporter::DateRead GedcomImporter::ReadDate(TagNode dateLine, GenDate& date,
                                                  const ImportContext& context)
{
    std::string_view value = TrimValue(dateLine.Value());
    std::string escape;
    if (value.size() > 3 && value.substr(0, 2) == "@#") {
        const size_t end = value.find('@', 2);
        if (end != std::string_view::npos) {
            escape.assign(value.substr(0, end + 1));
            for (char& c : escape)
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            value = TrimValue(value.substr(end + 1));
        }
    }
    date = GenDate{};
    GedcomDateReading reading;
    if (!ParseGedcomDate(date, value, escape, &reading)) {
        date = GenDate{};
        return DateRead::Rejected;
    }
    if (reading.Incomplete) {
        date = GenDate{};
        return DateRead::Incomplete;
    }
    // An old-style dual year was turned into its new-style year; say so
    // wherever it happens, so that no dual date changes in silence.
    if (reading.OldStyleYear)
        Log(GedcomAnnunciationDate, dateLine, context);
    // The lenient reader passes over words it does not know ("WILL 13 NOV
    // 1694"), reads some as others and puts qualifiers in their place
    // ("1450 AND 1456" as a range); when the date it read is not the text,
    // the log says what became of it. A slashed year may be read as a dual
    // year or as a range of years.
    if (const std::vector<std::string> words = DateWords(value);
        !PlainDate(words) || value.find('/') != std::string_view::npos) {
        std::string warnings;
        const std::string readAs = FormatGedcomDate(date, warnings);
        std::vector<std::string> expected = words;
        // The escape's words as they are written back ("@#DFRENCH R@"
        // holds a blank).
        if (!escape.empty() && escape != "@#DGREGORIAN@") {
            const std::vector<std::string> escapeWords = DateWords(escape);
            expected.insert(expected.begin(), escapeWords.begin(), escapeWords.end());
        }
        const std::vector<std::string> read = DateWords(readAs);
        if (read != expected) {
            // A hyphen joins two dates ("1425-1426"): their words are
            // looked for apart.
            std::string spaced(value);
            std::replace(spaced.begin(), spaced.end(), '-', ' ');
            const std::vector<std::string> plain = DateWords(spaced);
            const bool lost = std::any_of(plain.begin(), plain.end(), [&](const std::string& w) {
                return !IsKindWord(w) && std::find(read.begin(), read.end(), w) == read.end();
            });
            const std::string_view period =
                PeriodOf(plain, value.find('-') != std::string_view::npos);
            std::string kindChange;
            if (!lost && !period.empty()) {
                kindChange = std::string(period) + " became " + std::string(KindOf(read));
            }
            LogDateChanged(dateLine, readAs, context, !lost, kindChange);
        }
    }
    return reading.OldStyleYear ? DateRead::OldStyle : DateRead::Recognised;
}

} // namespace kestrin
