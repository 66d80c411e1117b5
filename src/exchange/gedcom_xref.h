#pragma once

// The number a GEDCOM cross-reference label proposes as a record id.

#include <cstdint>
#include <string_view>

namespace kestrin {

// Labels whose number is above this propose no id.
constexpr int32_t GedcomMaxXrefNumber = 1000000;

// The number formed by all the decimal digits of the label in order, every
// other character ignored: "@I12@" gives 12, "@F1B2@" 12. -1 when there are
// no digits or the number is above GedcomMaxXrefNumber; however many digits
// a label has, the reading cannot overflow. (In append mode no label proposes
// an id; the caller does not ask.)
int32_t XrefNumber(std::string_view xref);

} // namespace kestrin
