#pragma once

// Phonex: a letter and three digits; empty for an empty name or one that
// loses every letter to the preparation rules.

#include <string>
#include <string_view>

namespace kestrin {

std::string PhonexCode(std::string_view name);

} // namespace kestrin
