/*
 * Checks the logic behind the preferences dialog without opening a window. Values of the page are
 * turned into options and settings, settings and surname exceptions are written to an ini file and
 * read back, and tool menu items are converted to rows and back. The last test decides which files
 * on disk may be offered as tools. Most functions get plain values, so the tests need no shared
 * fixture; only the tools test touches the disk, in a temporary folder of its own.
 */
#include "dialogs/preferences_dlg_logic.h"
#include "dialogs/preferences_settings.h"
#include "dialogs/surname_exceptions.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Ticks the boxes so that a value which is not carried over shows up as false in the options.
PreferencesPageValues AllOnPage()
{
    PreferencesPageValues page;
    page.StrictChildChecks = page.AutoBookmarks = page.ShowSplash = page.EnableHints = true;
    page.ShowTooltips = page.EvidenceTooltips = page.PersInfoTooltips = true;
    page.ImmFamTooltips = page.TooltipThumbnails = true;
    page.ShowPersonIDs = page.HideThumbnails = page.HistoricalTimelines = true;
    page.CarryOverSurnames = page.LoadLast = page.AutoMode = true;
    page.DateOption = 2;
    // No item of the backup list stands for 395, as BackupItemOf returns -1 for it below, so it
    // acts as a stored value the list cannot show.
    page.BackupFreq = 395;
    page.ViewerPath = "/usr/bin/writer";
    return page;
}

TEST(PreferencesOk, PageValuesBecomeTheOptions)
{
    PreferencesOptions options;
    // The page asks whether to show the splash screen, while the option stores the opposite.
    // Starting from true proves that the value is turned round and written.
    options.NoSplash = true;
    PreferencesSettings settings;
    ApplyPreferencesPage(AllOnPage(), options, settings, 7, 8);
    EXPECT_TRUE(options.StrictChildChecks && options.AutoBookmarks && options.ShowTooltips);
    EXPECT_FALSE(options.NoSplash);
    EXPECT_FALSE(options.NoHints);
    EXPECT_EQ(options.DateOption, 2);
    EXPECT_EQ(options.BackupFreq, 395); // kept when no item was picked
    EXPECT_TRUE(options.ImmFamTooltips && options.TooltipThumbnails && options.CarryOverSurnames);
    EXPECT_TRUE(options.ShowPersonIDs && options.HideThumbnails && options.HistoricalTimelines);
    EXPECT_TRUE(settings.Load_Last && settings.AutoMode);
    EXPECT_EQ(settings.ViewApp, "/usr/bin/writer");
}

TEST(PreferencesOk, TooltipsOffKeepTheFourEnhancedOptions)
{
    PreferencesPageValues page = AllOnPage();
    page.ShowTooltips = false;
    PreferencesOptions options;
    // The four options alternate between false and true while the page has all four ticked.
    // Copying the page would turn the two false ones on, so their survival proves that they were
    // left alone.
    options.EvidenceTooltips = false;
    options.PersInfoTooltips = true;
    options.ImmFamTooltips = false;
    options.TooltipThumbnails = true;
    PreferencesSettings settings;
    ApplyPreferencesPage(page, options, settings, 0, 0);
    EXPECT_FALSE(options.ShowTooltips);
    EXPECT_FALSE(options.EvidenceTooltips);
    EXPECT_TRUE(options.PersInfoTooltips);
    EXPECT_FALSE(options.ImmFamTooltips);
    EXPECT_TRUE(options.TooltipThumbnails);
}

