#pragma once

// The rows of the events list over the chronology list: their texts and
// colours, the three sort orders (keys worked out once per sort), the count
// label and the rich-text summary of one event.

#include "model/go_to_kinds.h"
#include "pickers/pick_list_of_people_logic.h"
#include "reports/analysis/chronology_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

class TextMeasurer;

enum EventColumns : int { EventTypeColumn = 0, EventOwnerColumn = 1, EventDateColumn = 2 };

// Row texts; the owner shows the person or family id as the display
// settings do.
std::string EventTypeText(const ChronoEntry& entry);
std::string EventOwnerText(const ChronoEntry& entry, const DisplaySettings& display);
std::string EventDateText(const ChronoEntry& entry);
// The colour of a cell: the owner column of a personal event or naming in
// the colour of the person's birth sex, everything else black.
RgbColour EventCellColour(const ChronoEntry& entry, int column);

// Sort keys and three-way comparisons (negative: a first).
std::string EventTypeKey(const ChronoEntry& entry);
std::string EventOwnerKey(const ChronoEntry& entry, const DisplaySettings& display);
int CompareEventsByType(const ChronoEntry& a, const ChronoEntry& b);
int CompareEventsByOwner(const ChronoEntry& a, const ChronoEntry& b,
                         const DisplaySettings& display);
int CompareEventsByDate(const ChronoEntry& a, const ChronoEntry& b);

// Orders positions by the bytes of their group's key followed by their date
// sort value written as "%010d", equal keys in their given order: position p
// has the key groupKeys[groupOf[p]] and the sort value dates[p]. The plain form is what the fast
// one is tested against.
void SortByGroupKeys(std::vector<size_t>& order, const std::vector<std::string>& groupKeys,
                     const std::vector<uint32_t>& groupOf, const std::vector<int32_t>& dates);
void SortByGroupKeysPlain(std::vector<size_t>& order, const std::vector<std::string>& groupKeys,
                          const std::vector<uint32_t>& groupOf, const std::vector<int32_t>& dates);

// The entries in display order.
class EventRows
{
  public:
    // The owners' names sort with the ids as the display settings show them.
    void Build(const RecordStore& store, const DisplaySettings& shown);
    void Clear();
    // Ascending by a column; the keys are worked out once for the sort.
    void Sort(int column);
    size_t Size() const { return order.size(); }
    const ChronoEntry& At(size_t row) const { return list[order[row]]; }

  private:
    ChronologyList list;
    std::vector<size_t> order;
    DisplaySettings display;
};

// "1 event", "120 events".
std::string EventCountLabel(size_t count);

// The summary of an event as an RTF fragment for the detail pane. Every
// stored or translated text in it is escaped; the source and note lines are
// shortened to width pixels (of the measurer) before they are escaped.
std::string EventSummaryRtf(const RecordStore& store, const DisplaySettings& display,
                            const ChronoEntry& entry, const TextMeasurer* measurer, int width);

// The record a chosen row stands for: the fact, or for a naming the name.
RecordRef EventRecord(const ChronoEntry& entry);
// The kind of record GoToRecord shows for an event code; 0 for none.
int EventGoToKind(int code);

} // namespace kestrin
