/*
 * Checks where a record editor opens and what it leaves in the settings. A placement is read from
 * the editor's own section; without stored values the editor is centred on its owner, using the
 * default size passed in. The first two tests work on settings in memory, while the last goes
 * through the settings file in a temporary home and so has to set that up and remove it.
 */
#include "dialogs/record_editor_settings.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrin {
namespace {

TEST(RecordEditorSettings, DefaultsCentreOnTheOwner)
{
    const IniFile empty;
    const OwnerFrame owner{100, 50, 800, 601};
    EditorPlacement placement = ReadEditorPlacement(empty, "EditFactForm", owner, 342, 279, true);
    EXPECT_EQ(placement.Width, 342);
    // 100 + 458 / 2 = 329; the owner's own offset is added after the halving.
    EXPECT_EQ(placement.Left, 100 + (800 - 342) / 2);
    EXPECT_EQ(placement.Top, 50 + 161);
    // The halving truncates toward zero when the editor is the larger one.
    EXPECT_EQ(CentredPosition(0, 100, 203), -51);
    // An editor without a width of its own keeps none.
    placement = ReadEditorPlacement(empty, "EditNameForm", owner, 400, 300, false);
    EXPECT_EQ(placement.Width, 0);
    // The default width of 400 still serves for centring, 100 + (800 - 400) / 2, although the
    // returned width is 0.
    EXPECT_EQ(placement.Left, 300);
    EXPECT_EQ(placement.Height, 0);
}

TEST(RecordEditorSettings, KeptHeightCentresAtTheStoredSize)
{
    IniFile settings;
    settings.WriteInteger("EditRepoForm", "Height", 401);
    settings.WriteInteger("EditRepoForm", "Width", 600);
    const OwnerFrame owner{0, 0, 800, 601};
    // The last argument asks for the height to be kept as well. Centring must use the stored 600
    // by 401, not the defaults: (800 - 600) / 2 = 100 and (601 - 401) / 2 = 100, where 500 by 350
    // would give 150 and 125.
    const EditorPlacement placement =
        ReadEditorPlacement(settings, "EditRepoForm", owner, 500, 350, true, true);
    EXPECT_EQ(placement.Height, 401);
    EXPECT_EQ(placement.Width, 600);
    EXPECT_EQ(placement.Left, 100);
    EXPECT_EQ(placement.Top, 100);
    IniFile written;
    WriteEditorPlacement(written, "EditRepoForm", placement);
    EXPECT_EQ(written.ReadInteger("EditRepoForm", "Height", 0), 401);
}

TEST(RecordEditorSettings, FactEditorSectionRoundTripsAndLosesUserTypes)
{
    const std::filesystem::path home = UseTempHome("kestrin-editor-settings");
    // Stops the test here, since what follows writes settings and deletes this folder.
    ASSERT_FALSE(home.empty());
    {
        IniFile settings = OpenSettingsFile();
        settings.WriteString("EditFactForm", "UserTypes", "Tribe,Hobby");
        settings.WriteInteger("EditFactForm", "Left", 1);
        // Has to replace the Left of 1 written above and drop the UserTypes entry from the same
        // section.
        WriteFactEditorSettings(settings, {120, 80, 410});
        ASSERT_TRUE(UpdateSettingsFile(settings));
    }
    const IniFile settings = OpenSettingsFile();
    EXPECT_FALSE(settings.ValueExists("EditFactForm", "UserTypes"));
    const EditorPlacement placement =
        ReadEditorPlacement(settings, FactEditorSection, OwnerFrame{}, 342, 279, true);
    EXPECT_EQ(placement.Left, 120);
    EXPECT_EQ(placement.Top, 80);
    EXPECT_EQ(placement.Width, 410);
    ::unsetenv("KESTRIN_HOME");
    std::filesystem::remove_all(home);
}

} // namespace
} // namespace kestrin