TEST(PreferencesOk, OnLoadingIdsFromTheCurrentRecordOrTheBox)
{
    struct Case
    {
        bool Last;
        const char* Text;
        RecordId Expected;
    };
    // With Last set, the id of the current record, 41, wins over the text. Otherwise the whole
    // text must be a number once outer blanks are removed: "12a", a negative number and one too
    // large for an id all give 0.
    const Case cases[] = {
        {true, "12", 41}, {false, "12", 12},         {false, " 12 ", 12},
        {false, "", 0},   {false, "x", 0},           {false, "12a", 0},
        {false, "-3", 0}, {false, "99999999999", 0}, {false, "2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        PreferencesPageValues page;
        page.LastDisplayedPerson = page.LastDisplayedFamily = c.Last;
        page.PersonIdText = page.FamilyIdText = c.Text;
        PreferencesOptions options;
        PreferencesSettings settings;
        // The current person is 41 in every case, so a result of 12 can only come from the text
        // box.
        ApplyPreferencesPage(page, options, settings, 41, c.Last ? 41 : 0);
        EXPECT_EQ(settings.State_Person, c.Last);
        EXPECT_EQ(settings.OL_Person, c.Expected);
        EXPECT_EQ(settings.OL_Family, c.Expected);
    }
}

TEST(PreferencesPages, HelpTopicsAndBackupItems)
{
    // The topics follow the order of the pages, not the numbers: the fourth page has 5012, and the
    // last two go back to 5010 and 5011.
    const int topics[] = {5007, 5008, 5009, 5012, 5010, 5011};
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(PreferencesHelpTopic(page), topics[page]);
    // A page number below the range falls back to the topic of the first page.
    EXPECT_EQ(PreferencesHelpTopic(-1), 5007);
    EXPECT_EQ(BackupItemOf(2), 2);
    // -1 means that no list item matches, so none can be selected for this value.
    EXPECT_EQ(BackupItemOf(395), -1);
}

TEST(PreferencesSettingsFile, RoundTripWithGapsAndStaleKeys)
{
    IniFile file;
    // Count=3 covers the keys 0 to 2. Key 1 is empty and gives no row, and key 5 lies beyond the
    // count and is ignored.
    file.LoadFromText("[OnLoading]\nOL_Person=15\nState_Family=7\n"
                      "[ViewRpt]\nAutoMode=1\nViewApp=/opt/w\n"
                      "[Exceptions]\nCount=3\n0=McDonald\n1=\n2=d'Arcy\n5=Stale\n");
    PreferencesSettings settings;
    settings.OL_Family = 9; // absent keys keep the value they had
    SurnameExceptions exceptions;
    ReadPreferencesSettings(file, settings, exceptions);
    EXPECT_EQ(settings.OL_Person, 15u);
    EXPECT_EQ(settings.OL_Family, 9u);
    EXPECT_FALSE(settings.State_Person);
    EXPECT_TRUE(settings.State_Family);
    EXPECT_TRUE(settings.AutoMode);
    EXPECT_EQ(settings.ViewApp, "/opt/w");
    // The rows come back sorted without regard to case; by plain character codes the capital M
    // would come before the small d.
    EXPECT_EQ(exceptions.Rows(), (std::vector<std::string>{"d'Arcy", "McDonald"}));
    // Filling the list from the file does not count as a change by the user.
    EXPECT_FALSE(exceptions.Changed());

    // Writing numbers the rows afresh from 0. Two rows remain, so key 1 now holds "McDonald", and
    // the old keys 2 and 5 must be deleted or they would linger in the file.
    ASSERT_TRUE(WritePreferencesSettings(file, settings, exceptions));
    EXPECT_EQ(file.ReadInteger("Exceptions", "Count", -1), 2);
    EXPECT_EQ(file.ReadString("Exceptions", "1", ""), "McDonald");
    EXPECT_FALSE(file.ValueExists("Exceptions", "2"));
    EXPECT_FALSE(file.ValueExists("Exceptions", "5"));
    EXPECT_EQ(file.ReadString("OnLoading", "State_Family", ""), "1");
    EXPECT_EQ(file.ReadString("OnLoading", "OL_Family", ""), "9");

    // Both objects start empty, so what they hold afterwards comes from the file.
    PreferencesSettings again;
    SurnameExceptions reread;
    ReadPreferencesSettings(file, again, reread);
    EXPECT_EQ(again.OL_Person, 15u);
    EXPECT_EQ(reread.Rows(), exceptions.Rows());

    // No rows: Count 0 and no numbered keys.
    SurnameExceptions none;
    WritePreferencesSettings(file, settings, none);
    EXPECT_EQ(file.ReadInteger("Exceptions", "Count", -1), 0);
    EXPECT_FALSE(file.ValueExists("Exceptions", "0"));
}

TEST(PreferencesSettingsFile, AHugeCountReadsOnlyTheKeysThatExist)
{
    IniFile file;
    // Both keys lie below the count. Trying each number up to two billion would take far too long,
    // so the reader has to go by the keys present in the section.
    file.LoadFromText("[Exceptions]\nCount=2000000000\n1999999999=Late\n7=Early\n");
    PreferencesSettings settings;
    SurnameExceptions exceptions;
    ReadPreferencesSettings(file, settings, exceptions);
    EXPECT_EQ(exceptions.Rows(), (std::vector<std::string>{"Early", "Late"}));
}

TEST(PreferencesSettingsFile, AFailingGroupSkipsOnlyItself)
{
    std::vector<std::string> done;
    // Failure comes in two forms here, an exception and a plain false. Neither may stop the groups
    // after it, but either makes the overall result false.
    const bool ok = RunSettingsGroups({
        [&] {
            done.push_back("first");
            return true;
        },
        [&]() -> bool { throw std::runtime_error("disk full"); },
        [&] { return false; },
        [&] {
            done.push_back("last");
            return true;
        },
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "last"}));
}

