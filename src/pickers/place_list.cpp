/*
 * Turns the Place texts of a store's facts into rows and works on those rows. One path builds the
 * trimmed, optionally filtered places list. The other collects the exact stored texts, joins the
 * similar ones into groups and drops the rest for the merge list. Rows carry pointers to the
 * store's facts, so they are usable only while those facts stay in place. Grouping runs cheap
 * tests first (lengths, then character counts) and measures a real edit distance only for pairs
 * that pass; transitive joins then become group numbers.
 */
#include "pickers/place_list.h"

#include "model/database.h"
#include "model/progress.h"
#include "names/levenshtein.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace kestrin {

namespace {

// Both list builders ask this first, so text left in the Place of a marked fact neither makes a
// row nor joins a chain.
bool TakesPlace(const GenFact& fact)
{
    return (fact.Flags & NoPlaceFactFlag) == 0;
}

// The text without the characters 0 to 32 at either end, as Trim.
std::string_view TrimView(std::string_view text)
{
    // The result points into the caller's text and lives no longer than it. For a blank text first
    // runs up to last and the view is empty.
    size_t first = 0;
    size_t last = text.size();
    // Without the cast, bytes from 128 up would be negative where char is signed and would be cut
    // off as blanks, damaging UTF-8 letters at the ends.
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

} // namespace

bool CompilePlaceFilter(PlaceFilter& filter, int mode, std::string_view pattern)
{
    filter.Mode = mode;
    // The filter object can be reused, so the error of an earlier attempt is cleared even when the
    // new mode compiles nothing.
    filter.ErrorText.clear();
    filter.ErrorOffset = 0;
    if (mode != PlaceMatches)
        return true;
    return filter.Pattern.Compile(pattern, filter.ErrorText, filter.ErrorOffset);
}

std::vector<PlaceRow> BuildPlaceList(const RecordStore& store, const PlaceFilter* filter)
{
    // Mode and compile state are both checked: a pattern left over from an earlier compile has no
    // effect in another mode, and without a compiled pattern each place is kept.
    const bool filtering =
        filter != nullptr && filter->Mode == PlaceMatches && filter->Pattern.IsCompiled();
    // Stands in the map for a text the pattern did not match, so later facts with that text are
    // skipped without another search.
    constexpr size_t Rejected = SIZE_MAX;
    std::vector<PlaceRow> rows;
    // Keys are views into the facts' own texts, which stay put while the
    // list is built: no text is copied for a place seen before.
    std::unordered_map<std::string_view, size_t> rowOf;
    std::string errorText;
    const auto visit = [&](const FACTMULTIMAP& facts) {
        for (const auto& [owner, fact] : facts) {
            if (!TakesPlace(fact))
                continue;
            const std::string_view text = TrimView(fact.Place);
            if (text.empty())
                continue;
            // The index stored is the one the new row will get if it is pushed below.
            auto [it, added] = rowOf.try_emplace(text, rows.size());
            if (added) {
                if (filtering &&
                    filter->Pattern.Search(text, errorText) != CaselessPattern::Result::Match) {
                    // No row is pushed here, so the index just stored must go. If it was 3, the
                    // next accepted text would also become row 3 and would collect the facts of
                    // the rejected one.
                    it->second = Rejected;
                    continue;
                }
                rows.push_back({std::string(text), {}, -1});
            }
            if (it->second != Rejected)
                rows[it->second].Chain.push_back(&fact);
        }
    };
    visit(store.PersonalFacts);
    visit(store.FamilyFacts);
    // Sorting waits until both containers are read, because rowOf holds row indexes that a sort
    // makes wrong. The byte comparison leaves no ties between the distinct texts, so the order is
    // fully determined.
    std::sort(rows.begin(), rows.end(), [](const PlaceRow& a, const PlaceRow& b) {
        const int c = CompareText(a.Text, b.Text);
        return c != 0 ? c < 0 : a.Text < b.Text;
    });
    return rows;
}

std::vector<size_t> FilterPlaceRows(const std::vector<PlaceRow>& rows, const PlaceFilter& filter)
{
    const bool filtering = filter.Mode == PlaceMatches && filter.Pattern.IsCompiled();
    std::vector<size_t> kept;
    kept.reserve(rows.size());
    std::string errorText;
    // Positions are collected in ascending order, so the kept rows stay in the order of the list.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!filtering ||
            filter.Pattern.Search(rows[i].Text, errorText) == CaselessPattern::Result::Match)
            kept.push_back(i);
    return kept;
}

