#pragma once

// The settings every report reads: the report font, the eight colours of the
// report scheme and the option word. The main window's report commands hold
// them from start-up to exit; Report Setup changes them and a report takes a
// copy when it starts.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// Bits of ReportOptions.
inline constexpr uint32_t RptPersonalEvidenceInFgs = 1;   // bit 0
inline constexpr uint32_t RptIncludeIds = 2;              // bit 1
inline constexpr uint32_t RptLimitEvidence = 4;           // bit 2
inline constexpr uint32_t RptChildrenInSummaries = 8;     // bit 3
inline constexpr uint32_t RptStoredChildOrder = 32;       // bit 5, never cleared
inline constexpr uint32_t RptWordProcessorIndex = 64;     // bit 6
inline constexpr uint32_t RptSourceRefsInNarrative = 128; // bit 7
inline constexpr uint32_t RptOmitSubTitles = 256;         // bit 8
inline constexpr uint32_t DefaultReportOptions = 34;

// Colour values: red in the lowest byte, then green, then blue.
inline constexpr uint32_t DefaultNameTextColour = 6697728;
inline constexpr uint32_t DefaultNameBackColour = 16766890;
inline constexpr uint32_t DefaultSectionTitleColour = 16770764;
inline constexpr uint32_t DefaultKeyRowColour = 16775408;
inline constexpr uint32_t DefaultSeparatorColour = 11776947;
inline constexpr uint32_t DefaultOddRowColour = 14277081;
inline constexpr uint32_t DefaultEvenRowColour = 16119285;
inline constexpr uint32_t DefaultListHeaderColour = 16775408;

// The four fonts a report prefers, most wanted first.
inline constexpr std::array<std::string_view, 4> PreferredReportFonts = {
    "Verdana", "Times New Roman", "Tahoma", "Arial"};

struct ReportSettings
{
    std::string ReportFontName;
    std::string DefaultFontName;
    uint32_t ReportOptions = DefaultReportOptions;

    uint32_t NameTextColour = DefaultNameTextColour;
    uint32_t NameBackColour = DefaultNameBackColour;
    uint32_t SectionTitleColour = DefaultSectionTitleColour;
    uint32_t KeyRowColour = DefaultKeyRowColour;
    uint32_t SeparatorColour = DefaultSeparatorColour;
    uint32_t OddRowColour = DefaultOddRowColour;
    uint32_t EvenRowColour = DefaultEvenRowColour;
    uint32_t ListHeaderColour = DefaultListHeaderColour;

    // Red, green and blue of the eight colours in the order of the RTF colour
    // numbers 7, 6, 4, 5, 8, 9, 10, 11. Kept up to date by UpdateSchemeRgb.
    std::array<uint8_t, 24> SchemeRgb{};

    ReportSettings() { UpdateSchemeRgb(); }

    void UpdateSchemeRgb();
    // The built-in "Default" scheme: the default font, option word 34 and
    // the default colours.
    void ApplyDefault();
    // Chooses DefaultFontName from the installed fonts (see
    // ChooseDefaultFontName) and makes it the report font.
    void ChooseDefaultFont(std::span<const std::string> installedFonts,
                           std::string_view desktopFontFamily);

    bool Option(uint32_t bit) const { return (ReportOptions & bit) != 0; }
};

// The default report font: of the installed fonts, Verdana, else Times New
// Roman, else Tahoma, else Arial (names compared exactly). When none of them
// is installed, the desktop's general font family; without one, the first
// installed font.
std::string ChooseDefaultFontName(std::span<const std::string> installedFonts,
                                  std::string_view desktopFontFamily);

} // namespace kestrin
