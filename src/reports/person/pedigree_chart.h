#pragma once

// The pedigree chart: a four-generation box chart of one person's ancestry
// (the person, the parents, the grandparents and the great-grandparents) as
// a borderless table whose cell borders draw the boxes and the lines that
// join them. In full-ancestry mode every great-grandparent with further
// known ancestors gets a chart of his or her own on a following page, and
// so on, first in first out, up to PedigreeChartLimit charts.

#include "reports/framework/report_context.h"
#include "reports/framework/substitute_footnote.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

namespace kestrin {

inline constexpr int PedigreeReportId = 43;
// The report's variants.
inline constexpr int PedigreeSingleChart = 0;
inline constexpr int PedigreeFullAncestry = 1;
// A full ancestry stops after this many charts.
inline constexpr int PedigreeChartLimit = 300;

// The Ahnentafel number drawn on each of the 23 table rows of a chart, 0
// for a row that only carries connecting lines. Rows 0 to 10 hold the
// father's side, row 11 the subject, rows 12 to 22 the mother's side.
inline constexpr std::array<int, 23> PedigreeRowNumbers = {8,  0, 4, 0, 9,  2, 10, 0, 5, 0, 11, 1,
                                                           12, 0, 6, 0, 13, 3, 14, 0, 7, 0, 15};

// The twelve row templates, template r for rows r <= 11 and 22 - r below,
// each with its text cells marked by "%s" (row 10 has two).
const std::array<std::string, 12>& PedigreeRowTemplates();

// One run's continuation state: the people still to chart, first in first
// out, and everybody charted or queued already.
struct PedigreeQueue
{
    std::deque<RecordId> Waiting;
    std::unordered_set<RecordId> Seen;
};

// Which substitute dates one chart showed.
using PedigreeNotes = SubstitutedDates;

// The 23 table rows of the person's chart; empty for an unknown person.
// With a queue (full ancestry) the great-grandparents who have known
// parents and were not seen yet are queued, from the top row down.
std::string BuildPedigreeChart(ReportContext& context, RecordId personId, PedigreeNotes& notes,
                               PedigreeQueue* queue);

ReportDocument BuildPedigreeReport(ReportContext& context, RecordId personId, int mode);

} // namespace kestrin
