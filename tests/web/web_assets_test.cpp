/*
 * Tests the fixed parts of a web site: the style sheet, the small images and the page templates.
 * Generated text is compared with golden files, and images are decoded back to pixels so that the
 * check does not depend on how they were compressed. The file tests call WriteStyleSheetAndImages
 * again and again on one folder, each call building on what the earlier ones left there, so their
 * steps cannot be reordered. Text tables are shared between tests, and the fixture resets them
 * before and after each one.
 */
#include "web/web_assets.h"

#include "support/format_checks.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"
#include "web/template_engine.h"
#include "web/web_files.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

fs::path GoldenPath(std::string_view name)
{
    // The environment variable wins over the path built into the program, so the tests can run
    // against a source tree that has been moved.
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) / "tests/web/data" /
           name;
}

// Compares with a golden file; KESTRIN_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(std::string_view name, const std::string& actual)
{
    const fs::path path = GoldenPath(name);
    // The variable only has to exist; its value is not looked at. In this mode nothing is
    // compared, so the test says nothing about the text it has just written.
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr) {
        WriteBytes(path, actual);
        return;
    }
    const std::string expected = ReadBytes(path);
    // An empty golden counts as a failure of its own, so a blank file cannot match blank output.
    ASSERT_FALSE(expected.empty()) << path;
    if (expected == actual)
        return;
    // Finds the first byte that differs, or the end of the shorter text when one is the beginning
    // of the other. The message then shows up to 160 bytes from 80 before that place: a difference
    // at byte 200 shows bytes 120 to 279.
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    FAIL() << name << " differs at byte " << at << "\nexpected: " << expected.substr(from, 160)
           << "\nactual:   " << actual.substr(from, 160);
}

// The pixels of a GIF as RRGGBB texts, row by row; empty when it does not
// decode.
std::vector<std::string> GifPixels(const std::string& bytes, int& width, int& height)
{
    // Bytes are read as unsigned, because a plain char of 0x80 or more could turn negative and
    // spoil the sizes. The format stores its 16-bit numbers with the low byte first.
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
    const auto word = [&](size_t at) { return byte(at) | (byte(at + 1) << 8); };
    if (bytes.substr(0, 6) != "GIF87a")
        return {};
    width = word(6);
    height = word(8);
    std::vector<std::string> palette;
    // The signature and screen description take 13 bytes; the palette, if bit 0x80 of byte 10
    // announces one, follows them. The low three bits give its size: 1 means 2 << 1 = 4 colours,
    // or 12 bytes.
    size_t pos = 13;
    if (byte(10) & 0x80) {
        const int count = 2 << (byte(10) & 7);
        static constexpr char Digits[] = "0123456789ABCDEF";
        for (int i = 0; i < count * 3; i += 3) {
            std::string colour;
            for (int c = 0; c < 3; ++c) {
                colour += Digits[byte(pos + i + c) >> 4];
                colour += Digits[byte(pos + i + c) & 15];
            }
            palette.push_back(colour);
        }
        pos += count * 3;
    }
    // Only a single image that fills the whole screen area is accepted. Its width and height stand
    // 5 and 7 bytes after the comma that opens it.
    if (bytes.at(pos) != ',' || word(pos + 5) != width || word(pos + 7) != height)
        return {};
    pos += 10;
    const int minCode = byte(pos++);
    std::string data;
    // The packed data comes in blocks, each led by its length, and a length of 0 ends them. They
    // are joined first because a code may run across the border between two blocks.
    for (int size = byte(pos++); size != 0; size = byte(pos++)) {
        data += bytes.substr(pos, size);
        pos += size;
    }
    const size_t clear = size_t{1} << minCode;
    int codeWidth = minCode + 1;
    // The two entries beyond the plain colours stay empty: they keep the places of the clear code
    // and the end code. With minCode 2 these are 4 and 5, and the first sequence learnt becomes
    // entry 6.
    std::vector<std::vector<unsigned char>> table(clear + 2);
    for (size_t i = 0; i < clear; ++i)
        table[i] = {static_cast<unsigned char>(i)};
    std::vector<unsigned char> out;
    std::vector<unsigned char> previous;
    size_t bit = 0;
    while (bit + codeWidth <= data.size() * 8) {
        // Codes are packed from the lowest bit of each byte upwards, so the first bit read is the
        // lowest bit of the code.
        size_t code = 0;
        for (int i = 0; i < codeWidth; ++i, ++bit)
            code |= static_cast<size_t>((data[bit / 8] >> (bit % 8)) & 1) << i;
        // A clear code forgets all learnt sequences. The previous one has to go as well, or the
        // next code would add an entry that the encoder does not have.
        if (code == clear) {
            table.resize(clear + 2);
            codeWidth = minCode + 1;
            previous.clear();
            continue;
        }
        if (code == clear + 1)
            break;
        // A code equal to the table's size names the entry that is about to be added. It can only
        // be the previous sequence followed by its own first colour; a larger code, or one with no
        // previous sequence, means damaged data.
        std::vector<unsigned char> entry;
        if (code < table.size() && code > clear + 1)
            entry = table[code];
        else if (code < clear)
            entry = table[code];
        else if (code == table.size() && !previous.empty())
            (entry = previous).push_back(previous[0]);
        else
            return {};
        out.insert(out.end(), entry.begin(), entry.end());
        // Each code after the first adds the previous sequence plus the first colour of the
        // present one. The code width grows as soon as the table is full for it: at 8 entries
        // 3-bit codes become 4-bit ones. It stops at 12 bits, and the table at 4096 entries.
        if (!previous.empty() && table.size() < 4096) {
            previous.push_back(entry[0]);
            table.push_back(previous);
            if (table.size() == (size_t{1} << codeWidth) && codeWidth < 12)
                ++codeWidth;
        }
        previous = entry;
    }
    // Too few or too many pixels count as a failed decode, so a caller that gets pixels knows they
    // match width and height.
    if (out.size() != static_cast<size_t>(width * height))
        return {};
    std::vector<std::string> pixels;
    for (const unsigned char index : out)
        pixels.push_back(index < palette.size() ? palette[index] : "?");
    return pixels;
}

