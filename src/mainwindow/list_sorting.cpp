/*
 * Orders the rows of the fact, name and child lists by a chosen column. SortColumnClick updates
 * the column and direction that the caller keeps, and the Compare functions take both and return a
 * negative, zero or positive result. Date columns go by sort value and other texts through
 * CompareText, with Directed applying the direction last.
 */
#include "mainwindow/list_sorting.h"

#include "mainwindow/family_page_view.h"
#include "model/display_texts.h"
#include "text/str_utils.h"

#include <string>
#include <string_view>

namespace kestrin {

namespace {

int CompareValues(int64_t a, int64_t b)
{
    // Compares instead of subtracting, since a 64-bit difference could overflow or lose its sign
    // when narrowed to int.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int Directed(int result, bool ascending)
{
    // Equal rows stay at 0 in both directions.
    return ascending ? result : -result;
}

int32_t FactDate(const FactRow& row)
{
    return row.Fact != nullptr ? row.Fact->Date.GetSortValue() : 0;
}

const std::string& FactText(const FactRow& row, int column)
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    switch (column) {
    case 0:
        return row.FactText;
    case 1:
        return row.Date;
    case 2:
        return row.PlaceDetail;
    }
    return none;
}

const std::string& NameText(const NameRow& row, int column)
{
    static const std::string none;
    // The position in this array is the column number, so its order must match the list's columns;
    // the range check below covers exactly these six.
    const std::string* texts[] = {&row.Text,   &row.Familiar, &row.Title,
                                  &row.Suffix, &row.Type,     &row.Date};
    return column >= 0 && column < 6 ? *texts[column] : none;
}

std::string ChildName(const ChildInfo& entry)
{
    return entry.Name != nullptr
               ? entry.Name->GetText(name_options::Familiar | name_options::TitleSuffix)
               : std::string();
}

} // namespace

void SortColumnClick(int column, int& lastColumn, bool& ascending)
{
    // Must run before lastColumn is overwritten. With column 2 sorted ascending, another click on
    // 2 turns it descending, and a click on 0 then starts ascending again.
    ascending = column == lastColumn ? !ascending : true;
    lastColumn = column;
}

int CompareFactItems(const FactRow& a, const FactRow& b, int column, bool ascending)
{
    // Tested before FactText is used, so that dates do not sort by their displayed text. A row
    // without a fact counts as sort value 0.
    if (column == FactDateColumn)
        return Directed(CompareValues(FactDate(a), FactDate(b)), ascending);
    return Directed(CompareText(FactText(a, column), FactText(b, column)), ascending);
}

int CompareNameItems(const NameRow& a, const NameRow& b, int column, bool ascending)
{
    if (column == NameDateColumn) {
        const int32_t dateA = a.Name != nullptr ? a.Name->Date.GetSortValue() : 0;
        const int32_t dateB = b.Name != nullptr ? b.Name->Date.GetSortValue() : 0;
        return Directed(CompareValues(dateA, dateB), ascending);
    }
    return Directed(CompareText(NameText(a, column), NameText(b, column)), ascending);
}

int CompareChildItems(const ChildInfo& a, const ChildInfo& b, int column, bool ascending)
{
    // A column outside 0 to 4 keeps this 0, so all children compare equal.
    int result = 0;
    switch (column) {
    case 0:
        result = CompareText(ChildName(a), ChildName(b));
        break;
    case 1:
        result = CompareValues(a.BirthDate.GetSortValue(), b.BirthDate.GetSortValue());
        break;
    case 2:
        result = CompareValues(a.DeathDate.GetSortValue(), b.DeathDate.GetSortValue());
        break;
    case 3:
        // Looks at the first parent's relation only; a child without a link sorts as an empty
        // text.
        result = CompareText(a.Link != nullptr ? RelationWord(a.Link->Parent1Relation.Type) : "",
                             b.Link != nullptr ? RelationWord(b.Link->Parent1Relation.Type) : "");
        break;
    case 4:
        result = CompareValues(a.Link != nullptr ? a.Link->Ordinal : 0,
                               b.Link != nullptr ? b.Link->Ordinal : 0);
        break;
    }
    return Directed(result, ascending);
}

} // namespace kestrin
