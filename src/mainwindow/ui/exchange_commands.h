#pragma once

// The GEDCOM commands (import, append, find, export of all or selected
// people, and their logs) and the CSV export wizard.

#include "exchange/gedcom_log.h"
#include "mainwindow/ui/command_controller.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

// Where the CSV export wrote last, kept in the form while the program runs
// (NamesKept: whether there is a last one; opening a database forgets it).
struct CsvExportNames
{
    bool& NamesKept;
    std::string& BaseName;
    std::string& Folder;
};

class ExchangeCommands : public CommandController
{
    Q_OBJECT

  public:
    ExchangeCommands(const CommandContext& context, const CsvExportNames& csvNames);

    CommandTable Commands() override;

    void GEDCOMImportClick();
    void GEDCOMAppendClick();
    void GEDCOMFindClick();
    void ImportReportClick();
    void GEDCOMExportClick();
    void GEDCOMExportSelectedClick();
    void ExportReportClick();
    void ExportasCSV1Click();
    // 1 in every case: the outcome is shown to the user.
    int RunGedcomImport(const std::filesystem::path& path);

  private:
    void ExportGedcomCommand(bool wholeDatabase);

    const CsvExportNames csvNames;
    // The logs of the last import or append and of the last export, which
    // the Import and Export Report commands open.
    GedcomImportLog importLog{UserImportLogPath()};
    GedcomExportLog exportLog{UserExportLogPath()};
};

} // namespace kestrin
