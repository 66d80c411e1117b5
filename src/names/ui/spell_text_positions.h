#pragma once

// The spelling engine counts UTF-8 bytes of a control's plain text; Qt's
// text cursors count UTF-16 units of the same text. One pair of functions
// maps between the two, so that a word found in the text is selected and
// replaced in the control itself (keeping its formatting).

#include <QString>

#include <string_view>

namespace kestrin {

// The cursor position of a byte offset into text.toUtf8(); an offset inside
// a character maps to the start of that character.
int Utf8OffsetToPosition(const QString& text, int byteOffset);
// The byte offset into text.toUtf8() of a cursor position.
int PositionToUtf8Offset(const QString& text, int position);

} // namespace kestrin
