#pragma once

// Forming GEDCOM lines for export: one line from its level, up to two words
// and a value, or a long value spread over CONT lines at its line breaks and
// CONC lines where it would pass the 255-byte line length. Lines end in
// CR LF; the text is UTF-8 and is encoded when the file is written
// (EncodeGedcomOutput).

#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// How the line length is counted: by characters, which are bytes in a file
// written as Windows-1252, or by the bytes of their UTF-8 form.
enum class GedcomLengthUnit { Characters, Utf8Bytes };

// One line: the level, then each of the words and the value that is not
// empty, separated by blanks. Every "@" of the value is doubled unless the
// second word is "DATE" (calendar escapes stay). A line break inside a word
// or the value becomes a blank, so no text can start a line of its own.
std::string FormatGedcomLine(int level, std::string_view firstWord, std::string_view secondWord,
                             std::string_view value);

// A value that may be long or span lines. xref is passed for record lines
// (even when empty, it counts in the line's length, as it always has); tag
// is the line's tag. With allowLineBreaks false, line breaks become blanks.
std::string FormatGedcomValueLines(bool allowLineBreaks, int level,
                                   std::optional<std::string_view> xref, std::string_view tag,
                                   std::string_view value,
                                   GedcomLengthUnit unit = GedcomLengthUnit::Characters);

} // namespace kestrin
