#pragma once

// Writing a file without ever losing the old one: everything goes to a
// temporary file in the target's folder, every write is checked, the data is
// flushed and synced, and only then is the temporary file renamed over the
// target. On any failure the target stays as it was.
//
// A target that is a symbolic link is written where the link leads, and the
// link stays. A read-only target is refused. The temporary file is named
// after the target ("db.kvx.saving-a1B2c3") and locked while it is written; a
// successful write removes such files of the same target that an interrupted
// write left behind, and leaves those another write still holds.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Tells one version of a file from another: which file it is (device and
// inode, which a rename over it changes), its size and when it was last
// written.
struct FileStamp
{
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path leads to (links followed); none when there
// is no such file.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

class AtomicFileWriter
{
  public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter(); // removes the temporary file unless Commit succeeded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file. False when the folder is missing or not
    // writable, or the target is read-only.
    bool Open();
    // Small writes are collected and handed to the system in large pieces;
    // once a file is large, on a thread of its own, so that the next piece
    // is made while the last one is copied out (a failure there shows at the
    // next Write or at Commit).
    bool Write(std::string_view data);
    // Flushes, syncs, closes and renames over the target. False on any failure,
    // which leaves the target untouched.
    bool Commit();
    // Gives up: the temporary file is removed and the target left as it was.
    void Discard();

    // Commit puts the file in place only over this version of the target
    // (or where there is no target any more): another program's write that
    // came in since the version was seen is kept, and Commit fails with
    // TargetChanged() true. Checked right before the rename, under a lock on
    // the target that every such check takes, so that of two writes from one
    // version only the first replaces it.
    void ReplaceOnly(const FileStamp& version) { replaceOnly_ = version; }
    bool TargetChanged() const { return targetChanged_; }

    // Without sync, Commit neither waits for the disk nor looks for leftovers
    // of interrupted writes: for runs that write thousands of small files
    // (web pages), where either would cost more than the writing.
    void SetSync(bool sync) { sync_ = sync; }
    // A symbolic link at the target is replaced by the new file instead of
    // being followed to where it leads: for the files a run writes into a
    // folder it was given, which must never reach outside it.
    void SetReplaceLinks(bool replace) { replaceLinks_ = replace; }

    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    // The system's error number (errno) of the first failure; EACCES for a
    // read-only target, 0 while nothing failed.
    int ErrorNumber() const { return errorNumber_; }
    const std::filesystem::path& TemporaryPath() const { return tempPath_; }
    // After a successful Commit: the stamp of the file written, taken before
    // anyone else could replace it.
    const std::optional<FileStamp>& Written() const { return written_; }

  private:
    void Fail(std::string_view what);
    bool RefuseReadOnly();
    bool RefuseChangedTarget();
    bool CreateTemporary(const std::string& pattern);
    void RemoveLeftovers() const noexcept;
    bool WriteOut(std::string_view data);
    bool Flush();
    void StartBackground();
    bool FailedInBackground(int error);

    // How far the file is written, and how far its writing to the disk was
    // started.
    struct Progress
    {
        uint64_t Written = 0;
        uint64_t Flushing = 0;
    };
    class Background;

    std::filesystem::path target_;
    std::filesystem::path tempPath_;
    int fd_ = -1;
    bool failed_ = false;
    bool committed_ = false;
    bool sync_ = true;
    bool replaceLinks_ = false;
    std::string error_;
    int errorNumber_ = 0;
    std::string pending_;
    Progress progress_; // the writing thread's alone while it runs
    std::unique_ptr<Background> background_;
    bool backgroundTried_ = false;
    std::optional<FileStamp> written_;
    std::optional<FileStamp> replaceOnly_;
    bool targetChanged_ = false;
};

// Removes from the folder the temporary files of every target that writes
// interrupted earlier left behind, and leaves those a running write holds.
// For runs that write without sync, which leave that tidying to one call at
// their end.
void RemoveWriteLeftovers(const std::filesystem::path& folder) noexcept;

// Writes the whole of data to target through an AtomicFileWriter.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data,
                         std::string* error = nullptr);

} // namespace kestrin
