#pragma once

// Short RTF digests of a person's vital facts and a family's union facts for
// the pick lists' summary panes: the chosen birth and death (or union start
// and end) with date and place. The report framework's full fact digests
// take their place once it has them; the panes call only these two.

#include "model/record_store.h"

#include <string>

namespace kestrin {

std::string PickerVitalFactsDigest(const RecordStore& store, RecordId personId);
std::string PickerUnionFactsDigest(const RecordStore& store, RecordId familyId);

} // namespace kestrin
