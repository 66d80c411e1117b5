/*
 * Converts between UTF-8 byte offsets and UTF-16 cursor positions by walking the text from its
 * start and adding up each character's encoded length, taking a surrogate pair as one character of
 * two units.
 */
#include "names/ui/spell_text_positions.h"

namespace kestrin {

namespace {

int Utf8Length(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

} // namespace

int Utf8OffsetToPosition(const QString& text, int byteOffset)
{
    int bytes = 0;
    int position = 0;
    while (position < text.size()) {
        char32_t code = text[position].unicode();
        int units = 1;
        if (text[position].isHighSurrogate() && position + 1 < text.size() &&
            text[position + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[position], text[position + 1]);
            units = 2;
        }
        // The length is tested before it is added, so an offset inside a character stops at its
        // start: in "é" (2 bytes) offset 1 gives position 0 and offset 2 gives 1.
        const int next = bytes + Utf8Length(code);
        if (next > byteOffset)
            break;
        bytes = next;
        position += units;
    }
    return position;
}

int PositionToUtf8Offset(const QString& text, int position)
{
    int bytes = 0;
    int at = 0;
    while (at < position && at < text.size()) {
        char32_t code = text[at].unicode();
        int units = 1;
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[at], text[at + 1]);
            units = 2;
        }
        bytes += Utf8Length(code);
        at += units;
    }
    return bytes;
}

} // namespace kestrin