std::string PlaceCountLabel(size_t count)
{
    // Only 1 takes the singular; 0 gives the plural form.
    return std::to_string(count) + " " +
           ToLowerText(GetGeneralStr(count == 1 ? "STR_PLACE" : "STR_PLACE_PLURAL"));
}

std::string PlaceFilterErrorText(const PlaceFilter& filter)
{
    // The error text is outside input: it is appended, never formatted.
    return GetErrStr("ERR_PAT_REGEXPLACE_STR") + filter.ErrorText +
           FormatStr(TextTable::Err, "ERR_PAT_REGEXCHRPOS_STR", filter.ErrorOffset);
}

bool ApplyPlaceText(Database& database,
                    const std::vector<const std::vector<const GenFact*>*>& chains,
                    std::string_view text)
{
    const std::string place = Trim(text);
    if (place.empty())
        return false;
    // The scope opens after the check for an empty text, so a refused text starts no edit.
    EditScope scope(database);
    // Facts that already hold exactly this text are not edited; one holding it with outer blanks
    // is. A null chain is skipped, but the fact pointers inside a chain must be valid. The rows'
    // own Text copies are not updated here.
    for (const std::vector<const GenFact*>* chain : chains)
        if (chain != nullptr)
            for (const GenFact* fact : *chain)
                if (fact->Place != place)
                    scope.Edit(*fact).Place = place;
    return true;
}

// ---- Similar places ---------------------------------------------------------

double PlaceThresholdForTag(int tag)
{
    // A higher tag asks for closer texts. The tag is not a percentage: 100 still joins different
    // texts whose similarity is above 0.97. Tag 50 has no case of its own and takes the default.
    switch (tag) {
    case 0:
        return 0.81;
    case 25:
        return 0.86;
    case 75:
        return 0.93;
    case 100:
        return 0.97;
    default:
        return 0.89;
    }
}

std::vector<PlaceRow> CollectStoredPlaces(const RecordStore& store)
{
    std::vector<PlaceRow> rows;
    std::unordered_map<std::string_view, size_t> rowOf;
    const auto visit = [&](const FACTMULTIMAP& facts) {
        for (const auto& [owner, fact] : facts) {
            // Trimming only decides whether the text is blank. The key is the stored text, so
            // "Oslo" and " Oslo" become two rows that can then be merged.
            if (!TakesPlace(fact) || TrimView(fact.Place).empty())
                continue;
            auto [it, added] = rowOf.try_emplace(fact.Place, rows.size());
            // The -2 stays until NumberGroups overwrites it with -1 or a group number.
            if (added)
                rows.push_back({fact.Place, {}, -2});
            rows[it->second].Chain.push_back(&fact);
        }
    };
    visit(store.PersonalFacts);
    visit(store.FamilyFacts);
    // Byte order makes the later group numbers depend on the texts and not on the order of the
    // facts.
    std::sort(rows.begin(), rows.end(),
              [](const PlaceRow& a, const PlaceRow& b) { return a.Text < b.Text; });
    return rows;
}

