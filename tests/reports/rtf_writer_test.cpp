/*
 * Compares the RTF text that the report writer produces with exact strings, and checks properties
 * such as balanced braces on random input. A writer puts the prologue (fonts, colours, page setup)
 * into its document when it is built; titles, rows and footers are appended in call order, and End
 * closes the outer group. The text can stay in memory or go out in pieces through a callback.
 * Inserted text has to be escaped everywhere, since one stray brace or backslash would change the
 * structure of the rest.
 */
#include "reports/framework/rtf_writer.h"

#include "support/format_checks.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin {
namespace {

ReportSettings Settings(std::string font = "Times New Roman")
{
    ReportSettings settings;
    // The two font names differ so that a fallback to the default shows in the output.
    settings.DefaultFontName = "Verdana";
    settings.ReportFontName = std::move(font);
    return settings;
}

// The empty entry before the first semicolon is colour 0, so black is number 1. Numbers 4 to 11
// are the scheme colours, in a different order from SchemeRgb: the name background is 7 here but
// comes first there.
constexpr std::string_view DefaultColourTable =
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
    "\\red127\\green127\\blue127;\\red204\\green230\\blue255;\\red240\\green248\\blue255;"
    "\\red0\\green51\\blue102;\\red170\\green215\\blue255;\\red179\\green179\\blue179;"
    "\\red217\\green217\\blue217;\\red245\\green245\\blue245;\\red240\\green248\\blue255;"
    "\\red255\\green170\\blue170;\\red187\\green221\\blue255;\\red255\\green255\\blue204;"
    "\\red170\\green255\\blue170;}\n";

// The \* mark lets a reader skip a group it does not know, so this legend does not show up in the
// report.
constexpr std::string_view ColourComment =
    "{\\*\\nevracomment COLORS: [1] Black, [2] white, [3] Mid-grey, [4] Section title bckgnd, "
    "[5] Section key row bckgnd, [6] Top name text, [7] Top Name bckgnd, [8] Inter-row "
    "separator, [9] List odd-row bkgnd, [10] List even-row bkgnd, [11] List Header row bkgnd, "
    "[12] Pale pink , [13] Pale blue, [14] Pale yellow, [15] Pale green}\n";

TEST(RtfPrologue, EachOrientationIsExact)
{
    const std::string head =
        "{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\n" +
        std::string(DefaultColourTable) + std::string(ColourComment);
    // Sizes are in twips, 1/1440 inch: 11905 by 16837 is A4, and 1134 is a margin of 2 cm.
    // Orientation 2 swaps height and width and adds \landscape.
    EXPECT_EQ(BuildRtfPrologue(Settings(), 1),
              head + "\\paperh16837\\paperw11905\\margl1134\\margr1134\\margt1134\\margb1134"
                     "\\deflang1033 \\plain \\fs20\n");
    EXPECT_EQ(BuildRtfPrologue(Settings(), 2),
              head + "\\paperh11905\\paperw16837\\margl1134\\margr1134\\margt1134\\margb1134"
                     "\\deflang1033 \\landscape \\plain \\fs20\n");
    // Other orientation numbers get no page setup, just the tables and the legend.
    EXPECT_EQ(BuildRtfPrologue(Settings(), 0), head);
    EXPECT_EQ(BuildRtfPrologue(Settings(), 3), head);
}

TEST(RtfPrologue, SchemeColoursGoToTheirNumbers)
{
    ReportSettings settings = Settings();
    settings.NameTextColour = 0x010203;     // colour 6: red 3, green 2, blue 1
    settings.SectionTitleColour = 0x0A0B0C; // colour 4
    settings.ListHeaderColour = 0x000000;   // colour 11
    settings.UpdateSchemeRgb();
    const std::string prologue = BuildRtfPrologue(settings, 1);
    // Red is the lowest byte, so 0x0A0B0C becomes red 12, green 11, blue 10. The unchanged key row
    // colour between the two shows that the numbers do not shift.
    EXPECT_NE(prologue.find("\\red127\\green127\\blue127;\\red12\\green11\\blue10;"
                            "\\red240\\green248\\blue255;\\red3\\green2\\blue1;"),
              std::string::npos)
        << prologue;
    EXPECT_NE(prologue.find("\\red245\\green245\\blue245;\\red0\\green0\\blue0;"
                            "\\red255\\green170\\blue170;"),
              std::string::npos)
        << prologue;
}

TEST(RtfPrologue, FontNameIsEscapedAndASemicolonFallsBack)
{
    EXPECT_NE(BuildRtfPrologue(Settings("My {Odd} \\Font"), 1)
                  .find("\\fcharset0 My \\{Odd\\} \\\\Font;}}"),
              std::string::npos);
    // A semicolon ends an entry in the RTF font table, so a name containing one is replaced by the
    // default font.
    EXPECT_NE(BuildRtfPrologue(Settings("Bad;Font"), 1).find("\\fcharset0 Verdana;}}"),
              std::string::npos);
}

TEST(RtfWriter, TitleSubTitleRowsAndFootersAreExact)
{
    RtfWriter writer(Settings(), 1);
    // The constructor has already written the prologue, so the comparison starts after it.
    const size_t start = writer.Document().size();
    writer.Title("Index {1}");
    // An empty subtitle writes nothing, not even an empty paragraph.
    writer.SubTitle("");
    writer.SubTitle("My Tree");
    writer.BodyStart();
    writer.TableComment("Chronology Table");
    // The numbers are right edges measured from the start of the row, not cell widths: the second
    // cell runs from 4815 to 9630.
    const RtfCell header[] = {{"Name", 4815}, {"Born", 9630, RtfAlign::Right}};
    writer.ListHeaderRow(header);
    writer.StartListRows();
    const RtfCell row[] = {{"Ann", 4815}, {"1900", 9630, RtfAlign::Right}};
    writer.ListDataRow(row);
    writer.ListDataRow(row);
    // Rows alternate between colours 9 and 10, beginning with 9 unless told otherwise. After two
    // rows 9 would be next; the argument makes it 10.
    writer.StartListRows(10);
    writer.ListDataRow(row);
    const std::string margins = "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28"
                                "\\trpaddfr3\\trpaddr28\n";
    // Only header cells have a top border. Data cells draw just their lower line, which also
    // separates them from the next row.
    const std::string headerCell =
        "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat11";
    const auto dataRow = [&](int shade) {
        const std::string cell =
            "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat" + std::to_string(shade);
        return "\\trowd" + margins + cell + "\\cellx4815" + cell + "\\cellx9630\n" +
               "\\pard\\intbl\\fs18 \\ql{Ann}\\cell\n\\pard\\intbl\\fs18 "
               "\\qr{1900}\\cell\n\\row\\pard\\plain\n";
    };
    const std::string expected =
        "\\pard\\plain\\fs28{\\b Index \\{1\\}\\b0}\\fs20\\par \\par \\pard\\plain\n"
        "\\pard\\plain\\fs24{\\b My Tree\\b0}\\fs18\\par \\par \\pard\\plain\n"
        "\\pard\\plain\\fs18\n"
        "{\\*\\nevracomment Chronology Table}\n"
        "\\trowd\\trhdr" +
        margins + headerCell + "\\cellx4815" + headerCell + "\\cellx9630\n" +
        "\\pard\\intbl\\fs18 \\ql{\\b Name\\b0}\\cell\n\\pard\\intbl\\fs18 \\qr{\\b "
        "Born\\b0}\\cell\n"
        "\\row\\pard\\plain\n" +
        dataRow(9) + dataRow(10) + dataRow(10);
    EXPECT_EQ(writer.Document().substr(start), expected);
}

TEST(RtfWriter, FooterFormsAreExact)
{
    struct Case
    {
        int orientation;
        RtfFooterKind kind;
        std::string_view researcher;
        std::string expected;
    };
    // The right tab stands at the usable width, 9630 or 14560, and the centre tab for the page
    // number at half of it, 4815 or 7280. Without a page number the centre tab is dropped, so that
    // a single \tab still takes the researcher to the right edge. An empty researcher prints as
    // three dashes.
    const Case cases[] = {
        {1, RtfFooterKind::WithPageNumber, "Jo {Smith}",
         "\\par {\\footer \\pard\\plain\\fs16 \\tqc\\tx4815\\tqr\\tx9630{Printed: {5 March "
         "2024}\\tab {Page: {\\field{\\*\\fldinst {PAGE  }}}}\\tab Researcher: "
         "{\\field{\\*\\fldinst "
         "Researcher}{\\fldrslt Jo \\{Smith\\}}}}\\par\\pard\\plain\\fs20}\n"},
        {2, RtfFooterKind::WithPageNumber, "",
         "\\par {\\footer \\pard\\plain\\fs16 \\tqc\\tx7280\\tqr\\tx14560{Printed: {5 March "
         "2024}\\tab {Page: {\\field{\\*\\fldinst {PAGE  }}}}\\tab Researcher: "
         "{\\field{\\*\\fldinst "
         "Researcher}{\\fldrslt ---}}}\\par\\pard\\plain\\fs20}\n"},
        {1, RtfFooterKind::WithoutPageNumber, "Jo",
         "\\par {\\footer \\pard\\plain\\fs16 \\tqr\\tx9630{Printed: {5 March 2024}\\tab "
         "Researcher: {\\field{\\*\\fldinst Researcher}{\\fldrslt "
         "Jo}}}\\par\\pard\\plain\\fs20}\n"},
    };
    for (const Case& c : cases) {
        RtfWriter writer(Settings(), c.orientation);
        const size_t start = writer.Document().size();
        writer.Footer("5 March 2024", c.researcher, c.kind);
        EXPECT_EQ(writer.Document().substr(start), c.expected);
        // The footer closes its own groups, but the brace that opened the document stays open
        // until End, so the balance can be checked only now.
        writer.End();
        EXPECT_TRUE(test::RtfBracesBalance(writer.Document()));
    }
}

TEST(RtfWriter, LookedUpWordsAreTextNotFormats)
{
    // As a printf format this word would lose its %s, and unescaped it would upset the braces. It
    // has to come out as plain text.
    SetGeneralStr("STR_PRINTED", "%s {x}\\");
    RtfWriter writer(Settings(), 1);
    writer.Footer("today", "me");
    writer.End();
    // The word tables outlive the writer, so they are reset for the tests that follow.
    ResetTextTables();
    EXPECT_NE(writer.Document().find("{%s \\{x\\}\\\\: {today}"), std::string::npos)
        << writer.Document();
    EXPECT_TRUE(test::RtfBracesBalance(writer.Document()));
}

TEST(RtfWriter, AbortedDocumentEndsWithTheIncompleteLineAndStaysBalanced)
{
    RtfWriter writer(Settings(), 1);
    writer.Title("T");
    writer.End(true);
    const std::string& doc = writer.Document();
    EXPECT_NE(doc.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))), std::string::npos);
    // The incomplete line has to go inside the document: the closing brace still comes last.
    EXPECT_EQ(doc.substr(doc.size() - 2), "}\n");
    EXPECT_TRUE(test::RtfBracesBalance(doc));
}

