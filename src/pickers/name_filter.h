#pragma once

// The name filter of the people, family and name pick lists: five kinds of
// filter (all names, surname pattern, similar surname, surname sound, full
// name pattern), the test of one name record, and the apply sequence with
// its error box text and indicator text.
//
// A list of a million names is filtered by testing each distinct surname and
// given name once (NameTextIndex) and looking the verdicts up per row; the
// plain NamePassesFilter gives the same answer for one name.

#include "model/display_texts.h"
#include "model/records.h"
#include "text/caseless_pattern.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

enum FilterKind : int {
    ShowAllNames = 0,
    SurnameMatches = 1,
    SurnameSimilar = 2,
    SurnameSoundsLike = 3,
    FullNameMatches = 4,
};
inline constexpr int FilterKindCount = 5;

// The distinct surnames and given names of a set of name records; each row of
// a list keeps the two numbers of its name. The texts are borrowed from the
// records, which must not change while the index is used.
class NameTextIndex
{
  public:
    static constexpr uint32_t NoName = UINT32_MAX;

    struct NameKeys
    {
        uint32_t Surname = NoName;
        uint32_t Given = NoName;
    };

    NameKeys Add(const GenName* name);
    const std::vector<std::string_view>& Surnames() const { return surnames; }
    const std::vector<std::string_view>& GivenNames() const { return givenNames; }
    void Clear();

  private:
    static uint32_t Intern(std::string_view text, std::vector<std::string_view>& texts,
                           std::unordered_map<std::string_view, uint32_t>& numbers);
    std::vector<std::string_view> surnames;
    std::vector<std::string_view> givenNames;
    std::unordered_map<std::string_view, uint32_t> surnameNumbers;
    std::unordered_map<std::string_view, uint32_t> givenNumbers;
};

// What one filter says of each distinct text of an index.
struct NameFilterVerdicts
{
    int Kind = ShowAllNames;
    // Per surname: bit 0 passes kinds 1 to 3 or matches the any-part pattern
    // of kind 4; bit 1 matches the surname pattern of kind 4.
    std::vector<uint8_t> Surname;
    // Per given name: bit 0 matches the any-part pattern, bit 1 the given-name
    // pattern (kind 4 only).
    std::vector<uint8_t> Given;

    // The verdict for a row's name; a row without a name passes.
    bool Passes(NameTextIndex::NameKeys keys) const;
    bool AnyPart = false;
    bool SurnamePart = false;
    bool GivenPart = false;
};

class PickListNameFilter
{
  public:
    // The full-name filter's patterns of the last compile (kind 4).
    std::string AnyPartPattern;
    std::string SurnamePattern;
    std::string GivenPattern;
    // The filter text at the last apply; the reference of kind 2. Kept for
    // the program's run, one per picker.
    std::string SimilarFilterText;
    // Where kind 2 draws the line (the display settings').
    double SimilarThreshold = DefaultJaroWinklerThreshold;

    // Prepares the filter of a kind. False with the error text and the
    // character offset (0 when none) when it cannot be used.
    bool CompileFilter(std::string_view filterText, std::string& errorText, int& errorOffset,
                       int kind);

    // The plain test of one name record; a missing record passes. A pattern
    // that breaks the matcher's limits fails the name and leaves the
    // matcher's message in MatchError.
    bool NamePassesFilter(const GenName* name, int kind) const;

    // The verdicts for every distinct text of an index; false, with the
    // matcher's message in MatchError, when a pattern broke its limits.
    bool Evaluate(const NameTextIndex& index, int kind, NameFilterVerdicts& verdicts) const;

    const std::string& MatchError() const { return matchError; }
    // The sounds-like filter's code of the last good text (kind 3); an
    // empty code passes every name.
    const std::string& SoundsLikeCode() const { return soundsLikeCode; }
    void SetMatchLimits(uint32_t matchLimit, uint32_t depthLimit);

  private:
    uint8_t SurnameBits(std::string_view surname, int kind) const;
    uint8_t GivenBits(std::string_view given) const;
    bool Matches(const CaselessPattern& pattern, std::string_view text) const;

    CaselessPattern regExp1;    // kind 1, or the any-part pattern of kind 4
    CaselessPattern regExpSurn; // the surname pattern of kind 4
    CaselessPattern regExpGivn; // the given-name pattern of kind 4
    std::string soundsLikeCode;
    mutable std::string matchError;
};

// One apply of the filter, as the window carries it out.
struct FilterApplyResult
{
    bool Filtered = false; // the list shows the chosen kind, not all names
    std::string ErrorText; // the text of the error box; empty when none
    std::string IndicatorText;
    size_t Rows = 0;
};

// The apply sequence: keeps the text as the reference of kind 2, compiles,
// rebuilds the list through rebuild(kind) (which returns the number of rows
// and leaves them sorted) with the kind or, after an error, with kind 0, and
// forms the indicator text with the picker's total.
FilterApplyResult ApplyNameFilter(PickListNameFilter& filter, std::string_view filterText, int kind,
                                  const std::function<size_t(int kind)>& rebuild, size_t total);

// The kind the Apply Filter button applies: the chosen one, except that a
// text typed while "Show all names" is chosen is looked for as a full name
// (applying kind 0 would show every name again, as if the button did
// nothing).
int FilterKindForApply(int chosen, std::string_view filterText);

// "All names displayed - 5 of 9 entries" or "Filtered list displayed - ...".
std::string FilterIndicatorText(bool filtered, size_t rows, size_t total);

} // namespace kestrin
