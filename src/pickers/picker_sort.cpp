#include "pickers/picker_sort.h"

#include "text/str_utils.h"

#include <algorithm>
#include <numeric>

namespace kestrin {

void SortState::ColumnClick(int column)
{
    SortAscending = column != LastClickedColumn ? true : !SortAscending;
    LastClickedColumn = column;
    SortColumnIndex = column;
}

std::vector<uint32_t> RankTexts(const std::vector<std::string>& texts)
{
    // Sorting a million texts compares byte strings, which is several times
    // quicker than comparing character by character (TextSortKey).
    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        keys[i] = TextSortKey(texts[i]);
    std::vector<uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    std::vector<uint32_t> ranks(texts.size(), EmptyTextRank);
    uint32_t rank = EmptyTextRank;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& key = keys[order[i]];
        if (key.empty())
            continue; // empty texts sort first and keep rank 0
        if (i == 0 || keys[order[i - 1]] != key)
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

std::vector<uint32_t> SortPositions(const std::vector<uint32_t>& keys)
{
    // Key and position in one number: one comparison of plain integers, and
    // equal keys stay in position order.
    std::vector<uint64_t> keyed(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keyed[i] = (uint64_t{keys[i]} << 32) | i;
    std::sort(keyed.begin(), keyed.end());
    std::vector<uint32_t> order(keys.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        order[i] = static_cast<uint32_t>(keyed[i]);
    return order;
}

void ReverseSortedPositions(std::vector<uint32_t>& order,
                            const std::vector<uint32_t>& ascendingKeys)
{
    auto end = order.end();
    while (end != order.begin() && ascendingKeys[*(end - 1)] == MissingLastKey)
        --end;
    std::reverse(order.begin(), end);
}

void KeyedOrder::Reset(size_t count)
{
    order.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    keys.clear();
    sortedColumn = -1;
}

void KeyedOrder::Clear()
{
    order.clear();
    order.shrink_to_fit();
    keys.clear();
    keys.shrink_to_fit();
    sortedColumn = -1;
}

} // namespace kestrin
