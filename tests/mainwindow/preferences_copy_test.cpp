/*
 * Checks the two copies between the form state and the options of the preferences dialog.
 * PreferencesOptionsOf reads the options out of a state, and TakePreferencesOptions writes edited
 * options into one. The test goes out, changes the options, writes them into a copy of the state
 * and reads them again.
 */
#include "mainwindow/preferences_copy.h"

#include <gtest/gtest.h>

using namespace kestrin;

TEST(PreferencesCopy, EveryEditedOptionGoesThereAndBack)
{
    KestrinFormState state;
    state.BackupFreq = 395;
    state.DateOption = 2;
    state.SNFormat = 1;
    state.OnThisDayAvailable = true;
    state.ToolsMenuItems = {"Ed=/usr/bin/ed"};
    PreferencesOptions options = PreferencesOptionsOf(state);
    EXPECT_EQ(options.BackupFreq, 395);
    EXPECT_EQ(options.SNFormat, 1);
    EXPECT_TRUE(options.OnThisDayAvailable);
    // These were not set above, so they are compared with whatever the state starts with.
    EXPECT_EQ(options.StrictChildChecks, state.StrictChildChecks);
    EXPECT_EQ(options.EvidenceTooltips, state.EvidenceTooltips);

    // Flip every option the dialog edits.
    options.StrictChildChecks = !options.StrictChildChecks;
    // Flipping makes each switch differ from the state whatever its default is, so one that is not
    // written back shows its old value and fails below.
    options.AutoBookmarks = !options.AutoBookmarks;
    options.NoSplash = !options.NoSplash;
    options.ShowTooltips = !options.ShowTooltips;
    options.EvidenceTooltips = !options.EvidenceTooltips;
    options.PersInfoTooltips = !options.PersInfoTooltips;
    options.ImmFamTooltips = !options.ImmFamTooltips;
    options.TooltipThumbnails = !options.TooltipThumbnails;
    options.ShowPersonIDs = !options.ShowPersonIDs;
    options.HideThumbnails = !options.HideThumbnails;
    options.HistoricalTimelines = !options.HistoricalTimelines;
    options.CarryOverSurnames = !options.CarryOverSurnames;
    options.DateOption = 0;
    options.BackupFreq = 1;
    // Changed from 1 to 2, but the state must keep 1.
    options.SNFormat = 2;
    options.ToolsMenuItems.clear();

    KestrinFormState taken = state;
    TakePreferencesOptions(taken, options);
    const PreferencesOptions back = PreferencesOptionsOf(taken);
    EXPECT_EQ(back.StrictChildChecks, options.StrictChildChecks);
    EXPECT_EQ(back.AutoBookmarks, options.AutoBookmarks);
    EXPECT_EQ(back.NoSplash, options.NoSplash);
    EXPECT_EQ(back.ShowTooltips, options.ShowTooltips);
    EXPECT_EQ(back.EvidenceTooltips, options.EvidenceTooltips);
    EXPECT_EQ(back.PersInfoTooltips, options.PersInfoTooltips);
    EXPECT_EQ(back.ImmFamTooltips, options.ImmFamTooltips);
    EXPECT_EQ(back.TooltipThumbnails, options.TooltipThumbnails);
    EXPECT_EQ(back.ShowPersonIDs, options.ShowPersonIDs);
    EXPECT_EQ(back.HideThumbnails, options.HideThumbnails);
    EXPECT_EQ(back.HistoricalTimelines, options.HistoricalTimelines);
    EXPECT_EQ(back.CarryOverSurnames, options.CarryOverSurnames);
    EXPECT_EQ(back.DateOption, 0);
    EXPECT_EQ(back.BackupFreq, 1);
    // The empty list has to replace the one stored item, not be added to it.
    EXPECT_TRUE(back.ToolsMenuItems.empty());
    // A change of appearance is the caller's to ask for and apply.
    EXPECT_EQ(taken.SNFormat, 1);
}
