#include "model/atomic_file.h"

#include "model/worker_thread.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

namespace {

FileStamp StampFrom(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<uint64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
            static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return StampFrom(st);
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!committed_) {
        Discard();
    }
}

void AtomicFileWriter::Fail(std::string_view what)
{
    if (!failed_) {
        errorNumber_ = errno;
        error_ = std::string(what) + ": " + std::strerror(errorNumber_);
    }
    failed_ = true;
}

namespace {

// A temporary file is named after its target with this between the name and
// the random part, so that one left by a save that never ended says what
// it is, and the next save of that file can find it.
constexpr std::string_view TemporaryMark = ".saving-";
constexpr std::string_view RandomPart = "XXXXXX";

// Follows symbolic links to the file they lead to, so that the file is
// replaced and the links stay as they are. False when they go round in a
// circle (errno ELOOP).
bool FollowLinks(std::filesystem::path& path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return true;
        }
        const std::filesystem::path to = std::filesystem::read_symlink(path, error);
        if (error) {
            return true; // replaced as it stands; the rename reports any problem
        }
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    errno = ELOOP;
    return false;
}

// A file that exists and that nobody may write to, or that this user may
// not, is not replaced: the rename would ignore its mode. Where links are
// replaced rather than followed, only a regular file at the name counts.
bool IsReadOnly(const std::filesystem::path& path, bool followLinks)
{
    struct stat st
    {
    };
    if (followLinks ? ::stat(path.c_str(), &st) != 0 : ::lstat(path.c_str(), &st) != 0) {
        return false;
    }
    if (!followLinks && !S_ISREG(st.st_mode)) {
        return false;
    }
    return (st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

namespace {

// Held while a write checks which version of its target is there and
// renames over it. It locks the file that is there now; a second write
// waits for the first, and then finds the first one's file at the name (a
// write's own temporary file stays locked until it has its name, so one that
// opens that file waits too).
class TargetLock
{
  public:
    explicit TargetLock(const std::filesystem::path& target)
    {
        if (target.empty()) {
            return;
        }
        fd_ = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            return; // no file to keep: nothing to wait for
        }
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~TargetLock()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

  private:
    int fd_ = -1;
};

} // namespace

bool AtomicFileWriter::RefuseChangedTarget()
{
    if (!replaceOnly_) {
        return false;
    }
    const std::optional<FileStamp> now = StampOf(target_);
    if (!now || *now == *replaceOnly_) {
        return false;
    }
    error_ = "the file on the disk is no longer the one this save was to replace (another copy "
             "of Kestrin may have saved it)";
    failed_ = true;
    targetChanged_ = true;
    return true;
}

bool AtomicFileWriter::RefuseReadOnly()
{
    if (!IsReadOnly(target_, !replaceLinks_)) {
        return false;
    }
    if (!failed_) {
        errorNumber_ = EACCES;
        error_ = "cannot replace " + target_.string() + ": the file is read-only";
    }
    failed_ = true;
    return true;
}

bool AtomicFileWriter::CreateTemporary(const std::string& pattern)
{
    // Another write of the same file tidies up the temporary files beside it
    // and removes those nobody holds a lock on; the lock is taken at once,
    // and a file removed before it was taken is made again.
    for (int tries = 0; tries < 8; ++tries) {
        std::string name = pattern;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            return false;
        }
        struct stat held
        {
        };
        struct stat named
        {
        };
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &held) == 0 &&
            ::stat(name.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            tempPath_ = std::move(name);
            return true;
        }
        ::close(fd_);
        fd_ = -1;
    }
    errno = EEXIST;
    return false;
}

bool AtomicFileWriter::Open()
{
    if (!replaceLinks_ && !FollowLinks(target_)) {
        Fail("cannot write " + target_.string());
        return false;
    }
    if (RefuseReadOnly()) {
        return false;
    }
    const std::filesystem::path folder = FolderOf(target_);
    std::string pattern = (folder / (target_.filename().string() + std::string(TemporaryMark) +
                                     std::string(RandomPart)))
                              .string();
    if (!CreateTemporary(pattern)) {
        Fail("cannot create a temporary file in " + folder.string());
        return false;
    }
    // Keep the owner, group and permissions of the file being replaced; a
    // new file gets the usual rw-r--r-- less the umask rather than mkstemp's
    // owner-only mode. Only the superuser may give a file away, and only to a
    // group of the user's own: where the system refuses, the file is the
    // writer's, as any new file is. The mode comes after, since a change of
    // owner clears its set-id bits.
    struct stat st
    {
    };
    const bool replacing = replaceLinks_ ? ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                                         : ::stat(target_.c_str(), &st) == 0;
    if (replacing) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
        }
        ::fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

