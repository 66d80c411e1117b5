/*
 * Checks how the default report font is picked from the installed ones and how eight scheme
 * colours are unpacked into 24 bytes, red first. The byte table is a separate copy of the colour
 * fields, so after a direct change to a field UpdateSchemeRgb has to run before the table is used.
 */
#include "reports/framework/report_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

TEST(ReportSettings, DefaultFontFollowsPreferenceThenDesktopThenFirst)
{
    struct Case
    {
        std::vector<std::string> fonts;
        std::string desktop;
        std::string expected;
    };
    // Known names beat list order. Arial ranks below Tahoma and Times New Roman but still beats
    // the desktop font. The desktop font is taken even if it is not in the list; the first
    // installed font counts only when there is no desktop font.
    const Case cases[] = {
        {{"Arial", "Courier", "Verdana"}, "DejaVu Sans", "Verdana"},
        {{"Arial", "Tahoma", "Zapf"}, "DejaVu Sans", "Tahoma"},
        {{"Arial", "Times New Roman"}, "", "Times New Roman"},
        {{"Arial"}, "DejaVu Sans", "Arial"},
        // Names are compared exactly.
        {{"arial", "Verdana Bold", "Cantarell"}, "DejaVu Sans", "DejaVu Sans"},
        {{"Cantarell", "Noto Serif"}, "", "Cantarell"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseDefaultFontName(c.fonts, c.desktop), c.expected) << c.expected;
    }
}

TEST(ReportSettings, SchemeRgbRunsInColourTableOrder)
{
    ReportSettings settings;
    const std::array<uint8_t, 24> defaults = {170, 215, 255, 0,   51,  102, 204, 230,
                                              255, 240, 248, 255, 179, 179, 179, 217,
                                              217, 217, 245, 245, 245, 240, 248, 255};
    EXPECT_EQ(settings.SchemeRgb, defaults);

    settings.NameBackColour = 0x030201;   // red 1, green 2, blue 3
    settings.ListHeaderColour = 0xFFEEDD; // red DD, green EE, blue FF
    settings.UpdateSchemeRgb();
    EXPECT_EQ(settings.SchemeRgb[0], 1);
    EXPECT_EQ(settings.SchemeRgb[2], 3);
    EXPECT_EQ(settings.SchemeRgb[21], 0xDD);
    EXPECT_EQ(settings.SchemeRgb[23], 0xFF);

    const std::vector<std::string> fonts = {"Tahoma"};
    settings.ChooseDefaultFont(fonts, "");
    settings.ReportFontName = "Other";
    settings.ReportOptions = 256;
    // The font returns to the one chosen above, and the byte table is refreshed without a separate
    // call.
    settings.ApplyDefault();
    EXPECT_EQ(settings.ReportFontName, "Tahoma");
    EXPECT_EQ(settings.ReportOptions, 34u);
    EXPECT_EQ(settings.SchemeRgb, defaults);
}

} // namespace
} // namespace kestrin
