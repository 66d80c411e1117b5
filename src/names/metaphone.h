#pragma once

// The original single Metaphone code of a name, at most four letters, and
// the test whether a second name has the same code.

#include <string>
#include <string_view>

namespace kestrin {

// generate true: writes the word's code into code; false, leaving code
// untouched, when the word has no letters A-Z.
// generate false: code holds a stored code and is only read; an empty stored
// code matches every word, otherwise the word's code must equal it.
bool Metaphone(std::string_view word, std::string& code, bool generate);

// Metaphone(word, code, false) for a code held elsewhere.
bool MetaphoneMatchesCode(std::string_view word, std::string_view code);

// Encodes name1 and tests name2 against its code; false when name1 has no
// letters.
bool MetaphoneMatch(std::string_view name1, std::string_view name2);

} // namespace kestrin
