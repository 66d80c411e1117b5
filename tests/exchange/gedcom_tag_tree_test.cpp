/*
 * Checks the way from GEDCOM bytes to a tag tree: probing, decoding, line splitting, tree building
 * and lookup. A typical tree test hands a text to ReadGedcomTagTree, makes sure that result.Tree
 * is set, and then walks or searches from its First() node; Dump turns a whole tree into text so
 * that two trees compare as strings. Two tests hold one path against another: the builder against
 * the line splitter, and several threads against one. The tests that open shared samples need the
 * gedcom folder below KESTRIN_TESTDATA_DIR.
 */
#include "exchange/gedcom_tag_tree.h"
#include "text/xml_chars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace kestrin {
namespace {

TEST(GedcomLineSplit, SplitsLevelLabelTagPointerAndValue)
{
    struct Case
    {
        const char* line;
        // -1 stands for a line with no usable level, as in "HEAD" or "-1 X". GedcomLevelTooDeep
        // marks 100 and above, even a number of twenty digits that no int32_t could hold. Leading
        // zeros do not count: 0000099 is level 99.
        int32_t level;
        const char* xref;
        const char* tag;
        const char* pointer;
        const char* value;
    };
    // Labels, tags and pointers come out in upper case. The single blank after the tag is a
    // separator, so "1 NAME  Mary" keeps its second blank in the value; a tab in that place is no
    // separator and stays in front of the value. Blanks and tabs at the end are cut. A doubled @
    // in a value becomes one, so "@@@@" gives "@@".
    const Case cases[] = {
        {"1 SEX M", 1, "", "SEX", "", "M"},
        {"1 NAME  Mary", 1, "", "NAME", "", " Mary"},
        {"2 CONT", 2, "", "CONT", "", ""},
        {"1 NOTE a@@b", 1, "", "NOTE", "", "a@b"},
        {"0 @i1@ indi", 0, "@I1@", "INDI", "", ""},
        {"0 @@ INDI", 0, "", "@@", "", "INDI"},
        {"1 FAMC @f3@", 1, "", "FAMC", "@F3@", ""},
        {"1 NOTE @N7@ see above", 1, "", "NOTE", "@N7@", "see above"},
        {"1 NOTE @ home", 1, "", "NOTE", "", "@ home"},
        {"HEAD", -1, "", "", "", ""},
        {"0", 0, "", "", "", ""},
        {"0 @N1@", 0, "@N1@", "", "", ""},
        {"1\tNAME\tJohn /Smith/  \t", 1, "", "NAME", "", "\tJohn /Smith/"},
        {"0000099 X", 99, "", "X", "", ""},
        {"100 X", GedcomLevelTooDeep, "", "X", "", ""},
        {"99999999999999999999 X", GedcomLevelTooDeep, "", "X", "", ""},
        {"-1 X", -1, "", "X", "", ""},
        // Only a leading @...@ token is a pointer.
        {"1 NOTE @N1@ mail a@b.org", 1, "", "NOTE", "@N1@", "mail a@b.org"},
        {"1 NOTE mail@@home and @@x@@", 1, "", "NOTE", "", "mail@home and @x@"},
        {"1 NOTE @@home", 1, "", "NOTE", "", "@home"},
        {"1 NOTE @@ruby@@", 1, "", "NOTE", "", "@ruby@"},
        {"2 DATE @#DJULIAN@ 1 JAN 1700", 2, "", "DATE", "", "@#DJULIAN@ 1 JAN 1700"},
        {"1 NOTE @a@b@ c", 1, "", "NOTE", "", "@a@b@ c"},
        {"1 NOTE @@@@", 1, "", "NOTE", "", "@@"},
    };
    for (const auto& c : cases) {
        const GedcomLine line = SplitGedcomLine(c.line);
        EXPECT_EQ(line.Level, c.level) << c.line;
        EXPECT_EQ(line.Xref, c.xref) << c.line;
        EXPECT_EQ(line.Tag, c.tag) << c.line;
        EXPECT_EQ(line.Pointer, c.pointer) << c.line;
        EXPECT_EQ(line.Value, c.value) << c.line;
    }
}

TEST(GedcomProbe, ReportsMarkAndTerminatorAndRewinds)
{
    struct Case
    {
        // A std::string with an explicit length, because the UTF-16 cases hold a NUL byte at which
        // a plain C string would end.
        std::string bytes;
        // 0 means no mark, 1 the UTF-8 mark, and 2 a UTF-16 mark of either byte order.
        int mark;
        char terminator;
    };
    // CR LF is reported as '\r', just like a lone CR, so the terminator alone does not tell the
    // two apart. '\n' is also the answer when no line end is found, as for the empty stream.
    const Case cases[] = {
        {"0 HEAD\r\n1 CHAR ANSI\r\n", 0, '\r'},
        {"0 HEAD\n1 CHAR ANSI\n", 0, '\n'},
        {"0 HEAD\r1 CHAR ANSI\r", 0, '\r'},
        {"\xEF\xBB\xBF"
         "0 HEAD\n",
         1, '\n'},
        {std::string("\xFF\xFE"
                     "0\0",
                     4),
         2, '\n'},
        {std::string("\xFE\xFF\0"
                     "0",
                     4),
         2, '\n'},
        {std::string(300, 'x') + "\r\n", 0, '\n'}, // no LF within the first 255 bytes
        {"", 0, '\n'},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.bytes);
        const GedcomProbeResult probe = ProbeGedcomFile(stream);
        EXPECT_EQ(probe.ByteOrderMark, c.mark) << c.bytes;
        EXPECT_EQ(probe.LineTerminator, c.terminator) << c.bytes;
        // The caller reads the same stream again from its start. For a short or empty stream the
        // probe runs into the end, so it must clear the stream's state as well as seek back.
        EXPECT_EQ(stream.tellg(), 0);
        EXPECT_TRUE(stream.good());
    }
}

