#pragma once

// How a text is stored as one value of a language file, shared by every
// section of the file.

#include <string>
#include <string_view>

namespace kestrin {

// Markers read in place of a missing key: the key counts as missing when the
// value read is exactly the marker.
inline constexpr std::string_view CommonStringsMarker = "CS_ERR";
inline constexpr std::string_view MainGlobalsMarker = "MG_ERR";
inline constexpr std::string_view FormSectionsMarker = "FP_ERR";

// Everything from the first "//" on is a note for the translator: the value is
// cut there and trimmed. A value without "//" is returned as it is.
std::string StripLanguageComment(std::string_view value);

// A multi-line text on one line: every line break (CR LF, CR or LF) becomes
// "#|#", then the result is trimmed.
std::string EncodeLanguageText(std::string_view text);

// The value trimmed, every "#|#" made a line feed.
std::string DecodeLanguageText(std::string_view value);

// Message texts carry tabs as a backslash and the letter t.
std::string EncodeLanguageTabs(std::string_view text);
std::string DecodeLanguageTabs(std::string_view value);

// Trims characters 0 to 32 at both ends.
std::string_view TrimLanguageValue(std::string_view value);

} // namespace kestrin
