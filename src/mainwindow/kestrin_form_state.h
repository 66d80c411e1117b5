#pragma once

// The main window's own state and the program-wide values beside it, kept
// apart from the window so that settings, options and menu rules work and are
// tested without a screen. What belongs to the open database (its file, the
// modified flag, the current person and family) lives in kestrin::Database.
//
// The members keep the names by which the rest of the program refers to
// them.

#include "language/language_list.h"
#include "mainwindow/navigation_history.h"
#include "mainwindow/page_view_common.h"
#include "model/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class IniFile;

inline constexpr std::string_view MainFormSection = "MainForm";
inline constexpr std::string_view RecentFilesSection = "MRUItems";
inline constexpr std::string_view ToolsMenuSection = "ToolsMenu";
// Written beside INIVer: older programs never wrote it, so it tells this
// program's settings apart from theirs whatever the version numbers say.
inline constexpr std::string_view SettingsProgramKey = "SettingsProgram";
inline constexpr std::string_view SettingsProgramName = "Kestrin";

inline constexpr std::string_view DefaultLanguageName = "Default";
inline constexpr int MaxUserTools = 6;
inline constexpr uint32_t DefaultGnrlOpts = 209;
// Settings written before this version packed the enhanced tooltips into
// one bit (bit 1).
inline constexpr double GnrlOptsSplitVersion = 7.5;

// Smallest and built-in size of the main window at 96 dpi.
inline constexpr int MainFormMinWidth = 620;
inline constexpr int MainFormMinHeight = 510;

// The bits of GnrlOpts; bit 1 and bits 13 to 31 are kept as loaded.
namespace gnrl_opts {
inline constexpr uint32_t ShowTooltips = 1u << 0;
inline constexpr uint32_t OldEnhancedTooltips = 1u << 1;
inline constexpr uint32_t ShowPersonIDs = 1u << 2;
inline constexpr uint32_t CarryOverSurnames = 1u << 3;
inline constexpr uint32_t StrictChildChecks = 1u << 4;
inline constexpr uint32_t AutoBookmarks = 1u << 5;
inline constexpr uint32_t EvidenceTooltips = 1u << 6;
inline constexpr uint32_t PersInfoTooltips = 1u << 7;
inline constexpr uint32_t ImmFamTooltips = 1u << 8;
inline constexpr uint32_t TooltipThumbnails = 1u << 9;
inline constexpr uint32_t HideThumbnails = 1u << 10;
inline constexpr uint32_t HistoricalTimelines = 1u << 11;
inline constexpr uint32_t NoSplash = 1u << 12;
// The bits of the single option members.
inline constexpr uint32_t Owned = (1u << 13) - 1 - OldEnhancedTooltips;
} // namespace gnrl_opts

// The column widths of the page lists, in the order they are stored.
struct ColumnWidthKey
{
    std::string_view Key;
    int Default;
};
inline constexpr std::array<ColumnWidthKey, 25> MainFormColumns{{
    {"PerFactW0", 100}, {"PerFactW1", 95},  {"PerFactW2", 215}, //
    {"NameW0", 150},    {"NameW1", 54},     {"NameW2", 58},     {"NameW3", 58},
    {"NameW4", 87},     {"NameW5", 95},     {"PerAtchW0", 130}, {"PerAtchW1", 200}, //
    {"TimlineW0", 100}, {"TimlineW1", 95},  {"TimlineW2", 305}, {"TimlineW3", 55},  //
    {"FamFactW0", 100}, {"FamFactW1", 95},  {"FamFactW2", 215},                     //
    {"ChildW0", 170},   {"ChildW1", 90},    {"ChildW2", 90},    {"ChildW3", 55},
    {"ChildW4", 24}, //
    {"FamAtchW0", 130}, {"FamAtchW1", 200},
}};
// The first column of each list within MainFormColumns.
namespace column_start {
inline constexpr int PersonFacts = 0;
inline constexpr int Names = 3;
inline constexpr int PersonAttachments = 9;
inline constexpr int Timeline = 11;
inline constexpr int FamilyFacts = 15;
inline constexpr int Children = 18;
inline constexpr int FamilyAttachments = 23;
} // namespace column_start

// The screen the window is placed on: its size in device-independent pixels
// and its density, by which the 96-dpi sizes scale.
struct ScreenMetrics
{
    int Width = 1920;
    int Height = 1080;
    int PixelsPerInch = 96;
};

// A size given at 96 dpi, at the screen's density.
int ScaleFrom96(int size, int pixelsPerInch);

