/*
 * Creates, opens, saves and backs up the database file and keeps the recent-files menu and the
 * save commands in step with it. A command first settles the questions to the user, then runs the
 * file operation under a progress window, and updates the caption, menus and stored state after
 * success. The form's own steps, such as clearing the pages and starting the history, are reached
 * through the callbacks in frame. Lasting values live in the shared state object. ConnectControls
 * must have run before menu items can be found by name.
 */
#include "mainwindow/ui/database_file_commands.h"

#include "dialogs/preferences_settings.h"
#include "dialogs/ui/hint_dlg.h"
#include "mainwindow/display_preferences.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/window_factory.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/display_names.h"
#include "model/file_dialogs.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/qt_text.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>

#include <system_error>
#include <utility>

namespace kestrin {

namespace {

constexpr int SurnameLookupSize = 50;

// Runs a database read or write under the wait cursor with the progress
// window, which keeps the window painted through a large file.
template <class Operation>
CommandResult WithFileProgress(const CommandContext& context, Operation operation)
{
    // Locals are destroyed in reverse order, so the progress window goes before the cursor is
    // restored. Both are gone when the result reaches the caller, which can then show a message
    // without them in the way.
    WaitCursorGuard wait(context.Data.Services().Cursor());
    TSimpleProgressDlg progress(&context.Owner);
    return operation(progress);
}

// Saving a stripped database (which may lack private data) asks first; true
// when the user declined.
bool DeclinesStrippedSave(const DatabaseFrame& frame, MessageSink& messages)
{
    // IsStripped is optional: when it is not set, the database counts as not stripped and no
    // question is asked.
    return frame.IsStripped && frame.IsStripped() &&
           messages.ShowMessageBox(GetMsgStr("MSG_SAVESTRIPPED"), MkWarningQuestion) != MrYes;
}

// The person and family the preferences name for after an open, when the
// database has them.
void ShowPreferredStartRecords(const CommandContext& context)
{
    Database& database = context.Data;
    PreferencesSettings preferences;
    // ReadPreferencesSettings fills this as well, but nothing here needs it.
    SurnameExceptions unused;
    ReadPreferencesSettings(OpenSettingsFile(), preferences, unused);
    const StartRecords start =
        ChooseStartRecords(database.Store(), preferences.OL_Person, preferences.OL_Family);
    // Both current records are set before either page is shown, so that neither page is filled
    // while the other record is still the old one.
    database.SetCurrentPerson(start.Person);
    database.SetCurrentFamily(start.Family);
    context.Pages.ShowFamilyPage(database.CurrentFamilyId());
    context.Pages.ShowPersonPage(database.CurrentPersonId());
}

void ShowAfterOpenReminders(KestrinFormState& state, WindowFactory& windows,
                            const Services& services, bool intersexFound)
{
    if (intersexFound && !state.SupportIntersex)
        services.Messages().ShowMessageBox(GetMsgStr("MUN_UNSUP_INTERSEX"), MkWarning);

    // The decision uses the stored frequency and count and the present time. The count is written
    // back just when the reminder is shown.
    const BackupReminder reminder =
        DecideBackupReminder(state.BackupFreq, state.BackupCnt, services.Time().Now());
    if (reminder.Show) {
        QApplication::beep();
        THintDlg& hint = windows.Get<THintDlg>();
        hint.HintKind = 0;
        hint.exec();
        state.BackupCnt = reminder.Count;
        state.BackupReminderShown = true;
    }

    // At most one kind of hint comes up: a backup reminder, now or earlier, suppresses the second
    // one, and so does having shown that one before.
    if (state.BackupReminderShown || state.AttachHintShown)
        return;
    // The second hint needs a recorded computer name that differs from this computer's; with no
    // name recorded there is nothing to compare.
    if (state.ComputerName.empty() || state.ComputerName == state.ThisComputerName)
        return;
    THintDlg& hint = windows.Get<THintDlg>();
    // The dialog's own check box holds the user's wish not to see this hint again, so the dialog
    // is fetched even when it is not shown.
    if (hint.NoShowCheckBox()->isChecked())
        return;
    hint.HintKind = 1;
    hint.exec();
    state.AttachHintShown = true;
}

} // namespace

DatabaseFileCommands::DatabaseFileCommands(const CommandContext& context, KestrinFormState& state,
                                           PersonPage& person, DatabaseFrame frame)
    : CommandController(context), state(state), person(person), frame(std::move(frame))
{
}

void DatabaseFileCommands::ConnectControls(const ActionTable& table)
{
    // Kept for UpdateSaveCommands and RebuildRecentFilesMenu, which look items up by name long
    // after the wiring. Until this has run, both return without doing anything.
    actions = table;
}

CommandTable DatabaseFileCommands::Commands()
{
    using C = DatabaseFileCommands;
    // The menu item and the tool button of a command share one handler. The Save items and
    // ClearRecentList1 have no shared enable rule, because UpdateSaveCommands and
    // RebuildRecentFilesMenu switch them.
    return {
        {"New1", EnableRule::Own, Run(&C::NewToolButtonClick)},
        {"NewToolButton", EnableRule::Own, Run(&C::NewToolButtonClick)},
        {"FileOpen1", EnableRule::Own, Run(&C::OpenItemClick)},
        {"OpenToolButton", EnableRule::Own, Run(&C::OpenItemClick)},
        {"ClearRecentList1", EnableRule::Own, Run(&C::ClearRecentList1Click)},
        {"Save1", EnableRule::Own, Run(&C::SaveToolButtonClick)},
        {"SaveToolButton", EnableRule::Own, Run(&C::SaveToolButtonClick)},
        {"FileSaveAs1", EnableRule::NeedsPeople, Run(&C::FileSaveAs1Click)},
        {"FileBackup1", EnableRule::NeedsPeople, Run(&C::FileBackup1Click)},
    };
}

void DatabaseFileCommands::UpdateSaveCommands()
{
    if (!actions)
        return;
    const bool enabled = SaveCommandsEnabled(context.Data);
    for (const char* name : {"Save1", "SaveToolButton", "FileBackup1"}) {
        if (QAction* action = actions(QLatin1String(name)))
            action->setEnabled(enabled);
    }
}

// ---- Recent files -----------------------------------------------------------

void DatabaseFileCommands::LoadRecentFiles()
{
    // Entries are dropped before the menu is built, so that the menu does not offer a file that is
    // no longer there.
    DropMissingRecentFiles(state.RecentFiles, FileExists);
    RebuildRecentFilesMenu();
}

void DatabaseFileCommands::AddToRecentFiles(const std::filesystem::path& path)
{
    AddRecentFile(state.RecentFiles, path.string());
    RebuildRecentFilesMenu();
}

void DatabaseFileCommands::RebuildRecentFilesMenu()
{
    QAction* submenu = actions ? actions(QStringLiteral("RecentDatabases1")) : nullptr;
    QMenu* menu = submenu != nullptr ? submenu->menu() : nullptr;
    if (menu == nullptr)
        return;
    // Removes just the items made by an earlier call; the menu's fixed items are not in
    // recentFileItems and stay.
    for (QAction* item : recentFileItems) {
        menu->removeAction(item);
        delete item;
    }
    recentFileItems.clear();
    // The first fixed item, or null in an empty menu. Inserting before it puts the files at the
    // top in list order; with null, insertAction appends them.
    QAction* before = menu->actions().value(0);
    for (std::size_t i = 0; i < state.RecentFiles.size(); ++i) {
        // The action keeps its own copy of the path. An index would go wrong as soon as the list
        // changes, and opening a file changes it.
        const std::string path = state.RecentFiles[i];
        // The number becomes the shortcut key, and ampersands in the path are doubled so that they
        // show as text: the first file "R&D" gives "&1 R&&D". The path is put in last, so a
        // percent sign in it is not taken for a placeholder.
        QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(
            ToQString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        auto* item = new QAction(caption, menu);
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i));
        connect(item, &QAction::triggered, this,
                [this, path] { dfsMRUFileList1MRUItemClick(path); });
        menu->insertAction(before, item);
        recentFileItems.push_back(item);
    }
    if (QAction* clear = actions(QStringLiteral("ClearRecentList1")))
        clear->setEnabled(!state.RecentFiles.empty());
}

