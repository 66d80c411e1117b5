/*
 * Both candidate paths are built as text alone and the disk is asked only through the exists
 * callback, which the two-argument overload fills with the real file system check.
 */
#include "model/attachment_path.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace kestrin {

namespace {

bool IsAsciiLetter(char c)
{
    // Plain ranges, because std::isalpha depends on the locale and is undefined for negative char
    // values.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool IsWindowsAbsoluteName(std::string_view name)
{
    // Nothing after the colon is looked at, so "C:a.jpg" counts as absolute too.
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':')
        return true;
    // "\\server\share" and "\folder" (the root of the current drive).
    return !name.empty() && name[0] == '\\';
}

std::filesystem::path
ResolveAttachmentName(std::string_view name, const std::filesystem::path& databaseFolder,
                      const std::filesystem::path& workingFolder,
                      const std::function<bool(const std::filesystem::path&)>& exists)
{
    if (name.empty())
        return {};
    // A name from Windows can never be found here under its own spelling;
    // it stays as it is so that the locator can offer to move it.
    if (name.front() == '/' || IsWindowsAbsoluteName(name))
        return std::filesystem::path(name);

    std::string relative(name);
    // Must follow the absolute-name return above, which keeps the backslashes of "\\server\share".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Folds ".." without touching the disk: "/data/db" and "../pics/a.jpg" give
    // "/data/pics/a.jpg". An empty path marks that there is no database folder.
    const std::filesystem::path besideDatabase =
        databaseFolder.empty() ? std::filesystem::path()
                               : (databaseFolder / relative).lexically_normal();
    const std::filesystem::path inWorkingFolder = (workingFolder / relative).lexically_normal();
    if (!besideDatabase.empty() && exists(besideDatabase))
        return besideDatabase;
    if (exists(inWorkingFolder))
        return inWorkingFolder;
    return besideDatabase.empty() ? inWorkingFolder : besideDatabase;
}

std::filesystem::path ResolveAttachmentName(std::string_view name,
                                            const std::filesystem::path& databaseFolder)
{
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    // If the working folder can't be read, an empty one leaves the second candidate a bare
    // relative name.
    return ResolveAttachmentName(name, databaseFolder, error ? std::filesystem::path() : working,
                                 [](const std::filesystem::path& path) {
                                     // With an error code, exists returns false instead of
                                     // throwing, so a path that can't be checked counts as absent.
                                     std::error_code ignored;
                                     return std::filesystem::exists(path, ignored);
                                 });
}

} // namespace kestrin
