/*
 * Holds the four lists of custom report columns as constant tables and hands out an editable copy
 * of them. The copy is built from the tables on first use, and callers change names in place
 * through the span they receive. A reset builds the lists again from the tables, which are never
 * written to. Nothing here locks, so edits, resets and reads must not overlap between threads.
 */
#include "reports/framework/custom_columns.h"

#include <array>
#include <vector>

namespace kestrin {

namespace {

struct BuiltInColumn
{
    uint16_t ColumnId;
    std::string_view Name;
};

// A name's position here is the n of its language file key, so a column inserted in the middle
// would shift the translations of those after it.
constexpr std::array<BuiltInColumn, 16> personNames = {{
    {0x3010, "Full name (with title/suffix)"},
    {0x3000, "Full name (excluding title/suffix)"},
    {0x3020, "Surname"},
    {0x3030, "Given name"},
    {0x3040, "Name title"},
    {0x3050, "Name suffix"},
    {0x3060, "Familiar name"},
    {0x3070, "Other names (full, including type)"},
    {0x3080, "Parents (all, as couples)"},
    {0x3090, "Father (biological)"},
    {0x30A0, "Mother (biological)"},
    {0x30B0, "Siblings"},
    {0x30C0, "Partners"},
    {0x30D0, "Children (biological)"},
    {0x30E0, "Children (other)"},
    {0x30F0, "Children (all)"},
}};

constexpr std::array<BuiltInColumn, 2> familyNames = {{
    {0x4100, "Family couple"},
    {0x4110, "Children"},
}};

// The order is not that of the ids: 0x5080 to 0x50B0 stand before 0x5030. An entry has to be found
// by its id, not by computing its position.
constexpr std::array<BuiltInColumn, 12> personOther = {{
    {0x5000, "Person ID"},
    {0x5010, "User ID"},
    {0x5020, "Birth sex"},
    {0x5080, "Marked as private"},
    {0x5090, "Surname Soundex"},
    {0x50A0, "Surname Double Metaphone"},
    {0x50B0, "Parental Family ID (FID)"},
    {0x5030, "Number of parental families"},
    {0x5040, "Number of siblings"},
    {0x5050, "Number of partnerships"},
    {0x5060, "Number of children"},
    {0x5070, "Number of attachments"},
}};

constexpr std::array<BuiltInColumn, 4> familyOther = {{
    {0x60C0, "Family ID"},
    {0x60D0, "User ID"},
    {0x60E0, "Number of children"},
    {0x60F0, "Number of attachments"},
}};

std::span<const BuiltInColumn> BuiltIn(CustomColumnList list)
{
    switch (list) {
    case CustomColumnList::PersName:
        return personNames;
    case CustomColumnList::FamName:
        return familyNames;
    case CustomColumnList::PersOther:
        return personOther;
    case CustomColumnList::FamOther:
        return familyOther;
    }
    return {};
}

std::vector<CustomColumnName> MakeList(CustomColumnList list)
{
    std::vector<CustomColumnName> names;
    for (const BuiltInColumn& column : BuiltIn(list))
        names.push_back({std::string(column.Name), column.ColumnId});
    return names;
}

// The initialiser must follow the order of the enum values, because callers index the array with
// the enum cast to a number.
std::array<std::vector<CustomColumnName>, 4>& Lists()
{
    static std::array<std::vector<CustomColumnName>, 4> lists = {
        MakeList(CustomColumnList::PersName), MakeList(CustomColumnList::FamName),
        MakeList(CustomColumnList::PersOther), MakeList(CustomColumnList::FamOther)};
    return lists;
}

} // namespace

std::span<CustomColumnName> CustomColumnNames(CustomColumnList list)
{
    return Lists()[static_cast<size_t>(list)];
}

std::string_view CustomColumnListKey(CustomColumnList list)
{
    switch (list) {
    case CustomColumnList::PersName:
        return "PersName";
    case CustomColumnList::FamName:
        return "FamName";
    case CustomColumnList::PersOther:
        return "PersOther";
    case CustomColumnList::FamOther:
        return "FamOther";
    }
    return {};
}

// Each vector is replaced, so a span taken from CustomColumnNames before the call is left pointing
// at freed entries and must be fetched again.
void ResetCustomColumnNames()
{
    for (const CustomColumnList list : AllCustomColumnLists)
        Lists()[static_cast<size_t>(list)] = MakeList(list);
}

} // namespace kestrin
