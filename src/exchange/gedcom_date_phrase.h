#pragma once

// A DATE value that gives no date is kept in its fact's detail as a marked
// piece of text, "[Unsupported-format date recorded as: ...]"; the export
// writes it back as a date phrase, DATE (...), so it stays a date to other
// programs and comes back as the same piece.

#include <string>
#include <string_view>

namespace kestrin {

// The marked piece for a value.
std::string GedcomDateKeptAsText(std::string_view value);

// Takes the first marked piece out of detail, with the blank that joined it
// to the rest; false, changing nothing, when there is none.
bool TakeGedcomDateKeptAsText(std::string& detail, std::string& value);

} // namespace kestrin
