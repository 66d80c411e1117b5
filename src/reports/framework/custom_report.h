#pragma once

// The custom report: one row per chosen person or family, one cell per
// chosen column, sorted on the sort column (stable, ascending) and written
// as one table with equal column widths across the page.

#include "reports/framework/custom_report_definition.h"
#include "reports/framework/report_context.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestrin {

struct CustomCell
{
    uint16_t ColumnId = 0;
    // Several values are separated by ";\n".
    std::string Text;
    // 0: no value to sort by (sorts after every value).
    int32_t SortValue = 0;
};
using CustomRow = std::vector<CustomCell>;

// Fills one cell of a record's row (the cell comes with its column id, an
// empty text and sort value 0).
using CustomCellFiller =
    std::function<void(const RecordStore& store, RecordId record, CustomCell& cell)>;

// Whether a column sorts by number: descriptors 1, 5, 6 and the ids, counts
// and the private mark.
bool IsNumericCustomColumn(uint16_t columnId);
// Three-way comparison of two cells of the sort column: numbers with 0 as
// the largest value, texts with A-Z folded to lower case and empty texts
// last.
int CompareCustomCells(const CustomCell& a, const CustomCell& b);
// Sorts rows on a column, keeping equal rows in their order; a column
// outside the rows (or -1) leaves them as they are.
void SortCustomRows(std::vector<CustomRow>& rows, int sortColumn);

// The right edges of n equal columns across the page: the integer part of
// i * (W / n), computed in double precision.
std::vector<int> CustomColumnEdges(int columnCount, bool landscape);

// Rows below this many records show no progress window.
inline constexpr int CustomReportProgressThreshold = 400;

// The whole document: ids in ascending order, records missing from the
// store skipped. An empty selection, or a definition without columns,
// writes "No records to report" instead of the table.
ReportDocument BuildCustomReport(ReportContext& context, const CustomReportDefinition& definition,
                                 std::span<const RecordId> ids, const CustomCellFiller& filler);

// The cells this version fills: the person and family ids and user ids;
// every other column stays empty.
void FillCustomIdCell(const RecordStore& store, RecordId record, CustomCell& cell);

} // namespace kestrin
