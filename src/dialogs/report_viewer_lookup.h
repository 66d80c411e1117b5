#pragma once

// The desktop's default program for a kind of document, read from the
// freedesktop.org files (mimeapps.list, mimeinfo.cache and the .desktop
// entries) without starting any other program.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Where the desktop keeps its files and where programs are found.
struct DesktopLocations
{
    std::filesystem::path ConfigHome;              // $XDG_CONFIG_HOME
    std::vector<std::filesystem::path> ConfigDirs; // $XDG_CONFIG_DIRS
    std::filesystem::path DataHome;                // $XDG_DATA_HOME
    std::vector<std::filesystem::path> DataDirs;   // $XDG_DATA_DIRS
    std::vector<std::filesystem::path> SearchPath; // $PATH
    std::vector<std::string> CurrentDesktops;      // $XDG_CURRENT_DESKTOP, lower case
};

// From the environment, with the freedesktop.org defaults for unset values.
DesktopLocations DesktopLocationsFromEnvironment();

// A program named by a .desktop entry.
struct DesktopProgram
{
    std::filesystem::path Program; // empty when none was found
    std::string Name;              // the entry's Name
};

// The program of a .desktop file: the first word of its Exec line (quoting
// undone, field codes such as %f are arguments and never part of it), found
// on the search path when it names no folder; empty unless it is a program
// this user may run.
DesktopProgram ReadDesktopProgram(const std::filesystem::path& desktopFile,
                                  const DesktopLocations& locations);

// The default application of a MIME type: the first installed entry named in
// the mimeapps.list files in their order of precedence, else in the
// mimeinfo.cache files; empty when any step fails.
DesktopProgram DefaultApplicationForType(std::string_view mimeType,
                                         const DesktopLocations& locations);

// The program that opens files of a pattern such as "*.rtf"; empty when
// nothing usable is configured.
std::string LookupDefaultReportViewer(std::string_view pattern, const DesktopLocations& locations);
std::string LookupDefaultReportViewer(std::string_view pattern);

} // namespace kestrin
