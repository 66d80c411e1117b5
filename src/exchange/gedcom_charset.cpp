#include "exchange/gedcom_charset.h"

#include "model/large_memory.h"
#include "text/win1252.h"
#include "text/xml_chars.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace kestrin {

namespace {

// ANSEL bytes 0xA1-0xCF: spacing characters (0 where ANSEL defines none).
// 0xCD and 0xCE are the GEDCOM "midline e" and "midline o"; 0xCF is the
// GEDCOM eszett and 0xC7 its MARC-21 twin.
constexpr std::array<char32_t, 0x30> AnselSpacing = {
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, // A0-A7
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,      // A8-AF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, // B0-B7
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0, // B8-BF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, // C0-C7
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF, // C8-CF
};

// ANSEL bytes 0xE0-0xFE: combining diacritics (0 where ANSEL defines none).
constexpr std::array<char32_t, 0x20> AnselCombining = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310, // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313, 0,      // F8-FF
};

struct Composition
{
    char32_t Base;
    char32_t Mark;
    char32_t Composed;
};

constexpr Composition Compositions[] = {
#include "exchange/gedcom_ansel_compose.inc"
};

char32_t Compose(char32_t base, char32_t mark)
{
    const auto* end = std::end(Compositions);
    const auto* it =
        std::lower_bound(std::begin(Compositions), end, Composition{base, mark, 0},
                         [](const Composition& a, const Composition& b) {
                             return a.Base != b.Base ? a.Base < b.Base : a.Mark < b.Mark;
                         });
    if (it != end && it->Base == base && it->Mark == mark)
        return it->Composed;
    return 0;
}

char32_t AnselCombiningMark(unsigned char byte)
{
    return byte >= 0xE0 ? AnselCombining[byte - 0xE0] : 0;
}

// One ANSEL byte that is not a combining mark.
char32_t AnselSpacingChar(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xA0 && byte <= 0xCF && AnselSpacing[byte - 0xA0] != 0)
        return AnselSpacing[byte - 0xA0];
    // Bytes ANSEL leaves undefined are kept as their Windows-1252 character:
    // files labelled ANSEL are often really Windows-1252, and nothing is lost.
    return FromWin1252(byte);
}

bool IsGedcomWhite(unsigned char c)
{
    return c <= ' ';
}

// UTF-8 in which a stray byte is read as its Windows-1252 character, so the
// valid characters around it are not garbled.
// strayAt is the offset in the result of the first such byte.
std::string LenientUtf8(std::string bytes, size_t& strays, size_t& strayAt, bool valid)
{
    strays = 0;
    if (valid)
        return bytes;
    std::string out = ReserveLargeString(bytes.size() + bytes.size() / 8);
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t from = pos;
        const size_t at = out.size();
        AppendUtf8(out, NextCodePoint(bytes, pos));
        // A byte of 0x80 or above read alone was no UTF-8.
        if (pos == from + 1 && static_cast<unsigned char>(bytes[from]) >= 0x80) {
            if (strays++ == 0)
                strayAt = at;
        }
    }
    return out;
}

std::string UpperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

std::string Win1252TextToUtf8(std::string_view bytes)
{
    std::string out = ReserveLargeString(bytes.size() + bytes.size() / 8);
    for (const char c : bytes)
        AppendUtf8(out, FromWin1252(static_cast<unsigned char>(c)));
    return out;
}

// The upper half of code page 437, the character set of DOS programs that
// GEDCOM calls IBMPC (from the code page's published table).
constexpr char32_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string Cp437TextToUtf8(std::string_view bytes)
{
    std::string out = ReserveLargeString(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte < 0x80 ? char32_t(byte) : Cp437High[byte - 0x80]);
    }
    return out;
}

// The legacy rule: UTF-8 when valid, otherwise Windows-1252.
std::string LegacyText(std::string bytes, bool valid)
{
    if (valid)
        return bytes;
    return Win1252TextToUtf8(bytes);
}

} // namespace

