/*
 * Pins down how records are reached: by id order in the store's tables, by position in a list of
 * pointers, by the preferred flag of a name, and by a birth sex of 3. Stepping past an end, or
 * from something that is not there, must give null and not the nearest neighbour. Each test builds
 * its own records, so none depends on another.
 */
#include "model/access.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(Access, NavigationInIdOrder)
{
    RecordStore store;
    EXPECT_EQ(FirstPerson(store.People), nullptr);
    EXPECT_EQ(LastPerson(store.People), nullptr);
    EXPECT_EQ(NextPerson(store.People, 1), nullptr);
    EXPECT_EQ(PreviousPerson(store.People, 1), nullptr);

    // The ids have gaps, so that stepping must follow the order of the table: the person after 2
    // is 5, not a lookup of id 3.
    for (RecordId id : {2u, 5u, 9u}) {
        GenPerson p;
        p.ID = id;
        store.InsertPerson(p);
        GenFamily f;
        f.ID = id;
        store.InsertFamily(f);
    }
    EXPECT_EQ(FirstPerson(store.People)->ID, 2u);
    EXPECT_EQ(LastPerson(store.People)->ID, 9u);
    EXPECT_EQ(NextPerson(store.People, 2)->ID, 5u);
    EXPECT_EQ(PreviousPerson(store.People, 9)->ID, 5u);
    EXPECT_EQ(NextPerson(store.People, 9), nullptr);
    EXPECT_EQ(PreviousPerson(store.People, 2), nullptr);
    // An id between two others that is not itself present leads nowhere.
    EXPECT_EQ(NextPerson(store.People, 3), nullptr);
    EXPECT_EQ(PreviousPerson(store.People, 3), nullptr);
    EXPECT_EQ(NextFamily(store.Families, 5)->ID, 9u);
    EXPECT_EQ(PreviousFamily(store.Families, 5)->ID, 2u);
    EXPECT_EQ(FindFamilyById(store.Families, 4), nullptr);
    EXPECT_EQ(FindPersonById(store.People, 5)->ID, 5u);
}

TEST(Access, PreferredNameIsFirstFlaggedElseFirst)
{
    struct Case
    {
        bool firstPreferred;
        bool secondPreferred;
        const char* expected;
    };
    // The flag decides only when it singles out a later name; with none or both flagged, the first
    // name wins.
    const Case cases[] = {{false, true, "second"}, {false, false, "first"}, {true, true, "first"}};
    for (const Case& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        RecordId p = b.Nameless();
        b.Name(p, "first", "X", c.firstPreferred);
        b.Name(p, "second", "X", c.secondPreferred);
        ASSERT_NE(GetPreferredName(store.Names, p), nullptr);
        EXPECT_EQ(GetPreferredName(store.Names, p)->Given, c.expected);
    }
    RecordStore empty;
    EXPECT_EQ(GetPreferredName(empty.Names, 1), nullptr);
}

TEST(Access, ListSteppingSkipsNullEntries)
{
    GenFamily a;
    a.ID = 1;
    GenFamily b;
    b.ID = 2;
    GenFamily c;
    c.ID = 3;
    const FamilyList one = {&a};
    EXPECT_EQ(FirstListRecord(one), &a);
    EXPECT_EQ(LastListRecord(one), &a);
    EXPECT_EQ(NextListRecord(one, 1), nullptr);
    EXPECT_EQ(PreviousListRecord(one, 1), nullptr);
    EXPECT_EQ(FirstListRecord(FamilyList{}), nullptr);

    const FamilyList list = {nullptr, &a, nullptr, &b, &c, &a};
    // Family 2 first stands at index 3 and &c follows it. Family 1 first stands at index 1,
    // between two nulls, so both its neighbours are null even though &a comes again at the end.
    EXPECT_EQ(NextListRecord(list, 2), &c);
    EXPECT_EQ(PreviousListRecord(list, 2), nullptr); // the neighbour is a null entry
    EXPECT_EQ(NextListRecord(list, 1), nullptr);     // first match decides
    EXPECT_EQ(PreviousListRecord(list, 1), nullptr);
    EXPECT_EQ(PreviousListRecord(list, 3), &b);
    EXPECT_EQ(NextListRecord(list, 7), nullptr);
}

TEST(Access, IntersexCheckResetsOnlyWhenAsked)
{
    RecordStore store;
    StoreBuilder b(store);
    RecordId a = b.Person("A", "X", 3);
    RecordId m = b.Person("M", "X", 1);
    RecordId c = b.Person("C", "X", 3);
    EXPECT_TRUE(CheckIntersexPersons(store.People, false));
    EXPECT_EQ(store.People.Find(a)->BirthSex, 3);
    // The call with false only reports and leaves the 3s in place. This one reports and sets them
    // to 0, which is why the last call finds none.
    EXPECT_TRUE(CheckIntersexPersons(store.People, true));
    EXPECT_EQ(store.People.Find(a)->BirthSex, 0);
    EXPECT_EQ(store.People.Find(c)->BirthSex, 0);
    EXPECT_EQ(store.People.Find(m)->BirthSex, 1);
    EXPECT_FALSE(CheckIntersexPersons(store.People, true));
}

} // namespace
} // namespace kestrin
