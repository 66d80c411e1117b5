#pragma once

// The name picker without its window: one row per name record, the marks of
// people with several names, the sort with empty texts last and the filter.

#include "model/record_store.h"
#include "pickers/name_filter.h"
#include "pickers/pick_list_of_people_logic.h"
#include "pickers/picker_sort.h"

#include <array>
#include <string>
#include <vector>

namespace kestrin {

struct NameListEntry
{
    const GenName* Name = nullptr;
    const GenPerson* Person = nullptr; // null when the name's person is missing
    RecordId PersonId = 0;
    NameTextIndex::NameKeys Keys;
    // The person has more than one name record; kept here, not in the name.
    bool SeveralNames = false;
    uint32_t Index = 0;
};

class NamePickerRows
{
  public:
    enum Column {
        IdColumn,
        SurnameColumn,
        GivenColumn,
        FamiliarColumn,
        TitleColumn,
        SuffixColumn,
        TypeColumn,
        UserIdColumn
    };
    static constexpr int ColumnCount = 8;

    void Build(const RecordStore& store);
    void Clear();
    // Each name record is tested by itself.
    bool Filter(const PickListNameFilter& filter, int kind);
    void Sort(int column, bool ascending);

    size_t Count() const { return shown.size(); }
    const NameListEntry& Row(size_t row) const { return entries[shown[row]]; }
    // Name records of the store: the indicator's total.
    size_t Total() const { return total; }

    std::string CellText(size_t row, int column) const;
    // The id column: silver, or grey and bold for a person with several names.
    static RgbColour IdColour(const NameListEntry& entry);
    static bool IdBold(const NameListEntry& entry) { return entry.SeveralNames; }
    // The other columns: the colour of the person's birth sex, black without one.
    static RgbColour TextColour(const NameListEntry& entry);

    int CompareNameRecords(const NameListEntry& a, const NameListEntry& b, int column, bool ascending);
    static std::string SortText(const NameListEntry& entry, int column);
    uint32_t SortKey(const NameListEntry& entry, int column, bool ascending);

  private:
    const std::vector<uint32_t>& Ranks(int column);
    void ShowPassing();

    std::vector<NameListEntry> entries; // in store order
    KeyedOrder order;
    std::vector<uint32_t> shown;
    NameTextIndex names;
    NameFilterVerdicts verdicts;
    std::array<std::vector<uint32_t>, ColumnCount> ranks;
    size_t total = 0;
};

// The short label of a name type; "???" for a code outside the table.
std::string NameTypeLabel(int32_t type);

} // namespace kestrin