// Writes one text line for each node as number:level xref|tag|pointer|value, and an empty string
// for a null handle. Start it at a tree's First(): from a nested node the climb through Parent()
// would go on into the siblings of its ancestors.
std::string Dump(TagNode first)
{
    std::string out;
    // Document order through the handles' own links.
    TagNode node = first;
    while (node) {
        out += std::to_string(node.LineNumber()) + ":" + std::to_string(node.Level()) + " " +
               std::string(node.Xref()) + "|" + std::string(node.Tag()) + "|" +
               std::string(node.Pointer()) + "|" + std::string(node.Value()) + "\n";
        if (node.FirstChild()) {
            node = node.FirstChild();
            continue;
        }
        while (node && !node.NextSibling())
            node = node.Parent();
        if (node)
            node = node.NextSibling();
    }
    return out;
}

TEST(GedcomTagTree, BuildsTreeByLevelsAndCountsBlankLines)
{
    const std::string file =
        "0 HEAD\n1 SOUR X\n2 VERS 1\n\n  \n0 @I1@ INDI\n1 NAME A /B/\n2 GIVN A\n"
        "1 SEX F\n0 TRLR";
    const GedcomReadResult result = ReadGedcomTagTree(file);
    ASSERT_TRUE(result.Tree);
    EXPECT_EQ(Dump(result.Tree->First()),
              "1:0 |HEAD||\n2:1 |SOUR||X\n3:2 |VERS||1\n6:0 @I1@|INDI||\n"
              "7:1 |NAME||A /B/\n8:2 |GIVN||A\n9:1 |SEX||F\n10:0 |TRLR||\n");
    EXPECT_EQ(result.Tree->NodeCount(), 8u);
    // The search goes below the nodes of its chain and on to later records: it starts at HEAD and
    // finds SEX under the second record.
    const TagNode sex = FindTagInTree(result.Tree->First(), "SEX");
    ASSERT_TRUE(sex);
    EXPECT_EQ(sex.Parent().Xref(), "@I1@");
}