void DatabaseFileCommands::ClearRecentList1Click()
{
    state.RecentFiles.clear();
    RebuildRecentFilesMenu();
}

// ---- Open -----------------------------------------------------------------

bool DatabaseFileCommands::OpenDatabaseFile(const std::filesystem::path& path)
{
    // Returns true once the new database is on the pages, false when the file could not be read.
    // Callers ask about unsaved changes beforehand; this function does not.
    Database& database = context.Data;
    context.Pages.StopFirstRunBlink();
    // The file is read whole before anything is cleared: a file that cannot
    // be read leaves the open database as it was.
    MessageSink& messages = database.Services().Messages();
    const CommandResult result = WithFileProgress(
        context, [&](Progress& progress) { return database.Open(path, {}, &progress); });
    if (!result.Ok()) {
        ShowCommandResult(result, messages);
        return false;
    }
    // From here on the new database is in place, so the marks of the old one can go. The callback
    // is optional, unlike ClearPages and the others called without a test.
    if (frame.ResetStripState)
        frame.ResetStripState();
    if (!database.DuplicateIds().empty()) {
        // Joins the ids with commas, so "I3" and "I7" become "I3, I7". The warning does not stop
        // the open.
        std::string ids;
        for (const auto& id : database.DuplicateIds())
            ids += (ids.empty() ? "" : ", ") + id;
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_DUPLICATEIDS", ids), MkWarning);
    }
    frame.ClearPages();

    // The finding is kept and reported further down, when the pages already show the new database.
    const bool intersexFound =
        PrepareOpenedDatabase(database, state.SNFormat, state.SupportIntersex);
    // The first records come up before the preferred ones, which then replace them as the current
    // person and family.
    frame.ShowFirstRecords(true, true);
    ShowPreferredStartRecords(context);
    context.Pages.CommitPersonPage(database.CurrentPersonId());
    context.Pages.ShowPersonPage(database.CurrentPersonId());

    frame.UpdateCaption();
    UpdateSaveCommands();
    AddToRecentFiles(path);
    state.CsvNamesKept = false;

    ShowAfterOpenReminders(state, context.Windows, database.Services(), intersexFound);

    std::vector<NameCount> counts;
    if (CollectSurnameStatistics(database.Store(), database.Display(), counts, SurnameLookupSize,
                                 database.Services().Messages()) > 0) {
        state.SurnameLookup.clear();
        for (const auto& row : counts)
            state.SurnameLookup.push_back(row.Text);
    }
    person.SetSurnameLookup(state.SurnameLookup);
    // Comes after the preparation and the page commit above, so that whatever they changed does
    // not count as an edit by the user.
    database.SetModified(false);
    // The history starts with the person finally chosen, not with the first record shown on the
    // way.
    frame.StartHistory(database.CurrentPersonId());
    return true;
}

