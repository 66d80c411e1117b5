/*
 * Checks how report looks are saved under names and brought back. A scheme is a name plus one text
 * value that holds a font, an options number and eight colours. Applying a value writes into a
 * ReportSettings and counts the items taken; saving turns the settings into a value and adds or
 * replaces a list entry. Selection 0 stands for the built-in Default, so the first list entry has
 * index 1. The last test takes list and selection from INI text, through a change, and back to
 * text.
 */
#include "reports/framework/report_schemes.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The order matters: Arial is first and so stands in for a missing font, while Verdana wins as the
// default.
const std::vector<std::string> Fonts = {"Arial", "Courier New", "Verdana"};

ReportSettings VerdanaSettings()
{
    ReportSettings settings;
    // This sets both the font in use and the one that Default later goes back to.
    settings.ChooseDefaultFont(Fonts, "");
    return settings;
}

TEST(ReportSchemes, DefaultSettingsAreStoredInTheirOrder)
{
    // Colours are decimal 0xBBGGRR numbers, name text first: 6697728 is 0x663300, that is red 0,
    // green 51, blue 102.
    EXPECT_EQ(BuildSchemeValue(VerdanaSettings()),
              "\"Verdana\",34,6697728,16766890,16770764,16775408,11776947,14277081,16119285,"
              "16775408");
}

TEST(ReportSchemes, StoredValuesApplyUpToTheirFirstBadItem)
{
    struct Case
    {
        std::string value;
        int applied;
        std::string font;
        uint32_t options;
        uint32_t nameText;
        uint32_t listHeader;
    };
    // Applying sets option bit 5 (32) whatever is stored: 0 gives 32, 2 gives 34, 256 gives 288.
    // The first item that is not a decimal number in range stops the reading, and later fields
    // keep their old values. In Arial,1,1,$FF,3 the font, the options and one colour are taken, so
    // the count is 3.
    const Case cases[] = {
        {"\"Courier New\",0,1,2,3,4,5,6,7,8", 10, "Courier New", 32, 1, 8},
        {"\"Courier New\",2,1,2,3,4,5,6,7,8", 10, "Courier New", 34, 1, 8},
        // A font that is not installed: the first installed one.
        {"\"Gone Font\",256,1", 3, "Arial", 288, 1, DefaultListHeaderColour},
        {"Arial,x,1,2", 1, "Arial", 99, DefaultNameTextColour, DefaultListHeaderColour},
        {"Arial,1,1,$FF,3", 3, "Arial", 33, 1, DefaultListHeaderColour},
        {"Arial,1,99999999999", 2, "Arial", 33, DefaultNameTextColour, DefaultListHeaderColour},
        {"", 0, "Verdana", 99, DefaultNameTextColour, DefaultListHeaderColour},
    };
    for (const Case& c : cases) {
        ReportSettings settings = VerdanaSettings();
        // 99 is not the default, so a case that still shows it left the options alone.
        settings.ReportOptions = 99;
        EXPECT_EQ(ApplySchemeValue(c.value, settings, Fonts), c.applied) << c.value;
        EXPECT_EQ(settings.ReportFontName, c.font) << c.value;
        EXPECT_EQ(settings.ReportOptions, c.options) << c.value;
        EXPECT_EQ(settings.NameTextColour, c.nameText) << c.value;
        EXPECT_EQ(settings.ListHeaderColour, c.listHeader) << c.value;
        // The byte table has to match the colours even when nothing was applied; byte 3 is the red
        // of the name text.
        EXPECT_EQ(settings.SchemeRgb[3], settings.NameTextColour & 0xFF) << c.value;
    }
}

TEST(ReportSchemes, SaveAsRefusesDefaultAndBadNamesAndReplacesInOtherCase)
{
    ReportSchemes schemes;
    ReportSettings settings = VerdanaSettings();
    int asked = 0;
    // Both answers count their calls, which shows when SaveAs asks before it overwrites.
    const auto yes = [&] {
        ++asked;
        return true;
    };
    const auto no = [&] {
        ++asked;
        return false;
    };
    for (const char* name : {"Default", "DEFAULT", "dEfAuLt"}) {
        EXPECT_EQ(schemes.SaveAs(name, settings, yes), SchemeSaveResult::RefusedDefault);
    }
    // Such names would break a Name=value line: an equals sign ends the key, a leading bracket or
    // semicolon starts a section or comment, and a line break splits the line.
    for (const char* name : {"a=b", "[x", ";x", "two\nlines"}) {
        EXPECT_EQ(schemes.SaveAs(name, settings, yes), SchemeSaveResult::InvalidName) << name;
    }
    EXPECT_EQ(schemes.SaveAs("", settings, yes), SchemeSaveResult::Empty);
    EXPECT_TRUE(schemes.SchemeList.empty());
    EXPECT_EQ(asked, 0);

    // All boxes cleared: stored as 32, applied again with bit 5.
    settings.ReportOptions = 0;
    EXPECT_EQ(schemes.SaveAs("Plain", settings, yes), SchemeSaveResult::Added);
    settings.ReportOptions = 256;
    settings.ReportFontName = "Arial";
    EXPECT_EQ(schemes.SaveAs("Wide", settings, yes), SchemeSaveResult::Added);
    EXPECT_EQ(schemes.SchemeIndex, 2);
    // The value keeps the options as they are, here 0; the 6 begins 6697728. Bit 5 is added on
    // applying.
    EXPECT_EQ(schemes.SchemeList[0].Value.substr(0, 13), "\"Verdana\",0,6");

    settings.KeyRowColour = 7;
    // PLAIN finds Plain because case is ignored. A no keeps the old spelling; a yes takes the new
    // one at the same place in the list.
    EXPECT_EQ(schemes.SaveAs("PLAIN", settings, no), SchemeSaveResult::Kept);
    EXPECT_EQ(schemes.SchemeList[0].Name, "Plain");
    EXPECT_EQ(schemes.SaveAs("PLAIN", settings, yes), SchemeSaveResult::Replaced);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(schemes.SchemeList[0].Name, "PLAIN");
    EXPECT_EQ(schemes.SchemeIndex, 2); // the selection stays
    EXPECT_EQ(schemes.SchemeList.size(), 2u);

    ReportSettings applied = VerdanaSettings();
    schemes.Apply(1, applied, Fonts);
    EXPECT_EQ(applied.ReportOptions, 288u);
    EXPECT_EQ(applied.KeyRowColour, 7u);
}