TEST(GedcomTagTree, NodesAgreeWithTheLineSplitter)
{
    // Most lines take a short way through the tree builder; these lines sit
    // on both sides of its edges (tag lengths, blanks, "@", level digits,
    // line and text ends) and must come out as the line splitter has them.
    const std::vector<std::string> lines = {
        "0 @i1@ indi",
        "1 NAME John /Smith/",
        "2 GIVN John",
        "1 name  Mary",
        "1 NAME\tJohn /Smith/  \t",
        "1 SEX M",
        "1 BIRT",
        "1 BIRT ",
        "1 B",
        "1 b x",
        "1 AbCdEfGh value",
        "1 ABCDEFGH",
        "1 abcdefghi value",
        "1 _MARNM x",
        "1 _PRIMARY Y",
        "1 _LONGERTAG9 z",
        "1 TAG\tvalue",
        "1 TAG  value",
        "1 FAMC @f3@",
        "1 FAMC\t@F3@",
        "1 NOTE @N7@ see above",
        "1 NOTE @N7@\tsee",
        "1 NOTE @@home",
        "1 NOTE a@@b @@",
        "1 NOTE @ home",
        "1 NOTE mail a@b.org",
        "01 NOTE two-digit level",
        "1  NOTE two blanks",
        "1 NOTE \x01"
        "control",
        "1 N\xC3\x89"
        "E accented tag",
        "1 z\xC3\xA9 x",
        "0 @N1@",
        "0 @N2@ NOTE",
        "1 CONC  lead",
        "1 CONT",
        "1 CONT x",
        "0 TRLR",
    };
    // Each line end with the number of lines it ends (blank ones included).
    const std::vector<std::pair<std::string, int32_t>> ends = {
        {"\n", 1}, {"\r\n", 1}, {"\r", 1}, {"\n\n", 2}, {"\r\n  \r\n", 2}, {"\r\r\n", 2}};
    for (size_t last = 0; last < lines.size(); ++last) {
        // The file ends, unterminated, at each line in turn, so that every
        // kind of line is also read close to the end of the text.
        std::string file;
        std::vector<std::pair<std::string, int32_t>> expected;
        int32_t lineNumber = 1;
        for (size_t i = 0; i <= last; ++i) {
            expected.emplace_back(lines[i], lineNumber);
            file += lines[i];
            if (i < last) {
                file += ends[i % ends.size()].first;
                lineNumber += ends[i % ends.size()].second;
            }
        }
        const GedcomReadResult result = ReadGedcomTagTree(file);
        ASSERT_TRUE(result.Tree) << last;
        size_t index = 0;
        // The list begins at level 0 and never goes more than one level deeper at a step, so
        // document order is list order. The loop header also adds to index on the continue below,
        // which keeps index in step with the nodes on the way down.
        for (TagNode node = result.Tree->First(); node; ++index) {
            // Stops the test before expected is read past its end if the tree has a node too many.
            ASSERT_LT(index, expected.size()) << last;
            const auto& [text, number] = expected[index];
            // The tree's text has no control characters left.
            const GedcomLine line = SplitGedcomLine(WithoutNonXmlChars(text));
            EXPECT_EQ(node.Level(), line.Level) << text;
            EXPECT_EQ(node.Xref(), line.Xref) << text;
            EXPECT_EQ(node.Tag(), line.Tag) << text;
            EXPECT_EQ(node.Pointer(), line.Pointer) << text;
            EXPECT_EQ(node.Value(), line.Value) << text;
            // Value has lost its blanks at the end, RawValue still has them; both must match the
            // splitter.
            EXPECT_EQ(node.RawValue(), line.RawValue) << text;
            EXPECT_EQ(node.LineNumber(), number) << text;
            // An id of 0 means that the tree does not know the tag. A line with only a label, such
            // as "0 @N1@", has an empty tag and must give 0; the other tags must be known.
            EXPECT_EQ(result.Tree->FindTagId(line.Tag) != 0, !line.Tag.empty()) << text;
            if (node.FirstChild()) {
                // The climb below depends on this link: a wrong parent would skip nodes or visit
                // them twice.
                EXPECT_EQ(node.FirstChild().Parent(), node) << text;
                node = node.FirstChild();
                continue;
            }
            while (node && !node.NextSibling())
                node = node.Parent();
            if (node)
                node = node.NextSibling();
        }
        // The loop also ends early when nodes are missing at the end of the tree, and only this
        // count shows it.
        EXPECT_EQ(index, expected.size()) << last;
    }
}

