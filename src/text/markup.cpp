/*
 * Turns stored UTF-8 texts with a small inline markup into HTML, RTF or plain text. For HTML,
 * MarkupToHtml first escapes everything and then gives back the tags it knows by finding their
 * escaped form. For RTF the work takes two calls: TextToRtf escapes the text but leaves tags and
 * ampersands alone, and MarkupTagsToRtf then turns those into RTF codes; the other order would
 * escape the codes just written. Plain text has the markup removed or replaced. The tag tables are
 * applied one step after another over the whole text, so their order is part of the result.
 */
#include "text/markup.h"

#include "text/str_utils.h"
#include "text/win1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrin {

namespace {

// The position must not lie beyond the end of the text, where substr would throw; ReplaceAll asks
// only for positions inside it. In the exact comparison a pattern that runs past the end does not
// match.
bool MatchesAt(std::string_view text, size_t pos, std::string_view pattern, bool anyCase)
{
    if (anyCase)
        return MatchesAsciiNoCaseAt(text, pos, pattern);
    return text.substr(pos).starts_with(pattern);
}

// One left-to-right pass; the search resumes after each inserted text, so an
// inserted text is never matched again. The patterns are ASCII, so comparing
// bytes without regard to ASCII case never splits a multi-byte character.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                       bool anyCase)
{
    // An empty pattern would match at every position without moving on, and the loop below would
    // never end.
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (MatchesAt(text, pos, from, anyCase)) {
            out += to;
            pos += from.size();
        } else {
            out += text[pos++];
        }
    }
    return out;
}

// Both members are views, so they must refer to characters that outlive the table, such as the
// string literals used in this code.
struct Replacement
{
    std::string_view From;
    std::string_view To;
};

// Each step is a full pass over the result of the step before, so what an early step inserts can
// be matched by a later one. Check the order of the whole table when adding a step.
template <size_t N>
std::string ReplaceEachAnyCase(std::string text, const std::array<Replacement, N>& steps)
{
    for (const Replacement& step : steps)
        text = ReplaceAll(text, step.From, step.To, true);
    return text;
}

// Every line break (CR LF, a lone CR or a lone LF) becomes one line feed.
std::string NormaliseLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The HTML 4 names of the Latin-1 characters U+00C0 to U+00FF.
constexpr std::array<std::string_view, 64> Latin1EntityNames = {
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",  "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig", "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc", "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",  "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn", "yuml"};

// Expects characters beyond ASCII, as AppendHtmlText handles the others itself. With names
// allowed, U+00E9 has index 0xE9 - 0xC0 = 41 and is written with the name eacute; without them it
// becomes the decimal reference 233. Characters from U+00A1 to U+00BF and those above U+00FF are
// written as numbers in both cases.
void AppendHtmlChar(std::string& out, char32_t ch, bool namedEntities)
{
    if (namedEntities && ch == 0xA0) {
        out += "&nbsp;";
    } else if (namedEntities && ch >= 0xC0 && ch <= 0xFF) {
        // The range test keeps the index between 0 and 63, the bounds of the 64 names.
        out += '&';
        out += Latin1EntityNames[ch - 0xC0];
        out += ';';
    } else {
        out += "&#";
        out += std::to_string(static_cast<uint32_t>(ch));
        out += ';';
    }
}

// One character as HTML character data.
void AppendHtmlText(std::string& out, char32_t ch, bool namedEntities)
{
    switch (ch) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    // With the double quote escaped as well, the result can also stand inside a double-quoted
    // attribute.
    case '"':
        out += "&quot;";
        break;
    default:
        // ASCII control characters pass through here unchanged. MarkupToHtml takes line feeds and
        // tabs out beforehand; EscapeHtml does not, so they stay in its result.
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            AppendHtmlChar(out, ch, namedEntities);
        }
    }
}

void AppendRtfUnicodeUnit(std::string& out, uint16_t unit)
{
    // RTF writes \u with a signed 16-bit number; "?" is what a reader that
    // cannot show the character shows instead.
    out += "\\u";
    // Units from 0x8000 up come out negative: 0xD83D is 55357 and is written as -10179.
    out += std::to_string(static_cast<int16_t>(unit));
    out += '?';
}

} // namespace

