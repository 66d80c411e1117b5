/*
 * Finds attachments whose files are missing and gives their records new file names. FindMissing
 * yields references into the store; CommonLocation reduces such a list to one shared folder, and
 * RelocateCommon rewrites each name through RelocatedPath. Separately, one tree walker feeds both
 * FileNameIndex, which keeps the names for many lookups, and FindFileInTree, which looks for a
 * single name. Record changes go through an EditScope, while the searches only read.
 */
#include "pickers/attach_locate_logic.h"

#include "model/attachment_path.h"
#include "model/file_utils.h"
#include "model/record_store.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <system_error>

namespace kestrin {

namespace fs = std::filesystem;

namespace {

// Above this many attachments the search for missing files shows its
// progress.
constexpr size_t ProgressThreshold = 100;
// How often the progress window hears of the count.
constexpr size_t ProgressStep = 64;
// Deeper than any real folder tree; stops a loop through bind mounts.
constexpr int MaxWalkDepth = 64;

bool IsDelimiter(char c)
{
    return c == '/' || c == '\\';
}

std::string FoldAscii(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = AsciiUpper(c);
    return folded;
}

} // namespace

std::vector<AttachmentRef> FindMissing(const RecordStore& store, Progress& progress,
                                       const std::filesystem::path& databaseFolder)
{
    std::vector<AttachmentRef> missing;
    const size_t total = store.PersonalAttachments.size() + store.FamilyAttachments.size();
    const bool shown = total > ProgressThreshold;
    const int maximum = static_cast<int>(std::min<size_t>(total, INT32_MAX));
    if (shown)
        progress.Start(FormatStr(TextTable::Msg, "MSG_FIND_ATT_TOTAL", maximum), maximum, true);
    size_t done = 0;
    bool aborted = false;
    auto visit = [&](const ATTACHMULTIMAP& container, bool family) {
        for (const auto& [owner, attachment] : container) {
            // True for the first attachment too, so an abort is noticed before any file is looked
            // up. The abort is polled even when no progress is shown.
            if (done % ProgressStep == 0) {
                if (shown) {
                    progress.SetPosition(static_cast<int>(done));
                    progress.SetText(FormatStr(TextTable::Msg, "MSG_FIND_ATT_CNT",
                                               static_cast<int>(done), maximum));
                }
                if (progress.Aborted()) {
                    // The return leaves only this lambda; the flag is what keeps the family
                    // container from being visited afterwards.
                    aborted = true;
                    return;
                }
            }
            ++done;
            if (!IsRegularFile(ResolveAttachmentName(attachment.Filename, databaseFolder)))
                missing.push_back({&attachment, family});
        }
    };
    visit(store.PersonalAttachments, false);
    if (!aborted)
        visit(store.FamilyAttachments, true);
    if (shown)
        progress.Finish();
    return missing;
}

std::string FolderWithDelimiter(std::string_view path)
{
    const size_t at = path.find_last_of("/\\");
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

bool IsWindowsStylePath(std::string_view path)
{
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || path.find('\\') != std::string_view::npos;
}

namespace {

// "/" and "\" do not match each other, even when letter case is ignored.
bool SameChar(char a, char b, bool foldCase)
{
    if (IsDelimiter(a) && IsDelimiter(b))
        return a == b;
    return foldCase ? AsciiUpper(a) == AsciiUpper(b) : a == b;
}

} // namespace

std::string CommonFolder(std::string_view folder1, std::string_view folder2)
{
    const bool foldCase = IsWindowsStylePath(folder1) && IsWindowsStylePath(folder2);
    const size_t shorter = std::min(folder1.size(), folder2.size());
    size_t common = 0;
    while (common < shorter && SameChar(folder1[common], folder2[common], foldCase))
        ++common;
    // The match can end in the middle of a folder name, so it is cut back to the last delimiter:
    // "C:\Pics\Anna\" and "c:\pics\Andrew\" agree up to "C:\Pics\An", which becomes "C:\Pics\".
    // The spelling is taken from folder1.
    return FolderWithDelimiter(folder1.substr(0, common));
}

std::string CommonLocation(std::span<const AttachmentRef> missing)
{
    // A drive root ("C:\") or a lone "/" is no common location.
    constexpr size_t shortest = 5;
    if (missing.size() < 2)
        return {};
    std::string common = FolderWithDelimiter(missing.front().Attachment->Filename);
    for (const AttachmentRef& ref : missing.subspan(1)) {
        common = CommonFolder(common, FolderWithDelimiter(ref.Attachment->Filename));
        // The common folder can only shrink with each further path, so once it is too short the
        // remaining ones cannot change the answer.
        if (common.size() < shortest)
            return {};
    }
    return common.size() < shortest ? std::string() : common;
}

std::string RelocatedPath(std::string_view path, std::string_view oldFolder,
                          std::string_view newFolder)
{
    if (oldFolder.empty() || path.size() < oldFolder.size())
        return std::string(path);
    // Case is ignored only if both sides look like Windows paths; a single POSIX path makes the
    // comparison exact.
    const bool foldCase = IsWindowsStylePath(path) && IsWindowsStylePath(oldFolder);
    for (size_t i = 0; i < oldFolder.size(); ++i) {
        if (!SameChar(path[i], oldFolder[i], foldCase))
            return std::string(path);
    }
    std::string moved(newFolder);
    if (!moved.empty() && !IsDelimiter(moved.back()))
        moved += IsDelimiter(oldFolder.back()) ? oldFolder.back() : '/';
    // The rest of a Windows path moved to a POSIX folder uses "/".
    std::string rest(path.substr(oldFolder.size()));
    // Moving "C:\Pics\a\b.jpg" from "C:\Pics\" to "/home/pics/" leaves the rest "a\b.jpg", which
    // turns into "a/b.jpg" and gives "/home/pics/a/b.jpg".
    if (!moved.empty() && moved.back() == '/')
        std::replace(rest.begin(), rest.end(), '\\', '/');
    return moved + rest;
}

void RelocateCommon(Database& db, std::span<const AttachmentRef> missing,
                    std::string_view oldFolder, std::string_view newFolder)
{
    EditScope scope(db);
    for (const AttachmentRef& ref : missing) {
        GenAttach& edited = scope.Edit(*ref.Attachment);
        // A name outside oldFolder comes back unchanged, so its record passes through the edit
        // scope with the same text.
        edited.Filename = RelocatedPath(edited.Filename, oldFolder, newFolder);
    }
}

bool ReplacementTypeDiffers(const GenAttach& attachment, std::string_view newType)
{
    return attachment.GetFileType() != newType;
}

void ReplaceAttachmentFile(Database& db, const GenAttach& attachment, std::string_view path,
                           std::string_view newType)
{
    // Must be read before Fileinfo is overwritten below, because the tag is part of that text and
    // would be lost with it.
    const bool tagged = attachment.Fileinfo.find(ReportTag) != std::string::npos;
    EditScope scope(db);
    GenAttach& edited = scope.Edit(attachment);
    edited.Filename = path;
    edited.Fileinfo = newType;
    bool picture = false;
    // Searches for the type anywhere in newType, so extra text around it does not matter.
    for (const std::string_view type : {"image/jpeg", "image/png", "image/bmp", "image/gif"})
        picture = picture || newType.find(type) != std::string_view::npos;
    if (tagged && picture)
        edited.SetReportTag();
}

void SetAttachmentFileNames(Database& db,
                            std::span<const std::pair<const GenAttach*, std::string>> changes)
{
    // Leaves before an EditScope is opened, so an empty list of changes does not touch the
    // database.
    if (changes.empty())
        return;
    EditScope scope(db);
    for (const auto& [attachment, path] : changes)
        scope.Edit(*attachment).Filename = path;
}

// ---- The folder walk ---------------------------------------------------------

bool IsUnsafeSearchRoot(const fs::path& root)
{
    std::error_code error;
    // Resolving the path first catches other spellings of the root, such as "/home/.." or a link
    // to "/". If that fails, the path is compared as given.
    const fs::path absolute = fs::weakly_canonical(root, error);
    return root.empty() || (error ? root : absolute) == fs::path("/");
}

namespace {

bool IsSkippedSystemFolder(const fs::path& folder)
{
    return folder == "/proc" || folder == "/sys" || folder == "/dev";
}

// Walks the tree in the locator's order: the files of a folder in name
// order, then each subfolder in name order. visit returns false to stop.
bool Walk(const fs::path& folder, int depth, const std::function<bool()>& stop,
          const std::function<bool(const std::string& name, const fs::path& path)>& visit)
{
    // True means "carry on with the next folder", so a skipped or unreadable folder does not end
    // the search. False travels up through all levels and ends the whole walk. The root has depth
    // 0, so folders down to depth 64 are read.
    if (depth > MaxWalkDepth || IsSkippedSystemFolder(folder))
        return true;
    if (stop && stop())
        return false;
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return true;
    std::vector<std::pair<std::string, fs::path>> files;
    std::vector<fs::path> folders;
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        // symlink_status: a link is neither followed into nor listed as the
        // file it names.
        const fs::file_status status = entry.symlink_status(typeError);
        if (typeError)
            continue;
        const std::string name = entry.path().filename().string();
        if (fs::is_directory(status)) {
            if (!name.starts_with('.'))
                folders.push_back(entry.path());
        } else if (fs::is_regular_file(status)) {
            files.emplace_back(name, entry.path());
        }
    }
    // Directory iteration has no defined order. Sorting makes the first file met for a name the
    // same on each run over an unchanged tree.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const auto& [name, path] : files) {
        if (!visit(name, path))
            return false;
    }
    for (const fs::path& sub : folders) {
        if (!Walk(sub, depth + 1, stop, visit))
            return false;
    }
    return true;
}

} // namespace

