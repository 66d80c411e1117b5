#pragma once

// The name picker without its window: one row per name record, the marks of
// people with several names, the sort with empty texts last and the filter.

#include "model/record_store.h"
#include "pickers/name_filter.h"
#include "pickers/pick_list_of_people_logic.h"
#include "pickers/picker_rows.h"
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
};

class NamePickerRows : public PickerRowTable<NamePickerRows, NameListEntry, 8>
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

    // One row per name record. A revision of the store (a number that
    // changes whenever the records may have; 0 when unknown) keeps the text
    // ranks from one show to the next while it stays the same.
    void Build(const RecordStore& store, uint64_t revision = 0);

    std::string CellText(size_t row, int column) const;
    // The id column: silver, or grey and bold for a person with several names.
    static RgbColour IdColour(const NameListEntry& entry);
    static bool IdBold(const NameListEntry& entry) { return entry.SeveralNames; }
    // The other columns: the colour of the person's birth sex, black without one.
    static RgbColour TextColour(const NameListEntry& entry);

    // Text columns sort empty texts last in both directions. The plain
    // comparison of the column's texts or ids, which the sort by keys follows.
    static int CompareNameRecords(const NameListEntry& a, const NameListEntry& b, int column,
                                  bool ascending);
    static std::string SortText(const NameListEntry& entry, int column);
    uint32_t SortKey(const NameListEntry& entry, int column, bool ascending);
    // Each name record is tested by itself.
    bool Passes(const NameListEntry& entry) const { return verdicts.Passes(entry.Keys); }
    void IndexNames(NameListEntry& entry) { entry.Keys = names.Add(entry.Name); }
};

// The short label of a name type; "???" for a code outside the table.
std::string NameTypeLabel(int32_t type);

} // namespace kestrin
