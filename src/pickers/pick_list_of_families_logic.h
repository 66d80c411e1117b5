#pragma once

// The family picker without its window: the modes, the rows of one show
// (partners with the man first, the partner counts), the sort and the
// filter, and the RTF summary of a family with its children.

#include "model/display_texts.h"
#include "model/record_store.h"
#include "model/vital_dates.h"
#include "pickers/name_filter.h"
#include "pickers/pick_list_of_people_logic.h"
#include "pickers/picker_rows.h"
#include "pickers/picker_sort.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

std::span<const PickerMode> FamilyPickerModes();
const PickerMode& FamilyPickerMode(int mode);

struct FamilyListEntry
{
    const GenFamily* Family = nullptr;
    const GenPerson* Partner1 = nullptr; // shown under "Partner 1"
    const GenPerson* Partner2 = nullptr;
    const GenName* Name1 = nullptr; // preferred names; null when none
    const GenName* Name2 = nullptr;
    RecordId Id = 0;
    int32_t UnionSort = 0; // sort value of the union date; 0 when none
    NameTextIndex::NameKeys Keys1;
    NameTextIndex::NameKeys Keys2;
    // Families in which each partner is a partner; kept here, not in the people.
    uint32_t Partner1Families = 0;
    uint32_t Partner2Families = 0;
};

class FamilyPickerRows : public PickerRowTable<FamilyPickerRows, FamilyListEntry, 5>
{
  public:
    enum Column { IdColumn, Partner1Column, Partner2Column, MarriedColumn, UserIdColumn };

    // The partners sort with the ids as the display settings show them.
    void Build(const RecordStore& store, const DisplaySettings& display);
    void Clear();

    // The union date as the list shows it; worked out for shown rows only.
    GenDate UnionDate(const FamilyListEntry& entry) const;
    std::string CellText(size_t row, int column) const;
    // Partner columns: bold when that partner has more than one family.
    static bool IsBold(const FamilyListEntry& entry, int column);
    static RgbColour TextColour(const FamilyListEntry& entry, int column);

    int CompareFamilyEntries(const FamilyListEntry& a, const FamilyListEntry& b, int column,
                             bool ascending);
    std::string SortText(const FamilyListEntry& entry, int column) const;
    uint32_t SortKey(const FamilyListEntry& entry, int column, bool ascending);
    // A family passes when either partner's preferred name passes, or when
    // neither partner has a name.
    bool Passes(const FamilyListEntry& entry) const;
    void IndexNames(FamilyListEntry& entry)
    {
        entry.Keys1 = names.Add(entry.Name1);
        entry.Keys2 = names.Add(entry.Name2);
    }

  private:
    const RecordStore* store = nullptr;
    uint16_t sortNameOptions = name_options::Familiar | name_options::TitleSuffix;
};

// Both partners with their vital facts, the union facts and, on request,
// the children.
std::string FamilySummaryRtf(const RecordStore& store, const FamilyListEntry& entry,
                             bool showChildren);
// The children's names in their stored order, without the surname where it
// is the first partner's; "None recorded." when no child has a name.
std::string ChildrenText(const RecordStore& store, std::string_view surname,
                         const GenFamily& family);

} // namespace kestrin
