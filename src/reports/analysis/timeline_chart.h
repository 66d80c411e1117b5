#pragma once

// The timeline chart: one horizontal bar per person across a common scale
// of years, from birth to death with the age at death inside, each followed
// by a line with the name and dates. The people are everybody, the people
// picked, or the progeny of the lowest picked id. A missing birth or death
// is estimated 65 years from the other date; a bar that runs beyond the
// range of years is drawn open at that end.

#include "reports/framework/report_context.h"
#include "reports/framework/report_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

inline constexpr int TimelineReportId = 20;
// The progress window appears above this number of people.
inline constexpr size_t TimelineProgressThreshold = 1000;
// 65 years of 365.25 days: how far an estimated date lies from the other.
inline constexpr int32_t TimelineEstimateDays = 23741;
// The progeny chart walks this many generations down.
inline constexpr int32_t TimelineProgenyGenerations = 19;

// One person of the chart.
struct TLineInfo
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr; // the preferred name; null without one
    GenDate Birth;
    GenDate Death;
    // 0 both dates known, 1 the birth estimated, 2 the death estimated.
    uint16_t Estimated = 0;
};

// The chart's range of years, rounded out to decades.
struct TimelineRange
{
    int32_t StartYear = 0;
    int32_t EndYear = 0;
    GenDate Start; // "before" the start year
    GenDate End;   // "after" the end year
};

// The range from the typed years (empty: the earliest birth's and latest
// death's years): swapped when reversed, refused when equal, 0 or less, or
// above 6000; then the start rounded down and the end up to a decade.
std::optional<TimelineRange> GetTimelineYearRange(const TimelineOptions& options,
                                                  const GenDate& earliestBirth,
                                                  const GenDate& latestDeath);

// What a bar shows of a person within the range.
struct TimelineBar
{
    int Left = 0;
    int Right = 0;
    enum class Shape { WholeRange, OpenLeft, Closed, OpenRight } Kind = Shape::Closed;
    std::string Text; // plain text; empty when thinned out
};

// The bar of an entry on a chart of the given width, or nothing when the
// life lies outside the range.
std::optional<TimelineBar> TimelineBarOf(const TLineInfo& entry, const TimelineRange& range,
                                         int width);

// The shading slot of a bar: 5, or by birth sex when colouring by sex.
int TimelineColourSlot(const GenPerson& person, bool colourBySex);

ReportDocument BuildTimelineReport(ReportContext& context, const TimelineOptions& options,
                                   const std::vector<RecordId>& people);

} // namespace kestrin
