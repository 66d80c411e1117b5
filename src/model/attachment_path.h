#pragma once

// Where the file of a stored attachment name is. Databases keep names as the
// user attached them: absolute, relative to the database file (a folder of
// pictures carried along with the database), or written on Windows
// ("C:\Pictures\a.jpg", "\\server\share\a.jpg", "pictures\a.jpg").

#include <filesystem>
#include <functional>
#include <string_view>

namespace kestrin {

// True for a name that is absolute on Windows: a drive letter and a colon
// ("C:\", "C:/", "C:"), a network name ("\\server\...") or a name rooted
// on the current drive ("\folder\...").
bool IsWindowsAbsoluteName(std::string_view name);

// The path to open for a stored attachment name. Absolute names (POSIX or
// Windows) stand as they are. A relative name is looked for beside the
// database file (in databaseFolder), then in the working folder; the first
// that exists wins, and when neither does the path beside the database is
// returned (the working folder's for a database that has no file yet: an
// empty databaseFolder), so messages name the place the file is expected. A relative name written
// on Windows has its "\" separators read as "/". "" for an empty name.
std::filesystem::path
ResolveAttachmentName(std::string_view name, const std::filesystem::path& databaseFolder,
                      const std::filesystem::path& workingFolder,
                      const std::function<bool(const std::filesystem::path&)>& exists);

// The same against the file system and the process's working folder.
std::filesystem::path ResolveAttachmentName(std::string_view name,
                                            const std::filesystem::path& databaseFolder);

} // namespace kestrin
