/*
 * Decides what the database file commands do, apart from the windows that carry them out: dialog
 * presets, backup names and reminders, the recent-files list, and what happens when a file changed
 * on the disk. Questions go through a MessageSink and writing through a save function the caller
 * hands in. Both save loops go round again only while a save reports ChangedOnDisk and the user
 * chooses Overwrite. The last functions work on an opened database, choosing its first records and
 * resetting people of an unsupported sex.
 */
#include "mainwindow/file_commands.h"

#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/kestrin_form_state.h"
#include "model/access.h"
#include "model/database.h"
#include "model/display_names.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace kestrin {

namespace {

// Days since 1970-01-01 of a Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Integer division rounds towards zero, so negative years are shifted first to round down:
    // year -1 falls in era -1, not 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March counts as month 0 here, and (153 * m + 2) / 5 is the number of days before month m: 31
    // for April, 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. The last number moves day 0 to 1970-01-01: that date
    // gives era 4 and day 135080 of it, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + dayOfEra - 719468;
}

// Monday 0 to Sunday 6.
int64_t WeekdayFromMonday(int64_t days)
{
    // 1970-01-01 was a Thursday.
    return ((days % 7) + 7 + 3) % 7;
}

} // namespace

std::string MainFormCaption(std::string_view newEditionText, std::string_view compressedText,
                            const std::filesystem::path& databaseFile)
{
    std::string caption = "Kestrin (" + std::string(newEditionText) + ")";
    if (databaseFile.empty())
        return caption;
    caption += " - " + databaseFile.filename().string();
    if (IsCompressedDatabaseName(databaseFile))
        caption += " (" + std::string(compressedText) + ")";
    return caption;
}

FileDialogRequest OpenDatabaseDialogRequest()
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Open;
    request.Filter = DatabaseOpenFilter;
    return request;
}

FileDialogRequest SaveAsDialogRequest(const std::filesystem::path& databaseFile)
{
    // Shares the request of the save on exit, so a change there changes both dialogs.
    return ExitSaveDialogRequest(databaseFile);
}

FileDialogRequest BackupDialogRequest(const std::filesystem::path& backupDir,
                                      const std::filesystem::path& databaseFile,
                                      const ClockDateTime& now)
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Save;
    request.Title = "Backup Database";
    request.Filter = BackupFilter;
    request.DefaultExtension = "kvc";
    request.InitialPath = backupDir / BackupFileName(databaseFile, now);
    request.ConfirmOverwrite = true;
    return request;
}

FileDialogRequest GedcomOpenDialogRequest(std::string_view title)
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Open;
    request.Title = title;
    request.Filter = GedcomFilter;
    return request;
}

FileDialogRequest GedcomExportDialogRequest()
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Save;
    request.Title = "Export GEDCOM";
    request.Filter = GedcomFilter;
    request.DefaultExtension = "ged";
    request.ConfirmOverwrite = true;
    return request;
}

std::string BackupFileName(const std::filesystem::path& databaseFile, const ClockDateTime& now)
{
    char stamp[32];
    // The double remainder keeps the year at two digits without a sign: 2016 gives 16, and -1
    // gives 99. With fields of two digits the stamp takes 18 characters and its terminator, well
    // within the buffer.
    std::snprintf(stamp, sizeof stamp, "_%02d%02d%02d_%02d%02d%02d.kvc",
                  static_cast<int>(((now.Year % 100) + 100) % 100), static_cast<int>(now.Month),
                  static_cast<int>(now.Day), static_cast<int>(now.Hour),
                  static_cast<int>(now.Minute), static_cast<int>(now.Second));
    // Only the last extension is dropped: "smith.old.kvx" is backed up under "smith.old".
    return databaseFile.stem().string() + stamp;
}

