#pragma once

// The order in which the personal facts tables of the reports and the web
// pages show a person's facts: the life facts first, then the other facts.
// Together the two lists hold every personal fact type once, with the rows
// the tables make themselves under type codes no stored fact carries.

#include <array>
#include <cstdint>

namespace kestrin {

inline constexpr int32_t FullNameRowType = 0x7FFFFFFA;
inline constexpr int32_t DeathAgeRowType = 0x7FFFFFFB;
inline constexpr int32_t UserIdRowType = 0x7FFFFFFE;
inline constexpr int32_t BirthSexRowType = 0x7FFFFFFF;

inline constexpr std::array<int32_t, 10> LifeFactOrder = {
    FullNameRowType, BirthSexRowType, 5, 11, 1, 17, 16, 7, 9, DeathAgeRowType};

// clang-format off
inline constexpr std::array<int32_t, 35> OtherFactOrder = {
    0,  34, 6,  2,  3,  4,  12, 13, 14, 15, 21, 18,
    22, 29, 19, 30, 23, 20, 25, 27, 8,  28, 35, 37,
    31, 26, 10, 33, 24, 38, UserIdRowType, 36, 40, 32, 39};
// clang-format on

} // namespace kestrin
