/*
 * Keeps named report looks as one-line texts and moves them between the settings, the list and the
 * ini file. BuildSchemeValue and ApplySchemeValue are the two directions of one format: the quoted
 * font name, the options and eight colours, ten items in a fixed order. Entry 0 is the default and
 * has no line in SchemeList, so entry n is found at SchemeList[n - 1]. Load takes the stored index
 * unchecked; ApplyAtStart has to follow to check it and fill the settings.
 */
#include "reports/framework/report_schemes.h"

#include "reports/framework/report_options.h"
#include "reports/framework/rtf_writer.h"
#include "text/str_utils.h"

#include <algorithm>
#include <optional>

namespace kestrin {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return ToUpperText(a) == ToUpperText(b);
}

// With no installed fonts to compare, the font stays as asked. Otherwise the match is exact,
// including case, and a font not found gives way to the first installed one.
std::string InstalledOrFirst(std::string_view font, std::span<const std::string> installedFonts)
{
    if (installedFonts.empty())
        return std::string(font);
    const auto found = std::find(installedFonts.begin(), installedFonts.end(), font);
    return found != installedFonts.end() ? *found : installedFonts.front();
}

} // namespace

std::string BuildSchemeValue(const ReportSettings& settings)
{
    std::string value = "\"" + settings.ReportFontName + "\"," +
                        std::to_string(static_cast<int32_t>(settings.ReportOptions));
    // The order must match the fields of ApplySchemeValue, which tells the colours apart only by
    // position. They are written as signed numbers, so 0xFFFFFFFF becomes -1 and stays within the
    // range WholeNumber accepts.
    const uint32_t colours[] = {settings.NameTextColour,     settings.NameBackColour,
                                settings.SectionTitleColour, settings.KeyRowColour,
                                settings.SeparatorColour,    settings.OddRowColour,
                                settings.EvenRowColour,      settings.ListHeaderColour};
    for (const uint32_t colour : colours)
        value += "," + std::to_string(static_cast<int32_t>(colour));
    return value;
}

// Returns how many leading items were applied, 0 to 10. With "F",5,x,7 the font and options are
// taken, x stops the loop and the result is 2; the colours keep their previous values.
int ApplySchemeValue(std::string_view value, ReportSettings& settings,
                     std::span<const std::string> installedFonts)
{
    const std::vector<std::string> items = SplitCommaText(value);
    int applied = 0;
    if (!items.empty()) {
        settings.ReportFontName = InstalledOrFirst(items[0], installedFonts);
        applied = 1;
    }
    uint32_t* const fields[] = {&settings.NameTextColour,     &settings.NameBackColour,
                                &settings.SectionTitleColour, &settings.KeyRowColour,
                                &settings.SeparatorColour,    &settings.OddRowColour,
                                &settings.EvenRowColour,      &settings.ListHeaderColour};
    for (size_t item = 1; item < items.size() && item <= 9; ++item) {
        const std::optional<int32_t> number = WholeNumber(items[item]);
        if (!number)
            break;
        // Item 1 holds the options, with RptStoredChildOrder forced on; items 2 to 9 go to
        // fields[0] to fields[7].
        if (item == 1)
            settings.ReportOptions = static_cast<uint32_t>(*number) | RptStoredChildOrder;
        else
            *fields[item - 2] = static_cast<uint32_t>(*number);
        applied = static_cast<int>(item) + 1;
    }
    settings.UpdateSchemeRgb();
    return applied;
}

// Puts quotes around the first item only and passes the others on unchecked, so F,5,-1 becomes
// "F",5,-1. An empty value becomes a bare pair of quotes.
std::string RebuildSchemeValue(std::string_view value)
{
    const std::vector<std::string> items = SplitCommaText(value);
    std::string rebuilt = "\"" + (items.empty() ? std::string() : items[0]) + "\"";
    for (size_t i = 1; i < items.size(); ++i)
        rebuilt += "," + items[i];
    return rebuilt;
}

std::vector<std::string> ReportSchemes::EntryNames() const
{
    std::vector<std::string> names{std::string(DefaultSchemeName)};
    for (const SchemeLine& line : SchemeList)
        names.push_back(line.Name);
    return names;
}

