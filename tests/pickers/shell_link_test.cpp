/*
 * Checks how Windows shortcut files are read, from the raw bytes up to the file name a caller gets
 * back. LinkBuilder composes the bytes of a shortcut; the first tests pass them straight to
 * ParseShellLink, whole or damaged on purpose. The later tests write them to a temporary folder
 * and go through ResolveFileName and GetLinkTarget, which add the questions of file name, file
 * type and size. A shortcut that cannot be read must give an empty path and leave nothing of an
 * earlier result.
 */
#include "pickers/shell_link.h"
#include "support/shell_link_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own, which is removed with all its contents
// afterwards.
class ShortcutFolder : public ::testing::Test
{
  protected:
    void SetUp() override { dir = MakeTempDir("kestrin-links"); }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the full path as a string, ready to be passed to the function under test.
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
    // The accented letter is one byte in the shortcut and is expected as UTF-8 in the result. The
    // base ends with a backslash, so the suffix can follow it directly.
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
    // Without an icon of its own the shortcut reports its target as the place of the icon.
    EXPECT_EQ(info.IconLocation, info.PathName);
    EXPECT_EQ(info.IconIndex, -3);
    EXPECT_EQ(info.HotKey, 0x0641);
    EXPECT_EQ(info.ShowState, TShowState::ssMinimized);

    link.icon = "C:\\icons.dll";
    // The strings are now stored in the one-byte form, and the description has to read the same as
    // before. The result object is used again, so the second parse must replace the earlier
    // values.
    link.unicodeStrings = false;
    link.showCommand = 3;
    ASSERT_TRUE(ParseShellLink(link.Build(), info));
    EXPECT_EQ(info.IconLocation, "C:\\icons.dll");
    EXPECT_EQ(info.Description, "The old mill");
    EXPECT_EQ(info.ShowState, TShowState::ssMaximized);
}

// When a shortcut has both a drive path and a network name, the network name wins, and a backslash
// is put between it and the suffix.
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

// Each damaged form is made from one good shortcut, so only the damage can be the reason for the
// refusal.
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
        // Filled beforehand to show that a failed parse clears the path instead of leaving the old
        // one.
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
    // The link info block follows the header of 0x4C bytes, the two length bytes of the id list
    // and its 22 bytes of content: 76 + 2 + 22 = 100.
    const size_t linkInfoAt = 0x4C + 2 + 22;
    for (const std::string& damaged :
         {corrupt(linkInfoAt, 0xFFFFFFF0u), corrupt(linkInfoAt + 0x10, 0x7FFFFFFFu),
          corrupt(linkInfoAt + 0x18, 0xFFFFFFFFu)}) {
        TLinkInfo read;
        EXPECT_FALSE(ParseShellLink(damaged, read));
    }
    std::string hugeIdList = bytes;
    // The two length bytes of the id list now claim 65535 bytes, far more than the file has.
    hugeIdList[0x4C] = '\xFF';
    hugeIdList[0x4D] = '\xFF';
    EXPECT_FALSE(ParseShellLink(hugeIdList, info));
    // A string count running past the end.
    LinkBuilder described = good;
    described.description = "abc";
    std::string longCount = described.Build();
    // Counted from the end: 4 closing bytes, 6 bytes for "abc" at two bytes a character, and the 2
    // bytes of the count itself. The new low byte claims 112 characters where three are stored.
    const size_t countAt = longCount.size() - 4 - 6 - 2;
    longCount[countAt] = '\x70';
    EXPECT_FALSE(ParseShellLink(longCount, info));
}

// A name without the .lnk ending comes back unchanged, while a shortcut that cannot be read gives
// an empty string, not its own name. The case of the ending does not matter.
TEST_F(ShortcutFolder, ResolveFileNameFollowsShortcutsOnly)
{
    LinkBuilder link;
    link.localBase = "C:\\Docs\\report.pdf";
    const std::string bytes = link.Build();
    const std::string lower = Write("report.lnk", bytes);
    const std::string upper = Write("REPORT.LNK", bytes);
    const std::string mixed = Write("Report.Lnk", bytes);
    const std::string longer = Write("report.lnk.txt", bytes);
    // Here the ending belongs to a folder, so a file inside it must not be taken for a shortcut.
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
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so its type
    // must be noticed before a read is tried.
    ASSERT_EQ(::mkfifo((dir / "pipe.lnk").c_str(), 0600), 0);
    EXPECT_EQ(GetLinkTarget(dir / "pipe.lnk"), "");
    LinkBuilder link;
    link.localBase = "C:\\a.txt";
    std::string big = link.Build();
    // A valid shortcut padded with zeros to one byte over the limit, so that the size is the only
    // difference from the one that is read below.
    big.resize(MaxShellLinkSize + 1, '\0');
    EXPECT_EQ(GetLinkTarget(Write("big.lnk", big)), "");
    EXPECT_EQ(GetLinkTarget(Write("fits.lnk", link.Build())), "C:\\a.txt");
}
