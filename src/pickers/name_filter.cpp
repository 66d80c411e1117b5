/*
 * Filters names by surname pattern, similarity, sound or full-name patterns, judging each distinct
 * text once instead of once per name. NameTextIndex numbers the distinct surnames and given names,
 * Evaluate works out a byte of bits for each number, and Passes combines the two bytes a name's
 * keys point to. CompileFilter has to run first with the same kind, because the matching reads the
 * patterns and code it leaves behind. ApplyNameFilter drives a whole change of filter through a
 * rebuild callback and falls back to the full list on an error.
 */
#include "pickers/name_filter.h"

#include "names/jaro_winkler.h"
#include "names/metaphone.h"
#include "text/formatter.h"
#include "text/str_utils.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr uint8_t MainBit = 0x1; // kinds 1 to 3, or the any-part pattern
constexpr uint8_t PartBit = 0x2; // the surname or given-name pattern of kind 4

} // namespace

// ---- NameTextIndex ----------------------------------------------------------

uint32_t NameTextIndex::Intern(std::string_view text, std::vector<std::string_view>& texts,
                               std::unordered_map<std::string_view, uint32_t>& numbers)
{
    // A new text takes the next index in texts, a known one keeps its number: Lee, Orr, Lee give
    // 0, 1, 0. Map keys and list entries are views, so the names' strings must stay alive and
    // unchanged until Clear.
    auto [it, added] = numbers.try_emplace(text, static_cast<uint32_t>(texts.size()));
    if (added)
        texts.push_back(text);
    return it->second;
}

NameTextIndex::NameKeys NameTextIndex::Add(const GenName* name)
{
    if (name == nullptr)
        return {};
    return {Intern(name->Surname, surnames, surnameNumbers),
            Intern(name->Given, givenNames, givenNumbers)};
}

// Numbering restarts at 0 afterwards, so keys handed out earlier, and verdicts worked out from
// them, no longer fit the index.
void NameTextIndex::Clear()
{
    surnames.clear();
    givenNames.clear();
    surnameNumbers.clear();
    givenNumbers.clear();
}

// ---- Verdicts ---------------------------------------------------------------

bool NameFilterVerdicts::Passes(NameTextIndex::NameKeys keys) const
{
    // Tested before any lookup: NoName is not an index into the table, and for ShowAllNames
    // Evaluate leaves the tables empty.
    if (keys.Surname == NameTextIndex::NoName || Kind == ShowAllNames)
        return true;
    const uint8_t s = Surname[keys.Surname];
    if (Kind != FullNameMatches)
        return (s & MainBit) != 0;
    const uint8_t g = Given[keys.Given];
    bool result = true;
    // A hit in either name is enough here. Without one the part patterns below can still let the
    // name through; the false result counts only when there are none. With no pattern at all,
    // result stays true and the name passes.
    if (AnyPart) {
        if ((s & MainBit) != 0 || (g & MainBit) != 0)
            return true;
        result = false;
    }
    // With both part patterns, both must hit: surname bits 2 and given bits 0 fail, 2 and 2 pass.
    if (SurnamePart && GivenPart)
        return (s & PartBit) != 0 && (g & PartBit) != 0;
    if (SurnamePart)
        return (s & PartBit) != 0;
    if (GivenPart)
        return (g & PartBit) != 0;
    return result;
}

// ---- PickListNameFilter -----------------------------------------------------

