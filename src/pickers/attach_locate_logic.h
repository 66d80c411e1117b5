#pragma once

// What the attachment locator decides without a screen: which attachments
// are missing, the folder they share, moving them to a new folder,
// replacing one attachment's file, and finding files of the same names in a
// folder tree.

#include "model/database.h"
#include "model/progress.h"
#include "model/records.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

// An attachment of the store and which container holds it.
struct AttachmentRef
{
    const GenAttach* Attachment = nullptr;
    bool IsFamily = false;
};

// Every attachment whose file is missing (no regular file at its name; an
// empty name is missing, a folder is not a file), personal ones first, in
// container order. Above 100 attachments the progress window counts them
// with an Abort button; an abort ends the walk (the list holds what was
// found so far). Names are looked up as ResolveAttachmentName does beside the
// database.
std::vector<AttachmentRef> FindMissing(const RecordStore& store, Progress& progress,
                                       const std::filesystem::path& databaseFolder = {});

// The folder part of a stored path with its trailing delimiter ("/" or
// "\"), "" when it has none.
std::string FolderWithDelimiter(std::string_view path);

// A path written the Windows way: a drive letter or a backslash.
bool IsWindowsStylePath(std::string_view path);

// The longest common leading folder of two folders (each ending in its
// delimiter), cut back to a delimiter. Windows-style paths compare letters
// A-Z without regard to case, as their file systems did; other paths
// compare exactly.
std::string CommonFolder(std::string_view folder1, std::string_view folder2);

// The folder every missing file shares, with its delimiter; "" when they
// share none or only one shorter than 5 characters (a drive root such as
// "C:\" alone is no common location) or when there are fewer than two.
std::string CommonLocation(std::span<const AttachmentRef> missing);

// The path with its leading folder `oldFolder` (with delimiter) replaced
// by `newFolder` (with delimiter); unchanged when it does not start with
// it. The comparison follows CommonFolder's case rule.
std::string RelocatedPath(std::string_view path, std::string_view oldFolder,
                          std::string_view newFolder);

// Moves every missing attachment from oldFolder to newFolder (only the
// leading folder of each path changes); one edit scope, which marks the
// database modified.
void RelocateCommon(Database& db, std::span<const AttachmentRef> missing,
                    std::string_view oldFolder, std::string_view newFolder);

// The type question of a replacement: the chosen file's type differs from
// the attachment's stored type (case-sensitive).
bool ReplacementTypeDiffers(const GenAttach& attachment, std::string_view newType);
// Gives the attachment a new file: the path, the file information = the
// new type, and the report tag kept when it had one and the new type is a
// picture reports can use.
void ReplaceAttachmentFile(Database& db, const GenAttach& attachment, std::string_view path,
                           std::string_view newType);

// Sets new file names for attachments (the accepted search results).
void SetAttachmentFileNames(Database& db,
                            std::span<const std::pair<const GenAttach*, std::string>> changes);

// The files of a folder tree by name, from one walk. For each name the
// first file met is kept: a folder's own files (in name order) before its
// subfolders, depth first. Symbolic links are not followed, folders whose
// names start with "." are skipped, and so are /proc, /sys and /dev.
class FileNameIndex
{
  public:
    // Walks the tree; stop() is asked between folders and ends the walk
    // when true. Folders that cannot be read are skipped.
    void Build(const std::filesystem::path& root, const std::function<bool()>& stop = {});
    // The path of the first file of that name: an exact match, else one
    // that differs only in letter case (files copied from Windows often
    // change case); "" when none.
    std::string Find(std::string_view name) const;
    size_t FileCount() const { return exact_.size(); }

  private:
    void Add(const std::string& name, const std::string& path);
    std::unordered_map<std::string, std::string> exact_;
    std::unordered_map<std::string, std::string> folded_;
};

// The plain search for one name: a walk of the tree in the same order,
// stopping at the first file of that name (exact, else in any letter case
// within the same walk order). FileNameIndex gives the same answers in one
// walk for many names.
std::string FindFileInTree(const std::filesystem::path& root, std::string_view name);

// The folder a walk must never start at by itself.
bool IsUnsafeSearchRoot(const std::filesystem::path& root);

} // namespace kestrin
