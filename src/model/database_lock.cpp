/*
 * Keeps a small marker file beside a database that names the computer and process holding it open.
 * Take writes the marker and lists it in a process-wide set, Release undoes both, and
 * HeldElsewhere reads a marker and judges whether its owner still lives. The set, guarded by
 * HeldMutex, settles the one case the system cannot: a marker bearing this process's own id.
 */
#include "model/database_lock.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

namespace {

// Marks taken by this process: a mark with this process's id is another
// open database of it only while it is listed here; otherwise an earlier
// process with the same id left it.
std::mutex& HeldMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& HeldHere()
{
    static std::set<std::string> held;
    return held;
}

// Takes HeldMutex itself, and std::mutex is not recursive, so callers must not hold it.
bool IsHeldHere(const std::filesystem::path& lockFile)
{
    const std::lock_guard lock(HeldMutex());
    return HeldHere().contains(lockFile.string());
}

// The mark's two lines: the computer's name, the process id.
std::optional<LockOwner> ReadMark(const std::filesystem::path& lockFile)
{
    std::ifstream in(lockFile, std::ios::binary);
    LockOwner owner;
    // The process id must be positive: kill reads 0 or a negative id as a group of processes,
    // which could make a damaged mark look live.
    if (!in || !std::getline(in, owner.Host) || !(in >> owner.Pid) || owner.Host.empty() ||
        owner.Pid <= 0) {
        return std::nullopt;
    }
    return owner;
}

bool IsLive(const LockOwner& owner, const std::filesystem::path& lockFile)
{
    if (owner.Host != ThisHostName()) {
        return true;
    }
    // Asking kill about our own id would always succeed, so it could not tell a leftover mark from
    // a held one.
    if (owner.Pid == static_cast<long>(::getpid())) {
        return IsHeldHere(lockFile);
    }
    // EPERM: the process runs under another user.
    return ::kill(static_cast<pid_t>(owner.Pid), 0) == 0 || errno == EPERM;
}

bool WriteMark(const std::filesystem::path& lockFile)
{
    // O_EXCL makes creation atomic: of two processes racing for the mark, the loser gets EEXIST.
    const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const std::string text = ThisHostName() + "\n" + std::to_string(::getpid()) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0 || !written) {
        ::unlink(lockFile.c_str());
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path LockFilePath(const std::filesystem::path& database)
{
    return database.parent_path() / (".~" + database.filename().string() + "#");
}

std::string ThisHostName()
{
    // Zeroed and filled one byte short, so a truncated name still ends in a null.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "localhost";
    }
    return name;
}

std::optional<LockOwner> DatabaseLock::HeldElsewhere(const std::filesystem::path& database)
{
    const std::filesystem::path lockFile = LockFilePath(database);
    std::optional<LockOwner> owner = ReadMark(lockFile);
    if (!owner || !IsLive(*owner, lockFile)) {
        return std::nullopt;
    }
    return owner;
}

bool DatabaseLock::Take(const std::filesystem::path& database)
{
    // Releasing first keeps our own old mark from counting as another's; after a failed Take
    // nothing is held.
    Release();
    const std::filesystem::path lockFile = LockFilePath(database);
    if (!WriteMark(lockFile)) {
        if (errno != EEXIST || HeldElsewhere(database)) {
            return false;
        }
        ::unlink(lockFile.c_str()); // stale
        if (!WriteMark(lockFile)) {
            return false;
        }
    }
    database_ = database;
    lockFile_ = lockFile;
    const std::lock_guard lock(HeldMutex());
    HeldHere().insert(lockFile_.string());
    return true;
}

void DatabaseLock::Release()
{
    if (lockFile_.empty()) {
        return;
    }
    // Another copy may have replaced a mark it took for stale.
    const std::optional<LockOwner> owner = ReadMark(lockFile_);
    if (owner && owner->Host == ThisHostName() && owner->Pid == static_cast<long>(::getpid())) {
        ::unlink(lockFile_.c_str());
    }
    {
        const std::lock_guard lock(HeldMutex());
        HeldHere().erase(lockFile_.string());
    }
    database_.clear();
    lockFile_.clear();
}

} // namespace kestrin
