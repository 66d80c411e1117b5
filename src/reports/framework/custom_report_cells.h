#pragma once

// The values of the custom report's cells: for a column id and the person
// or family of a row, the cell's text (several values joined by ";\n") and
// the number it sorts by (0 for none).

#include "model/record_store.h"
#include "reports/framework/custom_report.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace kestrin {

struct CustomCellOptions
{
    // "Include ID numbers in reports": full names carry the person id, the
    // couples the family id.
    bool IncludeIds = false;
    // The phonetic codes of a surname, from the name matching services: the
    // Soundex code, and the primary and alternate Double Metaphone codes.
    std::function<std::string(std::string_view)> Soundex;
    std::function<std::pair<std::string, std::string>(std::string_view)> DoubleMetaphone;
};

// Fills a cell of a person's row (kinds 1, 3, 5) or a family's row (kinds
// 2, 4, 6); a cell of another kind stays empty.
void FillCustomCell(const RecordStore& store, RecordId record, bool family,
                    const CustomCellOptions& options, CustomCell& cell);

// The sort number of an ages text "left;right": the mean of the two numbers
// (digits only), or the one present; 0 for none.
int32_t AgesSortValue(std::string_view text);

} // namespace kestrin
