/*
 * Turns stored records into searchable text, tests that text and the record's date against a
 * user's criteria, and orders the hits for display. A result kind code selects both the record
 * type and the field mask, and the ticked fields are joined into one trimmed string. A matcher has
 * to be prepared before it can test anything: preparing splits and folds the terms or compiles the
 * pattern, and each test then reuses that work along with shared scratch buffers. Hits are sorted
 * through small keyed entries, which must give the same order as the direct comparison.
 */
#include "maintenance/search_criteria.h"

#include "model/code_tables.h"
#include "model/record_fields.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

namespace {

// Takes an unsigned char because the bytes of UTF-8 characters are 0x80 and above. As a signed
// char they would be negative, count as less than a blank and be cut off the ends of a text.
bool IsTrimmed(unsigned char c)
{
    return c <= ' ';
}

// Appends one blank and the field; the blank comes even for an empty field.
void AddField(std::string& text, std::string_view field)
{
    // Two blanks in a row mark an empty field, so "Smith", "" and "Jo" give " Smith  Jo" before
    // trimming. A pattern that spans fields has to allow for that.
    text += ' ';
    text += field;
}

// Trims both ends and may leave the argument moved from, so callers pass a local they no longer
// need.
std::string Finish(std::string& text)
{
    size_t first = 0;
    while (first < text.size() && IsTrimmed(static_cast<unsigned char>(text[first])))
        ++first;
    size_t last = text.size();
    while (last > first && IsTrimmed(static_cast<unsigned char>(text[last - 1])))
        --last;
    // A text with at least one added field begins with a blank, so it takes this branch. Only a
    // text to which nothing was added reaches the move below.
    if (first > 0 || last < text.size())
        return text.substr(first, last - first);
    return std::move(text);
}

const std::string& FactCodeLabel(const GenFact& fact)
{
    return fact.IsFamilyFact() ? FamilyFacts().Label(fact.Type) : PersonalFacts().Label(fact.Type);
}

// The user-defined code differs between the two fact families, so the code is compared only after
// the fact's own family is known.
bool HasUserDefinedType(const GenFact& fact)
{
    return fact.Type ==
           (fact.IsFamilyFact() ? codes::FamilyUserDefined : codes::PersonalUserDefined);
}

bool Ticked(uint32_t mask, RecordField field)
{
    return HasField(FieldList::Search, mask, field);
}

} // namespace

std::vector<std::string> SplitSearchTerms(std::string_view text)
{
    std::vector<std::string> terms;
    Tokenizer tokens(text, ", ");
    // An empty token marks the end, so the loop relies on the tokenizer passing over adjacent
    // delimiters. "Smith, Jones" has a comma and a blank together and must still give two terms.
    for (std::string term = tokens.NextToken(); !term.empty(); term = tokens.NextToken())
        terms.push_back(std::move(term));
    return terms;
}

// Personal and family variants share one index because they are the same record type and use the
// same mask. The -1 has to be tested before the value is used to index the masks.
int SearchKindOfResult(int resultKind)
{
    switch (resultKind) {
    case GenSearch::NameKind:
        return SearchNames;
    case GenSearch::PersonalFactKind:
    case GenSearch::FamilyFactKind:
        return SearchFacts;
    case GenSearch::NoteKind:
        return SearchNotes;
    case GenSearch::SourceKind:
        return SearchSources;
    case GenSearch::PersonalAttachKind:
    case GenSearch::FamilyAttachKind:
        return SearchAttachments;
    case GenSearch::HolderKind:
        return SearchRepositories;
    default:
        return -1;
    }
}

std::string SearchFileType(std::string_view fileinfo)
{
    size_t start = 0;
    // For "/x||JPEG|b" the first item is skipped for its slash and the second for being empty, and
    // "JPEG" is returned. After the last item start is one past the size, which ends the loop.
    while (start < fileinfo.size()) {
        size_t end = fileinfo.find('|', start);
        if (end == std::string_view::npos)
            end = fileinfo.size();
        const std::string_view item = fileinfo.substr(start, end - start);
        if (!item.empty() && item.front() != '/')
            return std::string(item);
        start = end + 1;
    }
    return {};
}

std::string SearchFileNamePart(std::string_view filename)
{
    // "C:\pics\a.jpg" gives "a.jpg" and "C:a.jpg" gives the same, since the colon counts as a
    // separator. A name ending in a separator gives an empty string.
    const size_t cut = filename.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? filename : filename.substr(cut + 1));
}

