/*
 * Checks the text of GEDCOM lines built from a level, an optional id, a tag and a value. The early
 * tests compare single lines and cut points with exact strings; later ones split the output with
 * WrittenLines and measure it, or feed it to ReadGedcomTagTree and rejoin the pieces with
 * JoinContinuedValue. Two rules run through the cases: a line with its CR LF takes at most 255
 * units, characters or UTF-8 bytes as the caller asks, and the pieces must join back to the value.
 * The tests share no state, so their order does not matter.
 */
#include "exchange/gedcom_line_writer.h"

#include "exchange/gedcom_tag_tree.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin {
namespace {

// Returns the lines without their CR LF, which is why callers add 2 before comparing a size with
// 255. Empty text gives an empty vector.
std::vector<std::string> WrittenLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        // EXPECT_NE only records the failure and goes on. Without this break, npos + 2 would wrap
        // round to 1 and the loop would start over near the front of the text.
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST(GedcomLineWriter, FormatsOneLine)
{
    EXPECT_EQ(FormatGedcomLine(0, "@I12@", "INDI", ""), "0 @I12@ INDI\r\n");
    EXPECT_EQ(FormatGedcomLine(1, "", "SEX", "F"), "1 SEX F\r\n");
    // The pointer goes in the tag's place, since a value has its @ signs doubled, as the next case
    // shows, and "@F3@" would no longer be a pointer.
    EXPECT_EQ(FormatGedcomLine(1, "FAMC", "@F3@", ""), "1 FAMC @F3@\r\n");
    EXPECT_EQ(FormatGedcomLine(1, "", "NOTE", "mail@home"), "1 NOTE mail@@home\r\n");
    EXPECT_EQ(FormatGedcomLine(2, "", "DATE", "@#DJULIAN@ 1 JAN 1700"),
              "2 DATE @#DJULIAN@ 1 JAN 1700\r\n");
    EXPECT_EQ(FormatGedcomLine(12, "", "", ""), "12\r\n");
    // A line break in a single-line value must not start a line of its own.
    EXPECT_EQ(FormatGedcomLine(1, "", "PLAC", "Town\r\n0 @I9@ INDI"),
              "1 PLAC Town 0 @@I9@@ INDI\r\n");
}

TEST(GedcomLineWriter, CutsAtTheBudget)
{
    struct Case
    {
        int level;
        // An empty id and no id write the same text but are budgeted differently: an empty one
        // still costs the blank that would follow it.
        std::optional<std::string_view> xref;
        size_t length;
        size_t firstPiece;        // characters on the first line
        const char* continuation; // start of the second line, or "" for none
    };
    // A line holds 255 - 2 = 253 characters before its CR LF, and the first piece gets what the
    // prefix leaves. "10 NOTE " takes 8, leaving 245; "0 @N123@ NOTE " takes 14, leaving 239.
    const Case cases[] = {
        {1, "", 245, 245, ""}, // repository NOTE: prefix 8
        {1, "", 246, 245, "2 CONC "},
        {1, std::nullopt, 246, 246, ""}, // header NOTE: prefix 7
        {1, std::nullopt, 247, 246, "2 CONC "},
        {9, std::nullopt, 600, 246, "10 CONC "},
        {10, std::nullopt, 600, 245, "11 CONC "},
        {0, "@N123@", 600, 239, "1 CONC "},
    };
    for (const auto& c : cases) {
        const std::string value(c.length, 'x');
        const auto lines =
            WrittenLines(FormatGedcomValueLines(true, c.level, c.xref, "NOTE", value));
        ASSERT_FALSE(lines.empty());
        const std::string head = std::to_string(c.level) +
                                 (c.xref && !c.xref->empty() ? " " + std::string(*c.xref) : "") +
                                 " NOTE ";
        EXPECT_EQ(lines[0], head + std::string(c.firstPiece, 'x')) << c.level << " " << c.length;
        if (*c.continuation == 0) {
            EXPECT_EQ(lines.size(), 1u);
            continue;
        }
        ASSERT_GE(lines.size(), 2u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(lines[1].rfind(c.continuation, 0), 0u) << lines[1];
        for (const auto& line : lines)
            EXPECT_LE(line.size() + 2, 255u) << line;
    }
}

TEST(GedcomLineWriter, BreaksLinesWithContAndConc)
{
    EXPECT_EQ(FormatGedcomValueLines(true, 1, "", "NOTE", "a\nb"), "1 NOTE a\r\n2 CONT b\r\n");
    // A break at the very end still gives a CONT line, with no blank after the tag; dropping it
    // would lose the final line break on reading.
    EXPECT_EQ(FormatGedcomValueLines(true, 1, "", "NOTE", "a\n"), "1 NOTE a\r\n2 CONT\r\n");
    EXPECT_EQ(FormatGedcomValueLines(true, 1, "", "NOTE", "a\r\n\r\nb"),
              "1 NOTE a\r\n2 CONT\r\n2 CONT b\r\n");
    const std::string longLine(300, 'y');
    EXPECT_EQ(FormatGedcomValueLines(true, 1, "", "NOTE", "a\n" + longLine + "\nb"),
              "1 NOTE a\r\n2 CONT " + std::string(246, 'y') + "\r\n2 CONC " + std::string(54, 'y') +
                  "\r\n2 CONT b\r\n");
    // Blanks stay off both sides of a cut.
    const std::string words = std::string(244, 'w') + " next";
    // The budget of 245 would end the first line on the blank after the 244 w. The cut moves back
    // one letter, to 243, so that the blank sits inside the second line.
    EXPECT_EQ(FormatGedcomValueLines(true, 1, "", "NOTE", words),
              "1 NOTE " + std::string(243, 'w') + "\r\n2 CONC w next\r\n");
    // A TYPE with a line break keeps its text on one line.
    EXPECT_EQ(FormatGedcomValueLines(false, 2, "", "TYPE", "Census\nof 1900"),
              "2 TYPE Census of 1900\r\n");
}

TEST(GedcomLineWriter, DoubledAtSignsCountTwiceAndStayTogether)
{
    // 240 letters then 10 "@": 260 bytes written, more than fits.
    const std::string value = std::string(240, 'x') + std::string(10, '@');
    const std::string out = FormatGedcomValueLines(true, 1, "", "NOTE", value);
    for (const auto& line : WrittenLines(out)) {
        EXPECT_LE(line.size() + 2, 255u) << line;
        const size_t at = line.find('@');
        if (at != std::string::npos) {
            // The @ signs end the value, so from the first one on a line holds nothing else, and
            // an odd count means a split pair. With a budget of 245, 240 letters leave room for
            // two pairs and one spare byte.
            EXPECT_EQ((line.size() - at) % 2, 0u)
                << "a cut between the two signs of a doubled @: " << line;
        }
    }
    // Calendar escapes on DATE lines are not doubled.
    EXPECT_EQ(FormatGedcomValueLines(true, 2, std::nullopt, "DATE", "@#DJULIAN@ 1 JAN 1700"),
              "2 DATE @#DJULIAN@ 1 JAN 1700\r\n");
}

TEST(GedcomLineWriter, RunsOfBlanksEnd)
{
    const std::string value = "a" + std::string(300, ' ') + "b";
    const std::string out = FormatGedcomValueLines(true, 1, "", "NOTE", value);
    for (const auto& line : WrittenLines(out))
        EXPECT_LE(line.size() + 2, 255u);
    // The NOTE is at level 1, so it needs a level 0 record above it to be read; FirstChild then
    // gives the NOTE. The run of 300 blanks is longer than a line, so no cut inside it can have
    // letters on both sides, yet the value must come back whole.
    const GedcomReadResult read = ReadGedcomTagTree("0 @N1@ NOTE\r\n" + out);
    ASSERT_TRUE(read.Tree);
    EXPECT_EQ(JoinContinuedValue(read.Tree->First().FirstChild(), "\n"), value);
    const std::string blanks(600, ' ');
    EXPECT_FALSE(FormatGedcomValueLines(true, 1, "", "NOTE", blanks).empty());
}

TEST(GedcomLineWriter, CountsUtf8BytesWhenAsked)
{
    std::string value;
    for (int i = 0; i < 200; ++i)
        value += "\xC3\xA9"; // é
    // 200 characters fit in the 245 allowed, though they take 400 bytes.
    EXPECT_EQ(WrittenLines(FormatGedcomValueLines(true, 1, "", "NOTE", value)).size(), 1u);
    const auto lines = WrittenLines(
        FormatGedcomValueLines(true, 1, "", "NOTE", value, GedcomLengthUnit::Utf8Bytes));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size() + 2, 255u);
    EXPECT_EQ(lines[0].size(), 7u + 244u); // 122 characters, none cut in two
}

// Whatever the text, what the writer makes the reader gives back, except
// blanks at the end of a line of text, which GEDCOM cannot keep.
TEST(GedcomLineWriter, RoundTripsRandomTextsThroughTheReader)
{
    // A fixed seed gives the same texts on each run, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 random(12345);
    const std::string_view alphabet[] = {"a", "b", " ", " ", "@", "\n", "\xC3\xA9", "\xE2\x82\xAC",
                                         "x"};
    for (int round = 0; round < 400; ++round) {
        std::string value;
        const int length = int(random() % 900);
        for (int i = 0; i < length; ++i)
            value += alphabet[random() % std::size(alphabet)];
        std::string expected;
        // Builds the expected text line by line, taking the blanks off each line's end: "a \nb "
        // becomes "a\nb". The last line has no break after it, so the loop leaves before adding
        // one.
        for (size_t pos = 0;;) {
            size_t end = value.find('\n', pos);
            std::string line =
                value.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            expected += line;
            if (end == std::string::npos)
                break;
            expected += '\n';
            pos = end + 1;
        }
        const bool bytes = round % 2 == 1;
        const std::string out = FormatGedcomValueLines(true, 1, "", "NOTE", value,
                                                       bytes ? GedcomLengthUnit::Utf8Bytes
                                                             : GedcomLengthUnit::Characters);
        for (const auto& line : WrittenLines(out)) {
            // Sizes are checked only in the byte rounds, because size() counts bytes and a line
            // within the limit in characters may take up to three times as many here.
            if (bytes) {
                EXPECT_LE(line.size() + 2, 255u);
            }
        }
        const GedcomReadResult read = ReadGedcomTagTree("0 @S1@ SOUR\r\n" + out);
        ASSERT_TRUE(read.Tree);
        ASSERT_EQ(JoinContinuedValue(read.Tree->First().FirstChild(), "\n"), expected)
            << "round " << round;
    }
}

} // namespace
} // namespace kestrin