TEST(ReportSchemes, DeleteGoesBackToDefaultAndIndexesBeyondTheListSelectDefault)
{
    ReportSchemes schemes;
    schemes.SchemeList = {{"Mine", "\"Arial\",2,1,2,3,4,5,6,7,8"}};
    ReportSettings settings = VerdanaSettings();
    EXPECT_FALSE(schemes.CanDelete());
    EXPECT_FALSE(schemes.DeleteSelected(settings, Fonts));
    schemes.Apply(1, settings, Fonts);
    EXPECT_EQ(settings.ReportFontName, "Arial");
    EXPECT_TRUE(schemes.CanDelete());
    EXPECT_TRUE(schemes.DeleteSelected(settings, Fonts));
    EXPECT_EQ(schemes.SchemeIndex, 0);
    EXPECT_TRUE(schemes.SchemeList.empty());
    // Deleting applies Default again, so the Arial of the deleted scheme does not linger in the
    // settings.
    EXPECT_EQ(settings.ReportFontName, "Verdana");
    EXPECT_EQ(settings.ReportOptions, 34u);
    EXPECT_EQ(settings.NameTextColour, DefaultNameTextColour);

    // With one scheme only 0 and 1 are valid, and 2 is just past the end. A stale index selects
    // Default instead of reaching outside the list.
    for (int stored : {2, 5, -1}) {
        ReportSchemes again;
        again.SchemeList = {{"Mine", "\"Arial\",2,1,2,3,4,5,6,7,8"}};
        again.SchemeIndex = stored;
        ReportSettings start = VerdanaSettings();
        again.ApplyAtStart(start, Fonts);
        EXPECT_EQ(again.SchemeIndex, 0) << stored;
        EXPECT_EQ(start.ReportFontName, "Verdana") << stored;
    }
    ReportSchemes valid;
    valid.SchemeList = {{"Mine", "\"Arial\",2,1,2,3,4,5,6,7,8"}};
    valid.SchemeIndex = 1;
    ReportSettings start = VerdanaSettings();
    valid.ApplyAtStart(start, Fonts);
    EXPECT_EQ(start.ReportFontName, "Arial");
    EXPECT_EQ(start.ReportOptions, 34u);
}

TEST(ReportSchemes, WriteBackRebuildsEveryLineInOrder)
{
    IniFile file;
    // Alpha is unquoted, has stray blanks and only one colour. Saving tidies and quotes it but
    // does not fill in the missing colours.
    file.LoadFromText("[ReportThemes]\r\nZeta=\"Times New Roman\",34,1,2,3,4,5,6,7,8\r\n"
                      "Alpha=Arial , 2 ,9\r\n[PrefTheme]\r\nIndex=2\r\n[Other]\r\nKey=1\r\n");
    ReportSchemes schemes;
    schemes.Load(file);
    ASSERT_EQ(schemes.SchemeList.size(), 2u);
    EXPECT_EQ(schemes.SchemeList[0].Name, "Zeta");
    EXPECT_EQ(schemes.SchemeIndex, 2);
    EXPECT_EQ(schemes.EntryNames(), (std::vector<std::string>{"Default", "Zeta", "Alpha"}));
    ReportSettings settings = VerdanaSettings();
    // A new name needs no confirmation, so there is no callback. Adding also selects Beta, hence
    // Index=3 below.
    EXPECT_EQ(schemes.SaveAs("Beta", settings, nullptr), SchemeSaveResult::Added);
    ASSERT_TRUE(schemes.Save(file));
    // The erased section is written anew, after the others.
    EXPECT_EQ(file.ToText(), "[PrefTheme]\r\nIndex=3\r\n\r\n[Other]\r\nKey=1\r\n\r\n"
                             "[ReportThemes]\r\n"
                             "Zeta=\"Times New Roman\",34,1,2,3,4,5,6,7,8\r\n"
                             "Alpha=\"Arial\",2,9\r\n"
                             "Beta=\"Verdana\",34,6697728,16766890,16770764,16775408,11776947,"
                             "14277081,16119285,16775408\r\n\r\n");
}

} // namespace
} // namespace kestrin
