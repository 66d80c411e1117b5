/*
 * Turns the wizard's state into what its pages show: a page number into button states, radio items
 * into characters, item text into labels. Nothing is kept between calls. CsvFinalFileColumns joins
 * the base name to each chosen suffix and passes it through FitCsvFileName, which measures with
 * the caller's function and cuts only between characters.
 */
#include "exchange/csv_wizard_logic.h"

#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

namespace kestrin {

CsvPageButtons CsvWizardButtons(int page)
{
    // Pages count from 0, so of four pages, page 3 is the last and gets Back and Export but no
    // Next.
    const bool last = page >= CsvWizardPageCount - 1;
    return {page > 0, !last, last};
}

std::string CleanCsvBaseName(std::string_view name)
{
    constexpr std::string_view refused = ";=+<>|[]*?\\/\"'";
    std::string out(name);
    // Going byte by byte works in UTF-8: the refused characters are ASCII, which never occurs
    // inside a multi-byte sequence.
    for (char& c : out) {
        if (refused.find(c) != std::string_view::npos)
            c = '_';
    }
    return out;
}

char CsvSeparatorOfItem(int item)
{
    switch (item) {
    case 1:
        return ';';
    case 2:
        return ':';
    case 3:
        return '\t';
    default:
        return ',';
    }
}

char CsvDelimiterOfItem(int item)
{
    return item == 1 ? '\'' : '"';
}

std::string CsvFieldDelimiterLabel(std::string_view itemText)
{
    std::string text(itemText);
    const size_t open = text.find('[');
    if (open != std::string::npos) {
        const size_t close = text.find(']', open);
        // In "; [Semicolon]" open is 2 and close 12, so 11 bytes go and ";" remains after
        // trimming. Without a closing bracket everything from the opening one goes.
        text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    return GetMsgStr("MSG_FLD_DELIM") + ": " + Trim(text);
}

std::string CsvTextDelimiterLabel(char delimiter)
{
    return GetMsgStr("MSG_TXT_DELIM") + ": " + std::string(1, delimiter);
}

namespace {

// Byte offsets of the characters of a UTF-8 text, with the end appended.
std::vector<size_t> CharacterStarts(std::string_view text)
{
    std::vector<size_t> starts;
    size_t pos = 0;
    while (pos < text.size()) {
        starts.push_back(pos);
        NextCodePoint(text, pos);
    }
    starts.push_back(text.size());
    return starts;
}

} // namespace

std::string FitCsvFileName(std::string_view name, int width, const TextWidth& measure)
{
    const std::vector<size_t> starts = CharacterStarts(name);
    const size_t count = starts.size() - 1;
    const std::string head =
        std::string(name.substr(0, starts[std::min<size_t>(8, count)])) + "...";
    const int room = width - 8;
    if (measure(head) > room || measure(name) <= room)
        return std::string(name);
    size_t from = std::min<size_t>(11, count);
    const int headWidth = measure(head);
    // With one unit per character and width 28, room is 20 and the head takes 11, so a
    // 30-character name keeps its last 9. At from == count the tail is empty.
    while (from < count && measure(name.substr(starts[from])) > room - headWidth)
        ++from;
    return head + std::string(name.substr(starts[from]));
}

CsvFileColumns CsvFinalFileColumns(const CsvExportOptions& options, int width,
                                   const TextWidth& measure)
{
    CsvFileColumns columns;
    int index = 0;
    for (const std::string_view suffix : ChosenCsvSuffixes(options)) {
        std::string& column = index++ < 6 ? columns.First : columns.Second;
        column += FitCsvFileName(options.BaseName + std::string(suffix), width, measure);
        column += '\n';
    }
    return columns;
}

} // namespace kestrin
