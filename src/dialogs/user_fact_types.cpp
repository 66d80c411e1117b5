/*
 * Gathers the user-defined type names from both fact containers through a set, which sorts them
 * and drops duplicates, and keeps the resulting list sorted as single names are added.
 */
#include "dialogs/user_fact_types.h"

#include "model/code_tables.h"

#include <algorithm>
#include <set>

namespace kestrin {

namespace {

void AddUserTypes(const FACTMULTIMAP& facts, int32_t userType, std::set<std::string>& names)
{
    for (const auto& [owner, fact] : facts) {
        if (fact.Type != userType)
            continue;
        std::string name = fact.GetUserType();
        if (!name.empty())
            names.insert(std::move(name));
    }
}

} // namespace

std::vector<std::string> CollectUserFactTypes(const RecordStore& store)
{
    std::set<std::string> names;
    AddUserTypes(store.PersonalFacts, codes::PersonalUserDefined, names);
    AddUserTypes(store.FamilyFacts, codes::FamilyUserDefined, names);
    return {std::make_move_iterator(names.begin()), std::make_move_iterator(names.end())};
}

bool UserFactTypeList::Add(std::string_view name)
{
    if (name.empty())
        return false;
    // The binary search relies on sorted items; it gives both the duplicate test and the place to
    // insert.
    const auto at = std::lower_bound(items_.begin(), items_.end(), name);
    if (at != items_.end() && *at == name)
        return false;
    items_.emplace(at, name);
    return true;
}

DatabaseUserFactTypes::DatabaseUserFactTypes(Database& database) : database_(database)
{
    Collect();
    // The callback holds this, so the object must stay at its address. Collecting replaces the
    // list, dropping added names that no stored fact uses.
    subscription_ = database_.Subscribe([this](const ChangeNotice& notice) {
        if (notice.Everything)
            Collect();
    });
}

} // namespace kestrin
