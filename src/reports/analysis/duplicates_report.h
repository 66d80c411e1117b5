#pragma once

// The list of possible duplicates: every person followed by each later
// person (higher id) who matches them under the duplicate matching options,
// group after group. A later person may stand in several groups, and a
// member of one group may head another; groups are never merged.

#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/report_context.h"
#include "reports/framework/report_options.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kestrin {

class Clock;

inline constexpr int DuplicatesReportId = 41;
// The progress window appears above this many people.
inline constexpr size_t DuplicatesProgressPeople = 500;

// What the sound-alike test needs of a surname, worked out once.
struct SurnameSound
{
    bool Empty = true;    // nothing after trimming
    bool Letters = false; // has letters A-Z, so a code
    std::string Code;
};
// The sound of a trimmed surname, and MetaphoneMatch on two sounds.
SurnameSound SoundOfSurname(std::string_view trimmed);
bool SoundsMatch(const SurnameSound& first, const SurnameSound& later);

// One person taking part in the comparison.
struct DuplicateCandidate
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr;  // the preferred name
    const GenDate* Birth = nullptr; // from the birth map, or null
    const GenDate* Death = nullptr;
    RecordId GroupId = 0; // the id of the group's first person
    // The father's and mother's surname sounds when worked out beforehand
    // (a run over many pairs); null, they are looked up for each pair.
    const std::array<SurnameSound, 2>* ParentSounds = nullptr;
};

// The pair and name rules with everything they look up, made once per run.
class DuplicateMatcher
{
  public:
    // similarThreshold: where similar names are alike (the display
    // settings' JaroWinklerThreshold).
    DuplicateMatcher(const RecordStore& store, const DuplicateMatchOptions& options,
                     double similarThreshold = DefaultJaroWinklerThreshold);

    const RecordStore& Store() const { return store_; }
    const DuplicateMatchOptions& Options() const { return options_; }
    DuplicateCandidate Candidate(const GenPerson& person) const;
    // The sounds of the person's parents' surnames for ParentSounds.
    std::array<SurnameSound, 2> ParentSoundsOf(RecordId person) const;
    const BirthParents* Parents(RecordId person) const;

    // first has the lower id.
    bool IsPossibleDuplicate(const DuplicateCandidate& first,
                             const DuplicateCandidate& later) const;
    bool NamesMatch(const GenName* first, const GenName* later) const;
    bool GivenNamesMatch(const GenName& first, const GenName& later) const;

  private:
    bool DatesMatch(const GenDate* first, const GenDate* later, bool blank, int days) const;
    bool ParentsMatch(const DuplicateCandidate& first, const DuplicateCandidate& later) const;
    std::vector<std::string> GivenWords(std::string_view given) const;

    const RecordStore& store_;
    const DuplicateMatchOptions& options_;
    double similarThreshold_;
    DateMap births_;
    DateMap deaths_;
    BirthParentMap parents_;
    std::set<std::string> ignoredWords_;
    uint32_t limitId_ = 0;
};

// The grouped candidates in report order: groups by their first person's
// id, the first person leading, then the others by id.
struct DuplicateGroups
{
    std::vector<DuplicateCandidate> Rows;
    bool Aborted = false;
    uint64_t PairsTested = 0;
};

// Compares only the pairs that can pass the cheap rules: people of one
// surname key (exact text or sound) within the birth tolerance, and people
// whose surname gives no key against everybody in the window. The progress
// window follows the first person of each pair.
DuplicateGroups CollectDuplicateGroups(const DuplicateMatcher& matcher, Progress& progress,
                                       const Clock& clock);
// Every pair, lower id first: what the index must give.
DuplicateGroups CollectDuplicateGroupsAllPairs(const DuplicateMatcher& matcher);

ReportDocument BuildDuplicatesReport(ReportContext& context, const DuplicateMatchOptions& options);

} // namespace kestrin
