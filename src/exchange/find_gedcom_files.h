#pragma once

// The search behind the Find GEDCOM Files window: the GEDCOM files of a
// folder, and of its subfolders when asked.

#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {

struct GedcomFileRow
{
    std::string FileName;
    std::string Folder; // without a trailing delimiter
};

// The files named "*.ged" in any letter case; names whose extension only
// starts with ".ged" (".gedcom") are left out. AbortFileSearch stops the
// search before the next folder; the rows found until then are kept.
std::vector<GedcomFileRow> FindGedcomFiles(const std::filesystem::path& folder,
                                           bool withSubfolders);

} // namespace kestrin
