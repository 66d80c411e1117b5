#pragma once

// People in the order the analysis reports list them: by plain display name
// (the default name options) under CompareText, people whose names compare
// equal by id.

#include "model/display_texts.h"
#include "model/record_store.h"

#include <vector>

namespace kestrin {

// Sorts the ids in place; the names carry the ids as the display settings
// show them.
void SortPeopleByName(const RecordStore& store, const DisplaySettings& display,
                      std::vector<RecordId>& people);

// Every person of the store in that order.
std::vector<RecordId> AllPeopleByName(const RecordStore& store, const DisplaySettings& display);

} // namespace kestrin
