#pragma once

// Open and save dialogs as the engine and the window logic see them: a
// request in, a chosen path (or nothing, when cancelled) out. The windows
// implement it with real dialogs; tests script the answers.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

struct FileDialogRequest
{
    enum class Kind { Open, Save };
    Kind DialogKind = Kind::Open;
    std::string Title; // empty: the standard title
    // Pairs of a description and its patterns, all separated by '|':
    // "Kestrin files (*.kvx, *.kvc)|*.kvx;*.kvc|All files (*.*)|*.*".
    std::string Filter;
    std::string DefaultExtension; // without the dot; added to a bare name
    // The folder to start in, or a file to preselect.
    std::filesystem::path InitialPath;
    bool ConfirmOverwrite = false; // save dialogs
};

class FileDialogs
{
  public:
    virtual ~FileDialogs() = default;
    // The chosen file, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> Ask(const FileDialogRequest& request) = 0;
};

// Dialogs that are always cancelled; they keep no state.
FileDialogs& CancellingFileDialogs();

// The filter in the form Qt's dialogs take: "Kestrin files (*.kvx *.kvc);;All
// files (*)". A description keeps its own text without the pattern list in
// brackets; "*.*" becomes "*".
std::string DialogFilterForQt(std::string_view filter);

// The name with the default extension added when it has none.
std::filesystem::path WithDefaultExtension(std::filesystem::path path, std::string_view extension);

} // namespace kestrin
