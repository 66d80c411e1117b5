#pragma once

// The colour every window shows a person's name in, by birth sex: blue for
// male, red for female, green for a third sex, brown when unknown.

#include <cstdint>

namespace kestrin {

struct BirthSexRgb
{
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

constexpr BirthSexRgb BirthSexNameColour(int birthSex)
{
    switch (birthSex) {
    case 1:
        return {0, 0, 255};
    case 2:
        return {255, 0, 0};
    case 3:
        return {0, 176, 0};
    default:
        return {153, 102, 0};
    }
}

} // namespace kestrin
