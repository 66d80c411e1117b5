#pragma once

// The search of the whole store and the refinement of its results. A new
// search walks the ticked kinds in a fixed order (names; personal then
// family facts; notes; sources; personal then family attachments;
// repositories), each container in its own order, and makes one result per
// record that passes. A refinement tests the results again with the current
// criteria and keeps, in their order, those that still pass.

#include "maintenance/search_criteria.h"
#include "model/database.h"
#include "model/record_store.h"

#include <string>
#include <vector>

namespace kestrin {

enum class SearchStatus {
    Done,
    BadPattern,   // the pattern did not compile: ErrorText, ErrorOffset
    LimitReached, // the pattern reached a limit of steps, depth or memory
    OutOfMemory,
};

struct SearchOutcome
{
    SearchStatus Status = SearchStatus::Done;
    std::string ErrorText; // the matcher's message
    int ErrorOffset = 0;   // character of the pattern where compiling stopped
};

// Empties results and fills them from the store, naming people with the ids
// as the display settings show them. On any status but Done the list is
// empty.
SearchOutcome RunNewSearch(const RecordStore& store, const SearchCriteria& criteria,
                           const DisplaySettings& display, std::vector<GenSearch>& results);

// Keeps the results that pass the criteria now. Attachments and
// repositories carry no date and are never subject to the date limit. On
// any status but Done the results are as they were.
SearchOutcome RefineSearch(const RecordStore& store, const SearchCriteria& criteria,
                           std::vector<GenSearch>& results);

// The message a window shows for a status other than Done.
std::string SearchOutcomeMessage(const SearchOutcome& outcome);

// "1 item found", "7 items found".
std::string FoundCountText(size_t count);

// A result's record named by kind, owner, own id and place among its
// owner's records, so that a window can find it again later instead of
// keeping its address. Records kept by owners may share an id until the
// database is saved, so their place counts too; a window forgets a key when
// the store reports a removal or change among that owner's records.
struct SearchRecordKey
{
    int Kind = 0; // GenSearch::Kind; 0 none
    RecordId Owner = 0;
    RecordId Id = 0;
    size_t Ordinal = 0; // among the owner's records of the kind
    friend bool operator==(const SearchRecordKey&, const SearchRecordKey&) = default;
};
SearchRecordKey KeyOfSearchRecord(const RecordStore& store, const RecordRef& record,
                                  int resultKind);
// The stored record of a key; null when it is no longer there.
RecordRef FindSearchRecord(const RecordStore& store, const SearchRecordKey& key);
// True when a change notice may have moved or removed the record of a key.
bool SearchRecordMayHaveGone(const SearchRecordKey& key, const ChangeNotice& notice);

// The result a new search makes of one record (label, text and date).
GenSearch MakeSearchResult(const RecordStore& store, const RecordRef& record, int resultKind,
                           const DisplaySettings& display);

// The same for a record as the store holds it; the result kind names its kind.
template <class T>
SearchRecordKey KeyOfSearchRecord(const RecordStore& store, const T* record, int resultKind)
{
    return KeyOfSearchRecord(store, RecordRef(GoToKind(resultKind), record), resultKind);
}
template <class T>
GenSearch MakeSearchResult(const RecordStore& store, const T* record, int resultKind,
                           const DisplaySettings& display)
{
    return MakeSearchResult(store, RecordRef(GoToKind(resultKind), record), resultKind, display);
}

} // namespace kestrin
