#pragma once

// The custom report's definitions: a title, the record type, the layout and
// the chosen columns (column id, caption, sort tick), stored by name in the
// settings file. The value of a definition is a comma list:
//   "title",type,layout,n, then n times id,"caption",sort
// with a double quote inside the quotes written twice.

#include "model/ini_file.h"
#include "reports/framework/report_schemes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr std::string_view CustomReportSection = "CustomReport";
inline constexpr std::string_view PrefCustomSection = "PrefCustom";
inline constexpr std::string_view CustomReptFormSection = "CustomReptForm";

struct CustomReportColumn
{
    uint16_t ColumnId = 0;
    std::string Caption;
    bool Sort = false;

    friend bool operator==(const CustomReportColumn&, const CustomReportColumn&) = default;
};

struct CustomReportDefinition
{
    std::string Title;
    int RecordType = 0; // 0 people, 1 families
    int Layout = 0;     // 0 portrait, 1 landscape
    std::vector<CustomReportColumn> Columns;

    friend bool operator==(const CustomReportDefinition&, const CustomReportDefinition&) = default;
};

std::string WriteCustomReportValue(const CustomReportDefinition& definition);

// A stored value as far as it could be read. Fields are applied in the
// order type, layout, title, columns; the first bad field (a number field
// that is no number, a missing field) ends the reading, and BadField says
// which (-1 when the value was read whole).
struct CustomReportValue
{
    bool HasType = false;
    bool HasLayout = false;
    bool HasTitle = false;
    bool HasColumns = false; // a count above 0 and its columns
    CustomReportDefinition Definition;
    int BadField = -1;
};
CustomReportValue ReadCustomReportValue(std::string_view value);

// The stored definitions in file order plus those added since, and the
// entry chosen in the definition box (0 "Default").
class CustomReportDefinitions
{
  public:
    std::vector<SchemeLine> DefinitionList;
    int PreferredIndex = 0;

    std::vector<std::string> EntryNames() const;
    int EntryCount() const { return static_cast<int>(DefinitionList.size()) + 1; }
    bool CanDelete() const { return PreferredIndex > 0 && PreferredIndex < EntryCount(); }

    // [CustomReport] and [PrefCustom] Index; an index out of range becomes 0.
    void Load(const IniFile& file);
    bool Save(IniFile& file) const;

    // The value of an entry; empty for "Default" or a name not stored.
    std::string ValueOf(int index) const;
    SchemeSaveResult SaveAs(std::string_view name, const CustomReportDefinition& definition,
                            const std::function<bool()>& confirmReplace);
    // Removes the selected definition and selects "Default".
    bool DeleteSelected();
};

} // namespace kestrin
