#pragma once

// Reads RTF into a QTextDocument. Qt reads no RTF, so the detail panes and
// the rich-text labels go through this reader. It understands the RTF that
// the program itself writes: groups, bold, italic, underline, colours from
// the colour table, super- and subscript, font sizes, line, paragraph and
// page breaks, tabs, indents and tab stops, Windows-1252 escapes and Unicode
// characters. Destinations it does not show (font table, pictures, objects,
// field instructions, anything marked {\*...}) are skipped and other control
// words are ignored, so nothing outside the text is ever loaded.
//
// Any input gives a document: unbalanced braces, truncated escapes and
// nesting deeper than RtfMaxGroupDepth never crash, loop or grow the stack.

#include <string_view>

class QTextDocument;

namespace kestrin {

// Groups nested deeper than this share the state of the deepest kept group.
inline constexpr int RtfMaxGroupDepth = 64;

// Replaces the document's content with what the RTF shows. Bytes outside
// escapes are read as UTF-8 where they form valid UTF-8, otherwise as
// Windows-1252. The document's undo history is cleared.
void ReadRtfIntoDocument(std::string_view rtf, QTextDocument& document);

} // namespace kestrin
