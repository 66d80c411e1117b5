#pragma once

// Presuming people living or dead: every person is classified by rules on
// the dates of the person and the relatives and by user-defined facts named
// "Alive", "Living", "Dead" or "Deceased". The classification is the run's
// own result (a mark by person id); no record is written by it. The actions
// that follow it (privatise the chosen, clear all privacy, tag the chosen as
// deceased) change the store through the edit scope they are given.

#include "model/database.h"
#include "model/record_store.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestrin {

class Clock;
class Progress;

// The three limits of the presumption, with their ranges and start values.
struct LivingLimits
{
    static constexpr int BirthMin = 90;
    static constexpr int BirthMax = 130;
    static constexpr int UnionMin = 50;
    static constexpr int UnionMax = 95;
    static constexpr int DescMin = 3;
    static constexpr int DescMax = 6;

    int BirthYears = 110;    // B: years after birth
    int UnionYears = 75;     // U: years after a union's start or end
    int DescGenerations = 4; // D: generations of descendants
};

struct LivingOptions
{
    bool HonorDead = true;   // "Dead"/"Deceased" facts count
    bool HonorLive = true;   // "Alive"/"Living" facts count
    bool KeepPrivate = true; // mode 1 leaves private people out of the list
};

// Mode 1 looks for the people who may be alive (to privatise them), mode 2
// for those likely to be dead although no death is recorded.
enum class LivingMode : int { Privatise = 1, TagDeceased = 2 };

// People above this number are checked with a progress window and Abort.
inline constexpr size_t LivingProgressThreshold = 2000;

struct LivingClassification
{
    // By person id: 1 when the person carries the mark. In mode 1 the mark
    // keeps a person out of the list (presumed dead, or private and kept),
    // in mode 2 it puts the person on it.
    std::vector<char> Marks;
    // False when the user stopped the check before every person was seen.
    bool Complete = true;

    bool Marked(RecordId id) const { return id < Marks.size() && Marks[id] != 0; }
};

// Classifies every person in id order. Above LivingProgressThreshold people
// the progress shows the count with an Abort button; an abort ends the run
// with Complete false. Ages are whole years to the clock's today.
LivingClassification ClassifyPeople(const RecordStore& store, LivingMode mode,
                                    const LivingLimits& limits, const LivingOptions& options,
                                    Progress& progress, const Clock& clock);

// By person id, the deepest generation of birth descendants below the
// person, at most cap: what a descendant walk limited to cap generations
// reaches, found in one pass for everybody. A descendant met again on his
// own line (cyclic data) is not followed, as the walk does not.
std::vector<uint8_t> DescendantDepths(const RecordStore& store, int cap);

// Sets the private flag of each chosen person; the number set.
int PrivatiseSelected(EditScope& scope, std::span<const RecordId> people);
// Clears the private flag of everybody; the number cleared.
int ClearAllPrivacy(EditScope& scope);
// Gives each chosen person one user-defined fact "Deceased" (surety 1, no
// date, no place); the number tagged.
int TagDeceased(EditScope& scope, std::span<const RecordId> people);

// The chosen people privatised or tagged in one edit, the database marked
// modified, and the user told how many, through the database's messages.
void ApplyLivingChoice(Database& database, LivingMode mode, std::span<const RecordId> people);

} // namespace kestrin
