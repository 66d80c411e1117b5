/*
 * Turns what the Preferences pages hold into values to store, and stored menu lines back into
 * rows, without touching a widget. On OK, ApplyPreferencesPage fills the two structures the caller
 * owns and hands the id boxes to StoreOnLoadingIDs, which relies on the State flags copied just
 * before. Tools make a round trip: ToolRowsOfMenuItems splits each line at its first "=", and
 * StoreToolsMenuItems joins the rows in a form that splits the same way again.
 */
#include "dialogs/preferences_dlg_logic.h"

#include "dialogs/report_viewer_lookup.h"
#include "dialogs/version_aware_about_logic.h"
#include "model/file_utils.h"
#include "text/str_utils.h"

#include <algorithm>
#include <system_error>

namespace kestrin {

// The topics do not follow the page numbers: autotexts is page 3 but topic 5012, while pages 4 and
// 5 have 5010 and 5011, so the mapping has to be spelled out.
int PreferencesHelpTopic(int page)
{
    switch (page) {
    case DatabasePage:
        return 5008;
    case SurnamesPage:
        return 5009;
    case ReportViewerPage:
        return 5010;
    case ToolsPage:
        return 5011;
    case AutotextsPage:
        return 5012;
    default:
        return 5007;
    }
}

int BackupItemOf(int backupFreq)
{
    return backupFreq >= 0 && backupFreq <= 2 ? backupFreq : -1;
}

// Trimming comes first because PlainDecimal refuses blanks: " 12 " gives 12, while "1 2" gives 0.
RecordId OnLoadingIdOfText(std::string_view text)
{
    // The settings keep the id as a whole number of the int range.
    return static_cast<RecordId>(PlainDecimal(Trim(text)).value_or(0));
}

void StoreOnLoadingIDs(PreferencesSettings& settings, RecordId currentPerson,
                       RecordId currentFamily, std::string_view personIdText,
                       std::string_view familyIdText)
{
    settings.OL_Person = settings.State_Person ? currentPerson : OnLoadingIdOfText(personIdText);
    settings.OL_Family = settings.State_Family ? currentFamily : OnLoadingIdOfText(familyIdText);
}

void ApplyPreferencesPage(const PreferencesPageValues& page, PreferencesOptions& options,
                          PreferencesSettings& settings, RecordId currentPerson,
                          RecordId currentFamily)
{
    options.StrictChildChecks = page.StrictChildChecks;
    options.AutoBookmarks = page.AutoBookmarks;
    options.NoSplash = !page.ShowSplash;
    options.DateOption = page.DateOption;
    options.BackupFreq = page.BackupFreq;
    options.NoHints = !page.EnableHints;
    if (page.ShowTooltips) {
        options.EvidenceTooltips = page.EvidenceTooltips;
        options.PersInfoTooltips = page.PersInfoTooltips;
        options.ImmFamTooltips = page.ImmFamTooltips;
        options.TooltipThumbnails = page.TooltipThumbnails;
    }
    options.ShowPersonIDs = page.ShowPersonIDs;
    options.ShowTooltips = page.ShowTooltips;
    options.HideThumbnails = page.HideThumbnails;
    options.HistoricalTimelines = page.HistoricalTimelines;

    settings.State_Person = page.LastDisplayedPerson;
    settings.State_Family = page.LastDisplayedFamily;
    settings.Load_Last = page.LoadLast;
    // Must follow the two State assignments above, since the choice between the shown record and
    // the box text is read from settings, not from page.
    StoreOnLoadingIDs(settings, currentPerson, currentFamily, page.PersonIdText, page.FamilyIdText);
    settings.AutoMode = page.AutoMode;
    settings.ViewApp = page.ViewerPath;
    options.CarryOverSurnames = page.CarryOverSurnames;
}

std::vector<ToolRow> ToolRowsOfMenuItems(const std::vector<std::string>& items)
{
    const auto split = [](const std::string& line) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return ToolRow{line, {}};
        return ToolRow{line.substr(0, equals), line.substr(equals + 1)};
    };
    std::vector<ToolRow> rows;
    for (const std::string& line : items) {
        ToolRow row = split(line);
        if (row.Caption.empty())
            continue;
        // Two lines with the same caption keep two rows but share the first line's path: "A=x" and
        // "A=y" both become A with x. The search ends at the row's own line at the latest.
        for (const std::string& earlier : items) {
            ToolRow first = split(earlier);
            if (first.Caption == row.Caption) {
                row.Path = std::move(first.Path);
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> StoreToolsMenuItems(const std::vector<ToolRow>& rows)
{
    std::vector<std::string> items;
    items.reserve(rows.size());
    for (const ToolRow& row : rows) {
        std::string caption = Trim(row.Caption);
        // An "=" left in the caption would move the split on the next read: "a=b" with path p
        // would come back as caption "a" and path "b=p". The path may contain "=", as the split
        // takes the first one.
        std::replace(caption.begin(), caption.end(), '=', '-');
        items.push_back(caption + "=" + Trim(row.Path));
    }
    return items;
}

OfferedProgram ProgramOfFile(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (file.empty() || !fs::exists(file, error))
        return {};
    if (file.extension() == ".desktop") {
        const DesktopProgram entry = ReadDesktopProgram(file, DesktopLocationsFromEnvironment());
        if (entry.Program.empty())
            return {};
        return {true, entry.Program,
                entry.Name.empty() ? entry.Program.filename().string() : entry.Name};
    }
    fs::path target = file;
    // canonical follows a chain of links to its end; a link that cannot be resolved ends as not a
    // program.
    if (fs::is_symlink(file, error)) {
        target = fs::canonical(file, error);
        if (error)
            return {};
    }
    if (!IsExecutableProgram(target))
        return {};
    return {true, target, ProductNameOfFile(target)};
}

} // namespace kestrin
