#pragma once

// The columns the custom report offers. A column id is a 16-bit number:
// the kind in bits 12-15 (1 personal fact, 2 family fact, 3 person name or
// relatives, 4 family name or children, 5 other person value or special
// personal fact, 6 other family value or special family fact), the item in
// bits 4-11 (a fact type code, or a number of the lists) and the descriptor
// in bits 0-3 (0 none, 1 date, 2 place, 3 detail, 4 place and detail, 5 age,
// 6 ages of both partners).

#include "reports/framework/custom_report_definition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

constexpr uint16_t MakeColumnId(int kind, int item, int descriptor)
{
    return static_cast<uint16_t>((kind << 12) | (item << 4) | descriptor);
}
constexpr int ColumnKind(uint16_t id)
{
    return id >> 12;
}
constexpr int ColumnItem(uint16_t id)
{
    return (id >> 4) & 0xFF;
}
constexpr int ColumnDescriptor(uint16_t id)
{
    return id & 0xF;
}

enum class CataloguePart { Names, Facts, Other };

struct ColumnCatalogueEntry
{
    uint16_t ColumnId = 0;
    // The Names and Other rows' captions; among fact rows "#" marks the
    // first row of a fact type (and the special rows that start a group),
    // the others are empty.
    std::string Caption;
    uint8_t Descriptor = 0;

    friend bool operator==(const ColumnCatalogueEntry&, const ColumnCatalogueEntry&) = default;
};

// The rows of one part for a record type (0 people, 1 families), in list
// order. Names and Other captions come from the custom column lists, which a
// language file may have replaced.
std::vector<ColumnCatalogueEntry> ColumnCatalogue(int recordType, CataloguePart part);

// "- Date", "- Place", "- Detail", "- Place/Detail", "- Age", "- Ages";
// empty for any other descriptor.
std::string ColumnDescriptorText(int descriptor);

// What the Facts list shows in its first column for a row: the fact's label
// on the rows marked "#", empty on the others.
std::string CatalogueFactCaption(const ColumnCatalogueEntry& entry);

// The caption a column gets when it is added to the chosen columns: a Names
// or Other row's caption; for a fact row the fact's label, a blank and the
// descriptor text.
std::string AddedColumnCaption(const ColumnCatalogueEntry& entry, CataloguePart part);

// The two columns a new report starts with: Person ID and full name, or
// Family ID and family couple; unticked.
std::vector<CustomReportColumn> DefaultCustomColumns(int recordType);

// "Custom Personal Report" or "Custom Family Report".
std::string DefaultCustomTitle(int recordType);

} // namespace kestrin