std::string BuildSearchText(const GenName& name, uint32_t mask)
{
    std::string text;
    if (Ticked(mask, RecordField::Surname))
        AddField(text, name.Surname);
    if (Ticked(mask, RecordField::Given))
        AddField(text, name.Given);
    if (Ticked(mask, RecordField::Familiar))
        AddField(text, name.Familiar);
    if (Ticked(mask, RecordField::TitleAndSuffix)) {
        AddField(text, name.Title);
        AddField(text, name.Suffix);
    }
    return Finish(text);
}

std::string BuildSearchText(const GenFact& fact, uint32_t mask)
{
    std::string text;
    const bool userType = HasUserDefinedType(fact);
    if (Ticked(mask, RecordField::FactType)) {
        // A user-defined fact is searched under its own type name. If that name is empty, the
        // label of the code stands in, so a ticked type still offers something to match.
        std::string userName = userType ? fact.GetUserType() : std::string();
        AddField(text, userName.empty() ? FactCodeLabel(fact) : userName);
    }
    if (Ticked(mask, RecordField::FactPlace))
        AddField(text, fact.Place);
    // A user-defined fact gets its detail through GetDetailText, not from the raw field, just as
    // its type name comes through GetUserType.
    if (Ticked(mask, RecordField::FactDetail))
        AddField(text, userType ? fact.GetDetailText() : fact.Detail);
    return Finish(text);
}

std::string BuildSearchText(const GenNote& note, uint32_t mask)
{
    std::string text;
    if (Ticked(mask, RecordField::NoteText))
        AddField(text, note.Detail);
    return Finish(text);
}

std::string BuildSearchText(const GenSource& source, uint32_t mask)
{
    std::string text;
    if (Ticked(mask, RecordField::SourceTitle))
        AddField(text, source.SourceTitle);
    if (Ticked(mask, RecordField::SourceLocation))
        AddField(text, source.SourceLocation);
    if (Ticked(mask, RecordField::SourceAuthor))
        AddField(text, source.SourceAuthor);
    if (Ticked(mask, RecordField::SourceText))
        AddField(text, source.Detail);
    return Finish(text);
}

std::string BuildSearchText(const GenAttach& attachment, uint32_t mask)
{
    std::string text;
    if (Ticked(mask, RecordField::FileType))
        AddField(text, SearchFileType(attachment.Fileinfo));
    if (Ticked(mask, RecordField::FileName))
        AddField(text, SearchFileNamePart(attachment.Filename));
    if (Ticked(mask, RecordField::AttachmentDetail))
        AddField(text, attachment.Detail);
    return Finish(text);
}

std::string BuildSearchText(const GenHolder& holder, uint32_t mask)
{
    std::string text;
    if (Ticked(mask, RecordField::HolderName))
        AddField(text, holder.Name);
    if (Ticked(mask, RecordField::HolderCode))
        AddField(text, holder.Abbreviation);
    // One tick covers all five address lines, and empty lines add only a blank. The contacts below
    // are grouped under a single tick in the same way.
    if (Ticked(mask, RecordField::HolderAddress)) {
        AddField(text, holder.AddressLine1);
        AddField(text, holder.AddressLine2);
        AddField(text, holder.AddressLine3);
        AddField(text, holder.AddressLine4);
        AddField(text, holder.AddressLine5);
    }
    if (Ticked(mask, RecordField::HolderContacts)) {
        AddField(text, holder.Phone);
        AddField(text, holder.Email);
        AddField(text, holder.URL);
    }
    if (Ticked(mask, RecordField::HolderMemo))
        AddField(text, holder.Detail);
    return Finish(text);
}

// The result kind decides the type the record is read as, so it must agree with the record
// actually held. An unknown kind is turned away before the masks are indexed.
std::string BuildSearchText(const RecordRef& record, int resultKind, const SearchMasks& masks)
{
    const int index = SearchKindOfResult(resultKind);
    if (!record || index < 0)
        return {};
    const uint32_t mask = masks[static_cast<size_t>(index)];
    switch (index) {
    case SearchNames:
        return BuildSearchText(*record.As<GenName>(), mask);
    case SearchFacts:
        return BuildSearchText(*record.As<GenFact>(), mask);
    case SearchNotes:
        return BuildSearchText(*record.As<GenNote>(), mask);
    case SearchSources:
        return BuildSearchText(*record.As<GenSource>(), mask);
    case SearchAttachments:
        return BuildSearchText(*record.As<GenAttach>(), mask);
    // Negative indexes have already returned, so only SearchRepositories is left for this branch.
    default:
        return BuildSearchText(*record.As<GenHolder>(), mask);
    }
}

