/*
 * Turns attachment records into list rows and carries out the list commands on them.
 * OwnerAttachments gives pointers to the records in the store; ToggleReportTag and
 * CleanupCandidates take rows of that form, and the candidates can go on to RemoveAttachments.
 * Changes are made inside an EditScope, opened only after the early tests that can end a command
 * without a change. File type and report tag share one text field, Fileinfo, so both are found by
 * searching in it.
 */
#include "mainwindow/attachment_lists.h"

#include "model/attachment_path.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/record_store.h"
#include "text/str_utils.h"

#include <optional>
#include <system_error>

namespace kestrin {

namespace fs = std::filesystem;

AttachmentRowText MakeAttachmentRowText(const GenAttach& attachment)
{
    AttachmentRowText row;
    row.Caption = FileNamePart(attachment.Filename);
    if (row.Caption.empty())
        row.Caption = UnnamedAttachmentCaption;
    row.Detail = MakeTextPreview(attachment.Detail, AttachmentDetailPreviewLength);
    row.Tagged = IsTaggedForReports(attachment);
    return row;
}

bool IsTaggedForReports(const GenAttach& attachment)
{
    return attachment.Fileinfo.find(ReportTag) != std::string::npos;
}

bool IsTaggablePicture(const GenAttach& attachment)
{
    // Searched rather than compared, because the report tag may stand in the same text. The case
    // must match: "IMAGE/PNG" is not found.
    for (const std::string_view type : {"image/jpeg", "image/png", "image/bmp", "image/gif"}) {
        if (attachment.Fileinfo.find(type) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<const GenAttach*> OwnerAttachments(const ATTACHMULTIMAP& attachments, RecordId ownerId)
{
    std::vector<const GenAttach*> rows;
    if (ownerId == 0)
        return rows;
    for (const auto& [key, attachment] : attachments.Range(ownerId))
        rows.push_back(&attachment);
    return rows;
}

TagResult ToggleReportTag(Database& db, std::span<const GenAttach* const> rows,
                          const GenAttach* selected)
{
    if (selected == nullptr)
        return TagResult::Nothing;
    // Tested before the picture type, so a tag can be taken off whatever the record's type is.
    if (IsTaggedForReports(*selected)) {
        EditScope scope(db);
        scope.Edit(*selected).ClearReportTag();
        return TagResult::Untagged;
    }
    if (!IsTaggablePicture(*selected))
        return TagResult::NotAPicture;
    EditScope scope(db);
    // The old tags go first, so at most one of the given rows stays tagged; a tag on a record
    // outside them is not touched.
    for (const GenAttach* row : rows) {
        if (row != nullptr && IsTaggedForReports(*row))
            scope.Edit(*row).ClearReportTag();
    }
    scope.Edit(*selected).SetReportTag();
    return TagResult::Tagged;
}

namespace {

// Whether a stored path names something on this computer: the file itself,
// and the folder it lives in.
bool IsGone(const fs::path& path)
{
    std::error_code error;
    // With the error code a failed query does not throw. A folder under the file's name counts as
    // gone too.
    const fs::file_status status = fs::status(path, error);
    return !fs::exists(status) || fs::is_directory(status);
}

bool FolderExists(const std::string& folder)
{
    std::error_code error;
    return !folder.empty() && fs::is_directory(fs::path(folder), error);
}

} // namespace

std::vector<const GenAttach*> CleanupCandidates(std::span<const GenAttach* const> rows,
                                                const fs::path& databaseFolder)
{
    std::vector<const GenAttach*> candidates;
    for (const GenAttach* row : rows) {
        if (row == nullptr)
            continue;
        if (row->Filename.empty()) {
            candidates.push_back(row);
            continue;
        }
        const fs::path path = ResolveAttachmentName(row->Filename, databaseFolder);
        // With scans/a.jpg missing, the record is a candidate while the scans folder is there, and
        // is kept when the folder is missing too.
        if (IsGone(path) && FolderExists(path.parent_path().string()))
            candidates.push_back(row);
    }
    return candidates;
}

namespace {

const GenAttach* AddAttachmentFile(Database& db, const fs::path& path, RecordId ownerId,
                                   bool family)
{
    if (ownerId == 0)
        return nullptr;
    const std::string type = GetFileMimeType(path);
    EditScope scope(db);
    ATTACHMULTIMAP& attachments =
        family ? scope.Store().FamilyAttachments : scope.Store().PersonalAttachments;
    // The record is first made in the map for its kind, then filled through the scope; the caller
    // gets a pointer to it and does not own it.
    GenAttach* attachment = NewAttachment(attachments, ownerId, family);
    if (attachment == nullptr) {
        db.Services().Messages().ShowMessageBox(ModuleErrorText("attach_update", family ? 2 : 1, 1),
                                                MkError);
        return nullptr;
    }
    GenAttach& edited = scope.Edit(*attachment);
    edited.Filename = path.string();
    edited.Fileinfo = type;
    return attachment;
}

} // namespace

const GenAttach* AddPersonAttachmentFile(Database& db, const fs::path& path, RecordId personId)
{
    return AddAttachmentFile(db, path, personId, false);
}

const GenAttach* AddFamilyAttachmentFile(Database& db, const fs::path& path, RecordId familyId)
{
    return AddAttachmentFile(db, path, familyId, true);
}

void RemoveAttachments(Database& db, std::span<const GenAttach* const> attachments)
{
    if (attachments.empty())
        return;
    EditScope scope(db);
    for (const GenAttach* attachment : attachments) {
        if (attachment == nullptr)
            continue;
        // The map is chosen for each record, so attachments of people and families may be mixed in
        // one call. Pointers to removed records must not be used afterwards.
        ATTACHMULTIMAP& container = attachment->IsFamilyAttachment()
                                        ? scope.Store().FamilyAttachments
                                        : scope.Store().PersonalAttachments;
        DeleteAttachment(container, attachment);
    }
}

} // namespace kestrin
