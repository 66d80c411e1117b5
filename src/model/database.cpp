#include "model/database.h"

#include "model/clock.h"
#include "model/database_file.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "text/formatter.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kestrin {

namespace {

// Debug builds check the indexes at the end of every scope; a scope that
// ends because memory ran out cannot build the copy to compare with.
[[maybe_unused]] bool IndexesMatch(const RecordStore& store) noexcept
{
    try {
        return store.CheckIndexes().empty();
    } catch (const std::bad_alloc&) {
        return true;
    }
}

ChangeNotice StateNotice()
{
    ChangeNotice notice;
    notice.StateChanged = true;
    return notice;
}

ChangeNotice EverythingNotice()
{
    ChangeNotice notice;
    notice.Everything = true;
    notice.StateChanged = true;
    return notice;
}

ChangeNotice HeaderNotice(bool stateChanged)
{
    ChangeNotice notice;
    notice.StateChanged = stateChanged;
    notice.Changes.push_back({RecordKind::Header, 0, ChangeKind::Changed});
    return notice;
}

} // namespace

bool ChangeNotice::Touches(RecordKind kind, RecordId key) const
{
    if (Everything)
        return true;
    return std::any_of(Changes.begin(), Changes.end(),
                       [&](const RecordChange& c) { return c.Kind == kind && c.Key == key; });
}

// ---------------------------------------------------------------------------
// Subscriptions

Subscription::Subscription(Subscription&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)), id_(other.id_)
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        if (database_ != nullptr)
            database_->Unsubscribe(id_);
        database_ = std::exchange(other.database_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

Subscription::~Subscription()
{
    if (database_ != nullptr)
        database_->Unsubscribe(id_);
}

Subscription Database::Subscribe(Listener listener) const
{
    const int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return Subscription(this, id);
}

void Database::Unsubscribe(int id) const
{
    listeners_.erase(id);
}

// ---------------------------------------------------------------------------
// The database

Database::Database() : Database(kestrin::Services()) {}

Database::Database(const kestrin::Services& services) : services_(services)
{
    store_.Header = GenHeader(services_.Time());
}

Database::~Database()
{
    // Listeners that outlive the database must not call back into it.
    listeners_.clear();
}

bool Database::IsCompressed() const
{
    return IsCompressedDatabaseName(path_);
}

void Database::SetModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    if (modified)
        ++keptChanges_;
    Publish(StateNotice());
}

void Database::SetCurrentPerson(RecordId id)
{
    if (currentPerson_ == id)
        return;
    currentPerson_ = id;
    Publish(StateNotice());
}

void Database::SetCurrentFamily(RecordId id)
{
    if (currentFamily_ == id)
        return;
    currentFamily_ = id;
    Publish(StateNotice());
}

void Database::Publish(ChangeNotice notice)
{
    if (scopeDepth_ > 0) {
        scopeLog_.Everything = scopeLog_.Everything || notice.Everything;
        scopeStateChanged_ = scopeStateChanged_ || notice.StateChanged;
        scopeLog_.Changes.insert(scopeLog_.Changes.end(), notice.Changes.begin(),
                                 notice.Changes.end());
        return;
    }
    if (notice.Everything)
        notice.Changes.clear();
    // A listener may subscribe or unsubscribe others while it is told: go by
    // the ids present now, in order, and skip those gone meanwhile. Nothing
    // is allocated here, so that the end of a scope can always tell.
    const int last = nextListenerId_ - 1;
    for (auto it = listeners_.begin(); it != listeners_.end() && it->first <= last;) {
        const int id = it->first;
        it->second(notice);
        it = listeners_.upper_bound(id);
    }
}

std::optional<FileStamp> Database::ChangedFileOnDisk() const
{
    if (path_.empty() || !stamp_) {
        return std::nullopt;
    }
    std::optional<FileStamp> now = StampOf(path_);
    if (now && *now == *stamp_) {
        return std::nullopt;
    }
    return now;
}

bool Database::IsOwnFile(const std::filesystem::path& path) const
{
    if (path_.empty()) {
        return false;
    }
    std::error_code error;
    return path == path_ || std::filesystem::equivalent(path, path_, error);
}

void Database::ForgetFile()
{
    lock_.Release();
    stamp_.reset();
}

