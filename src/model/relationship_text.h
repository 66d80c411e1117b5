#pragma once

// The sentence that states a blood relationship: who is what of whom, on
// which side of the family, and the closest common ancestors; or that the
// two are one person, or not related.

#include "model/blood_relative.h"
#include "model/display_texts.h"
#include "model/record_store.h"

#include <string>

namespace kestrin {

// The sentence for a relationship from FindRelationshipPaths, in an output
// kind of markup.h (MarkupRtf for the relationship calculator). Every looked-up
// text and term is escaped for that kind; names are the preferred names
// written by that kind's writer (WritePreferredName), with the ids as the
// display settings show them.
// Empty when a person is missing or the computation did not complete (the
// caller reports the abort).
std::string FormatRelationshipText(const RecordStore& store, const BloodRelative& relation,
                                   int outputKind, const DisplaySettings& display);

} // namespace kestrin
