#pragma once

// Windows shortcut files (".lnk"): a shortcut chosen or dropped as an
// attachment stands for the file it points to. The file is read by our own
// reader of the documented shell link layout: a header, the target's item
// id list, the link information (the local path, or a network share and a
// path suffix) and the string data. Every size and offset is checked
// against the file; a file that is not a regular file of at most 1 MiB is
// not read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

enum class TShowState : uint8_t { ssNormal = 0, ssMinimized = 1, ssMaximized = 2 };

// The contents of one shortcut; texts in UTF-8.
struct TLinkInfo
{
    std::string PathName; // the target, as stored (often a Windows path)
    bool IDList = false;  // the shortcut has an item id list
    std::string WorkingDirectory;
    std::string Arguments;
    std::string Description;
    std::string IconLocation; // the target path when the shortcut names no icon
    int32_t IconIndex = 0;
    uint16_t HotKey = 0;
    TShowState ShowState = TShowState::ssNormal;
};

// The largest shortcut file read.
inline constexpr std::uintmax_t MaxShellLinkSize = 1024 * 1024;

// Reads the bytes of a shortcut: true when they form a shortcut with an
// item id list; otherwise info is left cleared.
bool ParseShellLink(std::string_view bytes, TLinkInfo& info);
// Reads a shortcut file the same way.
bool GetLinkInfo(const std::filesystem::path& fileName, TLinkInfo& info);
// The target path; "" when the shortcut cannot be read or names no path.
std::string GetLinkTarget(const std::filesystem::path& fileName);
// The target of a ".lnk" file (the extension of the last path component,
// in any letter case); any other name unchanged. A target is not resolved
// again.
std::string ResolveFileName(std::string_view fileName);
// The name's extension is ".lnk" in any letter case.
bool IsShortcutName(std::string_view fileName);

} // namespace kestrin
