/*
 * Holds the modes of a people list, builds and orders its rows, and writes the RTF for one person.
 * Build filters the people by listing, walks the names alongside them and then fills in birth and
 * death sort values; the rows point into the record store, which has to outlive them. SortKey
 * turns a row into one number meant to give the order of ComparePersonEntries. Full dates are
 * fetched when a cell is drawn, and the summary functions work without the list.
 */
#include "pickers/pick_list_of_people_logic.h"

#include "model/access.h"
#include "model/birth_sex_colour.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"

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
    // The numbers have a gap: there is no mode 3, and mode 4 is the fourth row. The last field is
    // the listing that goes with the mode.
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

// Searches by number because of the gap in the table, so mode 3 or any other unknown number falls
// back to the first row.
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

const GenName* PreferredNameAt(const NAMEMULTIMAP& names, NAMEMULTIMAP::const_iterator at,
                               RecordId personId)
{
    // The position has to be the first name at or after personId. A later name of the same person
    // would hide the ones before it, as the search only goes forward.
    if (at == names.end() || at->first != personId)
        return nullptr;
    for (auto it = at; it != names.end() && it->first == personId; ++it) {
        if (it->second.IsPreferred)
            return &it->second;
    }
    // No name is marked as preferred, so the person's first one serves.
    return &at->second;
}

void PeoplePickerRows::Build(const RecordStore& source, const DisplaySettings& display,
                             PeopleListing listing, bool collectBirthFamilies,
                             std::span<const char> presumedDead, uint64_t revision)
{
    Clear();
    store = &source;
    sortNameOptions = display.NameOptions(name_options::Default);
    // Counts everyone in the store, including people the listing leaves out below.
    total = source.People.size();
    entries.reserve(source.People.size());
    // People and names are both kept in person id order: one walk over each.
    auto name = source.Names.begin();
    for (const auto& [id, person] : source.People) {
        // Stops at the person's first name and does not pass the group; the next person's round
        // does that. People skipped by the listing therefore do not upset the walk.
        while (name != source.Names.end() && name->first < id)
            ++name;
        if (listing == PeopleListing::WithoutPresumedDead && HasPresumedDeadMark(presumedDead, id))
            continue;
        if (listing == PeopleListing::OnlyPresumedDead && !HasPresumedDeadMark(presumedDead, id))
            continue;
        PersonListEntry entry;
        entry.Person = &person;
        entry.Id = id;
        entry.Name = PreferredNameAt(source.Names, name, id);
        // One kept row with a sex code above 9 turns this off for the whole list, and SortKey then
        // ranks the sex column by its text. Clear turns it on again for the next Build.
        digitSexes = digitSexes && person.BirthSex <= 9;
        entries.push_back(entry);
    }
    // Dates also arrive for people without a row. With rows 2 and 5, owner 3 moves next to row 5
    // and finds no match, and row 5 stays in place for its own dates. This relies on owners coming
    // in ascending id.
    size_t next = 0;
    VisitBirthDeathDates(source.PersonalFacts,
                         [&](RecordId owner, const GenDate& birth, const GenDate& death) {
                             while (next < entries.size() && entries[next].Id < owner)
                                 ++next;
                             if (next < entries.size() && entries[next].Id == owner) {
                                 entries[next].BirthSort = birth.SortValue;
                                 entries[next].DeathSort = death.SortValue;
                             }
                         });
    if (collectBirthFamilies) {
        CollectPersonsWithBirthParents(source, birthFamilyIds);
    }
    // If the translated mark is empty, private and other people have the same text in that column,
    // so SortKey must give them the same rank.
    privateMarked = !FormatStr(TextTable::General, "STR_YESABBREV").empty();
    // A name without surname or given name shows a translated word; the
    // names sort with or without their ids.
    FinishBuild(&source, revision,
                std::to_string(sortNameOptions) + " " +
                    FormatStr(TextTable::General, "STR_NAMELESS"));
}

void PeoplePickerRows::Clear()
{
    PickerRowTable::Clear();
    store = nullptr;
    // Emptied here because Build fills it only when asked; otherwise the shading of an earlier
    // show would remain.
    birthFamilyIds.clear();
    digitSexes = true;
}

std::string PeoplePickerRows::SortText(const PersonListEntry& entry, int column) const
{
    switch (column) {
    case SexColumn:
        // The sex code leads, so rows group by sex and are ordered by name within it. Without a
        // name only the code is left.
        return std::to_string(entry.Person->BirthSex) +
               (entry.Name ? entry.Name->GetText(sortNameOptions) : "");
    case NameColumn:
        return entry.Name ? entry.Name->GetText(sortNameOptions) : std::string();
    case UserIdColumn:
        return entry.Person->UserID;
    case PrivateColumn:
        return entry.Person->IsPrivate ? FormatStr(TextTable::General, "STR_YESABBREV")
                                       : std::string();
    default:
        return {};
    }
}