namespace {

// Disjoint sets over the indexes 0 to n-1. An index that is its own parent is the root of its set,
// and each starts as a set of one.
struct Components
{
    std::vector<size_t> parent;
    explicit Components(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    size_t Find(size_t i)
    {
        // Each step also hangs i on its grandparent, which shortens the path for later calls; so
        // even a lookup changes the object.
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }
    void Join(size_t a, size_t b)
    {
        a = Find(a);
        b = Find(b);
        // The smaller root stays root, so a root is the smallest index of its set. After Join(2,
        // 5) and Join(5, 1) the root of all three is 1.
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
};

// Group numbers from the components: sets of two or more, numbered in the
// order of their first row.
void NumberGroups(std::vector<PlaceRow>& rows, Components& sets)
{
    // With the sets {0, 3}, {1} and {2, 4}, the rows 0 to 4 get the groups 0, -1, 1, 0, 1.
    std::vector<size_t> size(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i)
        ++size[sets.Find(i)];
    std::vector<int> number(rows.size(), -1);
    int next = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t root = sets.Find(i);
        if (size[root] < 2) {
            rows[i].Group = -1;
            continue;
        }
        if (number[root] < 0)
            number[root] = next++;
        rows[i].Group = number[root];
    }
}

std::u32string UpperChars(std::string_view text)
{
    // Only a to z are folded; other letters that differ in case still count as different
    // characters.
    std::u32string chars = ToChars(text);
    for (char32_t& c : chars)
        if (c >= U'a' && c <= U'z')
            c = c - U'a' + U'A';
    return chars;
}

// The largest distance that still gives a similarity above the threshold
// for two texts of this total length; -1 when none does.
long MaxDistanceAbove(size_t total, double threshold)
{
    // An estimate to start from: a total of 20 and a threshold of 0.89 give 2.2, cut to 2.
    // Rounding can put it off either way, so the loops below correct it with the same ratio test
    // that later decides on a pair.
    long d = static_cast<long>(static_cast<double>(total) * (1.0 - threshold));
    while (d >= 0 && !(LevenshteinRatio(total, static_cast<size_t>(d)) > threshold))
        --d;
    while (d + 1 <= static_cast<long>(total) &&
           LevenshteinRatio(total, static_cast<size_t>(d + 1)) > threshold)
        ++d;
    return d;
}

// Counts of characters in 32 buckets: the sum of the positive (or of the
// negative) differences of two texts' counts never exceeds their edit
// distance, which makes a cheap test before the real one.
using CharBag = std::array<uint8_t, 32>;

CharBag BagOf(const std::u32string& chars)
{
    CharBag bag{};
    for (char32_t c : chars) {
        // Different characters can share a bucket, and counts stop at 255. Both can only make two
        // bags look closer, so the bag distance remains a lower bound.
        uint8_t& slot = bag[c & 31u];
        if (slot < 255)
            ++slot;
    }
    return bag;
}

// The plain form of BagDistance, which the grouping test checks it against
// through the plain grouping.
[[maybe_unused]] size_t BagDistancePlain(const CharBag& a, const CharBag& b)
{
    // OSLO and OSLE differ by one O more and one E less: more is 1, less is 1, the result 1. The
    // larger sum is taken, not the total, because one replacement changes both.
    int more = 0;
    int less = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = int(a[i]) - int(b[i]);
        if (d > 0)
            more += d;
        else
            less -= d;
    }
    return static_cast<size_t>(std::max(more, less));
}

// Every pair of texts of similar length meets this test (200 million pairs
// for 20,000 texts), so it is done with SIMD where the machine has it: the
// saturated differences each way, summed by SAD.
size_t BagDistance(const CharBag& a, const CharBag& b)
{
#if defined(__SSE2__)
    // The 32 counts are handled as two halves of 16 bytes. The loads are the unaligned kind, since
    // a byte array promises no 16-byte alignment.
    const __m128i zero = _mm_setzero_si128();
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data()));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data() + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data()));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + 16));
    // Saturated subtraction turns negative differences into 0, so each direction needs its own
    // pass. SAD against zero then adds up each eight bytes into a 64-bit lane.
    const __m128i more = _mm_add_epi64(_mm_sad_epu8(_mm_subs_epu8(a0, b0), zero),
                                       _mm_sad_epu8(_mm_subs_epu8(a1, b1), zero));
    const __m128i less = _mm_add_epi64(_mm_sad_epu8(_mm_subs_epu8(b0, a0), zero),
                                       _mm_sad_epu8(_mm_subs_epu8(b1, a1), zero));
    // Adds the low and the high lane.
    const auto sum = [](__m128i x) {
        return static_cast<size_t>(_mm_cvtsi128_si64(x)) +
               static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(x, x)));
    };
    return std::max(sum(more), sum(less));