namespace {

constexpr size_t PendingLimit = size_t{1} << 16;
// From this size on a file is written on a thread of its own, in pieces of
// PieceSize: copying a million-person database (1.4 GB) into the system took
// a quarter of its save when the same thread made the text.
constexpr uint64_t BackgroundFrom = uint64_t{4} << 20;
constexpr size_t PieceSize = size_t{1} << 20;
// A large file is put on the disk while it is written, in steps of this
// size, so that the sync at the end does not wait for all of it.
constexpr uint64_t FlushStep = uint64_t{16} << 20;

// Writes all of data at the end of the file; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view data, uint64_t& written, uint64_t& flushing)
{
    while (!data.empty()) {
        const ssize_t count = ::write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data.remove_prefix(static_cast<size_t>(count));
        written += static_cast<uint64_t>(count);
    }
    if (written - flushing >= FlushStep) {
        // Only a start: the sync at the end still waits for every byte.
        // Failing costs nothing.
        ::sync_file_range(fd, static_cast<off64_t>(flushing),
                          static_cast<off64_t>(written - flushing), SYNC_FILE_RANGE_WRITE);
        flushing = written;
    }
    return 0;
}

} // namespace

// One piece waits while the thread writes the one before; the caller makes
// the next meanwhile.
class AtomicFileWriter::Background
{
  public:
    // Throws std::system_error when no thread can be started.
    Background(int fd, Progress progress) : fd_(fd), progress_(progress), thread_([this] { Run(); })
    {
    }
    // The thread ends once it has written what it holds; its thread_ member
    // waits for that before the rest goes.
    ~Background()
    {
        {
            const std::lock_guard lock(mutex_);
            finishing_ = true;
        }
        handed_.notify_one();
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Takes the bytes of piece to be written, leaving it empty; the errno of
    // an earlier piece that failed (nothing is taken then), or 0. Throws what
    // the thread threw.
    int Hand(std::string& piece)
    {
        std::unique_lock lock(mutex_);
        // A thread that failed or ended takes nothing more.
        taken_.wait(lock, [this] { return !waiting_ || error_ != 0 || ended_; });
        if (error_ != 0) {
            return error_;
        }
        if (ended_) {
            lock.unlock();
            thread_.Join();
            return EIO; // ended without a reason: not expected
        }
        next_.swap(piece);
        piece.clear();
        waiting_ = true;
        handed_.notify_one();
        return 0;
    }

    // Writes what is left and ends the thread; the errno of a failed
    // piece, or 0. Throws what the thread threw.
    int Finish()
    {
        {
            const std::lock_guard lock(mutex_);
            finishing_ = true;
        }
        handed_.notify_one();
        thread_.Join();
        return error_;
    }

  private:
    void Run()
    {
        try {
            WritePieces();
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                ended_ = true;
            }
            taken_.notify_one();
            throw; // to whoever joins
        }
    }

    void WritePieces()
    {
        std::string piece;
        while (true) {
            {
                std::unique_lock lock(mutex_);
                handed_.wait(lock, [this] { return waiting_ || finishing_; });
                if (!waiting_) {
                    return;
                }
                piece.swap(next_);
                waiting_ = false;
            }
            taken_.notify_one();
            const int error = WriteAll(fd_, piece, progress_.Written, progress_.Flushing);
            if (error != 0) {
                {
                    const std::lock_guard lock(mutex_);
                    error_ = error;
                }
                taken_.notify_one();
                return;
            }
        }
    }

    const int fd_;
    Progress progress_;
    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable taken_;
    std::string next_;
    bool waiting_ = false; // next_ holds a piece
    bool finishing_ = false;
    bool ended_ = false; // the thread ended by an exception
    int error_ = 0;
    WorkerThread thread_; // last: it starts once the rest is made
};

bool AtomicFileWriter::Write(std::string_view data)
{
    if (fd_ < 0 || failed_) {
        return false;
    }
    if (background_) {
        pending_.append(data);
        return pending_.size() < PieceSize || !FailedInBackground(background_->Hand(pending_));
    }
    if (pending_.size() + data.size() <= PendingLimit) {
        pending_.append(data);
        return true;
    }
    if (!Flush() || !WriteOut(data)) {
        return false;
    }
    if (progress_.Written >= BackgroundFrom) {
        StartBackground();
    }
    return true;
}

