/*
 * Builds an RTF document as one growing string and can pass it on in large pieces while it grows.
 * The constructor writes the prologue, whose colour numbers the shading and border words of later
 * calls refer to, and End closes the brace the prologue opened, so it must come last. Body text
 * and table rows finish with HandOn, which empties the buffer once it is full enough; other calls
 * leave their text for a later HandOn or for Take. List shading is kept between calls, so
 * StartListRows, GroupBar and ListDataRow depend on their order. The comma text functions at the
 * end are independent of the writer.
 */
#include "reports/framework/rtf_writer.h"

#include "text/markup.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace kestrin {

namespace {

// The \* mark lets a reader that does not know the word skip the whole group, so the comment never
// shows as text.
constexpr std::string_view ColourComment =
    "{\\*\\nevracomment COLORS: [1] Black, [2] white, [3] Mid-grey, [4] Section title bckgnd, "
    "[5] Section key row bckgnd, [6] Top name text, [7] Top Name bckgnd, [8] Inter-row "
    "separator, [9] List odd-row bkgnd, [10] List even-row bkgnd, [11] List Header row bkgnd, "
    "[12] Pale pink , [13] Pale blue, [14] Pale yellow, [15] Pale green}\n";

constexpr std::string_view HeaderCellFormat =
    "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat11";

void AppendColour(std::string& out, int red, int green, int blue)
{
    fmt::format_to(std::back_inserter(out), "\\red{}\\green{}\\blue{};", red, green, blue);
}

// Font names go into the font table as they are, blanks and all; only what
// would break the table is dealt with.
std::string FontTableName(const ReportSettings& settings)
{
    // A ";" ends a font entry. A report font holding one gives way to the default font, and any
    // ";" in that name is dropped: "A;B" with the default "C;D" gives "CD".
    std::string_view name = settings.ReportFontName;
    if (name.find(';') != std::string_view::npos)
        name = settings.DefaultFontName;
    std::string clean;
    for (const char c : name) {
        if (c != ';')
            clean += c;
    }
    return EscapeRtfChars(clean);
}

void AppendNumber(std::string& out, int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room and its error code is not checked.
    std::array<char, 16> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}

std::string_view AlignWord(RtfAlign align)
{
    switch (align) {
    case RtfAlign::Centre:
        return "\\qc";
    case RtfAlign::Right:
        return "\\qr";
    case RtfAlign::Left:
        break;
    }
    return "\\ql";
}

} // namespace

int RtfTextWidth(int orientation)
{
    return orientation == RtfLandscape ? RtfLandscapeTextWidth : RtfPortraitTextWidth;
}

std::string BuildRtfPrologue(const ReportSettings& settings, int orientation)
{
    // \deff0 makes font 0 the document default, so the report font comes back after each \plain
    // without being named again.
    std::string out = "{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    out += FontTableName(settings);
    // The lone ";" after \colortbl is the automatic colour 0; black is therefore number 1 and
    // white number 2.
    out += ";}}\n{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;";
    AppendColour(out, 127, 127, 127);
    // SchemeRgb holds colours 7, 6, 4, 5, 8, 9, 10, 11 in this order.
    const auto& rgb = settings.SchemeRgb;
    // Indexed by colour number minus 4. Colour 6, the name text, has slot 1 and so reads bytes 3
    // to 5 of SchemeRgb. A wrong slot would silently swap colours throughout the report.
    const int schemeSlotOfColour[] = {2, 3, 1, 0, 4, 5, 6, 7}; // colours 4 to 11
    for (const int slot : schemeSlotOfColour)
        AppendColour(out, rgb[slot * 3], rgb[slot * 3 + 1], rgb[slot * 3 + 2]);
    AppendColour(out, 255, 170, 170);
    AppendColour(out, 187, 221, 255);
    AppendColour(out, 255, 255, 204);
    AppendColour(out, 170, 255, 170);
    out += "}\n";
    out += ColourComment;
    if (orientation == RtfPortrait) {
        out += "\\paperh16837\\paperw11905\\margl1134\\margr1134\\margt1134\\margb1134"
               "\\deflang1033 \\plain \\fs20\n";
    } else if (orientation == RtfLandscape) {
        out += "\\paperh11905\\paperw16837\\margl1134\\margr1134\\margt1134\\margb1134"
               "\\deflang1033 \\landscape \\plain \\fs20\n";
    }
    return out;
}

RtfWriter::RtfWriter(const ReportSettings& settings, int orientation)
    : out_(BuildRtfPrologue(settings, orientation)), orientation_(orientation)
{
}

void RtfWriter::StreamTo(RtfOutput output, size_t pieceSize)
{
    output_ = std::move(output);
    pieceSize_ = pieceSize;
    // Called at once because the prologue is already in the buffer and may reach a small piece
    // size by itself.
    HandOn();
}

void RtfWriter::HandOn()
{
    // A piece is the whole buffer, so it has at least pieceSize_ bytes and may have more. Without
    // an output nothing is cleared and the document stays in memory for Take.
    if (!output_ || out_.size() < pieceSize_)
        return;
    // After a failed write the rest is dropped: the runner reports the
    // failure and keeps the old file, and memory stays small either way.
    if (!outputFailed_ && !output_(out_))
        outputFailed_ = true;
    out_.clear();
}

