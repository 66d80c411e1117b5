#pragma once

// The rules of the database file and exchange commands that need no screen:
// the caption, the dialogs' requests, the backup name and reminder, the
// recent-files list, which commands are enabled and the surname re-casing
// after an open.

#include "dialogs/surname_exceptions.h"
#include "model/atomic_file.h"
#include "model/clock.h"
#include "model/command_result.h"
#include "model/file_dialogs.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class Database;
class EditScope;
class IniFile;
class MessageSink;

// ---- Caption ----------------------------------------------------------------

// "Kestrin (New Edition)", followed by " - smith.kvx" for a database with a
// file and " (compressed)" when that file is written compressed.
std::string MainFormCaption(std::string_view newEditionText, std::string_view compressedText,
                            const std::filesystem::path& databaseFile);

// ---- Dialogs -----------------------------------------------------------------

FileDialogRequest OpenDatabaseDialogRequest();
// Preset with the database's file when it has one.
FileDialogRequest SaveAsDialogRequest(const std::filesystem::path& databaseFile);
// Starts in the backup folder with a name stamped with the date and time.
FileDialogRequest BackupDialogRequest(const std::filesystem::path& backupDir,
                                      const std::filesystem::path& databaseFile,
                                      const ClockDateTime& now);
FileDialogRequest GedcomOpenDialogRequest(std::string_view title);
FileDialogRequest GedcomExportDialogRequest();

inline constexpr std::string_view BackupFilter =
    "Kestrin compressed files (*.kvc)|*.kvc|All files (*.*)|*.*";
inline constexpr std::string_view GedcomFilter = "GEDCOM files (*.ged)|*.ged|All files (*.*)|*.*";

// The proposed backup name: the database file's name without folder and
// extension, "_", the date and time as yymmdd_hhnnss, ".kvc"
// ("smith_160307_140509.kvc"); it starts with "_" without a database file.
std::string BackupFileName(const std::filesystem::path& databaseFile, const ClockDateTime& now);

// What an empty answer of the save dialogs stands for.
inline constexpr std::string_view UnnamedDatabaseName = "unnamed.kvx";
inline constexpr std::string_view UnnamedBackupName = "unnamed_backup.kvc";

// ---- Backup reminder -------------------------------------------------------

inline constexpr int32_t BackupWeekly = 1;
inline constexpr int32_t BackupMonthly = 2;
inline constexpr int32_t BackupEveryOpening = 395;

struct BackupReminder
{
    bool Show = false;
    // The counter to keep: year × 100 + ISO week or month for the weekly
    // and monthly reminders, unchanged otherwise.
    int32_t Count = 0;
};

// Whether opening a database now reminds of a backup. The counter holds the
// year with the period so that the same week of a later year reminds too; a
// counter of an older program (a bare week or month number) counts as
// another period once.
BackupReminder DecideBackupReminder(int32_t frequency, int32_t count, const ClockDateTime& now);

// The ISO 8601 week of a date, as year × 100 + week (the year the week
// belongs to, which may differ from the date's around the new year).
int32_t IsoYearWeek(int32_t year, int32_t month, int32_t day);

// ---- Recent files ----------------------------------------------------------

inline constexpr std::size_t MaxRecentFiles = 6;

// The path moves to the front (it is listed once, compared exactly); the
// list keeps at most MaxRecentFiles entries.
void AddRecentFile(std::vector<std::string>& recent, const std::string& path);
// Whether path names a regular file (false when it cannot be read).
bool FileExists(const std::string& path);
// Drops the entries for which exists is false.
void DropMissingRecentFiles(std::vector<std::string>& recent,
                            const std::function<bool(const std::string&)>& exists);
// Section MRUItems: F0 (newest) to F5.
std::vector<std::string> ReadRecentFiles(const IniFile& settings);
void WriteRecentFiles(IniFile& settings, const std::vector<std::string>& recent);

// ---- Command rules ---------------------------------------------------------

// Asked before a command replaces the store: only when unsaved people would
// be lost.
bool AskBeforeReplacing(bool hasPeople, bool modified);
// Asks the question of that key when AskBeforeReplacing says so; true to
// go on.
bool ConfirmReplacing(const Database& database, std::string_view questionKey);

// Save over a file that changed on the disk since it was opened or last saved
// here (another copy of the program saved it) would lose that copy's
// changes: the user chooses.
enum class ChangedFileChoice { Overwrite, SaveElsewhere, Cancel };
// Asks when the database's file changed on the disk; Overwrite when it did
// not. Overwrite chosen accepts the version the user was asked about: the
// next save replaces it, and not one saved after it.
ChangedFileChoice AskAboutChangedFile(Database& database, MessageSink& messages);

// Save over the database's own file: asks about a changed file first, saves
// through save, and when another copy's save came in while this one wrote
// (its file kept, the database still modified) asks again, until the user
// overwrites, saves elsewhere or cancels.
struct OwnFileSave
{
    // SaveElsewhere: the caller goes on with Save As. Cancel: nothing saved.
    ChangedFileChoice Choice = ChangedFileChoice::Overwrite;
    CommandResult Result; // of the last save, when one ran
};
OwnFileSave SaveOverOwnFile(Database& database, MessageSink& messages,
                            const std::function<CommandResult()>& save);

// Save As to a file the user chose, as it stood then (seen; FileStamp{} for
// no file there): written over that version only. When another copy wrote
// there since, the user is asked as Save asks about its own file, and
// Overwrite writes over the version asked about, not one written after it.
// save writes the database over the version it is given.
OwnFileSave SaveOverChosenFile(const std::filesystem::path& path, FileStamp seen,
                               MessageSink& messages,
                               const std::function<CommandResult(const FileStamp&)>& save);

// "Save" and "Backup..." write to the database's own file and so need one.
bool SaveCommandsEnabled(const Database& database);

// The person and family shown after an open: those the preferences name
// when the database has them, otherwise the lowest ids (0 when there are
// none).
struct StartRecords
{
    RecordId Person = 0;
    RecordId Family = 0;
};
StartRecords ChooseStartRecords(const RecordStore& store, RecordId preferredPerson,
                                RecordId preferredFamily);

// The people whose birth sex is intersex while intersex is not supported
// get Unknown; true when there were any. Made in a housekeeping scope: the
// database's modified flag stays as it was.
bool ResetUnsupportedIntersex(Database& database, bool supportIntersex);

} // namespace kestrin
