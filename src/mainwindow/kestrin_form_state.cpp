/*
 * Moves the main window's settings between an ini file and KestrinFormState, and converts the
 * packed option word GnrlOpts to and from single bool members. Loading fills GnrlOpts but not the
 * members it packs, so SplitGnrlOpts has to follow; before saving, FoldGnrlOpts has to bring
 * changed members back into the word. Both walk one table of bits and members, which keeps the two
 * directions in step.
 */
#include "mainwindow/kestrin_form_state.h"

#include "mainwindow/file_commands.h"
#include "model/file_utils.h"
#include "model/ini_file.h"

#include <algorithm>
#include <charconv>

namespace kestrin {

namespace {

// A decimal number written with a point, whatever the locale; the default
// when the text is no such number.
double ReadNumber(const IniFile& settings, std::string_view section, std::string_view key,
                  double defaultValue)
{
    const std::string text = settings.ReadString(section, key, "");
    double value = defaultValue;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "7.5" is accepted, while "7.5x" stops before the end and an
    // empty text fails at once, and both give the default.
    if (ec != std::errc() || ptr != end)
        return defaultValue;
    return value;
}

std::string ToolsMenuKey(std::size_t index)
{
    return std::to_string(index);
}

} // namespace

int ScaleFrom96(int size, int pixelsPerInch)
{
    if (pixelsPerInch <= 0 || pixelsPerInch == 96)
        return size;
    // Adding 48, half of 96, rounds to the nearest pixel: 620 at 100 dpi is 62048 / 96, or 646,
    // where plain division would give 645. The product is formed in long long so that it cannot
    // overflow int.
    return static_cast<int>((static_cast<long long>(size) * pixelsPerInch + 48) / 96);
}

KestrinFormState::KestrinFormState()
{
    // The array starts out as zeros, so without this loop a state that never reads settings would
    // have columns of no width.
    for (std::size_t i = 0; i < MainFormColumns.size(); ++i)
        ColumnWidths[i] = MainFormColumns[i].Default;
}

// Leaves GnrlOpts and ShowPersonIDs alone. The packed options set to true here match the default
// word, 209 = 128 + 64 + 16 + 1: both detail tooltips, the strict child checks and ShowTooltips. A
// change to one default needs the same change in the other.
void SetBuiltInOptions(KestrinFormState& state)
{
    state.BackupCnt = 0;
    state.BackupFreq = 0;
    state.DateOption = 0;
    state.SNFormat = 0;
    state.BackupReminderShown = false;
    state.StrictChildChecks = true;
    state.ShowTooltips = true;
    state.EvidenceTooltips = true;
    state.PersInfoTooltips = true;
    state.CarryOverSurnames = false;
    state.AutoBookmarks = false;
    state.NoSplash = false;
    state.HideThumbnails = false;
    state.ImmFamTooltips = false;
    state.TooltipThumbnails = false;
    state.HistoricalTimelines = false;
    state.SupportIntersex = false;
    state.EvidBullets = false;
}

int32_t BookmarkLimit(int stored)
{
    // The cast keeps the low eight bits before the clamp, so large values wrap: 260 becomes 4 and
    // then 5, while 300 becomes 44 and then 25. A stored -1 becomes 255 and ends at 25.
    const int held = static_cast<uint8_t>(stored);
    return std::clamp(held, 5, 25);
}

uint32_t MigrateGnrlOpts(uint32_t gnrlOpts)
{
    using namespace gnrl_opts;
    // Bit 1 itself is left as it was, so a second pass gives the same result. For example 3
    // becomes 195, with bits 6 and 7 added, and 209, where bit 1 is clear, becomes 17.
    if (gnrlOpts & OldEnhancedTooltips)
        gnrlOpts |= EvidenceTooltips | PersInfoTooltips;
    else
        gnrlOpts &= ~(EvidenceTooltips | PersInfoTooltips);
    return gnrlOpts & ~(ImmFamTooltips | TooltipThumbnails);
}

namespace {

// Ties one bit of GnrlOpts to the bool it stands for. The member pointer lets a single loop serve
// every option, so a new packed option needs an entry in the table below to be both loaded and
// saved.
struct OptionBit
{
    uint32_t Bit;
    bool KestrinFormState::*Member;
};

constexpr OptionBit OptionBits[] = {
    {gnrl_opts::ShowTooltips, &KestrinFormState::ShowTooltips},
    {gnrl_opts::ShowPersonIDs, &KestrinFormState::ShowPersonIDs},
    {gnrl_opts::CarryOverSurnames, &KestrinFormState::CarryOverSurnames},
    {gnrl_opts::StrictChildChecks, &KestrinFormState::StrictChildChecks},
    {gnrl_opts::AutoBookmarks, &KestrinFormState::AutoBookmarks},
    {gnrl_opts::EvidenceTooltips, &KestrinFormState::EvidenceTooltips},
    {gnrl_opts::PersInfoTooltips, &KestrinFormState::PersInfoTooltips},
    {gnrl_opts::ImmFamTooltips, &KestrinFormState::ImmFamTooltips},
    {gnrl_opts::TooltipThumbnails, &KestrinFormState::TooltipThumbnails},
    {gnrl_opts::HideThumbnails, &KestrinFormState::HideThumbnails},
    {gnrl_opts::HistoricalTimelines, &KestrinFormState::HistoricalTimelines},
    {gnrl_opts::NoSplash, &KestrinFormState::NoSplash},
};

} // namespace

void SplitGnrlOpts(KestrinFormState& state)
{
    for (const auto& option : OptionBits)
        state.*option.Member = (state.GnrlOpts & option.Bit) != 0;
}

void FoldGnrlOpts(KestrinFormState& state)
{
    // Bits are cleared as well as set, because an option switched off since the last split still
    // has its old bit in GnrlOpts.
    for (const auto& option : OptionBits) {
        if (state.*option.Member)
            state.GnrlOpts |= option.Bit;
        else
            state.GnrlOpts &= ~option.Bit;
    }
}

std::string MajorMinorVersion(std::string_view version)
{
    const auto first = version.find('.');
    if (first == std::string_view::npos)
        return std::string(version);
    // Without a second point this is npos and substr takes everything, so "0.1" comes back whole,
    // just as "0.1.0" gives "0.1".
    const auto second = version.find('.', first + 1);
    return std::string(version.substr(0, second));
}

void LoadMainFormSettings(const IniFile& settings, KestrinFormState& state,
                          const ScreenMetrics& screen)
{
    const auto section = MainFormSection;
    const bool iniVerStored = settings.ValueExists(section, "INIVer");
    state.INIVer = ReadNumber(settings, section, "INIVer", 0);

    const int minHeight = ScaleFrom96(MainFormMinHeight, screen.PixelsPerInch);
    const int minWidth = ScaleFrom96(MainFormMinWidth, screen.PixelsPerInch);
    auto& bounds = state.Bounds;
    // Height and width must be settled before the position, whose defaults centre the window with
    // them: a 620 wide window on a 1920 wide screen starts at (1920 - 620) / 2 = 650.
    bounds.Height = std::max(settings.ReadInteger(section, "Height", minHeight), minHeight);
    bounds.Width = std::max(settings.ReadInteger(section, "Width", minWidth), minWidth);
    bounds.Left = ClampToScreen(
        settings.ReadInteger(section, "Left", (screen.Width - bounds.Width) / 2), screen.Width);
    bounds.Top = ClampToScreen(
        settings.ReadInteger(section, "Top", (screen.Height - bounds.Height) / 2), screen.Height);

    for (std::size_t i = 0; i < MainFormColumns.size(); ++i)
        state.ColumnWidths[i] =
            settings.ReadInteger(section, MainFormColumns[i].Key, MainFormColumns[i].Default);

    state.DateOption = settings.ReadInteger(section, "DateOption", 0);
    state.SNFormat = settings.ReadInteger(section, "SNFormat", 0);
    state.BackupFreq = settings.ReadInteger(section, "BackupFreq", 0);
    state.BackupCnt = settings.ReadInteger(section, "BackupCnt", 0);
    state.BackupDir = settings.ReadString(section, "BackupDir", "");

    // The number is stored signed; the cast to unsigned restores the same 32 bits, so a negative
    // value brings bit 31 back.
    state.GnrlOpts = static_cast<uint32_t>(
        settings.ReadInteger(section, "GnrlOpts", static_cast<int>(DefaultGnrlOpts)));
    // Only a value an older program wrote is migrated: this program marks its
    // own settings, since its version numbers are lower than the old ones.
    const bool writtenByKestrin =
        settings.ReadString(section, SettingsProgramKey, "") == SettingsProgramName;
    // A missing INIVer counts as older, as does 7.4; 7.5 itself does not.
    const bool olderVersion = !iniVerStored || state.INIVer < GnrlOptsSplitVersion;
    // The test that the key exists keeps the built-in default out of the migration, which would
    // turn 209 into 17 and so switch off both detail tooltips on a first start.
    if (settings.ValueExists(section, "GnrlOpts") && !writtenByKestrin && olderVersion)
        state.GnrlOpts = MigrateGnrlOpts(state.GnrlOpts);

    state.HalfSiblings = settings.ReadBool(section, "HalfSiblings", true);
    state.Bookmarks = BookmarkLimit(settings.ReadInteger(section, "Bookmarks", 10));
    state.NoPCPSglyphs = settings.ReadInteger(section, "NoPCPSglyphs", 0);
    state.EvidBullets = settings.ReadBool(section, "EvidBullets", false);
    state.ExtDelPer = settings.ReadInteger(section, "ExtDelPer", 0);
    state.LastDatabaseFile = settings.ReadString(RecentFilesSection, "F0", "");
    state.RecentFiles = ReadRecentFiles(settings);
    state.HintThumbWidth = settings.ReadInteger(section, "HintThumbWidth", 75);
    state.HintThumbHeight = settings.ReadInteger(section, "HintThumbHeight", 75);
    state.DispLanguage = settings.ReadString(section, "DispLanguage", DefaultLanguageName);
    state.SupportIntersex = settings.ReadBool(section, "SupportIntersex", false);
    state.EnglishIntersex = settings.ReadString(section, "EnglishIntersex", "Intersex");
    state.ComputerName = settings.ReadString(section, "ComputerName", "");

    // Cleared first so that loading into a used state does not append the tools a second time.
    // Empty entries are skipped, so tools stored under 0 and 2 become items 0 and 1, and the next
    // save numbers them that way.
    state.ToolsMenuItems.clear();
    for (int i = 0; i < MaxUserTools; ++i) {
        std::string line = settings.ReadString(ToolsMenuSection, ToolsMenuKey(i), "");
        if (!line.empty())
            state.ToolsMenuItems.push_back(std::move(line));
    }
}

void SaveMainFormSettings(IniFile& settings, const KestrinFormState& state,
                          std::string_view programVersion)
{
    const auto section = MainFormSection;
    settings.WriteString(section, "INIVer", MajorMinorVersion(programVersion));
    settings.WriteString(section, SettingsProgramKey, SettingsProgramName);
    WriteRecentFiles(settings, state.RecentFiles);
    settings.WriteInteger(section, "Height", state.Bounds.Height);
    settings.WriteInteger(section, "Width", state.Bounds.Width);
    settings.WriteInteger(section, "Left", state.Bounds.Left);
    settings.WriteInteger(section, "Top", state.Bounds.Top);
    for (std::size_t i = 0; i < MainFormColumns.size(); ++i)
        settings.WriteInteger(section, MainFormColumns[i].Key, state.ColumnWidths[i]);
    settings.WriteInteger(section, "DateOption", state.DateOption);
    settings.WriteInteger(section, "SNFormat", state.SNFormat);
    settings.WriteInteger(section, "BackupFreq", state.BackupFreq);
    settings.WriteInteger(section, "BackupCnt", state.BackupCnt);
    settings.WriteString(section, "BackupDir", state.BackupDir);
    // Stored as a signed number so that bit 31 reads back.
    settings.WriteInteger(section, "GnrlOpts", static_cast<int32_t>(state.GnrlOpts));
    settings.WriteBool(section, "HalfSiblings", state.HalfSiblings);
    settings.WriteInteger(section, "Bookmarks", state.Bookmarks);
    settings.WriteInteger(section, "NoPCPSglyphs", state.NoPCPSglyphs);
    settings.WriteBool(section, "EvidBullets", state.EvidBullets);
    settings.WriteInteger(section, "ExtDelPer", state.ExtDelPer);
    settings.WriteString(section, "DispLanguage", state.DispLanguage);
    settings.WriteBool(section, "SupportIntersex", state.SupportIntersex);
    settings.WriteString(section, "EnglishIntersex", state.EnglishIntersex);
    // The key is written from ThisComputerName but loaded into ComputerName, so after a load
    // ComputerName holds what the last save had in ThisComputerName, and the two can differ.
    settings.WriteString(section, "ComputerName", state.ThisComputerName);

    // Erased before writing because a shorter list would leave old keys behind: going from three
    // tools to one, keys 1 and 2 would come back at the next load. Loading reads at most
    // MaxUserTools entries, so later ones would be lost.
    settings.EraseSection(ToolsMenuSection);
    for (std::size_t i = 0; i < state.ToolsMenuItems.size(); ++i)
        settings.WriteString(ToolsMenuSection, ToolsMenuKey(i), state.ToolsMenuItems[i]);
}

} // namespace kestrin