// Tries the Windows-1252 byte first and falls back to one or two UTF-16 units.
void AppendRtfChar(std::string& out, char32_t ch)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    const int byte = ToWin1252(ch);
    // A byte from 0x80 up is written as two hexadecimal digits, high half first: 0xE9 gives the
    // digits E and 9. Any smaller result of the lookup goes on to the Unicode form below.
    if (byte >= 0x80) {
        out += "{\\'";
        out += hexDigits[(byte >> 4) & 0xF];
        out += hexDigits[byte & 0xF];
        out += '}';
        return;
    }
    // Splits the character into a surrogate pair, since one RTF Unicode escape holds only 16 bits.
    // For U+1F600, v is 0xF600: its upper bits give 0xD800 + 0x3D = 0xD83D and its lower ten bits
    // give 0xDC00 + 0x200 = 0xDE00, written as -10179 and -8704.
    if (ch > 0xFFFF && ch <= 0x10FFFF) {
        const char32_t v = ch - 0x10000;
        AppendRtfUnicodeUnit(out, static_cast<uint16_t>(0xD800 + (v >> 10)));
        AppendRtfUnicodeUnit(out, static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
        return;
    }
    // A value above 0xFFFF that gets this far is also above 0x10FFFF and so not a Unicode
    // character; the replacement character U+FFFD is written for it, as the number -3.
    AppendRtfUnicodeUnit(out, static_cast<uint16_t>(ch <= 0xFFFF ? ch : 0xFFFD));
}

namespace {

// A text MarkupToHtml gives back unchanged: printable ASCII without the
// characters HTML escapes.
bool IsPlainHtmlText(std::string_view text)
{
    // The two range tests reject non-ASCII bytes whether char is signed or not: such a byte is
    // either negative and fails the first, or above 0x7F and fails the second. An empty text
    // counts as plain.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c >= ' ' && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
    });
}

} // namespace

// Works in the order normalise, escape, join paragraphs, give back tags. Because everything is
// escaped first, a tag missing from the table below, or a known one with attributes, stays visible
// as text. A known tag is found in any case and comes out in lower case.
std::string MarkupToHtml(std::string_view text, bool paragraphs)
{
    // Names and dates of web pages by the million are mostly plain.
    if (IsPlainHtmlText(text))
        return std::string(text);
    // After this a line feed is the only line break left, so the loop needs a single case for it
    // and CR LF does not count twice.
    const std::string lines = NormaliseLineBreaks(text);
    std::string out;
    out.reserve(lines.size() + lines.size() / 4);
    size_t pos = 0;
    while (pos < lines.size()) {
        // NextCodePoint moves pos forward past the character it reads; nothing else in the loop
        // does.
        const char32_t ch = NextCodePoint(lines, pos);
        if (ch == '\n') {
            out += "<br>\n";
        } else if (ch == '\t') {
            // A browser collapses ordinary white space, so a tab is written as four non-breaking
            // spaces.
            out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        } else {
            // The paragraphs flag also decides whether named entities are used.
            AppendHtmlText(out, ch, paragraphs);
        }
    }
    // This has to run before the tags are given back. Line break tags typed in the stored text are
    // still escaped here, so only real empty lines become paragraphs. Two line feeds in a row make
    // one paragraph tag; a third one remains a line break after it.
    if (paragraphs)
        out = ReplaceAll(out, "<br>\n<br>\n", "\n<p>", true);
    // Every markup given back starts with an escaped "<" or "&".
    if (out.find('&') == std::string::npos)
        return out;

    // The patterns are the escaped forms of the complete tags. The last entry restores a stored
    // non-breaking space entity, whose ampersand was escaped in the loop above; the entities the
    // loop itself wrote for tabs do not match it.
    static constexpr std::array<Replacement, 10> givenBack = {{
        {"&lt;b&gt;", "<b>"},
        {"&lt;/b&gt;", "</b>"},
        {"&lt;u&gt;", "<u>"},
        {"&lt;/u&gt;", "</u>"},
        {"&lt;i&gt;", "<i>"},
        {"&lt;/i&gt;", "</i>"},
        {"&lt;hr&gt;", "<hr>"},
        {"&lt;br&gt;", "<br>"},
        {"&lt;p&gt;", "<p>"},
        {"&amp;nbsp;", "&nbsp;"},
    }};
    return ReplaceEachAnyCase(std::move(out), givenBack);
}

