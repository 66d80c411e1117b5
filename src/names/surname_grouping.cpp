#include "names/surname_grouping.h"

#include "model/record_store.h"
#include "names/code_points.h"
#include "names/levenshtein.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <new>
#include <string_view>
#include <unordered_map>

namespace kestrin {

namespace {

constexpr int32_t NotGrouped = -2;
constexpr int32_t NoSimilarSurname = -1;

// The surnames in the form the similarity compares them, with what the
// pruning needs to reject most pairs without computing a distance.
struct SurnameKey
{
    std::u32string Letters; // a-z upper-cased
    uint64_t CharacterMask = 0;
};

// The surname grouping compares every surname with every other in the
// worst case. For each pair of lengths the threshold gives the largest
// distance that still counts as similar, so candidates are found rather than
// scanned: two texts within distance k become equal after at most k
// deletions from each, so every surname is indexed under the hashes of its
// deletion variants (up to the largest distance any partner allows) and a
// query looks its own variants up. Surnames with too many variants (long
// ones, or a low threshold) are not indexed and are compared directly,
// after the cheap bounds: the length difference and the number of
// characters one text has and the other lacks. Every candidate is confirmed
// by a distance that stops at the bound, so the decisions are exactly those
// of the full similarity.
class SimilarSurnameFinder
{
  public:
    SimilarSurnameFinder(const NameInfoList& list, double threshold)
    {
        keys.reserve(list.size());
        size_t longest = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            SurnameKey key;
            key.Letters = ToChars(list[i].Surname);
            for (char32_t& c : key.Letters) {
                c = AsciiUpper(c);
                key.CharacterMask |= uint64_t{1} << (c % 64);
            }
            longest = std::max(longest, key.Letters.size());
            keys.push_back(std::move(key));
        }
        maxDistanceByTotal.assign(2 * longest + 1, -1);
        for (size_t total = 1; total < maxDistanceByTotal.size(); ++total)
            maxDistanceByTotal[total] = LargestSimilarDistance(total, threshold);

        std::vector<bool> lengthPresent(longest + 1, false);
        for (const SurnameKey& key : keys)
            lengthPresent[key.Letters.size()] = true;
        deletionDepth.assign(longest + 1, -1);
        for (size_t la = 0; la <= longest; ++la) {
            for (size_t lb = 0; lb <= longest; ++lb) {
                const long bound = lengthPresent[lb] ? maxDistanceByTotal[la + lb] : -1;
                const auto difference = static_cast<long>(la > lb ? la - lb : lb - la);
                if (bound >= difference)
                    deletionDepth[la] = std::max(deletionDepth[la], bound);
            }
        }
        BuildIndex();
        seenStamp.assign(keys.size(), 0);
    }

    // Every entry, this one included, whose similarity with entry index is
    // strictly greater than the threshold.
    std::vector<size_t> FindSimilarSurnames(size_t index) const
    {
        std::vector<size_t> similar;
        const SurnameKey& key = keys[index];
        if (deletionDepth[key.Letters.size()] < 0)
            return similar;
        ++stamp;
        const auto consider = [&](size_t other) {
            if (seenStamp[other] == stamp)
                return;
            seenStamp[other] = stamp;
            if (IsSimilar(key, keys[other]))
                similar.push_back(other);
        };
        if (indexed[index]) {
            const size_t length = key.Letters.size();
            ForEachDeletionVariant(
                key.Letters, static_cast<size_t>(deletionDepth[length]),
                [&](uint64_t hash, size_t deleted) {
                    const size_t bucket = hash >> bucketShift;
                    const auto bucketEnd = variantIndex.begin() + bucketStart[bucket + 1];
                    auto first = variantIndex.begin() + bucketStart[bucket];
                    while (first != bucketEnd && first->Hash < hash)
                        ++first;
                    for (; first != bucketEnd && first->Hash == hash; ++first) {
                        // Both sides may lose at most the pair's bound.
                        const size_t otherLength = length - deleted + first->Deleted;
                        const long bound = maxDistanceByTotal[length + otherLength];
                        if (bound >= 0 &&
                            static_cast<size_t>(bound) >= std::max<size_t>(deleted, first->Deleted))
                            consider(first->Entry);
                    }
                });
            for (const size_t other : unindexed)
                consider(other);
        } else {
            for (size_t other = 0; other < keys.size(); ++other)
                consider(other);
        }
        std::sort(similar.begin(), similar.end());
        return similar;
    }

  private:
    // More variants than this and a surname is compared directly instead.
    static constexpr size_t MaxVariants = 2000;

    struct Posting
    {
        uint64_t Hash;
        uint32_t Entry;
        uint32_t Deleted; // characters deleted from the entry's surname
    };

