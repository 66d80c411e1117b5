/*
 * Runs a search over the store, narrows an existing result list, and ties results to records that
 * may change later. A new search prepares one matcher, walks the containers of the ticked kinds,
 * tests the date and then the text built from the fields the masks select, and turns a record that
 * passes into a result with label, text and, for dated kinds, date. A refinement applies the same
 * tests to the results it is given. Results refer to stored records by address, so the key
 * functions turn such a reference into kind, owner, id and ordinal, find the record again, and
 * judge from a change notice whether the key may have gone stale.
 */
#include "maintenance/search_engine.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace kestrin {

namespace {

constexpr int ShortTextLength = 150;
constexpr int ShortTextLines = 99;

// Cuts control characters as well as blanks from the end: "ab \r\n" gives "ab", and a text of
// nothing but blanks gives an empty string.
std::string TrimEnd(std::string_view text)
{
    size_t last = text.size();
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, pass the
    // test, and take the end of an accented word with them.
    while (last > 0 && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(0, last));
}

// One line of about 150 characters: carriage returns dropped, line feeds
// as blanks.
std::string ShortenText(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c == '\r')
            continue;
        // With the carriage return dropped and the line feed replaced, a "\r\n" pair becomes one
        // blank, not two: "a\r\nb" gives "a b".
        line += c == '\n' ? ' ' : c;
    }
    return AbbreviateText(line, ShortTextLength, ShortTextLines);
}

std::string JoinedShortText(std::string_view first, std::string_view second)
{
    // The parts are trimmed before joining so that line ends after the first do not widen the gap
    // before the dash. The limit applies to the joined text, so a long first part leaves less room
    // for the second.
    return ShortenText(TrimEnd(first) + " - " + TrimEnd(second));
}

std::string FactLabel(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    // Family and personal facts have separate codes for a user-defined type, so the code is
    // compared with the one of the fact's own group. A user-defined fact with an empty type name
    // falls through to the label table.
    if (fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
        std::string userType = fact.GetUserType();
        if (!userType.empty())
            return userType;
    }
    return family ? FamilyFacts().Label(fact.Type) : PersonalFacts().Label(fact.Type);
}

std::string FamilyText(const RecordStore& store, RecordId familyId)
{
    return FormatFamilyName(store, familyId, MarkupPlain,
                            name_options::Familiar | name_options::TitleSuffix);
}

// The records of one container, each tested and, when it passes, listed.
template <class Map>
bool WalkContainer(const RecordStore& store, const Map& records, int resultKind,
                   const SearchMatcher& matcher, const SearchMasks& masks,
                   const DisplaySettings& display, std::vector<GenSearch>& results)
{
    // Personal and family facts are ticked as one kind, and so are the two sorts of attachments;
    // the masks are kept under that shared index, not under the result kind.
    const int index = SearchKindOfResult(resultKind);
    const uint32_t mask = masks[static_cast<size_t>(index)];
    // Relies on the order of the kind indexes: names, facts, notes and sources come up to
    // SearchSources, while attachments and repositories follow it and skip the date test. A new
    // kind has to be placed with this in mind.
    const bool dated = index <= SearchSources;
    for (const auto& entry : records) {
        const auto& record = entry.second;
        // The date is tested first because it spares building the search text of a record that is
        // out anyway.
        if (dated && !matcher.DatePasses(SearchRecordDate(&record, resultKind)))
            continue;
        switch (matcher.MatchesText(BuildSearchText(record, mask))) {
        case SearchVerdict::Pass:
            // The result keeps a reference to the record inside the container, not to a copy, so
            // it is good only as long as the record stays in the store.
            results.push_back(MakeSearchResult(store, &record, resultKind, display));
            break;
        case SearchVerdict::Fail:
            break;
        case SearchVerdict::Error:
            // Stops at the first matcher error and leaves the reason in the matcher, where
            // MatcherFailure reads it. Results already listed stay in the vector; RunNewSearch
            // clears them.
            return false;
        }
    }
    return true;
}

// Call it straight after a verdict of Error, since it reads the matcher's last failure. A failure
// other than lack of memory is reported as a limit reached.
SearchOutcome MatcherFailure(const SearchMatcher& matcher)
{
    SearchOutcome outcome;
    outcome.Status = matcher.LastFailure() == CaselessPattern::Failure::NoMemory
                         ? SearchStatus::OutOfMemory
                         : SearchStatus::LimitReached;
    outcome.ErrorText = matcher.LastErrorText();
    return outcome;
}

} // namespace