namespace {

// Backslash and braces are RTF syntax and are escaped whatever the flag; lineBreaks only decides
// whether line feed and form feed become RTF codes. IsPlainRtfByte names the same special
// characters, so a case added here must be added there too.
void AppendRtfCodePoint(std::string& out, char32_t ch, bool lineBreaks)
{
    switch (ch) {
    case '\\':
        out += "\\\\";
        break;
    case '{':
        out += "\\{";
        break;
    case '}':
        out += "\\}";
        break;
    case '\n':
        // An RTF reader ignores a bare line feed, so the code makes the break, while the line feed
        // after it ends the code word and keeps the source in lines. A CR is copied as it is,
        // which leaves CR LF as a single break.
        out += lineBreaks ? "\\line\n" : "\n";
        break;
    case '\f':
        // The space ends the code word and is not shown; without it a following letter would be
        // read as part of the word.
        out += lineBreaks ? "\\page " : "\f";
        break;
    default:
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            AppendRtfChar(out, ch);
        }
    }
}

// Decodes the text character by character, because anything beyond ASCII needs its whole code
// point to be written as an RTF escape.
std::string EscapeForRtf(std::string_view text, bool lineBreaks)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t pos = 0;
    while (pos < text.size())
        AppendRtfCodePoint(out, NextCodePoint(text, pos), lineBreaks);
    return out;
}

// An ASCII byte that TextToRtf copies as it is.
bool IsPlainRtfByte(char c)
{
    // Must reject every character that AppendRtfCodePoint changes when lineBreaks is on. One
    // missing here would be copied raw by AppendTextAsRtf, and its result would then differ from
    // that of TextToRtf. The cast keeps bytes from 0x80 up from looking negative and passing as
    // ASCII.
    return static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '{' && c != '}' && c != '\n' &&
           c != '\f';
}

} // namespace

// Tags and entities come through unchanged, ready for MarkupTagsToRtf.
std::string TextToRtf(std::string_view text)
{
    return EscapeForRtf(text, true);
}

// Alternates between a run of plain bytes and one character that needs an escape: "A{B" is copied
// as "A", then the escaped brace, then "B". What out already holds is kept.
void AppendTextAsRtf(std::string& out, std::string_view text)
{
    // Report rows are mostly plain ASCII: such runs are copied whole.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        // The run stops at a special ASCII character or at the first byte of a multi-byte one,
        // since UTF-8 has no ASCII bytes inside a character. The decoding below therefore starts
        // on a character boundary.
        while (end < text.size() && IsPlainRtfByte(text[end]))
            ++end;
        out.append(text, pos, end - pos);
        pos = end;
        // A text that ends in a plain run has no character left to escape.
        if (pos < text.size())
            AppendRtfCodePoint(out, NextCodePoint(text, pos), true);
    }
}

// Form feeds, like line feeds, stay plain characters here.
std::string EscapeRtfChars(std::string_view text)
{
    return EscapeForRtf(text, false);
}

// Expects text that is already escaped, as the codes written here hold backslashes and the rule
// line holds braces that must reach the RTF reader as they are.
std::string MarkupTagsToRtf(std::string_view rtfText)
{
    // Tags come before entities, so a tag spelled with entities for its angle brackets ends up as
    // visible text and not as formatting. The space after a code word ends it and is not shown;
    // without it, bold switched on before "A" would read as one unknown word. The code for a
    // non-breaking space is a symbol, not a word, and needs no space.
    static constexpr std::array<Replacement, 13> steps = {{
        {"<b>", "\\b "},
        {"</b>", "\\b0 "},
        {"<u>", "\\ul "},
        {"</u>", "\\ul0 "},
        {"<i>", "\\i "},
        {"</i>", "\\i0 "},
        {"<hr>", RtfRuleLine},
        {"<br>", "\\line\n"},
        {"<p>", "\\par "},
        {"&nbsp;", "\\~"},
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
    }};
    return ReplaceEachAnyCase(std::string(rtfText), steps);
}

