#pragma once

// The ancestor browser's chart: a base person and four generations of birth
// ancestors in 30 slots, fathers above mothers. Slots hold person ids; the
// window looks the people up again whenever it draws or is clicked.

#include "model/record_store.h"

#include <array>

namespace kestrin {

class Services;

inline constexpr int AncestorChartGenerations = 4;
inline constexpr int AncestorChartSlots = 30;

// The slot of an ancestor of a generation (1 parents to 4) with its path
// number (0 the all-mothers line, father steps set bits): number + 2^g - 2.
// -1 outside the chart.
int AncestorButtonIndex(int generation, int number);

// The generation of a slot (1 to 4).
int AncestorSlotGeneration(int slot);

struct AncestorSlot
{
    RecordId PersonId = 0;
    // Generation 4 only: the person has a birth father or mother of his own.
    bool MoreAncestors = false;
};

struct AncestorChart
{
    RecordId BasePersonId = 0; // 0 when the base person is not stored
    std::array<AncestorSlot, AncestorChartSlots> Slots{};
};

// The walk store: the ancestor walk leaves run-time marks. The walk reads the
// services' clock and tells a failure through their messages.
AncestorChart BuildAncestorChart(const RecordStore& store, RecordId basePersonId,
                                 const Services& services);

} // namespace kestrin