    bool IsSimilar(const SurnameKey& a, const SurnameKey& b) const
    {
        const size_t la = a.Letters.size();
        const size_t lb = b.Letters.size();
        const long bound = maxDistanceByTotal[la + lb];
        if (bound < 0)
            return false;
        const auto maxDistance = static_cast<size_t>(bound);
        if ((la > lb ? la - lb : lb - la) > maxDistance)
            return false;
        const auto onlyInA = static_cast<size_t>(std::popcount(a.CharacterMask & ~b.CharacterMask));
        const auto onlyInB = static_cast<size_t>(std::popcount(b.CharacterMask & ~a.CharacterMask));
        if (std::max(onlyInA, onlyInB) > maxDistance)
            return false;
        return BoundedLevenshteinDistance(a.Letters, b.Letters, maxDistance) <= maxDistance;
    }

    static size_t VariantCount(size_t length, size_t depth)
    {
        size_t count = 0;
        size_t choose = 1; // C(length, i)
        for (size_t i = 0; i <= depth && i <= length; ++i) {
            count += choose;
            if (count > MaxVariants)
                return count;
            choose = choose * (length - i) / (i + 1);
        }
        return count;
    }

    // Calls visit(hash, deleted) for every text made by deleting up to depth
    // characters (the same text may come more than once), hashing each
    // without building it.
    template <class Visit>
    static void ForEachDeletionVariant(const std::u32string& text, size_t depth, Visit&& visit)
    {
        std::vector<size_t> deleted; // positions, ascending
        const auto hashWithout = [&] {
            uint64_t hash = 1469598103934665603ULL;
            size_t skip = 0;
            for (size_t i = 0; i < text.size(); ++i) {
                if (skip < deleted.size() && deleted[skip] == i) {
                    ++skip;
                    continue;
                }
                hash ^= static_cast<uint64_t>(text[i]);
                hash *= 1099511628211ULL;
            }
            hash ^= static_cast<uint64_t>(text.size() - deleted.size()) << 56;
            // Spreads the bits: the index buckets by the top ones.
            hash ^= hash >> 33;
            hash *= 0xff51afd7ed558ccdULL;
            return hash ^ (hash >> 33);
        };
        const auto recurse = [&](auto& self, size_t from) -> void {
            visit(hashWithout(), deleted.size());
            if (deleted.size() == depth)
                return;
            for (size_t i = from; i < text.size(); ++i) {
                // Deleting any one of a run of equal characters gives the same
                // text; take the first of the run only.
                if (i > from && text[i] == text[i - 1])
                    continue;
                deleted.push_back(i);
                self(self, i + 1);
                deleted.pop_back();
            }
        };
        recurse(recurse, 0);
    }

    void BuildIndex()
    {
        indexed.assign(keys.size(), false);
        size_t expected = 0;
        for (const SurnameKey& key : keys) {
            const long depth = deletionDepth[key.Letters.size()];
            const size_t count =
                depth < 0 ? 0 : VariantCount(key.Letters.size(), static_cast<size_t>(depth));
            expected += count > MaxVariants ? 0 : count;
        }
        variantIndex.reserve(expected);
        for (size_t i = 0; i < keys.size(); ++i) {
            const long depth = deletionDepth[keys[i].Letters.size()];
            if (depth < 0)
                continue; // similar to nothing, not even itself
            if (VariantCount(keys[i].Letters.size(), static_cast<size_t>(depth)) > MaxVariants) {
                unindexed.push_back(i);
                continue;
            }
            indexed[i] = true;
            ForEachDeletionVariant(
                keys[i].Letters, static_cast<size_t>(depth), [&](uint64_t hash, size_t deleted) {
                    variantIndex.push_back(
                        Posting{hash, static_cast<uint32_t>(i), static_cast<uint32_t>(deleted)});
                });
        }
        std::sort(variantIndex.begin(), variantIndex.end(), [](const Posting& a, const Posting& b) {
            return a.Hash != b.Hash     ? a.Hash < b.Hash
                   : a.Entry != b.Entry ? a.Entry < b.Entry
                                        : a.Deleted < b.Deleted;
        });
        // One posting per text and entry, with the fewest deletions.
        variantIndex.erase(std::unique(variantIndex.begin(), variantIndex.end(),
                                       [](const Posting& a, const Posting& b) {
                                           return a.Hash == b.Hash && a.Entry == b.Entry;
                                       }),
                           variantIndex.end());
        // A directory by the top bits of the hash, about two postings per
        // bucket: a look-up costs one or two cache misses.
        int bits = 1;
        while (bits < 40 && (size_t{1} << bits) < variantIndex.size() / 2)
            ++bits;
        bucketShift = 64 - bits;
        bucketStart.assign((size_t{1} << bits) + 1, 0);
        size_t posting = 0;
        for (size_t bucket = 0; bucket < bucketStart.size(); ++bucket) {
            while (posting < variantIndex.size() &&
                   (variantIndex[posting].Hash >> bucketShift) < bucket)
                ++posting;
            bucketStart[bucket] = static_cast<uint32_t>(posting);
        }
        bucketStart.back() = static_cast<uint32_t>(variantIndex.size());
    }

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
    std::vector<long> maxDistanceByTotal; // index: sum of the two lengths
    std::vector<long> deletionDepth;      // index: length; the largest bound any partner allows
    std::vector<Posting> variantIndex;    // ordered by hash
    std::vector<uint32_t> bucketStart;    // first posting of each bucket, and the end
    int bucketShift = 63;
    std::vector<bool> indexed;
    std::vector<size_t> unindexed;
    mutable std::vector<uint64_t> seenStamp;
    mutable uint64_t stamp = 0;
};

void GatherSurnames(const std::vector<const GenName*>& names, NameInfoList& list)
{
    for (const GenName* name : names) {
        if (name == nullptr)
            continue;
        const std::u32string surname = ToChars(name->Surname);
        const std::u32string_view trimmed = TrimCodePoints(surname);
        if (trimmed.empty())
            continue;
        NameInfo info;
        info.Name = name;
        info.Surname = FromChars(trimmed);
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
            first.SameSurname.insert(first.SameSurname.end(), info.SameSurname.begin(),
                                     info.SameSurname.end());
            continue;
        }
        merged.push_back(std::move(info));
    }
    list = std::move(merged);
}

