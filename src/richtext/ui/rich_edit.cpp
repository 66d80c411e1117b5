/*
 * Moves text between a QTextEdit and two outside forms: stored inline markup, which can be loaded
 * and written back, and RTF fragments, which are only shown. Loading scans the markup once,
 * gathers characters into a run and inserts that run whenever the style or the line changes.
 * Writing walks the document's blocks and fragments, emits a tag where the style differs from the
 * last one written, and then balances the tags over the whole string. Both directions meet in
 * Style, the three properties that the markup can express. The public functions that take a
 * control accept a null one and do nothing.
 */
#include "richtext/ui/rich_edit.h"
#include "text/xml_chars.h"

#include "richtext/ui/rtf_reader.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/win1252.h"

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <array>

namespace kestrin {

namespace {

struct Style
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const Style&) const = default;
};

// After a match the position moves to the tag's last character and the loop's own increment steps
// past it, so matches never overlap. The tag must not be empty, as size() - 1 would wrap around.
size_t CountAnyCase(std::string_view text, std::string_view tag)
{
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (MatchesAsciiNoCaseAt(text, pos, tag)) {
            ++count;
            pos += tag.size() - 1;
        }
    }
    return count;
}

// The tags that loading turns into formatting.
enum class Tag { None, BoldOn, BoldOff, ItalicOn, ItalicOff, UnderlineOn, UnderlineOff, Rule };

struct TagEntry
{
    std::string_view Text;
    Tag Kind;
};

// The order of the entries is free: each one includes its closing bracket, so none is the
// beginning of another.
constexpr std::array<TagEntry, 7> LoadedTags = {{
    {"<b>", Tag::BoldOn},
    {"</b>", Tag::BoldOff},
    {"<i>", Tag::ItalicOn},
    {"</i>", Tag::ItalicOff},
    {"<u>", Tag::UnderlineOn},
    {"</u>", Tag::UnderlineOff},
    {"<hr>", Tag::Rule},
}};

// Sets length only on a match; otherwise the caller's value stays as it was.
Tag TagAt(std::string_view text, size_t pos, size_t& length)
{
    for (const TagEntry& tag : LoadedTags) {
        if (MatchesAsciiNoCaseAt(text, pos, tag.Text)) {
            length = tag.Text.size();
            return tag.Kind;
        }
    }
    return Tag::None;
}

// Every property set, so that neither the control's font nor a neighbouring
// run gives the text a style it did not have.
QTextCharFormat FormatOf(const Style& style)
{
    QTextCharFormat format;
    format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.Italic);
    format.setFontUnderline(style.Underline);
    return format;
}

// Any weight from DemiBold upwards counts as bold, since the markup knows only bold or not; other
// properties, such as font or colour, are dropped here.
Style StyleOf(const QTextCharFormat& format)
{
    return {format.fontWeight() >= QFont::DemiBold, format.fontItalic(), format.fontUnderline()};
}

// Closing tags first, so that a run's tags nest inside the ones left open.
void SwitchStyle(std::string& out, Style& open, const Style& wanted)
{
    // Only the differences are written: going from bold and underline to italic gives
    // "</u></b><i>".
    if (open.Underline && !wanted.Underline)
        out += "</u>";
    if (open.Italic && !wanted.Italic)
        out += "</i>";
    if (open.Bold && !wanted.Bold)
        out += "</b>";
    if (!open.Bold && wanted.Bold)
        out += "<b>";
    if (!open.Italic && wanted.Italic)
        out += "<i>";
    if (!open.Underline && wanted.Underline)
        out += "<u>";
    open = wanted;
}

// An opening tag without its closing one, also one typed as text, is closed
// at the very end; surplus closing tags stay.
void CloseOpenTags(std::string& out)
{
    static constexpr std::array<std::array<std::string_view, 2>, 3> pairs = {{
        {"<u>", "</u>"},
        {"<i>", "</i>"},
        {"<b>", "</b>"},
    }};
    for (const auto& [opening, closing] : pairs) {
        // Counted over the finished text, so typed tags take part. With two "<b>" and one "</b>"
        // the loop below adds one "</b>"; with more closing than opening tags it does not run.
        const size_t opened = CountAnyCase(out, opening);
        const size_t closed = CountAnyCase(out, closing);
        for (size_t i = closed; i < opened; ++i)
            out += closing;
    }
}

void AppendFragmentText(std::string& out, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A line separator is a break inside one block. It is written like a block boundary, so
        // loading the text again turns it into a new block.
        if (ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator || ch == u'\r') {
            out += '\n';
        } else if (ch == QChar::ObjectReplacementCharacter) {
            // a picture or other object pasted into the control is no text
        } else if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // The two UTF-16 units form one code point and must be encoded together: D83D and DE00
            // give U+1F600.
            AppendUtf8(out, QChar::surrogateToUcs4(ch, text.at(i + 1)));
            ++i;
        } else if (ch.isSurrogate()) {
            AppendUtf8(out, QChar::ReplacementCharacter);
        } else {
            AppendUtf8(out, ch.unicode());
        }
    }
}

} // namespace