void FileNameIndex::Add(const std::string& name, const std::string& path)
{
    // try_emplace leaves an existing key alone, so the first file met in walk order wins in both
    // maps.
    exact_.try_emplace(name, path);
    folded_.try_emplace(FoldAscii(name), path);
}

void FileNameIndex::Build(const fs::path& root, const std::function<bool()>& stop)
{
    // Cleared before the root is checked, so a refused root leaves an empty index instead of the
    // results of an earlier walk.
    exact_.clear();
    folded_.clear();
    if (IsUnsafeSearchRoot(root))
        return;
    Walk(root, 0, stop, [this](const std::string& name, const fs::path& path) {
        Add(name, path.string());
        return true;
    });
}

std::string FileNameIndex::Find(std::string_view name) const
{
    // An exact match wins even when a differently cased file was met earlier: with "A.JPG" at the
    // top and "a.jpg" deeper down, "a.jpg" finds the deeper one.
    if (const auto exact = exact_.find(std::string(name)); exact != exact_.end())
        return exact->second;
    if (const auto folded = folded_.find(FoldAscii(name)); folded != folded_.end())
        return folded->second;
    return {};
}

std::string FindFileInTree(const fs::path& root, std::string_view name)
{
    if (IsUnsafeSearchRoot(root) || name.empty())
        return {};
    std::string exact, folded;
    const std::string foldedName = FoldAscii(name);
    Walk(root, 0, {}, [&](const std::string& entry, const fs::path& path) {
        if (entry == name) {
            exact = path.string();
            return false;
        }
        // Only remembers the first caseless match and walks on, as an exact one may still follow.
        // Without an exact match the whole tree is therefore walked.
        if (folded.empty() && FoldAscii(entry) == foldedName)
            folded = path.string();
        return true;
    });
    return exact.empty() ? folded : exact;
}

} // namespace kestrin