void ReportSchemes::Load(const IniFile& file)
{
    SchemeList.clear();
    for (const std::string& name : file.ReadSection(ReportThemesSection))
        SchemeList.push_back({name, file.ReadString(ReportThemesSection, name, "")});
    SchemeIndex = file.ReadInteger(PrefThemeSection, "Index", 0);
}

bool ReportSchemes::Save(IniFile& file) const
{
    bool ok = true;
    // Erasing first removes the lines of deleted schemes, which writing the current ones would
    // leave behind.
    file.EraseSection(ReportThemesSection);
    for (const SchemeLine& line : SchemeList) {
        if (!file.WriteString(ReportThemesSection, line.Name, RebuildSchemeValue(line.Value))) {
            ok = false;
            break;
        }
    }
    // The write stands before ok in the condition, so the index is stored even after a scheme line
    // failed.
    return file.WriteInteger(PrefThemeSection, "Index", SchemeIndex) && ok;
}

// An index outside the entries changes nothing. A named scheme is laid over the current settings
// without a reset, so items missing from a short value keep what was set before.
void ReportSchemes::Apply(int index, ReportSettings& settings,
                          std::span<const std::string> installedFonts)
{
    if (index < 0 || index >= EntryCount())
        return;
    SchemeIndex = index;
    if (index == 0) {
        settings.ApplyDefault();
        settings.ReportFontName = InstalledOrFirst(settings.DefaultFontName, installedFonts);
        return;
    }
    ApplySchemeValue(SchemeList[static_cast<size_t>(index - 1)].Value, settings, installedFonts);
}

void ReportSchemes::ApplyAtStart(ReportSettings& settings,
                                 std::span<const std::string> installedFonts)
{
    const int stored = SchemeIndex;
    // Defaults come first, so that items missing from the stored scheme fall back on them.
    settings.ApplyDefault();
    if (stored > 0 && stored < EntryCount())
        Apply(stored, settings, installedFonts);
    else
        SchemeIndex = 0;
}

int FindNamedValue(const std::vector<SchemeLine>& lines, std::string_view name)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SameName(lines[i].Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// A replaced line takes the new spelling of the name and leaves selectedIndex alone. Without a
// confirmReplace function an existing name is kept.
SchemeSaveResult SaveNamedValue(std::vector<SchemeLine>& lines, int& selectedIndex,
                                std::string_view name, std::string value,
                                const std::function<bool()>& confirmReplace)
{
    if (name.empty())
        return SchemeSaveResult::Empty;
    if (SameName(name, DefaultSchemeName))
        return SchemeSaveResult::RefusedDefault;
    if (!IniFile::IsValidKeyName(name))
        return SchemeSaveResult::InvalidName;
    const int existing = FindNamedValue(lines, name);
    if (existing >= 0) {
        if (!confirmReplace || !confirmReplace())
            return SchemeSaveResult::Kept;
        lines[static_cast<size_t>(existing)] = {std::string(name), std::move(value)};
        return SchemeSaveResult::Replaced;
    }
    lines.push_back({std::string(name), std::move(value)});
    // The size after the push is the new entry's index, because entry 0 is the default: with two
    // lines before, the new one sits at position 2 and is entry 3.
    selectedIndex = static_cast<int>(lines.size());
    return SchemeSaveResult::Added;
}

SchemeSaveResult ReportSchemes::SaveAs(std::string_view name, const ReportSettings& settings,
                                       const std::function<bool()>& confirmReplace)
{
    return SaveNamedValue(SchemeList, SchemeIndex, name, BuildSchemeValue(settings),
                          confirmReplace);
}

bool ReportSchemes::DeleteSelected(ReportSettings& settings,
                                   std::span<const std::string> installedFonts)
{
    if (!CanDelete())
        return false;
    // The position is valid only for an index of 1 or more, so the CanDelete test has to come
    // first. Apply(0) then moves the selection off the erased entry.
    SchemeList.erase(SchemeList.begin() + (SchemeIndex - 1));
    Apply(0, settings, installedFonts);
    return true;
}

} // namespace kestrin
