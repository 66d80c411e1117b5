#include "model/preferred_names.h"

#include "model/access.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The table gives what the name index search gives, for every kind of
// person: one preferred name, a preferred name after others, no preferred
// name, no name, and ids past the last name.
TEST(PreferredNames, MatchesTheNameSearchForEveryPerson)
{
    RecordStore store;
    StoreBuilder b(store);
    b.Person("Ann", "Smith");
    const RecordId later = b.Person("Bob", "Jones");
    b.Name(later, "Robert", "Jones");
    const RecordId several = b.Nameless();
    b.Name(several, "Carl", "Brown");
    b.Name(several, "Karl", "Braun", true);
    b.Name(several, "Charles", "Brown", true);
    const RecordId none = b.Nameless();
    b.Name(none, "Dora", "White");
    b.Name(none, "Dorothy", "White");
    b.Nameless();
    b.Person("Eve", "Black");

    const PreferredNames names(store.Names);
    for (RecordId id = 0; id <= store.People.MaxId() + 2; ++id)
        EXPECT_EQ(names.Of(id), GetPreferredName(store.Names, id)) << "person " << id;
    EXPECT_EQ(names.Of(several)->Given, "Karl");
    EXPECT_EQ(names.Of(none)->Given, "Dora");

    RecordStore empty;
    EXPECT_EQ(PreferredNames(empty.Names).Of(1), nullptr);

    // Ids above 2^31 with few names: looked up, not tabled by id.
    GenName high;
    high.PersonID = 3000000001u;
    high.Given = "Hal";
    store.InsertName(high);
    const PreferredNames sparse(store.Names);
    EXPECT_EQ(sparse.Of(3000000001u)->Given, "Hal");
    EXPECT_EQ(sparse.Of(several)->Given, "Karl");
    EXPECT_EQ(sparse.Of(3000000002u), nullptr);
}

} // namespace
} // namespace kestrin