CommandResult Database::Open(const std::filesystem::path& path, const DatabaseReadLimits& limits,
                             Progress* progress)
{
    if (useLockFiles_ && lock_.Database() != path) {
        if (const std::optional<LockOwner> owner = DatabaseLock::HeldElsewhere(path)) {
            const std::string question = FormatStr(TextTable::Msg, "MSG_DB_INUSE", path.string(),
                                                   owner->Host, std::to_string(owner->Pid));
            if (services_.Messages().ShowMessageBox(question, MkConfirm) != MrYes) {
                CommandResult declined;
                declined.Status = CommandStatus::Aborted;
                return declined;
            }
        }
    }
    try {
        // Taken before the file is read: a save over it meanwhile is then
        // seen as a change.
        const std::optional<FileStamp> stamp = StampOf(path);
        RecordStore fresh;
        // A file that does not say when it was made is taken as made today.
        fresh.Header = GenHeader(Time());
        DatabaseLoadResult load;
        if (!LoadDatabaseXml(path, fresh, fresh.Header, &load, limits, progress)) {
            if (load.OutOfMemory)
                return CommandResult::OutOfMemory();
            return CommandResult::Failure(TextTable::Err, "ERR_DB_OPENFAILED",
                                          {path.string(), load.Error});
        }
        store_.Swap(fresh);
        path_ = path;
        modified_ = false;
        currentPerson_ = 0;
        currentFamily_ = 0;
        duplicateIds_ = std::move(load.DuplicateIds);
        stamp_ = stamp;
        if (lock_.Database() != path) {
            lock_.Release();
            if (useLockFiles_) {
                lock_.Take(path);
            }
        }
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
    Publish(EverythingNotice());
    return CommandResult::Success();
}

// A save writes what the file gets (the numbers of the records kept by
// owners, the children's order, the header's stamp) through a Housekeeping
// scope that holds the whole save: the listeners hear of it together with
// the save, and a save that fails puts it back (unless a scope of the
// caller's is open around the save, which then decides).
struct Database::SaveScope
{
    explicit SaveScope(Database& database)
        : Scope(database, EditScope::Housekeeping), Outermost(database.scopeDepth_ == 1)
    {
    }
    CommandResult Failed(CommandResult result)
    {
        if (Outermost)
            Scope.Abandon();
        return result;
    }

    EditScope Scope;
    bool Outermost;
};

CommandResult Database::WriteFile(EditScope& scope, const std::filesystem::path& path,
                                  bool compress, Progress* progress, FileStamp* written,
                                  const std::optional<FileStamp>& seen)
{
    try {
        std::string error;
        // Over its own file, a save replaces only the file it knows: another
        // copy's save that came in meanwhile is kept, however late. Over
        // another file, only the one the user chose (or none, when there
        // was none).
        SaveOverVersion over;
        const bool own = stamp_ && IsOwnFile(path);
        const bool checked = own || seen.has_value();
        if (checked)
            over.Version = own ? *stamp_ : *seen;
        // The numbers and the header as the file will have them.
        NumberRecordsForSaving(scope);
        StampHeaderForSaving(scope.Header(), store_, path, Time());
        if (!WriteDatabaseXml(path, store_, store_.Header, compress, &error, progress, written, {},
                              checked ? &over : nullptr))
            return CommandResult::Failure(
                TextTable::Err, "ERR_DB_SAVEFAILED", {path.string(), error},
                over.Changed ? CommandStatus::ChangedOnDisk : CommandStatus::Failed);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
    return CommandResult::Success();
}

CommandResult Database::Save(Progress* progress)
{
    return SaveAs(path_, progress);
}

CommandResult Database::SaveAs(const std::filesystem::path& path, Progress* progress,
                               const std::optional<FileStamp>& seen)
{
    SaveScope scope(*this);
    FileStamp written;
    CommandResult result =
        WriteFile(scope.Scope, path, IsCompressedDatabaseName(path), progress, &written, seen);
    if (!result.Ok())
        return scope.Failed(result);
    stamp_ = written.Inode != 0 ? std::optional<FileStamp>(written) : StampOf(path);
    if (path != path_) {
        lock_.Release();
        if (useLockFiles_)
            lock_.Take(path);
    }
    path_ = path;
    modified_ = false;
    Publish(HeaderNotice(true));
    return result;
}

CommandResult Database::WriteCopy(const std::filesystem::path& path, bool compress,
                                  Progress* progress)
{
    SaveScope scope(*this);
    FileStamp written;
    CommandResult result = WriteFile(scope.Scope, path, compress, progress, &written);
    if (!result.Ok())
        return scope.Failed(result);
    // A copy written over the database's own file is what that file now holds.
    if (IsOwnFile(path))
        stamp_ = written.Inode != 0 ? std::optional<FileStamp>(written) : StampOf(path);
    Publish(HeaderNotice(false));
    return result;
}

void Database::DetachFile()
{
    if (path_.empty())
        return;
    path_.clear();
    ForgetFile();
    ChangeNotice notice;
    notice.StateChanged = true;
    Publish(std::move(notice));
}

void Database::Close()
{
    ClearRecordStore(store_);
    path_.clear();
    ForgetFile();
    modified_ = false;
    currentPerson_ = 0;
    currentFamily_ = 0;
    duplicateIds_.clear();
    Publish(EverythingNotice());
}

void Database::CloseLeavingRecords()
{
    // Held from a global, so that a leak checker counts the records as in
    // use rather than lost.
    static auto* const left = new std::vector<std::unique_ptr<RecordStore>>;
    auto records = std::make_unique<RecordStore>();
    records->Swap(store_);
    // The header stays, as Close keeps it.
    std::swap(records->Header, store_.Header);
    left->push_back(std::move(records));
    Close();
}

void Database::ReplaceContents(RecordStore& fresh)
{
    store_.Swap(fresh);
    path_.clear();
    ForgetFile();
    modified_ = true;
    currentPerson_ = 0;
    currentFamily_ = 0;
    duplicateIds_.clear();
    Publish(EverythingNotice());
}

// ---------------------------------------------------------------------------
// Edit scopes

void Database::BeginScope(bool userEdit)
{
    if (scopeDepth_ == 0) {
        // The header is small: it is kept whole rather than copied on write.
        scopeHeader_ = store_.Header;
        scopeLog_ = {};
        scopeStateChanged_ = false;
        scopeUserEdit_ = false;
        scopeAbandoned_ = false;
        scopeUndoIncomplete_ = false;
        store_.AttachChangeLog(&scopeLog_);
        store_.AttachUndoLog(&scopeUndo_);
    }
    ++scopeDepth_;
    scopeUserEdit_ = scopeUserEdit_ || userEdit;
}

void Database::AbandonScope() noexcept
{
    if (!store_.RollBack(scopeUndo_))
        scopeUndoIncomplete_ = true;
    if (scopeHeader_) {
        // An outer scope may go on and be undone again: keep the copy when
        // there is memory for it.
        try {
            store_.Header = *scopeHeader_;
        } catch (const std::bad_alloc&) {
            store_.Header = std::move(*scopeHeader_);
            scopeHeader_.reset();
        }
    }
    scopeLog_.Changes.clear();
    scopeLog_.Everything = false;
    scopeAbandoned_ = true;
}

void Database::EndScope()
{
    if (--scopeDepth_ > 0)
        return;
    if (scopeAbandoned_) {
        // What the batch changed after it was abandoned goes too.
        AbandonScope();
        store_.AttachChangeLog(nullptr);
        store_.AttachUndoLog(nullptr);
        scopeHeader_.reset();
        assert(IndexesMatch(store_));
        ChangeNotice notice;
        notice.StateChanged = scopeStateChanged_;
        if (scopeUndoIncomplete_) {
            ++keptChanges_;
            notice.Everything = true;
            notice.StateChanged = notice.StateChanged || !modified_;
            modified_ = true;
        }
        scopeLog_ = {};
        if (notice.Everything || notice.StateChanged)
            PublishAtScopeEnd(std::move(notice));
        return;
    }
    store_.AttachChangeLog(nullptr);
    store_.AttachUndoLog(nullptr);
    store_.Commit(scopeUndo_);
    scopeHeader_.reset();
    assert(IndexesMatch(store_));

    ChangeNotice notice;
    notice.Everything = scopeLog_.Everything;
    if (!notice.Everything) {
        notice.Changes = std::move(scopeLog_.Changes);
        std::sort(notice.Changes.begin(), notice.Changes.end());
        notice.Changes.erase(std::unique(notice.Changes.begin(), notice.Changes.end()),
                             notice.Changes.end());
    }
    const bool changed = notice.Everything || !notice.Changes.empty();
    if (changed && scopeUserEdit_)
        ++keptChanges_;
    if (changed && scopeUserEdit_ && !modified_) {
        modified_ = true;
        scopeStateChanged_ = true;
    }
    notice.StateChanged = scopeStateChanged_;
    scopeLog_ = {};
    if (changed || notice.StateChanged)
        PublishAtScopeEnd(std::move(notice));
}

void Database::PublishAtScopeEnd(ChangeNotice notice) noexcept
{
    // The end of a scope runs in a destructor: a listener that runs out of
    // memory misses this notice rather than end the program.
    try {
        Publish(std::move(notice));
    } catch (const std::bad_alloc&) {
    }
}

EditScope::EditScope(Database& database, Purpose purpose)
    : database_(database), exceptions_(std::uncaught_exceptions())
{
    database_.BeginScope(purpose == UserEdit);
}

EditScope::~EditScope()
{
    if (std::uncaught_exceptions() > exceptions_)
        database_.AbandonScope();
    database_.EndScope();
}

void EditScope::Abandon()
{
    database_.AbandonScope();
}

GenHeader& EditScope::Header()
{
    Changed(RecordKind::Header, 0);
    return database_.store_.Header;
}

void EditScope::Changed(RecordKind kind, RecordId key)
{
    database_.scopeLog_.Changes.push_back({kind, key, ChangeKind::Changed});
}

void EditScope::ChangedEverything()
{
    database_.scopeLog_.Everything = true;
}

} // namespace kestrin
