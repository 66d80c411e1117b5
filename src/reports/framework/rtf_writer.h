#pragma once

// The one writer of RTF reports. A report is one document: the prologue
// (font, the scheme's colour table, the A4 page), a title and the database
// name as sub-title, a body of paragraphs and tables, a footer and the
// closing brace. Every text handed in as text is escaped with TextToRtf;
// looked-up words are inserted as text, never used as formats.
//
// A writer given an output (StreamTo) hands its text on in pieces of about
// a megabyte as it grows, so that a document of any size needs little
// memory; Take then gives only what is left.

#include "reports/framework/report_settings.h"

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr int RtfPortrait = 1;
inline constexpr int RtfLandscape = 2;

// A4 with 2 cm margins: the width between the margins, in twips.
inline constexpr int RtfPortraitTextWidth = 9630;
inline constexpr int RtfLandscapeTextWidth = 14560;

// The text width of an orientation (portrait for any value but landscape).
int RtfTextWidth(int orientation);

// The prologue of every report: font table, colour table with its comment
// and, for orientation 1 or 2, the page. Any other orientation leaves the
// page settings out. A font name holding ";" (it would end the font entry)
// is replaced by defaultFontName.
std::string BuildRtfPrologue(const ReportSettings& settings, int orientation);

enum class RtfAlign { Left, Centre, Right };

struct RtfCell
{
    std::string_view Text;
    int RightEdge = 0; // twips from the left margin
    RtfAlign Align = RtfAlign::Left;
    bool IsRtf = false; // Text is RTF already (the caller escaped it)
    // A gap between shaded cells: a bare \cellx, without borders or shading.
    bool Spacer = false;
    // Cell words of the caller's own (such as "\clpadfr3\clpadr142") put
    // before the cell's borders.
    std::string_view Words = {};
};

// The cell margins of a table row, in twips.
struct RtfRowPadding
{
    int Left = 28;
    int Right = 28;
    int Top = 28;
    int Bottom = 28;
};

// Where a streaming writer hands its pieces; false when they could not be
// written (the writer then drops what follows).
using RtfOutput = std::function<bool(std::string_view piece)>;
inline constexpr size_t RtfStreamPieceSize = size_t{1} << 20;

enum class RtfFooterKind { WithPageNumber, WithoutPageNumber };

class RtfWriter
{
  public:
    // Starts the document with the prologue.
    RtfWriter(const ReportSettings& settings, int orientation);

    int Orientation() const { return orientation_; }
    int TextWidth() const { return RtfTextWidth(orientation_); }

    // Hands the text on to output whenever it passes pieceSize bytes.
    void StreamTo(RtfOutput output, size_t pieceSize = RtfStreamPieceSize);
    // False once the output refused a piece.
    bool OutputFailed() const { return outputFailed_; }

    // The 14-point bold title line.
    void Title(std::string_view title);
    // The same from RTF the caller built (a title holding a formatted name).
    void TitleRtf(std::string_view titleRtf);
    // The 12-point bold sub-title; nothing for an empty text.
    void SubTitle(std::string_view subTitle);
    // The 9-point body.
    void BodyStart();
    // A paragraph of escaped text ending with \par.
    void Paragraph(std::string_view text);
    // Text escaped, without a paragraph end.
    void Text(std::string_view text);
    // RTF the caller built itself (already escaped).
    void Raw(std::string_view rtf);

    // "{\*\nevracomment name}" and a line feed: names the next table.
    void TableComment(std::string_view name);
    // A shaded (colour 4) section title across the text width.
    void SectionTitle(std::string_view title);
    // An unshaded bold heading inside a document.
    void SectionHeading(std::string_view text);
    // A heading line (colour 5) over a group of list rows, such as one owner
    // or one place; the rows after it are shaded from the first colour again.
    void GroupBar(std::string_view title, bool bold = false);
    // Cell margins of the rows written from now on.
    void SetRowPadding(RtfRowPadding padding) { padding_ = padding; }

    // The heading row, repeated on every page, shaded with colour 11.
    void ListHeaderRow(std::span<const RtfCell> cells);
    // Starts a list's data rows: the first row is shaded with firstColour
    // (9, or 10 for the custom report), then the two alternate.
    void StartListRows(int firstColour = 9);
    void ListDataRow(std::span<const RtfCell> cells);
    // A key row of a summary table, shaded with colour 5.
    void SummaryKeyRow(std::span<const RtfCell> cells);

    void PageBreak();
    // Closing notes at 10 points.
    void NotesStart();
    // "\par " and the footer group: printed date, page number (unless left
    // out) and the researcher ("---" when empty).
    void Footer(std::string_view printedDate, std::string_view researcher,
                RtfFooterKind kind = RtfFooterKind::WithPageNumber);
    // The closing brace. A report that was stopped early gets a visible line
    // saying so first, so nobody takes it for complete.
    void End(bool aborted = false);

    // The text not yet handed on (all of it without an output).
    std::string& Document() { return out_; }
    // Hands the rest of the document over; the writer is empty afterwards.
    std::string Take() { return std::move(out_); }

  private:
    void Row(std::span<const RtfCell> cells, std::string_view cellFormat, bool header);
    void RowStart(bool header);
    void HandOn();

    std::string out_;
    int orientation_;
    int firstShade_ = 9;
    int nextShade_ = 9;
    RtfRowPadding padding_;
    RtfOutput output_;
    size_t pieceSize_ = RtfStreamPieceSize;
    bool outputFailed_ = false;
};

// Replaces the set's content by the items of a comma text (items separated by
// commas or blanks; a double-quoted item may hold both, a doubled quote
// inside standing for one). A text without items leaves the set as it was.
// Returns true.
bool CommaTextToSet(std::set<std::string>& set, std::string_view commaText);

// The items of a comma text, in order, by the rule above.
std::vector<std::string> SplitCommaText(std::string_view commaText);

} // namespace kestrin
