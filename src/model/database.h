#pragma once

// The open database: the one door through which windows, commands and
// reports reach the data. It owns the record store (whose header is the
// database's one header), the file it came from, the modified flag and the
// current person and family.
//
// Reading goes through Store(), which is const. Every change goes through an
// EditScope: it hands out the store for writing, collects what the store's
// operations change, marks the database modified once and tells the
// listeners once, when the outermost scope ends. A scope that ends by an
// exception or is abandoned leaves store and header as they were when the
// outermost scope began. Look-ups never notify and never mark the database
// modified.

#include "model/clock.h"
#include "model/command_result.h"
#include "model/database_file.h"
#include "model/database_lock.h"
#include "model/display_texts.h"
#include "model/record_change.h"
#include "model/record_store.h"
#include "model/services.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {

// One batch of changes, sent when an edit scope ends or a file command
// replaced the contents.
struct ChangeNotice
{
    // Anything may have changed (open, import, close, a bulk operation):
    // listeners show everything again; Changes is then empty.
    bool Everything = false;
    // The file name, the modified flag or the current person or family
    // changed (the caption, the menus and the pages follow them).
    bool StateChanged = false;
    // Each change once, ordered by kind, key and change.
    std::vector<RecordChange> Changes;

    // True when the batch may concern this record (always after Everything).
    bool Touches(RecordKind kind, RecordId key) const;
};

class Database;
class EditScope;

// Unsubscribes when it goes; keep it as long as the listener lives.
class Subscription
{
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

  private:
    friend class Database;
    Subscription(const Database* database, int id) : database_(database), id_(id) {}
    const Database* database_ = nullptr;
    int id_ = 0;
};

class Database
{
  public:
    using Listener = std::function<void(const ChangeNotice&)>;

    // A new, empty database, made today by its services' clock (the quiet
    // services of services.h when none are given).
    Database();
    explicit Database(const kestrin::Services& services);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const RecordStore& Store() const { return store_; }
    const GenHeader& Header() const { return store_.Header; }

    // The file the database was opened from or last saved to; empty for a
    // new or imported database.
    const std::filesystem::path& FilePath() const { return path_; }
    // True when the file name asks for the compressed form (.kvc).
    bool IsCompressed() const;

    bool Modified() const { return modified_; }
    // Sets or clears the flag without a change to the records (a command
    // that changed data by other means, or the user's choice to discard).
    void SetModified(bool modified);
    // Counts the changes kept so far: each batch of the user's edits that changed
    // records and each mark of a change made by other means. A command that sees it
    // move has changed the database, whatever fails after.
    std::uint64_t KeptChanges() const { return keptChanges_; }

    RecordId CurrentPersonId() const { return currentPerson_; }
    RecordId CurrentFamilyId() const { return currentFamily_; }
    // Choosing what the pages show is not a change to the data.
    void SetCurrentPerson(RecordId id);
    void SetCurrentFamily(RecordId id);

    // Items of the last opened file that were dropped because their id was
    // taken already ("PERS12"); the user is told.
    const std::vector<std::string>& DuplicateIds() const { return duplicateIds_; }

    // Marks the file open while it is open here (see database_lock.h), and
    // asks before opening a file another copy of the program has marked.
    // Off by default: only the program's own database uses it.
    void UseLockFiles(bool on) { useLockFiles_ = on; }
    // The services that commands on this database use: messages, dialogs,
    // the opener, the wait cursor, help and the clock that dates what is done
    // (backup reminders, living checks, report and export dates). A new
    // database has the quiet ones (see services.h) until the program or a
    // test hands in its own.
    void UseServices(const kestrin::Services& services) { services_ = services; }
    const kestrin::Services& Services() const { return services_; }
    // Shorthands for the clock.
    void UseClock(Clock& clock) { services_.Use(clock); }
    Clock& Time() const { return services_.Time(); }

    // How the user wants names shown here (display_texts.h); the defaults
    // until the display preferences or the surname exceptions hand theirs in.
    const DisplaySettings& Display() const { return display_; }
    void UseDisplay(DisplaySettings display) { display_ = std::move(display); }

    // True when the file on disk is no longer the one opened or last saved
    // here (another program saved over it): a Save would lose its changes.
    // False for a database without a file, or whose file is gone.
    bool FileChangedOnDisk() const { return ChangedFileOnDisk().has_value(); }
    // The stamp of the file on the disk when it changed as FileChangedOnDisk
    // says; none otherwise.
    std::optional<FileStamp> ChangedFileOnDisk() const;
    // The user chose to write over that version of the file (found by
    // ChangedFileOnDisk): the next save replaces it, and no later one.
    void AcceptFileOnDisk(const FileStamp& version) { stamp_ = version; }

