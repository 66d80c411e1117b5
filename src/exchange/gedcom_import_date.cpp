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

// Words the reader takes as they stand: numbers, month codes and the
// qualifiers it writes back unchanged. A value of such words only is read
// as written; any other word may have been read as something else.
bool TakenAsWritten(const std::vector<std::string>& words)
{
    static constexpr std::string_view plain[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
                                                 "ABT", "BEF", "AFT", "EST", "BET", "AND"};
    for (const std::string& word : words) {
        if (word.find_first_not_of("0123456789") == std::string::npos)
            continue;
        if (std::find(std::begin(plain), std::end(plain), word) == std::end(plain))
            return false;
    }
    return true;
}

} // namespace

void GedcomImporter::LogDateChanged(TagNode dateLine, std::string_view readAs,
                                    const ImportContext& context, bool wordsKept)
{
    // The text tables have no entry for this yet; the English text is the
    // one the log shows.
    constexpr std::string_view dropped =
        "Line %s: DATE CHANGED - the date was read as \"%s\"; the rest of its text was not "
        "kept\n";
    constexpr std::string_view reread = "Line %s: DATE CHANGED - the date was read as \"%s\"\n";
    const std::string_view english = wordsKept ? reread : dropped;
    std::string text = ContextText(context);
    if (!text.empty())
        text += " -\n";
    text +=
        FormatChecked(english, english, std::to_string(dateLine.LineNumber()), std::string(readAs));
    text += FormatStr(TextTable::Msg, "GED_LINEREADS", std::to_string(dateLine.LineNumber()),
                      TagNodeLineText(dateLine));
    text += '\n';
    LogText(text);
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
    // 1694") and reads some as others; when the date it read says less
    // than the text, the log says what became of it.
    // A slashed year may be read as a dual year or as a range of years.
    if (const std::vector<std::string> words = DateWords(value);
        !TakenAsWritten(words) || value.find('/') != std::string_view::npos) {
        std::string warnings;
        const std::string readAs = FormatGedcomDate(date, warnings);
        std::vector<std::string> expected = words;
        // The escape's words as they are written back ("@#DFRENCH R@"
        // holds a blank).
        if (!escape.empty() && escape != "@#DGREGORIAN@") {
            const std::vector<std::string> escapeWords = DateWords(escape);
            expected.insert(expected.begin(), escapeWords.begin(), escapeWords.end());
        }
        if (DateWords(readAs) != expected)
            LogDateChanged(dateLine, readAs, context, TakenAsWritten(words));
    }
    return reading.OldStyleYear ? DateRead::OldStyle : DateRead::Recognised;
}

} // namespace kestrin