int PeoplePickerRows::ComparePersonEntries(const PersonListEntry& a, const PersonListEntry& b,
                                           int column, bool ascending) const
{
    switch (column) {
    case SexColumn:
    case NameColumn:
    case UserIdColumn:
    case PrivateColumn: {
        // Descending is the exact reverse, so empty texts change ends with the direction.
        const int order = CompareText(SortText(a, column), SortText(b, column));
        return ascending ? order : -order;
    }
    case BornColumn:
        return CompareDateValues(a.BirthSort, b.BirthSort, ascending);
    case DiedColumn:
        return CompareDateValues(a.DeathSort, b.DeathSort, ascending);
    default:
        return CompareIds(a.Id, b.Id, ascending);
    }
}

uint32_t PeoplePickerRows::SortKey(const PersonListEntry& entry, int column, bool ascending)
{
    switch (column) {
    case SexColumn:
        // The key is the sex code times names plus the name's rank. With 99 rows names is 100: sex
        // 1 and rank 37 give 137, and sex 2 starts at 200. The size limit keeps ten such blocks
        // below MissingLastKey, so the product cannot run into that value. Codes of two digits are
        // excluded because 10 comes before 2 as text but after it as a number.
        if (digitSexes && entries.size() < MissingLastKey / 10 - 1) {
            // A digit and then the name, compared as text: the digit, then
            // the name's rank.
            const uint32_t names = static_cast<uint32_t>(entries.size()) + 1;
            return RankKey(entry.Person->BirthSex * names + RankAt(entry, NameColumn), ascending);
        }
        return RankKey(RankAt(entry, column), ascending);
    case PrivateColumn:
        // "Y" or nothing: two ranks.
        return RankKey(entry.Person->IsPrivate && privateMarked ? 1 : 0, ascending);
    case NameColumn:
    case UserIdColumn:
        return RankKey(RankAt(entry, column), ascending);
    case BornColumn:
        return DateKey(entry.BirthSort, ascending);
    case DiedColumn:
        return DateKey(entry.DeathSort, ascending);
    default:
        return IdKey(entry.Id, ascending);
    }
}

GenDate PeoplePickerRows::RowDate(const PersonListEntry& entry, int column) const
{
    GenDate birth;
    GenDate death;
    // One search gives both dates, so it is skipped only when both sort values are 0. The dates
    // are then default ones.
    if (store != nullptr && (entry.BirthSort != 0 || entry.DeathSort != 0))
        GetBirthDeathDates(store->PersonalFacts, birth, death, entry.Id);
    // Any column other than BornColumn gets the death date, so callers pass only the two date
    // columns.
    return column == BornColumn ? birth : death;
}

std::string PeoplePickerRows::CellText(size_t row, int column) const
{
    const PersonListEntry& entry = Row(row);
    switch (column) {
    case IdColumn:
        return std::to_string(entry.Id);
    case NameColumn:
        // Fixed options, unlike sortNameOptions: the order may take ids into account that the cell
        // does not show.
        return entry.Name ? entry.Name->GetText(name_options::Familiar | name_options::TitleSuffix)
                          : std::string();
    case BornColumn:
    case DiedColumn:
        return RowDate(entry, column).GetText();
    case UserIdColumn:
    case PrivateColumn:
        return SortText(entry, column);
    default:
        return {};
    }
}

bool PeoplePickerRows::IsShaded(const PersonListEntry& entry) const
{
    // The set holds person ids, as the lookup with entry.Id shows. It stays empty unless Build was
    // told to collect, and then no row is shaded.
    return !birthFamilyIds.empty() && birthFamilyIds.contains(entry.Id);
}

// ---- Colours and summary ------------------------------------------------------

RgbColour SexColour(int birthSex)
{
    const BirthSexRgb colour = BirthSexNameColour(birthSex);
    return {colour.Red, colour.Green, colour.Blue};
}

// The body goes in as it is, so it must already be escaped RTF with balanced braces; the last
// brace added here closes the document. The lone semicolon at the start of the colour table takes
// entry 0, the default colour, which makes red number 1.
std::string DetailPaneRtfDocument(std::string_view body)
{
    // Colours 1 to 4 in the order WrapInColour refers to them.
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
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
    rtf += DigestPersonVitalFacts(store.PersonalFacts, MarkupRtf, digest_flags::UnderlineType,
                                  &person);
    const BirthParents parents = GetBirthParents(store, person.ID);
    // One known parent is enough for the line, so FormatCoupleName can be given a null for the
    // other. The heading is escaped like other texts, while the underline codes around it stay
    // raw.
    if (parents.Father != nullptr || parents.Mother != nullptr) {
        rtf += " \\ul " + TextToRtf(FormatStr(TextTable::General, "STR_BIRTHPARENTS")) + "\\ul0 : ";
        rtf += FormatCoupleName(store, parents.Father, parents.Mother, MarkupRtf,
                                Familiar | TitleSuffix | PersonId);
    }
    return rtf;
}

} // namespace kestrin
