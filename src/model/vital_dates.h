#pragma once

// The dates that stand for birth, death, union start and union end, chosen
// from a person's or family's facts, and the facts of one owner as lists.
//
// The exact fact wins (the first dated Birth, Death, Marriage or Divorce);
// without one, the last dated substitute of the same group (a christening for
// a birth, a burial for a death, banns for a marriage, a separation for a
// divorce), marked with GenDate::SubstituteFlag.

#include "model/record_store.h"

#include <functional>
#include <map>
#include <span>
#include <vector>

namespace kestrin {

// Owner id to the chosen date of that owner.
using DateMap = std::map<RecordId, GenDate>;
// Owner id to borrowed facts, in container order.
using FactIndex = std::multimap<RecordId, const GenFact*>;
using FactList = std::vector<const GenFact*>;

// The dates start as the caller gives them (normally empty) and are replaced
// by the chosen facts' dates with their marks.
void GetBirthDeathDates(const FACTMULTIMAP& facts, GenDate& birth, GenDate& death,
                        RecordId personId);
void GetUnionDates(const FACTMULTIMAP& facts, GenDate& start, GenDate& end, RecordId familyId);

// The chosen birth and death facts' date, place and detail, typed Birth (5)
// and Death (17) whether or not a fact was found.
void GetBirthDeathFactCopies(const FACTMULTIMAP& facts, GenFact& birth, GenFact& death,
                             RecordId personId);

// The stored birth and death facts: the last dated Birth seen before the walk
// has seen both a Birth and a Death, else the last dated christening or
// baptism; likewise for death.
void FindBirthDeathFacts(FACTMULTIMAP& facts, GenFact*& birth, GenFact*& death, RecordId personId);

// The dates of everybody in one pass. An owner without a dated fact of a
// group has no entry.
bool BuildBirthDeathMaps(const FACTMULTIMAP& facts, DateMap& birthMap, DateMap& deathMap);
bool BuildUnionDateMaps(const FACTMULTIMAP& facts, DateMap& startMap, DateMap& endMap);
void FreeDateMap(DateMap& map);

// The same dates handed over owner by owner, in owner order, without a map:
// visit(ownerId, first, second) for every owner with a dated fact of either
// group (a date that was not found is empty). For lists of a million rows
// that keep only what they need of each date.
using VitalDatesVisitor = std::function<void(RecordId, const GenDate&, const GenDate&)>;
void VisitBirthDeathDates(const FACTMULTIMAP& facts, const VitalDatesVisitor& visit);
void VisitUnionDates(const FACTMULTIMAP& facts, const VitalDatesVisitor& visit);

// Every Birth (5) and Death (17) fact, dated or not, by owner.
bool IndexBirthDeathFacts(const FACTMULTIMAP& facts, FactIndex& birthIndex, FactIndex& deathIndex);

void CollectVitalFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId personId);
void CollectNonVitalFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId personId);
void CollectUnionFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId familyId);
void CollectNonUnionFacts(const FACTMULTIMAP& facts, FactIndex& collection, RecordId familyId);
void ListPersonFacts(const FACTMULTIMAP& facts, FactList& list, RecordId personId);
void ListFamilyFacts(const FACTMULTIMAP& facts, FactList& list, RecordId familyId);

// Gives the owner's facts the order of the list (the rows of a fact list
// after the user dragged one). Facts of the owner that the list leaves out
// follow in their old order; entries that are null, repeated or not the
// owner's facts are ignored. No fact is lost.
void ReorderFactsFromListView(FACTMULTIMAP& facts, std::span<GenFact* const> listView,
                              RecordId ownerId);

} // namespace kestrin
