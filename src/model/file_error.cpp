/*
 * Turns an errno value into a text for the user and a file path into the folder to name in a
 * message. Known errno values select a text key, which GetErrStr resolves; other values get
 * strerror's text.
 */
#include "model/file_error.h"

#include "text/text_tables.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace kestrin {

namespace {

std::string_view ReasonKey(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return "ERR_FILE_NOFOLDER";
    case EACCES:
    case EPERM:
        return "ERR_FILE_NOACCESS";
    case EROFS:
        return "ERR_FILE_READONLYDISK";
    case ENOSPC:
    case EDQUOT:
        return "ERR_FILE_DISKFULL";
    case EFBIG:
        return "ERR_FILE_TOOLARGE";
    case EISDIR:
        return "ERR_FILE_ISFOLDER";
    case EBUSY:
    case ETXTBSY:
        return "ERR_FILE_INUSE";
    default:
        // The empty key sends FileErrorReason on to strerror.
        return {};
    }
}

} // namespace

std::string FileErrorReason(int errorNumber)
{
    if (errorNumber == 0)
        return {};
    const std::string_view key = ReasonKey(errorNumber);
    if (!key.empty())
        return GetErrStr(key);
    // strerror's buffer may be shared; the text is copied at once.
    return std::string(std::strerror(errorNumber));
}

std::filesystem::path FolderForMessage(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // Without an absolute path, a bare file name gives "." instead of an empty folder.
    if (error)
        return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Normalising works on the text alone: "/a/b/../c.kvx" gives "/a".
    return absolute.lexically_normal().parent_path();
}

} // namespace kestrin