namespace {

// The map type picks the branch at compile time and the result kind picks the container within it.
// For facts and attachments a kind that is not the personal one yields the family container, so
// callers must have settled the kind first, as the case labels below do; that is also why they
// dereference the pointer untested.
template <class Map> const Map* OwnedMap(const RecordStore& store, int resultKind)
{
    if constexpr (std::is_same_v<Map, NAMEMULTIMAP>)
        return resultKind == GenSearch::NameKind ? &store.Names : nullptr;
    if constexpr (std::is_same_v<Map, FACTMULTIMAP>)
        return resultKind == GenSearch::PersonalFactKind ? &store.PersonalFacts
                                                         : &store.FamilyFacts;
    if constexpr (std::is_same_v<Map, ATTACHMULTIMAP>)
        return resultKind == GenSearch::PersonalAttachKind ? &store.PersonalAttachments
                                                           : &store.FamilyAttachments;
}

// Finds the place by walking the owner's records and counting: the third fact of owner 12 gets
// ordinal 2. A record that is not among them gives the empty key, kind 0.
template <class Map, class Record>
SearchRecordKey OwnedKey(const Map& records, const Record& record, int resultKind, RecordId owner)
{
    size_t ordinal = 0;
    for (const auto& entry : records.Range(owner)) {
        // Compares addresses, not ids, because two records of one owner may share an id. The
        // caller must therefore pass the stored record itself; a copy would never match.
        if (&entry.second == &record)
            return {resultKind, owner, record.ID, ordinal};
        ++ordinal;
    }
    return {};
}

// Goes to the key's ordinal and accepts the record there only if its id agrees too. If an earlier
// record of the owner was removed, the place holds another record or none, and the result is null
// unless the ids happen to be equal; the other places are not searched.
template <class Map> RecordRef FindOwned(const Map& records, const SearchRecordKey& key)
{
    size_t ordinal = 0;
    for (const auto& entry : records.Range(key.Owner)) {
        if (ordinal++ == key.Ordinal)
            return entry.second.ID == key.Id ? RecordRef(GoToKind(key.Kind), &entry.second)
                                             : RecordRef();
    }
    return {};
}

// Where the store reports changes of a key's record: its kind and the key
// of its container.
bool ChangeSpot(const SearchRecordKey& key, RecordKind& kind, RecordId& container)
{
    // Owned records are reported under their owner, so this value stands for the cases that return
    // at once. Notes, sources and repositories have no owner; they break out of the switch and get
    // their own id instead.
    container = key.Owner;
    switch (key.Kind) {
    case GenSearch::NameKind:
        kind = RecordKind::Name;
        return true;
    case GenSearch::PersonalFactKind:
        kind = RecordKind::PersonalFact;
        return true;
    case GenSearch::FamilyFactKind:
        kind = RecordKind::FamilyFact;
        return true;
    case GenSearch::PersonalAttachKind:
        kind = RecordKind::PersonalAttachment;
        return true;
    case GenSearch::FamilyAttachKind:
        kind = RecordKind::FamilyAttachment;
        return true;
    case GenSearch::NoteKind:
        kind = RecordKind::Note;
        break;
    case GenSearch::SourceKind:
        kind = RecordKind::Source;
        break;
    case GenSearch::HolderKind:
        kind = RecordKind::Repository;
        break;
    default:
        return false;
    }
    container = key.Id;
    return true;
}

} // namespace

SearchRecordKey KeyOfSearchRecord(const RecordStore& store, const RecordRef& record, int resultKind)
{
    // A null reference gives the empty key, which FindSearchRecord turns back into null.
    if (!record)
        return {};
    switch (resultKind) {
    case GenSearch::NameKind: {
        const auto& name = *record.As<GenName>();
        // The record's own PersonID says which range to walk, so it must agree with the key the
        // container holds the record under. The same goes for ReferenceID of facts and
        // attachments.
        return OwnedKey(store.Names, name, resultKind, name.PersonID);
    }
    case GenSearch::PersonalFactKind:
    case GenSearch::FamilyFactKind: {
        const auto& fact = *record.As<GenFact>();
        return OwnedKey(*OwnedMap<FACTMULTIMAP>(store, resultKind), fact, resultKind,
                        fact.ReferenceID);
    }
    case GenSearch::NoteKind:
        // Notes, sources and repositories are found by id alone, so owner and ordinal stay 0.
        return {resultKind, 0, record.As<GenNote>()->ID, 0};
    case GenSearch::SourceKind:
        return {resultKind, 0, record.As<GenSource>()->ID, 0};
    case GenSearch::PersonalAttachKind:
    case GenSearch::FamilyAttachKind: {
        const auto& attachment = *record.As<GenAttach>();
        return OwnedKey(*OwnedMap<ATTACHMULTIMAP>(store, resultKind), attachment, resultKind,
                        attachment.ReferenceID);
    }
    case GenSearch::HolderKind:
        return {resultKind, 0, record.As<GenHolder>()->ID, 0};
    default:
        return {};
    }
}

