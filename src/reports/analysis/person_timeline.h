#pragma once

// The timeline of one life: the person's own dated facts and names, the
// dated facts of the families in which the person is a partner, the births
// of the children, the deaths of parents and partners, the births and
// deaths of brothers and sisters and, when asked, historical events of the
// same years. Relatives' and historical events are taken only within the
// person's lifetime: from the birth (or the first event) to the last event,
// and at least 75 years when no death is recorded.
//
// The person page, the personal chronology reports and the who/where/when
// report share it; each entry is worded as four texts by
// FormatTimelineEntry.

#include "model/preferred_names.h"
#include "model/record_store.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrin {

// Event codes beyond the fact types (0 to 40 personal, 41 to 55 family type
// plus 41).
namespace timeline {
inline constexpr int32_t FamilyBase = 41;
inline constexpr int32_t Naming = 56;
inline constexpr int32_t BirthOfChild = 57; // 58 son, 59 daughter
inline constexpr int32_t DeathOfChild = 60; // 61 son, 62 daughter
inline constexpr int32_t DeathOfFather = 63;
inline constexpr int32_t DeathOfMother = 64;
inline constexpr int32_t DeathOfPartner = 65;
inline constexpr int32_t BirthOfSister = 66; // 68 brother, 70 sibling
inline constexpr int32_t DeathOfSister = 67; // 69 brother, 71 sibling
inline constexpr int32_t BirthFact = 5;
inline constexpr int32_t HistoricalFact = 39;
} // namespace timeline

// One event of a timeline. The shown fact is borrowed (a store or a
// historical fact) or, for codes 56 and above, the entry's own made-up fact.
struct TimelineEntry
{
    int32_t EventCode = 0;
    const GenFact* ShownFact = nullptr;
    // The record the entry stands for: the fact itself, the relative's birth
    // or death fact, the historical fact; null for a dated name.
    const GenFact* OriginFact = nullptr;
    // A relative's death sorts after the other events of its date.
    bool AfterItsDate = false;
    std::unique_ptr<GenFact> MadeUp;
};

// Emptying or rebuilding the list frees the made-up facts with their
// entries; store and historical facts are never touched. Empty it before
// the records it points to are deleted.
using PersonTimeline = std::vector<TimelineEntry>;

// The historical events in date order, made once from the main window's
// list and searched by date for every timeline.
class HistoricalEvents
{
  public:
    HistoricalEvents() = default;
    explicit HistoricalEvents(std::span<const std::unique_ptr<GenFact>> facts);

    bool empty() const { return byDate_.empty(); }
    // The dated events from start to end, both included, in date order.
    std::span<const GenFact* const> Between(const GenDate& start, const GenDate& end) const;

  private:
    std::vector<const GenFact*> byDate_;
};

// A person's stored birth and death facts: the dated Birth (Death) fact,
// else the last dated fact of its group met before one is found.
struct VitalFacts
{
    const GenFact* Birth = nullptr;
    const GenFact* Death = nullptr;
};
VitalFacts FindVitalFacts(const RecordStore& store, RecordId personId);

// Everybody's vital facts and preferred names found in one pass, for a run
// over many people: each relative is then looked up in a table instead of
// the store's containers (a third of the time of a report of everybody).
// It gives what FindVitalFacts and the name look-ups give.
inline constexpr size_t TimelineIndexThreshold = 1000; // people in a run before it pays
class TimelineIndex
{
  public:
    explicit TimelineIndex(const RecordStore& store);

    VitalFacts Vital(RecordId personId) const;
    const GenName* Name(RecordId personId) const { return names_.Of(personId); }

  private:
    PreferredNames names_;
    std::vector<VitalFacts> byPerson_;
    std::unordered_map<RecordId, VitalFacts> sparse_;
};

struct TimelineSettings
{
    bool IncludeIds = false; // "Include ID numbers in reports": names carry the id
    // Historical events to mix in; null for none.
    const HistoricalEvents* History = nullptr;
    // Look-ups made once for the run; null: the store's own.
    const TimelineIndex* Index = nullptr;
};

// Fills the list with the person's timeline (emptying it first). False, with
// the list empty, for id 0 or an unknown person; true otherwise, also when
// the person has no dated event.
bool BuildPersonTimeline(const RecordStore& store, PersonTimeline& timeline, RecordId personId,
                         const TimelineSettings& settings);

// Sort value of the shown fact's date, one later for a relative's death.
bool CompareTimelineByDate(const TimelineEntry& a, const TimelineEntry& b);

// The four plain display texts of an entry as the given person sees it.
struct TimelineTexts
{
    std::string Event;
    std::string Date;
    std::string PlaceDetail;
    std::string Age;
};

// The person's birth and death dates that ages are counted with; made once
// per person.
struct TimelineLife
{
    GenDate Birth;
    GenDate Death;
};
TimelineLife TimelineLifeDates(const RecordStore& store, RecordId personId);

TimelineTexts FormatTimelineEntry(const RecordStore& store, const TimelineEntry& entry,
                                  RecordId personId, bool includeIds);
TimelineTexts FormatTimelineEntry(const RecordStore& store, const TimelineEntry& entry,
                                  RecordId personId, bool includeIds, const TimelineLife& life);
// The age text alone (the only text of a historical event's entry that
// depends on the person).
std::string TimelineAgeText(const TimelineEntry& entry, const TimelineLife& life);

// A historical event as the reports and the person page show it: a fact of
// the user type "Historical event" (in the current language).
bool IsHistoricalEvent(const GenFact& fact);

} // namespace kestrin
