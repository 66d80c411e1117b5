/*
 * Turns a report definition and a list of record ids into a table document. BuildCustomReport
 * first collects all rows in memory, with a callback filling the cells, then sorts them and only
 * then writes them, since the order is not known until the last row is in. The sort compares cells
 * by number or by text, depending on the column id. A user abort ends the collecting early, but
 * the rows gathered so far are still sorted and written, and the document is flagged as aborted.
 */
#include "reports/framework/custom_report.h"

#include "reports/framework/custom_report_catalogue.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kestrin {

namespace {

// Folds ASCII letters only and ignores the locale. Taking an unsigned char keeps bytes from 0x80
// up positive, so they sort after ASCII.
int FoldAz(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int CompareTexts(std::string_view a, std::string_view b)
{
    // An empty cell counts as three 0xFF bytes, after every real text.
    static constexpr std::string_view Empty = "\xFF\xFF\xFF";
    if (a.empty())
        a = Empty;
    if (b.empty())
        b = Empty;
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int ca = FoldAz(static_cast<unsigned char>(a[i]));
        const int cb = FoldAz(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "Smith" before "smithson".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

bool IsNumericCustomColumn(uint16_t columnId)
{
    switch (ColumnDescriptor(columnId)) {
    case 1:
    case 5:
    case 6:
        return true;
    default:
        break;
    }
    // Columns that sort by number without having one of the descriptors above. An id added here
    // needs a filler that sets SortValue, or all its cells compare as equal.
    switch (columnId) {
    case 0x5000:
    case 0x5030:
    case 0x5040:
    case 0x5050:
    case 0x5060:
    case 0x5070:
    case 0x5080:
    case 0x50B0:
    case 0x60C0:
    case 0x60E0:
    case 0x60F0:
        return true;
    default:
        return false;
    }
}

// Only the column id of the first cell decides the method, so both cells must come from the same
// column. With numbers, 1850 sorts before 1900, and 0 becomes 2147483647 and so lands behind both.
int CompareCustomCells(const CustomCell& a, const CustomCell& b)
{
    if (IsNumericCustomColumn(a.ColumnId)) {
        // 64 bits, so that no value near the largest can overflow.
        const auto key = [](int32_t value) {
            return value == 0 ? int64_t{std::numeric_limits<int32_t>::max()} : int64_t{value};
        };
        const int64_t ka = key(a.SortValue);
        const int64_t kb = key(b.SortValue);
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    }
    return CompareTexts(a.Text, b.Text);
}

void SortCustomRows(std::vector<CustomRow>& rows, int sortColumn)
{
    // This test has to precede the cast, which would turn -1 into a huge index.
    if (sortColumn < 0)
        return;
    const auto column = static_cast<size_t>(sortColumn);
    // Only the first row is measured, so all rows must have the same number of cells.
    if (!rows.empty() && column >= rows.front().size())
        return;
    std::stable_sort(rows.begin(), rows.end(), [column](const CustomRow& a, const CustomRow& b) {
        return CompareCustomCells(a[column], b[column]) < 0;
    });
}

std::vector<int> CustomColumnEdges(int columnCount, bool landscape)
{
    std::vector<int> edges;
    if (columnCount <= 0)
        return edges;
    // Each edge is computed from the left margin rather than by adding up rounded widths, so the
    // cut-off fractions do not accumulate: three landscape columns end at 4853, 9706 and 14559.
    const double width = static_cast<double>(RtfTextWidth(landscape ? RtfLandscape : RtfPortrait)) /
                         static_cast<double>(columnCount);
    // The product is taken exactly (a long double holds it without rounding
    // for these counts): three landscape columns end at 14559, not 14560.
    for (int i = 1; i <= columnCount; ++i)
        edges.push_back(static_cast<int>(static_cast<long double>(i) * width));
    return edges;
}

ReportDocument BuildCustomReport(ReportContext& context, const CustomReportDefinition& definition,
                                 std::span<const RecordId> ids, const CustomCellFiller& filler)
{
    const bool landscape = definition.Layout == 1;
    RtfWriter writer =
        context.StartDocument(landscape ? RtfLandscape : RtfPortrait, definition.Title);
    const bool families = definition.RecordType == 1;
    const size_t columnCount = definition.Columns.size();
    int sortColumn = -1;
    // When several columns are marked for sorting, the last one wins; with none the value stays -1
    // and the rows keep the order of the ids.
    for (size_t i = 0; i < columnCount; ++i) {
        if (definition.Columns[i].Sort)
            sortColumn = static_cast<int>(i);
    }

    std::vector<CustomRow> rows;
    bool aborted = false;
    const bool recordsExist = (definition.RecordType == 0 || families) && !ids.empty();
    if (recordsExist && columnCount > 0) {
        const int total = static_cast<int>(ids.size());
        const bool showProgress = total > CustomReportProgressThreshold;
        // Stays empty for 400 records or fewer. Otherwise the run lasts until the end of this
        // block, so it is over before sorting and writing begin.
        std::optional<ProgressRun> run;
        if (showProgress)
            run.emplace(context.Progress, FormatStr(TextTable::Msg, "MSG_CSTMRPT_BASIC", total),
                        total, true);
        rows.reserve(ids.size());
        int done = 0;
        for (const RecordId id : ids) {
            if (showProgress) {
                context.Progress.SetPosition(done);
                context.Progress.SetText(FormatStr(
                    TextTable::Msg, families ? "MSG_CSTMRPT_FAM" : "MSG_CSTMRPT_PER", done, total));
                if (context.Progress.Aborted()) {
                    aborted = true;
                    break;
                }
            }
            // Counted before the existence check, so that ids without a record still move the
            // progress forward.
            ++done;
            const bool exists = families ? context.Store.Families.Find(id) != nullptr
                                         : context.Store.People.Find(id) != nullptr;
            if (!exists)
                continue;
            CustomRow row;
            row.reserve(columnCount);
            for (const CustomReportColumn& column : definition.Columns) {
                CustomCell cell{column.ColumnId, {}, 0};
                const int kind = ColumnKind(column.ColumnId);
                // Even kinds belong to families and odd ones to persons. A column of the other
                // sort is not filled, but its empty cell is still added, because sorting and
                // writing address cells by column position.
                const bool own = families ? (kind == 2 || kind == 4 || kind == 6)
                                          : (kind == 1 || kind == 3 || kind == 5);
                if (own && filler)
                    filler(context.Store, id, cell);
                row.push_back(std::move(cell));
            }
            rows.push_back(std::move(row));
        }
    }

    // An abort before the first row does not give this message; it writes the table with its
    // header row alone.
    if (rows.empty() && !aborted) {
        writer.Paragraph(GetMsgStr("MSG_CSTMRPT_NONE"));
    } else {
        SortCustomRows(rows, sortColumn);
        // Room for the whole table at once: growing a document of hundreds of
        // megabytes by doubling would hold the old and the new copy at the
        // same moment. Capacity that stays unused is never touched.
        size_t textBytes = 0;
        for (const CustomRow& row : rows) {
            for (const CustomCell& cell : row)
                textBytes += cell.Text.size();
        }
        // The estimate is the cell text plus a quarter, 200 bytes per row and 90 per cell for
        // markup, and 4096 spare. For 1000 rows of 5 columns with 100000 bytes of text it adds
        // 125000 + 1001 * 650 + 4096 = 779746 bytes.
        writer.Document().reserve(writer.Document().size() + textBytes + textBytes / 4 +
                                  (rows.size() + 1) * (200 + columnCount * 90) + 4096);
        const std::vector<int> edges = CustomColumnEdges(static_cast<int>(columnCount), landscape);
        std::vector<RtfCell> cells(columnCount);
        // The edges are set once here; the data rows reuse these cells and replace only their
        // text.
        for (size_t i = 0; i < columnCount; ++i)
            cells[i] = {definition.Columns[i].Caption, edges[i]};
        writer.ListHeaderRow(cells);
        writer.StartListRows(10);
        for (const CustomRow& row : rows) {
            for (size_t i = 0; i < columnCount; ++i)
                cells[i].Text = row[i].Text;
            writer.ListDataRow(cells);
        }
    }
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

// The numeric ids set SortValue as well as the text, so that 9 sorts before 10, which a text
// comparison would reverse. They are written without a lookup, so the caller must have checked
// that the record exists, as BuildCustomReport does.
void FillCustomIdCell(const RecordStore& store, RecordId record, CustomCell& cell)
{
    switch (cell.ColumnId) {
    case 0x5000:
    case 0x60C0:
        cell.Text = std::to_string(record);
        cell.SortValue = static_cast<int32_t>(record);
        break;
    case 0x5010:
        if (const GenPerson* person = store.People.Find(record))
            cell.Text = person->UserID;
        break;
    case 0x60D0:
        if (const GenFamily* family = store.Families.Find(record))
            cell.Text = family->UserID;
        break;
    default:
        break;
    }
}

} // namespace kestrin
