#include "pickers/shell_link.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
void Set32(std::string& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Builds a shortcut file as the documented layout describes it.
struct LinkBuilder
{
    bool idList = true;
    std::string localBase; // ANSI local base path
    std::string netName;   // ANSI share name ("\\server\share")
    std::string suffix;    // common path suffix
    std::string description, workingDir, arguments, icon;
    bool unicodeStrings = true;
    uint32_t showCommand = 1;
    uint16_t hotKey = 0;
    int32_t iconIndex = 0;

    std::string Build() const
    {
        uint32_t flags = 0;
        if (idList)
            flags |= 0x1;
        const bool linkInfo = !localBase.empty() || !netName.empty();
        if (linkInfo)
            flags |= 0x2;
        if (!description.empty())
            flags |= 0x4;
        if (!workingDir.empty())
            flags |= 0x10;
        if (!arguments.empty())
            flags |= 0x20;
        if (!icon.empty())
            flags |= 0x40;
        if (unicodeStrings)
            flags |= 0x80;

        std::string out;
        Put32(out, 0x4C);
        out += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
        Put32(out, flags);
        Put32(out, 0x20);             // attributes
        out += std::string(24, '\0'); // times
        Put32(out, 1234);             // file size
        Put32(out, static_cast<uint32_t>(iconIndex));
        Put32(out, showCommand);
        Put16(out, hotKey);
        out += std::string(10, '\0');
        if (idList) {
            const std::string items =
                std::string("\x14\x00", 2) + std::string(18, 'x') + std::string("\x00\x00", 2);
            Put16(out, static_cast<uint32_t>(items.size()));
            out += items;
        }
        if (linkInfo)
            out += LinkInfo();
        for (const std::string* text : {&description, &workingDir, &arguments, &icon}) {
            if (text->empty())
                continue;
            Put16(out, static_cast<uint32_t>(text->size()));
            for (const char c : *text) {
                out += c;
                if (unicodeStrings)
                    out += '\0';
            }
        }
        Put32(out, 0); // terminal block
        return out;
    }

    std::string LinkInfo() const
    {
        std::string body; // after the 0x1C-byte header
        const uint32_t header = 0x1C;
        uint32_t volumeOffset = 0, baseOffset = 0, netOffset = 0;
        uint32_t flags = 0;
        if (!localBase.empty()) {
            flags |= 1;
            volumeOffset = header + static_cast<uint32_t>(body.size());
            Put32(body, 0x11);
            Put32(body, 3);
            Put32(body, 0x1234);
            Put32(body, 0x10);
            body += '\0';
            baseOffset = header + static_cast<uint32_t>(body.size());
            body += localBase + '\0';
        }
        if (!netName.empty()) {
            flags |= 2;
            netOffset = header + static_cast<uint32_t>(body.size());
            std::string link;
            Put32(link, 0);
            Put32(link, 0);
            Put32(link, 0x14);
            Put32(link, 0);
            Put32(link, 0);
            link += netName + '\0';
            Set32(link, 0, static_cast<uint32_t>(link.size()));
            body += link;
        }
        const uint32_t suffixOffset = header + static_cast<uint32_t>(body.size());
        body += suffix + '\0';
        std::string out;
        Put32(out, header + static_cast<uint32_t>(body.size()));
        Put32(out, header);
        Put32(out, flags);
        Put32(out, volumeOffset);
        Put32(out, baseOffset);
        Put32(out, netOffset);
        Put32(out, suffixOffset);
        return out + body;
    }
};

class ShortcutFolder : public ::testing::Test
{
  protected:
    void SetUp() override { dir = MakeTempDir("kestrin-links"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(std::string_view name, std::string_view bytes)
    {
        WriteBytes(dir / name, bytes);
        return (dir / name).string();
    }
    fs::path dir;
};

} // namespace

TEST(ShellLink, ReadsTheFieldsOfALocalShortcut)
{
    LinkBuilder link;
    link.localBase = "C:\\Photos\\Caf\xE9\\";
    link.suffix = "mill.jpg";
    link.description = "The old mill";
    link.workingDir = "C:\\Photos";
    link.arguments = "/view";
    link.showCommand = 7;
    link.hotKey = 0x0641;
    link.iconIndex = -3;
    TLinkInfo info;
    ASSERT_TRUE(ParseShellLink(link.Build(), info));
    EXPECT_EQ(info.PathName, "C:\\Photos\\Caf\u00e9\\mill.jpg");
    EXPECT_TRUE(info.IDList);
    EXPECT_EQ(info.Description, "The old mill");
    EXPECT_EQ(info.WorkingDirectory, "C:\\Photos");
    EXPECT_EQ(info.Arguments, "/view");
    EXPECT_EQ(info.IconLocation, info.PathName);
    EXPECT_EQ(info.IconIndex, -3);
    EXPECT_EQ(info.HotKey, 0x0641);
    EXPECT_EQ(info.ShowState, TShowState::ssMinimized);

    link.icon = "C:\\icons.dll";
    link.unicodeStrings = false;
    link.showCommand = 3;
    ASSERT_TRUE(ParseShellLink(link.Build(), info));
    EXPECT_EQ(info.IconLocation, "C:\\icons.dll");
    EXPECT_EQ(info.Description, "The old mill");
    EXPECT_EQ(info.ShowState, TShowState::ssMaximized);
}

TEST(ShellLink, NetworkFormIsPreferred)
{
    LinkBuilder link;
    link.localBase = "Z:\\";
    link.netName = "\\\\server\\photos";
    link.suffix = "2019\\beach.png";
    TLinkInfo info;
    ASSERT_TRUE(ParseShellLink(link.Build(), info));
    EXPECT_EQ(info.PathName, "\\\\server\\photos\\2019\\beach.png");
}

TEST(ShellLink, DamagedOrIncompleteShortcutsGiveNothing)
{
    LinkBuilder good;
    good.localBase = "C:\\a.txt";
    const std::string bytes = good.Build();

    LinkBuilder noIdList = good;
    noIdList.idList = false;
    LinkBuilder noLinkInfo;
    noLinkInfo.description = "a printer";

    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "just some text that is long enough to be a header of a link file.........."},
        {"no item id list", noIdList.Build()},
        {"truncated header", bytes.substr(0, 40)},
        {"truncated id list", bytes.substr(0, 0x4C + 10)},
        {"truncated link info", bytes.substr(0, bytes.size() - 30)},
    };
    for (const Case& c : cases) {
        TLinkInfo info;
        info.PathName = "stale";
        EXPECT_FALSE(ParseShellLink(c.bytes, info)) << c.what;
        EXPECT_EQ(info.PathName, "") << c.what;
    }
    // A shortcut to something without a path reads, but names no file.
    TLinkInfo info;
    EXPECT_TRUE(ParseShellLink(noLinkInfo.Build(), info));
    EXPECT_EQ(info.PathName, "");

    // Sizes and offsets that point outside the file.
    auto corrupt = [&](size_t at, uint32_t value) {
        std::string damaged = bytes;
        Set32(damaged, at, value);
        return damaged;
    };
    const size_t linkInfoAt = 0x4C + 2 + 22;
    for (const std::string& damaged :
         {corrupt(linkInfoAt, 0xFFFFFFF0u), corrupt(linkInfoAt + 0x10, 0x7FFFFFFFu),
          corrupt(linkInfoAt + 0x18, 0xFFFFFFFFu)}) {
        TLinkInfo read;
        EXPECT_FALSE(ParseShellLink(damaged, read));
    }
    std::string hugeIdList = bytes;
    hugeIdList[0x4C] = '\xFF';
    hugeIdList[0x4D] = '\xFF';
    EXPECT_FALSE(ParseShellLink(hugeIdList, info));
    // A string count running past the end.
    LinkBuilder described = good;
    described.description = "abc";
    std::string longCount = described.Build();
    const size_t countAt = longCount.size() - 4 - 6 - 2;
    longCount[countAt] = '\x70';
    EXPECT_FALSE(ParseShellLink(longCount, info));
}

