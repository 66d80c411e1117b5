#pragma once

// The callback through which a window asks the main window to show a record.

#include "model/records.h"

#include <functional>

namespace kestrin {

// Shows a record on the main window; true when it was shown, false for an
// empty reference or a record whose owner is no longer stored.
using GoToRecordHook = std::function<bool(const RecordRef& record)>;

} // namespace kestrin
