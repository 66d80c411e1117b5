/*
 * Turns the picker windows' placement, column widths and switches into a PickerSettings and back,
 * with one reader and one writer per kind of list over a shared pair of placement helpers. A
 * reader takes each value from the file or falls back to a default, so an empty section still
 * gives a complete result. Column widths travel as a vector whose index is the column number, and
 * reader and writer must agree on the keys and their order. Writers only change the IniFile object
 * they are given; nothing here tells it to save.
 */
#include "pickers/picker_settings.h"

#include "model/ini_file.h"

#include <string>

namespace kestrin {

namespace {

constexpr std::string_view PeopleSection = "PickPersonForm";
constexpr std::string_view FamilySection = "PickFamilyForm";
constexpr std::string_view NameSection = "PickNameForm";

// Size and position; sizes in the file are pixels of this screen, the
// defaults are given at 96 pixels per inch.
void ReadPlacement(const IniFile& file, std::string_view section, int defaultHeight,
                   int defaultWidth, const PlacementContext& context, PickerSettings& settings)
{
    // A resolution of zero or less counts as 96, which leaves the defaults unscaled. At 144 pixels
    // per inch a default height of 456 becomes 456 * 144 / 96 = 684.
    const int ppi = context.PixelsPerInch > 0 ? context.PixelsPerInch : 96;
    settings.Height = file.ReadInteger(section, "Height", defaultHeight * ppi / 96);
    // The width and height have to be settled before the position, because the centring below uses
    // them. With a main window at 100, 1000 wide, and a width of 520, Left defaults to 100 + 480 /
    // 2 = 340.
    settings.Width = file.ReadInteger(section, "Width", defaultWidth * ppi / 96);
    // Integer division truncates toward zero, as the halving should.
    settings.Left = file.ReadInteger(section, "Left",
                                     context.MainLeft + (context.MainWidth - settings.Width) / 2);
    settings.Top = file.ReadInteger(section, "Top",
                                    context.MainTop + (context.MainHeight - settings.Height) / 2);
    // The clamp applies to a position from the file as well as to a centred one.
    if (context.ClampLeft)
        settings.Left = context.ClampLeft(settings.Left);
    if (context.ClampTop)
        settings.Top = context.ClampTop(settings.Top);
}

void WritePlacement(IniFile& file, std::string_view section, const PickerSettings& settings)
{
    file.WriteInteger(section, "Height", settings.Height);
    file.WriteInteger(section, "Width", settings.Width);
    file.WriteInteger(section, "Left", settings.Left);
    file.WriteInteger(section, "Top", settings.Top);
}

// A column the settings hold no width for is written as 0, so a short vector never causes a read
// past its end.
int WidthAt(const PickerSettings& settings, size_t column)
{
    return column < settings.ColumnWidths.size() ? settings.ColumnWidths[column] : 0;
}

} // namespace

PickerSettings ReadPeoplePickerSettings(const IniFile& file, const PlacementContext& context)
{
    PickerSettings settings;
    ReadPlacement(file, PeopleSection, 456, 520, context, settings);
    // One default per column. Unlike the window size they are not scaled by the resolution, and
    // the last two start at 0, the switched-off width in ToggleColumnWidth.
    const int defaults[] = {17, 40, 200, 95, 95, 0, 0};
    for (size_t i = 0; i < std::size(defaults); ++i)
        settings.ColumnWidths.push_back(
            file.ReadInteger(PeopleSection, "PerColW" + std::to_string(i), defaults[i]));
    settings.StickySort = file.ReadInteger(PeopleSection, "StickySort", 0) != 0;
    settings.SortColumn = file.ReadInteger(PeopleSection, "SortColumn", 1);
    return settings;
}

void WritePeoplePickerSettings(IniFile& file, const PickerSettings& settings)
{
    WritePlacement(file, PeopleSection, settings);
    // The count must match the number of defaults in ReadPeoplePickerSettings, or a column's width
    // is lost between sessions.
    for (size_t i = 0; i < 7; ++i)
        file.WriteInteger(PeopleSection, "PerColW" + std::to_string(i), WidthAt(settings, i));
    file.WriteInteger(PeopleSection, "StickySort", settings.StickySort ? 1 : 0);
    file.WriteInteger(PeopleSection, "SortColumn", settings.SortColumn);
}

PickerSettings ReadFamilyPickerSettings(const IniFile& file, const PlacementContext& context)
{
    PickerSettings settings;
    ReadPlacement(file, FamilySection, 456, 520, context, settings);
    settings.ShowKids = file.ReadInteger(FamilySection, "ShowKids", 0) != 0;
    const int defaults[] = {40, 159, 159, 95, 0};
    for (size_t i = 0; i < std::size(defaults); ++i)
        settings.ColumnWidths.push_back(
            file.ReadInteger(FamilySection, "FamColW" + std::to_string(i), defaults[i]));
    return settings;
}

void WriteFamilyPickerSettings(IniFile& file, const PickerSettings& settings)
{
    WritePlacement(file, FamilySection, settings);
    file.WriteInteger(FamilySection, "ShowKids", settings.ShowKids ? 1 : 0);
    // Five keys, as many as ReadFamilyPickerSettings has defaults.
    for (size_t i = 0; i < 5; ++i)
        file.WriteInteger(FamilySection, "FamColW" + std::to_string(i), WidthAt(settings, i));
}

// Keys of the name list's columns 0 to 7 in the order they are written.
constexpr std::string_view NameColumnKeys[] = {"NamColW0", "NamColW_SN", "NamColW_GN", "NamColW2",
                                               "NamColW3", "NamColW4",   "NamColW5",   "NamColW6"};

PickerSettings ReadNamePickerSettings(IniFile& file, const PlacementContext& context)
{
    PickerSettings settings;
    ReadPlacement(file, NameSection, 450, 520, context, settings);
    // Paired by index with NameColumnKeys, so both arrays must keep the same length and order;
    // from column 3 on, the number in the key is one less than the column's.
    const int defaults[] = {40, 65, 125, 50, 50, 65, 55, 0};
    for (size_t i = 0; i < std::size(defaults); ++i)
        settings.ColumnWidths.push_back(
            file.ReadInteger(NameSection, NameColumnKeys[i], defaults[i]));
    // Before surname and given name had columns of their own, one key held
    // the width of both: a third goes to the surname, the rest to the given name.
    if (file.ValueExists(NameSection, "NamColW1")) {
        // The fallback equals the two separate defaults, 65 + 125. A combined 190 splits into 63
        // and 127; subtracting keeps the sum exact despite the rounding. The result replaces
        // whatever the two newer keys gave.
        const int combined = file.ReadInteger(NameSection, "NamColW1", 190);
        settings.ColumnWidths[1] = combined / 3;
        settings.ColumnWidths[2] = combined - combined / 3;
        // With the key gone, the next read keeps the separate widths instead of splitting the old
        // one again.
        file.DeleteKey(NameSection, "NamColW1");
        settings.MigratedNameColumn = true;
    }
    return settings;
}

PickerSettings ReadListFormSettings(const IniFile& file, const ListFormLayout& layout,
                                    const PlacementContext& context)
{
    PickerSettings settings;
    const int ppi = context.PixelsPerInch > 0 ? context.PixelsPerInch : 96;
    // The clamps are held back in a copy, since the width may still grow below and a position
    // clamped for the narrower window would be out of date.
    PlacementContext unclamped = context;
    unclamped.ClampLeft = nullptr;
    unclamped.ClampTop = nullptr;
    ReadPlacement(file, layout.Section, layout.DefaultHeight, layout.DefaultWidth, unclamped,
                  settings);
    const int minWidth = layout.MinWidth * ppi / 96;
    if (settings.Width < minWidth) {
        // Only a position that came from centring is worked out again; a stored Left stays. With a
        // main window at 0, 1200 wide, a stored width of 700 and a minimum of 900, Left moves from
        // 250 to 150.
        const bool centred = !file.ValueExists(layout.Section, "Left");
        settings.Width = minWidth;
        if (centred)
            settings.Left = context.MainLeft + (context.MainWidth - settings.Width) / 2;
    }
    if (context.ClampLeft)
        settings.Left = context.ClampLeft(settings.Left);
    if (context.ClampTop)
        settings.Top = context.ClampTop(settings.Top);
    // The keys decide how many columns there are; a column without a default of its own starts at
    // 0.
    for (size_t i = 0; i < layout.ColumnKeys.size(); ++i)
        settings.ColumnWidths.push_back(
            file.ReadInteger(layout.Section, layout.ColumnKeys[i],
                             i < layout.ColumnDefaults.size() ? layout.ColumnDefaults[i] : 0));
    return settings;
}

void WriteListFormSettings(IniFile& file, const ListFormLayout& layout,
                           const PickerSettings& settings)
{
    WritePlacement(file, layout.Section, settings);
    for (size_t i = 0; i < layout.ColumnKeys.size(); ++i)
        file.WriteInteger(layout.Section, layout.ColumnKeys[i], WidthAt(settings, i));
}

void WriteNamePickerSettings(IniFile& file, const PickerSettings& settings)
{
    WritePlacement(file, NameSection, settings);
    for (size_t i = 0; i < std::size(NameColumnKeys); ++i)
        file.WriteInteger(NameSection, NameColumnKeys[i], WidthAt(settings, i));
}

} // namespace kestrin
