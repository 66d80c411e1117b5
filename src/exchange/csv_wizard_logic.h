#pragma once

// The decisions of the CSV export wizard: page buttons, the cleaning of the
// base name, the Final page's file lists and delimiter labels, and the
// fitting of a file name to a label.

#include "exchange/csv_export.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

inline constexpr int CsvWizardPageCount = 4; // Introduction, Delimiters, Filepathname, Final

struct CsvPageButtons
{
    bool Back = false;
    bool Next = false;
    bool Export = false;
};
CsvPageButtons CsvWizardButtons(int page);

// The base name with each character that file names or spreadsheets take
// badly (; = + < > | [ ] * ? \ / " ') turned into "_". The caret stays put,
// since every character is replaced by exactly one.
std::string CleanCsvBaseName(std::string_view name);

// The characters of the two radio groups' items.
char CsvSeparatorOfItem(int item); // comma, semicolon, colon, Tab
char CsvDelimiterOfItem(int item); // double quote, apostrophe

// "Field delimiter: , (Comma)": the item's text without its bracketed part,
// trimmed.
std::string CsvFieldDelimiterLabel(std::string_view itemText);
// "Text delimiter: '".
std::string CsvTextDelimiterLabel(char delimiter);

using TextWidth = std::function<int(std::string_view)>;

// The file name shortened to width: its first 8 characters, "..." and as
// much of its end (from the 12th character) as fits. A name whose head
// alone does not fit is returned whole.
std::string FitCsvFileName(std::string_view name, int width, const TextWidth& measure);

// The two columns of the Final page: the first six chosen file names and
// the rest, each name fitted to its column and ended by a line break.
struct CsvFileColumns
{
    std::string First;
    std::string Second;
};
CsvFileColumns CsvFinalFileColumns(const CsvExportOptions& options, int width,
                                   const TextWidth& measure);

} // namespace kestrin
