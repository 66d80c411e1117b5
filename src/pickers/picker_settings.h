#pragma once

// The settings sections of the three name pick lists (PickPersonForm,
// PickFamilyForm, PickNameForm): window placement, column widths and the
// few switches, read when a window is created and written when it goes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class IniFile;

// What a window needs to know to place itself when the file says nothing.
struct PlacementContext
{
    int MainLeft = 0;
    int MainTop = 0;
    int MainWidth = 0;
    int MainHeight = 0;
    int PixelsPerInch = 96;
    // Keep a position on the screen; unset: unchanged.
    std::function<int(int)> ClampLeft;
    std::function<int(int)> ClampTop;
};

struct PickerSettings
{
    int Height = 0;
    int Width = 0;
    int Left = 0;
    int Top = 0;
    std::vector<int> ColumnWidths; // every column, the switched ones included
    // People: the sort that the list starts with.
    bool StickySort = false;
    int SortColumn = 1;
    // Families: the "Show children" switch.
    bool ShowKids = false;
    // Names: the file held the key of the older single name column, which
    // was replaced; the caller writes the file out at once.
    bool MigratedNameColumn = false;
};

// Widths the column switches give: "User ID" 50, "Private" 45.
inline constexpr int UserIdSwitchWidth = 50;
inline constexpr int PrivacySwitchWidth = 45;

PickerSettings ReadPeoplePickerSettings(const IniFile& file, const PlacementContext& context);
void WritePeoplePickerSettings(IniFile& file, const PickerSettings& settings);

PickerSettings ReadFamilyPickerSettings(const IniFile& file, const PlacementContext& context);
void WriteFamilyPickerSettings(IniFile& file, const PickerSettings& settings);

// Not const: an older file's single name column key is removed.
PickerSettings ReadNamePickerSettings(IniFile& file, const PlacementContext& context);
void WriteNamePickerSettings(IniFile& file, const PickerSettings& settings);

// A list form's section: placement with its default size at 96 pixels per
// inch (the width raised to at least minWidth), and one key per column.
struct ListFormLayout
{
    std::string_view Section;
    int DefaultHeight = 0;
    int DefaultWidth = 0;
    int MinWidth = 0;
    std::vector<std::string_view> ColumnKeys;
    std::vector<int> ColumnDefaults;
};
PickerSettings ReadListFormSettings(const IniFile& file, const ListFormLayout& layout,
                                    const PlacementContext& context);
void WriteListFormSettings(IniFile& file, const ListFormLayout& layout,
                           const PickerSettings& settings);

// The width of a switched column after a click on its switch.
inline int ToggleColumnWidth(int width, int switchedOnWidth)
{
    return width != 0 ? 0 : switchedOnWidth;
}

} // namespace kestrin
