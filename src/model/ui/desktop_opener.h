#pragma once

// The program's Opener for the windows: the desktop's associations through
// QDesktopServices (or xdg-open, where its failure must be known), programs
// through QProcess with an argument list.

#include "model/opener.h"

namespace kestrin {

class DesktopOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path& path) override;
    // Runs the desktop's opener itself: QDesktopServices only tells that it
    // started, never that it found no program for the file.
    void OpenFileWatched(const std::filesystem::path& path, std::function<void()> failed) override;
    // Only http, https, ftp, mailto and file URLs that parse strictly.
    bool OpenUrl(std::string_view url) override;
    bool StartProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override;
};

} // namespace kestrin
