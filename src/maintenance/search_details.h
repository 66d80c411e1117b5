#pragma once

// The RTF fragment that describes one search result: in the search
// window's details pane (owners coloured by sex) and in the results report
// (owners uncoloured, with their ids). Bold labels, values escaped, lines
// ended by "\line".

#include "model/display_texts.h"
#include "model/record_store.h"

#include <string>

namespace kestrin {

enum class SearchDetailsUse { Pane, Report };

// The fragment of a record of a result kind (GenSearch::Kind); empty for a
// kind that has none or no record. Names show the ids as the display
// settings do.
std::string SearchResultDetails(const RecordStore& store, const RecordRef& record, int resultKind,
                                SearchDetailsUse use, const DisplaySettings& display);

// The same for a record as the store holds it; the result kind names its kind.
template <class T>
std::string SearchResultDetails(const RecordStore& store, const T* record, int resultKind,
                                SearchDetailsUse use, const DisplaySettings& display)
{
    return SearchResultDetails(store, RecordRef(GoToKind(resultKind), record), resultKind, use,
                               display);
}

} // namespace kestrin
