#pragma once

// An Opener for tests: remembers what it was asked to open and opens nothing.

#include "model/opener.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {

class RecordingOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path& path) override
    {
        Files.push_back(path);
        return true;
    }
    bool OpenUrl(std::string_view) override { return true; }
    bool StartProgram(const std::filesystem::path&, const std::vector<std::string>&) override
    {
        return true;
    }

    std::vector<std::filesystem::path> Files;
};

} // namespace kestrin