void DatabaseFileCommands::OpenItemClick()
{
    // The question about unsaved changes comes before the file dialog; declining it leaves the
    // open database alone.
    if (!ConfirmReplacing(context.Data, "MSG_SAVEBEFOREOPEN"))
        return;
    if (const auto chosen = context.Data.Services().Dialogs().Ask(OpenDatabaseDialogRequest()))
        OpenDatabaseFile(*chosen);
}

void DatabaseFileCommands::dfsMRUFileList1MRUItemClick(const std::string& fileName)
{
    // The same question as in OpenItemClick, but the menu item already names the file, so no
    // dialog follows.
    if (!ConfirmReplacing(context.Data, "MSG_SAVEBEFOREOPEN"))
        return;
    OpenDatabaseFile(fileName);
}

// ---- New, Save, Save As, Backup --------------------------------------------

void DatabaseFileCommands::NewToolButtonClick()
{
    Database& database = context.Data;
    // Committing first lets the question below take account of what was just typed on the pages.
    context.Pages.CommitPages();
    if (!ConfirmReplacing(database, "MSG_SAVEBEFORENEW"))
        return;
    context.Pages.StopFirstRunBlink();
    // Nothing of the old database is given up before this point. The pages are cleared and filled
    // again afterwards, and the history starts anew.
    database.Close();
    if (frame.ResetStripState)
        frame.ResetStripState();
    frame.ClearPages();
    frame.ShowFirstRecords(true, true);
    frame.StartHistory(database.CurrentPersonId());
    frame.UpdateCaption();
    state.CsvNamesKept = false;
    UpdateSaveCommands();
    // The surnames came from the closed database, so both the stored list and the person page's
    // copy are emptied.
    state.SurnameLookup.clear();
    person.SetSurnameLookup(state.SurnameLookup);
}

