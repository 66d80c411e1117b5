/*
 * Loads the main form's settings from ini text into KestrinFormState and writes them back,
 * checking the values and the exact text. Loading may migrate GnrlOpts, a number that packs
 * options as bits; SplitGnrlOpts spreads it over named members and FoldGnrlOpts packs them again,
 * so a changed member needs a fold before SaveMainFormSettings. One IniFile goes through load and
 * save, which keeps the keys that saving does not write. Whether migration applies depends on
 * INIVer and SettingsProgram.
 */
#include "mainwindow/kestrin_form_state.h"

#include "model/ini_file.h"
#include "names/jaro_winkler.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

IniFile Ini(std::string_view text)
{
    IniFile ini;
    ini.LoadFromText(text);
    return ini;
}

// GnrlOpts is left as loaded, since the named members are not split out here.
KestrinFormState Loaded(std::string_view text, ScreenMetrics screen = {})
{
    KestrinFormState state;
    LoadMainFormSettings(Ini(text), state, screen);
    return state;
}

struct LoadCase
{
    const char* Name;
    std::string Ini;
    ScreenMetrics Screen;
    uint32_t GnrlOpts;
    WindowBounds Bounds;
    int32_t Bookmarks;
};

TEST(MainFormSettings, LoadTable)
{
    // At 96 dots per inch the smallest window, 620 by 510, is centred: (1920 - 620) / 2 = 650 and
    // (1080 - 510) / 2 = 285. At 144 that size grows by 1.5 to 930 by 765, a stored width of 800
    // is raised to 930 without being scaled itself, and centring gives 495 and 157, the half
    // dropped.
    const ScreenMetrics hd{1920, 1080, 96};
    // Options from before 7.5 depend on bit 1: 2 becomes 2 + 64 + 128 = 194, and 961 = 512 + 256 +
    // 128 + 64 + 1 becomes 1. A missing INIVer counts as old, but SettingsProgram=Kestrin or a
    // missing GnrlOpts prevents the change. Bookmarks are first cut to a byte and then limited to
    // 5 to 25, so 300 gives 44 and ends at 25. A position off the screen moves to the screen's
    // middle, 960 and 540, which does not centre the window.
    const LoadCase cases[] = {
        {"no settings: built-in values, default never migrated",
         "",
         hd,
         209,
         {650, 285, 620, 510},
         10},
        {"older file without INIVer",
         "[MainForm]\nGnrlOpts=2\n",
         hd,
         194,
         {650, 285, 620, 510},
         10},
        {"older file below 7.5 clears bits 6 to 9 without bit 1",
         "[MainForm]\nINIVer=7.4\nGnrlOpts=961\n",
         hd,
         1,
         {650, 285, 620, 510},
         10},
        {"7.5 is taken as stored",
         "[MainForm]\nINIVer=7.5\nGnrlOpts=2\n",
         hd,
         2,
         {650, 285, 620, 510},
         10},
        {"own file with a low version is not migrated",
         "[MainForm]\nINIVer=0.1\nSettingsProgram=Kestrin\nGnrlOpts=770\n",
         hd,
         770,
         {650, 285, 620, 510},
         10},
        {"own file without INIVer is not migrated",
         "[MainForm]\nSettingsProgram=Kestrin\nGnrlOpts=2\n",
         hd,
         2,
         {650, 285, 620, 510},
         10},
        {"bits 13 to 31 are kept",
         "[MainForm]\nINIVer=8.3\nGnrlOpts=-8192\n",
         hd,
         0xFFFFE000u,
         {650, 285, 620, 510},
         10},
        {"bookmarks below 5", "[MainForm]\nBookmarks=3\n", hd, 209, {650, 285, 620, 510}, 5},
        {"bookmarks above 25", "[MainForm]\nBookmarks=40\n", hd, 209, {650, 285, 620, 510}, 25},
        {"bookmarks held in a byte: 300 is 44",
         "[MainForm]\nBookmarks=300\n",
         hd,
         209,
         {650, 285, 620, 510},
         25},
        {"bookmarks held in a byte: 270 is 14",
         "[MainForm]\nBookmarks=270\n",
         hd,
         209,
         {650, 285, 620, 510},
         14},
        {"small window enlarged, off-screen position brought back",
         "[MainForm]\nWidth=300\nHeight=200\nLeft=5000\nTop=1070\n",
         hd,
         209,
         {960, 540, 620, 510},
         10},
        {"position at the screen's edge stays",
         "[MainForm]\nWidth=700\nHeight=600\nLeft=1904\nTop=1064\n",
         hd,
         209,
         {1904, 1064, 700, 600},
         10},
        {"sizes scale by the screen's density",
         "[MainForm]\nWidth=800\n",
         ScreenMetrics{1920, 1080, 144},
         209,
         {495, 157, 930, 765},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const KestrinFormState state = Loaded(c.Ini, c.Screen);
        EXPECT_EQ(state.GnrlOpts, c.GnrlOpts);
        EXPECT_EQ(state.Bounds.Left, c.Bounds.Left);
        EXPECT_EQ(state.Bounds.Top, c.Bounds.Top);
        EXPECT_EQ(state.Bounds.Width, c.Bounds.Width);
        EXPECT_EQ(state.Bounds.Height, c.Bounds.Height);
        EXPECT_EQ(state.Bookmarks, c.Bookmarks);
    }
}

TEST(MainFormSettings, MissingKeysKeepDefaults)
{
    const KestrinFormState state = Loaded("[MainForm]\nINIVer=oops\n");
    // Text that is no number reads as version 0.
    EXPECT_EQ(state.INIVer, 0);
    // The widths of all lists share one array, in which each list begins at its own offset; the
    // number added is the one in the key, as in TimlineW2.
    EXPECT_EQ(state.ColumnWidths[column_start::Timeline + 2], 305);
    EXPECT_EQ(state.ColumnWidths[column_start::Children + 4], 24);
    EXPECT_TRUE(state.HalfSiblings);
    EXPECT_EQ(state.DispLanguage, "Default");
    EXPECT_EQ(state.EnglishIntersex, "Intersex");
    EXPECT_EQ(state.HintThumbWidth, 75);
    EXPECT_EQ(ReadJaroWinklerThreshold(IniFile{}), DefaultJaroWinklerThreshold);
    EXPECT_TRUE(state.ToolsMenuItems.empty());
}

// Everything read, then written back into a file that held older keys.
TEST(MainFormSettings, WrittenTextKeepsReadOnlyKeysAndRewritesTools)
{
    // The text mixes keys that are written back, keys that are only read, such as JaroWinkler, and
    // a tools list with gaps and an empty entry. GnrlOpts=-8187 is the signed form of bits 0, 2
    // and 13 to 31.
    const std::string stored =
        "[MainForm]\r\nINIVer=8.3\r\nHeight=600\r\nWidth=800\r\nLeft=10\r\nTop=20\r\nPerFactW0="
        "111\r\n"
        "DateOption=2\r\nSNFormat=1\r\nBackupFreq=395\r\nBackupCnt=12\r\nBackupDir=/home/me/"
        "backups\r\n"
        "GnrlOpts=-8187\r\nJaroWinkler=0.9\r\nHalfSiblings=0\r\nBookmarks=12\r\nNoPCPSglyphs=3\r\n"
        "EvidBullets=1\r\nExtDelPer=7\r\nHintThumbWidth=90\r\nHintThumbHeight=60\r\nDispLanguage="
        "Deutsch\r\n"
        "SupportIntersex=1\r\nEnglishIntersex=Inter\r\nComputerName=old-host\r\n\r\n"
        "[MRUItems]\r\nF0=/data/family.kvx\r\n\r\n"
        "[ToolsMenu]\r\n1=Editor=/usr/bin/gedit\r\n3=\r\n5=Shell=/usr/bin/xterm -e sh\r\n\r\n";
    IniFile ini = Ini(stored);
    KestrinFormState state;
    LoadMainFormSettings(ini, state, {});
    // Has to follow the load, as the named members checked below come from the loaded bits.
    SplitGnrlOpts(state);

    EXPECT_DOUBLE_EQ(state.INIVer, 8.3);
    EXPECT_EQ(state.DateOption, 2);
    EXPECT_EQ(state.BackupFreq, 395);
    EXPECT_EQ(state.BackupDir, "/home/me/backups");
    EXPECT_FALSE(state.HalfSiblings);
    EXPECT_EQ(state.LastDatabaseFile, "/data/family.kvx");
    EXPECT_EQ(state.HintThumbHeight, 60);
    EXPECT_DOUBLE_EQ(ReadJaroWinklerThreshold(ini), 0.9);
    EXPECT_EQ(state.ToolsMenuItems,
              (std::vector<std::string>{"Editor=/usr/bin/gedit", "Shell=/usr/bin/xterm -e sh"}));
    EXPECT_TRUE(state.ShowTooltips);
    EXPECT_TRUE(state.ShowPersonIDs);
    EXPECT_FALSE(state.StrictChildChecks);

    state.ThisComputerName = "a-host-name-longer-than-fifteen";
    state.CarryOverSurnames = true;
    // Brings the changed member into the number before it is written: CarryOverSurnames adds 8, so
    // -8187 becomes -8179.
    FoldGnrlOpts(state);
    SaveMainFormSettings(ini, state, "0.1.0");

    // Keys already present keep their place and missing ones are added at the section's end, with
    // built-in widths where none were stored. Version 0.1.0 is written as 0.1, and tools 1 and 5
    // are renumbered 0 and 1, since the empty entry 3 was dropped on loading.
    EXPECT_EQ(
        ini.ToText(),
        "[MainForm]\r\nINIVer=0.1\r\nHeight=600\r\nWidth=800\r\nLeft=10\r\nTop=20\r\nPerFactW0="
        "111\r\n"
        "DateOption=2\r\nSNFormat=1\r\nBackupFreq=395\r\nBackupCnt=12\r\nBackupDir=/home/me/"
        "backups\r\n"
        "GnrlOpts=-8179\r\nJaroWinkler=0.9\r\nHalfSiblings=0\r\nBookmarks=12\r\nNoPCPSglyphs=3\r\n"
        "EvidBullets=1\r\nExtDelPer=7\r\nHintThumbWidth=90\r\nHintThumbHeight=60\r\nDispLanguage="
        "Deutsch\r\n"
        "SupportIntersex=1\r\nEnglishIntersex=Inter\r\nComputerName=a-host-name-longer-than-"
        "fifteen\r\n"
        "SettingsProgram=Kestrin\r\nPerFactW1=95\r\nPerFactW2=215\r\nNameW0=150\r\nNameW1="
        "54\r\nNameW2=58\r\n"
        "NameW3=58\r\nNameW4=87\r\nNameW5=95\r\nPerAtchW0=130\r\nPerAtchW1=200\r\nTimlineW0=100\r\n"
        "TimlineW1=95\r\nTimlineW2=305\r\nTimlineW3=55\r\nFamFactW0=100\r\nFamFactW1="
        "95\r\nFamFactW2=215\r\n"
        "ChildW0=170\r\nChildW1=90\r\nChildW2=90\r\nChildW3=55\r\nChildW4=24\r\nFamAtchW0=130\r\n"
        "FamAtchW1=200\r\n\r\n"
        "[MRUItems]\r\nF0=/data/family.kvx\r\n\r\n"
        "[ToolsMenu]\r\n0=Editor=/usr/bin/gedit\r\n1=Shell=/usr/bin/xterm -e sh\r\n\r\n");

    // Read back by this program, the options are what was written.
    const KestrinFormState again = Loaded(ini.ToText());
    EXPECT_EQ(again.GnrlOpts, state.GnrlOpts);
}

TEST(MainFormSettings, NewFileHoldsNoReadOnlyKeys)
{
    KestrinFormState state;
    IniFile ini;
    SaveMainFormSettings(ini, state, "0.1.0");
    for (const char* key : {"JaroWinkler", "HintThumbWidth", "HintThumbHeight"})
        EXPECT_FALSE(ini.ValueExists("MainForm", key)) << key;
    EXPECT_EQ(ini.ReadString("MainForm", "GnrlOpts", ""), "209");
    EXPECT_FALSE(ini.SectionExists("ToolsMenu"));
}

TEST(GnrlOpts, SplitAndFoldKeepForeignBits)
{
    KestrinFormState state;
    state.GnrlOpts = 0xFFFFFFFFu;
    SplitGnrlOpts(state);
    EXPECT_TRUE(state.NoSplash && state.HistoricalTimelines && state.ShowPersonIDs);
    state.ShowTooltips = false;
    state.NoSplash = false;
    state.ShowPersonIDs = false;
    FoldGnrlOpts(state);
    // Only the bits of the three cleared members go; each other bit, with or without a member,
    // stays set.
    EXPECT_EQ(state.GnrlOpts, 0xFFFFFFFFu & ~(1u | 4u | 4096u));

    state.GnrlOpts = 2; // bit 1 alone belongs to no member
    // Splitting first resets the members still set from the step above; folded as they were, they
    // would add their bits to the 2.
    SplitGnrlOpts(state);
    FoldGnrlOpts(state);
    EXPECT_EQ(state.GnrlOpts, 2u);
}

TEST(GnrlOpts, Migration)
{
    // Bit 1 decides: when set, it switches bits 6 and 7 on and 8 and 9 off; when clear, all four
    // go off, so 209 - 64 - 128 = 17. Bits outside 6 to 9 pass through, the highest included.
    EXPECT_EQ(MigrateGnrlOpts(2), 194u);
    EXPECT_EQ(MigrateGnrlOpts(2 | 256 | 512), 194u);
    EXPECT_EQ(MigrateGnrlOpts(209), 17u);
    EXPECT_EQ(MigrateGnrlOpts(0x80000000u | 2), 0x80000000u | 194);
}

TEST(MainFormSettings, VersionAsStored)
{
    // The text is cut before its second dot; with fewer dots it is returned as it is.
    EXPECT_EQ(MajorMinorVersion("0.1.0"), "0.1");
    EXPECT_EQ(MajorMinorVersion("8.3"), "8.3");
    EXPECT_EQ(MajorMinorVersion("12"), "12");
}

} // namespace
} // namespace kestrin
