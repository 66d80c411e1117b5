#pragma once

// The decisions of the Preferences dialog that need no screen: what OK takes
// from the pages, the ids to show after loading, the Tools menu lines and
// which dropped or chosen files may become a tool or the report viewer.

#include "dialogs/preferences_options.h"
#include "dialogs/preferences_settings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The pages, in the order of the choice list.
enum PreferencesPage : int {
    GeneralPage = 0,
    DatabasePage = 1,
    SurnamesPage = 2,
    AutotextsPage = 3,
    ReportViewerPage = 4,
    ToolsPage = 5,
};

// The help topic of a page (General for any other value).
int PreferencesHelpTopic(int page);

// The backup item shown for a BackupFreq: -1 (none) for anything but 0 to 2,
// so that 395 shows no item and is kept unless the user picks one.
int BackupItemOf(int backupFreq);

// What the pages show when OK is pressed.
struct PreferencesPageValues
{
    bool StrictChildChecks = false;
    bool AutoBookmarks = false;
    bool ShowSplash = false;
    bool EnableHints = false;
    int DateOption = 0; // the working copies the radio groups keep
    int BackupFreq = 0;
    bool ShowTooltips = false;
    bool EvidenceTooltips = false;
    bool PersInfoTooltips = false;
    bool ImmFamTooltips = false;
    bool TooltipThumbnails = false;
    bool ShowPersonIDs = false;
    bool HideThumbnails = false;
    bool HistoricalTimelines = false;
    bool LastDisplayedPerson = false;
    bool LastDisplayedFamily = false;
    std::string PersonIdText;
    std::string FamilyIdText;
    bool LoadLast = false;
    bool AutoMode = false;
    std::string ViewerPath;
    bool CarryOverSurnames = false;
};

// The id an ID box stands for: its decimal number, 0 when it holds anything
// else (blank, letters, a number too large to be an id).
RecordId OnLoadingIdOfText(std::string_view text);

// OL_Person and OL_Family: the record shown now for a "Last displayed"
// choice, else the number in the box.
void StoreOnLoadingIDs(PreferencesSettings& settings, RecordId currentPerson,
                       RecordId currentFamily, std::string_view personIdText,
                       std::string_view familyIdText);

// The OK steps: the page values into the main window's options and the
// dialog's own settings. The four enhanced-tooltip options are taken only
// while "Show tooltips" is checked (their boxes are disabled otherwise).
void ApplyPreferencesPage(const PreferencesPageValues& page, PreferencesOptions& options,
                          PreferencesSettings& settings, RecordId currentPerson,
                          RecordId currentFamily);

// ---- The "Tools" menu page ----

// The main window reads back only this many Tools menu entries.
inline constexpr int MaxToolsMenuItems = 6;

struct ToolRow
{
    std::string Caption;
    std::string Path;
};

// The rows of the Tools page for the menu lines "caption=program": each
// caption's program is that of its first line; lines without a caption get
// no row.
std::vector<ToolRow> ToolRowsOfMenuItems(const std::vector<std::string>& items);

// The menu lines of the rows: the caption trimmed with every "=" made "-",
// "=", the path trimmed.
std::vector<std::string> StoreToolsMenuItems(const std::vector<ToolRow>& rows);

// A file offered as a tool or as the report viewer.
struct OfferedProgram
{
    bool IsProgram = false;
    std::filesystem::path Program; // what is stored and later started
    std::string Name;              // the caption it gets
};

// A program this user may run, a symbolic link to one (its target is
// stored), or a .desktop entry (its Exec program and Name). Anything else is
// not a program.
OfferedProgram ProgramOfFile(const std::filesystem::path& file);

} // namespace kestrin