TEST(RtfWriter, BracesBalanceForAnyInsertedText)
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(20240305);
    // Bytes are drawn one at a time, so besides RTF's own special characters a text can hold
    // broken UTF-8, such as C3 without its A9. Lengths run from 0 to 23, so empty texts occur too.
    const std::string alphabet = "{}\\;\"\n\f ab\xC3\xA9\xE2\x82\xAC";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        // The font name is random as well. The remainders by 2, 3 and 5 mix orientation, footer
        // form and abort, so every combination comes up within 30 rounds; round 0 is portrait,
        // without page number, and aborted.
        RtfWriter writer(Settings(text), 1 + round % 2);
        writer.Title(text);
        writer.SubTitle(text);
        writer.BodyStart();
        writer.TableComment(text);
        writer.SectionTitle(text);
        writer.Paragraph(text);
        const RtfCell cells[] = {{text, 4000}, {text, 9630}};
        writer.ListHeaderRow(cells);
        writer.ListDataRow(cells);
        writer.SummaryKeyRow(cells);
        writer.Footer(text, text,
                      round % 3 == 0 ? RtfFooterKind::WithoutPageNumber
                                     : RtfFooterKind::WithPageNumber);
        writer.End(round % 5 == 0);
        ASSERT_TRUE(test::RtfBracesBalance(writer.Document())) << text;
    }
}

