#include "model/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool AtomicFileWriter::Open()
{
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        Fail("cannot create a temporary file in " + folder.string());
        return false;
    }
    tempPath_ = pattern;
    // Keep the permissions of the file being replaced; a new file gets the
    // usual rw-r--r-- less the umask rather than mkstemp's owner-only mode.
    struct stat st {};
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
    if (!failed_ && ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        Fail("cannot replace " + target_.string());
    }
    if (failed_) {
        Discard();
        return false;
    }
    committed_ = true;
    return true;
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
