#pragma once

// The shared GEDCOM files that several tests read: the samples of real
// programs and the small files that show what other programs lose.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {

// Every .ged file of the two shared folders, sorted; none when they are
// missing. Each path's parent folder names its set.
inline std::vector<std::filesystem::path> SharedGedcomFiles()
{
    std::vector<std::filesystem::path> files;
    for (const char* name : {"gedcom", "gedcom-fidelity"}) {
        const std::filesystem::path folder = std::filesystem::path(KESTRIN_TESTDATA_DIR) / name;
        if (!std::filesystem::exists(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string ext = entry.path().extension().string();
            for (char& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".ged")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace kestrin