// A database name with braces, a backslash and accented letters comes out
// as the same text through a real RTF reader.
TEST(RtfWriter, SkeletonDocumentReadsBackThroughUnrtf)
{
    const std::string name = "Ma {base} \\ Kr\xC3\xA4mer & \xC3\x89lo\xC3\xAFse";
    RtfWriter writer(Settings(), 1);
    writer.Title("Family Index");
    writer.SubTitle(name);
    writer.BodyStart();
    const RtfCell cells[] = {{"Cell {one}", 4815}, {"Cell \\two", 9630}};
    writer.ListHeaderRow(cells);
    writer.ListDataRow(cells);
    writer.Footer("5 March 2024", "Ren\xC3\xA9");
    writer.End();
    std::string visible;
    // The searches below mean nothing without the reader's output, so a failure stops the test
    // here.
    ASSERT_TRUE(test::UnrtfVisibleText(writer.Document(), visible));
    EXPECT_NE(visible.find("Family Index"), std::string::npos) << visible;
    EXPECT_NE(visible.find(name), std::string::npos) << visible;
    EXPECT_NE(visible.find("Cell {one}"), std::string::npos) << visible;
    EXPECT_NE(visible.find("Cell \\two"), std::string::npos) << visible;
}

// Group bars start the shading again; headings, spacer cells, extra cell
// words and row padding come out exactly as asked.
TEST(RtfWriter, GroupBarsHeadingsSpacersAndPaddingAreExact)
{
    RtfWriter writer(Settings(), RtfLandscape);
    const size_t start = writer.Document().size();
    RtfCell spacer{"", 600};
    // A spacer keeps its place in the row, with an edge and an empty \cell, but gets no border and
    // no shade.
    spacer.Spacer = true;
    RtfCell padded{"b", 9000};
    // Extra words go in front of the border and shade words of their own cell and leave the other
    // cells alone.
    padded.Words = "\\clpadfr3\\clpadr142";
    const RtfCell cells[] = {{"a", 500}, spacer, padded};
    writer.StartListRows();
    writer.ListDataRow(cells);
    writer.ListDataRow(cells);
    writer.GroupBar("Place {x}");
    writer.SetRowPadding({56, 142});
    writer.ListDataRow(cells);
    writer.SectionHeading("Part \\2");
    const std::string row9 =
        "\\trowd\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3"
        "\\trpaddr28\n\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx500\\cellx600"
        "\\clpadfr3\\clpadr142\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx9000\n"
        "\\pard\\intbl\\fs18 \\ql{a}\\cell\n\\pard\\intbl\\fs18 \\ql{}\\cell\n"
        "\\pard\\intbl\\fs18 \\ql{b}\\cell\n\\row\\pard\\plain\n";
    std::string row10 = row9;
    // Two cells of the row are shaded, hence the loop. It ends because clcbpat10 does not contain
    // clcbpat9.
    for (size_t at; (at = row10.find("clcbpat9")) != std::string::npos;)
        row10.replace(at, 8, "clcbpat10");
    std::string padded9 = row9;
    // The pair is left and right padding, 56 and 142; top and bottom stay at 28.
    padded9.replace(padded9.find("trpaddl28"), 9, "trpaddl56");
    padded9.replace(padded9.find("trpaddr28"), 9, "trpaddr142");
    EXPECT_EQ(writer.Document().substr(start),
              row9 + row10 +
                  "\\ltrpar\\tqr\\tx14560\\fs20\\fi28\\cbpat5\\cb5\\brdrb\\brdrs\\brdrw10"
                  "\\brdrcf8{Place \\{x\\}}\\tab\\par \\pard\\plain\\fs18\n" +
                  padded9 + "\\ltrpar\\fs20{\\b Part \\\\2\\b0 }\\par \\par \\pard\\plain\\fs18\n");
}

