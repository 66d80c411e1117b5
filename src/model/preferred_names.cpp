/*
 * Fills a table from person id to name in one pass, as an array or a hash map depending on how
 * high the ids run.
 */
#include "model/preferred_names.h"

#include <iterator>

namespace kestrin {

PreferredNames::PreferredNames(const NAMEMULTIMAP& names)
{
    if (names.empty())
        return;
    const size_t highest = std::prev(names.end())->first;
    // With 100 names the array is used up to id 1424.
    const bool dense = highest <= 4 * names.size() + 1024;
    if (dense)
        byPerson_.assign(highest + 1, nullptr);
    for (const auto& [personId, name] : names) {
        const GenName*& slot = dense ? byPerson_[personId] : sparse_[personId];
        if (slot == nullptr || (!slot->IsPreferred && name.IsPreferred))
            slot = &name;
    }
}

} // namespace kestrin
