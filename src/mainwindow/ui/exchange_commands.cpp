/*
 * Brings GEDCOM files into the open database, by replacing or appending, and writes it out as
 * GEDCOM or CSV. Both ways of choosing a file to import end in RunGedcomImport, while appending
 * and exporting have courses of their own. The GEDCOM commands gather their answers first, then
 * work under a wait cursor and a progress window, and finally report the result and offer the log.
 * The import and append commands share one log object and exports use another; the two report
 * commands open these logs later.
 */
#include "mainwindow/ui/exchange_commands.h"

#include "exchange/gedcom_database.h"
#include "exchange/gedcom_log.h"
#include "exchange/ui/append_gedcom_dlg.h"
#include "exchange/ui/csv_wizard_dlg.h"
#include "exchange/ui/find_gedcom_dlg.h"
#include "exchange/ui/ged_select_export_dlg.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/window_factory.h"
#include "model/database.h"
#include "model/display_names.h"
#include "model/file_dialogs.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/progress.h"
#include "model/services.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <system_error>

namespace kestrin {

// The names are copied, so what ExportasCSV1Click keeps later changes this object's copy and not
// the caller's.
ExchangeCommands::ExchangeCommands(const CommandContext& context, const CsvExportNames& csvNames)
    : CommandController(context), csvNames(csvNames)
{
}

CommandTable ExchangeCommands::Commands()
{
    using C = ExchangeCommands;
    // The GEDCOM exports and the export submenu need people in the database. The import commands
    // do not, so that an empty database can be filled.
    return {
        {"GEDCOMImport", EnableRule::Own, Run(&C::GEDCOMImportClick)},
        {"GEDCOMAppend", EnableRule::Own, Run(&C::GEDCOMAppendClick)},
        {"GEDCOMFind", EnableRule::Own, Run(&C::GEDCOMFindClick)},
        {"ImportReport", EnableRule::Own, Run(&C::ImportReportClick)},
        {"GEDCOMExport", EnableRule::NeedsPeople, Run(&C::GEDCOMExportClick)},
        {"GEDCOMExportSelected", EnableRule::NeedsPeople, Run(&C::GEDCOMExportSelectedClick)},
        {"ExportReport", EnableRule::Own, Run(&C::ExportReportClick)},
        {"ExportasCSV1", EnableRule::Own, Run(&C::ExportasCSV1Click)},
        Submenu("ExportAs1", EnableRule::NeedsPeople),
    };
}

// ---- GEDCOM ----------------------------------------------------------------

namespace {

// Tells of a log that could not be written, or offers to open one that tells
// of problems.
void OfferLog(const Services& services, bool problems, bool logWriteFailed,
              const std::string& logError, const std::filesystem::path& log,
              std::string_view questionKey)
{
    MessageSink& messages = services.Messages();
    // A log that could not be written is not offered for opening: the message replaces the
    // question.
    if (logWriteFailed) {
        messages.ShowMessageBox(
            FormatStr(TextTable::Msg, "MSG_GEDCOMLOGFAIL", log.string(), logError), MkError);
        return;
    }
    // The question is put only when there are problems, so callers passing false for them need no
    // question key.
    if (problems && messages.ShowMessageBox(GetMsgStr(questionKey), MkConfirm) == MrYes)
        OpenLogFile(services.Launcher(), messages, log);
}

} // namespace

void ExchangeCommands::GEDCOMImportClick()
{
    // RunGedcomImport replaces the database without asking, so each caller must get past
    // ConfirmReplacing first. Here that happens before the file dialog; in GEDCOMFindClick it
    // waits until a file has been found.
    context.Pages.StopFirstRunBlink();
    if (!ConfirmReplacing(context.Data, "MSG_SAVEBEFOREIMPORT"))
        return;
    if (const auto chosen = context.Data.Services().Dialogs().Ask(
            GedcomOpenDialogRequest(GetMsgStr("MUN_IMPGEDCOM"))))
        RunGedcomImport(*chosen);
}

void ExchangeCommands::GEDCOMFindClick()
{
    context.Pages.StopFirstRunBlink();
    TFindGEDCOMDlg& finder = context.Windows.Get<TFindGEDCOMDlg>();
    if (finder.exec() != QDialog::Accepted)
        return;
    if (!ConfirmReplacing(context.Data, "MSG_SAVEBEFOREIMPORT"))
        return;
    RunGedcomImport(finder.SelectedFile);
}

namespace {

// The log and the message sink are kept by address and must outlive the import. The display
// settings and the path are copied into the callbacks, which therefore do not depend on the
// arguments passed here.
GedcomImportOptions ImportOptions(bool append, const DisplaySettings& display,
                                  const std::filesystem::path& path, GedcomImportLog& log,
                                  MessageSink& messages)
{
    GedcomImportOptions options;
    options.AppendMode = append;
    options.Log = &log;
    // The surnames take the appearance the user's display settings give them.
    options.CaseSurname = [display](std::string_view surname) {
        return ApplySurnameCase(surname, display.SurnameFormat, display.Exceptions);
    };
    // Only a clear Yes accepts an incomplete import; any other way of closing the box counts as
    // No.
    options.ConfirmIncomplete = [path, &messages](const GedcomImportResult&) {
        return messages.ShowMessageBox(
                   FormatStr(TextTable::Msg, "MSG_GEDCOMINCOMPLETE", path.string()),
                   MkWarningQuestion) == MrYes;
    };
    return options;
}

} // namespace

// Replaces the open database with the file's contents. Callers must have confirmed the
// replacement. The return value is 1 on both paths, so it does not tell whether the import
// succeeded.
int ExchangeCommands::RunGedcomImport(const std::filesystem::path& path)
{
    const Services& services = context.Data.Services();
    GedcomImportOutcome outcome;
    {
        // The inner block ends the wait cursor and the progress window before the messages below
        // appear. The outcome is declared outside it because it is still needed then.
        WaitCursorGuard wait(services.Cursor());
        TSimpleProgressDlg progress(&context.Owner);
        outcome = ImportGedcomIntoDatabase(
            context.Data, path, progress,
            ImportOptions(false, context.Data.Display(), path, importLog, services.Messages()));
    }
    const GedcomImportResult& details = outcome.Details;
    if (!outcome.Result.Ok()) {
        // Nothing was changed: the open database, its file and its state
        // stay as they were.
        ShowCommandResult(outcome.Result, services.Messages());
        // With problems passed as false, OfferLog can only report that the log was not written; it
        // never offers to open it.
        if (outcome.Result.Status == CommandStatus::Failed)
            OfferLog(services, false, details.LogWriteFailed, details.LogError, importLog.Path(),
                     {});
        return 1;
    }
    context.Pages.ShowImportedDatabase(true, true, true);
    OfferLog(services, details.ProblemCount > 0, details.LogWriteFailed, details.LogError,
             importLog.Path(), "MSG_GEDCOMIMPORTLOG");
    // The imported database has no file yet: it stays modified so that it is
    // not closed without the save question.
    return 1;
}

void ExchangeCommands::GEDCOMAppendClick()
{
    // Noted before the import, since afterwards the store no longer tells which tables were empty.
    const bool hadPeople = !context.Data.Store().People.empty();
    const bool hadFamilies = !context.Data.Store().Families.empty();
    context.Pages.StopFirstRunBlink();
    // There is no question about replacing, because the open records stay and the file's are added
    // to them.
    if (context.Windows.Get<TAppendGedcomDlg>().exec() != TAppendGedcomDlg::Yes)
        return;
    const Services& services = context.Data.Services();
    const auto chosen =
        services.Dialogs().Ask(GedcomOpenDialogRequest(GetMsgStr("MUN_APPNDGEDCOM")));
    if (!chosen)
        return;
    GedcomImportOutcome outcome;
    {
        WaitCursorGuard wait(services.Cursor());
        TSimpleProgressDlg progress(&context.Owner);
        outcome = ImportGedcomIntoDatabase(
            context.Data, *chosen, progress,
            ImportOptions(true, context.Data.Display(), *chosen, importLog, services.Messages()));
    }
    const GedcomImportResult& details = outcome.Details;
    // Returning here skips DetachFile, so after a failed append the database keeps its file.
    if (!outcome.Result.Ok()) {
        ShowCommandResult(outcome.Result, services.Messages());
        if (outcome.Result.Status == CommandStatus::Failed)
            OfferLog(services, false, details.LogWriteFailed, details.LogError, importLog.Path(),
                     {});
        return;
    }
    // The appended database is a new edition: it must be saved under a name
    // of its own.
    context.Data.DetachFile();
    context.Data.SetModified(true);
    // Records are asked for only where there were none before. Appending to a database with people
    // but no families passes false, false, true, so the person on view is left alone.
    context.Pages.ShowImportedDatabase(false, !hadPeople, !hadFamilies);
    OfferLog(services, details.ProblemCount > 0, details.LogWriteFailed, details.LogError,
             importLog.Path(), "MSG_GEDCOMIMPORTLOG");
}

void ExchangeCommands::ImportReportClick()
{
    // Before any log has been written there is no file, and the command does nothing.
    if (FileExists(importLog.Path().string()))
        OpenLogFile(context.Data.Services().Launcher(), context.Data.Services().Messages(),
                    importLog.Path());
}

void ExchangeCommands::ExportReportClick()
{
    if (FileExists(exportLog.Path().string()))
        OpenLogFile(context.Data.Services().Launcher(), context.Data.Services().Messages(),
                    exportLog.Path());
}

void ExchangeCommands::GEDCOMExportClick()
{
    ExportGedcomCommand(true);
}

void ExchangeCommands::GEDCOMExportSelectedClick()
{
    ExportGedcomCommand(false);
}

// Serves both export commands. The selection dialog, when needed, and the file dialog come first,
// and cancelling either ends the command before the pages are committed or a file is written.
void ExchangeCommands::ExportGedcomCommand(bool wholeDatabase)
{
    const Services& services = context.Data.Services();
    GedcomExportOptions options;
    options.WholeDatabase = wholeDatabase;
    options.Log = &exportLog;
    options.Display = context.Data.Display();
    if (!wholeDatabase) {
        TGEDSelectExportDlg& selection = context.Windows.Get<TGEDSelectExportDlg>();
        // The selection dialog does not own its people picker; it is lent the one from the window
        // factory before it opens.
        selection.Picker = &context.Windows.Get<TPickListOfPeopleDlg>();
        if (selection.exec() != QDialog::Accepted)
            return;
        options.Selection = selection.Selection;
    }
    const auto chosen = services.Dialogs().Ask(GedcomExportDialogRequest());
    if (!chosen)
        return;
    context.Pages.CommitPages();
    GedcomExportOutcome outcome;
    {
        WaitCursorGuard wait(services.Cursor());
        TSimpleProgressDlg progress(&context.Owner);
        // Points to a window that lives only in this block, so the options must not be used for
        // another export after it.
        options.ProgressWindow = &progress;
        outcome = ExportGedcomFromDatabase(context.Data, *chosen, options);
    }
    const GedcomExportResult& details = outcome.Details;
    // The user stopped the export, so no message follows. This and the memory case are dealt with
    // first, because every other failure below is reported as a failed write.
    if (outcome.Result.Status == CommandStatus::Aborted)
        return;
    if (outcome.Result.Status == CommandStatus::NotEnoughMemory) {
        ShowCommandResult(outcome.Result, services.Messages());
        return;
    }
    if (!outcome.Result.Ok()) {
        std::string text = GetMsgStr("MSG_GEDCOMWRITEFAIL");
        // The reason goes on a line of its own: with the error "disk full" the text ends in a
        // colon, a line break and "disk full". Without a reason the general message stands alone.
        if (!details.Error.empty())
            text += ":\n" + details.Error;
        services.Messages().ShowMessageBox(text, MkError);
        return;
    }
    OfferLog(services, details.ProblemCount > 0, details.LogWriteFailed, {}, exportLog.Path(),
             "MSG_GEDCOMEXPORTLOG");
}

// ---- CSV ---------------------------------------------------------------------

void ExchangeCommands::ExportasCSV1Click()
{
    context.Pages.CommitPages();
    TCSVWizardDlg& wizard = context.Windows.Get<TCSVWizardDlg>();
    // Names from the last completed export, or those given at construction, take precedence over
    // names derived from the database file.
    if (csvNames.NamesKept) {
        wizard.BaseName = csvNames.BaseName;
        wizard.OutputFolder = csvNames.Folder;
    } else {
        // A database in /data/smith.dat suggests the base name "smith" and the folder "/data". A
        // database without a file gives two empty suggestions.
        const auto& file = context.Data.FilePath();
        wizard.BaseName = file.stem().string();
        wizard.OutputFolder = file.parent_path().string();
    }
    TSimpleProgressDlg progress(&context.Owner);
    // The export runs inside exec(), as nothing after it writes any files, so the wizard needs the
    // progress window beforehand.
    wizard.ExportProgress = &progress;
    const int result = wizard.exec();
    // The progress window is a local and the wizard can outlive this call, so the pointer is
    // cleared whether the user finished or cancelled.
    wizard.ExportProgress = nullptr;
    if (result != QDialog::Accepted)
        return;
    // Reached only after the wizard was completed, so a cancelled one leaves the earlier names in
    // force. From now on the wizard opens with these names even if another database is loaded.
    csvNames.NamesKept = true;
    csvNames.BaseName = wizard.BaseName;
    csvNames.Folder = wizard.OutputFolder;
}

} // namespace kestrin