bool PickListNameFilter::CompileFilter(std::string_view filterText, std::string& errorText,
                                       int& errorOffset, int kind)
{
    errorOffset = 0;
    // Matches keeps an error until it is cleared here, and Evaluate gives up as soon as it sees
    // one, so a leftover would spoil the next filter.
    matchError.clear();
    switch (kind) {
    case SurnameMatches:
        return regExp1.Compile(filterText, errorText, errorOffset);
    case FullNameMatches: {
        const NameSearchPatterns patterns =
            BuildNameSearchPatterns(PrepareNameSearchExpression(filterText));
        AnyPartPattern = patterns.WholeName;
        SurnamePattern = patterns.Surname;
        GivenPattern = patterns.GivenNames;
        // The first pattern that fails stops the chain, so the error text and offset are those of
        // that pattern.
        return regExp1.Compile(AnyPartPattern, errorText, errorOffset) &&
               regExpSurn.Compile(SurnamePattern, errorText, errorOffset) &&
               regExpGivn.Compile(GivenPattern, errorText, errorOffset);
    }
    case SurnameSoundsLike:
        // An empty text clears the code and succeeds, instead of reaching Metaphone and being
        // reported as an error.
        if (filterText.empty()) {
            soundsLikeCode.clear();
            return true;
        }
        // A text without letters keeps the code of the last good text.
        if (!Metaphone(filterText, soundsLikeCode, true)) {
            errorText = FormatStr(TextTable::Err, "ERR_PAT_METAPHONE_STR");
            return false;
        }
        return true;
    // SurnameSimilar lands here too: it has nothing to compile, as SurnameBits reads
    // SimilarFilterText directly.
    default:
        return true;
    }
}

bool PickListNameFilter::Matches(const CaselessPattern& pattern, std::string_view text) const
{
    std::string error;
    switch (pattern.Search(text, error)) {
    case CaselessPattern::Result::Match:
        return true;
    case CaselessPattern::Result::NoMatch:
        return false;
    case CaselessPattern::Result::Error:
        // Only the first error is kept. The false returned looks like a plain mismatch, so callers
        // must check matchError to tell the two apart.
        if (matchError.empty())
            matchError = error;
        return false;
    }
    return false;
}

uint8_t PickListNameFilter::SurnameBits(std::string_view surname, int kind) const
{
    switch (kind) {
    case SurnameMatches:
        return Matches(regExp1, surname) ? MainBit : 0;
    case SurnameSimilar:
        // An empty filter text lets every surname pass without being compared.
        return SimilarFilterText.empty() ||
                       JaroWinklerMatch(surname, SimilarFilterText, SimilarThreshold)
                   ? MainBit
                   : 0;
    case SurnameSoundsLike:
        return MetaphoneMatchesCode(surname, soundsLikeCode) ? MainBit : 0;
    case FullNameMatches: {
        uint8_t bits = 0;
        // The pattern text is tested first so that an absent pattern sets no bit. A surname that
        // hits both patterns gets 3.
        if (!AnyPartPattern.empty() && Matches(regExp1, surname))
            bits |= MainBit;
        if (!SurnamePattern.empty() && Matches(regExpSurn, surname))
            bits |= PartBit;
        return bits;
    }
    default:
        return MainBit;
    }
}

uint8_t PickListNameFilter::GivenBits(std::string_view given) const
{
    uint8_t bits = 0;
    if (!AnyPartPattern.empty() && Matches(regExp1, given))
        bits |= MainBit;
    if (!GivenPattern.empty() && Matches(regExpGivn, given))
        bits |= PartBit;
    return bits;
}

bool PickListNameFilter::NamePassesFilter(const GenName* name, int kind) const
{
    if (name == nullptr || kind == ShowAllNames)
        return true;
    // Builds one-entry tables and asks Passes with keys 0 and 0, so a single name follows the same
    // rules as a whole list.
    NameFilterVerdicts verdicts;
    verdicts.Kind = kind;
    verdicts.AnyPart = !AnyPartPattern.empty();
    verdicts.SurnamePart = !SurnamePattern.empty();
    verdicts.GivenPart = !GivenPattern.empty();
    verdicts.Surname.push_back(SurnameBits(name->Surname, kind));
    verdicts.Given.push_back(kind == FullNameMatches ? GivenBits(name->Given) : 0);
    return verdicts.Passes({0, 0});
}

