// The main window's database file commands: New, Open, the recent files,
// Save, Save As, Backup, what the pages show after an import, and
// re-applying the interface language.

#include "mainwindow/ui/kestrin_form.h"

#include "ui_kestrin_form.h"

#include "dialogs/preferences_settings.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/hint_dlg.h"
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/private_strip_wizard.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/clock.h"
#include "model/display_names.h"
#include "model/file_dialogs.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/progress.h"
#include "model/ui/qt_text.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

#include <system_error>

namespace kestrin {

namespace {

constexpr int SurnameLookupSize = 50;

// Serves as the test DropMissingRecentFiles applies to a path. The error_code overload turns a
// failed query, such as an unreachable drive, into false instead of an exception, and a folder
// gives false too.
bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Saving a stripped database (which may lack private data) asks first; true
// when the user declined.
bool DeclinesStrippedSave(const KestrinFormHooks& hooks)
{
    // An unset IsStripped hook counts as not stripped, so no question appears. Any answer other
    // than Yes, including a dismissed box, counts as declined.
    return hooks.IsStripped && hooks.IsStripped() &&
           ShowMessageBox(GetMsgStr("MSG_SAVESTRIPPED"), MkWarningQuestion) != MrYes;
}

// Runs a database read or write under the wait cursor with the progress
// window, which keeps the window painted through a large file.
template <class Operation> CommandResult WithFileProgress(QWidget* owner, Operation operation)
{
    // Both locals last until the operation has returned and are gone before the caller sees the
    // result, so an error message shown by the caller comes up without the wait cursor or the
    // progress window.
    WaitCursorGuard wait;
    TSimpleProgressDlg progress(owner);
    return operation(progress);
}

} // namespace

// ---- Shared steps ---------------------------------------------------------

void TKestrinForm::CommitPages()
{
    // The pages are written back to the ids that are current now, so this has to run before the
    // current person or family changes and before the database is closed.
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
}

void TKestrinForm::UpdateSaveCommands()
{
    const bool enabled = SaveCommandsEnabled(database_);
    ui_->Save1->setEnabled(enabled);
    ui_->SaveToolButton->setEnabled(enabled);
    ui_->FileBackup1->setEnabled(enabled);
}

// Missing files are dropped before the menu is built, so the item numbers run without gaps.
void TKestrinForm::LoadRecentFiles()
{
    DropMissingRecentFiles(state_.RecentFiles, FileExists);
    RebuildRecentFilesMenu();
}

void TKestrinForm::AddToRecentFiles(const std::filesystem::path& path)
{
    AddRecentFile(state_.RecentFiles, path.string());
    RebuildRecentFilesMenu();
}

// Rebuilds the recent files part of the menu from state_.RecentFiles. It has to follow a change to
// that list, because captions, object names and captured paths are fixed when an item is made.
void TKestrinForm::RebuildRecentFilesMenu()
{
    // Just the items kept in recentFileItems_ are removed, so the fixed entries of the menu, which
    // were not made here, stay in place.
    for (QAction* item : recentFileItems_) {
        ui_->RecentDatabases1->removeAction(item);
        delete item;
    }
    recentFileItems_.clear();
    // This is the first fixed entry, or null in an empty menu, where insertAction appends.
    // Inserting each item before the same entry keeps the order of the list.
    QAction* before = ui_->RecentDatabases1->actions().value(0);
    for (std::size_t i = 0; i < state_.RecentFiles.size(); ++i) {
        // Copied so that the click handler keeps its own path when the list changes later.
        const std::string path = state_.RecentFiles[i];
        // The number becomes the shortcut key and ampersands in the path are doubled so that they
        // show as text. A second entry "a&b" becomes "&2 a&&b" and reads "2 a&b". The path is
        // filled in last, so a "%1" inside it is not taken for a placeholder.
        QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(
            ToQString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        auto* item = new QAction(caption, ui_->RecentDatabases1);
        // Object names count from 0 while captions count from 1: the item captioned 1 is
        // RecentFile0.
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i));
        connect(item, &QAction::triggered, this,
                [this, path] { dfsMRUFileList1MRUItemClick(path); });
        ui_->RecentDatabases1->insertAction(before, item);
        recentFileItems_.push_back(item);
    }
    ui_->ClearRecentList1->setEnabled(!state_.RecentFiles.empty());
}

