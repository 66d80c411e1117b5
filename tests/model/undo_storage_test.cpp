// The undo log's containers against the plain standard ones they stand in
// for: the address bit table against a hash set, the block log against a
// vector.

#include "model/undo_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace kestrin {
namespace {

const void* ProbeAddress(uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

TEST(AddressSetTest, AnswersAsAHashSetOverPagesNearAndFar)
{
    std::mt19937_64 random(7);
    AddressSet set;
    std::unordered_set<uintptr_t> plain;
    // Runs of neighbours (records made one after another) mixed with lone
    // addresses spread over the whole space, enough to grow the table often.
    std::vector<uintptr_t> probes;
    for (int run = 0; run < 400; ++run) {
        uintptr_t at = (random() & 0x7fffffffff8ULL) + 8;
        const int length = static_cast<int>(random() % 40) + 1;
        for (int i = 0; i < length; ++i) {
            probes.push_back(at);
            at += 8 * (1 + random() % 12);
        }
    }
    for (size_t i = 0; i < probes.size(); ++i) {
        if (i % 3 != 0) {
            set.ReserveOne();
            set.Insert(ProbeAddress(probes[i]));
            plain.insert(probes[i]);
        }
    }
    for (const uintptr_t probe : probes) {
        for (const uintptr_t near : {probe, probe + 8, probe - 8, probe + 4096}) {
            ASSERT_EQ(set.Contains(ProbeAddress(near)), plain.count(near) == 1) << near;
        }
    }
    set.Clear();
    EXPECT_FALSE(set.Contains(ProbeAddress(probes.front())));
}

TEST(ChunkedLogTest, KeepsOrderAndPlaceAcrossBlocksAsAVectorDoes)
{
    ChunkedLog<int> log;
    std::vector<int> plain;
    std::vector<const int*> places;
    for (int i = 0; i < 20000; ++i) {
        if (i % 7 == 3) {
            log.PopBack();
            plain.pop_back();
            places.pop_back();
            continue;
        }
        if (i % 1000 == 0)
            log.Reserve(1500);
        places.push_back(&log.PushBack(i));
        plain.push_back(i);
    }
    ASSERT_EQ(log.Size(), plain.size());
    std::vector<int> oldest;
    log.ForEach([&](int& value) { oldest.push_back(value); });
    EXPECT_EQ(oldest, plain);
    std::vector<int> newest;
    log.ForEachNewestFirst([&](int& value) { newest.push_back(value); });
    EXPECT_EQ(newest, std::vector<int>(plain.rbegin(), plain.rend()));
    // Nothing moved while the log grew.
    for (size_t i = 0; i < places.size(); ++i)
        ASSERT_EQ(*places[i], plain[i]);
    log.Clear();
    EXPECT_TRUE(log.Empty());
}

} // namespace
} // namespace kestrin
