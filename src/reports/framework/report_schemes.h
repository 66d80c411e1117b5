#pragma once

// The named report schemes of Report Setup: a font, an option word and the
// eight colours under a name, stored in the settings file. "Default" is
// built in, always entry 0 and never stored. The list keeps the order of the
// settings file; the scheme box shows "Default" and then these names.

#include "model/ini_file.h"
#include "reports/framework/report_settings.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr std::string_view DefaultSchemeName = "Default";
inline constexpr std::string_view ReportThemesSection = "ReportThemes";
inline constexpr std::string_view PrefThemeSection = "PrefTheme";
inline constexpr std::string_view EditReptFormSection = "EditReptForm";

struct SchemeLine
{
    std::string Name;
    std::string Value;

    friend bool operator==(const SchemeLine&, const SchemeLine&) = default;
};

// The stored value of the settings: the quoted font, the option word and the
// eight colours (name text, name background, section title, key row,
// separator, odd row, even row, list header), separated by commas.
std::string BuildSchemeValue(const ReportSettings& settings);

// Applies a stored value up to its first bad item: item 0 the font (the
// installed font of that name, else the first installed font), item 1 the
// option word (bit 5 always set), items 2 to 9 the colours, each a decimal
// integer. SchemeRgb is refreshed. Returns how many items were applied.
int ApplySchemeValue(std::string_view value, ReportSettings& settings,
                     std::span<const std::string> installedFonts);

// A value as it is written back: quoted item 0, then the other items
// joined by commas.
std::string RebuildSchemeValue(std::string_view value);

enum class SchemeSaveResult {
    Empty,          // no name: nothing happens
    RefusedDefault, // "Default" in any letter case
    InvalidName,    // cannot be a settings key
    Kept,           // an existing name, replacing declined
    Replaced,
    Added,
};

// Stores a value under a name in a list of named values whose box shows
// "Default" in front (so the selected index of line i is i + 1). An existing
// name in any letter case is replaced, keeping its place and the selection,
// when confirmReplace agrees; a new name is appended and selected.
SchemeSaveResult SaveNamedValue(std::vector<SchemeLine>& lines, int& selectedIndex,
                                std::string_view name, std::string value,
                                const std::function<bool()>& confirmReplace);
// The line of a name compared without regard to letter case; -1 for none.
int FindNamedValue(const std::vector<SchemeLine>& lines, std::string_view name);

class ReportSchemes
{
  public:
    std::vector<SchemeLine> SchemeList;
    int SchemeIndex = 0; // of the scheme box: 0 "Default", i the (i-1)th line

    // "Default" and the stored names, as the scheme box lists them.
    std::vector<std::string> EntryNames() const;
    int EntryCount() const { return static_cast<int>(SchemeList.size()) + 1; }
    // Whether "Delete" may act on the selected entry.
    bool CanDelete() const { return SchemeIndex > 0 && SchemeIndex < EntryCount(); }

    // [ReportThemes] in file order and [PrefTheme] Index.
    void Load(const IniFile& file);
    // [ReportThemes] erased and rewritten line by line (the values rebuilt),
    // then [PrefTheme] Index. A line that cannot be written stops the
    // schemes; the index is still written. False when anything failed.
    bool Save(IniFile& file) const;

    // Applies the entry (0 "Default") to the settings and selects it. An
    // index outside the list does nothing.
    void Apply(int index, ReportSettings& settings, std::span<const std::string> installedFonts);
    // At start-up: the stored index when it names a stored scheme, else
    // "Default" (and the index becomes 0).
    void ApplyAtStart(ReportSettings& settings, std::span<const std::string> installedFonts);

    // Stores the settings under a name. An existing name in any letter case
    // is replaced (keeping its place and the selection) when confirmReplace
    // agrees; a new name is appended and selected.
    SchemeSaveResult SaveAs(std::string_view name, const ReportSettings& settings,
                            const std::function<bool()>& confirmReplace);
    // Removes the selected stored scheme and applies "Default". False when
    // "Default" or nothing is selected.
    bool DeleteSelected(ReportSettings& settings, std::span<const std::string> installedFonts);
};

} // namespace kestrin
