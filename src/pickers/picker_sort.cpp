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
    std::vector<uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return CompareText(texts[a], texts[b]) < 0; });
    std::vector<uint32_t> ranks(texts.size(), EmptyTextRank);
    uint32_t rank = EmptyTextRank;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& text = texts[order[i]];
        if (text.empty())
            continue; // empty texts sort first and keep rank 0
        if (i == 0 || CompareText(texts[order[i - 1]], text) != 0)
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

} // namespace kestrin
