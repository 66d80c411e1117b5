#include "model/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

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
        error_ = std::string(what) + ": " + std::strerror(errno);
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
// not, is not replaced: the rename would ignore its mode.
bool IsReadOnly(const std::filesystem::path& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    return (st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

bool AtomicFileWriter::RefuseReadOnly()
{
    if (!IsReadOnly(target_)) {
        return false;
    }
    error_ = "cannot replace " + target_.string() + ": the file is read-only";
    failed_ = true;
    return true;
}

bool AtomicFileWriter::Open()
{
    if (!FollowLinks(target_)) {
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
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        Fail("cannot create a temporary file in " + folder.string());
        return false;
    }
    tempPath_ = pattern;
    // Keep the permissions of the file being replaced; a new file gets the
    // usual rw-r--r-- less the umask rather than mkstemp's owner-only mode.
    struct stat st
    {
    };
    if (::stat(target_.c_str(), &st) == 0) {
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
}

bool AtomicFileWriter::Write(std::string_view data)
{
    if (fd_ < 0 || failed_) {
        return false;
    }
    if (pending_.size() + data.size() <= PendingLimit) {
        pending_.append(data);
        return true;
    }
    return Flush() && WriteOut(data);
}

bool AtomicFileWriter::Flush()
{
    const bool ok = WriteOut(pending_);
    pending_.clear();
    return ok;
}

bool AtomicFileWriter::WriteOut(std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write " + target_.string());
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0 || failed_ || !Flush()) {
        Discard();
        return false;
    }
    if (::fsync(fd_) != 0) {
        Fail("cannot flush " + target_.string());
    }
    if (::close(fd_) != 0) {
        Fail("cannot close " + target_.string());
    }
    fd_ = -1;
    if (!failed_ && !RefuseReadOnly() && ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        Fail("cannot replace " + target_.string());
    }
    if (failed_) {
        Discard();
        return false;
    }
    committed_ = true;
    RemoveLeftovers();
    return true;
}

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
                ::unlinkat(fd, entry->d_name, 0);
            }
        }
    } catch (const std::bad_alloc&) {
        // left for the next write
    }
}

void AtomicFileWriter::Discard()
{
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