void DatabaseFileCommands::SaveToolButtonClick()
{
    Database& database = context.Data;
    MessageSink& messages = database.Services().Messages();
    context.Pages.CommitPages();
    // A database without a file has no place to be saved to, so the command ends here once the
    // pages are committed.
    if (database.FilePath().empty())
        return;
    // A stripped database is refused here because Save would write over its own file. Save As and
    // Backup ask instead, through DeclinesStrippedSave.
    if (frame.IsStripped && frame.IsStripped()) {
        messages.ShowMessageBox(GetErrStr("ERR_STRIPPED_DB_STR"), MkError);
        return;
    }
    // The write is passed as a function, so that SaveOverOwnFile can settle what to do about a
    // file changed on disk. The choice it returns says whether the result below counts.
    const OwnFileSave saved = SaveOverOwnFile(database, messages, [&] {
        return WithFileProgress(context,
                                [&](Progress& progress) { return database.Save(&progress); });
    });
    switch (saved.Choice) {
    case ChangedFileChoice::Overwrite:
        break;
    case ChangedFileChoice::SaveElsewhere:
        FileSaveAs1Click();
        return;
    case ChangedFileChoice::Cancel:
        return;
    }
    // A failed save leaves the modified flag set and says why.
    if (!saved.Result.Ok())
        ShowCommandResult(saved.Result, messages);
}

std::optional<DatabaseFileCommands::ChosenFile>
DatabaseFileCommands::ChooseFileToWrite(const FileDialogRequest& request, std::string_view unnamed)
{
    Database& database = context.Data;
    const auto chosen = database.Services().Dialogs().Ask(request);
    if (!chosen)
        return std::nullopt;
    ChosenFile file;
    // An empty path from the dialog stands for the default name the caller supplies. That differs
    // from no path at all, which means the dialog was cancelled.
    file.Path = chosen->empty() ? std::filesystem::path(unnamed) : *chosen;
    // The file as the user chose it: another copy's write there from now on
    // is not replaced without asking.
    file.Seen = StampOf(file.Path).value_or(FileStamp{});
    // The pages are committed once a file is chosen, so cancelling the dialog does not touch them.
    // The stripped question comes last, and declining it gives no file, just as cancelling does.
    context.Pages.CommitPages();
    if (DeclinesStrippedSave(frame, database.Services().Messages()))
        return std::nullopt;
    return file;
}

void DatabaseFileCommands::FileSaveAs1Click()
{
    Database& database = context.Data;
    MessageSink& messages = database.Services().Messages();
    const std::optional<ChosenFile> file =
        ChooseFileToWrite(SaveAsDialogRequest(database.FilePath()), UnnamedDatabaseName);
    if (!file)
        return;
    const std::filesystem::path& path = file->Path;
    // One function serves the first try and the later ones. A stamp says which state of the file
    // the user has seen; nullopt passes none, as when the database's own file is saved after the
    // question.
    auto save = [&](const std::optional<FileStamp>& seen) {
        return WithFileProgress(
            context, [&](Progress& progress) { return database.SaveAs(path, &progress, seen); });
    };
    // The first try goes with the stamp taken when the file was chosen. If another program saves
    // the file in between, the status is ChangedOnDisk and the user is asked before a second try.
    CommandResult result = save(file->Seen);
    if (result.Status == CommandStatus::ChangedOnDisk) {
        // Saved by another copy since it was chosen: the database's own file
        // asked as Save asks, another file likewise.
        OwnFileSave saved =
            database.FileChangedOnDisk()
                ? SaveOverOwnFile(database, messages, [&] { return save(std::nullopt); })
                : SaveOverChosenFile(path, file->Seen, messages,
                                     [&](const FileStamp& seen) { return save(seen); });
        if (saved.Choice == ChangedFileChoice::SaveElsewhere) {
            // Starts over with a new dialog. The return matters: the inner call has already
            // updated the caption and the recent files for its own path.
            FileSaveAs1Click();
            return;
        }
        if (saved.Choice == ChangedFileChoice::Cancel)
            return;
        result = std::move(saved.Result);
    }
    if (!result.Ok()) {
        ShowCommandResult(result, messages);
        return;
    }
    // Reached after a successful save, so a failed one leaves the caption and the recent files as
    // they were.
    frame.UpdateCaption();
    UpdateSaveCommands();
    AddToRecentFiles(path);
    state.CsvNamesKept = false;
}

void DatabaseFileCommands::FileBackup1Click()
{
    Database& database = context.Data;
    const std::optional<ChosenFile> file = ChooseFileToWrite(
        BackupDialogRequest(state.BackupDir, database.FilePath(), database.Time().Now()),
        UnnamedBackupName);
    if (!file)
        return;
    // Remembered before the copy is written, so the next backup dialog starts in this folder even
    // when the write fails.
    state.BackupDir = file->Path.parent_path().string();
    // Neither the caption nor the recent files change, because a backup is a copy beside the
    // database's own file.
    const CommandResult result = WithFileProgress(context, [&](Progress& progress) {
        return database.WriteCopy(file->Path, true, &progress);
    });
    if (!result.Ok())
        ShowCommandResult(result, database.Services().Messages());
}

} // namespace kestrin