RecordRef FindSearchRecord(const RecordStore& store, const SearchRecordKey& key)
{
    switch (key.Kind) {
    case GenSearch::NameKind:
        return FindOwned(store.Names, key);
    case GenSearch::PersonalFactKind:
    case GenSearch::FamilyFactKind:
        return FindOwned(*OwnedMap<FACTMULTIMAP>(store, key.Kind), key);
    case GenSearch::NoteKind:
        return RecordRef(NoteRecord, store.Notes.Find(key.Id));
    case GenSearch::SourceKind:
        return RecordRef(SourceRecord, store.Sources.Find(key.Id));
    case GenSearch::PersonalAttachKind:
    case GenSearch::FamilyAttachKind:
        return FindOwned(*OwnedMap<ATTACHMULTIMAP>(store, key.Kind), key);
    case GenSearch::HolderKind:
        return RecordRef(RepositoryRecord, store.Repositories.Find(key.Id));
    default:
        return {};
    }
}

bool SearchRecordMayHaveGone(const SearchRecordKey& key, const ChangeNotice& notice)
{
    RecordKind kind{};
    RecordId container = 0;
    // Tested before the Everything flag: a key of no known kind names no record, so even a notice
    // about the whole store gives false.
    if (!ChangeSpot(key, kind, container))
        return false;
    if (notice.Everything)
        return true;
    return std::any_of(notice.Changes.begin(), notice.Changes.end(), [&](const RecordChange& c) {
        // For owned records a change anywhere in the owner's range counts, not just one to the
        // record itself: removing the first of three facts moves the other two down one ordinal.
        // Additions are not counted.
        return c.Kind == kind && c.Key == container && c.Change != ChangeKind::Added;
    });
}

// The result kind decides which type the reference is read as, so the two must agree. Attachments
// and repositories leave Date at its default, and an unknown kind gives a result with no label or
// text.
GenSearch MakeSearchResult(const RecordStore& store, const RecordRef& record, int resultKind,
                           const DisplaySettings& display)
{
    const uint16_t nameOptions = display.NameOptions(name_options::Default);
    GenSearch result;
    result.Record = record;
    result.Kind = resultKind;
    switch (resultKind) {
    case GenSearch::NameKind: {
        const auto& name = *record.As<GenName>();
        result.Label = GetGeneralStr("STR_NAME");
        result.Text = name.GetText(nameOptions);
        result.Date = name.Date;
        break;
    }
    case GenSearch::PersonalFactKind:
    case GenSearch::FamilyFactKind: {
        const auto& fact = *record.As<GenFact>();
        result.Label = FactLabel(fact);
        // ReferenceID is a person's id for a personal fact and a family's id for a family fact;
        // the result kind tells which.
        result.Text = resultKind == GenSearch::PersonalFactKind
                          ? GetPersonNameStyled(&store.Names, fact.ReferenceID, nameOptions)
                          : FamilyText(store, fact.ReferenceID);
        result.Date = fact.Date;
        break;
    }
    case GenSearch::NoteKind: {
        const auto& note = *record.As<GenNote>();
        result.Label = GetGeneralStr("STR_NOTE") + " " + std::to_string(note.ID);
        result.Text = ShortenText(TrimEnd(note.Detail));
        result.Date = note.Date;
        break;
    }
    case GenSearch::SourceKind: {
        const auto& source = *record.As<GenSource>();
        result.Label = GetGeneralStr("STR_SOURCE") + " " + std::to_string(source.ID);
        result.Text = JoinedShortText(source.SourceTitle, source.Detail);
        result.Date = source.Date;
        break;
    }
    case GenSearch::PersonalAttachKind: {
        const auto& attachment = *record.As<GenAttach>();
        result.Label = GetGeneralStr("STR_PERSATTCH");
        result.Text = GetPersonNameStyled(&store.Names, attachment.ReferenceID, nameOptions) +
                      " - " + SearchFileNamePart(attachment.Filename);
        break;
    }
    case GenSearch::FamilyAttachKind: {
        const auto& attachment = *record.As<GenAttach>();
        result.Label = GetGeneralStr("STR_FAMATTCH");
        result.Text = FamilyText(store, attachment.ReferenceID) + " - " +
                      SearchFileNamePart(attachment.Filename);
        break;
    }
    case GenSearch::HolderKind: {
        const auto& holder = *record.As<GenHolder>();
        result.Label = GetGeneralStr("STR_HOLDER");
        result.Text = JoinedShortText(holder.Name, holder.Detail);
        break;
    }
    default:
        break;
    }
    return result;
}

