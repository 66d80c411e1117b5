#include "model/preferred_names.h"

#include <iterator>

namespace kestrin {

PreferredNames::PreferredNames(const NAMEMULTIMAP& names)
{
    if (names.empty())
        return;
    byPerson_.assign(size_t{std::prev(names.end())->first} + 1, nullptr);
    for (const auto& [personId, name] : names) {
        const GenName*& slot = byPerson_[personId];
        if (slot == nullptr || (!slot->IsPreferred && name.IsPreferred))
            slot = &name;
    }
}

} // namespace kestrin
