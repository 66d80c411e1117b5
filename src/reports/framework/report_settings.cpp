/*
 * Turns the scheme colours into the byte table the RTF colour table is built from, and picks the
 * fallback report font. SchemeRgb is derived from the colour fields, so code that changes a field
 * must call UpdateSchemeRgb afterwards. ApplyDefault copies whatever DefaultFontName holds, even
 * an empty name, so ChooseDefaultFont has to run before it.
 */
#include "reports/framework/report_settings.h"

#include <algorithm>

namespace kestrin {

void ReportSettings::UpdateSchemeRgb()
{
    // Background comes before text, unlike the field order; BuildRtfPrologue picks its slots by
    // this order, so both must change together.
    const uint32_t colours[] = {NameBackColour, NameTextColour,  SectionTitleColour,
                                KeyRowColour,   SeparatorColour, OddRowColour,
                                EvenRowColour,  ListHeaderColour};
    size_t at = 0;
    // Red is the lowest byte: 6697728 is 0x663300 and gives 0, 51, 102, stored for the name text
    // at indexes 3 to 5.
    for (const uint32_t colour : colours) {
        SchemeRgb[at++] = static_cast<uint8_t>(colour & 0xFF);
        SchemeRgb[at++] = static_cast<uint8_t>((colour >> 8) & 0xFF);
        SchemeRgb[at++] = static_cast<uint8_t>((colour >> 16) & 0xFF);
    }
}

void ReportSettings::ApplyDefault()
{
    ReportFontName = DefaultFontName;
    ReportOptions = DefaultReportOptions;
    NameTextColour = DefaultNameTextColour;
    NameBackColour = DefaultNameBackColour;
    SectionTitleColour = DefaultSectionTitleColour;
    KeyRowColour = DefaultKeyRowColour;
    SeparatorColour = DefaultSeparatorColour;
    OddRowColour = DefaultOddRowColour;
    EvenRowColour = DefaultEvenRowColour;
    ListHeaderColour = DefaultListHeaderColour;
    UpdateSchemeRgb();
}

void ReportSettings::ChooseDefaultFont(std::span<const std::string> installedFonts,
                                       std::string_view desktopFontFamily)
{
    DefaultFontName = ChooseDefaultFontName(installedFonts, desktopFontFamily);
    ReportFontName = DefaultFontName;
}

std::string ChooseDefaultFontName(std::span<const std::string> installedFonts,
                                  std::string_view desktopFontFamily)
{
    // The outer loop runs over the preferences, so their order decides, not that of the installed
    // list.
    for (const std::string_view preferred : PreferredReportFonts) {
        if (std::find(installedFonts.begin(), installedFonts.end(), preferred) !=
            installedFonts.end())
            return std::string(preferred);
    }
    // An alphabetically first font is a poor choice on Linux, where the list
    // starts with symbol and display faces: the desktop's own family reads
    // as the user expects.
    if (!desktopFontFamily.empty())
        return std::string(desktopFontFamily);
    return installedFonts.empty() ? std::string() : installedFonts.front();
}

} // namespace kestrin
