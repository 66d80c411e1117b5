/*
 * Turns the ancestor list of a base person into a flat array of chart slots, laid out generation
 * by generation. BuildAncestorChart places each listed ancestor through AncestorButtonIndex, then
 * looks up birth parents for the last generation to tell whether the line goes on beyond the
 * chart. Slots without an ancestor keep person id 0.
 */
#include "pickers/ancestor_chart.h"

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "model/services.h"

namespace kestrin {

int AncestorButtonIndex(int generation, int number)
{
    if (generation < 1 || generation > AncestorChartGenerations)
        return -1;
    // The generations before g fill 2^g - 2 slots: generation 3 starts at 6, so its number 5 lands
    // in slot 11.
    const int first = (1 << generation) - 2;
    if (number < 0 || number >= (1 << generation))
        return -1;
    return number + first;
}

int AncestorSlotGeneration(int slot)
{
    // Steps up while the slot lies at or past the next generation's first slot: 13 passes 2 and 6
    // but not 14, giving 3.
    int generation = 1;
    while (generation < AncestorChartGenerations && slot >= (1 << (generation + 1)) - 2)
        ++generation;
    return generation;
}

AncestorChart BuildAncestorChart(const RecordStore& store, RecordId basePersonId,
                                 const Services& services)
{
    AncestorChart chart;
    const GenPerson* base = store.People.Find(basePersonId);
    if (base == nullptr)
        return chart;
    chart.BasePersonId = base->ID;
    AncDescListPtr list = GetAncestorList(store, base, AncestorChartGenerations, services.Time(),
                                          services.Messages());
    if (list == nullptr)
        return chart;
    for (const AncDesc& entry : *list) {
        const int slot = AncestorButtonIndex(entry.Generation, entry.Number);
        if (slot < 0 || entry.Person == nullptr)
            continue;
        chart.Slots[slot].PersonId = entry.Person->ID;
    }
    FreeAncDescList(list);
    const int firstOfLast = (1 << AncestorChartGenerations) - 2;
    for (int slot = firstOfLast; slot < AncestorChartSlots; ++slot) {
        AncestorSlot& entry = chart.Slots[slot];
        if (entry.PersonId == 0)
            continue;
        const BirthParents parents = GetBirthParents(store, entry.PersonId);
        entry.MoreAncestors = parents.Father != nullptr || parents.Mother != nullptr;
    }
    return chart;
}

} // namespace kestrin
