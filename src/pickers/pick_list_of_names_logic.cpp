#include "pickers/pick_list_of_names_logic.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_texts.h"
#include "text/formatter.h"
#include "text/markup.h"

#include <algorithm>

namespace kestrin {

std::string NameTypeLabel(int32_t type)
{
    constexpr int32_t UnknownType = 7;
    const CodeTable& types = NameTypes();
    return types.Abbreviation(types.IsValidCode(type) ? type : UnknownType);
}

void NamePickerRows::Build(const RecordStore& store)
{
    Clear();
    total = store.Names.size();
    entries.reserve(store.Names.size());
    for (const auto& [personId, name] : store.Names) {
        NameListEntry entry;
        entry.Name = &name;
        entry.PersonId = personId;
        entry.Person = FindPersonById(store.People, personId);
        entry.SeveralNames = store.Names.Count(personId) > 1;
        entry.Keys = names.Add(&name);
        entries.push_back(entry);
    }
    FinishBuild();
}

std::string NamePickerRows::SortText(const NameListEntry& entry, int column)
{
    const GenName& name = *entry.Name;
    switch (column) {
    case SurnameColumn:
        if (name.Surname.empty() && name.Given.empty())
            return FormatStr(TextTable::General, "STR_NAMELESS");
        return name.FormatText(MarkupPlain, name_options::SurnameFirst);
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
    return CompareRanksEmptyLast(RankAt(a, column), RankAt(b, column), ascending);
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
