/*
 * Checks how the picker windows' size, position, column widths and sort options are read from an
 * ini file and written back. Reading from an empty file gives defaults worked out from a
 * PlacementContext, the place and resolution of the main window. A value that is written must come
 * back on the next read, and the keys must stand in a fixed order. Reading names can also change
 * the file, when it still holds the older column key.
 */
#include "pickers/picker_settings.h"

#include "model/ini_file.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The odd width of 801 makes centring drop a fraction, and 144 pixels per inch is one and a half
// times the usual 96, so scaled and unscaled sizes differ.
PlacementContext MainWindow()
{
    PlacementContext context;
    context.MainLeft = 100;
    context.MainTop = 50;
    context.MainWidth = 801;
    context.MainHeight = 600;
    context.PixelsPerInch = 144;
    return context;
}

TEST(PickerSettings, DefaultsScaleTheSizeAndCentreOnTheMainWindow)
{
    IniFile file;
    const PickerSettings people = ReadPeoplePickerSettings(file, MainWindow());
    EXPECT_EQ(people.Height, 684);
    EXPECT_EQ(people.Width, 780);
    // Comes to 110, as 21 / 2 gives 10; the top comes to 50 - 42 = 8.
    EXPECT_EQ(people.Left, 100 + (801 - 780) / 2);
    EXPECT_EQ(people.Top, 50 + (600 - 684) / 2); // halving toward zero: -42
    EXPECT_EQ(people.ColumnWidths, (std::vector<int>{17, 40, 200, 95, 95, 0, 0}));
    EXPECT_FALSE(people.StickySort);
    EXPECT_EQ(people.SortColumn, 1);
    EXPECT_EQ(ReadFamilyPickerSettings(file, MainWindow()).ColumnWidths,
              (std::vector<int>{40, 159, 159, 95, 0}));
    const PickerSettings names = ReadNamePickerSettings(file, MainWindow());
    EXPECT_EQ(names.Height, 675);
    EXPECT_EQ(names.ColumnWidths, (std::vector<int>{40, 65, 125, 50, 50, 65, 55, 0}));

    PlacementContext clamped = MainWindow();
    // The left hook ignores its input, so 7 proves that it was called. The top hook lets 8 pass,
    // as it is not negative.
    clamped.ClampLeft = [](int) { return 7; };
    clamped.ClampTop = [](int top) { return top < 0 ? 0 : top; };
    const PickerSettings kept = ReadPeoplePickerSettings(file, clamped);
    EXPECT_EQ(kept.Left, 7);
    EXPECT_EQ(kept.Top, 8);
}

TEST(PickerSettings, RoundTripInTheOrderOfTheKeys)
{
    IniFile file;
    PickerSettings people = ReadPeoplePickerSettings(file, MainWindow());
    people.ColumnWidths[2] = 250;
    // Width 0 means the column is switched off. Toggling gives it the switch width, 50 here and 45
    // for the next, and toggling 50 again gives 0.
    people.ColumnWidths[5] = ToggleColumnWidth(people.ColumnWidths[5], UserIdSwitchWidth);
    people.ColumnWidths[6] = ToggleColumnWidth(people.ColumnWidths[6], PrivacySwitchWidth);
    people.StickySort = true;
    people.SortColumn = 3;
    WritePeoplePickerSettings(file, people);
    EXPECT_EQ(file.ReadSection("PickPersonForm"),
              (std::vector<std::string>{"Height", "Width", "Left", "Top", "PerColW0", "PerColW1",
                                        "PerColW2", "PerColW3", "PerColW4", "PerColW5", "PerColW6",
                                        "StickySort", "SortColumn"}));
    const PickerSettings back = ReadPeoplePickerSettings(file, MainWindow());
    EXPECT_EQ(back.ColumnWidths, (std::vector<int>{17, 40, 250, 95, 95, 50, 45}));
    EXPECT_TRUE(back.StickySort);
    EXPECT_EQ(back.SortColumn, 3);
    EXPECT_EQ(back.Left, people.Left);
    EXPECT_EQ(ToggleColumnWidth(50, UserIdSwitchWidth), 0);

    PickerSettings families = ReadFamilyPickerSettings(file, MainWindow());
    families.ShowKids = true;
    families.ColumnWidths[4] = 66;
    WriteFamilyPickerSettings(file, families);
    EXPECT_EQ(file.ReadSection("PickFamilyForm"),
              (std::vector<std::string>{"Height", "Width", "Left", "Top", "ShowKids", "FamColW0",
                                        "FamColW1", "FamColW2", "FamColW3", "FamColW4"}));
    EXPECT_TRUE(ReadFamilyPickerSettings(file, MainWindow()).ShowKids);
    EXPECT_EQ(ReadFamilyPickerSettings(file, MainWindow()).ColumnWidths[4], 66);

    // Here the number in a key is not the index of the width: _SN and _GN take indexes 1 and 2, so
    // NamColW2 is index 3 and NamColW6 is index 7.
    PickerSettings names = ReadNamePickerSettings(file, MainWindow());
    WriteNamePickerSettings(file, names);
    EXPECT_EQ(file.ReadSection("PickNameForm"),
              (std::vector<std::string>{"Height", "Width", "Left", "Top", "NamColW0", "NamColW_SN",
                                        "NamColW_GN", "NamColW2", "NamColW3", "NamColW4",
                                        "NamColW5", "NamColW6"}));
}

TEST(PickerSettings, OlderSingleNameColumnIsSplitAndRemoved)
{
    IniFile file;
    // The old width of 300 is split into 100 and 200 and wins over the 9 stored for _SN.
    file.LoadFromText("[PickNameForm]\r\nNamColW1=300\r\nNamColW_SN=9\r\nNamColW6=50\r\n");
    const PickerSettings names = ReadNamePickerSettings(file, MainWindow());
    EXPECT_TRUE(names.MigratedNameColumn);
    EXPECT_EQ(names.ColumnWidths[1], 100);
    EXPECT_EQ(names.ColumnWidths[2], 200);
    EXPECT_EQ(names.ColumnWidths[7], 50);
    EXPECT_FALSE(file.ValueExists("PickNameForm", "NamColW1"));
    // The first read removed the old key, so a second one finds nothing to migrate.
    EXPECT_FALSE(ReadNamePickerSettings(file, MainWindow()).MigratedNameColumn);
}

} // namespace
} // namespace kestrin
