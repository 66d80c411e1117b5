/*
 * Finds characters that XML 1.0 does not allow in UTF-8 text and replaces them with U+FFFD.
 * FindNonXmlLead proposes positions, NonXmlLength confirms them and gives the bytes to skip, and
 * the repair functions build on that search.
 */
#include "text/xml_chars.h"

#include "text/byte_scan.h"

namespace kestrin {

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

} // namespace

size_t NonXmlLength(std::string_view text, size_t pos)
{
    const auto b = static_cast<unsigned char>(text[pos]);
    // Reads past the end give 0, which fails the range tests below, so a cut-off sequence needs no
    // check of its own.
    auto at = [&](size_t i) {
        return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0u;
    };
    if (b < 0x20)
        return (b == '\t' || b == '\n' || b == '\r') ? 0 : 1;
    // ED A0 80 gives 3; if the third byte is missing or no continuation byte, only two are taken.
    if (b == 0xED && at(1) >= 0xA0 && at(1) <= 0xBF) // U+D800-U+DFFF
        return (at(2) & 0xC0) == 0x80 ? 3 : 2;
    if (b == 0xEF && at(1) == 0xBF && (at(2) == 0xBE || at(2) == 0xBF)) // U+FFFE, U+FFFF
        return 3;
    return 0;
}

bool IsXmlChar(char32_t cp)
{
    if (cp < 0x20)
        return cp == '\t' || cp == '\n' || cp == '\r';
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

size_t FindNonXmlChar(std::string_view text, size_t from)
{
    // A proposed byte may be harmless: ED 9F BF is U+D7FF, so the length is 0 and the search goes
    // on one byte later.
    for (size_t i = FindNonXmlLead(text, from); i < text.size(); i = FindNonXmlLead(text, i + 1)) {
        if (NonXmlLength(text, i) != 0)
            return i;
    }
    return std::string_view::npos;
}

NonXmlRepair ReplaceNonXmlChars(std::string& text)
{
    NonXmlRepair repair;
    size_t at = FindNonXmlChar(text);
    if (at == std::string_view::npos)
        return repair;
    std::string out;
    out.reserve(text.size() + 16);
    size_t done = 0;
    while (at != std::string_view::npos) {
        out.append(text, done, at - done);
        // Nothing before the first hit has been replaced, so this offset holds in both the old and
        // the repaired text.
        if (repair.Count++ == 0)
            repair.FirstAt = out.size();
        out += ReplacementCharacter;
        // For "a", 0x01, "b" the hit is at 1 and done becomes 2; the result is "a", three
        // replacement bytes and "b".
        done = at + NonXmlLength(text, at);
        at = FindNonXmlChar(text, done);
    }
    out.append(text, done, std::string::npos);
    text = std::move(out);
    return repair;
}

std::string WithoutNonXmlChars(std::string_view text)
{
    std::string out(text);
    ReplaceNonXmlChars(out);
    return out;
}

} // namespace kestrin
