#pragma once

// What the three name pick lists share in sorting: the sort state kept for
// the program's run, text ranks computed once so that sorting compares
// numbers, and the three-way comparisons of ids, dates and ranks.

#include <algorithm>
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
// The same by one sort of the texts' sort keys (the twin the tests compare
// RankTexts with).
std::vector<uint32_t> RankTextsPlain(const std::vector<std::string>& texts);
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

// ---- Sorting by keys ---------------------------------------------------------
//
// A list of a million rows sorts as 32-bit keys, one per row, worked out
// before the sort: a column's comparison above becomes "smaller key first",
// rows with equal keys keep their building order. A key of MissingLastKey
// sorts after every other key in both directions.

inline constexpr uint32_t MissingLastKey = UINT32_MAX;

// A key of one direction; never MissingLastKey.
inline uint32_t DirectedKey(uint32_t key, bool ascending)
{
    const uint32_t kept = std::min(key, MissingLastKey - 1);
    return ascending ? kept : MissingLastKey - 1 - kept;
}
inline uint32_t IdKey(uint32_t id, bool ascending)
{
    return DirectedKey(id, ascending);
}
inline uint32_t RankKey(uint32_t rank, bool ascending)
{
    return DirectedKey(rank, ascending);
}
inline uint32_t RankKeyEmptyLast(uint32_t rank, bool ascending)
{
    return rank == EmptyTextRank ? MissingLastKey : DirectedKey(rank, ascending);
}
inline uint32_t DateKey(int32_t sortValue, bool ascending)
{
    if (sortValue == 0)
        return MissingLastKey;
    const uint32_t biased = static_cast<uint32_t>(sortValue) ^ 0x80000000u; // keeps the order
    return DirectedKey(biased, ascending);
}

// The positions 0 to n-1 ordered by their keys, equal keys in position order.
std::vector<uint32_t> SortPositions(const std::vector<uint32_t>& keys);
// The same by a comparison sort (the twin the tests compare it with).
std::vector<uint32_t> SortPositionsPlain(const std::vector<uint32_t>& keys);

// The other direction of an order sorted by keys: the rows with
// MissingLastKey stay at the end, the others are reversed.
void ReverseSortedPositions(std::vector<uint32_t>& order,
                            const std::vector<uint32_t>& ascendingKeys);

// The sorted order of a list's rows, kept between sorts so that a second
// click on a column only turns the order round.
class KeyedOrder
{
  public:
    // Positions 0 to count-1 in building order.
    void Reset(size_t count);
    void Clear();
    // key(position, column, ascending) gives each row's key.
    template <class Key> void Sort(size_t count, int column, bool ascending, Key key)
    {
        if (column == sortedColumn && ascending != sortedAscending && order.size() == count) {
            ReverseSortedPositions(order, keys);
        } else {
            keys.resize(count);
            for (size_t i = 0; i < count; ++i)
                keys[i] = key(i, column, ascending);
            order = SortPositions(keys);
        }
        sortedColumn = column;
        sortedAscending = ascending;
    }
    const std::vector<uint32_t>& Positions() const { return order; }

  private:
    std::vector<uint32_t> order;
    std::vector<uint32_t> keys; // by position, of the last full sort
    int sortedColumn = -1;
    bool sortedAscending = true;
};

} // namespace kestrin
