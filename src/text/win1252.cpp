/*
 * Converts text between UTF-8 and Windows-1252 and tells which of the two a run of bytes holds.
 * Single characters pass through DecodeUtf8 and the HighControls table, and the string functions
 * are loops over those steps. NextCodePoint moves on by at least one byte for every input, which
 * is what ends the loops built on it. The functions share no state beyond the constant table.
 */
#include "text/win1252.h"

#include "text/byte_scan.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kestrin {

namespace {

// Characters of bytes 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Length of a valid UTF-8 sequence at pos and its character, or 0.
size_t DecodeUtf8(std::string_view text, size_t pos, char32_t& cp)
{
    // The caller guarantees pos < text.size(). On a return of 0, cp is left untouched.
    const auto b0 = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t value = 0;
    // Smallest character that needs this length. It rejects overlong forms: C0 80 would give 0,
    // which is below 0x80.
    char32_t minimum = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The mask tests the length bits and the value keeps the rest. For C3 A9, 0x03 shifted by 6
    // and joined with 0x29 gives 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte (80-BF) or F8-FF cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // within bounds.
    if (pos + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    cp = value;
    return length;
}

} // namespace

int ToWin1252(char32_t cp)
{
    // Characters 0x80-0x9F are left to the table search, because most of those bytes stand for
    // something else: U+0080 has no entry and gives -1, while U+20AC is entry 0 and gives 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

char32_t FromWin1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        return HighControls[byte - 0x80];
    }
    return byte;
}

char32_t NextCodePoint(std::string_view text, size_t& pos)
{
    char32_t cp = 0;
    const size_t length = DecodeUtf8(text, pos, cp);
    if (length == 0) {
        // A lone E9 becomes U+00E9 and pos moves by one, so the byte after it gets its own chance
        // to start a sequence.
        return FromWin1252(static_cast<unsigned char>(text[pos++]));
    }
    pos += length;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Surrogates and values past the Unicode range have no UTF-8 form, so U+FFFD is written
    // instead.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C and is written as E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Win1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        AppendUtf8(out, FromWin1252(static_cast<unsigned char>(c)));
    }
    return out;
}

bool Utf8ToWin1252(std::string_view text, std::string& out)
{
    // Cleared before text is read, so text must not be a view into out.
    out.clear();
    out.reserve(text.size());
    bool fits = true;
    size_t pos = 0;
    while (pos < text.size()) {
        const int byte = ToWin1252(NextCodePoint(text, pos));
        if (byte < 0) {
            fits = false;
            out += '?';
        } else {
            out += static_cast<char>(byte);
        }
    }
    return fits;
}

bool FitsWin1252(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        // Bytes that are not UTF-8 decode to characters with a Windows-1252 byte, so only a valid
        // sequence can fail here.
        if (ToWin1252(NextCodePoint(text, pos)) < 0) {
            return false;
        }
    }
    return true;
}

bool IsValidUtf8(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        pos = SkipAscii(text, pos);
        if (pos == text.size()) {
            return true;
        }
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string DecodeLegacyText(std::string_view bytes)
{
    // The choice is made for the whole text: C3 A9 alone stays one character, but a single invalid
    // byte elsewhere turns the same pair into two.
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return Win1252ToUtf8(bytes);
}

} // namespace kestrin