// A line break tag becomes one line feed and a paragraph tag two, while a rule tag vanishes
// without leaving a break. Line breaks already in the text come out as line feeds whatever their
// stored form.
std::string MarkupToPlainText(std::string_view text, bool trim)
{
    // As in MarkupTagsToRtf, the tags go first, so that angle brackets written as entities are not
    // taken for a tag and removed.
    static constexpr std::array<Replacement, 13> steps = {{
        {"<b>", ""},
        {"</b>", ""},
        {"<u>", ""},
        {"</u>", ""},
        {"<i>", ""},
        {"</i>", ""},
        {"<hr>", ""},
        {"<br>", "\n"},
        {"<p>", "\n\n"},
        {"&nbsp;", " "},
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
    }};
    std::string out = ReplaceEachAnyCase(NormaliseLineBreaks(text), steps);
    // Trimming comes after the replacements, so the white space that a closing line break tag or
    // non-breaking space entity turned into is cut too. Leading white space stays.
    if (trim) {
        const size_t end = out.find_last_not_of(" \t\n\r\v\f");
        // When nothing but white space is found, the text is erased from the start; otherwise the
        // last visible character is kept and the rest goes.
        out.erase(end == std::string::npos ? 0 : end + 1);
    }
    return out;
}

// Unlike MarkupToHtml it gives no tag back, leaves line breaks and tabs as they are and writes
// characters beyond ASCII as numbers only: U+00E9 becomes the decimal reference 233.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        AppendHtmlText(out, NextCodePoint(text, pos), false);
    }
    return out;
}

// Both parts are inserted as they stand. The target goes between double quotes, so a double quote
// inside it must already be written as an entity.
std::string HtmlLink(std::string_view target, std::string_view text)
{
    std::string link = "<a href=\"";
    link += target;
    link += "\">";
    link += text;
    link += "</a>";
    return link;
}

// The kinds differ in how they treat tags: the HTML branch gives back working tags, while the RTF
// branch leaves them as text until MarkupTagsToRtf is applied.
std::string EscapeForMarkup(std::string_view text, int outputKind)
{
    if (outputKind == MarkupRtf)
        return TextToRtf(text);
    if (outputKind == MarkupHtml)
        return MarkupToHtml(text, false);
    return std::string(text);
}

// The text must already be in the form of the output kind. In RTF a stray closing brace in it
// would end the colour group early.
std::string WrapInColour(std::string_view text, int outputKind, int colourKind)
{
    // Only the opening differs between the colours; the closing is the same for all of one output
    // kind and is added below.
    struct Colour
    {
        std::string_view RtfOpening;
        std::string_view HtmlOpening;
    };
    // The RTF colour numbers do not follow colourKind: kind 1 uses colour 2, kind 2 colour 1, kind
    // 3 colour 4 and every other value colour 3. The space after the number is needed, since a
    // text that begins with digits, such as "1901", would otherwise be read as part of the colour
    // number.
    static constexpr Colour male = {"{\\cf2 ", "<font color=\"#0000ff\">"};
    static constexpr Colour female = {"{\\cf1 ", "<font color=\"#ff0000\">"};
    static constexpr Colour intersex = {"{\\cf4 ", "<font color=\"#00b000\">"};
    static constexpr Colour unknown = {"{\\cf3 ", "<font color=\"#996600\">"};
    const Colour& colour = colourKind == 1   ? male
                           : colourKind == 2 ? female
                           : colourKind == 3 ? intersex
                                             : unknown;

    std::string out;
    if (outputKind == MarkupRtf) {
        // The closing brace ends the group and with it the colour, so the text that follows keeps
        // its own.
        out.append(colour.RtfOpening).append(text).append("}");
    } else if (outputKind == MarkupHtml) {
        out.append(colour.HtmlOpening).append(text).append("</font>");
    } else {
        out.assign(text);
    }
    return out;
}

} // namespace kestrin
