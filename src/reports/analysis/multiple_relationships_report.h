#pragma once

// The multiple relationships report: everybody who is a child in more than
// one family (each family with the parents and the child's relation to
// each), then everybody who is a partner in more than one family (each with
// the other partner and the union's date, place and detail).

#include "reports/framework/report_context.h"

#include <string>

namespace kestrin {

inline constexpr int MultipleRelationshipsReportId = 25;
// The progress window appears above this number of people; every person is
// visited twice, so the window counts two steps per person.
inline constexpr size_t MultipleRelationshipsProgressThreshold = 1000;

// The person's table of parent families (RTF), empty with fewer than two.
std::string BuildMultiParentsSection(const RecordStore& store, RecordId personId,
                                     uint16_t nameOptions);
// The person's table of partner families (RTF), empty with fewer than two.
std::string BuildMultiPartnersSection(const RecordStore& store, RecordId personId,
                                      uint16_t nameOptions);

ReportDocument BuildMultipleRelationshipsReport(ReportContext& context);

} // namespace kestrin
