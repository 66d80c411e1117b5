#pragma once

// The preferred name of every person at once, for a run that names many
// people in an order of its own (a report of every place or every fact of a
// kind): one pass over the names in place of a search of the name index for
// every row.

#include "model/record_store.h"
#include "model/records.h"

#include <unordered_map>
#include <vector>

namespace kestrin {

class PreferredNames
{
  public:
    // Reads the names as they are now; the table is for one run and is not
    // kept up to date with later changes.
    explicit PreferredNames(const NAMEMULTIMAP& names);

    // What GetPreferredName gives: the person's first preferred name, else
    // the first name, else null.
    const GenName* Of(RecordId personId) const
    {
        if (!sparse_.empty()) {
            const auto found = sparse_.find(personId);
            return found == sparse_.end() ? nullptr : found->second;
        }
        return personId < byPerson_.size() ? byPerson_[personId] : nullptr;
    }

  private:
    // By id while the ids are dense; ids far above the number of names
    // (2^31 and more after an import) would make that table gigabytes, so
    // they go into a map instead.
    std::vector<const GenName*> byPerson_;
    std::unordered_map<RecordId, const GenName*> sparse_;
};

} // namespace kestrin