TEST(GedcomTagTree, LineEndsGiveTheSameTree)
{
    const std::string lf = "0 HEAD\n1 CHAR ANSI\n0 @N1@ NOTE a\n1 CONT b\n0 TRLR\n";
    std::string crlf, cr;
    for (const char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    // Dump returns a string of its own, so the result of each read may go away at the end of its
    // statement. Line numbers are part of that string, so a CR LF counted as two line ends would
    // show up here.
    const std::string expected = Dump(ReadGedcomTagTree(lf).Tree->First());
    EXPECT_EQ(Dump(ReadGedcomTagTree(crlf).Tree->First()), expected);
    EXPECT_EQ(Dump(ReadGedcomTagTree(cr).Tree->First()), expected);
}

TEST(GedcomTagTree, FatalErrorsCarryCodeAndLine)
{
    struct Case
    {
        std::string file;
        int code;
        // For a file without any content this is the number of lines read: 0 for the empty text, 3
        // for three blank lines. Otherwise it is the offending line, with blank lines counted.
        int32_t line;
    };
    const Case cases[] = {
        {"", GedcomEofError, 0},
        {"\n\n  \n", GedcomEofError, 3},
        {"0 HEAD\n2 SOUR x\n", GedcomLevelError, 2},
        {"1 HEAD\n2 X\n1 Y\n0 TRLR\n", GedcomLevelError, 4},
        {"0 HEAD\nHEAD\n", GedcomLevelError, 2},
        {"0 HEAD\n1 A\n\n100 B\n", GedcomLevelError, 4},
        {"100 HEAD\n", GedcomLevelError, 1},
        {"0 HEAD\n\n1 NOTE " + std::string(GedcomMaxLineBytes - 6, 'x') + "\n", GedcomLineTooLong,
         3},
    };
    for (const auto& c : cases) {
        const GedcomReadResult result = ReadGedcomTagTree(c.file);
        // A failed read gives no partial tree, only the code and the line.
        EXPECT_FALSE(result.Tree) << c.file;
        EXPECT_EQ(result.ErrorCode, c.code) << c.file;
        EXPECT_EQ(result.ErrorLine, c.line) << c.file;
    }
}

TEST(GedcomTagTree, LongestLineAndUnterminatedLastLineAreRead)
{
    // Together with the seven bytes of "1 NOTE " this makes a line of exactly GedcomMaxLineBytes,
    // the longest that is still accepted.
    const std::string longest(GedcomMaxLineBytes - 7, 'x');
    const GedcomReadResult result = ReadGedcomTagTree("0 HEAD\n1 NOTE " + longest + "\n0 TRLR");
    ASSERT_TRUE(result.Tree);
    EXPECT_EQ(result.Tree->First().FirstChild().Value(), longest);
    EXPECT_EQ(result.Tree->First().NextSibling().Tag(), "TRLR");

    // Lines of every length keep their parts, the pointer and the label too.
    for (const size_t length : {size_t(4095), size_t(65534), size_t(65535), size_t(70000)}) {
        const std::string value(length, 'v');
        const std::string label = "@" + std::string(length, 'L') + "@";
        // Five lines: a labelled NOTE with its CONC, then an INDI with FAMC and NOTE. The long
        // text stands once behind a long label, once behind a pointer, and once before a blank at
        // the line's end.
        const GedcomReadResult tree = ReadGedcomTagTree("0 " + label + " NOTE " + value +
                                                        "\n1 CONC a\n0 @I1@ INDI\n"
                                                        "1 FAMC @F1@ " +
                                                        value + "\n1 NOTE " + value + " \n");
        ASSERT_TRUE(tree.Tree) << length;
        const TagNode note = tree.Tree->First();
        EXPECT_EQ(note.Xref(), label) << length;
        EXPECT_EQ(note.Value(), value) << length;
        EXPECT_EQ(JoinContinuedValue(note, "\n"), value + "a") << length;
        const TagNode famc = note.NextSibling().FirstChild();
        EXPECT_EQ(famc.Pointer(), "@F1@") << length;
        EXPECT_EQ(famc.Value(), value) << length;
        EXPECT_EQ(famc.NextSibling().RawValue(), value + " ") << length;
        EXPECT_EQ(famc.NextSibling().LineNumber(), 5) << length;
    }
}

TEST(GedcomTagTree, DeepNestingAndManyRecordsAreFreedWithoutRecursion)
{
    std::string deep;
    // Levels 0 to 99 make a single chain of 100 nodes that ends at the deepest level a line may
    // have.
    for (int level = 0; level < 100; ++level)
        deep += std::to_string(level) + " X\n";
    GedcomReadResult result = ReadGedcomTagTree(deep);
    ASSERT_TRUE(result.Tree);
    EXPECT_EQ(result.Tree->NodeCount(), 100u);
    // FreeTagTree also resets the pointer it is given, so the caller is not left with a handle to
    // a freed tree.
    FreeTagTree(result.Tree);
    EXPECT_FALSE(result.Tree);

    std::string many;
    // The opposite shape: a chain of 200,000 siblings with one child each, which makes 400,000
    // nodes.
    for (int i = 0; i < 200000; ++i)
        many += "0 @I" + std::to_string(i) + "@ INDI\n1 SEX M\n";
    result = ReadGedcomTagTree(many);
    ASSERT_TRUE(result.Tree);
    EXPECT_EQ(result.Tree->NodeCount(), 400000u);
}

TEST(GedcomTagTree, JoinsContinuationLines)
{
    const std::string file =
        "0 @N1@ NOTE one\n1 CONC two\n1 CONT three\n1 SOUR @S1@\n1 CONT four\n"
        "0 @S1@ SOUR\n1 TITL A long\n2 CONT title\n"
        // Writers that cut at a blank leave it at a line's end or a
        // CONC line's start; it must survive the join.
        "0 @N2@ NOTE cut at \n1 CONC a blank and  \n1 CONC  another\n1 CONT  \n"
        "0 @N3@ NOTE\n1 CONT\n1 CONC x\n1 CONT\n";
    const GedcomReadResult result = ReadGedcomTagTree(file);
    ASSERT_TRUE(result.Tree);
    const TagNode note1 = result.Tree->First();
    // CONC adds its text directly and CONT puts the separator first. The join stops at the first
    // child that is neither, here SOUR, so the later "four" is left out.
    EXPECT_EQ(JoinContinuedValue(note1, "\n"), "onetwo\nthree");
    const TagNode titl = note1.NextSibling().FirstChild();
    EXPECT_EQ(JoinContinuedValue(titl, " "), "A long title");
    const TagNode note2 = note1.NextSibling().NextSibling();
    // The two blanks that end "a blank and  " and the one that begins " another" all stay, which
    // makes three. The blank at the very end, after the last CONT, is dropped.
    EXPECT_EQ(JoinContinuedValue(note2, "\n"), "cut at a blank and   another\n");
    // Empty lines count as well: the first CONT gives a separator before "x" and the last one a
    // separator after it.
    EXPECT_EQ(JoinContinuedValue(note2.NextSibling(), "\n"), "\nx\n");
}

TEST(GedcomTagTree, LooksUpTags)
{
    const std::string file =
        "0 @I1@ INDI\n1 SOUR @S1@\n2 DATA\n3 TEXT a\n4 CONC b\n3 DATE 1 JAN 1900\n"
        "1 CHAN\n2 DATE 2 FEB 2000\n0 @I2@ INDI\n1 SEX F\n";
    const GedcomReadResult result = ReadGedcomTagTree(file);
    ASSERT_TRUE(result.Tree);
    const TagNode data = FindTagInTree(result.Tree->First(), "DATA");
    ASSERT_TRUE(data);
    EXPECT_EQ(FindTagInTree(data.FirstChild(), "DATE").Value(), "1 JAN 1900");
    EXPECT_EQ(
        FindTagInTree(FindSiblingTag(result.Tree->First().FirstChild(), "CHAN"), "DATE").Value(),
        "2 FEB 2000");
    // FindSiblingTag does not look below; FindTagInTree stays within its chain.
    EXPECT_FALSE(FindSiblingTag(result.Tree->First().FirstChild(), "DATA"));
    EXPECT_FALSE(FindTagInTree(data.FirstChild(), "SEX"));
    EXPECT_EQ(FindTagInTree(result.Tree->First(), "SEX").LineNumber(), 10);
    EXPECT_FALSE(FindTagInTree(result.Tree->First(), "NOPE"));
}

TEST(GedcomTagTree, ReadsEveryCharacterSet)
{
    const std::string text = "\xC3\xA9\xC5\x81 \xE2\x82\xAC"; // é Ł €
    auto valueOf = [](const std::string& file) {
        const GedcomReadResult result = ReadGedcomTagTree(file);
        return result.Tree ? std::string(FindTagInTree(result.Tree->First(), "NOTE").Value())
                           : "<none>";
    };
    // Builds UTF-16 bytes with their mark. The ASCII part is widened one byte at a time, and extra
    // brings in the characters that do not fit in a byte. U+0141 becomes 01 41 in big-endian order
    // and 41 01 in little-endian order.
    auto utf16 = [](const std::string& ascii, bool bigEndian, std::u16string extra) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        std::u16string all;
        for (const char c : ascii)
            all += char16_t(static_cast<unsigned char>(c));
        all += extra;
        for (const char16_t u : all) {
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    // ANSEL writes the acute (E2) before its letter.
    EXPECT_EQ(valueOf("0 HEAD\n1 CHAR ANSEL\n0 NOTE \xE2"
                      "e\xA1 \xC8\n"),
              text);
    EXPECT_EQ(valueOf("0 HEAD\n1 CHAR UTF-8\n0 NOTE " + text + "\n"), text);
    EXPECT_EQ(valueOf("\xEF\xBB\xBF"
                      "0 HEAD\n1 CHAR UTF-8\n0 NOTE " +
                      text + "\n"),
              text);
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this case
    // tells the two apart.
    EXPECT_EQ(valueOf("0 HEAD\n1 CHAR ANSI\n0 NOTE \xE9\x80\n"), "\xC3\xA9\xE2\x82\xAC");
    // A file that claims ASCII may still hold higher bytes. A lone E9 is read as in the ANSI case,
    // while the next check has bytes that form valid UTF-8 and are taken as that.
    EXPECT_EQ(valueOf("0 HEAD\n1 CHAR ASCII\n0 NOTE \xE9\n"), "\xC3\xA9");
    EXPECT_EQ(valueOf("0 HEAD\n1 CHAR ASCII\n0 NOTE " + text + "\n"), text);
    for (const bool bigEndian : {false, true}) {
        const std::string withMark =
            utf16("0 HEAD\n1 CHAR UNICODE\n0 NOTE ", bigEndian, u"\u00E9\u0141 \u20AC\n");
        EXPECT_EQ(valueOf(withMark), text);
        // substr(2) takes off the two bytes of the mark, so the byte order has to be found from
        // the text itself.
        EXPECT_EQ(valueOf(withMark.substr(2)), text) << "without byte-order mark";
    }
    // Two marks on one letter compose in turn (u, diaeresis, macron); a mark
    // with no letter before a line end stays on its line.
    EXPECT_EQ(AnselToUtf8("\xE8\xE5u a\xE2\nb"), "\xC7\x96 a\xCC\x81\nb");
    EXPECT_EQ(AnselToUtf8("\xE2"), "\xCC\x81");
    // An unknown CHAR value is no error. The file is read with E9 as é, as for ANSI, and the tree
    // keeps the name and a flag so that a caller can report it.
    const GedcomReadResult unknown = ReadGedcomTagTree("0 HEAD\n1 CHAR MACROMAN\n0 NOTE \xE9\n");
    ASSERT_TRUE(unknown.Tree);
    EXPECT_TRUE(unknown.Tree->UnknownCharValue());
    EXPECT_EQ(unknown.Tree->CharValue(), "MACROMAN");
    EXPECT_EQ(FindTagInTree(unknown.Tree->First(), "NOTE").Value(), "\xC3\xA9");
}

TEST(GedcomTagTree, RealFilesRead)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRIN_TESTDATA_DIR) / "gedcom";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".ged")
            continue;
        std::optional<std::string> bytes = ReadGedcomFileBytes(entry.path());
        ASSERT_TRUE(bytes) << entry.path();
        // The buffer is moved into the reader, so bytes must not be used after this call.
        const GedcomReadResult result = ReadGedcomTagTree(std::move(*bytes));
        ASSERT_TRUE(result.Tree) << entry.path() << " code " << result.ErrorCode << " line "
                                 << result.ErrorLine;
        EXPECT_EQ(result.Tree->First().Tag(), "HEAD") << entry.path();
        ++files;
    }
    // Without a lower bound the test would also pass on a folder with no .ged files, since the
    // loop would check nothing.
    EXPECT_GE(files, 10);
    EXPECT_FALSE(ReadGedcomFileBytes(dir / "no such file.ged"));
}

