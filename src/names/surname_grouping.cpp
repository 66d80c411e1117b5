#include "names/surname_grouping.h"

#include "names/code_points.h"
#include "names/levenshtein.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <map>
#include <new>

namespace kestrin {

namespace {

constexpr int32_t NotGrouped = -2;
constexpr int32_t NoSimilarSurname = -1;

// The surnames in the form the similarity compares them, with what the
// pruning needs to reject most pairs without computing a distance.
struct SurnameKey {
    std::u32string Letters; // a-z upper-cased
    uint64_t CharacterMask = 0;
};

// The surname grouping compares every surname with every other in the
// worst case. Two facts keep that affordable: the distance is at least the
// length difference, and at least the number of characters one surname has
// and the other lacks; so for each pair of lengths the threshold gives the
// largest distance that still counts as similar, and most pairs are rejected
// before any distance is computed, the rest by a distance that stops at that
// bound.
class SimilarSurnameFinder {
public:
    SimilarSurnameFinder(const NameInfoList& list, double threshold)
    {
        keys.reserve(list.size());
        size_t longest = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            SurnameKey key;
            key.Letters = ToCodePoints(list[i].Surname);
            for (char32_t& c : key.Letters) {
                c = AsciiUpper(c);
                key.CharacterMask |= uint64_t{1} << (c % 64);
            }
            longest = std::max(longest, key.Letters.size());
            byLength[key.Letters.size()].push_back(i);
            keys.push_back(std::move(key));
        }
        maxDistanceByTotal.assign(2 * longest + 1, -1);
        for (size_t total = 1; total < maxDistanceByTotal.size(); ++total)
            maxDistanceByTotal[total] = LargestSimilarDistance(total, threshold);
    }

    // Every entry, this one included, whose similarity with entry index is
    // strictly greater than the threshold.
    std::vector<size_t> FindSimilarSurnames(size_t index) const
    {
        std::vector<size_t> similar;
        const SurnameKey& key = keys[index];
        const size_t length = key.Letters.size();
        for (const auto& [otherLength, members] : byLength) {
            const long bound = maxDistanceByTotal[length + otherLength];
            if (bound < 0)
                continue;
            const auto maxDistance = static_cast<size_t>(bound);
            const size_t difference = length > otherLength ? length - otherLength : otherLength - length;
            if (difference > maxDistance)
                continue;
            for (const size_t other : members) {
                const SurnameKey& otherKey = keys[other];
                const auto onlyHere = static_cast<size_t>(std::popcount(key.CharacterMask & ~otherKey.CharacterMask));
                const auto onlyThere = static_cast<size_t>(std::popcount(otherKey.CharacterMask & ~key.CharacterMask));
                if (std::max(onlyHere, onlyThere) > maxDistance)
                    continue;
                if (BoundedLevenshteinDistance(key.Letters, otherKey.Letters, maxDistance) <= maxDistance)
                    similar.push_back(other);
            }
        }
        return similar;
    }

private:
    // The largest distance whose ratio is still above the threshold, by the
    // very expression the similarity uses; -1 when not even equal texts are.
    static long LargestSimilarDistance(size_t total, double threshold)
    {
        if (!(LevenshteinRatio(total, 0) > threshold))
            return -1;
        size_t distance = 0;
        while (distance < total && LevenshteinRatio(total, distance + 1) > threshold)
            ++distance;
        return static_cast<long>(distance);
    }

    std::vector<SurnameKey> keys;
    std::map<size_t, std::vector<size_t>> byLength;
    std::vector<long> maxDistanceByTotal; // index: sum of the two lengths
};

void GatherSurnames(const std::vector<const GenName*>& names, NameInfoList& list)
{
    for (const GenName* name : names) {
        if (name == nullptr)
            continue;
        const std::u32string surname = ToCodePoints(name->Surname);
        const std::u32string_view trimmed = TrimCodePoints(surname);
        if (trimmed.empty())
            continue;
        NameInfo info;
        info.Name = name;
        info.Surname = ToUtf8(trimmed);
        list.push_back(std::move(info));
    }
}

void SortBySurname(NameInfoList& list)
{
    // Byte order; stable so that a surname's records keep their order.
    std::stable_sort(list.begin(), list.end(),
                     [](const NameInfo& a, const NameInfo& b) { return a.Surname < b.Surname; });
}

void MergeIdenticalSurnames(NameInfoList& list)
{
    NameInfoList merged;
    merged.reserve(list.size());
    for (NameInfo& info : list) {
        if (!merged.empty() && merged.back().Surname == info.Surname) {
            NameInfo& first = merged.back();
            first.SameSurname.push_back(info.Name);
            first.SameSurname.insert(first.SameSurname.end(), info.SameSurname.begin(), info.SameSurname.end());
            continue;
        }
        merged.push_back(std::move(info));
    }
    list = std::move(merged);
}

void ExpandSurnameGroup(NameInfoList& list, const SimilarSurnameFinder& finder, size_t head, int32_t& number)
{
    const std::vector<size_t> similar = finder.FindSimilarSurnames(head);
    if (similar.size() < 2) {
        list[head].Group = NoSimilarSurname;
        return;
    }
    std::deque<size_t> queue;
    for (const size_t index : similar) {
        list[index].Group = number;
        if (index != head)
            queue.push_back(index);
    }
    while (!queue.empty()) {
        const size_t q = queue.front();
        const std::vector<size_t> around = finder.FindSimilarSurnames(q);
        if (around.size() >= 2) {
            for (const size_t index : around) {
                const int32_t group = list[index].Group;
                if (group == NotGrouped || group == NoSimilarSurname) {
                    list[index].Group = number;
                    if (group == NotGrouped)
                        queue.push_back(index);
                }
            }
        }
        queue.pop_front();
    }
    ++number;
}

void NumberSurnameGroups(NameInfoList& list, double threshold)
{
    if (list.size() < 2) {
        for (NameInfo& info : list)
            info.Group = NoSimilarSurname;
        return;
    }
    const SimilarSurnameFinder finder(list, threshold);
    int32_t number = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Group == NotGrouped)
            ExpandSurnameGroup(list, finder, i, number);
    }
}

} // namespace

int GroupSimilarSurnames(const std::vector<const GenName*>& names, NameInfoList* list, double threshold)
{
    if (list == nullptr)
        return 0;
    FreeNameInfoList(*list);
    try {
        GatherSurnames(names, *list);
        SortBySurname(*list);
        MergeIdenticalSurnames(*list);
        NumberSurnameGroups(*list, threshold);
    } catch (const std::bad_alloc&) {
        FreeNameInfoList(*list);
        return 0;
    }
    std::stable_sort(list->begin(), list->end(),
                     [](const NameInfo& a, const NameInfo& b) { return a.Group < b.Group; });
    const auto firstGrouped = std::find_if(list->begin(), list->end(),
                                           [](const NameInfo& info) { return info.Group >= 0; });
    list->erase(list->begin(), firstGrouped);
    return list->empty() ? 0 : list->back().Group + 1;
}

void FreeNameInfoList(NameInfoList& list)
{
    list.clear();
    list.shrink_to_fit();
}

} // namespace kestrin
