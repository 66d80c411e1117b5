#pragma once

// The Family Group Sheet: for a couple, each partner's summary, the facts of
// their union with their ages and years together, every child with the
// child's own vital facts, unions and (when not a birth child of both)
// relationship to each parent, and an evidence block with the notes,
// sources and up to three pictures referred to on the way.

#include "reports/framework/report_context.h"

#include <array>
#include <vector>

namespace kestrin {

class SummarySections;

inline constexpr int FamilyGroupSheetReportId = 11;
inline constexpr int SelectedFamilyGroupSheetsReportId = 12;
// Runs over more families show the progress window.
inline constexpr size_t FamilyGroupSheetsProgressThreshold = 50;

// Family fact codes of the union table's own rows.
inline constexpr int32_t SheetUndefinedPartnerType = 0x7FFFFFFC;
inline constexpr int32_t SheetUserIdType = 0x7FFFFFFD;
// The order of the union facts table: every family fact type once.
inline constexpr std::array<int32_t, 17> SheetUnionFactOrder = {
    SheetUndefinedPartnerType, 5, 7, 9, 8, 10, 12, 6, 1, 14, 0, 11, 4, 3, 2, SheetUserIdType, 13};

ReportDocument BuildFamilyGroupSheetReport(ReportContext& context, RecordId familyId);
ReportDocument BuildFamilyGroupSheets(ReportContext& context, const std::vector<RecordId>& families,
                                      bool pageNumbers = true);

// The body of one sheet; empty when the id names no family. The caller
// empties the evidence sets first.
std::string BuildFamilyGroupSheetBody(SummarySections& sections, RecordId familyId);

} // namespace kestrin
