#pragma once

// Closing the main window: the save question, the exit save, the settings
// file check, emptying the database and writing the settings. Kept apart
// from the window so that every answer can be tried without a screen.

#include "mainwindow/kestrin_form_state.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kestrin {

class Database;
class FileDialogs;
class MessageSink;

struct CloseQueryServices
{
    MessageSink& Messages;
    FileDialogs& Dialogs;
    // Writes what the pages hold into the store (person page, then family).
    std::function<void()> CommitPages;
    // The database had its private data stripped (and may be incomplete).
    std::function<bool()> IsStripped;
    // Empties what the window shows of the database: bookmarks, history,
    // pictures and attachment lists.
    std::function<void()> ClearPages;
    // Puts the window's bounds and column widths into the state.
    std::function<void(KestrinFormState&)> StoreLayout;
    std::filesystem::path SettingsPath;
    std::string ProgramVersion;
    // Whether the settings file may be written; SettingsFileWritable of
    // SettingsPath when not given.
    std::function<bool()> SettingsWritable;
    // Empties the database once the window may close; Database::Close when
    // not given.
    std::function<void(Database&)> CloseDatabase;
};

// True when this user may write the settings file; a missing file counts as
// writable (it is created).
bool SettingsFileWritable(const std::filesystem::path& path);

// Runs the close question and, when the window may close, empties the
// database and writes the main window's settings. False keeps the window
// open with the database as it was (modified flag included). A save that
// fails shows its reason and keeps the window open; settings that cannot be
// written are reported and the window still closes.
bool RunFormCloseQuery(Database& database, KestrinFormState& state,
                       const CloseQueryServices& services);

} // namespace kestrin
