#pragma once

// Marks a database file as open in this copy of the program, so that another
// copy that opens it can say so before two copies save over each other. The
// mark is a small file beside the database (".~smith.kvx#") holding the
// computer's name and the process id. A mark whose process is gone (on this
// computer) is stale: it is ignored and replaced. The mark only warns; it
// never stops anyone from opening a file.

#include <filesystem>
#include <optional>
#include <string>

namespace kestrin {

// Who has a database open.
struct LockOwner
{
    std::string Host;
    long Pid = 0;
};

// The mark beside a database: ".~" + its file name + "#".
std::filesystem::path LockFilePath(const std::filesystem::path& database);

// The computer's name, as the marks hold it.
std::string ThisHostName();

class DatabaseLock
{
  public:
    DatabaseLock() = default;
    ~DatabaseLock() { Release(); }
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // The owner of a live mark beside the database: another process, one on
    // another computer (which cannot be asked whether it still runs), or
    // another open database of this process. None when there is no mark, or
    // a stale or unreadable one.
    static std::optional<LockOwner> HeldElsewhere(const std::filesystem::path& database);

    // Marks the database as open here, replacing a stale mark; releases
    // the mark held before. False when another holds a live mark or the
    // folder cannot be written: the database is then not marked, which
    // stops nothing.
    bool Take(const std::filesystem::path& database);
    // Removes the mark, when it is still this one's.
    void Release();

    // The database marked, or empty.
    const std::filesystem::path& Database() const { return database_; }

  private:
    std::filesystem::path database_;
    std::filesystem::path lockFile_;
};

} // namespace kestrin
