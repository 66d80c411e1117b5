#pragma once

// Where Kestrin keeps its files on Linux.
//
//   settings      $XDG_CONFIG_HOME/kestrin/Kestrin.ini (~/.config/kestrin)
//   user data     $XDG_DATA_HOME/kestrin/ (~/.local/share/kestrin): logs,
//                 custom dictionary, user language files, the translation
//                 template
//   shipped data  the installed data folder (language files, otd.txt,
//                 dictionaries, help); a file of the same name in the user
//                 data folder wins
//
// KESTRIN_HOME moves everything below one folder, for tests:
//   $KESTRIN_HOME/config/kestrin/Kestrin.ini, $KESTRIN_HOME/data/kestrin/,
//   $KESTRIN_HOME/share/kestrin/.
// KESTRIN_DATA_DIR names the shipped data folder outright (a build tree or a
// test's fixture folder).

#include <filesystem>
#include <string_view>
#include <vector>

namespace kestrin {

std::filesystem::path ConfigFolder();
std::filesystem::path SettingsFilePath();
std::filesystem::path UserDataFolder();
// A log or other file the program writes for the user, by its bare name
// ("IMPORT_ERR.TXT").
std::filesystem::path UserDataFilePath(std::string_view fileName);
std::filesystem::path InstalledDataFolder();

// The folders searched for shipped data, installed folder first, then the
// user's, which wins.
std::vector<std::filesystem::path> DataFolders();

// The shipped data file at a path relative to the data folders ("otd.txt",
// "help/index.html"): the user's copy when it exists, else the installed one,
// else an empty path. A relative path that climbs out of the folder ("..")
// or is absolute finds nothing.
std::filesystem::path FindDataFile(std::string_view relativePath);

// The running program's own executable, to start it again; empty when the
// system does not tell.
std::filesystem::path ProgramExecutable();

// Creates the folder and its parents; false when it does not exist afterwards.
bool EnsureFolder(const std::filesystem::path& folder);

} // namespace kestrin