void TKestrinForm::ClearRecentList1Click()
{
    state_.RecentFiles.clear();
    RebuildRecentFilesMenu();
}

// The lowest ids become current where asked, and the person page comes to
// the front on its first tab.
void TKestrinForm::ShowFirstRecords(bool person, bool family)
{
    const RecordStore& store = database_.Store();
    if (family) {
        // An empty table gives id 0, which stands for no current record; the person below is
        // treated the same way.
        database_.SetCurrentFamily(store.Families.empty() ? 0 : store.Families.begin()->first);
        ShowFamilyPage(database_.CurrentFamilyId());
    }
    if (person) {
        database_.SetCurrentPerson(store.People.empty() ? 0 : store.People.begin()->first);
        PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
        ui_->PageStack->setCurrentWidget(personPage_);
        tag_ = PersonPageTag;
        UpdateMenuState();
    }
    // Runs even when no new person was asked for, so the page is refilled for the person who was
    // already current.
    ShowPersonPage(database_.CurrentPersonId());
}

// After an import: a database that replaced the open one starts without
// the strip state, the old pages and history.
void TKestrinForm::ShowImportedDatabase(bool replaced, bool firstPerson, bool firstFamily)
{
    if (replaced) {
        if (hooks_.ResetStripState)
            hooks_.ResetStripState();
        ClearPages();
    }
    ShowFirstRecords(firstPerson, firstFamily);
    // The new history starts from the person ShowFirstRecords has just settled on. An import into
    // the open database keeps its history, and the family page is refilled because its records may
    // have changed.
    if (replaced)
        StartHistory(database_.CurrentPersonId());
    else
        ShowFamilyPage(database_.CurrentFamilyId());
    UpdateCaption();
    UpdateSaveCommands();
}

// ---- Open -----------------------------------------------------------------

// The person and family the preferences name for after an open, when the
// database has them.
void TKestrinForm::ShowPreferredStartRecords()
{
    PreferencesSettings preferences;
    SurnameExceptions unused;
    ReadPreferencesSettings(OpenSettingsFile(), preferences, unused);
    // The choice is checked against the store just opened, so this has to follow a successful
    // database_.Open.
    const StartRecords start =
        ChooseStartRecords(database_.Store(), preferences.OL_Person, preferences.OL_Family);
    database_.SetCurrentPerson(start.Person);
    database_.SetCurrentFamily(start.Family);
    ShowFamilyPage(database_.CurrentFamilyId());
    ShowPersonPage(database_.CurrentPersonId());
}

// Returns false just when the file cannot be read. It does not ask about unsaved changes;
// OpenItemClick and the recent file handler do that before they get here.
bool TKestrinForm::OpenDatabaseFile(const std::filesystem::path& path)
{
    StopFirstRunBlink();
    // The file is read whole before anything is cleared: a file that cannot
    // be read leaves the open database as it was.
    const CommandResult result = WithFileProgress(
        this, [&](Progress& progress) { return database_.Open(path, {}, &progress); });
    // Leaving here keeps the strip state, pages, caption, recent files and history of the database
    // that is still open.
    if (!result.Ok()) {
        ShowCommandResult(result, ProgramMessages());
        return false;
    }
    if (hooks_.ResetStripState)
        hooks_.ResetStripState();
    if (!database_.DuplicateIds().empty()) {
        // Joins the ids with commas: "12" and "15" become "12, 15".
        std::string ids;
        for (const auto& id : database_.DuplicateIds())
            ids += (ids.empty() ? "" : ", ") + id;
        ShowMessageBox(FormatStr(TextTable::Msg, "MSG_DUPLICATEIDS", ids), MkWarning);
    }
    ClearPages();

    // The result is kept until the pages are up; ShowAfterOpenReminders then tells the user.
    const bool intersexFound = ResetUnsupportedIntersex(database_, state_.SupportIntersex);
    // Brings the person page to the front on its first tab with the lowest ids. The next call then
    // replaces those records with the preferred ones, without touching page or tab.
    ShowFirstRecords(true, true);
    ShowPreferredStartRecords();
    {
        // Re-casing the stored surnames to the user's format is not an edit.
        EditScope scope(database_, EditScope::Housekeeping);
        ReformatAllSurnames(scope, state_.SNFormat);
    }
    CommitPersonPage(database_.CurrentPersonId());
    // The page was filled before the surnames were re-cased, so it is shown again to pick up the
    // new spelling.
    ShowPersonPage(database_.CurrentPersonId());

    UpdateCaption();
    UpdateSaveCommands();
    AddToRecentFiles(path);
    state_.CsvNamesKept = false;

    ShowAfterOpenReminders(intersexFound);

    std::vector<NameCount> counts;
    // The old lookup is replaced when at least one surname was counted; with none, it keeps the
    // entries it had.
    if (CollectSurnameStatistics(database_.Store(), counts, SurnameLookupSize) > 0) {
        state_.SurnameLookup.clear();
        for (const auto& row : counts)
            state_.SurnameLookup.push_back(row.Text);
    }
    personPage_->SetSurnameLookup(state_.SurnameLookup);
    // Has to come after the intersex reset, the surname re-casing and the page commit, since a
    // modified flag set by any of them would make a freshly opened file look edited.
    database_.SetModified(false);
    StartHistory(database_.CurrentPersonId());
    return true;
}

