#pragma once

// Hands files, folders and addresses to the user's own programs, and starts
// programs. Arguments always travel as a list: nothing here goes through a
// shell, so no text can become a command.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class MessageSink;

class Opener
{
  public:
    virtual ~Opener() = default;

    // Opens a local file or folder with the program the desktop associates
    // with it. False when it could not be handed over.
    virtual bool OpenFile(const std::filesystem::path& path) = 0;
    // The same, telling failed when no program could show the file: at
    // once when nothing could be started, or later, on the window thread,
    // when the desktop's opener gives up (it found no viewer, or no terminal
    // for one). By default only OpenFile's answer counts.
    virtual void OpenFileWatched(const std::filesystem::path& path, std::function<void()> failed)
    {
        if (!OpenFile(path) && failed)
            failed();
    }
    // Opens an http:, https:, ftp: or mailto: address, or a file: URL. The
    // caller has checked the address (see file_utils.h).
    virtual bool OpenUrl(std::string_view url) = 0;
    // Starts program with the arguments, without waiting for it.
    virtual bool StartProgram(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) = 0;
};

// Without windows: xdg-open for files and addresses, programs started
// directly.
class SpawnOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path& path) override;
    bool OpenUrl(std::string_view url) override;
    bool StartProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override;
};

// One SpawnOpener for every run without windows; it keeps no state.
Opener& DesktopSpawnOpener();

// Opens an operation log (import, export, replace, merge) with the user's
// program. When none can show it, the user is told that it could not be
// opened and in which folder it is, so that it can be read some other way.
// The message may come later, so messages must live as long as the program's
// services do.
void OpenLogFile(Opener& opener, MessageSink& messages, const std::filesystem::path& log);

} // namespace kestrin
