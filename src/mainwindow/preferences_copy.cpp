/*
 * Copies the options field by field between the main window's state and the dialog's own struct,
 * so edits there touch the window's state only when they are taken back. PreferencesOptionsOf runs
 * before the dialog and TakePreferencesOptions after it. An option edited in the dialog needs a
 * line in both: without the first it opens at its default, without the second the change is lost.
 */
#include "mainwindow/preferences_copy.h"

#include "dialogs/preferences_dlg_logic.h"

namespace kestrin {

static_assert(MaxToolsMenuItems == MaxUserTools,
              "the Tools page takes exactly as many programs as the main window reads back");

PreferencesOptions PreferencesOptionsOf(const KestrinFormState& state)
{
    // Fields not assigned below keep the defaults of PreferencesOptions.
    PreferencesOptions options;
    options.StrictChildChecks = state.StrictChildChecks;
    options.AutoBookmarks = state.AutoBookmarks;
    options.NoSplash = state.NoSplash;
    options.DateOption = state.DateOption;
    options.BackupFreq = state.BackupFreq;
    options.ShowTooltips = state.ShowTooltips;
    options.EvidenceTooltips = state.EvidenceTooltips;
    options.PersInfoTooltips = state.PersInfoTooltips;
    options.ImmFamTooltips = state.ImmFamTooltips;
    options.TooltipThumbnails = state.TooltipThumbnails;
    options.ShowPersonIDs = state.ShowPersonIDs;
    options.HideThumbnails = state.HideThumbnails;
    options.HistoricalTimelines = state.HistoricalTimelines;
    options.CarryOverSurnames = state.CarryOverSurnames;
    options.SNFormat = state.SNFormat;
    options.ToolsMenuItems = state.ToolsMenuItems;
    // This one goes to the dialog only; TakePreferencesOptions does not read it back.
    options.OnThisDayAvailable = state.OnThisDayAvailable;
    return options;
}

// Overwrites each listed field without comparing, so call it only when the dialog's choices are to
// be kept.
void TakePreferencesOptions(KestrinFormState& state, const PreferencesOptions& options)
{
    state.StrictChildChecks = options.StrictChildChecks;
    state.AutoBookmarks = options.AutoBookmarks;
    state.NoSplash = options.NoSplash;
    state.DateOption = options.DateOption;
    state.BackupFreq = options.BackupFreq;
    state.ShowTooltips = options.ShowTooltips;
    state.EvidenceTooltips = options.EvidenceTooltips;
    state.PersInfoTooltips = options.PersInfoTooltips;
    state.ImmFamTooltips = options.ImmFamTooltips;
    state.TooltipThumbnails = options.TooltipThumbnails;
    state.ShowPersonIDs = options.ShowPersonIDs;
    state.HideThumbnails = options.HideThumbnails;
    state.HistoricalTimelines = options.HistoricalTimelines;
    state.CarryOverSurnames = options.CarryOverSurnames;
    state.ToolsMenuItems = options.ToolsMenuItems;
}

} // namespace kestrin
