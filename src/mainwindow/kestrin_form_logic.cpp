#include "mainwindow/kestrin_form_logic.h"

#include <algorithm>
#include <system_error>

namespace kestrin {

namespace {

// What the store's emptiness alone decides.
constexpr std::string_view DisabledWithoutPeople[] = {
    "FileSaveAs1",    "GEDCOMExport",      "GEDCOMExportSelected", "ExportAs1",     "FileBackup1",
    "Reports1",       "WebPages1",         "CopyPersonToClip",     "CopyText2Clip", "OrderChildren",
    "Find1",          "Replace1",          "SpellCheck1",          "MergePeople1",  "MergePlaces1",
    "MergeEvidence1", "ManageUserIDs1",    "ManageLiving1",        "StripPrivate1", "Listof1",
    "Pedigree1",      "MenuSetHomePerson",
};

constexpr std::string_view EnabledWithPeople[] = {
    "FileSaveAs1",
    "GEDCOMExport",
    "GEDCOMExportSelected",
    "ExportAs1",
    "FileBackup1",
    "Reports1",
    "WebPages1",
    "Find1",
    "Replace1",
    "SpellCheck1",
    "MergePeople1",
    "MergePlaces1",
    "MergeEvidence1",
    "ManageUserIDs1",
    "ManageLiving1",
    "StripPrivate1",
    "PersonalIndex1",
    "FamilyIndex1",
    "ListofNames1",
    "PersonalSummary1",
    "FamilyGroupSheet1",
    "ListofRelatives1",
    "DescendantChart1",
    "ProgenyChart1",
    "AhnentafelChart1",
    "ChronologyCharts1",
    "MiscellaneousReports1",
    "ResearchReports1",
    "Listof1",
};

// By the page in front: person page, family page, neither. Unchanged is
// left out of the result.
enum class Page { Person, Family, Neither };
enum class Effect { On, Off, Unchanged, OnWhenFamilies };

struct PageRule
{
    std::string_view Name;
    Effect OnPerson;
    Effect OnFamily;
    Effect OnNeither;
};

constexpr PageRule PageRules[] = {
    {"PS_Current", Effect::On, Effect::Off, Effect::Unchanged},
    {"FGS_Current", Effect::Off, Effect::On, Effect::Unchanged},
    {"PersonalSummary1", Effect::Unchanged, Effect::Unchanged, Effect::Off},
    {"FamilyGroupSheet1", Effect::Unchanged, Effect::Unchanged, Effect::Off},
    {"ListofRelatives1", Effect::On, Effect::Off, Effect::Off},
    {"DescendantChart1", Effect::On, Effect::Off, Effect::Off},
    {"ProgenyChart1", Effect::On, Effect::Off, Effect::Off},
    {"AhnentafelChart1", Effect::On, Effect::Off, Effect::Off},
    {"CopyPersonToClip", Effect::On, Effect::Off, Effect::Off},
    {"CopyText2Clip", Effect::On, Effect::OnWhenFamilies, Effect::Off},
    {"OrderChildren", Effect::Off, Effect::On, Effect::Off},
    {"MenuSetHomePerson", Effect::On, Effect::Off, Effect::Off},
    {"Pedigree1", Effect::On, Effect::Off, Effect::Unchanged},
    {"PersonalPages1", Effect::On, Effect::On, Effect::Off},
    {"WebCurrentPers1", Effect::On, Effect::Off, Effect::Unchanged},
};

void Set(std::vector<MenuItemState>& result, std::string_view name, bool enabled)
{
    for (auto& item : result) {
        if (item.Name == name) {
            item.Enabled = enabled;
            return;
        }
    }
    result.push_back({name, enabled});
}

} // namespace

std::vector<MenuItemState> UpdateMenuState(const MenuStateInput& input)
{
    std::vector<MenuItemState> result;
    if (!input.HasPeople) {
        for (const auto name : DisabledWithoutPeople)
            Set(result, name, false);
        return result;
    }
    for (const auto name : EnabledWithPeople)
        Set(result, name, true);
    Set(result, "PersoninHistory1", input.OnThisDayAvailable);

    const Page page = input.PageTag == PersonPageTag   ? Page::Person
                      : input.PageTag == FamilyPageTag ? Page::Family
                                                       : Page::Neither;
    for (const auto& rule : PageRules) {
        const Effect effect = page == Page::Person   ? rule.OnPerson
                              : page == Page::Family ? rule.OnFamily
                                                     : rule.OnNeither;
        switch (effect) {
        case Effect::On:
            Set(result, rule.Name, true);
            break;
        case Effect::Off:
            Set(result, rule.Name, false);
            break;
        case Effect::OnWhenFamilies:
            Set(result, rule.Name, input.HasFamilies);
            break;
        case Effect::Unchanged:
            break;
        }
    }
    return result;
}

std::vector<std::string_view> MenuStateItemNames()
{
    std::vector<std::string_view> names;
    auto add = [&](std::string_view name) {
        for (const auto known : names) {
            if (known == name)
                return;
        }
        names.push_back(name);
    };
    for (const auto name : DisabledWithoutPeople)
        add(name);
    for (const auto name : EnabledWithPeople)
        add(name);
    add("PersoninHistory1");
    for (const auto& rule : PageRules)
        add(rule.Name);
    return names;
}

bool IsMenuStateItem(std::string_view name)
{
    static const std::vector<std::string_view> names = MenuStateItemNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::filesystem::path> StartupDatabase(const std::vector<std::string>& arguments,
                                                     bool loadLast,
                                                     const std::string& lastDatabaseFile)
{
    if (arguments.size() == 1)
        return std::filesystem::path(arguments.front());
    std::error_code ec;
    if (loadLast && !lastDatabaseFile.empty() &&
        std::filesystem::is_regular_file(lastDatabaseFile, ec))
        return std::filesystem::path(lastDatabaseFile);
    return std::nullopt;
}

DropTarget DroppedFilesTarget(int pageTag, bool personAttachmentsTabShown,
                              bool familyAttachmentsTabShown)
{
    if (pageTag == PersonPageTag && personAttachmentsTabShown)
        return DropTarget::PersonAttachments;
    if (pageTag == FamilyPageTag && familyAttachmentsTabShown)
        return DropTarget::FamilyAttachments;
    return DropTarget::None;
}

FileDialogRequest ExitSaveDialogRequest(const std::filesystem::path& databaseFile)
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Save;
    request.Filter = DatabaseSaveFilter;
    request.DefaultExtension = "kvx";
    request.InitialPath = databaseFile;
    request.ConfirmOverwrite = true;
    return request;
}

} // namespace kestrin