    // Reads a database file. On success it replaces the contents, becomes
    // the file path, the database is unmodified and the current person and
    // family are cleared for the caller to choose; on any failure nothing
    // changes. The limits say how much is read at a time and how long one
    // item may be (tests use small ones). With lock files in use, a file
    // another copy of the program has open is opened only when the user
    // says Yes to the question; No aborts without a message.
    // A progress, when given, shows how far the reading or writing came.
    CommandResult Open(const std::filesystem::path& path, const DatabaseReadLimits& limits = {},
                       Progress* progress = nullptr);

    // Writes the database to its file, compressed when the name ends in .kvc;
    // then it is unmodified. Saving renumbers the records kept by owners and
    // the children of every family and updates the header's stamp and
    // counts, as a Housekeeping step heard in the save's notice. On failure
    // the old file, the records and the modified flag stay as they were. The database's own file is
    // replaced only while it is the one opened or last saved here (or accepted): when another copy
    // of the program saved it meanwhile, even while this save was writing, its file is kept and the
    // status is ChangedOnDisk.
    CommandResult Save(Progress* progress = nullptr);
    // The same to another file, which becomes the file path on success.
    // With seen, the target as it stood when the user chose it (FileStamp{}
    // for no file there), another copy's file written there since is kept
    // and the status is ChangedOnDisk, as Save keeps its own file.
    CommandResult SaveAs(const std::filesystem::path& path, Progress* progress = nullptr,
                         const std::optional<FileStamp>& seen = std::nullopt);
    // Writes a copy (a backup) without changing the file path or the
    // modified flag. A copy over the database's own file is checked as Save
    // checks it.
    CommandResult WriteCopy(const std::filesystem::path& path, bool compress,
                            Progress* progress = nullptr);

    // Keeps the contents but forgets the file (after an append the database
    // is a new edition that must be saved under a name of its own).
    void DetachFile();

    // Empties the database: no records, no file, not modified. The header's
    // researcher details stay, as they do when a store is cleared.
    void Close();
    // Close for a program that is about to end: the records are left to the
    // end of the process, which hands their memory back whole, instead of
    // being freed one by one (seconds for a million people).
    void CloseLeavingRecords();

    // Replaces the contents with a store read elsewhere (a GEDCOM import):
    // the database has no file and is modified. The given store receives the
    // old contents.
    void ReplaceContents(RecordStore& fresh);

    // Listening changes nothing in the records: a reader holding the
    // database as const may listen too.
    [[nodiscard]] Subscription Subscribe(Listener listener) const;

  private:
    friend class EditScope;
    friend class Subscription;

    void Unsubscribe(int id) const;
    // Sends the batch when no scope is open; inside one it joins the scope's.
    void Publish(ChangeNotice notice);
    void PublishAtScopeEnd(ChangeNotice notice) noexcept;
    void BeginScope(bool userEdit);
    void EndScope();
    // Puts store and header back as they were when the outermost scope
    // began; the batch then ends without a change.
    void AbandonScope() noexcept;
    struct SaveScope;
    CommandResult WriteFile(EditScope& scope, const std::filesystem::path& path, bool compress,
                            Progress* progress, FileStamp* written,
                            const std::optional<FileStamp>& seen = std::nullopt);
    // Whether path names the database's own file.
    bool IsOwnFile(const std::filesystem::path& path) const;
    // The file goes: its mark is removed and its stamp forgotten.
    void ForgetFile();

    RecordStore store_;
    std::filesystem::path path_;
    bool modified_ = false;
    std::uint64_t keptChanges_ = 0;
    RecordId currentPerson_ = 0;
    RecordId currentFamily_ = 0;
    std::vector<std::string> duplicateIds_;
    // The file as it was opened or last saved here.
    std::optional<FileStamp> stamp_;
    bool useLockFiles_ = false;
    kestrin::Services services_;
    DisplaySettings display_;
    DatabaseLock lock_;

    mutable std::map<int, Listener> listeners_;
    mutable int nextListenerId_ = 1;

    int scopeDepth_ = 0;
    RecordStore::ChangeLog scopeLog_;
    bool scopeStateChanged_ = false;
    // Some scope of the open batch is an edit of the user's.
    bool scopeUserEdit_ = false;
    RecordStore::UndoLog scopeUndo_;
    std::optional<GenHeader> scopeHeader_;
    bool scopeAbandoned_ = false;
    // Something could not be put back (memory ran out): listeners are told
    // that anything may have changed.
    bool scopeUndoIncomplete_ = false;
};