// Shows up to three messages in turn: unsupported values, the backup reminder, then the attachment
// hint, which gives way if a backup reminder has been shown.
void TKestrinForm::ShowAfterOpenReminders(bool intersexFound)
{
    if (intersexFound && !state_.SupportIntersex)
        ShowMessageBox(GetMsgStr("MUN_UNSUP_INTERSEX"), MkWarning);

    const BackupReminder reminder =
        DecideBackupReminder(state_.BackupFreq, state_.BackupCnt, ProgramClock().Now());
    if (reminder.Show) {
        QApplication::beep();
        THintDlg& hint = Windows().Get<THintDlg>();
        hint.HintKind = 0;
        hint.exec();
        // The counter is stored just when the reminder was shown; otherwise BackupCnt stays as it
        // was.
        state_.BackupCnt = reminder.Count;
        state_.BackupReminderShown = true;
    }

    // Both flags live in state_, so they also hold back the attachment hint on later opens. They
    // do not hold back the backup reminder above.
    if (state_.BackupReminderShown || state_.AttachHintShown)
        return;
    // The hint is meant for a stored computer name that differs from this computer's; an empty
    // stored name gives nothing to compare.
    if (state_.ComputerName.empty() || state_.ComputerName == state_.ThisComputerName)
        return;
    THintDlg& hint = Windows().Get<THintDlg>();
    if (hint.NoShowCheckBox()->isChecked())
        return;
    hint.HintKind = 1;
    hint.exec();
    state_.AttachHintShown = true;
}

void TKestrinForm::OpenItemClick()
{
    if (!ConfirmReplacing(database_, "MSG_SAVEBEFOREOPEN"))
        return;
    if (const auto chosen = ProgramFileDialogs().Ask(OpenDatabaseDialogRequest()))
        FileOpen1Accept(*chosen);
}

// Opens without asking about unsaved changes, so a caller has to have gone through
// ConfirmReplacing first, as OpenItemClick does.
void TKestrinForm::FileOpen1Accept(const std::filesystem::path& path)
{
    OpenDatabaseFile(path);
}

void TKestrinForm::dfsMRUFileList1MRUItemClick(const std::string& fileName)
{
    if (!ConfirmReplacing(database_, "MSG_SAVEBEFOREOPEN"))
        return;
    OpenDatabaseFile(fileName);
}

// ---- New, Save, Save As, Backup --------------------------------------------

void TKestrinForm::NewToolButtonClick()
{
    // Edits still sitting in the page controls go into the database first, so that
    // ConfirmReplacing takes them into account.
    CommitPages();
    if (!ConfirmReplacing(database_, "MSG_SAVEBEFORENEW"))
        return;
    StopFirstRunBlink();
    database_.Close();
    if (hooks_.ResetStripState)
        hooks_.ResetStripState();
    ClearPages();
    ShowFirstRecords(true, true);
    StartHistory(database_.CurrentPersonId());
    UpdateCaption();
    state_.CsvNamesKept = false;
    UpdateSaveCommands();
    state_.SurnameLookup.clear();
    personPage_->SetSurnameLookup(state_.SurnameLookup);
}

