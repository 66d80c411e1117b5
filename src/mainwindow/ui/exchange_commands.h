#pragma once

// The GEDCOM commands (import, append, find, export of all or selected
// people, and their logs) and the CSV export wizard.

#include "exchange/gedcom_log.h"
#include "mainwindow/ui/command_controller.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

struct KestrinFormState;

class ExchangeCommands : public CommandController
{
    Q_OBJECT

  public:
    // options: the surname format in force, and where the CSV export wrote
    // last (kept here).
    ExchangeCommands(const CommandContext& context, KestrinFormState& options);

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

    KestrinFormState& options;
    // The logs of the last import or append and of the last export, which
    // the Import and Export Report commands open.
    GedcomImportLog importLog{UserImportLogPath()};
    GedcomExportLog exportLog{UserExportLogPath()};
};

} // namespace kestrin
