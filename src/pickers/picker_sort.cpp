#include "pickers/picker_sort.h"

#include "text/str_utils.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kestrin {

void SortState::ColumnClick(int column)
{
    SortAscending = column != LastClickedColumn ? true : !SortAscending;
    LastClickedColumn = column;
    SortColumnIndex = column;
}

namespace {

// Bytes depth to depth+7 of a sort key as one number in byte order; bytes
// beyond the key count as 0.
uint64_t KeyChunk(const std::string& key, size_t depth)
{
    uint64_t chunk = 0;
    for (size_t i = 0; i < 8; ++i) {
        chunk <<= 8;
        if (depth + i < key.size())
            chunk |= static_cast<unsigned char>(key[depth + i]);
    }
    return chunk;
}

struct KeyedText
{
    uint64_t Chunk;
    uint32_t Index;
};

// Orders the texts of [first, last), which agree in their first depth key
// bytes, by their keys: eight bytes at a time as numbers, so that the sort
// compares integers and looks at the strings once per level.
void SortByKeyChunks(KeyedText* first, KeyedText* last, const std::vector<std::string>& keys,
                     size_t depth)
{
    bool longer = false;
    for (KeyedText* it = first; it != last; ++it) {
        it->Chunk = KeyChunk(keys[it->Index], depth);
        longer = longer || keys[it->Index].size() > depth + 8;
    }
    if (!longer) {
        // The keys end within these bytes: equal chunks differ only where a
        // shorter key ends (a key's own 0 bytes), and the shorter comes first.
        std::sort(first, last, [&](const KeyedText& a, const KeyedText& b) {
            return a.Chunk != b.Chunk ? a.Chunk < b.Chunk
                                      : keys[a.Index].size() < keys[b.Index].size();
        });
        return;
    }
    std::sort(first, last,
              [](const KeyedText& a, const KeyedText& b) { return a.Chunk < b.Chunk; });
    for (KeyedText* run = first; run != last;) {
        KeyedText* end = run + 1;
        while (end != last && end->Chunk == run->Chunk)
            ++end;
        if (end - run > 1)
            SortByKeyChunks(run, end, keys, depth + 8);
        run = end;
    }
}

} // namespace

std::vector<uint32_t> RankTexts(const std::vector<std::string>& texts)
{
    // A million names: their keys are compared as numbers, eight bytes at a
    // time, which is several times quicker than sorting the strings.
    std::vector<std::string> keys(texts.size());
    std::vector<KeyedText> items;
    items.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty())
            continue; // empty texts keep rank 0
        keys[i] = TextSortKey(texts[i]);
        items.push_back({0, static_cast<uint32_t>(i)});
    }
    SortByKeyChunks(items.data(), items.data() + items.size(), keys, 0);
    std::vector<uint32_t> ranks(texts.size(), EmptyTextRank);
    uint32_t rank = EmptyTextRank;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || keys[items[i - 1].Index] != keys[items[i].Index])
            ++rank;
        ranks[items[i].Index] = rank;
    }
    return ranks;
}

std::vector<uint32_t> RankTextsPlain(const std::vector<std::string>& texts)
{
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
    const size_t n = keys.size();
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // The list is built in id order: sorted by id it stays as it is.
    if (std::is_sorted(keys.begin(), keys.end()))
        return order;
    // A stable radix sort, a byte at a time from the lowest: equal keys keep
    // their position order, and a byte all keys share costs no pass, so a
    // column of a few values (sexes, marks) sorts in one counting pass.
    std::array<std::array<size_t, 256>, 4> counts{};
    for (uint32_t key : keys) {
        for (size_t b = 0; b < 4; ++b)
            ++counts[b][(key >> (8 * b)) & 0xFF];
    }
    std::vector<uint32_t> moved(n);
    for (size_t b = 0; b < 4; ++b) {
        std::array<size_t, 256>& count = counts[b];
        if (std::find(count.begin(), count.end(), n) != count.end())
            continue;
        size_t start = 0;
        for (size_t& c : count) {
            const size_t here = c;
            c = start;
            start += here;
        }
        for (uint32_t position : order)
            moved[count[(keys[position] >> (8 * b)) & 0xFF]++] = position;
        order.swap(moved);
    }
    return order;
}

std::vector<uint32_t> SortPositionsPlain(const std::vector<uint32_t>& keys)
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
