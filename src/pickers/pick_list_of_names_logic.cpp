#include "pickers/pick_list_of_names_logic.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_texts.h"
#include "text/markup.h"
#include "text/formatter.h"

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
        entry.Index = static_cast<uint32_t>(entries.size());
        entries.push_back(entry);
    }
    order.Reset(entries.size());
    ShowPassing();
}

void NamePickerRows::Clear()
{
    order.Clear();
    entries.clear();
    entries.shrink_to_fit();
    shown.clear();
    shown.shrink_to_fit();
    names.Clear();
    verdicts = NameFilterVerdicts{};
    for (auto& r : ranks)
        r.clear();
    total = 0;
}

void NamePickerRows::ShowPassing()
{
    shown.clear();
    shown.reserve(entries.size());
    for (uint32_t i : order.Positions()) {
        if (verdicts.Passes(entries[i].Keys))
            shown.push_back(i);
    }
}

bool NamePickerRows::Filter(const PickListNameFilter& filter, int kind)
{
    const bool evaluated = filter.Evaluate(names, kind, verdicts);
    if (!evaluated)
        verdicts = NameFilterVerdicts{};
    ShowPassing();
    return evaluated;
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

const std::vector<uint32_t>& NamePickerRows::Ranks(int column)
{
    std::vector<uint32_t>& columnRanks = ranks[column];
    if (columnRanks.size() != entries.size()) {
        // By building position: the entries may have been sorted since.
        std::vector<std::string> texts(entries.size());
        for (const NameListEntry& entry : entries)
            texts[entry.Index] = SortText(entry, column);
        columnRanks = RankTexts(texts);
    }
    return columnRanks;
}

int NamePickerRows::CompareNameRecords(const NameListEntry& a, const NameListEntry& b, int column,
                                       bool ascending)
{
    if (column <= IdColumn || column >= ColumnCount)
        return CompareIds(a.PersonId, b.PersonId, ascending);
    const std::vector<uint32_t>& r = Ranks(column);
    return CompareRanksEmptyLast(r[a.Index], r[b.Index], ascending);
}

uint32_t NamePickerRows::SortKey(const NameListEntry& entry, int column, bool ascending)
{
    if (column <= IdColumn || column >= ColumnCount)
        return IdKey(entry.PersonId, ascending);
    return RankKeyEmptyLast(Ranks(column)[entry.Index], ascending);
}

void NamePickerRows::Sort(int column, bool ascending)
{
    order.Sort(entries.size(), column, ascending,
               [this](size_t i, int c, bool a) { return SortKey(entries[i], c, a); });
    ShowPassing();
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