int32_t IsoYearWeek(int32_t year, int32_t month, int32_t day)
{
    const int64_t days = DaysFromCivil(year, month, day);
    // The week belongs to the year of its Thursday.
    const int64_t thursday = days - WeekdayFromMonday(days) + 3;
    // The Thursday can lie in a neighbouring year on either side. Monday 2024-12-30 has its
    // Thursday on 2025-01-02, so it gives 202501.
    int64_t isoYear = year;
    if (thursday < DaysFromCivil(year, 1, 1))
        isoYear = year - 1;
    else if (thursday >= DaysFromCivil(year + 1, 1, 1))
        isoYear = year + 1;
    // Whole sevens from 1 January to the Thursday, counted from 1. For Friday 2021-01-01 the
    // Thursday is 2020-12-31, 365 days after 2020-01-01: 365 / 7 + 1 is week 53, and the result
    // 202053.
    const int64_t week = (thursday - DaysFromCivil(isoYear, 1, 1)) / 7 + 1;
    return static_cast<int32_t>(isoYear * 100 + week);
}

BackupReminder DecideBackupReminder(int32_t frequency, int32_t count, const ClockDateTime& now)
{
    BackupReminder reminder;
    // Set first so that the early returns below hand back the counter unchanged.
    reminder.Count = count;
    int32_t period = 0;
    switch (frequency) {
    case BackupWeekly:
        period = IsoYearWeek(now.Year, now.Month, now.Day);
        break;
    case BackupMonthly:
        period = now.Year * 100 + now.Month;
        break;
    case BackupEveryOpening:
        reminder.Show = true;
        return reminder;
    default:
        return reminder;
    }
    // Any difference reminds, not just a later period, so a clock set back does too. Monthly in
    // March 2016 the period is 201603: a stored 201602 shows the reminder and returns 201603, and
    // the next opening that month stays quiet, provided the caller has stored the new count.
    if (period != count) {
        reminder.Show = true;
        reminder.Count = period;
    }
    return reminder;
}

void AddRecentFile(std::vector<std::string>& recent, const std::string& path)
{
    if (path.empty())
        return;
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.insert(recent.begin(), path);
    // Tested because resize would pad a shorter list with empty paths.
    if (recent.size() > MaxRecentFiles)
        recent.resize(MaxRecentFiles);
}

bool FileExists(const std::string& path)
{
    // With an error code the check reports a failure as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void DropMissingRecentFiles(std::vector<std::string>& recent,
                            const std::function<bool(const std::string&)>& exists)
{
    recent.erase(std::remove_if(recent.begin(), recent.end(),
                                [&](const std::string& path) { return !exists(path); }),
                 recent.end());
}

std::vector<std::string> ReadRecentFiles(const IniFile& settings)
{
    std::vector<std::string> recent;
    for (std::size_t i = 0; i < MaxRecentFiles; ++i) {
        const std::string path =
            settings.ReadString(RecentFilesSection, "F" + std::to_string(i), "");
        // Gaps and repeats are skipped, not treated as the end: with only F0 and F2 filled the
        // list has two entries. Of equal paths the newest position wins.
        if (!path.empty() && std::find(recent.begin(), recent.end(), path) == recent.end())
            recent.push_back(path);
    }
    return recent;
}

void WriteRecentFiles(IniFile& settings, const std::vector<std::string>& recent)
{
    // Without the erase, a list that shrank from six to four would leave F4 and F5 behind, and
    // ReadRecentFiles would bring them back.
    settings.EraseSection(RecentFilesSection);
    for (std::size_t i = 0; i < recent.size() && i < MaxRecentFiles; ++i)
        settings.WriteString(RecentFilesSection, "F" + std::to_string(i), recent[i]);
}

namespace {

// Overwrite, Save Elsewhere or Cancel, for a file on the disk that another
// program saved over.
ChangedFileChoice AskAboutFileChangedOnDisk(const std::filesystem::path& path,
                                            MessageSink& messages)
{
    ButtonsMessage question;
    question.Text = FormatStr(TextTable::Msg, "MSG_DB_CHANGEDONDISK", path.string());
    question.Caption = GetMsgStr("MSG_PRGM_MSG");
    question.YesCaption = GetMsgStr("MSG_DB_OVERWRITE");
    question.NoCaption = GetMsgStr("MSG_DB_SAVEELSEWHERE");
    question.CancelCaption = GetGeneralStr("STR_CANCEL");
    question.FirstResult = MrCancel;
    switch (messages.ShowMessageWithButtons(question)) {
    case MrYes:
        return ChangedFileChoice::Overwrite;
    case MrNo:
        return ChangedFileChoice::SaveElsewhere;
    // Whatever is neither Yes nor No counts as Cancel, so an unexpected answer never leads to
    // overwriting.
    default:
        return ChangedFileChoice::Cancel;
    }
}

} // namespace

