#pragma once

// Daitch-Mokotoff soundex: six digits, without branching codes.

#include <string>
#include <string_view>

namespace kestrin {

struct DaitchMokotoffRule
{
    std::string_view Pattern;
    std::string_view AtStart; // empty: no code
    std::string_view BeforeVowel;
    std::string_view Otherwise;
};

std::string DaitchMokotoffCode(std::string_view name);

} // namespace kestrin
