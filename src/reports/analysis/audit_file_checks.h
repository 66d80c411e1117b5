#pragma once

// The audit's checks of the database as a whole: attachment files that are
// no longer where their attachment says, and surnames written in several
// similar ways.

#include "reports/analysis/audit_run.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

// Surnames more similar than this are spellings of one another.
inline constexpr double AuditSurnameSimilarity = 0.88;

// Where an attachment's file is looked for: a relative name from the
// database's folder.
std::filesystem::path AuditAttachmentPath(const std::filesystem::path& databaseFolder,
                                          std::string_view fileName);
// The file name without its folders: what follows the last "/" or "\".
std::string_view BareFileName(std::string_view fileName);

// One row when the attachment's file does not exist, else nothing. The
// file is only looked up, never opened.
std::string AuditMissingAttachment(AuditRun& run, const GenAttach& attachment);

// One row per group of similar surnames, each spelling with its number of
// name records.
std::string AuditSurnameSpellings(AuditRun& run);

} // namespace kestrin
