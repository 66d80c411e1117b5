#pragma once

// The progeny chart: a person's descendants generation by generation in the
// numbered style of a register. Every descendant with children gets an
// entry under the heading of his or her generation, naming each partner and
// the couple's children; a child's label carries the child's own number, so
// that a reader can follow it to the child's entry ("+" marks such
// children). Children outside the line of birth descent get number 0 and a
// note on their relationship. Two styles: concise (fact digests) and
// narrative (sentences, with source marks and endnotes when asked).

#include "reports/framework/report_context.h"

#include <string>

namespace kestrin {

inline constexpr int ConciseProgenyReportId = 16;
inline constexpr int NarrativeProgenyReportId = 17;
inline constexpr int ProgenyMaxGenerations = 25;
// Above this many list entries the progress window is shown.
inline constexpr size_t ProgenyProgressThreshold = 200;
// The working text moves to the document beyond this many bytes.
inline constexpr size_t ProgenyFlushSize = 50000;

// generations 1 to 25 as given; 0 or more than 25 means 25.
ReportDocument BuildProgenyReport(ReportContext& context, RecordId personId, int generations,
                                  bool narrative);

// The letters of a child's label: "a" to "z" for the first 26 children of a
// family, "A" to "Z" for the next 26, then "aa", "ab" ... on.
std::string ProgenyChildLetters(size_t position);

} // namespace kestrin
