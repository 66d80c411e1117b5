#pragma once

// Caverphone 2.0, at most ten characters and never padded.

#include <string>
#include <string_view>

namespace kestrin {

std::string CaverphoneCode(std::string_view name);

} // namespace kestrin
