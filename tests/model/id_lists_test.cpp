// The store's per-person index lists against a plain map of vectors: dense
// ids, ids far beyond them and ids that the array later grows over.

#include "model/id_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

namespace kestrin {
namespace {

using ListsTwin = std::unordered_map<uint32_t, std::vector<int*>>;

void ExpectSameLists(const IdLists<int>& lists, const ListsTwin& twin)
{
    size_t nonEmpty = 0;
    for (const auto& [key, list] : twin) {
        const auto found = lists.Find(key);
        ASSERT_TRUE(std::equal(found.begin(), found.end(), list.begin(), list.end())) << key;
        nonEmpty += list.empty() ? 0 : 1;
    }
    EXPECT_EQ(lists.size(), nonEmpty);
    size_t visited = 0;
    lists.ForEach([&](uint32_t key, std::span<int* const> list) {
        ++visited;
        EXPECT_TRUE(std::equal(list.begin(), list.end(), twin.at(key).begin(), twin.at(key).end()));
    });
    EXPECT_EQ(visited, nonEmpty);
}

TEST(IdLists, RandomEditsMatchAMapOfVectors)
{
    std::mt19937 rng(7);
    auto pick = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); };
    std::vector<int> values(64);
    IdLists<int> lists;
    ListsTwin twin;
    for (int step = 0; step < 20000; ++step) {
        // Mostly small ids, sometimes huge ones, and ids the array grows
        // over once enough lists exist.
        const uint32_t kind = pick(20);
        const uint32_t key = kind == 0   ? 4000000000u + pick(50)
                             : kind == 1 ? 20000 + pick(3000)
                                         : 1 + pick(3000);
        std::vector<int*>& list = twin[key];
        if (list.empty() || pick(3) != 0) {
            const size_t at = pick(static_cast<uint32_t>(list.size() + 1));
            int* value = &values[pick(64)];
            lists.Insert(key, at, value);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), value);
        } else {
            int* value = list[pick(static_cast<uint32_t>(list.size()))];
            lists.Remove(key, value);
            list.erase(std::find(list.begin(), list.end(), value));
        }
        if (step % 997 == 0)
            ExpectSameLists(lists, twin);
    }
    ExpectSameLists(lists, twin);
    EXPECT_TRUE(lists.Find(0).empty());
    EXPECT_TRUE(lists.Find(4100000000u).empty());

    // Equal whatever the layout: the same lists built again in key order.
    IdLists<int> again;
    std::vector<uint32_t> keys;
    for (const auto& [key, list] : twin)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end(), std::greater<>());
    for (uint32_t key : keys) {
        for (int* value : twin[key])
            again.Append(key, value);
    }
    EXPECT_TRUE(again == lists);
    again.Remove(keys.front(), twin[keys.front()].empty() ? nullptr : twin[keys.front()][0]);
    EXPECT_EQ(again == lists, twin[keys.front()].empty());
}

} // namespace
} // namespace kestrin
