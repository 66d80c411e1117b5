#pragma once

// The list of attachments: every personal, then every family attachment,
// under a bar naming its owner, with the file's name and type, a preview of
// its detail and its source.

#include "reports/framework/report_context.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr int AttachmentListReportId = 38;
// The progress window appears above this number of attachments.
inline constexpr size_t AttachmentListProgressThreshold = 500;
// Characters of an attachment's detail that the list shows.
inline constexpr int AttachmentPreviewLength = 400;

// One attachment of the list with the key it is ordered by.
struct AttachInfo
{
    const GenAttach* Attachment = nullptr;
    bool Family = false;
    // The owner's plain name (a family's with the man first) as a
    // TextSortKey; people come before families by Family, not by the key.
    std::string SortKey;
};

// Every attachment in list order: people before families, by owner name;
// attachments whose keys are equal keep the containers' order, so two
// owners of one name stay apart (the lower owner id first).
std::vector<AttachInfo> CollectAttachments(const RecordStore& store,
                                           const DisplaySettings& display);

// The stored file name without its folder, whichever system's separator
// ("/" or "\") the folder was written with.
std::string_view AttachmentFileName(std::string_view stored);

ReportDocument BuildAttachmentListReport(ReportContext& context);

} // namespace kestrin
