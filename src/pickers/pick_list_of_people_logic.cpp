#include "pickers/pick_list_of_people_logic.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "pickers/picker_digest.h"
#include "text/formatter.h"
#include "text/markup.h"

#include <algorithm>

namespace kestrin {

// ---- Modes --------------------------------------------------------------------

std::string PickerMode::Caption() const
{
    return FormatStr(CaptionTable, CaptionKey);
}

std::string PickerMode::OkCaption() const
{
    return FormatStr(OkTable, OkKey);
}

std::span<const PickerMode> PeoplePickerModes()
{
    using enum TextTable;
    using enum PeopleListing;
    static const PickerMode modes[] = {
        {0, Msg, "CAP_SELECTPERSON", General, "STR_DISPLAY", false, Everyone},
        {1, Msg, "CAP_SELECTCHILD", Msg, "BTN_ADDTOFAMILY", false, Everyone},
        {2, Msg, "CAP_SELECTPARTNER", Msg, "BTN_ADDTOFAMILY", false, Everyone},
        {4, Msg, "CAP_PERREPORT_PLURAL", General, "STR_REPORT", true, Everyone},
        {5, Msg, "CAP_WEBPAGE", Msg, "BTN_WEBPAGEPLURAL", true, Everyone},
        {6, Msg, "CAP_PRGYTLREPORT", General, "STR_REPORT", false, Everyone},
        {7, Msg, "CAP_PERTREEPAD", General, "STR_EXPORT", true, Everyone},
        {8, Msg, "CAP_REFERENCE", General, "STR_SELECT", false, Everyone},
        {9, Msg, "CAP_SECONDARY", General, "STR_SELECT", false, Everyone},
        {10, Msg, "CAP_POSSIBLE", General, "STR_SELECT", false, Everyone},
        {11, Msg, "CAP_PRIVALIVE", Msg, "BTN_PRIVATE", true, WithoutPresumedDead},
        {12, Msg, "CAP_GED_SELECT", General, "STR_EXPORT", true, Everyone},
        {13, Msg, "CAP_NAMES_SELECT", General, "STR_SELECT", true, Everyone},
        {14, Msg, "CAP_SELECTPEOPLE", General, "STR_SELECT", true, Everyone},
        {15, Msg, "CAP_DECEASED", Msg, "BTN_DECEASED", true, OnlyPresumedDead},
    };
    return modes;
}

const PickerMode& PeoplePickerMode(int mode)
{
    const auto modes = PeoplePickerModes();
    for (const PickerMode& row : modes) {
        if (row.Mode == mode)
            return row;
    }
    return modes.front();
}

// ---- Rows -----------------------------------------------------------------------

void PeoplePickerRows::Build(const RecordStore& store, PeopleListing listing, bool collectBirthFamilies)
{
    Clear();
    total = store.People.size();
    BuildBirthDeathMaps(store.PersonalFacts, birthDates, deathDates);
    entries.reserve(store.People.size());
    for (const auto& [id, person] : store.People) {
        if (listing == PeopleListing::WithoutPresumedDead && HasPresumedDeadMark(person))
            continue;
        if (listing == PeopleListing::OnlyPresumedDead && !HasPresumedDeadMark(person))
            continue;
        PersonListEntry entry;
        entry.Person = &person;
        entry.Id = id;
        entry.Name = GetPreferredName(store.Names, id);
        if (auto it = birthDates.find(id); it != birthDates.end()) {
            entry.Birth = &it->second;
            entry.BirthSort = it->second.SortValue;
        }
        if (auto it = deathDates.find(id); it != deathDates.end()) {
            entry.Death = &it->second;
            entry.DeathSort = it->second.SortValue;
        }
        entry.NameKeys = names.Add(entry.Name);
        entry.Index = static_cast<uint32_t>(entries.size());
        entries.push_back(entry);
    }
    if (collectBirthFamilies) {
        // Reads only; the listing functions take the store as they find it.
        CollectPersonsWithBirthParents(const_cast<RecordStore&>(store), birthFamilyIds);
    }
    ShowPassing();
}

void PeoplePickerRows::Clear()
{
    FreeDateMap(birthDates);
    FreeDateMap(deathDates);
    entries.clear();
    entries.shrink_to_fit();
    shown.clear();
    shown.shrink_to_fit();
    names.Clear();
    verdicts = NameFilterVerdicts{};
    for (auto& r : ranks)
        r.clear();
    birthFamilyIds.clear();
    total = 0;
}

void PeoplePickerRows::ShowPassing()
{
    shown.clear();
    shown.reserve(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (verdicts.Passes(entries[i].NameKeys))
            shown.push_back(i);
    }
}

bool PeoplePickerRows::Filter(const PickListNameFilter& filter, int kind)
{
    const bool evaluated = filter.Evaluate(names, kind, verdicts);
    if (!evaluated)
        verdicts = NameFilterVerdicts{};
    ShowPassing();
    return evaluated;
}

std::string PeoplePickerRows::SortText(const PersonListEntry& entry, int column)
{
    switch (column) {
    case SexColumn:
        return std::to_string(entry.Person->BirthSex) + (entry.Name ? entry.Name->GetFullText() : "");
    case NameColumn:
        return entry.Name ? entry.Name->GetFullText() : std::string();
    case UserIdColumn:
        return entry.Person->UserID;
    case PrivateColumn:
        return entry.Person->IsPrivate ? FormatStr(TextTable::General, "STR_YESABBREV") : std::string();
    default:
        return {};
    }
}

const std::vector<uint32_t>& PeoplePickerRows::Ranks(int column)
{
    std::vector<uint32_t>& columnRanks = ranks[column];
    if (columnRanks.size() != entries.size()) {
        // By building position: the entries may have been sorted since.
        std::vector<std::string> texts(entries.size());
        for (const PersonListEntry& entry : entries)
            texts[entry.Index] = SortText(entry, column);
        columnRanks = RankTexts(texts);
    }
    return columnRanks;
}

int PeoplePickerRows::ComparePersonEntries(const PersonListEntry& a, const PersonListEntry& b, int column,
                                     bool ascending)
{
    switch (column) {
    case SexColumn:
    case NameColumn:
    case UserIdColumn:
    case PrivateColumn: {
        const std::vector<uint32_t>& r = Ranks(column);
        return CompareRanks(r[a.Index], r[b.Index], ascending);
    }
    case BornColumn:
        return CompareDateValues(a.BirthSort, b.BirthSort, ascending);
    case DiedColumn:
        return CompareDateValues(a.DeathSort, b.DeathSort, ascending);
    default:
        return CompareIds(a.Id, b.Id, ascending);
    }
}

void PeoplePickerRows::Sort(int column, bool ascending)
{
    if (column >= 0 && column < ColumnCount)
        Ranks(column); // worked out before sorting, never inside the comparator
    std::sort(entries.begin(), entries.end(), [&](const PersonListEntry& a, const PersonListEntry& b) {
        return ComparePersonEntries(a, b, column, ascending) < 0;
    });
    ShowPassing();
}

std::string PeoplePickerRows::CellText(size_t row, int column) const
{
    const PersonListEntry& entry = Row(row);
    switch (column) {
    case IdColumn:
        return std::to_string(entry.Id);
    case NameColumn:
        return entry.Name ? entry.Name->GetText(name_options::Familiar | name_options::TitleSuffix)
                          : std::string();
    case BornColumn:
        return entry.Birth ? entry.Birth->GetText() : std::string();
    case DiedColumn:
        return entry.Death ? entry.Death->GetText() : std::string();
    case UserIdColumn:
    case PrivateColumn:
        return SortText(entry, column);
    default:
        return {};
    }
}

bool PeoplePickerRows::IsShaded(const PersonListEntry& entry) const
{
    return !birthFamilyIds.empty() && birthFamilyIds.contains(entry.Id);
}

// ---- Colours and summary ------------------------------------------------------

RgbColour SexColour(int birthSex)
{
    switch (birthSex) {
    case 1:
        return {0, 0, 255};
    case 2:
        return {255, 0, 0};
    case 3:
        return {0, 176, 0};
    default:
        return {153, 102, 0};
    }
}

std::string DetailPaneRtfDocument(std::string_view body)
{
    // Colours 1 to 4 in the order WrapInColour refers to them.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
                      "\\red153\\green102\\blue0;\\red0\\green176\\blue0;}\n";
    rtf.append(body);
    rtf.append("}");
    return rtf;
}

std::string PersonSummaryRtf(const RecordStore& store, const GenPerson& person)
{
    using namespace name_options;
    std::string rtf = WrapInColour(
        FormatPersonName(&store.Names, person.ID, MarkupRtf, BoldSurname | Familiar | TitleSuffix),
        MarkupRtf, person.BirthSex);
    rtf += ". ";
    rtf += PickerVitalFactsDigest(store, person.ID);
    // Reads only; the listing functions take the store as they find it.
    const BirthParents parents = GetBirthParents(const_cast<RecordStore&>(store), person.ID);
    if (parents.Father != nullptr || parents.Mother != nullptr) {
        rtf += " \\ul " + TextToRtf(FormatStr(TextTable::General, "STR_BIRTHPARENTS")) + "\\ul0 : ";
        rtf += FormatCoupleName(store, parents.Father, parents.Mother, MarkupRtf,
                                Familiar | TitleSuffix | PersonId);
    }
    return rtf;
}

} // namespace kestrin