void ExpandSurnameGroup(NameInfoList& list, const SimilarSurnameFinder& finder, size_t head,
                        int32_t& number)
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

int GroupSimilarSurnames(const std::vector<const GenName*>& names, NameInfoList* list,
                         double threshold)
{
    if (list == nullptr)
        return 0;
    FreeNameInfoList(*list);
    try {
        GatherDistinctSurnames(names, *list);
        NumberSurnameGroups(*list, threshold);
    } catch (const std::bad_alloc&) {
        // Half-made groups must not pass for "no similar surnames": the run
        // that asked ends and tells the user where it catches the failure.
        FreeNameInfoList(*list);
        throw;
    }
    std::stable_sort(list->begin(), list->end(),
                     [](const NameInfo& a, const NameInfo& b) { return a.Group < b.Group; });
    const auto firstGrouped = std::find_if(list->begin(), list->end(),
                                           [](const NameInfo& info) { return info.Group >= 0; });
    list->erase(list->begin(), firstGrouped);
    return list->empty() ? 0 : list->back().Group + 1;
}

int GroupSimilarSurnames(const RecordStore& store, NameInfoList* list, double threshold)
{
    return GroupSimilarSurnamesOf(store.Names, list, threshold);
}

void GatherDistinctSurnamesPlain(const std::vector<const GenName*>& names, NameInfoList& list)
{
    list.clear();
    GatherSurnames(names, list);
    SortBySurname(list);
    MergeIdenticalSurnames(list);
}

void GatherDistinctSurnames(const std::vector<const GenName*>& names, NameInfoList& list)
{
    // A million records share a few thousand stored texts: sorting and
    // merging an entry per record was most of the audit's surname pass.
    constexpr uint32_t Blank = std::numeric_limits<uint32_t>::max();
    list.clear();
    std::unordered_map<std::string_view, uint32_t> byText;
    std::unordered_map<std::string, uint32_t> bySurname;
    for (const GenName* name : names) {
        if (name == nullptr)
            continue;
        auto [text, newText] = byText.try_emplace(name->Surname, Blank);
        if (newText) {
            const std::u32string surname = ToChars(name->Surname);
            const std::u32string_view trimmed = TrimCodePoints(surname);
            if (trimmed.empty())
                continue;
            std::string key = FromChars(trimmed);
            const auto [entry, newSurname] =
                bySurname.try_emplace(key, static_cast<uint32_t>(list.size()));
            text->second = entry->second;
            if (newSurname) {
                NameInfo info;
                info.Name = name;
                info.Surname = std::move(key);
                list.push_back(std::move(info));
                continue;
            }
        }
        if (text->second != Blank)
            list[text->second].SameSurname.push_back(name);
    }
    // The surnames differ, so any sort gives the byte order of the plain form.
    std::sort(list.begin(), list.end(),
              [](const NameInfo& a, const NameInfo& b) { return a.Surname < b.Surname; });
}

void FreeNameInfoList(NameInfoList& list)
{
    list.clear();
    list.shrink_to_fit();
}

} // namespace kestrin