std::string AnselToUtf8(std::string_view bytes)
{
    std::string out = ReserveLargeString(bytes.size() + bytes.size() / 8);
    std::u32string marks;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (const char32_t mark = AnselCombiningMark(byte)) {
            marks += mark;
            continue;
        }
        const char32_t base = AnselSpacingChar(byte);
        if (marks.empty()) {
            AppendUtf8(out, base);
            continue;
        }
        if (base < 0x20) {
            // A diacritic with nothing to sit on before a line end stays on
            // its own line rather than starting the next one.
            for (const char32_t m : marks)
                AppendUtf8(out, m);
            AppendUtf8(out, base);
            marks.clear();
            continue;
        }
        char32_t composed = base;
        size_t used = 0;
        while (used < marks.size()) {
            const char32_t next = Compose(composed, marks[used]);
            if (next == 0)
                break;
            composed = next;
            ++used;
        }
        AppendUtf8(out, composed);
        for (size_t i = used; i < marks.size(); ++i)
            AppendUtf8(out, marks[i]);
        marks.clear();
    }
    for (const char32_t m : marks)
        AppendUtf8(out, m);
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out = ReserveLargeString(bytes.size() / 2 + bytes.size() / 16);
    const size_t count = bytes.size() / 2;
    auto unit = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    for (size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : u);
    }
    return out;
}

std::string FindGedcomCharValue(std::string_view bytes)
{
    size_t pos = 0;
    bool firstLine = true;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        size_t i = 0;
        while (i < line.size() && IsGedcomWhite(static_cast<unsigned char>(line[i])))
            ++i;
        line.remove_prefix(i);
        if (line.empty())
            continue;
        // The header is the first record: stop at the next level-0 line.
        if (!firstLine && line[0] == '0' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t'))
            break;
        firstLine = false;
        if (line.size() < 7 || line[0] != '1' || (line[1] != ' ' && line[1] != '\t'))
            continue;
        std::string_view rest = line.substr(2);
        while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
            rest.remove_prefix(1);
        if (rest.size() < 4 || UpperAscii(rest.substr(0, 4)) != "CHAR" ||
            (rest.size() > 4 && rest[4] != ' ' && rest[4] != '\t'))
            continue;
        rest.remove_prefix(4);
        while (!rest.empty() && IsGedcomWhite(static_cast<unsigned char>(rest.front())))
            rest.remove_prefix(1);
        while (!rest.empty() && IsGedcomWhite(static_cast<unsigned char>(rest.back())))
            rest.remove_suffix(1);
        return std::string(rest);
    }
    return {};
}

namespace {

// unchanged says whether the text is the bytes as they were (but for a
// byte-order mark).
GedcomDecodedText DecodeBytes(std::string bytes, size_t& strays, size_t& strayAt,
                              const GedcomByteScan* scan, bool& unchanged)
{
    GedcomDecodedText result;
    auto startsWith = [&](std::string_view prefix) {
        return std::string_view(bytes).substr(0, prefix.size()) == prefix;
    };
    // A byte-order mark is valid UTF-8 on its own, so the scan holds
    // without it. Called before the bytes are moved on: the order in which a
    // call's arguments are worked out is the compiler's choice.
    auto validUtf8 = [&] {
        unchanged = scan ? scan->ValidUtf8 : IsValidUtf8(bytes);
        return unchanged;
    };
    unchanged = false;

    if (startsWith("\xEF\xBB\xBF")) {
        result.Charset = GedcomCharset::Utf8;
        bytes.erase(0, 3);
        result.CharValue = FindGedcomCharValue(bytes);
        const bool valid = validUtf8();
        result.Text = LenientUtf8(std::move(bytes), strays, strayAt, valid);
        return result;
    }
    bool utf16 = false;
    bool bigEndian = false;
    size_t skip = 0;
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        utf16 = true;
        bigEndian = bytes[0] == '\xFE';
        skip = 2;
    } else if (bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0')) {
        // No mark, but a file of ASCII text in UTF-16 shows a zero byte beside
        // every character; the first one ("0" of "0 HEAD") tells the order.
        utf16 = true;
        bigEndian = bytes[0] == '\0';
    }
    if (utf16) {
        result.Charset = bigEndian ? GedcomCharset::Utf16Be : GedcomCharset::Utf16Le;
        result.Text = Utf16ToUtf8(std::string_view(bytes).substr(skip), bigEndian);
        result.CharValue = FindGedcomCharValue(result.Text);
        return result;
    }