TEST(PreferencesTools, MenuItemsToRowsAndBack)
{
    const std::vector<std::string> items = {"Editor=/usr/bin/ed", "=/usr/bin/nothing",
                                            "Editor=/usr/bin/other", "Calc=/usr/bin/bc",
                                            "NoEquals"};
    const std::vector<ToolRow> rows = ToolRowsOfMenuItems(items);
    // Five items give four rows, because the line without a caption is dropped.
    ASSERT_EQ(rows.size(), 4u);
    // The second "Editor" line keeps its own row but gets the program of the first, since programs
    // are looked up by caption.
    EXPECT_EQ(rows[1].Path, "/usr/bin/ed"); // the first line of a caption gives the program
    EXPECT_EQ(rows[3].Caption, "NoEquals");

    struct Case
    {
        ToolRow Row;
        const char* Line;
    };
    // The first equals sign separates caption from path, so those inside a caption become hyphens:
    // "a=b=c" is stored as "a-b-c". An empty caption is still written here, although reading drops
    // such a line.
    const Case cases[] = {
        {{"  Editor ", " /usr/bin/ed  "}, "Editor=/usr/bin/ed"},
        {{"a=b=c", "/usr/bin/x"}, "a-b-c=/usr/bin/x"},
        {{"", "/usr/bin/x"}, "=/usr/bin/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreToolsMenuItems({c.Row}), std::vector<std::string>{c.Line});
}

TEST(PreferencesTools, OnlyProgramsLinksToThemAndDesktopEntriesAreTools)
{
    const fs::path root = MakeTempDir("kestrin-tools");
    // Stops here if there is no folder, since an empty root would put the files below into the
    // working directory.
    ASSERT_FALSE(root.empty());
    const fs::path program = root / "viewer";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its permissions are changed.
    std::ofstream(program) << "#!/bin/sh\n";
    // The execute permission is what sets this file apart from the letter, which is written
    // without it.
    fs::permissions(program, fs::perms::owner_all);
    const fs::path document = root / "letter.rtf";
    std::ofstream(document) << "{\\rtf1}";
    fs::create_symlink(program, root / "link");
    // The "%f" is a placeholder for a file name in desktop entries and must not end up in the
    // program path.
    std::ofstream(root / "viewer.desktop")
        << "[Desktop Entry]\nName=Fine Viewer\nExec=" << program.string() << " %f\n";
    // A well-formed entry, but its Exec line points to a document that cannot be run, so the entry
    // is refused.
    std::ofstream(root / "broken.desktop")
        << "[Desktop Entry]\nName=Broken\nExec=" << document.string() << "\n";

    struct Case
    {
        fs::path File;
        bool IsProgram;
        fs::path Program;
        std::string Name;
    };
    const Case cases[] = {
        {program, true, program, "viewer"},
        {root / "link", true, program, "viewer"},
        {root / "viewer.desktop", true, program, "Fine Viewer"},
        {root / "broken.desktop", false, {}, ""},
        {document, false, {}, ""},
        {root / "missing", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.string());
        const OfferedProgram offered = ProgramOfFile(c.File);
        EXPECT_EQ(offered.IsProgram, c.IsProgram);
        EXPECT_EQ(offered.Program, c.Program);
        EXPECT_EQ(offered.Name, c.Name);
    }
    // Failed EXPECT checks do not leave the test, so the folder is removed even when a case above
    // fails.
    fs::remove_all(root);
}

} // namespace