SearchOutcome RunNewSearch(const RecordStore& store, const SearchCriteria& criteria,
                           const DisplaySettings& display, std::vector<GenSearch>& results)
{
    // Emptied before the pattern is prepared, so that a bad pattern also leaves no results of an
    // earlier search behind.
    results.clear();
    SearchOutcome outcome;
    SearchMatcher matcher;
    if (!matcher.Prepare(criteria, outcome.ErrorText, outcome.ErrorOffset)) {
        outcome.Status = SearchStatus::BadPattern;
        return outcome;
    }
    const SearchMasks& masks = criteria.Masks;
    try {
        bool complete = true;
        // Once one container fails, complete stays false and the remaining calls do nothing. The
        // lambda is generic because the containers are of different types.
        auto walk = [&](int kindIndex, const auto& records, int resultKind) {
            if (complete && criteria.HasKind(kindIndex))
                complete =
                    WalkContainer(store, records, resultKind, matcher, masks, display, results);
        };
        // The order of these calls is the order of the result list.
        walk(SearchNames, store.Names, GenSearch::NameKind);
        walk(SearchFacts, store.PersonalFacts, GenSearch::PersonalFactKind);
        walk(SearchFacts, store.FamilyFacts, GenSearch::FamilyFactKind);
        walk(SearchNotes, store.Notes, GenSearch::NoteKind);
        walk(SearchSources, store.Sources, GenSearch::SourceKind);
        walk(SearchAttachments, store.PersonalAttachments, GenSearch::PersonalAttachKind);
        walk(SearchAttachments, store.FamilyAttachments, GenSearch::FamilyAttachKind);
        walk(SearchRepositories, store.Repositories, GenSearch::HolderKind);
        if (!complete) {
            results.clear();
            return MatcherFailure(matcher);
        }
    } catch (const std::bad_alloc&) {
        results.clear();
        // Clearing alone keeps the vector's capacity; this asks for the memory to be given back
        // while it is short.
        results.shrink_to_fit();
        outcome.Status = SearchStatus::OutOfMemory;
    }
    return outcome;
}

SearchOutcome RefineSearch(const RecordStore& store, const SearchCriteria& criteria,
                           std::vector<GenSearch>& results)
{
    (void)store;
    SearchOutcome outcome;
    SearchMatcher matcher;
    if (!matcher.Prepare(criteria, outcome.ErrorText, outcome.ErrorOffset)) {
        outcome.Status = SearchStatus::BadPattern;
        return outcome;
    }
    // Marked first and removed only when every result was tested, so a
    // limit reached half-way leaves the list as it was.
    try {
        // Starts as false, so a result skipped by the date test counts as dropped without further
        // marking.
        std::vector<bool> keep(results.size(), false);
        for (size_t i = 0; i < results.size(); ++i) {
            GenSearch& result = results[i];
            if (!matcher.DatePasses(SearchRecordDate(result.Record, result.Kind)))
                continue;
            const SearchVerdict verdict =
                matcher.MatchesText(BuildSearchText(result.Record, result.Kind, criteria.Masks));
            if (verdict == SearchVerdict::Error)
                return MatcherFailure(matcher);
            keep[i] = verdict == SearchVerdict::Pass;
        }
        // Closes the gaps in place and keeps the order. With results 0, 2 and 3 of four kept, 0
        // stays, 2 moves to place 1, 3 moves to place 2, and the resize cuts the list to three.
        size_t kept = 0;
        for (size_t i = 0; i < results.size(); ++i) {
            if (!keep[i])
                continue;
            results[i].Unmatched = false;
            // Until the first gap both indexes are equal, and moving a result onto itself could
            // empty its strings.
            if (kept != i)
                results[kept] = std::move(results[i]);
            ++kept;
        }
        results.resize(kept);
    } catch (const std::bad_alloc&) {
        outcome.Status = SearchStatus::OutOfMemory;
    }
    return outcome;
}

std::string SearchOutcomeMessage(const SearchOutcome& outcome)
{
    switch (outcome.Status) {
    case SearchStatus::Done:
        return {};
    case SearchStatus::BadPattern:
        // The offset goes into the message along with the text, so the user can see where in the
        // pattern compiling stopped. The fixed text stands in when the matcher gave none.
        return FormatStr(TextTable::Err, "ERR_PATREGEX_STR",
                         outcome.ErrorText.empty() ? std::string("<Unknown Error>")
                                                   : outcome.ErrorText,
                         outcome.ErrorOffset);
    case SearchStatus::LimitReached:
        return FormatStr(TextTable::Err, "ERR_PATREGEX_LIMIT_STR", outcome.ErrorText);
    case SearchStatus::OutOfMemory:
        return GetErrStr("ERR_SRCHITEMMEM_STR");
    }
    return {};
}

std::string FoundCountText(size_t count)
{
    // Zero takes the plural text, as does any count other than 1.
    return FormatStr(TextTable::Msg, count == 1 ? "MSG_FOUND_COUNT1" : "MSG_FOUND_COUNTS",
                     static_cast<int>(count));
}

} // namespace kestrin