#else
    return BagDistancePlain(a, b);
#endif
}

// The distance (exact up to maxDistance) after dropping what both texts
// share at their start and end, which changes no edit distance and leaves
// the short middle parts to compare (place texts often share long endings).
size_t StrippedDistance(std::u32string_view a, std::u32string_view b, size_t maxDistance)
{
    // "YORK, ENGLAND" and "YORK ENGLAND" shrink to a comma and an empty text.
    while (!a.empty() && !b.empty() && a.front() == b.front()) {
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    while (!a.empty() && !b.empty() && a.back() == b.back()) {
        a.remove_suffix(1);
        b.remove_suffix(1);
    }
    const size_t longer = std::max(a.size(), b.size());
    const size_t shorter = std::min(a.size(), b.size());
    // The distance is at least the difference in length. The value returned means only "too far",
    // not the real distance.
    if (longer - shorter > maxDistance)
        return maxDistance + 1;
    return shorter <= 64 ? WordLevenshteinDistance(a, b)
                         : BoundedLevenshteinDistance(a, b, maxDistance);
}

} // namespace

bool GroupSimilarPlaces(std::vector<PlaceRow>& rows, double threshold, Progress* progress)
{
    const size_t n = rows.size();
    // The texts in order of length (position k holds row byLength[k]): a
    // text is compared with the longer ones only while the lengths alone
    // still allow a similarity above the threshold, and the arrays are
    // read in order.
    std::vector<std::u32string> upper(n);
    // Each text is converted once here, because it takes part in many comparisons.
    for (size_t i = 0; i < n; ++i)
        upper[i] = UpperChars(rows[i].Text);
    std::vector<size_t> byLength(n);
    std::iota(byLength.begin(), byLength.end(), size_t{0});
    std::stable_sort(byLength.begin(), byLength.end(),
                     [&](size_t a, size_t b) { return upper[a].size() < upper[b].size(); });
    std::vector<std::u32string> text(n);
    std::vector<CharBag> bags(n);
    std::vector<size_t> length(n);
    for (size_t k = 0; k < n; ++k) {
        // This empties upper, so the sort that reads its lengths must be finished.
        text[k] = std::move(upper[byLength[k]]);
        bags[k] = BagOf(text[k]);
        length[k] = text[k].size();
    }
    const size_t longest = n == 0 ? 0 : length.back();
    // Indexed by the summed length of a pair, which is at most twice the longest text.
    std::vector<long> maxDistanceOf(2 * longest + 1);
    maxDistanceOf[0] = -1;
    for (size_t total = 1; total < maxDistanceOf.size(); ++total)
        maxDistanceOf[total] = MaxDistanceAbove(total, threshold);

    const bool showing = progress != nullptr && n > 100;
    std::optional<ProgressRun> run;
    if (showing)
        run.emplace(*progress, FormatStr(TextTable::Msg, "MSG_GROUPINGBASIC", n),
                    static_cast<int>(n), true);
    Components sets(n);
    size_t end = 0;
    for (size_t k = 0; k < n; ++k) {
        if (showing) {
            progress->SetPosition(static_cast<int>(k));
            if (k % 64 == 0)
                progress->SetText(FormatStr(TextTable::Msg, "MSG_GROUPINGPRGRS", k, n));
            // An abort leaves before NumberGroups, so the rows keep the Group values they came
            // with.
            if (progress->Aborted())
                return false;
        }
        const size_t lk = length[k];
        // The similarity the lengths allow grows with the shorter text, so
        // the end of the candidates only moves forward.
        end = std::max(end, k + 1);
        // The difference in length is the smallest distance possible. It cannot wrap below zero,
        // because the lengths ascend and end is past k.
        while (end < n && LevenshteinRatio(lk + length[end], length[end] - lk) > threshold)
            ++end;
        for (size_t m = k + 1; m < end; ++m) {
            const long maxDistance = maxDistanceOf[lk + length[m]];
            // The negative case must be caught first: cast to size_t, -1 would become a huge limit
            // that lets every pair through.
            if (maxDistance < 0 || BagDistance(bags[k], bags[m]) > size_t(maxDistance))
                continue;
            // Already joined through other texts, so the costly distance could change nothing.
            // Joining is transitive: two texts may share a group without being similar to each
            // other.
            if (sets.Find(k) == sets.Find(m))
                continue;
            const size_t d = StrippedDistance(text[k], text[m], static_cast<size_t>(maxDistance));
            // The distance may lie above the limit, so the ratio still decides.
            if (LevenshteinRatio(lk + length[m], d) > threshold)
                sets.Join(k, m);
        }
    }
    // The sets so far hold positions in length order. They are carried over to row indexes;
    // otherwise the numbers would land on the wrong rows.
    Components byRow(n);
    for (size_t k = 0; k < n; ++k)
        byRow.Join(byLength[k], byLength[sets.Find(k)]);
    NumberGroups(rows, byRow);
    return true;
}