    result.CharValue = FindGedcomCharValue(bytes);
    const std::string name = UpperAscii(result.CharValue);
    if (name == "ANSEL") {
        result.Charset = GedcomCharset::Ansel;
        result.Text = AnselToUtf8(bytes);
    } else if (name == "UTF-8" || name == "UTF8") {
        result.Charset = GedcomCharset::Utf8;
        const bool valid = validUtf8();
        result.Text = LenientUtf8(std::move(bytes), strays, strayAt, valid);
    } else if (name == "ANSI" || name == "WINDOWS-1252" || name == "CP1252" || name == "WINDOWS" ||
               name == "IBM WINDOWS" || name == "ISO-8859-1" || name == "LATIN1") {
        result.Charset = GedcomCharset::Win1252;
        result.Text = Win1252TextToUtf8(bytes);
    } else if (name == "IBMPC" || name == "IBM PC" || name == "IBM-PC" || name == "CP437" ||
               name == "IBM437") {
        result.Charset = GedcomCharset::Cp437;
        result.Text = Cp437TextToUtf8(bytes);
    } else if (name.empty() || name == "ASCII" || name == "ANSI X3.4" || name == "UNICODE" ||
               name == "UTF-16") {
        // Files that say ASCII (or UNICODE without being UTF-16) often hold
        // UTF-8 or Windows-1252 bytes all the same.
        result.Charset = GedcomCharset::Ascii;
        const bool valid = validUtf8();
        result.Text = LegacyText(std::move(bytes), valid);
    } else {
        result.Charset = GedcomCharset::Win1252;
        result.UnknownCharValue = true;
        result.Text = Win1252TextToUtf8(bytes);
    }
    return result;
}

} // namespace

int32_t GedcomLineNumberAt(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    int64_t line = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return int32_t(std::min<int64_t>(line, std::numeric_limits<int32_t>::max()));
}

std::string GedcomLineTextAt(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    size_t begin = text.find_last_of("\r\n", offset == 0 ? 0 : offset - 1);
    begin = (begin == std::string_view::npos || begin >= offset) ? 0 : begin + 1;
    size_t end = text.find_first_of("\r\n", offset);
    if (end == std::string_view::npos)
        end = text.size();
    while (begin < end && IsGedcomWhite(static_cast<unsigned char>(text[begin])))
        ++begin;
    return std::string(text.substr(begin, end - begin));
}

GedcomDecodedText DecodeGedcomFile(std::string bytes, const GedcomByteScan* scan)
{
    size_t strays = 0;
    size_t strayAt = 0;
    bool unchanged = false;
    GedcomDecodedText result = DecodeBytes(std::move(bytes), strays, strayAt, scan, unchanged);
    if (scan != nullptr && unchanged && !scan->HasNonXmlChar)
        return result;
    // Only the rare file with such bytes or characters pays for finding
    // their line.
    if (strays > 0) {
        result.StrayBytes = strays;
        result.FirstStrayLine = GedcomLineNumberAt(result.Text, strayAt);
        result.FirstStrayLineText = GedcomLineTextAt(result.Text, strayAt);
    }
    const NonXmlRepair repair = ReplaceNonXmlChars(result.Text);
    if (repair.Count > 0) {
        result.ReplacedChars = repair.Count;
        result.FirstReplacedLine = GedcomLineNumberAt(result.Text, repair.FirstAt);
        result.FirstReplacedLineText = GedcomLineTextAt(result.Text, repair.FirstAt);
        // The stray byte's line may hold a replaced character too.
        if (strays > 0)
            result.FirstStrayLineText = WithoutNonXmlChars(result.FirstStrayLineText);
    }
    return result;
}

bool GedcomTextFitsAnsi(std::string_view text)
{
    // Other programs read "ANSI" as Latin-1, so only the characters that
    // Latin-1 and Windows-1252 give the same byte may go: none from the
    // range 0x80-0x9F, where Windows-1252 keeps quotes, dashes and the euro.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            continue;
        // U+00A0 to U+00FF are C2 A0 to C3 BF in UTF-8.
        if (i + 1 >= text.size() || (c != 0xC2 && c != 0xC3))
            return false;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((next & 0xC0) != 0x80 || (c == 0xC2 && next < 0xA0))
            return false;
        ++i;
    }
    return true;
}

std::string EncodeGedcomOutput(std::string_view text, bool asAnsi)
{
    if (!asAnsi)
        return std::string(text);
    std::string out;
    Utf8ToWin1252(text, out);
    return out;
}

} // namespace kestrin
