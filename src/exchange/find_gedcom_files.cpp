/*
 * Collects the paths that match the GEDCOM mask, drops those whose extension has the wrong length,
 * and splits the rest into file name and folder.
 */
#include "exchange/find_gedcom_files.h"

#include "model/file_utils.h"

namespace kestrin {

std::vector<GedcomFileRow> FindGedcomFiles(const std::filesystem::path& folder, bool withSubfolders)
{
    std::vector<std::string> paths;
    FindFilesRecursive(paths, folder, "*.ged", withSubfolders);
    std::vector<GedcomFileRow> rows;
    rows.reserve(paths.size());
    for (const std::string& path : paths) {
        const size_t slash = path.find_last_of('/');
        // The length test counts the dot: "a/tree.ged" has size 10 and dot 6, giving 4, while
        // ".gedcom" gives 7. A dot before the last slash belongs to a folder name.
        const size_t dot = path.find_last_of('.');
        // A file system may match the mask to longer extensions.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
            path.size() - dot != 4)
            continue;
        if (slash == std::string::npos)
            rows.push_back({path, {}});
        else
            rows.push_back({path.substr(slash + 1), path.substr(0, slash)});
    }
    return rows;
}

} // namespace kestrin