void GroupSimilarPlacesPlain(std::vector<PlaceRow>& rows, double threshold)
{
    Components sets(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (LevenshteinSimilarity(rows[i].Text, rows[j].Text) > threshold)
                sets.Join(i, j);
    NumberGroups(rows, sets);
}

std::vector<PlaceRow> BuildSimilarPlaceGroups(const RecordStore& store, double threshold,
                                              Progress* progress, int& groupCount)
{
    std::vector<PlaceRow> rows = CollectStoredPlaces(store);
    // Set before grouping, so an aborted run reports 0 groups along with its empty list.
    groupCount = 0;
    if (!GroupSimilarPlaces(rows, threshold, progress))
        return {};
    std::erase_if(rows, [](const PlaceRow& r) { return r.Group < 0; });
    SortMergeRows(rows, false);
    // Relies on the sort by group just above: the last row has the highest number, and numbers
    // have no gaps, so a last group of 4 means 5 groups.
    groupCount = rows.empty() ? 0 : rows.back().Group + 1;
    return rows;
}

void SortMergeRows(std::vector<PlaceRow>& rows, bool alphabetic)
{
    if (alphabetic)
        std::stable_sort(rows.begin(), rows.end(), [](const PlaceRow& a, const PlaceRow& b) {
            // Compares bytes, so capital A to Z come before small letters. Texts that differ only
            // in outer blanks compare equal and keep their previous order.
            return Trim(a.Text) < Trim(b.Text);
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const PlaceRow& a, const PlaceRow& b) { return a.Group < b.Group; });
}

std::string MergeCaption(size_t rowCount, int groupCount, bool alphabetic)
{
    if (alphabetic)
        return GetMsgStr("CAP_PLACEALPHA");
    // The counts are shown only from two groups up; alphabetic order has its own caption whatever
    // the counts.
    if (groupCount < 2)
        return GetMsgStr("CAP_PLACEBASIC");
    return FormatStr(TextTable::Msg, "CAP_PLACECOUNT", rowCount, groupCount);
}

std::vector<std::string> MergeOffers(const std::vector<const PlaceRow*>& selection)
{
    std::vector<std::string> offers;
    // The limit counts selected rows, not offers: a null row or one without facts uses up a place.
    // Equal texts are not removed.
    for (size_t i = 0; i < selection.size() && i < 20; ++i)
        if (selection[i] != nullptr && !selection[i]->Chain.empty())
            offers.push_back(selection[i]->Chain.front()->Place);
    return offers;
}

std::string LongestOffer(const std::vector<std::string>& offers)
{
    std::string longest;
    size_t longestChars = 0;
    for (const std::string& offer : offers) {
        const size_t chars = CharCount(offer);
        // Length is in characters, not bytes, and only a longer offer replaces the current one, so
        // the first wins a tie. No offers give an empty text.
        if (longest.empty() || chars > longestChars) {
            longest = offer;
            longestChars = chars;
        }
    }
    return longest;
}

} // namespace kestrin