ChangedFileChoice AskAboutChangedFile(Database& database, MessageSink& messages)
{
    const std::optional<FileStamp> changed = database.ChangedFileOnDisk();
    if (!changed)
        return ChangedFileChoice::Overwrite;
    const ChangedFileChoice choice = AskAboutFileChangedOnDisk(database.FilePath(), messages);
    // Accepts the stamp read before the question appeared. Reading it afresh here would also
    // accept a save made while the dialog was open.
    if (choice == ChangedFileChoice::Overwrite)
        database.AcceptFileOnDisk(*changed);
    return choice;
}

OwnFileSave SaveOverChosenFile(const std::filesystem::path& path, FileStamp seen,
                               MessageSink& messages,
                               const std::function<CommandResult(const FileStamp&)>& save)
{
    OwnFileSave outcome;
    while (true) {
        outcome.Result = save(seen);
        // Any other status ends the loop, failures included, so the caller has to look at Result
        // as well as Choice.
        if (outcome.Result.Status != CommandStatus::ChangedOnDisk)
            return outcome;
        // The version the user is asked about is the one Overwrite replaces.
        const FileStamp now = StampOf(path).value_or(FileStamp{});
        outcome.Choice = AskAboutFileChangedOnDisk(path, messages);
        // Result still holds the refused save's ChangedOnDisk when the user leaves this way.
        if (outcome.Choice != ChangedFileChoice::Overwrite)
            return outcome;
        // The stamp was taken before the question, so a file written during the dialog no longer
        // matches it and the next save is refused again.
        seen = now;
    }
}

OwnFileSave SaveOverOwnFile(Database& database, MessageSink& messages,
                            const std::function<CommandResult()>& save)
{
    OwnFileSave outcome;
    while (true) {
        // Unlike SaveOverChosenFile this asks before the first save. The accepted version is kept
        // in the database, which is why save takes no stamp.
        outcome.Choice = AskAboutChangedFile(database, messages);
        if (outcome.Choice != ChangedFileChoice::Overwrite)
            return outcome;
        outcome.Result = save();
        if (outcome.Result.Status != CommandStatus::ChangedOnDisk)
            return outcome;
    }
}

bool AskBeforeReplacing(bool hasPeople, bool modified)
{
    return hasPeople && modified;
}

bool ConfirmReplacing(const Database& database, std::string_view questionKey)
{
    // An empty or unmodified database goes ahead without a question; once asked, only Yes goes on.
    if (!AskBeforeReplacing(!database.Store().People.empty(), database.Modified()))
        return true;
    return database.Services().Messages().ShowMessageBox(GetMsgStr(questionKey), MkConfirm) ==
           MrYes;
}

bool SaveCommandsEnabled(const Database& database)
{
    return !database.FilePath().empty();
}

// Person and family are chosen independently, so the family shown need not be one of the person's.
StartRecords ChooseStartRecords(const RecordStore& store, RecordId preferredPerson,
                                RecordId preferredFamily)
{
    StartRecords start;
    if (store.People.Contains(preferredPerson))
        start.Person = preferredPerson;
    else if (!store.People.empty())
        start.Person = store.People.begin()->first;
    if (store.Families.Contains(preferredFamily))
        start.Family = preferredFamily;
    else if (!store.Families.empty())
        start.Family = store.Families.begin()->first;
    return start;
}

bool ResetUnsupportedIntersex(Database& database, bool supportIntersex)
{
    // The answer is settled before the reset: true means there were such people, even when they
    // have just been changed to Unknown.
    if (!HasIntersexPersons(database.Store().People))
        return false;
    if (!supportIntersex) {
        EditScope scope(database, EditScope::Housekeeping);
        CheckIntersexPersons(scope.Store().People, true);
        // The people were changed through the store as a whole and not record by record through
        // Edit, so the scope is told that everything may differ.
        scope.ChangedEverything();
    }
    return true;
}

} // namespace kestrin
