#pragma once

// The main window's options that the Preferences dialog shows and edits.
// The main window copies its members in before the dialog is shown and takes
// them back after OK; the dialog never sees the main window itself.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

struct PreferencesOptions
{
    bool StrictChildChecks = true;
    bool AutoBookmarks = false;
    bool NoSplash = false;
    int32_t DateOption = 0; // 0 DMY, 1 MDY, 2 YMD
    int32_t BackupFreq = 0; // 0 never, 1 weekly, 2 monthly, 395 at every opening
    // The hint window's "Don't show me this again".
    bool NoHints = false;
    bool ShowTooltips = true;
    bool EvidenceTooltips = true;
    bool PersInfoTooltips = true;
    bool ImmFamTooltips = false;
    bool TooltipThumbnails = false;
    bool ShowPersonIDs = false;
    bool HideThumbnails = false;
    bool HistoricalTimelines = false;
    bool CarryOverSurnames = false;
    int32_t SNFormat = 0;                    // -1 hides the choice; the dialog never writes it back
    std::vector<std::string> ToolsMenuItems; // "caption=program"

    // Only read: whether the on-this-day data is installed and valid.
    bool OnThisDayAvailable = false;
};

} // namespace kestrin
