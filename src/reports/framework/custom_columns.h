#pragma once

// The names of the custom report's name and other-value columns, as the
// designer offers them. Each list keeps its order for the whole run; a
// language file replaces the names by position (its keys are
// "CustomReport.PersName[n]" and the like), the column ids never change.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

struct CustomColumnName
{
    std::string Name;
    uint16_t ColumnId = 0;
};

enum class CustomColumnList { PersName, FamName, PersOther, FamOther };

inline constexpr CustomColumnList AllCustomColumnLists[] = {
    CustomColumnList::PersName, CustomColumnList::FamName, CustomColumnList::PersOther,
    CustomColumnList::FamOther};

// The entries of one list: 16 person-name, 2 family-name, 12 other person
// and 4 other family columns.
std::span<CustomColumnName> CustomColumnNames(CustomColumnList list);

// The key word of a list in language files: "PersName", "FamName",
// "PersOther", "FamOther".
std::string_view CustomColumnListKey(CustomColumnList list);

// Every list back to its English names.
void ResetCustomColumnNames();

} // namespace kestrin
