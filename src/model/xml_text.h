#pragma once

// Text inside the database file and the person clip. The file keeps to
// printable ASCII: markup characters become the five named references, and
// every other character outside 0x20-0x7E becomes a hexadecimal reference,
// "&#xNN;" with its Windows-1252 byte where the code page has one (so older
// readers agree) and "&#xHHHH;" with its code point where it has none.

#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Appends text to out, escaped. Leading blanks are written as references,
// since the reader skips raw white space at the start of a text.
void AppendXmlEscaped(std::string& out, std::string_view text);

// Decodes a raw text taken from the file: raw white space at its start is
// skipped, references are resolved (a two-digit one as a Windows-1252 byte,
// a longer one as a code point, the five named ones), an "&" that starts none
// of them stays as it is. Bytes that are not UTF-8 are read as Windows-1252.
// A reference to byte 0 yields nothing; any other character XML 1.0 cannot
// hold becomes U+FFFD. Returns nothing when the text is
// white space only.
std::optional<std::string> DecodeXmlText(std::string_view raw);

// The same decoding for attribute values, without skipping or dropping white space.
std::string DecodeXmlAttribute(std::string_view raw);

} // namespace kestrin