TEST_F(ShortcutFolder, ResolveFileNameFollowsShortcutsOnly)
{
    LinkBuilder link;
    link.localBase = "C:\\Docs\\report.pdf";
    const std::string bytes = link.Build();
    const std::string lower = Write("report.lnk", bytes);
    const std::string upper = Write("REPORT.LNK", bytes);
    const std::string mixed = Write("Report.Lnk", bytes);
    const std::string longer = Write("report.lnk.txt", bytes);
    fs::create_directories(dir / "my.lnk");
    const std::string dottedFolder = (dir / "my.lnk" / "photo").string();
    const std::string notALink = Write("broken.lnk", "not a shortcut");

    struct Case
    {
        std::string name, resolved;
    } cases[] = {
        {lower, "C:\\Docs\\report.pdf"},
        {upper, "C:\\Docs\\report.pdf"},
        {mixed, "C:\\Docs\\report.pdf"},
        {longer, longer},
        {dottedFolder, dottedFolder},
        {(dir / "plain").string(), (dir / "plain").string()},
        {"C:\\Links\\x.LNK", ""},
        {notALink, ""},
        {(dir / "missing.lnk").string(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveFileName(c.name), c.resolved) << c.name;
}

TEST_F(ShortcutFolder, OnlySmallRegularFilesAreRead)
{
    ASSERT_EQ(::mkfifo((dir / "pipe.lnk").c_str(), 0600), 0);
    EXPECT_EQ(GetLinkTarget(dir / "pipe.lnk"), "");
    LinkBuilder link;
    link.localBase = "C:\\a.txt";
    std::string big = link.Build();
    big.resize(MaxShellLinkSize + 1, '\0');
    EXPECT_EQ(GetLinkTarget(Write("big.lnk", big)), "");
    EXPECT_EQ(GetLinkTarget(Write("fits.lnk", link.Build())), "C:\\a.txt");
}
