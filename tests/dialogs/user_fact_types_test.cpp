/*
 * Checks how user-defined fact type names are gathered from a store, kept in a sorted list without
 * duplicates, and refreshed when a database swaps its contents. The store tests build facts
 * through a small helper, and the list is also tested alone.
 */
#include "dialogs/user_fact_types.h"

#include "model/code_tables.h"

#include "support/store_builder.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

using Names = std::vector<std::string>;

// Adds a user-defined fact to a person, or to a family when the flag is set, and lets the fact
// itself build the Detail text that carries the type name.
GenFact& UserFact(StoreBuilder& b, RecordId owner, std::string_view name, bool family = false)
{
    GenFact& fact = family ? b.FamilyFact(owner, codes::FamilyUserDefined)
                           : b.Fact(owner, codes::PersonalUserDefined);
    fact.Detail = fact.BuildUserTypeDetail(name);
    return fact;
}

TEST(UserFactTypes, SortedDistinctCaseSensitiveOverBothKinds)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId a = b.Person("A", "One");
    const RecordId c = b.Person("C", "Two");
    const RecordId family = b.Family(a, c);
    UserFact(b, a, "Tribe");
    UserFact(b, c, "tribe");
    UserFact(b, c, "Tribe");
    UserFact(b, a, "");
    UserFact(b, family, "Hobby", true);
    UserFact(b, family, "Tribe", true);
    // Only the user-defined types count.
    b.Fact(a, 5).Detail = "##_USERTYPE=Birthish_##";
    // The type text is well formed, but the personal code on a family fact is not the family's
    // user-defined code.
    b.FamilyFact(family, codes::PersonalUserDefined).Detail = "##_USERTYPE=Wrongkind_##";

    // Three facts named "Tribe" give one entry, "tribe" stays apart and the empty name is dropped.
    // Capitals sort before small letters.
    EXPECT_EQ(CollectUserFactTypes(store), (Names{"Hobby", "Tribe", "tribe"}));
}

TEST(UserFactTypes, AddKeepsTheListSortedAndDistinct)
{
    UserFactTypeList list;
    list.Replace({"B", "D"});
    EXPECT_TRUE(list.Add("C"));
    EXPECT_TRUE(list.Add("A"));
    // "d" is no duplicate of "D" and goes behind it, at the end.
    EXPECT_TRUE(list.Add("d"));
    EXPECT_FALSE(list.Add("C"));
    EXPECT_FALSE(list.Add(""));
    EXPECT_EQ(list.Items(), (Names{"A", "B", "C", "D", "d"}));
}

TEST(UserFactTypes, DatabaseListFollowsWholeContentChanges)
{
    Database database;
    DatabaseUserFactTypes types(database);
    EXPECT_TRUE(types.List().Items().empty());

    RecordStore fresh;
    StoreBuilder b(fresh);
    UserFact(b, b.Person("A", "One"), "Guild");
    // The list object was made before this call and is not rebuilt by the test, so it must notice
    // the change itself.
    database.ReplaceContents(fresh);
    EXPECT_EQ(types.List().Items(), (Names{"Guild"}));

    database.Close();
    EXPECT_TRUE(types.List().Items().empty());
}

} // namespace
} // namespace kestrin
