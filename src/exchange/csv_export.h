#pragma once

// The database as up to eleven CSV files, one per container of the store,
// for spreadsheets and database programs. Each file has a header line and
// one line per record; lines end in CR LF. A file is Windows-1252 when every
// character of it fits, otherwise UTF-8 with a byte-order mark. Every file
// is written through a temporary file, so a failed file keeps what it held.

#include "model/progress.h"
#include "model/record_store.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The sections the user chooses, in the order their files are written.
enum class CsvSection {
    People,
    Families,
    Children,
    Names,
    PersonalFacts,
    FamilyFacts,
    Notes,
    SourcesAndRepositories, // two files
    PersonalAttachments,
    FamilyAttachments
};
inline constexpr int CsvSectionCount = 10;

struct CsvExportOptions
{
    std::array<bool, CsvSectionCount> Sections{true, true, true, true, true,
                                               true, true, true, true, true};
    char Separator = ',';
    char Delimiter = '"';
    // A text starting with "=", "+", "-" or "@" gets a leading apostrophe
    // inside its delimiters, so that spreadsheets do not take it for a formula.
    bool ProtectFormulas = true;
    std::filesystem::path Folder;
    std::string BaseName;

    bool Chosen(CsvSection section) const { return Sections[static_cast<int>(section)]; }
    void Choose(CsvSection section, bool on) { Sections[static_cast<int>(section)] = on; }
};

// The eleven file suffixes in writing order.
inline constexpr std::array<std::string_view, 11> CsvFileSuffixes{
    "_person.csv", "_family.csv", "_child.csv", "_name.csv",   "_Pfact.csv", "_Ffact.csv",
    "_note.csv",   "_source.csv", "_repos.csv", "_Pattch.csv", "_Fattch.csv"};

// The suffixes of the chosen sections, in writing order.
std::vector<std::string_view> ChosenCsvSuffixes(const CsvExportOptions& options);

// The path of one file: folder, base name and suffix.
std::filesystem::path CsvFilePath(const CsvExportOptions& options, std::string_view suffix);

struct CsvExportResult
{
    bool Ok = true;
    std::filesystem::path FailedFile; // the file that could not be written
    std::string Error;                // the system's reason
};

// The field forms, exposed for the tests.
// A text between delimiters, the delimiter doubled inside, line breaks as LF.
std::string CsvText(std::string_view text, const CsvExportOptions& options);
// A value written without delimiters unless it holds the separator, the
// delimiter or a line break.
std::string CsvBare(std::string_view value, const CsvExportOptions& options);
// File info without the report tag.
std::string CsvFileInfo(std::string_view fileInfo);

// Writes the chosen files. Child links, names, facts and attachments are
// renumbered first (AssignSequentialIds), and the child orders before the
// child file (NormaliseChildOrders), whatever sections are chosen. Stops at
// the first file that fails: files written before stay, no later one is
// started. Progress gets one step per record; it offers no Abort.
CsvExportResult WriteCsvFiles(RecordStore& store, const CsvExportOptions& options,
                              Progress& progress);

} // namespace kestrin