bool PickListNameFilter::Evaluate(const NameTextIndex& index, int kind,
                                  NameFilterVerdicts& verdicts) const
{
    verdicts = NameFilterVerdicts{};
    verdicts.Kind = kind;
    // An unknown kind is treated as ShowAllNames. The tables stay empty, which is fine because
    // Passes returns before reading them.
    if (kind < SurnameMatches || kind >= FilterKindCount) {
        verdicts.Kind = ShowAllNames;
        return true;
    }
    // The pattern texts survive a change to another kind, so the flags are masked to keep old
    // full-name patterns out.
    const bool fullName = kind == FullNameMatches;
    verdicts.AnyPart = fullName && !AnyPartPattern.empty();
    verdicts.SurnamePart = fullName && !SurnamePattern.empty();
    verdicts.GivenPart = fullName && !GivenPattern.empty();
    verdicts.Surname.reserve(index.Surnames().size());
    for (std::string_view surname : index.Surnames()) {
        verdicts.Surname.push_back(SurnameBits(surname, kind));
        // Stopping here leaves the tables shorter than the index, so after a false return the
        // verdicts must not be given to Passes.
        if (!matchError.empty())
            return false;
    }
    // Sized for every given name even when none is judged, because Passes reads this table for
    // each full-name check.
    verdicts.Given.assign(index.GivenNames().size(), 0);
    if (verdicts.AnyPart || verdicts.GivenPart) {
        for (size_t i = 0; i < index.GivenNames().size(); ++i) {
            verdicts.Given[i] = GivenBits(index.GivenNames()[i]);
            if (!matchError.empty())
                return false;
        }
    }
    return true;
}

void PickListNameFilter::SetMatchLimits(uint32_t matchLimit, uint32_t depthLimit)
{
    regExp1.SetLimits(matchLimit, depthLimit);
    regExpSurn.SetLimits(matchLimit, depthLimit);
    regExpGivn.SetLimits(matchLimit, depthLimit);
}

// ---- Apply ------------------------------------------------------------------

std::string FilterIndicatorText(bool filtered, size_t rows, size_t total)
{
    return FormatStr(TextTable::Msg, filtered ? "MSG_FILTEREDNAMES" : "MSG_ALLNAMES") + " - " +
           FormatStr(TextTable::Msg, "MSG_NUMBERMATCHES", static_cast<int>(rows),
                     static_cast<int>(total));
}

int FilterKindForApply(int chosen, std::string_view filterText)
{
    const int kind = std::clamp(chosen, 0, FilterKindCount - 1);
    // Spaces and tabs alone don't count as typed. Any other text turns ShowAllNames into a
    // full-name search, so typing without choosing a kind still filters.
    const bool typed = filterText.find_first_not_of(" \t") != std::string_view::npos;
    return kind == ShowAllNames && typed ? FullNameMatches : kind;
}

FilterApplyResult ApplyNameFilter(PickListNameFilter& filter, std::string_view filterText, int kind,
                                  const std::function<size_t(int kind)>& rebuild, size_t total)
{
    FilterApplyResult result;
    // Has to be set before rebuild runs, since CompileFilter doesn't store the text for the
    // similarity kind.
    filter.SimilarFilterText.assign(filterText);
    std::string errorText;
    int errorOffset = 0;
    const bool compiled = filter.CompileFilter(filterText, errorText, errorOffset, kind);
    if (!compiled) {
        result.ErrorText = FormatStr(TextTable::Err, "ERR_PAT_REGEXSURN_STR") + errorText;
        // The offset is given only for this kind, where the typed text itself is compiled.
        // Full-name patterns are built from it, so their offsets need not match what was typed.
        if (kind == SurnameMatches)
            result.ErrorText += FormatStr(TextTable::Err, "ERR_PAT_REGEXCHRPOS_STR", errorOffset);
    }
    if (compiled) {
        result.Rows = rebuild(kind);
        result.Filtered = kind != ShowAllNames;
        // A pattern that broke the matcher's limits counts like one that did
        // not compile: the box says so and the whole list is shown.
        if (!filter.MatchError().empty()) {
            // Match errors show up only once rebuild has searched the names, hence the check after
            // it and a second rebuild, whose count replaces the first.
            result.ErrorText =
                FormatStr(TextTable::Err, "ERR_PAT_REGEXSURN_STR") + filter.MatchError();
            result.Filtered = false;
            result.Rows = rebuild(ShowAllNames);
        }
    } else {
        result.Rows = rebuild(ShowAllNames);
    }
    result.IndicatorText = FilterIndicatorText(result.Filtered, result.Rows, total);
    return result;
}

} // namespace kestrin
