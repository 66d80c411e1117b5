#pragma once

// Conversions of stored free texts. A stored text is UTF-8 and may carry a
// small inline markup: <b> </b> <i> </i> <u> </u> <hr> <br> <p> and the
// entities &nbsp; &amp; &lt; &gt; (tags are read in any case and written in
// lower case). Every function here is pure and cannot fail; an empty text
// gives an empty text.
//
// The RTF and HTML a function returns is plain ASCII: characters beyond
// ASCII are written as RTF escapes ({\'XX} for Windows-1252 characters,
// \uN? otherwise) or as HTML character references.

#include <string>
#include <string_view>

namespace kestrin {

// The output kinds that every text producer takes: 1 RTF, 2 HTML, any other
// value plain text.
inline constexpr int MarkupPlain = 0;
inline constexpr int MarkupRtf = 1;
inline constexpr int MarkupHtml = 2;

// The group an RTF reader shows as a line of 24 "=": what "<hr>" becomes.
inline constexpr std::string_view RtfRuleLine = "{========================}";

// Escapes a text for HTML and gives back the whitelisted markup. With
// paragraphs an empty line becomes "<p>" and Latin-1 letters use their named
// entities.
std::string MarkupToHtml(std::string_view text, bool paragraphs);

// Escapes a text for RTF: backslash and braces, line feed as \line, form feed
// as \page, characters beyond ASCII as RTF character escapes.
std::string TextToRtf(std::string_view text);
// The same escaped text appended to out, without a string of its own.
void AppendTextAsRtf(std::string& out, std::string_view text);

// Escapes only backslash and braces (and writes characters beyond ASCII as RTF
// character escapes, so that they stay the same characters); line breaks pass
// unchanged.
std::string EscapeRtfChars(std::string_view text);

// Turns the markup of a text already passed through TextToRtf into RTF
// formatting codes.
std::string MarkupTagsToRtf(std::string_view rtfText);

// Removes the markup; with trim, trailing white space is cut.
std::string MarkupToPlainText(std::string_view text, bool trim);

// A text as HTML character data, every markup character escaped (no tag of
// the inline markup survives); characters beyond ASCII as references.
std::string EscapeHtml(std::string_view text);

// A stored or looked-up text made safe for an output kind: TextToRtf for RTF,
// MarkupToHtml without paragraphs for HTML, unchanged for plain text.
std::string EscapeForMarkup(std::string_view text, int outputKind);

// A link to a page: <a href="target">text</a>. Both are HTML already.
std::string HtmlLink(std::string_view target, std::string_view text);

// Wraps a text in the colour of a birth sex (1 male blue, 2 female red,
// 3 intersex green, any other brown). The RTF form refers to colours 1 to 4 of
// the detail panes' and reports' colour table. The text is not escaped.
std::string WrapInColour(std::string_view text, int outputKind, int colourKind);

// Writes one character as RTF: {\'XX} when Windows-1252 has it, otherwise
// \uN? (a surrogate pair beyond the Basic Multilingual Plane). For characters
// beyond ASCII only.
void AppendRtfChar(std::string& out, char32_t ch);

} // namespace kestrin