void RtfWriter::Title(std::string_view title)
{
    TitleRtf(TextToRtf(title));
}

void RtfWriter::TitleRtf(std::string_view titleRtf)
{
    // \fs counts half points, so 28 is 14 points. The closing \plain resets the size as well,
    // which is why BodyStart or another size word has to follow before body text.
    out_ += "\\pard\\plain\\fs28{\\b ";
    out_ += titleRtf;
    out_ += "\\b0}\\fs20\\par \\par \\pard\\plain\n";
}

void RtfWriter::SubTitle(std::string_view subTitle)
{
    if (subTitle.empty())
        return;
    out_ += "\\pard\\plain\\fs24{\\b ";
    out_ += TextToRtf(subTitle);
    out_ += "\\b0}\\fs18\\par \\par \\pard\\plain\n";
}

void RtfWriter::BodyStart()
{
    out_ += "\\pard\\plain\\fs18\n";
}

void RtfWriter::Paragraph(std::string_view text)
{
    out_ += TextToRtf(text);
    out_ += "\\par\n";
    HandOn();
}

void RtfWriter::Text(std::string_view text)
{
    out_ += TextToRtf(text);
    HandOn();
}

void RtfWriter::Raw(std::string_view rtf)
{
    out_ += rtf;
    HandOn();
}

void RtfWriter::TableComment(std::string_view name)
{
    out_ += "{\\*\\nevracomment ";
    out_ += TextToRtf(name);
    out_ += "}\n";
}

void RtfWriter::SectionTitle(std::string_view title)
{
    // The right tab stands at the text width and the \tab after the title runs up to it. Doubled
    // braces in the format string yield single ones.
    fmt::format_to(std::back_inserter(out_), "\\ltrpar\\tqr\\tx{}\\fs20\\fi28\\cbpat4\\cb4{{\\b ",
                   TextWidth());
    out_ += TextToRtf(title);
    out_ += "\\b0}\\tab\\par \\pard\\plain\\fs18\n";
}

void RtfWriter::SectionHeading(std::string_view text)
{
    out_ += "\\ltrpar\\fs20{\\b ";
    out_ += TextToRtf(text);
    out_ += "\\b0 }\\par \\par \\pard\\plain\\fs18\n";
    HandOn();
}

void RtfWriter::GroupBar(std::string_view title, bool bold)
{
    fmt::format_to(std::back_inserter(out_),
                   "\\ltrpar\\tqr\\tx{}\\fs20\\fi28\\cbpat5\\cb5\\brdrb\\brdrs\\brdrw10\\brdrcf8{{",
                   TextWidth());
    if (bold)
        out_ += "\\b ";
    out_ += TextToRtf(title);
    out_ += bold ? "\\b0 }\\tab\\par \\pard\\plain\\fs18\n" : "}\\tab\\par \\pard\\plain\\fs18\n";
    // Each group begins with the list's first shade, whatever the last row before the bar had.
    nextShade_ = firstShade_;
    HandOn();
}

// Rows are written by the million: the numbers are appended as they are,
// not through a format string.
void RtfWriter::RowStart(bool header)
{
    out_ += header ? "\\trowd\\trhdr" : "\\trowd";
    out_ += "\\trpaddft3\\trpaddt";
    // Each padding value needs its unit word; unit 3 means twips, as in RtfRowPadding.
    AppendNumber(out_, padding_.Top);
    out_ += "\\trpaddfl3\\trpaddl";
    AppendNumber(out_, padding_.Left);
    out_ += "\\trpaddfb3\\trpaddb";
    AppendNumber(out_, padding_.Bottom);
    out_ += "\\trpaddfr3\\trpaddr";
    AppendNumber(out_, padding_.Right);
    out_ += '\n';
}

void RtfWriter::Row(std::span<const RtfCell> cells, std::string_view cellFormat, bool header)
{
    RowStart(header);
    // RTF wants all cell definitions before the contents, hence two passes over the same cells.
    // \cellx ends a definition, so the caller's words, borders and shading must precede it, and
    // the second pass must write exactly one \cell for each \cellx.
    for (const RtfCell& cell : cells) {
        out_ += cell.Words;
        if (!cell.Spacer)
            out_ += cellFormat;
        out_ += "\\cellx";
        AppendNumber(out_, cell.RightEdge);
    }
    out_ += '\n';
    for (const RtfCell& cell : cells) {
        out_ += "\\pard\\intbl\\fs18 ";
        out_ += AlignWord(cell.Align);
        out_ += header ? "{\\b " : "{";
        if (cell.IsRtf)
            out_ += cell.Text;
        else
            AppendTextAsRtf(out_, cell.Text);
        out_ += header ? "\\b0}\\cell\n" : "}\\cell\n";
    }
    // Paragraph properties outlast a row: without the \pard a heading or
    // group bar written next would join the table as a row of its own.
    out_ += "\\row\\pard\\plain\n";
    HandOn();
}

