#pragma once

// The on-this-day data file "otd.txt": births, deaths and historical events
// by calendar day. Line 1 begins with OnThisDayMarker; every further line is
// a data line or is ignored. A data line holds, by position:
//   0      type letter: B birth, D death, S event for the day pane,
//          T event for the person timelines
//   1-2    month, 3-4 day, 5-8 year (leading zeros allowed)
//   9      a blank
//   10-    the text
// Lines end with LF or CR LF. A file that is not UTF-8 is read as
// Windows-1252. The file comes from outside: it is read only up to
// MaxOnThisDayFileSize and a line longer than MaxOnThisDayLineLength is
// skipped.

#include "model/on_this_day_marker.h"
#include "model/records.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr std::uintmax_t MaxOnThisDayFileSize = 64u * 1024u * 1024u;
inline constexpr size_t MaxOnThisDayLineLength = 4096;

// How a read of the file went.
enum class OnThisDayRead { Read, Missing, TooLarge, Unreadable };

// A sentence for the user about a read that failed; empty for Read and
// Missing (a missing file is simply no data).
std::string OnThisDayReadProblem(OnThisDayRead result);

// The installed or the user's "otd.txt"; empty when there is none.
std::filesystem::path OnThisDayFilePath();

// True when the file exists, is not too large, and its first line begins with
// the marker.
bool CheckOnThisDayFile(const std::filesystem::path& file);
bool CheckOnThisDayFile();

// The line test: at least 15 characters, a blank at 9, "0" or "1" at 1, a
// type letter at 0, and the number read from positions 1 to 8 (up to the first
// non-digit) within the bounds of its type: 266240..12312100 for B, D and S,
// 0..12312100 for T.
bool IsValidOnThisDayLine(std::string_view line);
// Month times 100 plus day: the number at positions 1 to 4.
int32_t GetOnThisDayKey(std::string_view line);
// The text from position 10, then " [", the year without leading zeros (at
// least one character), "]".
std::string FormatOnThisDayText(std::string_view line);

// One day's entries by month x 100 + day, in file order for equal keys.
using OnThisDayList = std::multimap<int32_t, std::string>;

struct OnThisDayLists
{
    OnThisDayList Births;
    OnThisDayList Deaths;
    OnThisDayList Events;
};

void ClearOnThisDayLists(OnThisDayLists& lists);

// Empties the lists, then adds every valid B, D and S line of that month and
// day to its list.
OnThisDayRead LoadOnThisDayForDay(const std::filesystem::path& file, int32_t month, int32_t day,
                                  OnThisDayLists& lists);

// The day pane's RTF body: a section per non-empty list (births, deaths,
// historic events) with its heading; empty when all lists are empty.
std::string OnThisDayRtf(const OnThisDayLists& lists);

// The historical facts mixed into person timelines. The list owns them; they
// are never in the record store.
using TimelineFacts = std::vector<std::unique_ptr<GenFact>>;

// A fact for a valid T line with a valid Gregorian date; null otherwise.
std::unique_ptr<GenFact> MakeTimelineFact(std::string_view line);
// Empties the list, then adds a fact for every usable T line in file order.
// False (and nothing loaded) when the list is missing or the file could not
// be read.
bool LoadTimelineFacts(const std::filesystem::path& file, TimelineFacts* list,
                       OnThisDayRead* result = nullptr);
bool LoadTimelineFacts(TimelineFacts* list);
// Deletes the facts and the list.
void FreeTimelineFacts(std::unique_ptr<TimelineFacts>& list);

} // namespace kestrin
