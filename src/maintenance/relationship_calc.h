#pragma once

// The relationship calculator's engine: every person with preferred name,
// birth and death in one sorted list grouped by surname, the relationship
// of two people with their lines of descent, and the relationship report.

#include "model/access.h"
#include "model/blood_relative.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "model/vital_dates.h"
#include "reports/framework/report_context.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kestrin {

class Services;

inline constexpr int RelationshipReportId = 49;

// Above this many people a calculation shows the working animation.
inline constexpr size_t RelationshipWorkingThreshold = 1000;

// One person of the list. Name, Birth and Death point into the store and
// into the CalcPeople's own date maps (null when absent).
struct CalcPerson
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr;
    const GenDate* Birth = nullptr;
    const GenDate* Death = nullptr;
};

// Dates by person, in ascending id order. Flat, so that a million of them
// are made and freed in a few blocks instead of a node each.
class PersonDates
{
  public:
    // Ids must come in ascending order.
    void Add(RecordId personId, const GenDate& date);
    const GenDate* Find(RecordId personId) const;
    size_t size() const { return ids_.size(); }

  private:
    std::vector<RecordId> ids_;
    std::vector<GenDate> dates_;
};

// Everybody, sorted by the name's full text ("..." in front of a name
// without surname, an empty key without a name), A-Z folded. Holds the
// dates its entries point into: moved, never copied.
struct CalcPeople
{
    PersonDates BirthDates;
    PersonDates DeathDates;
    std::vector<CalcPerson> Entries;
    // The option word the names were made with (the ids as the display
    // settings show them).
    uint16_t NameOptions = 0;

    CalcPeople() = default;
    CalcPeople(CalcPeople&&) = default;
    CalcPeople& operator=(CalcPeople&&) = default;
    CalcPeople(const CalcPeople&) = delete;
    CalcPeople& operator=(const CalcPeople&) = delete;

    // The birth date of a person, or null.
    const GenDate* BirthOf(RecordId personId) const;
};

CalcPeople BuildCalcPeople(const RecordStore& store, const DisplaySettings& display);

// The sort key of one entry.
std::string CalcPersonSortKey(const CalcPerson& entry, uint16_t nameOptions);

// A run of consecutive entries with one group text: the surname, or "..."
// for an empty surname or no name. A surname met again after another one
// starts a group of its own.
struct SurnameGroup
{
    std::string Text;
    size_t First = 0;
    size_t Count = 0;
};
std::vector<SurnameGroup> GroupBySurname(const std::vector<CalcPerson>& entries);

// The text of a person's node: the name's full text ("Unnamed" without a
// name), then "  - " and the life dates when there are any.
std::string CalcPersonText(const CalcPerson& entry, uint16_t nameOptions);

// One calculation: the relationship, the two lines of descent and the
// sentence in rich text. Complete is false after an abort or a timeout;
// then the sentence and the lines are empty.
struct RelationshipCalculation
{
    BloodRelative Relation;
    PersonList ReferenceLine;
    PersonList RelativeLine;
    std::string SentenceRtf;
    bool Complete = true;

    size_t LineRows() const { return std::max(ReferenceLine.size(), RelativeLine.size()); }
};

// The walk reads the services' clock and tells a failure through their
// messages.
RelationshipCalculation CalculateRelationship(const RecordStore& store, const GenPerson* reference,
                                              const GenPerson* relative,
                                              const DisplaySettings& display, Progress& progress,
                                              const Services& services);

// What the report reads from the calculator at the moment it runs.
struct RelationshipReportInput
{
    const GenPerson* Reference = nullptr;
    const GenPerson* Relative = nullptr;
    // The sentence as the user sees it, without formatting.
    std::string SentenceText;
    PersonList ReferenceLine;
    PersonList RelativeLine;
    // Birth dates by person (substitutes marked); null: none.
    const PersonDates* BirthDates = nullptr;
};

ReportDocument BuildRelationshipReport(ReportContext& context,
                                       const RelationshipReportInput& input);

// Registers the report with a source that gives the calculator's input when
// a run starts.
void RegisterRelationshipReport(ReportGeneratorRegistry& registry,
                                std::function<RelationshipReportInput()> source);

} // namespace kestrin
