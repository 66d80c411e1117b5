// The store's record container against std::multimap: the same sequence of
// insertions, erasures, re-keyings and merges leaves both with the same
// records in the same order, and records keep their addresses throughout.

#include "model/keyed_records.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct Item
{
    int Serial = 0;
    std::string Text; // long enough to live on the heap: leaks show
};

using RecordsTwin = std::multimap<uint32_t, const Item*>;

// Both in the same order, each record where the twin says it is.
void ExpectSameRecords(const KeyedRecords<Item>& records, const RecordsTwin& twin)
{
    ASSERT_EQ(records.size(), twin.size());
    auto it = records.begin();
    for (const auto& [key, item] : twin) {
        ASSERT_EQ(it->first, key);
        ASSERT_EQ(&it->second, item);
        ++it;
    }
    EXPECT_EQ(it, records.end());
    // Backwards too.
    auto back = records.end();
    for (auto t = twin.rbegin(); t != twin.rend(); ++t) {
        --back;
        ASSERT_EQ(&back->second, t->second);
    }
}

TEST(KeyedRecords, RandomEditsMatchAMultimap)
{
    // Few keys crowd runs with equal keys; many keys spread them.
    for (const uint32_t keys : {7u, 300u, 100000u}) {
        std::mt19937 rng(keys);
        auto pick = [&](uint32_t n) {
            return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng);
        };
        KeyedRecords<Item> records;
        RecordsTwin twin;
        int serial = 0;
        auto anyEntry = [&] {
            return std::next(twin.begin(), pick(static_cast<uint32_t>(twin.size())));
        };
        // The position of the record the twin's entry names.
        auto positionOf = [&](RecordsTwin::iterator entry) {
            auto at = records.lower_bound(entry->first);
            while (&at->second != entry->second)
                ++at;
            return at;
        };
        for (int step = 0; step < 6000; ++step) {
            const uint32_t op = pick(10);
            if (op < 5 || twin.empty()) {
                const uint32_t key = op == 0 ? static_cast<uint32_t>(step) + keys : pick(keys);
                auto at = records.emplace(key, Item{++serial, std::string(40, 'x')});
                twin.emplace(key, &at->second);
            } else if (op < 7) {
                auto victim = anyEntry();
                records.erase(positionOf(victim));
                twin.erase(victim);
            } else if (op < 9) {
                auto moved = anyEntry();
                const Item* item = moved->second;
                const uint32_t key = pick(keys);
                EXPECT_EQ(&records.rekey(positionOf(moved), key)->second, item);
                twin.erase(moved);
                twin.emplace(key, item);
            } else {
                // A few records merged in from another container; every
                // other time all after the records there, from the last key
                // on, which moves them over whole.
                KeyedRecords<Item> more;
                more.reserve(5);
                const bool after = step % 2 == 0 && !twin.empty();
                std::vector<std::pair<uint32_t, const Item*>> added;
                for (int i = 0; i < 5; ++i) {
                    const uint32_t key =
                        after ? twin.rbegin()->first + static_cast<uint32_t>(i / 2) : pick(keys);
                    added.emplace_back(key, &more.emplace(key, Item{++serial, "merged"})->second);
                }
                records.merge(more);
                EXPECT_TRUE(more.empty());
                for (const auto& [key, item] : added)
                    twin.emplace(key, item);
            }
            if (step % 97 == 0)
                ExpectSameRecords(records, twin);
            const uint32_t probe = pick(keys);
            ASSERT_EQ(records.count(probe), twin.count(probe));
            ASSERT_EQ(records.contains(probe), twin.contains(probe));
        }
        ExpectSameRecords(records, twin);
        // Emptied again in random order: runs go as their last record does.
        for (int step = 0; !twin.empty(); ++step) {
            auto victim = anyEntry();
            records.erase(positionOf(victim));
            twin.erase(victim);
            if (step % 101 == 0)
                ExpectSameRecords(records, twin);
        }
        EXPECT_TRUE(records.empty());
        EXPECT_EQ(records.begin(), records.end());
    }
}

TEST(KeyedRecords, ReorderPutsTheListedRecordsFirst)
{
    KeyedRecords<Item> records;
    std::vector<const Item*> items;
    records.emplace(1, Item{0, ""});
    for (int i = 1; i <= 4; ++i)
        items.push_back(&records.emplace(2, Item{i, ""})->second);
    records.emplace(3, Item{9, ""});
    // The third twice, an unknown record and the second left out.
    const Item stranger;
    records.reorder(2, std::vector<const Item*>{items[2], &stranger, items[2], items[0], items[3]});
    std::vector<int> serials;
    for (const auto& [key, item] : records)
        serials.push_back(item.Serial);
    EXPECT_EQ(serials, (std::vector<int>{0, 3, 1, 4, 2, 9}));
}

TEST(KeyedRecords, UniqueMergeKeepsTheRecordsAlreadyThere)
{
    KeyedRecords<Item, true> records;
    const Item* kept = &records[5];
    records[5].Serial = 1;
    EXPECT_EQ(&records.emplace(5, Item{7, ""})->second, kept); // taken: nothing added
    KeyedRecords<Item, true> more;
    more[5].Serial = 2;
    const Item* arrived = &more[9];
    std::vector<uint32_t> seen;
    EXPECT_FALSE(records.merge(more, [&](Item& item) { seen.push_back(item.Serial); }));
    EXPECT_EQ(seen, (std::vector<uint32_t>{0}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(&records.find(5)->second, kept);
    EXPECT_EQ(records.find(5)->second.Serial, 1);
    EXPECT_EQ(&records.find(9)->second, arrived);
    EXPECT_EQ(records.rbegin()->first, 9u);
}

TEST(KeyedRecords, MergeAfterTheLastKeyKeepsWhatArrivedWhenArrivalThrows)
{
    KeyedRecords<Item, true> records;
    records[1].Serial = 1;
    KeyedRecords<Item, true> more;
    for (uint32_t key = 2; key <= 1200; ++key)
        more[key] = Item{static_cast<int>(key), std::string(40, 'x')};
    const Item* second = &more.find(2)->second;
    int seen = 0;
    EXPECT_THROW(records.merge(more,
                               [&](Item&) {
                                   if (++seen == 700)
                                       throw std::bad_alloc();
                               }),
                 std::bad_alloc);
    EXPECT_TRUE(more.empty());
    ASSERT_EQ(records.size(), 701u);
    EXPECT_EQ(&records.find(2)->second, second);
    EXPECT_EQ(records.rbegin()->first, 701u);
    // Records go on after them as before.
    records[5000].Serial = 5;
    EXPECT_EQ(records.size(), 702u);
}

} // namespace
} // namespace kestrin