// The pointer leads into the record itself and is good only as long as the record is. Null also
// stands for kinds without a date, which DatePasses lets through.
const GenDate* SearchRecordDate(const RecordRef& record, int resultKind)
{
    if (!record)
        return nullptr;
    switch (resultKind) {
    case GenSearch::NameKind:
        return &record.As<GenName>()->Date;
    case GenSearch::PersonalFactKind:
    case GenSearch::FamilyFactKind:
        return &record.As<GenFact>()->Date;
    case GenSearch::NoteKind:
        return &record.As<GenNote>()->Date;
    case GenSearch::SourceKind:
        return &record.As<GenSource>()->Date;
    default:
        return nullptr;
    }
}

// The output is cleared before the input is read, so text must not be a view of folded. Terms and
// record texts go through this same folding, which is what lets a plain find compare them.
void FoldSearchCase(std::string_view text, std::string& folded)
{
    folded.clear();
    // Only an estimate, because an upper-case character can take a different number of bytes from
    // its lower-case form.
    folded.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            folded += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : static_cast<char>(c);
            ++pos;
            continue;
        }
        // NextCodePoint moves pos past the whole character, so this branch has no increment of its
        // own.
        AppendUtf8(folded, ToUpperChar(NextCodePoint(text, pos)));
    }
}

bool SearchMatcher::Prepare(const SearchCriteria& criteria, std::string& errorText,
                            int& errorOffset)
{
    // Everything from an earlier call is dropped first. If the new pattern then fails to compile,
    // the wanted terms stay empty and MatchesText answers Fail without touching the pattern.
    withTerms_.clear();
    withoutTerms_.clear();
    foldedWith_.clear();
    foldedWithout_.clear();
    regex_ = criteria.RegularExpression;
    matchCase_ = criteria.MatchCase;
    if (regex_) {
        // The limits are set before compiling, so they are in place before the first search.
        pattern_.SetLimits(MatchLimit, DepthLimit, HeapLimitKib);
        if (!pattern_.Compile(criteria.WithText, errorText, errorOffset, matchCase_))
            return false;
    }
    dates_ = DateLimitCheck(criteria.DateLimit);
    // The terms are split in pattern mode too, where MatchesText looks only at whether there are
    // any. A pattern made of nothing but commas and blanks therefore matches no record.
    withTerms_ = SplitSearchTerms(criteria.WithText);
    if (!regex_)
        withoutTerms_ = SplitSearchTerms(criteria.WithoutText);
    // The folded lists are filled only for plain matching that ignores case. The originals are
    // kept beside them, unfolded, for WithTerms and WithoutTerms.
    if (!regex_ && !matchCase_) {
        for (const std::string& term : withTerms_) {
            FoldSearchCase(term, folded_);
            foldedWith_.push_back(folded_);
        }
        for (const std::string& term : withoutTerms_) {
            FoldSearchCase(term, folded_);
            foldedWithout_.push_back(folded_);
        }
    }
    return true;
}

// The term must come from the list that fits the mode: as typed when case counts, already folded
// when it does not. This is a substring test, so "SMITH" is found in "BLACKSMITH".
bool SearchMatcher::ContainsTerm(std::string_view text, std::string_view foldedText,
                                 std::string_view term) const
{
    return (matchCase_ ? text : foldedText).find(term) != std::string_view::npos;
}