std::string RichEditRtfDocument(std::string_view fragment)
{
    // The colour table opens with an empty entry, the default colour 0, so \cf1 is red. \fs counts
    // half points, hence 16 for 8 points.
    std::string document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 MS Sans Serif;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
                           "\\red153\\green102\\blue0;\\red0\\green176\\blue0;}"
                           "\\pard\\plain\\fs16{";
    // Inserted as raw RTF without escaping, so the fragment's braces must balance for the two
    // closing ones to end the inner group and the document.
    document += fragment;
    document += "}}";
    return document;
}

void ShowRtfInRichEdit(QTextEdit* control, std::string_view fragment)
{
    if (control == nullptr)
        return;
    ReadRtfIntoDocument(RichEditRtfDocument(fragment), *control->document());
    control->setTextCursor(QTextCursor(control->document())); // shown from its start
}

void LoadMarkupIntoRichEdit(QTextEdit* control, std::string_view text)
{
    if (control == nullptr)
        return;
    QTextDocument& document = *control->document();
    // Switching undo off also empties the undo stack, so the user cannot step back from the loaded
    // text into the previous content.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    {
        QTextCursor cursor(&document);
        // Cleared inside the edit block, so that the control lays the new
        // content out once, as it does for setPlainText.
        cursor.beginEditBlock();
        document.clear();
        Style style;
        QString run;
        // Inserts the waiting text in the current style, so it has to run before style changes or
        // a new block begins.
        const auto flush = [&] {
            if (!run.isEmpty())
                cursor.insertText(run, FormatOf(style));
            run.clear();
        };
        size_t pos = 0;
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == '\r' || c == '\n') {
                // CR LF, a lone CR and a lone LF are each one line break.
                pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
                flush();
                // The new block takes over the current style, since a tag may stay open across
                // line breaks.
                cursor.insertBlock(QTextBlockFormat(), FormatOf(style));
                continue;
            }
            size_t length = 0;
            const Tag tag = c == '<' ? TagAt(text, pos, length) : Tag::None;
            if (tag == Tag::None) {
                // Advances pos past the character it returns. A "<" that starts no loaded tag also
                // lands here and is kept as text.
                const char32_t ch = NextCodePoint(text, pos);
                if (QChar::requiresSurrogates(ch)) {
                    run += QChar(QChar::highSurrogate(ch));
                    run += QChar(QChar::lowSurrogate(ch));
                } else {
                    run += QChar(static_cast<char16_t>(ch));
                }
                continue;
            }
            pos += length;
            // Styles are switches, not nested levels: in "<b><b>x</b>y" the second tag changes
            // nothing and the single closing tag already makes y plain.
            Style next = style;
            switch (tag) {
            case Tag::BoldOn:
            case Tag::BoldOff:
                next.Bold = tag == Tag::BoldOn;
                break;
            case Tag::ItalicOn:
            case Tag::ItalicOff:
                next.Italic = tag == Tag::ItalicOn;
                break;
            case Tag::UnderlineOn:
            case Tag::UnderlineOff:
                next.Underline = tag == Tag::UnderlineOn;
                break;
            case Tag::Rule:
                // The rule line shows as its 24 "=", in the style around it.
                run += QString::fromLatin1(RtfRuleLine.substr(1, RtfRuleLine.size() - 2));
                break;
            case Tag::None:
                break;
            }
            if (!(next == style)) {
                flush();
                style = next;
            }
        }
        // Text after the last tag or line break is still waiting in run.
        flush();
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
    control->setTextCursor(QTextCursor(&document));
    // Comes after the cursor is set, because placing the cursor takes over the format found there;
    // typing at the start then begins without a style.
    control->setCurrentCharFormat(FormatOf(Style{}));
}

std::string RichEditToMarkup(const QTextEdit* control)
{
    std::string out;
    if (control == nullptr)
        return out;
    const QTextDocument& document = *control->document();
    Style open;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Breaks go between blocks only: "a", an empty block and "b" give "a", two line feeds and
        // "b", with none at the end.
        if (block != document.begin())
            out += '\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != QTextFormat::NoObject)
                continue; // pictures and other objects are no text
            // The open style is carried across blocks, so bold running over a line break is not
            // closed and reopened there.
            SwitchStyle(out, open, StyleOf(format));
            AppendFragmentText(out, fragment.text());
        }
    }
    CloseOpenTags(out);
    // Pasted text may hold characters the database file cannot.
    ReplaceNonXmlChars(out);
    return out;
}

} // namespace kestrin
