/*
 * Makes one row per name record and supplies the texts, comparisons, sort keys and colours for
 * them. Build walks names and people side by side and stores pointers into both, so the record
 * store has to outlive the rows. SortText is the common source: the comparison uses it directly,
 * and CellText uses it for the columns without a case of their own.
 */
#include "pickers/pick_list_of_names_logic.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_texts.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"

#include <algorithm>

namespace kestrin {

std::string NameTypeLabel(int32_t type)
{
    // Codes the table does not know are shown with the label of code 7.
    constexpr int32_t UnknownType = 7;
    const CodeTable& types = NameTypes();
    return types.Abbreviation(types.IsValidCode(type) ? type : UnknownType);
}

void NamePickerRows::Build(const RecordStore& store, uint64_t revision)
{
    Clear();
    total = store.Names.size();
    entries.reserve(store.Names.size());
    // Names and people are both kept in person id order: one walk over each.
    auto person = store.People.begin();
    // Each round handles all names of one person. There is no step in the loop header, because the
    // inner loop leaves name at the start of the next group.
    for (auto name = store.Names.begin(); name != store.Names.end();) {
        const RecordId personId = name->first;
        auto end = name;
        size_t count = 0;
        while (end != store.Names.end() && end->first == personId) {
            ++end;
            ++count;
        }
        // With names for persons 4, 4 and 9 and people 4, 7 and 9, the second round moves person
        // past 4 and 7 to 9. If the id is not found, the rows get a null owner.
        while (person != store.People.end() && person->first < personId)
            ++person;
        const GenPerson* owner =
            person != store.People.end() && person->first == personId ? &person->second : nullptr;
        for (; name != end; ++name) {
            NameListEntry entry;
            entry.Name = &name->second;
            entry.PersonId = personId;
            entry.Person = owner;
            entry.SeveralNames = count > 1;
            entries.push_back(entry);
        }
    }
    // The sort texts use these translated words.
    std::string translations = FormatStr(TextTable::General, "STR_NAMELESS");
    // The labels become part of the string handed to FinishBuild, so it changes when the
    // translation of one of them does.
    for (int32_t type = 0; type <= 7; ++type)
        translations += "|" + NameTypeLabel(type);
    FinishBuild(&store, revision, std::move(translations));
}

std::string NamePickerRows::SortText(const NameListEntry& entry, int column)
{
    const GenName& name = *entry.Name;
    switch (column) {
    case SurnameColumn:
        // Both parts must be empty; a given name alone is formatted as usual.
        if (name.Surname.empty() && name.Given.empty())
            return FormatStr(TextTable::General, "STR_NAMELESS");
        return FormatNameText(name, MarkupPlain, name_options::SurnameFirst);
    case GivenColumn:
        return name.Given;
    case FamiliarColumn:
        return name.Familiar;
    case TitleColumn:
        return name.Title;
    case SuffixColumn:
        return name.Suffix;
    case TypeColumn:
        return NameTypeLabel(name.Type);
    case UserIdColumn:
        return entry.Person ? entry.Person->UserID : std::string();
    default:
        return {};
    }
}

int NamePickerRows::CompareNameRecords(const NameListEntry& a, const NameListEntry& b, int column,
                                       bool ascending)
{
    if (column <= IdColumn || column >= ColumnCount)
        return CompareIds(a.PersonId, b.PersonId, ascending);
    const std::string textA = SortText(a, column);
    const std::string textB = SortText(b, column);
    // Handled before the direction is looked at, so empty texts end up last whether the sort
    // ascends or descends. SortKey follows the same rule with RankKeyEmptyLast.
    if (textA.empty() || textB.empty())
        return CompareTextEmptyLast(textA, textB);
    return ascending ? CompareText(textA, textB) : CompareText(textB, textA);
}

uint32_t NamePickerRows::SortKey(const NameListEntry& entry, int column, bool ascending)
{
    if (column <= IdColumn || column >= ColumnCount)
        return IdKey(entry.PersonId, ascending);
    return RankKeyEmptyLast(RankAt(entry, column), ascending);
}

std::string NamePickerRows::CellText(size_t row, int column) const
{
    const NameListEntry& entry = Row(row);
    switch (column) {
    case IdColumn:
        return std::to_string(entry.PersonId);
    case SurnameColumn:
        // Shows the bare surname, although the column sorts by the full name; a nameless row is
        // blank here but sorts under its translated word.
        return entry.Name->Surname;
    default:
        return SortText(entry, column);
    }
}

RgbColour NamePickerRows::IdColour(const NameListEntry& entry)
{
    return entry.SeveralNames ? RgbColour{128, 128, 128} : RgbColour{192, 192, 192};
}

RgbColour NamePickerRows::TextColour(const NameListEntry& entry)
{
    return entry.Person ? SexColour(entry.Person->BirthSex) : RgbColour{};
}

} // namespace kestrin