class WebAssets : public ::testing::Test
{
  protected:
    void SetUp() override { ResetTextTables(); }
    void TearDown() override
    {
        // A translated text set by a test must not reach the next one.
        ResetTextTables();
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    // GoogleTest makes a new fixture object for each test, so each has a folder of its own.
    fs::path folder_ = MakeTempDir("kestrin-web-assets");
};

TEST_F(WebAssets, StyleSheetAndTemplatesMatchTheirGoldens)
{
    WebStyle style;
    style.KeyColour = 0xFFE6CC; // red CC, green E6, blue FF
    EXPECT_EQ(ColourToHex(style.KeyColour), "CCE6FF");
    const std::string sheet = BuildStyleSheet(style);
    ExpectGolden("nevra.css", sheet);
    // Each block once: its warning comment names its signature.
    for (std::string_view signature : {"barTable", "ppll_keyname", "SPAN.gen_date", "horiz_navbar"})
        EXPECT_EQ(sheet.find("PROGRAM MESSAGE: Do NOT rename or delete " + std::string(signature)),
                  sheet.rfind("PROGRAM MESSAGE: Do NOT rename or delete " + std::string(signature)))
            << signature;
    EXPECT_EQ(sheet.find('@'), std::string::npos);

    for (int kind = 0; kind < WebTemplateCount; ++kind) {
        const auto templateKind = static_cast<WebTemplate>(kind);
        WebTestRun run;
        for (int token = 0; token < WebTokenCount; ++token) {
            const auto t = static_cast<WebToken>(token);
            // Each token is answered by its own name and the two numbers it was called with, so
            // the golden page shows which tokens the template holds, where they stand and what is
            // passed to them. The token is captured by value because the loop variable is gone
            // when the handler runs.
            run.Context.Handlers.Set(t, [t](WebContext&, uint32_t first, int32_t second) {
                return "{" + std::string(WebTokenName(t)) + ":" + std::to_string(first) + ":" +
                       std::to_string(second) + "}";
            });
        }
        const std::string page = ExpandTemplate(run.Context, WebPageKindOf(templateKind),
                                                ChooseTemplate(WebSettings{}, templateKind), 'K');
        std::string name(BuiltInTemplateName(templateKind));
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ExpectGolden(name + ".htm", page);
    }
}

TEST_F(WebAssets, BuiltInTemplatesPassTidy)
{
    // The templates have to stay valid at both extremes: every token giving nothing, and every
    // token giving markup with escaped characters.
    const std::string values[] = {"", "<b>A &amp; &quot;B&quot; &lt;C&gt;</b>"};
    for (const std::string& value : values) {
        for (int kind = 0; kind < WebTemplateCount; ++kind) {
            const auto templateKind = static_cast<WebTemplate>(kind);
            WebTestRun run;
            for (int token = 0; token < WebTokenCount; ++token) {
                const auto t = static_cast<WebToken>(token);
                // Tokens in this range stand in the page's head, where bold text is not allowed,
                // so they get a meta element instead. The test goes by the order of the enum: a
                // token placed between METADB and METACOPY is treated as one of them.
                const bool inHead = t >= WebToken::METADB && t <= WebToken::METACOPY;
                const std::string v =
                    inHead && !value.empty()
                        ? "<meta name=\"keywords\" content=\"A &amp; &quot;B&quot; &lt;C&gt;\">"
                        : value;
                run.Context.Handlers.Set(t, [v](WebContext&, uint32_t, int32_t) { return v; });
            }
            const std::string page =
                ExpandTemplate(run.Context, WebPageKindOf(templateKind),
                               ChooseTemplate(WebSettings{}, templateKind), 'K');
            EXPECT_EQ(test::TidySeriousComplaints(page), "")
                << BuiltInTemplateName(templateKind) << " with \"" << value << "\"\n"
                << page;
        }
    }
}

TEST_F(WebAssets, FilesAreWrittenOnceAndRepairedByTheirRules)
{
    WebSettings settings;
    // The folder itself is never created; a missing one is reported by the return value.
    EXPECT_FALSE(WriteStyleSheetAndImages(folder_ / "missing", settings));
    EXPECT_FALSE(fs::exists(folder_ / "missing"));

    ASSERT_TRUE(WriteStyleSheetAndImages(folder_, settings));
    // The sheet is built with plain line ends and gets carriage returns only when it is written.
    EXPECT_EQ(ReadBytes(folder_ / "nevra.css"), ToCrLf(BuildStyleSheet(settings.Style)));
    const std::string L = "CCCCCC", M = "999999", D = "666666", K = "000000", W = "FFFFFF";
    struct Image
    {
        const char* File;
        int Width, Height;
        std::vector<std::string> Pixels;
    };
    // Pixels are listed row by row from the top. In ds_rt.gif, 4 wide and 8 high, the first 16
    // entries are therefore four white rows above the shaded ones.
    const Image images[] = {
        {"ds_b.gif", 1, 4, {K, D, M, L}},
        {"ds_r.gif", 4, 1, {K, D, M, L}},
        {"ds_rt.gif", 4, 8, {W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W,
                             L, L, L, W, M, M, L, L, D, M, M, L, D, D, M, L}},
        {"ds_rb.gif", 4, 4, {D, D, M, L, D, M, M, L, M, M, L, L, L, L, L, W}},
        {"ds_lb.gif", 8, 4, {W, W, W, W, L, M, D, D, W, W, W, W, L, M, M, D,
                             W, W, W, W, L, L, M, M, W, W, W, W, W, L, L, L}},
    };
    for (const Image& image : images) {
        int width = 0, height = 0;
        EXPECT_EQ(GifPixels(ReadBytes(folder_ / "gfx" / image.File), width, height), image.Pixels)
            << image.File;
        EXPECT_EQ(width, image.Width) << image.File;
        EXPECT_EQ(height, image.Height) << image.File;
    }
    int width = 0, height = 0;
    std::string album(reinterpret_cast<const char*>(FindWebResource("VIEWALBUM").data()),
                      FindWebResource("VIEWALBUM").size());
    // A failed decode gives no pixels, so the count of 182 x 73 = 13286 checks the decoding and
    // the size together.
    EXPECT_EQ(GifPixels(album, width, height).size(), 182u * 73u);

    // A kept sheet gains only the blocks it lacks, once.
    settings.Style.Options &= ~web_options::WriteStyleSheet;
    // This sheet has the barTable and ppll_keyname blocks. Its span.gen_date is in lower case and
    // does not count as the block signed SPAN.gen_date, so GENDATECSS is expected to be added
    // below along with NAVBARCSS.
    const std::string own = "/* mine */\r\ntable.barTable { }\r\n.ppll_keyname { }\r\n"
                            "span.gen_date { }\r\n";
    WriteBytes(folder_ / "nevra.css", own);
    ASSERT_TRUE(WriteStyleSheetAndImages(folder_, settings));
    const std::string grown = ReadBytes(folder_ / "nevra.css");
    EXPECT_EQ(grown, own + ToCrLf(LoadResourceText("GENDATECSS") + LoadResourceText("NAVBARCSS")));
    // The blocks added by the last call are now found in the sheet, so a further call must leave
    // it byte for byte the same.
    ASSERT_TRUE(WriteStyleSheetAndImages(folder_, settings));
    EXPECT_EQ(ReadBytes(folder_ / "nevra.css"), grown);

    // The images are rewritten only when ds_b.gif is missing, and then all.
    WriteBytes(folder_ / "gfx/ds_r.gif", "spoilt");
    // A damaged ds_r.gif is left alone because ds_b.gif is still there; only the presence of that
    // one file is decisive.
    ASSERT_TRUE(WriteStyleSheetAndImages(folder_, settings));
    EXPECT_EQ(ReadBytes(folder_ / "gfx/ds_r.gif"), "spoilt");
    fs::remove(folder_ / "gfx/ds_b.gif");
    ASSERT_TRUE(WriteStyleSheetAndImages(folder_, settings));
    EXPECT_TRUE(fs::exists(folder_ / "gfx/ds_b.gif"));
    EXPECT_EQ(GifPixels(ReadBytes(folder_ / "gfx/ds_r.gif"), width, height), images[1].Pixels);
}

TEST_F(WebAssets, TemplateChoice)
{
    // The ampersand shows the difference between the two sources: the built-in page must carry the
    // text escaped, while the user's file is handed back untouched with its token and its carriage
    // return.
    ASSERT_TRUE(SetTextStr(TextTable::Msg, "WEB_DATASHEET", "Fiche & co"));
    WebSettings settings;
    settings.Style.Options &= ~web_options::BuiltInPerson;
    const fs::path own = folder_ / "person.htm";
    settings.Templates[static_cast<size_t>(WebTemplate::PersonalPage)] = own.string();
    WriteBytes(own, "<p>#_DataSheet_#\r\n");
    EXPECT_EQ(ChooseTemplate(settings, WebTemplate::PersonalPage), "<p>#_DataSheet_#\r\n");

    const std::string builtIn = ChooseTemplate(WebSettings{}, WebTemplate::PersonalPage);
    EXPECT_NE(builtIn.find("Fiche &amp; co"), std::string::npos);
    EXPECT_EQ(builtIn.find("#_"), std::string::npos);
    EXPECT_EQ(builtIn.find('\r'), std::string::npos);
    // An empty, missing or unreadable file falls back to the built-in one.
    for (const fs::path& file : {own, folder_ / "missing.htm", folder_, fs::path("/dev/zero")}) {
        // The file is emptied only when its turn comes; until then it held the user's template.
        // The folder and the endless device stand for paths that exist but cannot be read as a
        // template.
        if (file == own)
            WriteBytes(own, "");
        settings.Templates[static_cast<size_t>(WebTemplate::PersonalPage)] = file.string();
        EXPECT_EQ(ChooseTemplate(settings, WebTemplate::PersonalPage), builtIn) << file;
    }
    EXPECT_EQ(ReadTemplateFile(folder_), "");

    // The limit itself is still allowed. One byte more gives an empty text and not a template cut
    // short.
    WriteBytes(own, std::string(MaxTemplateFileSize, 'x'));
    EXPECT_EQ(ReadTemplateFile(own).size(), MaxTemplateFileSize);
    WriteBytes(own, std::string(MaxTemplateFileSize + 1, 'x'));
    EXPECT_EQ(ReadTemplateFile(own), "");
    EXPECT_EQ(LoadResourceText("NOSUCH"), "");
}

} // namespace
} // namespace kestrin
