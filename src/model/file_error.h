#pragma once

// What the system said when a file could not be written, in the words of the
// user's language: the usual causes (a missing folder, no permission, a full
// disk, a file in use) have texts of their own, anything else is the
// system's own description.

#include <filesystem>
#include <string>

namespace kestrin {

// The cause of a failed file operation by its errno value; empty for 0.
std::string FileErrorReason(int errorNumber);

// The folder a file is written in, as the user would look for it: absolute
// where it can be made so.
std::filesystem::path FolderForMessage(const std::filesystem::path& file);

} // namespace kestrin