// Although const, this writes the shared folding buffer and the failure fields, so one matcher
// must not be used by two threads at once. The failure is reset on every call and describes the
// latest text only.
SearchVerdict SearchMatcher::MatchesText(std::string_view text) const
{
    failure_ = CaselessPattern::Failure::None;
    if (text.empty() || withTerms_.empty())
        return SearchVerdict::Fail;
    if (regex_) {
        // Every term gives the pattern's answer; the unwanted terms are
        // not used with a pattern.
        switch (pattern_.Search(text, errorText_, &failure_)) {
        case CaselessPattern::Result::Match:
            return SearchVerdict::Pass;
        case CaselessPattern::Result::NoMatch:
            return SearchVerdict::Fail;
        case CaselessPattern::Result::Error:
            return SearchVerdict::Error;
        }
        return SearchVerdict::Fail;
    }
    std::string_view foldedText;
    if (!matchCase_) {
        FoldSearchCase(text, folded_);
        foldedText = folded_;
    }
    const auto& wanted = matchCase_ ? withTerms_ : foldedWith_;
    const auto& unwanted = matchCase_ ? withoutTerms_ : foldedWithout_;
    // One wanted term is enough, while a single unwanted term rejects. Wanting "smith jones"
    // without "john" passes "Ann Smith" and fails "John Smith".
    const bool found = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& term) {
        return ContainsTerm(text, foldedText, term);
    });
    if (!found)
        return SearchVerdict::Fail;
    for (const std::string& term : unwanted)
        if (ContainsTerm(text, foldedText, term))
            return SearchVerdict::Fail;
    return SearchVerdict::Pass;
}

bool SearchMatcher::DatePasses(const GenDate* date) const
{
    if (date == nullptr)
        return true;
    // Only a start limit rejects an unset date here. With just an end limit, or no limit, the
    // decision is left to Accepts.
    if (dates_.HasStartLimit() && !date->IsSet())
        return false;
    return dates_.Accepts(*date);
}

std::string DateLimitDisplayText(const GenDate& limit)
{
    if (!limit.IsSet())
        return {};
    std::string text = limit.GetText();
    constexpr int16_t before = 2;
    constexpr int16_t after = 3;
    if (limit.Type == GenDate::Range && limit.StartDate.Modifier == before &&
        limit.EndDate.Modifier == after) {
        const std::string joint = " " + ToUpperText(GetGeneralStr("STR_ALTERNATE")) + " ";
        // The search resumes after the inserted word, so a joint that itself contained " - " could
        // not be replaced over and over. The 3 is the length of " - ".
        for (size_t at = text.find(" - "); at != std::string::npos;
             at = text.find(" - ", at + joint.size()))
            text.replace(at, 3, joint);
    }
    return text;
}

int CompareSearchResults(const GenSearch& a, const GenSearch& b, int column, bool ascending)
{
    // Descending order swaps the operands instead of negating the result. Equal results still
    // compare as 0 and keep their order in a stable sort.
    const GenSearch& first = ascending ? a : b;
    const GenSearch& second = ascending ? b : a;
    switch (column) {
    case 0:
        return CompareText(first.Label, second.Label);
    case 1:
        return CompareText(first.Text, second.Text);
    case 2: {
        // Undated results go last whichever way the column is sorted.
        const bool aSet = a.Date.IsSet();
        const bool bSet = b.Date.IsSet();
        if (!aSet || !bSet)
            return aSet == bSet ? 0 : (aSet ? -1 : 1);
        const int32_t x = first.Date.SortValue;
        const int32_t y = second.Date.SortValue;
        // Compared rather than subtracted, since the difference of two 32-bit values can overflow.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        return 0;
    }
}

namespace {

// Puts every result in its sorted place with one move each, in place:
// order[i] is the position of the result that goes to position i.
void ApplyOrder(std::vector<GenSearch>& results, std::vector<uint32_t>& order)
{
    // Follows each cycle of the permutation, holding one result aside. With order {2, 0, 1}, A B C
    // becomes C A B: A is held, C goes to 0, B to 2, and A to 1. The order must be a true
    // permutation, or a cycle might never return to its start.
    for (uint32_t i = 0; i < order.size(); ++i) {
        if (order[i] == i)
            continue;
        GenSearch held = std::move(results[i]);
        uint32_t to = i;
        for (;;) {
            const uint32_t from = order[to];
            // Marks the place as done, so the outer loop does not walk the same cycle again.
            order[to] = to;
            if (from == i) {
                results[to] = std::move(held);
                break;
            }
            results[to] = std::move(results[from]);
            to = from;
        }
    }
}

// A sort entry: the first eight bytes of a result's key, big-endian so that
// comparing them as numbers compares the bytes, and the result's position.
struct SortEntry
{
    uint64_t Prefix = 0;
    uint32_t Position = 0;
};

// Sorts the entries by key, then position, so that equal results keep their
// order; the full keys are read only where the prefixes are equal.
template <typename CompareRest>
std::vector<uint32_t> SortedPositions(std::vector<SortEntry>& entries, bool ascending,
                                      CompareRest compareRest)
{
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        int r = a.Prefix == b.Prefix ? compareRest(a.Position, b.Position)
                                     : (a.Prefix < b.Prefix ? -1 : 1);
        if (!ascending)
            r = -r;
        // std::sort is not stable, so the position settles ties. It is compared after the sign
        // flip and therefore keeps equal results in their original order in descending sorts too.
        return r != 0 ? r < 0 : a.Position < b.Position;
    });
    std::vector<uint32_t> order;
    order.reserve(entries.size());
    for (const SortEntry& entry : entries)
        order.push_back(entry.Position);
    return order;
}