void TKestrinForm::SaveToolButtonClick()
{
    CommitPages();
    // A database without a file has nowhere to be saved; Save As gives it one.
    if (database_.FilePath().empty())
        return;
    // Save refuses a stripped database outright, because it would overwrite the file it came from.
    // Save As and Backup ask instead.
    if (hooks_.IsStripped && hooks_.IsStripped()) {
        ShowMessageBox(GetErrStr("ERR_STRIPPED_DB_STR"), MkError);
        return;
    }
    switch (AskAboutChangedFile(database_, ProgramMessages())) {
    case ChangedFileChoice::Overwrite:
        break;
    case ChangedFileChoice::SaveElsewhere:
        FileSaveAs1Click();
        return;
    case ChangedFileChoice::Cancel:
        return;
    }
    const CommandResult result =
        WithFileProgress(this, [&](Progress& progress) { return database_.Save(&progress); });
    // A failed save leaves the modified flag set and says why.
    if (!result.Ok())
        ShowCommandResult(result, ProgramMessages());
}

void TKestrinForm::FileSaveAs1Click()
{
    const auto chosen = ProgramFileDialogs().Ask(SaveAsDialogRequest(database_.FilePath()));
    // No value means the dialog was cancelled, and the pages are left uncommitted. An empty path
    // is a different case: it is replaced by UnnamedDatabaseName below.
    if (!chosen)
        return;
    CommitPages();
    if (DeclinesStrippedSave(hooks_))
        return;
    const std::filesystem::path path =
        chosen->empty() ? std::filesystem::path(UnnamedDatabaseName) : *chosen;
    const CommandResult result = WithFileProgress(
        this, [&](Progress& progress) { return database_.SaveAs(path, &progress); });
    if (!result.Ok()) {
        ShowCommandResult(result, ProgramMessages());
        return;
    }
    UpdateCaption();
    UpdateSaveCommands();
    AddToRecentFiles(path);
    state_.CsvNamesKept = false;
}

void TKestrinForm::FileBackup1Click()
{
    const auto chosen = ProgramFileDialogs().Ask(
        BackupDialogRequest(state_.BackupDir, database_.FilePath(), ProgramClock().Now()));
    if (!chosen)
        return;
    CommitPages();
    if (DeclinesStrippedSave(hooks_))
        return;
    const std::filesystem::path path =
        chosen->empty() ? std::filesystem::path(UnnamedBackupName) : *chosen;
    // Remembered before the copy is written, so the folder is kept even if writing fails. A choice
    // of "/data/copies/tree" stores "/data/copies".
    state_.BackupDir = path.parent_path().string();
    // Caption, save commands and recent files are left alone, since a backup does not change which
    // file the open database belongs to.
    const CommandResult result = WithFileProgress(
        this, [&](Progress& progress) { return database_.WriteCopy(path, true, &progress); });
    if (!result.Ok())
        ShowCommandResult(result, ProgramMessages());
}

// ---- Language ------------------------------------------------------------------

void TKestrinForm::ReapplyLanguage()
{
    // The code-table lists of these windows are rebuilt at their next show.
    if (Windows().Made<TDateEditDlg>())
        Windows().Get<TDateEditDlg>().LanguageChanged = true;
    if (Windows().Made<TGlobalReplaceDlg>())
        Windows().Get<TGlobalReplaceDlg>().LanguageChanged = true;
    if (Windows().Made<TPrivateStripWizard>())
        Windows().Get<TPrivateStripWizard>().SetLanguageChanged();
    // The texts again; the open database, and whatever was not saved of it,
    // stays as it is.
    ApplyFormTexts();
    // The caption and pages are filled again after ApplyFormTexts so that they follow the new
    // language too.
    UpdateCaption();
    ShowPersonPage(database_.CurrentPersonId());
    ShowFamilyPage(database_.CurrentFamilyId());
}

} // namespace kestrin
