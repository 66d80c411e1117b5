#pragma once

// The attachment lists of the person and family pages without a screen:
// the texts of a row, which pictures may be tagged for reports, moving the
// tag, which attachments a cleanup removes, and making, detaching and
// removing attachments. The files themselves are never touched.

#include "model/database.h"
#include "model/records.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The caption of a row whose stored path names no file.
inline constexpr std::string_view UnnamedAttachmentCaption = "???";
// The length of a row's detail preview.
inline constexpr int AttachmentDetailPreviewLength = 150;

struct AttachmentRowText
{
    std::string Caption; // the file name part, or "???"
    std::string Detail;  // a one-line preview of the detail
    bool Tagged = false; // the row shows the report-tag marker
};
AttachmentRowText MakeAttachmentRowText(const GenAttach& attachment);

// The attachment carries the report tag.
bool IsTaggedForReports(const GenAttach& attachment);
// A picture the reports can use: its stored file information (the type
// found when it was attached) is JPEG, PNG, BMP or GIF. The file itself is
// not looked at.
bool IsTaggablePicture(const GenAttach& attachment);

// The owner's attachments in stored order.
std::vector<const GenAttach*> OwnerAttachments(const ATTACHMULTIMAP& attachments, RecordId ownerId);

// The Tag command on the selected row of a list.
enum class TagResult {
    Nothing,     // no row selected
    Untagged,    // the selected attachment lost its tag
    Tagged,      // the tag moved to the selected attachment
    NotAPicture, // refused: only pictures can be tagged
};
// Untags a tagged selection; otherwise, for a taggable picture, untags every
// row and tags the selection. Changes are made in one edit scope of db.
TagResult ToggleReportTag(Database& db, std::span<const GenAttach* const> rows,
                          const GenAttach* selected);

// The attachments a cleanup removes, in the order given: those whose file
// is gone (or an empty name). An attachment whose folder is gone as well is
// kept: a drive that is not mounted, a share that is offline or a database
// made on another computer must not lose its attachments. Names are
// looked up as ResolveAttachmentName does beside the database.
std::vector<const GenAttach*> CleanupCandidates(std::span<const GenAttach* const> rows,
                                                const std::filesystem::path& databaseFolder);

// Makes one attachment for the file: the path as given and the type read
// from the file now. Null for owner 0; null after a module error report
// ("attach_update", code 1 for people, 2 for families) when the record
// could not be made.
const GenAttach* AddPersonAttachmentFile(Database& db, const std::filesystem::path& path,
                                         RecordId personId);
const GenAttach* AddFamilyAttachmentFile(Database& db, const std::filesystem::path& path,
                                         RecordId familyId);

// Removes attachment records (their files stay); one edit scope.
void RemoveAttachments(Database& db, std::span<const GenAttach* const> attachments);

} // namespace kestrin