// Short keys are filled with zero bytes: "AB" gives 0x4142000000000000, which sorts before "ABC".
// Keys that differ only in such zeros get equal prefixes and are told apart by the full
// comparison.
uint64_t KeyPrefix(std::string_view key)
{
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

} // namespace

// A result list can hold millions of entries: sorting the entries themselves
// moves large records many times over and decodes both texts on every
// comparison, so the sort orders small entries made once per result and
// then moves every result once (several times quicker at a million people;
// SortSearchResultsPlain is the plain form it is checked against).
void SortSearchResults(std::vector<GenSearch>& results, int column, bool ascending)
{
    if (column < 0 || column > 2 || results.size() < 2)
        return;
    std::vector<SortEntry> entries(results.size());
    std::vector<uint32_t> order;
    if (column == 2) {
        // Undated results go last in both directions, so their key is the
        // largest whichever way the others are ordered.
        for (uint32_t i = 0; i < results.size(); ++i) {
            const GenDate& date = results[i].Date;
            // Descending order negates the date, so 9 and 5 become -9 and -5 and the later one
            // comes first. The value is widened before negating because the smallest 32-bit value
            // has no 32-bit negative.
            const int64_t value = !date.IsSet() ? INT64_MAX
                                  : ascending   ? date.SortValue
                                                : -static_cast<int64_t>(date.SortValue);
            // Flipping the top bit makes unsigned order follow signed order: -1 becomes
            // 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
            entries[i] = {static_cast<uint64_t>(value) ^ (uint64_t{1} << 63), i};
        }
        // Sorted as ascending in both cases because the keys already carry the direction;
        // reversing here would bring the undated results to the front. The prefix is the whole
        // key, so nothing remains to compare.
        order = SortedPositions(entries, true, [](uint32_t, uint32_t) { return 0; });
    } else {
        // All keys in one buffer: a million small strings would cost a
        // million allocations.
        std::string buffer;
        std::vector<uint32_t> starts;
        starts.reserve(results.size() + 1);
        for (uint32_t i = 0; i < results.size(); ++i) {
            const size_t start = buffer.size();
            starts.push_back(static_cast<uint32_t>(start));
            AppendTextSortKey(buffer, column == 0 ? results[i].Label : results[i].Text);
            entries[i] = {KeyPrefix(std::string_view(buffer).substr(start)), i};
        }
        // One extra offset closes the last key, so key i always runs from starts[i] to starts[i +
        // 1].
        starts.push_back(static_cast<uint32_t>(buffer.size()));
        // Taken only once the buffer is complete, since appending can move its storage and leave a
        // view dangling.
        const std::string_view all(buffer);
        order = SortedPositions(entries, ascending, [&](uint32_t a, uint32_t b) {
            const std::string_view x = all.substr(starts[a], starts[a + 1] - starts[a]);
            const std::string_view y = all.substr(starts[b], starts[b + 1] - starts[b]);
            const int r = x.compare(y);
            // string_view compares chars as unsigned bytes, which agrees with KeyPrefix. Reducing
            // the result to -1, 0 or 1 keeps the later negation from overflowing.
            return (r > 0) - (r < 0);
        });
    }
    ApplyOrder(results, order);
}

// An unknown column compares everything as equal, so the stable sort leaves the list as it was,
// matching the early return of the keyed sort.
void SortSearchResultsPlain(std::vector<GenSearch>& results, int column, bool ascending)
{
    std::stable_sort(results.begin(), results.end(), [&](const GenSearch& a, const GenSearch& b) {
        return CompareSearchResults(a, b, column, ascending) < 0;
    });
}

} // namespace kestrin
