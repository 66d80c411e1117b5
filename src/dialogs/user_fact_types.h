#pragma once

// The names of user-defined fact types ("Tribe", "Hobby") that the fact
// editor offers in its type box: one list for personal and family facts,
// sorted, each name once (names that differ only in letter case are two
// names).

#include "model/database.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Every user type name of the store's user-defined personal facts, then of
// its user-defined family facts, sorted and without duplicates.
std::vector<std::string> CollectUserFactTypes(const RecordStore& store);

class UserFactTypeList
{
  public:
    const std::vector<std::string>& Items() const { return items_; }

    // Adds a name unless it is empty or listed already; the list stays
    // sorted. True when it was added.
    bool Add(std::string_view name);
    void Replace(std::vector<std::string> sortedNames) { items_ = std::move(sortedNames); }
    void Clear() { items_.clear(); }

  private:
    std::vector<std::string> items_;
};

// The list kept in step with an open database: it is collected again
// whenever the database's whole contents change (open, import, close).
class DatabaseUserFactTypes
{
  public:
    explicit DatabaseUserFactTypes(Database& database);

    UserFactTypeList& List() { return list_; }
    const UserFactTypeList& List() const { return list_; }
    void Collect() { list_.Replace(CollectUserFactTypes(database_.Store())); }

  private:
    Database& database_;
    UserFactTypeList list_;
    Subscription subscription_;
};

} // namespace kestrin
