#pragma once

// How two people are related by blood: the nearest common ancestor in their
// ancestor lists, the kinship term of the second person to the first, the
// side of the first person's family it runs through, and the two lines of
// descent from the common ancestor.

#include "model/access.h"
#include "model/anc_desc.h"
#include "model/progress.h"
#include "model/record_store.h"

#include <cstdint>
#include <string>

namespace kestrin {

// Values of BloodRelative::Side.
inline constexpr int32_t SideNone = 0;
inline constexpr int32_t SideDescendant = 1; // two or more generations down
inline constexpr int32_t SideFather = 2;
inline constexpr int32_t SideMother = 3;
inline constexpr int32_t SideChild = 4;
inline constexpr int32_t SideParent = 5;
inline constexpr int32_t SideSibling = 6;

struct BloodRelative
{
    const GenPerson* PersonA = nullptr;        // the person the relationship is stated for
    const GenPerson* PersonB = nullptr;        // the relative
    const GenPerson* CommonAncestor = nullptr; // null in a direct line or when unrelated
    // The common ancestor's partner on the first person's line, when
    // FindRelationshipPaths found one (0 for none).
    RecordId CommonAncestorPartner = 0;
    std::string RelationText; // what PersonB is to PersonA
    bool IsRelated = false;
    int32_t Side = SideNone;
    int32_t Truncated = 0; // 1 when a walk of FindRelationshipPaths reached generation 26
    // Not Complete when a walk was aborted or ran out of time: the two may
    // still be related, so the other fields say nothing.
    WalkStatus Status = WalkStatus::Complete;
};

// The kinship term of a person g2 generations below the common ancestor to
// one g1 generations below it; sexIndex 0 male, 1 female, 2 neither. g1 and
// g2 are not both 0.
std::string GetRelationTerm(int32_t g1, int32_t g2, int32_t sexIndex);

// The side code of a relative g2 generations below the common ancestor to a
// person g1 below it; pathCode is the common ancestor's path code in the
// person's ancestor list (for the father's or mother's side).
int32_t RelationSide(int32_t g1, int32_t g2, int32_t pathCode);

// 0 male, 1 female, 2 any other birth sex.
int32_t RelationSexIndex(const GenPerson& person);

// Relates the base list (the base person's ancestors with the base person
// in front at generation 0) to another person, whose ancestors are walked
// here. The base list is left as it is.
BloodRelative FindBloodRelative(const RecordStore& store, const ANCDESCLIST* baseList,
                                const GenPerson* other, Progress& progress, const Clock& clock,
                                MessageSink& messages);
BloodRelative FindBloodRelative(const RecordStore& store, const ANCDESCLIST* baseList,
                                const GenPerson* other, const Clock& clock, MessageSink& messages);

// Relates two prepared lists, each with its own person in front at
// generation 0.
BloodRelative RelateAncestorLists(const RecordStore& store, const ANCDESCLIST* first,
                                  const ANCDESCLIST* second);

// Relates two people and fills the lines of descent (either may be null):
// from the common ancestor down to each person; in a direct line only the
// descendant's line, from the ancestor down. Records the common ancestor's
// partner on the first person's line in CommonAncestorPartner.
BloodRelative FindRelationshipPaths(const RecordStore& store, const GenPerson* first,
                                    const GenPerson* second, PersonList* firstLine,
                                    PersonList* secondLine, Progress& progress, const Clock& clock,
                                    MessageSink& messages);
BloodRelative FindRelationshipPaths(const RecordStore& store, const GenPerson* first,
                                    const GenPerson* second, PersonList* firstLine,
                                    PersonList* secondLine, const Clock& clock,
                                    MessageSink& messages);

// Orders entries by ascending Number.
bool CompareAncDescNumber(const AncDesc& a, const AncDesc& b);

} // namespace kestrin