// A writer with an output hands on pieces once they pass the piece size;
// the pieces and the rest make the document built in memory.
TEST(RtfWriter, StreamedPiecesMakeTheSameDocument)
{
    // Both writers get the same calls, so their texts can be compared. Take returns what has not
    // been handed to an output, which without an output is the whole document.
    const auto build = [](RtfWriter& writer) {
        writer.Title("Streamed {list}");
        writer.StartListRows();
        for (int i = 0; i < 300; ++i) {
            const std::string text = "row " + std::to_string(i);
            const RtfCell cells[] = {{text, 4000}, {"x", 9630}};
            writer.ListDataRow(cells);
        }
        writer.Footer("today", "me");
        writer.End();
        return writer.Take();
    };
    RtfWriter whole(Settings(), RtfPortrait);
    const std::string expected = build(whole);

    std::vector<std::string> pieces;
    RtfWriter streaming(Settings(), RtfPortrait);
    // The prologue is already in the writer at this point, so it goes out as part of the first
    // piece.
    streaming.StreamTo(
        [&](std::string_view piece) {
            // The piece is copied into a string because the view need not stay valid after the
            // call.
            pieces.emplace_back(piece);
            return true;
        },
        4096);
    const std::string rest = build(streaming);
    ASSERT_GT(pieces.size(), 5u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_GE(piece.size(), 4096u);
        // A piece is sent whole once 4096 bytes are reached, so it runs over by whatever the last
        // write added, here less than 400 bytes.
        EXPECT_LT(piece.size(), 4096u + 400u);
        joined += piece;
    }
    EXPECT_EQ(joined + rest, expected);
    EXPECT_FALSE(streaming.OutputFailed());

    // An output that fails is not called again; the writer says so.
    int calls = 0;
    RtfWriter failing(Settings(), RtfPortrait);
    failing.StreamTo(
        [&](std::string_view) {
            ++calls;
            return false;
        },
        4096);
    // The remaining rows are still written after the failure and the calls return as usual;
    // OutputFailed is how the caller finds out.
    build(failing);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failing.OutputFailed());
}

TEST(CommaTextToSet, SplitsByTheCommaTextRules)
{
    struct Case
    {
        std::string_view text;
        std::vector<std::string> items;
    };
    // Commas and blanks both separate items, but a blank after a comma adds no empty one. Inside
    // quotes a doubled quote stands for one, and an unclosed quote runs to the end of the text. A
    // trailing comma leaves an empty last item, while blank text has no items at all.
    const Case cases[] = {
        {"one,two, three", {"one", "two", "three"}},
        {"\"a b, c\",d", {"a b, c", "d"}},
        {"two words", {"two", "words"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"  \t a  ", {"a"}},
        {"\"open", {"open"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
    }

    // Empty text leaves the set as it was; other text replaces its contents, so old is gone
    // afterwards. Mr,mr, Mr gives two members, because the repeated Mr merges while case still
    // counts.
    std::set<std::string> set = {"old"};
    EXPECT_TRUE(CommaTextToSet(set, ""));
    EXPECT_EQ(set, std::set<std::string>{"old"});
    EXPECT_TRUE(CommaTextToSet(set, "Mr,mr, Mr"));
    EXPECT_EQ(set, (std::set<std::string>{"Mr", "mr"}));
}

} // namespace
} // namespace kestrin
