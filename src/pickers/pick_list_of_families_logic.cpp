/*
 * Builds, orders and draws the rows of a list of families, and writes the RTF summary of one
 * family. Build makes one row per family with pointers into the record store, so the store has to
 * outlive the rows; later passes add partner counts and union sort values. Ordering works either
 * through the numbers of SortKey or through CompareFamilyEntries, which switch over the same
 * columns. Cell texts and full union dates are made on request from a finished row.
 * FamilySummaryRtf needs just a row and the store, not the list.
 */
#include "pickers/pick_list_of_families_logic.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"

#include <algorithm>
#include <unordered_map>

namespace kestrin {

std::span<const PickerMode> FamilyPickerModes()
{
    using enum TextTable;
    // Static, because the returned span points into the table. It holds text keys, so a caption is
    // translated when it is asked for and not when the table is made.
    static const PickerMode modes[] = {
        {0, Msg, "CAP_SELECTFAMILY", General, "STR_DISPLAY", false},
        {1, Msg, "CAP_FAMREPORT", General, "STR_REPORT", true},
        {2, Msg, "CAP_FAMTREEPAD", General, "STR_EXPORT", true},
        {3, Msg, "CAP_SELECTFAMILIES", General, "STR_SELECT", true},
    };
    return modes;
}

// The number is looked up and not used as a position. An unknown one, such as 9, gives the first
// row, mode 0.
const PickerMode& FamilyPickerMode(int mode)
{
    const auto modes = FamilyPickerModes();
    for (const PickerMode& row : modes) {
        if (row.Mode == mode)
            return row;
    }
    return modes.front();
}

// Clear has to run before store is set, since it puts store back to null. The union dates come
// after the rows, because they are matched to rows already in place.
void FamilyPickerRows::Build(const RecordStore& source, const DisplaySettings& display)
{
    Clear();
    store = &source;
    sortNameOptions = display.NameOptions(name_options::Default);
    total = source.Families.size();
    std::unordered_map<RecordId, uint32_t> partnerCounts;
    entries.reserve(source.Families.size());
    for (const auto& [id, family] : source.Families) {
        FamilyListEntry entry;
        entry.Family = &family;
        entry.Id = id;
        entry.Partner1 = FindPersonById(source.People, family.PrimeID);
        entry.Partner2 = FindPersonById(source.People, family.PartnerID);
        // A missing partner counts as sex 0. Sexes 2 and 1, or 0 and 1, change places; 1 and 2, or
        // 0 and 0, stay as stored. The swap comes before the names are fetched, so names and
        // counts belong to the partner as shown.
        const uint8_t sex1 = entry.Partner1 ? entry.Partner1->BirthSex : 0;
        const uint8_t sex2 = entry.Partner2 ? entry.Partner2->BirthSex : 0;
        // The man first; two partners of the same known sex change places too.
        if (sex1 == 2 || sex2 == 1)
            std::swap(entry.Partner1, entry.Partner2);
        if (entry.Partner1 != nullptr) {
            entry.Name1 = GetPreferredName(source.Names, entry.Partner1->ID);
            ++partnerCounts[entry.Partner1->ID];
        }
        if (entry.Partner2 != nullptr) {
            entry.Name2 = GetPreferredName(source.Names, entry.Partner2->ID);
            ++partnerCounts[entry.Partner2->ID];
        }
        entries.push_back(entry);
    }
    // Every family counts, whether its row is shown or not.
    for (FamilyListEntry& entry : entries) {
        // A count is final only after the loop above: a person who is a partner in families 3 and
        // 8 gets 2 in both rows.
        if (entry.Partner1 != nullptr)
            entry.Partner1Families = partnerCounts[entry.Partner1->ID];
        if (entry.Partner2 != nullptr)
            entry.Partner2Families = partnerCounts[entry.Partner2->ID];
    }
    // One forward walk over rows and union dates, which relies on both coming in ascending family
    // id. With rows 3, 7 and 9, owner 5 moves next to row 7 without a match, and owner 7 then
    // finds its row there. Rows that get no visit keep UnionSort 0.
    size_t next = 0;
    VisitUnionDates(source.FamilyFacts, [&](RecordId owner, const GenDate& start, const GenDate&) {
        while (next < entries.size() && entries[next].Id < owner)
            ++next;
        if (next < entries.size() && entries[next].Id == owner)
            entries[next].UnionSort = start.SortValue;
    });
    FinishBuild();
}

void FamilyPickerRows::Clear()
{
    PickerRowTable::Clear();
    store = nullptr;
}

bool FamilyPickerRows::Passes(const FamilyListEntry& entry) const
{
    // With one named partner, that partner's verdict alone decides; the null checks below keep the
    // keys of a missing name out of it.
    if (entry.Name1 == nullptr && entry.Name2 == nullptr)
        return true;
    return (entry.Name1 != nullptr && verdicts.Passes(entry.Keys1)) ||
           (entry.Name2 != nullptr && verdicts.Passes(entry.Keys2));
}

std::string FamilyPickerRows::SortText(const FamilyListEntry& entry, int column) const
{
    // The id and married columns give no text, as they are ordered by numbers. Names use the
    // options Build took from the display settings, so the order can depend on parts that CellText
    // leaves out.
    switch (column) {
    case Partner1Column:
        return entry.Name1 ? entry.Name1->GetText(sortNameOptions) : std::string();
    case Partner2Column:
        return entry.Name2 ? entry.Name2->GetText(sortNameOptions) : std::string();
    case UserIdColumn:
        return entry.Family->UserID;
    default:
        return {};
    }
}

int FamilyPickerRows::CompareFamilyEntries(const FamilyListEntry& a, const FamilyListEntry& b,
                                           int column, bool ascending)
{
    switch (column) {
    case Partner1Column:
    case Partner2Column:
    case UserIdColumn: {
        return CompareRanks(RankAt(a, column), RankAt(b, column), ascending);
    }
    case MarriedColumn:
        return CompareDateValues(a.UnionSort, b.UnionSort, ascending);
    default:
        return CompareIds(a.Id, b.Id, ascending);
    }
}

uint32_t FamilyPickerRows::SortKey(const FamilyListEntry& entry, int column, bool ascending)
{
    // The direction is already part of the key. A change to a column's case here belongs in
    // CompareFamilyEntries too, or the two would order rows differently.
    switch (column) {
    case Partner1Column:
    case Partner2Column:
    case UserIdColumn:
        return RankKey(RankAt(entry, column), ascending);
    case MarriedColumn:
        return DateKey(entry.UnionSort, ascending);
    default:
        return IdKey(entry.Id, ascending);
    }
}

GenDate FamilyPickerRows::UnionDate(const FamilyListEntry& entry) const
{
    GenDate start;
    GenDate end;
    // Sort value 0 stands for no union date, so the search through the facts is skipped and a
    // default date comes back, as it does after Clear.
    if (store != nullptr && entry.UnionSort != 0)
        GetUnionDates(store->FamilyFacts, start, end, entry.Id);
    return start;
}

std::string FamilyPickerRows::CellText(size_t row, int column) const
{
    const FamilyListEntry& entry = Row(row);
    const uint16_t nameOptions = name_options::Familiar | name_options::TitleSuffix;
    switch (column) {
    case IdColumn:
        return std::to_string(entry.Id);
    case Partner1Column:
        return entry.Name1 ? entry.Name1->GetText(nameOptions) : std::string();
    case Partner2Column:
        return entry.Name2 ? entry.Name2->GetText(nameOptions) : std::string();
    case MarriedColumn:
        return UnionDate(entry).GetText();
    case UserIdColumn:
        return entry.Family->UserID;
    default:
        return {};
    }
}

bool FamilyPickerRows::IsBold(const FamilyListEntry& entry, int column)
{
    if (column == Partner1Column)
        return entry.Partner1Families > 1;
    if (column == Partner2Column)
        return entry.Partner2Families > 1;
    return false;
}

RgbColour FamilyPickerRows::TextColour(const FamilyListEntry& entry, int column)
{
    if (column == Partner1Column)
        return SexColour(entry.Partner1 ? entry.Partner1->BirthSex : 0);
    if (column == Partner2Column)
        return SexColour(entry.Partner2 ? entry.Partner2->BirthSex : 0);
    return {};
}

// ---- Summary ------------------------------------------------------------------

namespace {

std::string PartnerSummary(const RecordStore& store, const GenPerson* partner, const GenName* name,
                           int side)
{
    using namespace name_options;
    // Returns early because sex and facts are read through the partner below. The text names the
    // side, 1 or 2, as shown after the swap in Build.
    if (partner == nullptr)
        return WrapInColour(TextToRtf(FormatStr(TextTable::General, "STR_PARTNER_UNDEF", side)) +
                                ". ",
                            MarkupRtf, 0);
    // A partner without a name record gives an empty text here, and the vital facts still follow.
    const std::string text =
        name ? FormatNameText(*name, MarkupRtf, BoldSurname | Familiar | TitleSuffix | PersonId)
             : std::string();
    return WrapInColour(text, MarkupRtf, partner->BirthSex) + ". " +
           DigestPersonVitalFacts(store.PersonalFacts, MarkupRtf, digest_flags::UnderlineType,
                                  partner);
}

} // namespace

std::string FamilySummaryRtf(const RecordStore& store, const FamilyListEntry& entry,
                             bool showChildren)
{
    // The result is a fragment without RTF header or colour table, so it has to be placed inside a
    // document that has them.
    std::string rtf = PartnerSummary(store, entry.Partner1, entry.Name1, 1) + "\\line\n";
    rtf += PartnerSummary(store, entry.Partner2, entry.Name2, 2);
    rtf += DigestFamilyUnionFacts(store.FamilyFacts, MarkupRtf,
                                  digest_flags::UnderlineType | digest_flags::MarriageOnly,
                                  entry.Family);
    if (showChildren) {
        rtf += "\\line\n\\b " + TextToRtf(ToUpperText(FormatStr(TextTable::Kin, "REL_C_PLURAL"))) +
               ": \\b0 ";
        // Without a first name record the surname is empty, which matches only children whose own
        // surname is empty.
        rtf += ChildrenText(
            store, entry.Name1 ? std::string_view(entry.Name1->Surname) : std::string_view(),
            *entry.Family);
    }
    return rtf;
}

std::string ChildrenText(const RecordStore& store, std::string_view surname,
                         const GenFamily& family)
{
    using namespace name_options;
    std::string text;
    for (const GenChild* link : ListFamilyChildLinksInOrder(store, family.ID)) {
        if (!store.People.Contains(link->PersonID))
            continue;
        const GenName* name = GetPreferredName(store.Names, link->PersonID);
        if (name == nullptr)
            continue;
        const uint16_t options = name->Surname == surname ? (NoSurname | Familiar | TitleSuffix)
                                                          : (Familiar | TitleSuffix);
        // The comma depends on the text so far and not on the child's position, so children
        // skipped above leave no stray separator.
        if (!text.empty())
            text += ", ";
        text += FormatNameText(*name, MarkupRtf, options);
    }
    // Trimmed before the test, so a text of blanks alone also ends as the "none" text. Both
    // outcomes get the full stop.
    text = Trim(text);
    if (text.empty())
        text = TextToRtf(FormatStr(TextTable::General, "STR_NONE_REC"));
    return text + ".";
}

} // namespace kestrin
