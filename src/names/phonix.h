#pragma once

// Phonix: a letter (or "v" for a leading vowel) followed by digits, at least
// four characters; empty for an empty name.

#include <string>
#include <string_view>

namespace kestrin {

std::string PhonixCode(std::string_view name);

} // namespace kestrin
