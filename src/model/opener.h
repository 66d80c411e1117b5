#pragma once

// Hands files, folders and addresses to the user's own programs, and starts
// programs. Arguments always travel as a list: nothing here goes through a
// shell, so no text can become a command.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class Opener
{
  public:
    virtual ~Opener() = default;

    // Opens a local file or folder with the program the desktop associates
    // with it. False when it could not be handed over.
    virtual bool OpenFile(const std::filesystem::path& path) = 0;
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

// The program's opener; SpawnOpener until the windows install theirs.
// SetProgramOpener(nullptr) restores it.
Opener& ProgramOpener();
void SetProgramOpener(Opener* opener);

} // namespace kestrin
