#pragma once

// NYSIIS: up to six letters; empty for an empty name.

#include <string>
#include <string_view>

namespace kestrin {

std::string NysiisCode(std::string_view name);

} // namespace kestrin
