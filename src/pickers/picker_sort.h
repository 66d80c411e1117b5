#pragma once

// What the three name pick lists share in sorting: the sort state kept for
// the program's run, text ranks computed once so that sorting compares
// numbers, and the three-way comparisons of ids, dates and ranks.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

// The sort state of one list; lives for the program's run, never saved.
struct SortState
{
    int SortColumnIndex = 0;
    bool SortAscending = true;
    int LastClickedColumn = -1;

    // A click on a new column sorts it ascending; a click on the column
    // clicked last reverses the order.
    void ColumnClick(int column);
};

// Rank of each text in CompareText order: equal texts share a rank, an empty
// text has rank 0 and every other text a rank from 1 up.
std::vector<uint32_t> RankTexts(const std::vector<std::string>& texts);
inline constexpr uint32_t EmptyTextRank = 0;

inline int ThreeWay(int64_t a, int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Ids as numbers: ascending a with b, descending b with a.
inline int CompareIds(uint32_t a, uint32_t b, bool ascending)
{
    return ascending ? ThreeWay(a, b) : ThreeWay(b, a);
}

// Date sort values; 0 (no date) last in both directions.
inline int CompareDateValues(int32_t a, int32_t b, bool ascending)
{
    if (a == 0 || b == 0)
        return (a == 0) == (b == 0) ? 0 : (a == 0 ? 1 : -1);
    return ascending ? ThreeWay(a, b) : ThreeWay(b, a);
}

// Text ranks compared as texts: ascending a with b, descending b with a.
inline int CompareRanks(uint32_t a, uint32_t b, bool ascending)
{
    return ascending ? ThreeWay(a, b) : ThreeWay(b, a);
}

// The same with empty texts last in both directions.
inline int CompareRanksEmptyLast(uint32_t a, uint32_t b, bool ascending)
{
    if (a == EmptyTextRank || b == EmptyTextRank)
        return (a == EmptyTextRank) == (b == EmptyTextRank) ? 0 : (a == EmptyTextRank ? 1 : -1);
    return CompareRanks(a, b, ascending);
}

} // namespace kestrin
