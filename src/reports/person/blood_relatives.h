#pragma once

// The blood relatives of one person (the reference person): the list of
// relatives, with the relationship, the side of the family and the closest
// common ancestor of everybody who shares an ancestor with the reference
// person; and the related causes of death, the same columns with the death
// date, cause and age at death of every blood relative with a recorded
// cause of death, and a row for the reference person.

#include "model/blood_relative.h"
#include "reports/framework/report_context.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrin {

inline constexpr int BloodRelativesReportId = 22;
inline constexpr int RelativesCauseOfDeathReportId = 29;
// The progress window appears above this number of candidates.
inline constexpr size_t RelativesProgressThreshold = 500;
// The reference person's ancestry reaches this many generations up.
inline constexpr int32_t RelativesAncestorGenerations = 25;
// A run whose walks reached this generation closes with the limit note.
inline constexpr int32_t RelativesLimitNoteGeneration = 24;
// The personal fact type of a cause of death.
inline constexpr int32_t CauseOfDeathFactType = 9;

// Everybody in id order, or (causesOfDeath) every owner of a cause-of-death
// fact once, in id order.
std::vector<const GenPerson*> CollectRelativeCandidates(const RecordStore& store,
                                                        bool causesOfDeath);
// Sorts by plain display name, case-insensitive; equal names by id.
void SortRelativeCandidates(const RecordStore& store, const DisplaySettings& display,
                            std::vector<const GenPerson*>& candidates);

// The reference person in front (generation 0) of the ancestors of up to 25
// generations; null when the walk stopped early. The walk reads the clock and
// tells a failure through messages.
AncDescListPtr BuildReferenceAncestry(const RecordStore& store, const GenPerson* reference,
                                      Progress& progress, Clock& clock, MessageSink& messages);

// How candidates relate to the reference person, and the deepest level that
// the ancestor walk of any candidate reached (the reference person's own
// walk counted by the caller).
//
// Only descendants of the reference ancestry can be related: the fast
// search finds them in one walk down from it, and carries each one's
// nearest ancestors of that ancestry down the walk, where relating every
// person with FindBloodRelative walks 26 generations up from each. The two
// give the same answers; tests compare them.
class RelativeSearch
{
  public:
    // The reference list stays the caller's and must outlive the search, as
    // the clock and messages the plain walks use.
    RelativeSearch(const RecordStore& store, const ANCDESCLIST& reference, Clock& clock,
                   MessageSink& messages);

    // Prepares the fast answers; false when the birth links hold a loop
    // (the person is his own ancestor), which only the plain walks handle.
    bool Prepare();
    // The candidate related by the fast search (after Prepare succeeded).
    BloodRelative Relate(const GenPerson& candidate);
    // The candidate related by its own ancestor walk (FindBloodRelative).
    BloodRelative RelateByWalk(const GenPerson& candidate, Progress& progress);

    int32_t DeepestGeneration() const { return deepest_; }

  private:
    // (generation << 32 | position) of an ancestry entry: the smaller, the
    // nearer the common ancestor.
    using AncestryKey = uint64_t;
    struct Reach
    {
        AncestryKey Key;
        int32_t Distance; // generations from the person up to that ancestor
    };
    // The ancestors of the reference ancestry that a person reaches, none
    // both farther and of a larger key than another.
    using Frontier = std::vector<Reach>;

    int32_t WalkDepth(const GenPerson& person);

    const RecordStore& store_;
    const ANCDESCLIST& reference_;
    Clock& clock_;
    MessageSink& messages_;
    std::unordered_map<const GenPerson*, Frontier> frontiers_;
    // Longest line of birth ancestors above each person met (capped).
    std::unordered_map<const GenPerson*, int32_t> heights_;
    int32_t deepest_ = 0;
};

ReportDocument BuildBloodRelativesReport(ReportContext& context, RecordId referenceId);
ReportDocument BuildRelativesCauseOfDeathReport(ReportContext& context, RecordId referenceId);

} // namespace kestrin