// Groups the changes of one command, all or nothing. Scopes nest: the
// outermost one marks the database modified (when anything changed) and
// sends one notice at its end. A scope that ends by an exception, or whose
// Abandon is called, puts the store and its header back as they were when
// the outermost scope began and sends no notice; the undo record holds the
// inserted records and one old copy of each record changed or removed, so it
// grows with the change, not with the store. In debug builds the end also
// checks that the store's indexes match the records.
//
// A Housekeeping scope is for changes the program makes on its own while it
// shows records (a family's partner slots turned to the shown side, child
// order numbers renumbered): listeners hear of them, but they do not mark the
// database modified unless an edit scope of the user's takes part in the
// same batch.
class EditScope
{
  public:
    enum Purpose { UserEdit, Housekeeping };

    explicit EditScope(Database& database, Purpose purpose = UserEdit);
    ~EditScope();

    // Undoes every change of the batch at once (the outermost scope's too);
    // what the batch changes after it is undone when the outermost scope ends.
    void Abandon();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

    // The store for writing: New*, Delete*, Replace*, UpdateRecord and the
    // setters of indexed fields report their changes themselves.
    RecordStore& Store() { return database_.store_; }

    // The header for writing; reported as changed.
    GenHeader& Header();

    // A stored record for writing its plain fields (not the ones the indexes
    // are built on: see record_store.h); reported as changed.
    GenPerson& Edit(const GenPerson& record) { return Mark(record); }
    GenFamily& Edit(const GenFamily& record) { return Mark(record); }
    GenChild& Edit(const GenChild& record) { return Mark(record); }
    GenName& Edit(const GenName& record) { return Mark(record); }
    GenFact& Edit(const GenFact& record) { return Mark(record); }
    GenAttach& Edit(const GenAttach& record) { return Mark(record); }
    GenNote& Edit(const GenNote& record) { return Mark(record); }
    GenSource& Edit(const GenSource& record) { return Mark(record); }
    GenHolder& Edit(const GenHolder& record) { return Mark(record); }

    // Writes a plain text field of a stored record, as Edit(record).*field =
    // text does; the old text moves to the undo record instead of being
    // copied there.
    template <class R> void SetText(const R& record, std::string R::*field, std::string text)
    {
        database_.store_.PrepareTextChange(record, field);
        Report(record);
        const_cast<R&>(record).*field = std::move(text);
    }

    // Writes a plain 32-bit number field of a stored record (the id of a
    // record kept by its owner, a child's order) as Edit(record).*field =
    // number does; only the old number goes to the undo record.
    template <class R, class N> void SetNumber(const R& record, N R::*field, N number)
    {
        database_.store_.PrepareNumberChange(record, field);
        Report(record);
        const_cast<R&>(record).*field = number;
    }

    // Reports a change made some other way.
    void Changed(RecordKind kind, RecordId key);
    // Reports that anything may have changed (bulk operations).
    void ChangedEverything();

  private:
    template <class R> R& Mark(const R& record)
    {
        database_.store_.PrepareChange(record);
        Report(record);
        // Every stored record lives in a non-const container of the store;
        // the const view is what readers are given.
        return const_cast<R&>(record);
    }
    // Reports a record changed, under the kind and key its listeners know.
    void Report(const GenPerson& r) { Changed(RecordKind::Person, r.ID); }
    void Report(const GenFamily& r) { Changed(RecordKind::Family, r.ID); }
    void Report(const GenChild& r) { Changed(RecordKind::ChildLink, r.FamilyID); }
    void Report(const GenName& r) { Changed(RecordKind::Name, r.PersonID); }
    void Report(const GenFact& r) { Changed(KindOf(r), r.ReferenceID); }
    void Report(const GenAttach& r) { Changed(KindOf(r), r.ReferenceID); }
    void Report(const GenNote& r) { Changed(RecordKind::Note, r.ID); }
    void Report(const GenSource& r) { Changed(RecordKind::Source, r.ID); }
    void Report(const GenHolder& r) { Changed(RecordKind::Repository, r.ID); }

    Database& database_;
    int exceptions_; // uncaught when the scope began
};

// Runs a command of a window on the open database. When memory runs out the
// user is told, through the database's messages, and the program goes on:
// that nothing was changed (the command's edit scope put everything back on
// its way out), or, when the command had kept a change before (a closing
// message, a log or a reshown page ran out), that the change stands. False
// then. Every window handler ends in this, through its command or the
// program's application object.
template <class Command> bool RunCatchingOutOfMemory(const Database& database, Command&& command)
{
    const std::uint64_t kept = database.KeptChanges();
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
    }
    ReportOutOfMemory(database.Services().Messages(), database.KeptChanges() != kept);
    return false;
}

} // namespace kestrin