// A large file is read in parts on several threads: every byte arrives in
// its place, whatever the share of the last part.
TEST(GedcomTagTree, LargeFileReadOnThreads)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-read-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so pattern must be writable,
    // and dir may be made from it only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path file = dir / "large.ged";
    std::string bytes(size_t(25) << 20, '\0');
    // The bytes vary along the file, so a part that is shifted, swapped or left out changes the
    // comparison. A file of equal bytes would hide that.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    bytes.resize(bytes.size() - 12345); // parts that are not all of one size
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // first read.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // The file has 26,202,055 bytes, which neither 3 nor 8 divides evenly: 1 and 7 bytes are left
    // over.
    for (const size_t threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        const std::optional<std::string> read = ReadGedcomFileBytes(file, true, threads);
        ASSERT_TRUE(read);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both large buffers on a
        // mismatch.
        EXPECT_TRUE(*read == bytes);
    }
    std::filesystem::remove_all(dir);
}

// A large file is built in parts on several threads; the tree must be the
// one a single thread makes, line numbers and errors included.
TEST(GedcomTagTree, SplitBuildMatchesOneThread)
{
    std::ifstream in(std::filesystem::path(KESTRIN_TESTDATA_DIR) / "gedcom" / "royal92.ged",
                     std::ios::binary);
    const std::string royal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file would leave the string empty. The edits below also need enough text to place
    // their changes in the middle or late in the file.
    ASSERT_GT(royal.size(), 100000u);
    // Blank lines before every record and inside them (so at the ends of
    // parts), CR LF ends, a value too long for the compact node, and "@@".
    auto replaceAll = [](std::string text, std::string_view from, std::string_view to) {
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    std::string blanks = replaceAll(royal, "\n0 ", "\n\n0 ");
    blanks = replaceAll(blanks, "\n1 BIRT", "\n \n1 BIRT");
    // The first record start in the second half. Inserting at middle + 1 leaves the line end with
    // the line before, so the new record begins on a line of its own.
    const size_t middle = blanks.find("\n0 ", blanks.size() / 2);
    blanks.insert(middle + 1, "0 @N900@ NOTE a@@b " + std::string(70000, 'x') + "\n1 CONT end\n");
    std::string levelJump = royal;
    // Level 2 directly after level 0 is the error. At seven eighths of the file, its line number
    // is right only if the lines of the earlier parts are added.
    levelJump.insert(levelJump.find("\n0 ", royal.size() * 7 / 8) + 1, "0 @X1@ INDI\n2 NAME x\n");
    // As UTF-8, the bytes are looked over in parts before they are decoded:
    // a byte that is no UTF-8, or a character XML cannot hold, in a late
    // part must be found as one thread finds it.
    const std::string utf8 = replaceAll(royal, "1 CHAR ANSEL", "1 CHAR UTF-8");
    // The searched text is eight characters long, so an offset of 9 puts the bytes behind the
    // first character of a name. For "\xC3 " the blank stands where the lead byte C3 needs a
    // continuation byte.
    auto late = [&](std::string_view bytes) {
        std::string text = utf8;
        text.insert(text.find("\n1 NAME ", text.size() * 3 / 4) + 9, bytes);
        return text;
    };
    struct Case
    {
        const char* name;
        std::string text;
        bool fails;
    };
    const Case cases[] = {
        {"plain", royal, false},
        {"blank lines and a long line", blanks, false},
        {"CR LF", replaceAll(blanks, "\n", "\r\n"), false},
        {"level error in a late part", levelJump, true},
        {"first line not of level 0", "1 HEAD\n" + royal, true},
        {"UTF-8", utf8, false},
        {"UTF-8 with a stray byte in a late part", late("\xE9"), false},
        {"UTF-8 with a control character in a late part", late("\x01"), false},
        {"UTF-8 with a character cut short", late("\xC3 "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One thread gives the reference. Its own success or failure is checked first, because two
        // equal wrong results would otherwise pass.
        const GedcomReadResult one = ReadGedcomTagTree(c.text, nullptr, {}, {0, 1});
        EXPECT_EQ(one.ErrorCode != GedcomReadOk, c.fails);
        for (const size_t threads : {4}) {
            const GedcomReadResult split = ReadGedcomTagTree(c.text, nullptr, {}, {0, threads});
            EXPECT_EQ(split.ErrorCode, one.ErrorCode);
            EXPECT_EQ(split.ErrorLine, one.ErrorLine);
            // Both must have a tree or both must lack one, since the comparisons below use both.
            // For the failing cases the code and line above are all there is to compare.
            ASSERT_EQ(bool(split.Tree), bool(one.Tree));
            if (!one.Tree)
                continue;
            EXPECT_EQ(split.Tree->Charset(), one.Tree->Charset());
            EXPECT_EQ(split.Tree->NodeCount(), one.Tree->NodeCount());
            EXPECT_EQ(split.Tree->Last().LineNumber(), one.Tree->Last().LineNumber());
            EXPECT_EQ(Dump(split.Tree->First()), Dump(one.Tree->First()));
            // The list of level-0 lines a split tree keeps is its sibling
            // chain, counted by tag, as its lines are.
            ASSERT_TRUE(split.Tree->HasRecordList());
            size_t k = 0, people = 0;
            for (TagNode n = split.Tree->First(); n; n = n.NextSibling(), ++k) {
                ASSERT_LT(k, split.Tree->RecordListSize());
                EXPECT_TRUE(split.Tree->RecordAt(k) == n);
                people += n.Tag() == "INDI";
            }
            EXPECT_EQ(k, split.Tree->RecordListSize());
            // RecordsWithTag counts only level-0 lines, so it is held against the sibling chain;
            // LinesWithTag further down counts lines of every level.
            EXPECT_EQ(split.Tree->RecordsWithTag("INDI"), people);
            size_t dates = 0;
            // A stack of its own takes the place of recursion. The sibling is pushed before the
            // child, so the child is taken first and the nodes come in document order.
            std::vector<TagNode> open{split.Tree->First()};
            while (!open.empty()) {
                const TagNode n = open.back();
                open.pop_back();
                dates += n.Tag() == "DATE";
                if (n.NextSibling())
                    open.push_back(n.NextSibling());
                if (n.FirstChild())
                    open.push_back(n.FirstChild());
            }
            // Makes sure that the comparison of the two counts is not just zero against zero.
            EXPECT_GT(dates, 0u);
            EXPECT_EQ(split.Tree->LinesWithTag("DATE"), dates);
        }
    }
}

TEST(GedcomTagTree, TortureTestAnselLettersArrive)
{
    const std::filesystem::path file =
        std::filesystem::path(KESTRIN_TESTDATA_DIR) / "gedcom" / "TGC55C.ged";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const GedcomReadResult result = ReadGedcomTagTree(bytes);
    ASSERT_TRUE(result.Tree);
    EXPECT_EQ(result.Tree->Charset(), GedcomCharset::Ansel);
    const TagNode copr = FindSiblingTag(result.Tree->First().FirstChild(), "COPR");
    ASSERT_TRUE(copr);
    EXPECT_EQ(copr.Value(),
              "\xC2\xA9 1997 by H. Eichmann, parts \xC2\xA9 1999-2000 by J. A. Nairn.");
    // The file lists every letter with each diacritic: those Unicode has
    // precomposed arrive composed, the others as letter and combining mark.
    std::string all;
    // Takes only the children of level-0 lines, each with its continuation lines joined, because
    // the rows of letters may run over several lines.
    for (TagNode n = result.Tree->First(); n; n = n.NextSibling())
        for (TagNode c = n.FirstChild(); c; c = c.NextSibling())
            all += JoinContinuedValue(c, "\n");
    // A and E with a grave exist as single characters, while B, C and D keep the combining mark CC
    // 80. The literal is split because B, C and D are hex digits and would be read as part of the
    // escape before them.
    EXPECT_NE(all.find("\xC3\x80"
                       "B\xCC\x80"
                       "C\xCC\x80"
                       "D\xCC\x80"
                       "\xC3\x88"),
              std::string::npos);
}

} // namespace
} // namespace kestrin
