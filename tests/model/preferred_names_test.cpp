#include "model/preferred_names.h"

#include "model/access.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/hostile_store.h"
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

// Family and couple captions through the table are those through the
// store: partners missing, nameless, of either sex, in either slot, and the
// hostile store's texts, in both markups and with every option the reports
// use.
TEST(PreferredNames, FamilyAndCoupleNamesMatchThoseOfTheStore)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId man = b.Person("Al", "Ash", 1);
    const RecordId woman = b.Person("Bea", "Bow", 2);
    const RecordId nameless = b.Nameless(1);
    b.Family(man, woman);
    b.Family(woman, man);
    b.Family(man, 0);
    b.Family(0, woman);
    b.Family(nameless, man);
    test::BuildHostileStore(store);
    const PreferredNames names(store.Names);
    for (const auto& [id, family] : store.Families) {
        const GenPerson* prime = store.People.Find(family.PrimeID);
        const GenPerson* partner = store.People.Find(family.PartnerID);
        for (const int markup : {0, 1, 2}) {
            for (const uint16_t options :
                 {uint16_t{6}, uint16_t{15}, uint16_t{8199}, uint16_t{24583}}) {
                EXPECT_EQ(FormatFamilyName(store, names, id, markup, options),
                          FormatFamilyName(store, id, markup, options))
                    << "family " << id << " options " << options;
                EXPECT_EQ(FormatCoupleName(names, prime, partner, markup, options),
                          FormatCoupleName(store, prime, partner, markup, options))
                    << "family " << id << " options " << options;
            }
        }
    }
    EXPECT_EQ(FormatFamilyName(store, names, store.Families.MaxId() + 1, 1, 6), "");
}

} // namespace
} // namespace kestrin
