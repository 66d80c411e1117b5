#include "reports/framework/digests.h"

#include "model/code_tables.h"
#include "model/display_texts.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace kestrin {

namespace {

// Display orders by fact type code. Together the two personal lists hold
// each of the 41 personal codes once, the two family lists each of the 15
// family codes.
constexpr std::array<int32_t, 6> VitalOrder = {5, 11, 1, 17, 16, 7};
constexpr std::array<int32_t, 35> OtherPersonalOrder = {
    9,  0,  34, 6, 2,  3,  4,  12, 13, 14, 15, 21, 18, 22, 29, 19, 30, 23,
    20, 25, 27, 8, 28, 35, 37, 31, 26, 10, 33, 24, 38, 36, 40, 32, 39};
constexpr std::array<int32_t, 11> UnionOrder = {5, 7, 9, 8, 10, 12, 6, 0, 11, 4, 3};
constexpr std::array<int32_t, 4> OtherFamilyOrder = {1, 14, 2, 13};
constexpr int32_t UnionType = 12;

uint16_t FactTextOptions(uint16_t base, uint8_t flags)
{
    uint16_t options = base;
    if (flags & digest_flags::UnderlineType)
        options |= fact_options::UnderlineLabel;
    if (flags & digest_flags::BoldType)
        options |= fact_options::BoldLabel;
    return options;
}

std::string_view Separator(int outputKind, uint8_t flags)
{
    if (!(flags & digest_flags::LineEach))
        return " ";
    if (outputKind == MarkupRtf)
        return "\\line\n";
    if (outputKind == MarkupHtml)
        return "<br>\n";
    return "\n";
}

// The owner's facts in stored order.
std::vector<const GenFact*> OwnerFacts(const FACTMULTIMAP& facts, RecordId ownerId)
{
    std::vector<const GenFact*> owned;
    for (const auto& [key, fact] : facts.Range(ownerId))
        owned.push_back(&fact);
    return owned;
}

// The facts type by type in the order's sequence, facts of one type in
// stored order, or by date when byDate.
std::string DigestInOrder(const FACTMULTIMAP& facts, RecordId ownerId, int outputKind,
                          uint8_t flags, std::span<const int32_t> order, bool byDate)
{
    const std::vector<const GenFact*> owned = OwnerFacts(facts, ownerId);
    if (owned.empty())
        return {};
    const uint16_t options = FactTextOptions(fact_options::Label | fact_options::DateFirst, flags);
    const std::string_view separator = Separator(outputKind, flags);
    std::string text;
    std::vector<const GenFact*> ofType;
    for (const int32_t type : order) {
        ofType.clear();
        for (const GenFact* fact : owned) {
            if (fact->Type == type)
                ofType.push_back(fact);
        }
        if (byDate) {
            std::stable_sort(ofType.begin(), ofType.end(), [](const GenFact* a, const GenFact* b) {
                return CompareFactsByDate(a, b) < 0;
            });
        }
        for (const GenFact* fact : ofType) {
            text += FormatFactText(*fact, outputKind, options);
            text += separator;
        }
    }
    return text;
}

} // namespace

std::string DigestPersonVitalFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenPerson* person)
{
    if (person == nullptr)
        return {};
    return DigestInOrder(facts, person->ID, outputKind, flags, VitalOrder, false);
}

std::string DigestPersonOtherFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenPerson* person)
{
    if (person == nullptr)
        return {};
    return DigestInOrder(facts, person->ID, outputKind, flags, OtherPersonalOrder, true);
}

// Family facts carry the family-fact flag from the store, so their texts
// take the family fact type names.
std::string DigestFamilyUnionFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenFamily* family)
{
    if (family == nullptr)
        return {};
    if (!(flags & digest_flags::MarriageOnly))
        return DigestInOrder(facts, family->ID, outputKind, flags, UnionOrder, false);
    const uint16_t options = FactTextOptions(fact_options::Label | fact_options::DateFirst, flags);
    const std::string_view separator = Separator(outputKind, flags);
    std::string text;
    for (const GenFact* fact : OwnerFacts(facts, family->ID)) {
        if (fact->Type == codes::FamilyMarriage || fact->Type == UnionType) {
            text += FormatFactText(*fact, outputKind, options);
            text += separator;
        }
    }
    return text;
}

std::string DigestFamilyOtherFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenFamily* family)
{
    if (family == nullptr)
        return {};
    return DigestInOrder(facts, family->ID, outputKind, flags, OtherFamilyOrder, false);
}

std::string DigestFactPair(int outputKind, uint8_t flags, const GenFact* first,
                           const GenFact* second)
{
    if (first == nullptr || second == nullptr)
        return {};
    const uint16_t base = FactTextOptions(
        fact_options::Label | fact_options::DateFirst | fact_options::NoDetail, flags);
    const std::string_view separator = Separator(outputKind, flags);
    std::string text;
    for (const GenFact* fact : {first, second}) {
        if (fact->Date.StartDate.Year == 0)
            continue;
        uint16_t options = base;
        if (fact->Date.Flags & GenDate::SubstituteFlag)
            options |= fact_options::NoPlace;
        text += FormatFactText(*fact, outputKind, options);
        text += separator;
    }
    return text;
}

int CompareFactsByDate(const GenFact* a, const GenFact* b)
{
    const int64_t sortA = a == nullptr ? 0 : a->Date.GetSortValue();
    const int64_t sortB = b == nullptr ? 0 : b->Date.GetSortValue();
    // Widened: sort values far apart must not overflow the difference.
    return sortA < sortB ? -1 : (sortA > sortB ? 1 : 0);
}

} // namespace kestrin
