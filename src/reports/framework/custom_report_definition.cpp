#include "reports/framework/custom_report_definition.h"

#include "reports/framework/report_options.h"
#include "reports/framework/rtf_writer.h"

namespace kestrin {

namespace {

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

std::string WriteCustomReportValue(const CustomReportDefinition& definition)
{
    std::string value = Quoted(definition.Title) + "," + std::to_string(definition.RecordType) +
                        "," + std::to_string(definition.Layout) + "," +
                        std::to_string(definition.Columns.size());
    for (const CustomReportColumn& column : definition.Columns) {
        value += "," + std::to_string(column.ColumnId) + "," + Quoted(column.Caption) + "," +
                 (column.Sort ? "1" : "0");
    }
    return value;
}

CustomReportValue ReadCustomReportValue(std::string_view value)
{
    const std::vector<std::string> fields = SplitCommaText(value);
    CustomReportValue result;
    const auto number = [&](size_t field) -> std::optional<int32_t> {
        if (field >= fields.size())
            return std::nullopt;
        return WholeNumber(fields[field]);
    };
    const auto fail = [&](int field) {
        result.BadField = field;
        return result;
    };
    const std::optional<int32_t> type = number(1);
    if (!type)
        return fail(1);
    result.Definition.RecordType = *type;
    result.HasType = true;
    const std::optional<int32_t> layout = number(2);
    if (!layout)
        return fail(2);
    result.Definition.Layout = *layout;
    result.HasLayout = true;
    result.Definition.Title = fields[0];
    result.HasTitle = true;
    const std::optional<int32_t> count = number(3);
    if (!count || *count < 0)
        return fail(3);
    bool ticked = false;
    for (int32_t i = 0; i < *count; ++i) {
        const size_t first = 4 + 3 * static_cast<size_t>(i);
        result.HasColumns = true;
        const std::optional<int32_t> id = number(first);
        if (!id || *id < 0 || *id > 0xFFFF)
            return fail(static_cast<int>(first));
        if (first + 1 >= fields.size())
            return fail(static_cast<int>(first + 1));
        const std::optional<int32_t> sort = number(first + 2);
        if (!sort)
            return fail(static_cast<int>(first + 2));
        // One sort column at most: the first tick wins.
        const bool sortHere = *sort != 0 && !ticked;
        ticked = ticked || sortHere;
        result.Definition.Columns.push_back(
            {static_cast<uint16_t>(*id), fields[first + 1], sortHere});
    }
    return result;
}

std::vector<std::string> CustomReportDefinitions::EntryNames() const
{
    std::vector<std::string> names{std::string(DefaultSchemeName)};
    for (const SchemeLine& line : DefinitionList)
        names.push_back(line.Name);
    return names;
}

void CustomReportDefinitions::Load(const IniFile& file)
{
    DefinitionList.clear();
    for (const std::string& name : file.ReadSection(CustomReportSection))
        DefinitionList.push_back({name, file.ReadString(CustomReportSection, name, "")});
    PreferredIndex = file.ReadInteger(PrefCustomSection, "Index", 0);
    if (PreferredIndex <= 0 || PreferredIndex >= EntryCount())
        PreferredIndex = 0;
}

bool CustomReportDefinitions::Save(IniFile& file) const
{
    bool ok = true;
    file.EraseSection(CustomReportSection);
    for (const SchemeLine& line : DefinitionList)
        ok = file.WriteString(CustomReportSection, line.Name, line.Value) && ok;
    return file.WriteInteger(PrefCustomSection, "Index", PreferredIndex) && ok;
}

std::string CustomReportDefinitions::ValueOf(int index) const
{
    if (index <= 0 || index >= EntryCount())
        return {};
    return DefinitionList[static_cast<size_t>(index - 1)].Value;
}

SchemeSaveResult CustomReportDefinitions::SaveAs(std::string_view name,
                                                 const CustomReportDefinition& definition,
                                                 const std::function<bool()>& confirmReplace)
{
    return SaveNamedValue(DefinitionList, PreferredIndex, name, WriteCustomReportValue(definition),
                          confirmReplace);
}

bool CustomReportDefinitions::DeleteSelected()
{
    if (!CanDelete())
        return false;
    DefinitionList.erase(DefinitionList.begin() + (PreferredIndex - 1));
    PreferredIndex = 0;
    return true;
}

} // namespace kestrin
