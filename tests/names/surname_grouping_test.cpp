/*
 * Tests the grouping of surnames that are alike by Levenshtein similarity, first on small lists
 * with known results and then on random ones. The random tests compare the fast code with a slower
 * counterpart: NaiveGroups below for the grouping, and GatherDistinctSurnamesPlain for collecting
 * the surnames. Groups are compared as sets of surnames together with their numbers, so the
 * numbering is checked as well. Fixed seeds repeat the same lists on each run with the same
 * standard library.
 */
#include "names/levenshtein.h"
#include "names/surname_grouping.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <map>
#include <random>
#include <set>

namespace kestrin {
namespace {

GenName Name(RecordId id, std::string surname)
{
    GenName name;
    name.ID = id;
    name.Surname = std::move(surname);
    return name;
}

// The pointers lead into the vector passed in, so it must outlive them and must not grow or be a
// temporary.
std::vector<const GenName*> Pointers(const std::vector<GenName>& names)
{
    std::vector<const GenName*> result;
    for (const GenName& name : names)
        result.push_back(&name);
    return result;
}

// Each group as the set of its surnames, by group number.
std::map<int32_t, std::set<std::string>> Groups(const NameInfoList& list)
{
    std::map<int32_t, std::set<std::string>> groups;
    for (const NameInfo& info : list)
        groups[info.Group].insert(info.Surname);
    return groups;
}

TEST(SurnameGrouping, ConnectsSurnamesThroughSimilarOnes)
{
    // SMYTH-SMITHE is only about 0.818, but both are close to SMITH.
    const std::vector<GenName> names = {Name(1, "SMYTH"), Name(2, "JONES"), Name(3, "SMITHE"),
                                        Name(4, "SMITH"), Name(5, "   "),   Name(6, "")};
    NameInfoList list;
    // The result is the number of groups. Blank surnames are left out from the start and JONES,
    // which resembles nothing, is removed, so three of the six names stay in the list.
    EXPECT_EQ(GroupSimilarSurnames(Pointers(names), &list, 0.88), 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Groups(list),
              (std::map<int32_t, std::set<std::string>>{{0, {"SMITH", "SMITHE", "SMYTH"}}}));
    FreeNameInfoList(list);
    EXPECT_TRUE(list.empty());
}

TEST(SurnameGrouping, RecordsOfOneSurnameShareAnEntry)
{
    RecordStore store;
    StoreBuilder builder(store);
    const RecordId first = builder.Person("John", "SMITH");
    const RecordId second = builder.Person("Ann", " SMITH ");
    builder.Person("Tom", "SMYTH");
    const RecordId third = builder.Person("Bob", "SMITH");
    NameInfoList list;
    EXPECT_EQ(GroupSimilarSurnames(store, &list, 0.88), 1);
    ASSERT_EQ(list.size(), 2u);
    // The order of the two entries is not part of the test, so the right one is looked up; the
    // size check above makes list[1] valid.
    const NameInfo& smith = list[0].Surname == "SMITH" ? list[0] : list[1];
    // The first record with a surname stands for the entry and later ones follow in SameSurname in
    // store order. " SMITH " belongs to them because surnames are trimmed before they are
    // compared.
    EXPECT_EQ(smith.Name->PersonID, first);
    ASSERT_EQ(smith.SameSurname.size(), 2u);
    EXPECT_EQ(smith.SameSurname[0]->PersonID, second);
    EXPECT_EQ(smith.SameSurname[1]->PersonID, third);
}

TEST(SurnameGrouping, NothingToGroup)
{
    // A null list is allowed for callers who want only the number of groups.
    EXPECT_EQ(GroupSimilarSurnames(std::vector<const GenName*>{}, nullptr, 0.88), 0);
    const std::vector<GenName> names = {Name(1, "ADAMS"), Name(2, "ZYGMUNT")};
    // Starts with a leftover entry to show that the list is emptied before use.
    NameInfoList list = {NameInfo{}};
    EXPECT_EQ(GroupSimilarSurnames(Pointers(names), &list, 0.88), 0);
    EXPECT_TRUE(list.empty());
}

// The grouping exactly as first written: every queued surname compared with
// every listed one by the full similarity.
std::map<std::set<std::string>, int32_t> NaiveGroups(std::vector<std::string> surnames,
                                                     double threshold)
{
    // Sorting first is needed for unique, which removes only neighbours, and it also fixes the
    // group numbers, as groups are numbered in the order of their first surname.
    std::sort(surnames.begin(), surnames.end());
    surnames.erase(std::unique(surnames.begin(), surnames.end()), surnames.end());
    // -2 means not looked at yet, -1 means without a similar surname, and 0 or more is a group
    // number.
    std::vector<int32_t> group(surnames.size(), -2);
    const auto similarTo = [&](size_t i) {
        std::vector<size_t> similar;
        for (size_t j = 0; j < surnames.size(); ++j) {
            // The comparison is strict: a similarity equal to the threshold does not count. A
            // surname is compared with itself too, which is why fewer than two hits means that it
            // stands alone.
            if (LevenshteinSimilarity(surnames[i], surnames[j]) > threshold)
                similar.push_back(j);
        }
        return similar;
    };
    int32_t number = 0;
    // With JONES, SMITH, SMITHE and SMYTH at 0.88, JONES finds only itself and gets -1. SMITH
    // finds the other two, so all three get 0, and going through the queue adds nothing more. The
    // result is one group.
    for (size_t i = 0; i < surnames.size(); ++i) {
        if (group[i] != -2)
            continue;
        const std::vector<size_t> similar = similarTo(i);
        if (similar.size() < 2) {
            group[i] = -1;
            continue;
        }
        std::deque<size_t> queue;
        for (const size_t j : similar) {
            group[j] = number;
            if (j != i)
                queue.push_back(j);
        }
        // Spreads the group outwards: surnames similar to a queued one join it even if they are
        // unlike the one that started it.
        while (!queue.empty()) {
            const std::vector<size_t> around = similarTo(queue.front());
            if (around.size() >= 2) {
                for (const size_t j : around) {
                    // This test has to come before the assignment below. The other way round, a
                    // surname just reached would no longer be -2 and its own neighbours would
                    // never be visited.
                    if (group[j] == -2)
                        queue.push_back(j);
                    if (group[j] < 0)
                        group[j] = number;
                }
            }
            queue.pop_front();
        }
        // Counted up only for real groups, so the numbers have no gaps and the final value equals
        // the number of groups.
        ++number;
    }
    std::map<int32_t, std::set<std::string>> byGroup;
    for (size_t i = 0; i < surnames.size(); ++i) {
        if (group[i] >= 0)
            byGroup[group[i]].insert(surnames[i]);
    }
    // Turned round so that the members are the key. No surname is in two groups, so no entry can
    // overwrite another.
    std::map<std::set<std::string>, int32_t> result;
    for (const auto& [number, members] : byGroup)
        result[members] = number;
    return result;
}

TEST(SurnameGrouping, PrunedGroupingEqualsTheFullComparison)
{
    std::mt19937 random(2024);
    // Few letters and short lengths make close and even equal surnames frequent; evenly spread
    // names would hardly ever form groups. Small letters are mixed in with the capitals.
    const std::string alphabet = "AEIMNRSTabe";
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<size_t> length(1, 9);
    // Covers the ends of the range, where a shortcut that skips comparisons is most likely to go
    // wrong, as well as thresholds in between.
    for (const double threshold : {0.0, 0.5, 0.7, 0.8, 0.88, 0.9, 0.95, 1.0}) {
        for (int round = 0; round < 4; ++round) {
            std::vector<GenName> names;
            std::vector<std::string> surnames;
            for (RecordId id = 1; id <= 150; ++id) {
                std::string surname(length(random), ' ');
                for (char& c : surname)
                    c = alphabet[letter(random)];
                surnames.push_back(surname);
                names.push_back(Name(id, surname));
            }
            NameInfoList list;
            const int count = GroupSimilarSurnames(Pointers(names), &list, threshold);
            std::map<std::set<std::string>, int32_t> pruned;
            for (const auto& [number, members] : Groups(list))
                pruned[members] = number;
            const auto naive = NaiveGroups(surnames, threshold);
            // The maps hold both members and numbers, so a group that is right but numbered
            // differently fails too.
            ASSERT_EQ(pruned, naive) << "threshold " << threshold;
            ASSERT_EQ(count, static_cast<int>(naive.size()));
        }
    }
}

// Stored texts that trim to one surname, blanks, case and accent variants
// and null records, in random order: the same entries, records and order
// as gathering an entry per record, sorting and merging.
TEST(SurnameGrouping, DistinctSurnamesEqualThePlainGathering)
{
    const std::vector<std::string> texts = {"SMITH", " SMITH", "SMITH ",       "Smith",
                                            "",      "   ",    "\xC3\x89MILE", "\xC3\x89MILE ",
                                            "Zed",   "a",      "\t",           "JONES"};
    std::mt19937 random(7);
    // The upper bound is one past the last text on purpose. That extra value selects a made-up
    // surname from the id, so id 7 gives "SM1".
    std::uniform_int_distribution<size_t> pick(0, texts.size());
    for (int round = 0; round < 20; ++round) {
        std::vector<GenName> names;
        for (RecordId id = 1; id <= 60; ++id) {
            const size_t i = pick(random);
            names.push_back(Name(id, i < texts.size() ? texts[i] : "SM" + std::to_string(id % 3)));
        }
        std::vector<const GenName*> pointers = Pointers(names);
        // Puts one null record at index round, from the very front in the first round to index 19
        // in the last.
        pointers.insert(pointers.begin() + round, nullptr);
        NameInfoList fast;
        NameInfoList plain;
        GatherDistinctSurnames(pointers, fast);
        GatherDistinctSurnamesPlain(pointers, plain);
        ASSERT_EQ(fast.size(), plain.size());
        for (size_t i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(fast[i].Surname, plain[i].Surname);
            // Compares addresses, not contents: both ways must pick the very same record to stand
            // for the surname, although several records carry equal text.
            EXPECT_EQ(fast[i].Name, plain[i].Name) << fast[i].Surname;
            EXPECT_EQ(fast[i].SameSurname, plain[i].SameSurname) << fast[i].Surname;
        }
    }
}

} // namespace
} // namespace kestrin