void AtomicFileWriter::StartBackground()
{
    if (backgroundTried_) {
        return;
    }
    backgroundTried_ = true;
    try {
        background_ = std::make_unique<Background>(fd_, progress_);
        pending_.reserve(PieceSize + PendingLimit);
    } catch (const std::exception&) {
        background_.reset(); // written here, as small files are
    }
}

bool AtomicFileWriter::FailedInBackground(int error)
{
    if (error == 0) {
        return false;
    }
    errno = error;
    Fail("cannot write " + target_.string());
    return true;
}

bool AtomicFileWriter::Flush()
{
    if (background_) {
        int error = pending_.empty() ? 0 : background_->Hand(pending_);
        if (error == 0) {
            error = background_->Finish();
        }
        background_.reset();
        return !FailedInBackground(error);
    }
    const bool ok = WriteOut(pending_);
    pending_.clear();
    return ok;
}

bool AtomicFileWriter::WriteOut(std::string_view data)
{
    const int error = WriteAll(fd_, data, progress_.Written, progress_.Flushing);
    if (error != 0) {
        errno = error;
        Fail("cannot write " + target_.string());
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0 || failed_ || !Flush()) {
        Discard();
        return false;
    }
    if (sync_ && ::fsync(fd_) != 0) {
        Fail("cannot flush " + target_.string());
    }
    // The lock belongs to the open file, not to the descriptor: a second
    // descriptor of it keeps the file locked until it has its name, while
    // the first is closed and checked.
    const int lockHolder = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (::close(fd_) != 0) {
        Fail("cannot close " + target_.string());
    }
    fd_ = -1;
    {
        const TargetLock targetLock(replaceOnly_ && !failed_ ? target_ : std::filesystem::path());
        if (!failed_ && !RefuseReadOnly() && !RefuseChangedTarget() &&
            ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
            Fail("cannot replace " + target_.string());
        }
    }
    if (lockHolder >= 0) {
        struct stat st
        {
        };
        if (!failed_ && ::fstat(lockHolder, &st) == 0) {
            written_ = StampFrom(st);
        }
        ::close(lockHolder);
    } else if (!failed_) {
        written_ = StampOf(target_);
    }
    if (failed_) {
        Discard();
        return false;
    }
    committed_ = true;
    if (sync_) {
        RemoveLeftovers();
    }
    return true;
}

namespace {

// A temporary file that a running write holds locked is that write's; one
// nobody holds was left by a write that never ended.
void RemoveIfUnheld(int folder, const char* name)
{
    const int fd =
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat locked
    {
    };
    struct stat named
    {
    };
    // Still the file that was locked: the name was not given to another.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
        ::unlinkat(folder, name, 0);
    }
    ::close(fd);
}

} // namespace

void AtomicFileWriter::RemoveLeftovers() const noexcept
{
    // Plain directory calls: the library's directory iterator may end the
    // program when memory runs out, and a write that is in place must not
    // fail over its tidying up.
    try {
        const std::string prefix = target_.filename().string() + std::string(TemporaryMark);
        const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(FolderOf(target_).c_str()),
                                                         ::closedir);
        if (folder == nullptr) {
            return;
        }
        const int fd = ::dirfd(folder.get());
        while (const dirent* entry = ::readdir(folder.get())) {
            const std::string_view name = entry->d_name;
            struct stat st
            {
            };
            if (name.size() == prefix.size() + RandomPart.size() && name.starts_with(prefix) &&
                ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode)) {
                RemoveIfUnheld(fd, entry->d_name);
            }
        }
    } catch (const std::bad_alloc&) {
        // left for the next write
    }
}

void RemoveWriteLeftovers(const std::filesystem::path& folder) noexcept
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (listing == nullptr) {
        return;
    }
    const int fd = ::dirfd(listing.get());
    const size_t tail = TemporaryMark.size() + RandomPart.size();
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        struct stat st
        {
        };
        if (name.size() > tail &&
            name.substr(name.size() - tail, TemporaryMark.size()) == TemporaryMark &&
            ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            RemoveIfUnheld(fd, entry->d_name);
        }
    }
}

void AtomicFileWriter::Discard()
{
    background_.reset(); // its thread ends before the file is closed
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data,
                         std::string* error)
{
    AtomicFileWriter writer(target);
    const bool ok = writer.Open() && writer.Write(data) && writer.Commit();
    if (!ok && error != nullptr) {
        *error = writer.Error();
    }
    return ok;
}

} // namespace kestrin
