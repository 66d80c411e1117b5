/*
 * Decides whether the main window may close and carries out the closing. Unsaved changes are
 * settled first, then the question of a read-only settings file; only after both is the database
 * emptied and the window state written out. Refusals therefore come while the database is still
 * filled. The callbacks in the services are optional and tested before use, while the message and
 * dialog services are always required.
 */
#include "mainwindow/close_query.h"

#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_logic.h"
#include "model/database.h"
#include "model/file_dialogs.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "text/formatter.h"

#include <unistd.h>

namespace kestrin {

namespace fs = std::filesystem;

bool SettingsFileWritable(const fs::path& path)
{
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing; such a path reads as missing and so
    // counts as writable.
    if (!fs::exists(path, ec))
        return true;
    return ::access(path.c_str(), W_OK) == 0;
}

namespace {

enum class SaveStep { Saved, Stop };

bool IsDatabaseFile(const Database& database, const fs::path& path)
{
    std::error_code error;
    // Compares the files themselves, so another spelling of the path or a link to the database
    // still matches. A chosen file that does not exist yet sets the error and gives false, and so
    // does a database that has no path.
    return !database.FilePath().empty() && fs::equivalent(path, database.FilePath(), error);
}

// Yes to the save question: the pages are committed and the database is
// written where the user chooses.
SaveStep SaveBeforeExit(Database& database, const CloseQueryServices& services)
{
    // Must come before the save, or edits still held only by the pages would be missing from the
    // written file.
    if (services.CommitPages)
        services.CommitPages();
    if (services.IsStripped && services.IsStripped()) {
        if (services.Messages.ShowMessageBox(GetMsgStr("MSG_SAVESTRIPPED"), MkWarningQuestion) !=
            MrYes)
            return SaveStep::Stop;
    }
    auto chosen = services.Dialogs.Ask(ExitSaveDialogRequest(database.FilePath()));
    // The loop ends without a save when the user leaves the dialog, as chosen is then empty; that
    // counts as Stop and keeps the window open.
    while (chosen) {
        // The database's own file, saved elsewhere meanwhile (before this
        // save or while it wrote), is written over only when the user says
        // so.
        if (IsDatabaseFile(database, *chosen)) {
            const ChangedFileChoice choice = AskAboutChangedFile(database, services.Messages);
            if (choice == ChangedFileChoice::Cancel)
                return SaveStep::Stop;
            if (choice == ChangedFileChoice::SaveElsewhere) {
                chosen = services.Dialogs.Ask(ExitSaveDialogRequest(database.FilePath()));
                continue;
            }
        }
        const CommandResult result = database.SaveAs(*chosen);
        // The same path goes round again, so for the database's own file the question above is put
        // to the user before the next try.
        if (result.Status == CommandStatus::ChangedOnDisk)
            continue;
        if (!result.Ok()) {
            ShowCommandResult(result, services.Messages);
            return SaveStep::Stop;
        }
        return SaveStep::Saved;
    }
    return SaveStep::Stop;
}

void WriteSettings(const KestrinFormState& state, const CloseQueryServices& services)
{
    IniFile settings(services.SettingsPath);
    if (settings.Status() == IniFile::LoadStatus::Failed) {
        // Writing now would lose the sections that could not be read.
        services.Messages.ShowMessageBox(FormatStr(TextTable::Err, "ERR_INIWRITE_STR",
                                                   services.SettingsPath.string(),
                                                   settings.ErrorText()),
                                         MkError);
        return;
    }
    SaveMainFormSettings(settings, state, services.ProgramVersion);
    if (!UpdateSettingsFile(settings)) {
        services.Messages.ShowMessageBox(FormatStr(TextTable::Err, "ERR_INIWRITE_STR",
                                                   services.SettingsPath.string(),
                                                   settings.ErrorText()),
                                         MkError);
    }
}

} // namespace

bool RunFormCloseQuery(Database& database, KestrinFormState& state,
                       const CloseQueryServices& services)
{
    // 1. Unsaved changes.
    if (!database.Store().People.empty() && database.Modified()) {
        const int answer =
            services.Messages.ShowMessageBox(GetMsgStr("MSG_SAVEBEFOREEXIT"), MkConfirmCancel);
        if (answer == MrYes) {
            if (SaveBeforeExit(database, services) == SaveStep::Stop)
                return false;
        } else if (answer != MrNo) {
            // Only a plain No goes on without saving; any other answer, such as Cancel, keeps the
            // window open.
            return false;
        }
    }

    // 2. A settings file this user cannot write.
    bool writeSettings = true;
    const bool writable = services.SettingsWritable ? services.SettingsWritable()
                                                    : SettingsFileWritable(services.SettingsPath);
    if (!writable) {
        const std::string question =
            FormatStr(TextTable::Err, "ERR_INIREADONLY_STR", services.SettingsPath.string());
        if (services.Messages.ShowMessageBox(question, MkConfirm) != MrYes)
            return false;
        // The user agreed to close without storing settings; the steps below still run, and only
        // the write at the end is left out.
        writeSettings = false;
    }

    // 3. Empty the database and what the window shows of it.
    if (services.CloseDatabase)
        services.CloseDatabase(database);
    else
        database.Close();
    state.History.EmptyHistory();
    if (services.ClearPages)
        services.ClearPages();

    // 4. and 5. The options back into GnrlOpts, and the settings written.
    FoldGnrlOpts(state);
    // The layout has to be in the state before WriteSettings, which saves what the state holds at
    // that moment.
    if (services.StoreLayout)
        services.StoreLayout(state);
    if (writeSettings)
        WriteSettings(state, services);
    return true;
}

} // namespace kestrin
