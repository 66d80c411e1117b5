/*
 * Turns plain text into the printable ASCII form the file holds, and back. Writing goes through
 * AppendXmlEscaped; reading goes through Decode, which both public decoders call before they hand
 * the result to ReplaceNonXmlChars. The two directions agree on one convention: two hexadecimal
 * digits carry a Windows-1252 byte, three or more carry a code point. A change to the digits on
 * one side therefore needs the same change on the other.
 */
#include "model/xml_text.h"

#include "text/str_utils.h"
#include "text/win1252.h"
#include "text/xml_chars.h"

namespace kestrin {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool IsRawSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "&#x" with two hex digits and ";" at pos: a reference the writer copies as it stands.
bool IsByteReference(std::string_view text, size_t pos)
{
    // The length test comes first, so the indexes up to pos + 5 stay inside the text.
    return pos + 6 <= text.size() && text.substr(pos, 3) == "&#x" &&
           HexDigitValue(text[pos + 3]) >= 0 && HexDigitValue(text[pos + 4]) >= 0 &&
           text[pos + 5] == ';';
}

void AppendByteReference(std::string& out, unsigned value)
{
    out += "&#x";
    out += HexDigits[(value >> 4) & 0xF];
    out += HexDigits[value & 0xF];
    out += ';';
}

// Digits come out lowest first, so they are collected in an array and written backwards. Padding
// to four keeps the reference from being read as a byte: U+0416 gives 6, 1, 4, then the added 0,
// and is written as &#x0416;.
void AppendCodePointReference(std::string& out, char32_t cp)
{
    char digits[8];
    int n = 0;
    do {
        digits[n++] = HexDigits[cp & 0xF];
        cp >>= 4;
    } while (cp != 0);
    while (n < 4) {
        digits[n++] = '0';
    }
    out += "&#x";
    while (n > 0) {
        out += digits[--n];
    }
    out += ';';
}

void Decode(std::string& out, std::string_view raw)
{
    size_t pos = 0;
    while (pos < raw.size()) {
        const char c = raw[pos];
        if (c != '&') {
            // Copy the run of characters that need nothing in one piece.
            size_t run = pos;
            while (run < raw.size() && raw[run] != '&' &&
                   static_cast<unsigned char>(raw[run]) < 0x80) {
                ++run;
            }
            if (run > pos) {
                out.append(raw.substr(pos, run - pos));
                pos = run;
            } else {
                // Nothing here steps pos, so the loop relies on NextCodePoint to move it past the
                // character.
                AppendUtf8(out, NextCodePoint(raw, pos));
            }
            continue;
        }
        const std::string_view rest = raw.substr(pos);
        if (rest.starts_with("&#x")) {
            size_t digits = 0;
            while (3 + digits < rest.size() && digits < 7 && HexDigitValue(rest[3 + digits]) >= 0) {
                ++digits;
            }
            if (digits >= 3 && digits <= 6 && 3 + digits < rest.size() && rest[3 + digits] == ';') {
                char32_t cp = 0;
                for (size_t i = 0; i < digits; ++i) {
                    cp = cp * 16 + static_cast<char32_t>(HexDigitValue(rest[3 + i]));
                }
                if (cp != 0) {
                    AppendUtf8(out, cp);
                }
                // Three characters of "&#x", the digits and the semicolon: &#x0416; moves pos on
                // by 8.
                pos += 4 + digits;
                continue;
            }
            // Two digits and the character after them, as older files have them.
            if (rest.size() >= 6 && HexDigitValue(rest[3]) >= 0 && HexDigitValue(rest[4]) >= 0) {
                // &#x80; gives 8 * 16 + 0 = 128, the euro sign in Windows-1252, so U+20AC is
                // appended.
                const auto byte = static_cast<unsigned char>(HexDigitValue(rest[3]) * 16 +
                                                             HexDigitValue(rest[4]));
                if (byte != 0) {
                    AppendUtf8(out, FromWin1252(byte));
                }
                pos += 6;
                continue;
            }
        }
        static constexpr std::pair<std::string_view, char> Named[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool named = false;
        // Each name includes its semicolon, and the output is not scanned again: &amp;lt; becomes
        // the four characters &lt; and not a "<".
        for (const auto& [entity, ch] : Named) {
            if (rest.starts_with(entity)) {
                out += ch;
                pos += entity.size();
                named = true;
                break;
            }
        }
        if (!named) {
            out += '&';
            ++pos;
        }
    }
}

} // namespace

void AppendXmlEscaped(std::string& out, std::string_view text)
{
    size_t pos = 0;
    // Only blanks need this step; a leading tab or line end is below 0x20 and becomes a reference
    // in the main loop anyway.
    while (pos < text.size() && text[pos] == ' ') {
        out += "&#x20;";
        ++pos;
    }
    while (pos < text.size()) {
        // Copy the run of characters that need nothing in one piece.
        size_t run = pos;
        while (run < text.size()) {
            const auto b = static_cast<unsigned char>(text[run]);
            if (b < 0x20 || b > 0x7E || b == '&' || b == '<' || b == '>' || b == '"' || b == '\'') {
                break;
            }
            ++run;
        }
        out.append(text.substr(pos, run - pos));
        pos = run;
        if (pos >= text.size()) {
            break;
        }
        const char c = text[pos];
        switch (c) {
        case '&':
            if (IsByteReference(text, pos)) {
                out.append(text.substr(pos, 6));
                pos += 6;
            } else {
                out += "&amp;";
                ++pos;
            }
            continue;
        case '<':
            out += "&lt;";
            ++pos;
            continue;
        case '>':
            out += "&gt;";
            ++pos;
            continue;
        case '"':
            out += "&quot;";
            ++pos;
            continue;
        case '\'':
            out += "&apos;";
            ++pos;
            continue;
        default:
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            out += c;
            ++pos;
            continue;
        }
        // XML 1.0 has no reference for a control character but tab, line
        // feed and carriage return, nor for U+FFFE, U+FFFF or a surrogate:
        // such a character is written as U+FFFD, so the file stays XML.
        if (const size_t length = NonXmlLength(text, pos); length != 0) {
            AppendCodePointReference(out, 0xFFFD);
            pos += length;
            continue;
        }
        // Tab, line feed and carriage return end up here; a line feed becomes &#x0A;.
        if (byte < 0x80) {
            AppendByteReference(out, byte);
            ++pos;
            continue;
        }
        const char32_t cp = NextCodePoint(text, pos);
        const int win = ToWin1252(cp);
        // A negative result means the code page lacks the character. The euro sign has byte 0x80
        // and becomes &#x80;, while U+0416 has none and becomes &#x0416;.
        if (win >= 0) {
            AppendByteReference(out, static_cast<unsigned>(win));
        } else {
            AppendCodePointReference(out, cp);
        }
    }
}

std::optional<std::string> DecodeXmlText(std::string_view raw)
{
    // Skipping happens before decoding, so a leading blank written as &#x20; survives while the
    // raw ones before it go.
    size_t start = 0;
    while (start < raw.size() && IsRawSpace(raw[start])) {
        ++start;
    }
    std::string out;
    out.reserve(raw.size() - start);
    Decode(out, raw.substr(start));
    // Runs after Decode, since a reference such as &#x01; can bring in a character that XML cannot
    // hold.
    ReplaceNonXmlChars(out);
    // The test looks at the decoded text, so a lone &#x20; also counts as white space only, and so
    // does an empty result.
    for (const char c : out) {
        if (!IsRawSpace(c) && c != '\v' && c != '\f') {
            return out;
        }
    }
    return std::nullopt;
}

std::string DecodeXmlAttribute(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    Decode(out, raw);
    ReplaceNonXmlChars(out);
    return out;
}

} // namespace kestrin
