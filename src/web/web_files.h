#pragma once

// Writing the files of a web run into its output folder.

#include "web/web_context.h"

#include <string>
#include <string_view>

namespace kestrin {

// Folder of the drop-shadow images, as the pages refer to it.
inline constexpr std::string_view WebImageFolder = "gfx";

// A name the generator may write in the output folder: letters, digits, "_"
// and ".", optionally inside the image folder ("gfx/ds_b.gif"); never "..",
// another separator or a NUL.
bool IsSafeWebFileName(std::string_view name);

// Each line feed that is not already preceded by a carriage return becomes
// CR LF.
std::string ToCrLf(std::string_view text);
// The same, appended to out; before is the character ahead of text, '\0' at
// the start.
void AppendCrLf(std::string& out, std::string_view text, char before);

// Whether the image folder of the output folder is a symbolic link: its
// files would land wherever it leads, so none is written there.
bool ImageFolderIsLink(const std::filesystem::path& outputFolder);

// Records that the named file could not be written and why, unless the run
// has already: for the files every page set tries again (the style sheet
// and its images), which are listed once.
void RecordFailedWrite(WebContext& context, std::string_view name, std::string_view reason);

// Writes text (its line ends as CR LF) to the named file of the output
// folder, replacing an older file only once the new one is complete: a new
// file is made in the folder and renamed over the name, so that a symbolic
// link standing at the name is replaced, never written through. An empty
// text writes nothing. A refused name is counted, a failed write recorded
// with its reason; true when the file was written.
bool WriteWebFile(WebContext& context, std::string_view name, std::string_view text);
// The same for a picture: the bytes are written as they are.
bool WriteWebBinaryFile(WebContext& context, std::string_view name, std::string_view bytes);

} // namespace kestrin
