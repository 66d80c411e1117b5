#pragma once

// What a search of the whole store means: the record kinds and fields that
// take part, the text a record offers to the search, the wanted and
// unwanted terms, plain and regular-expression matching, the date limit and
// the order in which results are listed.

#include "model/date_checks.h"
#include "model/records.h"
#include "text/caseless_pattern.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The record kinds the user ticks, in the order the search walks them.
enum SearchKindIndex : int {
    SearchNames = 0,
    SearchFacts = 1,
    SearchNotes = 2,
    SearchSources = 3,
    SearchAttachments = 4,
    SearchRepositories = 5,
};
inline constexpr int SearchKindCount = 6;

// One mask per kind: bit n ticks field n of the kind (names: surname, given,
// familiar, title and suffix; facts: type, place, detail; notes: detail;
// sources: title, location, author, detail; attachments: file type, file
// name, detail; repositories: name, code, address, contacts, memo).
using SearchMasks = std::array<uint32_t, SearchKindCount>;
inline constexpr SearchMasks FullSearchMasks = {15, 7, 1, 15, 7, 31};
inline constexpr SearchMasks DefaultSearchMasks = {15, 7, 1, 13, 4, 29};

struct SearchCriteria
{
    uint32_t Kinds = 1; // bit i: kind index i takes part
    SearchMasks Masks = DefaultSearchMasks;
    bool RegularExpression = false;
    bool MatchCase = false;
    std::string WithText;    // wanted terms, or the pattern
    std::string WithoutText; // unwanted terms, plain text only
    GenDate DateLimit;       // unset: no limit

    bool HasKind(int index) const { return (Kinds >> index & 1u) != 0; }
};

// The terms of a text: runs of characters between commas and blanks, in
// order, duplicates kept; none for an empty or delimiter-only text.
std::vector<std::string> SplitSearchTerms(std::string_view text);

// The mask index (SearchKindIndex) of a result kind code; -1 for a code
// that is not a result kind.
int SearchKindOfResult(int resultKind);

// The file type the search sees in an attachment's file information: its
// first "|"-separated item that does not begin with "/".
std::string SearchFileType(std::string_view fileinfo);
// The part of a file name after its last backslash, slash or colon.
std::string SearchFileNamePart(std::string_view filename);

// The searchable text of a record: one blank and the text of each ticked
// field in mask order, then trimmed of blanks and control characters at
// both ends.
std::string BuildSearchText(const GenName& name, uint32_t mask);
std::string BuildSearchText(const GenFact& fact, uint32_t mask);
std::string BuildSearchText(const GenNote& note, uint32_t mask);
std::string BuildSearchText(const GenSource& source, uint32_t mask);
std::string BuildSearchText(const GenAttach& attachment, uint32_t mask);
std::string BuildSearchText(const GenHolder& holder, uint32_t mask);
// By result kind code (GenSearch::Kind); empty for an unknown code or no
// record.
std::string BuildSearchText(const RecordRef& record, int resultKind, const SearchMasks& masks);

// The date of a record that carries one (names, facts, notes, sources);
// null for attachments and repositories.
const GenDate* SearchRecordDate(const RecordRef& record, int resultKind);

// The same for a record as the store holds it; the result kind names its kind.
template <class T>
std::string BuildSearchText(const T* record, int resultKind, const SearchMasks& masks)
{
    return BuildSearchText(RecordRef(GoToKind(resultKind), record), resultKind, masks);
}
template <class T> const GenDate* SearchRecordDate(const T* record, int resultKind)
{
    return SearchRecordDate(RecordRef(GoToKind(resultKind), record), resultKind);
}

// Upper-cases a text character by character (Unicode simple mapping), with
// a fast path for ASCII runs.
void FoldSearchCase(std::string_view text, std::string& folded);

// The verdict of the text and date tests on one record.
enum class SearchVerdict { Pass, Fail, Error };

// Matches records against prepared criteria: the terms split, the pattern
// compiled once, the date limit worked out once.
class SearchMatcher
{
  public:
    // Steps, depth and memory one record's match may take: far more than a
    // sensible pattern needs on the longest note, far less than a hang.
    static constexpr uint32_t MatchLimit = 5000000;
    static constexpr uint32_t DepthLimit = 5000;
    static constexpr uint32_t HeapLimitKib = 64 * 1024;

    SearchMatcher() = default;
    SearchMatcher(const SearchMatcher&) = delete;
    SearchMatcher& operator=(const SearchMatcher&) = delete;

    // False for a pattern that does not compile: errorText holds the
    // matcher's message and errorOffset the character where it stopped.
    bool Prepare(const SearchCriteria& criteria, std::string& errorText, int& errorOffset);

    const std::vector<std::string>& WithTerms() const { return withTerms_; }
    const std::vector<std::string>& WithoutTerms() const { return withoutTerms_; }
    const DateLimitCheck& Dates() const { return dates_; }

    // The text part of the record test: some wanted term matches, no
    // unwanted term does. An empty text never matches. Error when the
    // pattern reached a limit; failure then says which.
    SearchVerdict MatchesText(std::string_view text) const;
    // The date part: null for a record that is not subject to it. With a
    // start limit an unset date fails.
    bool DatePasses(const GenDate* date) const;

    CaselessPattern::Failure LastFailure() const { return failure_; }
    const std::string& LastErrorText() const { return errorText_; }

  private:
    bool ContainsTerm(std::string_view text, std::string_view foldedText,
                      std::string_view term) const;

    bool regex_ = false;
    bool matchCase_ = false;
    std::vector<std::string> withTerms_;
    std::vector<std::string> withoutTerms_;
    std::vector<std::string> foldedWith_;
    std::vector<std::string> foldedWithout_;
    CaselessPattern pattern_;
    DateLimitCheck dates_{GenDate{}};
    mutable std::string folded_;
    mutable std::string errorText_;
    mutable CaselessPattern::Failure failure_ = CaselessPattern::Failure::None;
};

// The text of a date limit as the search shows it: its date text, with a
// range from Before one date to After another read as "start OR end";
// empty for an unset limit.
std::string DateLimitDisplayText(const GenDate& limit);

// The order of results when a list column is sorted: 0 by label, 1 by text
// (a-z folded, a text before its continuations), 2 by date with undated
// results last in both directions; any other column keeps all equal.
// Three-way: negative when a goes first.
int CompareSearchResults(const GenSearch& a, const GenSearch& b, int column, bool ascending);

// Sorts results by a column in that order, equal results keeping their
// order.
void SortSearchResults(std::vector<GenSearch>& results, int column, bool ascending);

// The same sort done directly with CompareSearchResults: the reference the
// keyed sort above is checked against.
void SortSearchResultsPlain(std::vector<GenSearch>& results, int column, bool ascending);

} // namespace kestrin
