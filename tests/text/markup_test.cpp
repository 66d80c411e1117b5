/*
 * Checks the conversion of note text to RTF, HTML and plain text in two ways: tables of exact
 * results, and properties that must hold for random or hostile text. RTF takes two steps,
 * TextToRtf first and MarkupTagsToRtf on its result; in the other order the backslashes of the
 * control words would themselves be escaped. RandomTexts feeds the property tests from fixed
 * seeds, so a failure repeats on the next run. OnlyWhitelistedHtml judges the HTML, and helpers of
 * the support header judge the RTF and read the visible text back out of both formats.
 */
#include "text/markup.h"

#include "support/format_checks.h"
#include "text/win1252.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct Case
{
    std::string In;
    std::string Out;
};

TEST(Markup, TextToRtfEscapesEveryCharacter)
{
    // RTF writes a UTF-16 unit as a signed 16-bit decimal with a fallback character, here the
    // question mark. U+FB01 is 64257, less 65536 gives -1279. U+1F600 splits into 0xD83D and
    // 0xDE00, which give -10179 and -8704.
    const std::vector<Case> cases = {
        {"", ""},
        {"a{b}\\c", "a\\{b\\}\\\\c"},
        {"x\r\ny", "x\r\\line\ny"}, // the carriage return stays
        {"\f", "\\page "},
        {"%s\t100%", "%s\t100%"},
        {"\xC3\xA9", "{\\'E9}"},                     // é
        {"\xE9", "{\\'E9}"},                         // a Windows-1252 byte that is not UTF-8
        {"\xE2\x82\xAC", "{\\'80}"},                 // €
        {"\xC5\x81", "\\u321?"},                     // Ł is not in Windows-1252
        {"\xEF\xAC\x81", "\\u-1279?"},               // U+FB01 is above 0x7FFF: signed
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"}, // U+1F600 as a surrogate pair
        {"\xC3\xA9t\xC3\xA9", "{\\'E9}t{\\'E9}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToRtf(c.In), c.Out) << c.In;
        // The target starts with a brace of its own: it must stay unescaped, which shows that the
        // call appends and leaves earlier content alone.
        std::string appended = "{";
        AppendTextAsRtf(appended, c.In);
        EXPECT_EQ(appended, "{" + c.Out) << c.In;
    }
}

TEST(Markup, EscapeRtfCharsKeepsLineBreaks)
{
    // Newline and form feed come through as they are, where TextToRtf turns them into \line and
    // \page. Braces, backslashes and é are treated alike by both.
    EXPECT_EQ(EscapeRtfChars(""), "");
    EXPECT_EQ(EscapeRtfChars("C:\\a{1}\nb\f"), "C:\\\\a\\{1\\}\nb\f");
    EXPECT_EQ(EscapeRtfChars("caf\xC3\xA9"), "caf{\\'E9}");
}

TEST(Markup, MarkupTagsToRtfAfterTextToRtf)
{
    // Tags and entities match in either case, but only in their exact form: font and the closing p
    // stay as text. The blank after a control word such as \b ends the word and is not shown by an
    // RTF reader.
    const std::vector<Case> cases = {
        {"<B>bold</B>", "\\b bold\\b0 "},
        {"a\\<i>x</I>", "a\\\\\\i x\\i0 "},
        {"<u>u</U>", "\\ul u\\ul0 "},
        {"<hr>", "{========================}"},
        {"<br><P>&nbsp;&AMP;&lt;&gt;", "\\line\n\\par \\~&<>"},
        {"<font>{x}</p>", "<font>\\{x\\}</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupTagsToRtf(TextToRtf(c.In)), c.Out) << c.In;
}

TEST(Markup, MarkupToHtmlWithoutParagraphs)
{
    // A tag passes only when it matches exactly, so a br with a blank inside is escaped. Of the
    // entities only the non-breaking space passes; an ampersand entity is escaped once more. CR
    // LF, a lone CR and a lone LF each make one break.
    const std::vector<Case> cases = {
        {"", ""},
        {"a < b\tc", "a &lt; b&nbsp;&nbsp;&nbsp;&nbsp;c"},
        {"<B>x</B>", "<b>x</b>"},
        {"<i>a</I><u>b</u><hr><BR><p>", "<i>a</i><u>b</u><hr><br><p>"},
        {"<font color=\"red\">", "&lt;font color=&quot;red&quot;&gt;"},
        {"</p><br >", "&lt;/p&gt;&lt;br &gt;"},
        {"&nbsp;&NBSP;&amp;", "&nbsp;&nbsp;&amp;amp;"},
        {"a\r\nb\rc\nd", "a<br>\nb<br>\nc<br>\nd"},
        {"a\n\nb", "a<br>\n<br>\nb"},
        {"'%s'", "'%s'"},
        // Characters beyond ASCII as references of their code point.
        {"\xC3\xA9\xE2\x82\xAC\xC5\x81\xF0\x9F\x98\x80", "&#233;&#8364;&#321;&#128512;"},
        {"\xE9\x80", "&#233;&#8364;"}, // Windows-1252 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupToHtml(c.In, false), c.Out) << c.In;
}

TEST(Markup, MarkupToHtmlWithParagraphs)
{
    // Two line ends in a row become one paragraph tag, and a third one adds a break after it. This
    // mode also names é and its like, where the other mode writes &#233;, while the degree sign
    // stays numeric.
    const std::vector<Case> cases = {
        {"one\r\n\r\ntwo", "one\n<p>two"},
        {"a\n\n\nb", "a\n<p><br>\nb"},
        {"a\nb", "a<br>\nb"},
        {"\xC3\xA9", "&eacute;"},
        {"\xC3\x80\xC3\x97\xC3\xB7\xC3\xBF", "&Agrave;&times;&divide;&yuml;"},
        {"\xC2\xA0", "&nbsp;"},
        {"\xE2\x82\xAC", "&#8364;"}, // €, never the C1 control 128
        {"\x80", "&#8364;"},
        {"\xC2\xB0", "&#176;"},
        {"\xC5\x81", "&#321;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupToHtml(c.In, true), c.Out) << c.In;
}

TEST(Markup, MarkupToPlainText)
{
    struct PlainCase
    {
        std::string In;
        bool Trim;
        std::string Out;
    };
    // Trimming works on the end alone and comes after the tags are converted: the newline made
    // from a final br goes too, while leading blanks and newlines stay. Unlike in HTML, the
    // ampersand entity is decoded here.
    const std::vector<PlainCase> cases = {
        {"", true, ""},
        {"a<br>b<p>c&nbsp;&amp;", false, "a\nb\n\nc &"},
        {"<B>x</b><I>y</i><U>z</u><HR>&LT;&gt;", false, "xyz<>"},
        {"x\r\ny\rz", false, "x\ny\nz"},
        {"  x <b>y</b> \r\n\t\v\f", true, "  x y"},
        {"  x  ", false, "  x  "},
        {"\n\nx<br>", true, "\n\nx"},
        {"<font>\xC3\xA9", false, "<font>\xC3\xA9"},
    };
    for (const PlainCase& c : cases)
        EXPECT_EQ(MarkupToPlainText(c.In, c.Trim), c.Out) << c.In;
}

TEST(Markup, WrapInColourBySex)
{
    struct ColourCase
    {
        int Kind;
        int Colour;
        std::string Out;
    };
    // The number after \cf is an index into the colour table of the RTF document, and its order
    // differs from the colour argument: 2 gives \cf1, 1 gives \cf2 and 0 gives \cf3. Kind 5 leaves
    // the text unwrapped.
    const std::vector<ColourCase> cases = {
        {MarkupHtml, 2, "<font color=\"#ff0000\">Ann</font>"},
        {MarkupHtml, 1, "<font color=\"#0000ff\">Ann</font>"},
        {MarkupHtml, 3, "<font color=\"#00b000\">Ann</font>"},
        {MarkupHtml, 7, "<font color=\"#996600\">Ann</font>"},
        {MarkupRtf, 2, "{\\cf1 Ann}"},
        {MarkupRtf, 1, "{\\cf2 Ann}"},
        {MarkupRtf, 0, "{\\cf3 Ann}"},
        {MarkupRtf, 3, "{\\cf4 Ann}"},
        {MarkupPlain, 2, "Ann"},
        {5, 1, "Ann"},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(WrapInColour("Ann", c.Kind, c.Colour), c.Out) << c.Kind << c.Colour;
}

// Random texts built from the pieces that matter to the converters.
std::vector<std::string> RandomTexts(unsigned seed, int count)
{
    // Whole tags stand beside near misses and beside fragments that look like finished RTF or
    // HTML, so that chance joins produce input the converters could mistake for their own output.
    static const std::vector<std::string> pieces = {
        "a",      "Z",     " ",    "{",    "}",     "\\",
        "<",      ">",     "&",    "\"",   "'",     ";",
        "#",      "%s",    "\n",   "\r",   "\t",    "\f",
        "<b>",    "</B>",  "<i>",  "</i>", "<u>",   "</u>",
        "<hr>",   "<br>",  "<p>",  "</p>", "<br >", "<font color=\"red\">",
        "&nbsp;", "&amp;", "&lt;", "&gt;", "&#",    "&eacute;",
        "\\b",    "\\'E9", "\\u",
    };
    // Remainders of the raw generator values are used instead of a distribution, whose results may
    // differ between standard libraries.
    std::mt19937 rng(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        // Lengths run from 0 to 23 parts, so empty texts occur too.
        const int length = static_cast<int>(rng() % 24);
        for (int j = 0; j < length; ++j) {
            switch (rng() % 4) {
            case 0:
                text += static_cast<char>(0x80 + rng() % 0x80);
                break; // stray 8-bit byte
            case 1:
                // The sum runs from 0x80 to 0x10FFFF, the last code point; the surrogate range is
                // not left out.
                AppendUtf8(text, static_cast<char32_t>(0x80 + rng() % 0x10FF80));
                break;
            default:
                text += pieces[rng() % pieces.size()];
            }
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(Markup, RtfOfAnyTextIsAsciiWithBalancedBraces)
{
    for (const std::string& text : RandomTexts(1, 3000)) {
        const std::string rtf = TextToRtf(text);
        std::string appended;
        AppendTextAsRtf(appended, text);
        EXPECT_EQ(appended, rtf);
        EXPECT_TRUE(test::IsAscii(rtf)) << rtf;
        EXPECT_TRUE(test::RtfBracesBalance(rtf)) << rtf;
        // The input is the escaped text, not the raw one, and the braces are checked again because
        // this step adds braces for the rule.
        const std::string formatted = MarkupTagsToRtf(rtf);
        EXPECT_TRUE(test::IsAscii(formatted)) << formatted;
        EXPECT_TRUE(test::RtfBracesBalance(formatted)) << formatted;
        const std::string escaped = EscapeRtfChars(text);
        EXPECT_TRUE(test::IsAscii(escaped)) << escaped;
        EXPECT_TRUE(test::RtfBracesBalance(escaped)) << escaped;
    }
}

// Every "<" starts a whitelisted tag, every ">" ends one, every "&" starts a
// complete character reference.
::testing::AssertionResult OnlyWhitelistedHtml(std::string_view html)
{
    static const std::vector<std::string_view> tags = {"<b>",  "</b>", "<i>",  "</i>", "<u>",
                                                       "</u>", "<hr>", "<br>", "<p>"};
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        // Plain char may be signed; without the cast a byte above 0x7F would be negative and slip
        // through.
        if (static_cast<unsigned char>(c) > 0x7F)
            return ::testing::AssertionFailure() << "8-bit byte in " << html;
        if (c == '>')
            return ::testing::AssertionFailure() << "stray > in " << html;
        if (c == '<') {
            bool known = false;
            for (const std::string_view tag : tags) {
                if (html.substr(i, tag.size()) == tag) {
                    // Moves to the closing bracket, which the loop then steps past: a
                    // three-character tag at 4 sets i to 6 and the search goes on at 7. Any
                    // closing bracket met above is therefore a stray one.
                    i += tag.size() - 1;
                    known = true;
                    break;
                }
            }
            if (!known)
                return ::testing::AssertionFailure() << "tag outside the whitelist in " << html;
        }
        if (c == '&') {
            const size_t end = html.find(';', i);
            if (end == std::string_view::npos)
                return ::testing::AssertionFailure() << "open & in " << html;
            const std::string_view name = html.substr(i + 1, end - i - 1);
            // A lone number sign is refused by the size test, since the digit search would find
            // nothing wrong with it.
            const bool numeric = name.size() > 1 && name[0] == '#' &&
                                 name.find_first_not_of("0123456789", 1) == std::string_view::npos;
            // Only the form is tested, not whether HTML knows the name.
            const bool named =
                !name.empty() &&
                name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
            if (!numeric && !named)
                return ::testing::AssertionFailure() << "bad reference in " << html;
            i = end;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Markup, HtmlOfAnyTextHasOnlyWhitelistedTags)
{
    for (const std::string& text : RandomTexts(2, 3000)) {
        EXPECT_TRUE(OnlyWhitelistedHtml(MarkupToHtml(text, false)));
        EXPECT_TRUE(OnlyWhitelistedHtml(MarkupToHtml(text, true)));
    }
}

// Names and places as hostile as users and GEDCOM files make them.
const std::string HostileText =
    "{Smith} \\ <script>x</script> & \"q\" %s <i>ok</i> M\xC3\xBCller \xE2\x82\xAC \xC5\x81\xC3\xB3"
    "d\xC5\xBA "
    "\xE4\xB8\xAD \xF0\x9F\x98\x80\nline 2";

TEST(Markup, HostileTextMakesWellFormedRtf)
{
    std::string visible;
    // The tags are not converted here, so the text must come back unchanged, tags included.
    ASSERT_TRUE(test::UnrtfVisibleText(test::RtfDocument(TextToRtf(HostileText)), visible));
    EXPECT_EQ(visible, HostileText);
}

TEST(Markup, HostileTextMakesValidHtml)
{
    for (const bool paragraphs : {false, true}) {
        // The visible text keeps the tags of the whitelist as formatting, so
        // compare against the text without them.
        const std::string html = MarkupToHtml(HostileText, paragraphs);
        EXPECT_EQ(test::TidyComplaints(test::HtmlPage(html)), "") << html;
        // Only the i tags vanish; the script tags were escaped and stay visible. The literal is
        // split before the letter d because a hex escape takes in all hex digits that follow, and
        // d is one.
        const std::string expected = "{Smith} \\ <script>x</script> & \"q\" %s ok M\xC3\xBCller "
                                     "\xE2\x82\xAC \xC5\x81\xC3\xB3"
                                     "d\xC5\xBA "
                                     "\xE4\xB8\xAD \xF0\x9F\x98\x80\nline 2";
        EXPECT_EQ(test::HtmlVisibleText(html), expected);
    }
}

} // namespace
} // namespace kestrin
