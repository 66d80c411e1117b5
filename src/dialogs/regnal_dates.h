#pragma once

// Regnal dates: a day and month in the n-th year of a monarch's reign turned
// into a calendar date, for the English and British crown from 1066 on. The
// English calendar history applies: the legal year began on 25 March until
// 1751 (1752 began on 1 January), the Julian calendar ran until 2 September
// 1752 and 3 to 13 September 1752 never happened.

#include "model/gen_date.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

struct ReignRow
{
    int32_t Index;
    // The name of the monarch's picture among the program's resources.
    std::string_view PictureKey;
    std::string_view Name; // at most 21 characters
    int32_t StartDay, StartMonth, StartYear;
    // 99, 99, 9999 for the open reign.
    int32_t EndDay, EndMonth, EndYear;
    std::string_view Comment; // at most 28 characters
    // Hover text with <b> and <br> markup, at most 146 characters.
    std::string_view Hint;
};

inline constexpr size_t ReignCount = 45;
// The row of the reign that is still running.
inline constexpr int32_t OpenReignIndex = 44;
// The reign whose regnal years began on a movable feast (Ascension Day);
// RegnalYearTable gives the start of each of its years.
inline constexpr int32_t MovableFeastReignIndex = 6;
inline constexpr int32_t MaxRegnalYear = 70;

extern const std::array<ReignRow, ReignCount> ReignTable;
extern const std::array<ReignRow, 18> RegnalYearTable;

// The codes ConvertRegnalDate gives instead of a year.
namespace regnal {
inline constexpr int32_t OutsideReign = -1;
inline constexpr int32_t SeptemberGap = -2;
inline constexpr int32_t NoSuchDay = -3;
} // namespace regnal

// The year (the legal year for an old-style date) or a negative code.
struct RegnalConversion
{
    int32_t Year = 0;
    bool OldStyle = false;

    friend bool operator==(const RegnalConversion&, const RegnalConversion&) = default;
};

// Day and month in regnal year R of the reign with the given start and end.
RegnalConversion ConvertRegnalDate(const ReignRow& reign, int32_t day, int32_t month,
                                   int32_t regnalYear);

// "1659/60" for the old-style year 1659, "1699/00", "1660/1".
std::string OldStyleYearText(int32_t year);

// "14 Oct 1066 - 9 Sep 1087"; "6 Feb 1952 ..." for the open reign.
std::string ReignText(const ReignRow& reign);

// What the converter shows for a selection: the text, whether it is an error
// (shown in red), and the date (set only without an error).
struct RegnalResult
{
    std::string Text;
    bool Error = true;
    GenDate Date;
};

// The whole conversion of a selection: the reign by row, the day, month and
// regnal year as numbers from 1.
RegnalResult ConvertRegnalSelection(int32_t row, int32_t day, int32_t month, int32_t regnalYear);

} // namespace kestrin