void RtfWriter::ListHeaderRow(std::span<const RtfCell> cells)
{
    Row(cells, HeaderCellFormat, true);
}

void RtfWriter::StartListRows(int firstColour)
{
    firstShade_ = firstColour;
    nextShade_ = firstColour;
}

void RtfWriter::ListDataRow(std::span<const RtfCell> cells)
{
    // After StartListRows(9) the rows are shaded 9, 10, 9; after StartListRows(10) they are 10, 9,
    // 10. Values other than 10 are drawn as 9.
    const std::string_view format = nextShade_ == 10
                                        ? "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10"
                                        : "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9";
    nextShade_ = nextShade_ == 10 ? 9 : 10;
    Row(cells, format, false);
}

void RtfWriter::SummaryKeyRow(std::span<const RtfCell> cells)
{
    Row(cells, "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat5", false);
}

void RtfWriter::PageBreak()
{
    out_ += "\\page ";
}

void RtfWriter::NotesStart()
{
    out_ += "\\pard\\plain\\fs20\n";
}

void RtfWriter::Footer(std::string_view printedDate, std::string_view researcher,
                       RtfFooterKind kind)
{
    const int width = TextWidth();
    out_ += "\\par {\\footer \\pard\\plain\\fs16 ";
    // The tab stops must match the number of \tab words below. With a page number there are two,
    // centre and right (4815 and 9630 in portrait); without one, a centre stop would catch the
    // researcher's name, so only the right stop is set.
    if (kind == RtfFooterKind::WithPageNumber)
        fmt::format_to(std::back_inserter(out_), "\\tqc\\tx{}\\tqr\\tx{}{{", width / 2, width);
    else
        fmt::format_to(std::back_inserter(out_), "\\tqr\\tx{}{{", width);
    out_ += TextToRtf(GetGeneralStr("STR_PRINTED"));
    out_ += ": {";
    out_ += TextToRtf(printedDate);
    out_ += "}\\tab ";
    if (kind == RtfFooterKind::WithPageNumber) {
        out_ += '{';
        out_ += TextToRtf(GetGeneralStr("STR_PAGENUM"));
        out_ += ": {\\field{\\*\\fldinst {PAGE  }}}}\\tab ";
    }
    out_ += TextToRtf(GetGeneralStr("STR_RESRCHR"));
    out_ += ": {\\field{\\*\\fldinst Researcher}{\\fldrslt ";
    out_ += TextToRtf(researcher.empty() ? std::string_view("---") : researcher);
    // The three braces close the field result, the field and the group opened after the tab stops;
    // the last one closes the footer.
    out_ += "}}}\\par\\pard\\plain\\fs20}\n";
}

void RtfWriter::End(bool aborted)
{
    if (aborted) {
        out_ += "\\pard\\plain\\fs20\\par {\\b ";
        out_ += TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"));
        out_ += "\\b0}\\par\n";
    }
    // Matches the brace before \rtf1. It is not handed on here, so a streaming caller still has to
    // fetch the tail with Take.
    out_ += "}\n";
}

// Reads one item per turn, then the blanks and at most one comma after it. A NUL ends the text
// like its real end. For example, a "b, ""c""",d gives the three items a, then b, "c" and then d.
std::vector<std::string> SplitCommaText(std::string_view text)
{
    std::vector<std::string> items;
    const auto isBlank = [](char c) { return c >= 1 && c <= ' '; };
    size_t at = 0;
    const auto atEnd = [&] { return at >= text.size() || text[at] == '\0'; };
    while (!atEnd() && isBlank(text[at]))
        ++at;
    while (!atEnd()) {
        std::string item;
        if (text[at] == '"') {
            ++at;
            // A quoted item without a closing quote runs to the end of the text.
            while (!atEnd()) {
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        item += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += text[at++];
            }
        } else {
            const size_t start = at;
            // The cast keeps bytes above 127, as in UTF-8 names, from counting as blanks where
            // char is signed; the loop would then stop without advancing and the outer loop would
            // never end.
            while (!atEnd() && static_cast<unsigned char>(text[at]) > ' ' && text[at] != ',')
                ++at;
            item.assign(text.substr(start, at - start));
        }
        items.push_back(std::move(item));
        while (!atEnd() && isBlank(text[at]))
            ++at;
        if (!atEnd() && text[at] == ',') {
            // A comma as the last character stands for one more, empty item, which the outer loop
            // would not reach: "a," gives "a" and "". In "a,,b" the outer loop itself finds the
            // empty middle item.
            if (at + 1 >= text.size() || text[at + 1] == '\0')
                items.emplace_back();
            do {
                ++at;
            } while (!atEnd() && isBlank(text[at]));
        }
    }
    return items;
}

bool CommaTextToSet(std::set<std::string>& set, std::string_view commaText)
{
    std::vector<std::string> items = SplitCommaText(commaText);
    // Checked before clearing, so a blank text keeps the old content, while a quoted empty item
    // replaces it with one empty string. Duplicates merge in the set.
    if (items.empty())
        return true;
    set.clear();
    for (std::string& item : items)
        set.insert(std::move(item));
    return true;
}

} // namespace kestrin