struct WindowBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct KestrinFormState
{
    // ---- Members of the main window ----
    std::string EnglishIntersex = "Intersex";
    std::string ThisComputerName;
    std::string ComputerName;
    std::string BackupDir;
    std::string CharMapPath;
    GenFact CopiedPersonFact; // ReferenceID 0: nothing copied
    GenFact CopiedFamilyFact;
    bool CsvNamesKept = false;
    bool ThumbPanelsShown = true;
    bool ThumbPanelsWereShown = true;
    int32_t BackupCnt = 0;
    bool AttachHintShown = false;
    bool BackupReminderShown = false;
    bool SupportIntersex = false;
    std::string CsvBaseName;
    std::string CsvFolder;
    bool RestartOnClose = false;
    int32_t JumpPersonFactIndex = -1;
    int32_t JumpFamilyFactIndex = -1;
    RecordId HomePersonID = 0;
    uint32_t GnrlOpts = DefaultGnrlOpts;
    int32_t BackupFreq = 0; // 0 never, 1 weekly, 2 monthly, 395 at every opening
    int32_t DateOption = 0; // 0 DMY, 1 MDY, 2 YMD
    int32_t SNFormat = 0;   // 0 upper-case, 1 initial capital, 2 as entered
    bool CarryOverSurnames = false;
    bool StrictChildChecks = true;
    bool AutoBookmarks = false;
    bool ShowTooltips = true;
    bool NoSplash = false;
    bool HideThumbnails = false;
    bool EvidenceTooltips = true;
    bool PersInfoTooltips = true;
    bool ImmFamTooltips = false;
    bool TooltipThumbnails = false;
    bool HistoricalTimelines = false;
    std::string HelpFilePath;
    std::string ManualPath;
    bool HelpFileExists = false;
    bool ShowEmptyMark = false;
    bool HalfSiblings = true;
    bool EvidBullets = false;
    bool FirstRun = false;
    std::string LastDatabaseFile;
    int32_t HintThumbWidth = 75;
    int32_t HintThumbHeight = 75;
    double INIVer = 0;
    LanguageList LanguageFiles;
    std::string DispLanguage{DefaultLanguageName};
    std::vector<std::string> ToolsMenuItems; // "caption=command line"
    NavigationHistory History;
    // The recent-files list, newest first (section MRUItems).
    std::vector<std::string> RecentFiles;
    // The most frequent surnames of the open database, for the surname
    // look-up lists of the person page and the name editor.
    std::vector<std::string> SurnameLookup;

    // Where the window is and how wide the page lists' columns are.
    WindowBounds Bounds;
    std::array<int, MainFormColumns.size()> ColumnWidths{};

    // ---- Program-wide values beside the window ----
    bool ShowPersonIDs = false;
    int32_t NoPCPSglyphs = 0;
    int32_t ExtDelPer = 0;
    int32_t Bookmarks = 10; // the most bookmarks kept, 5 to 25
    bool MainWindowReady = false;
    bool OnThisDayAvailable = false;
    // How the page lists are sorted; the pages share it.
    ListSortState SortState;

    KestrinFormState();
};

// The built-in option values (the same as the default GnrlOpts) and the
// backup members, before the settings are read.
void SetBuiltInOptions(KestrinFormState& state);

// Reads sections MainForm, MRUItems (only F0) and ToolsMenu. The window's
// size is raised to its minimum; its position defaults to the centre of the
// screen and is brought back onto it. GnrlOpts written by an older program is
// migrated (MigrateGnrlOpts). Missing keys keep the built-in values.
void LoadMainFormSettings(const IniFile& settings, KestrinFormState& state,
                          const ScreenMetrics& screen);

// Writes the same keys back (but JaroWinkler, HintThumbWidth and
// HintThumbHeight, which are only read), INIVer as the running program's
// major and minor version, and rewrites section ToolsMenu. The caller folds
// the options first and writes the file afterwards.
void SaveMainFormSettings(IniFile& settings, const KestrinFormState& state,
                          std::string_view programVersion);

// "0.1" of "0.1.0": the version as INIVer holds it.
std::string MajorMinorVersion(std::string_view version);

// Settings of an older program kept the enhanced tooltips in bit 1: it sets
// or clears bits 6 and 7, and bits 8 and 9 start cleared.
uint32_t MigrateGnrlOpts(uint32_t gnrlOpts);

// GnrlOpts into the single option members and ShowPersonIDs, and back; fold
// keeps bit 1 and bits 13 to 31 as they are.
void SplitGnrlOpts(KestrinFormState& state);
void FoldGnrlOpts(KestrinFormState& state);

// The most bookmarks kept for a stored value: it is held in one byte, then
// brought within 5 to 25.
int32_t BookmarkLimit(int stored);

} // namespace kestrin
