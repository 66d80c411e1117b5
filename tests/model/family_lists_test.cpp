/*
 * Runs the family listing functions on small stores built by hand and compares the record ids,
 * positions and ordinals that come back. Most tests start from one married couple, add children
 * through the builder with chosen relations, birth dates and ordinals, then call a listing
 * function. Listing and renumbering are separate steps: a listing reports positions, and the
 * stored ordinals change when NormaliseChildOrders runs over the store. A test that checks both
 * therefore has to list, compare, renumber and compare again, in that order. Relation 0 marks a
 * birth parent throughout.
 */
#include "model/family_lists.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

constexpr int32_t Birt = 5;
constexpr int32_t Marr = 6;

// Takes the id from the link and not from the Person pointer, because a link to a missing person
// is still listed, with Person null.
std::vector<RecordId> ChildIds(const ChildInfoList& list)
{
    std::vector<RecordId> ids;
    for (const ChildInfo& info : list)
        ids.push_back(info.Link->PersonID);
    return ids;
}

// Returns the ordinals in container order, not sorted by value. In the tests below that order
// follows the adding of the links, so {4, 2, 3, 1} means that the child linked first stands
// fourth.
std::vector<int32_t> Ordinals(RecordStore& store, RecordId family)
{
    std::vector<int32_t> ordinals;
    for (auto& [key, link] : store.ChildLinks.Range(family))
        ordinals.push_back(link.Ordinal);
    return ordinals;
}

template <class R> std::vector<RecordId> IdsOf(const std::vector<R*>& list)
{
    std::vector<RecordId> ids;
    for (const R* r : list)
        ids.push_back(r->ID);
    return ids;
}

// The order of the members matters: they are initialised as declared, so the store must exist
// before the builder that works on it, and both parents before the family that takes their ids. A
// test that needs a second family adds it later and can count on fam having been made first.
struct Family
{
    RecordStore store;
    StoreBuilder b{store};
    RecordId dad = b.Man("John", "Smith");
    RecordId mum = b.Woman("Mary", "Jones");
    RecordId fam = b.Family(dad, mum);
    // Children made in this order get the ids kids[0], kids[1], ...
    std::vector<RecordId> Kids(std::initializer_list<int32_t> birthSortValues)
    {
        std::vector<RecordId> ids;
        for (int32_t value : birthSortValues) {
            ids.push_back(b.Person("Kid", "Smith"));
            // Zero leaves the child without a birth fact, which gives the tests a child whose date
            // is unknown.
            if (value != 0)
                b.Fact(ids.back(), Birt, SortDate(value));
        }
        return ids;
    }
};

TEST(FamilyLists, InOrderListingMatchesTheListingAndChangesNothing)
{
    // The first pass gives each link ordinal 0, so birth dates have to decide the order. The
    // second pass uses the numbers below.
    for (const bool numbered : {false, true}) {
        Family f;
        auto kids = f.Kids({300, 100, 200, 0});
        // The two 2s are a tie between the last two children. Both functions must settle it the
        // same way, or the comparison at the end of the loop fails.
        const int32_t ordinals[] = {3, 9, 2, 2};
        for (size_t i = 0; i < kids.size(); ++i)
            f.b.Child(f.fam, kids[i], 0, 0, numbered ? ordinals[i] : 0);
        // Taken before the read-only listing, so that an ordinal written by that listing would
        // show up as a difference.
        const std::vector<int32_t> stored = Ordinals(f.store, f.fam);
        std::vector<RecordId> readOnly;
        for (const GenChild* link : ListFamilyChildLinksInOrder(f.store, f.fam))
            readOnly.push_back(link->PersonID);
        EXPECT_EQ(Ordinals(f.store, f.fam), stored);
        ChildInfoList list;
        ListFamilyChildren(f.store, list, f.fam, ChildSortByOrdinal);
        EXPECT_EQ(readOnly, ChildIds(list)) << numbered;
    }
}

// A single link with ordinal 0 is enough to make the family count as unnumbered. The 7, 2 and 5 on
// the other links are then ignored and birth dates decide for the whole family.
TEST(FamilyLists, UnnumberedFamilyIsRenumberedByBirthDate)
{
    Family f;
    auto kids = f.Kids({300, 100, 200, 0});
    f.b.Child(f.fam, kids[0], 0, 0, 0);
    f.b.Child(f.fam, kids[1], 0, 0, 7);
    f.b.Child(f.fam, kids[2], 0, 0, 2);
    f.b.Child(f.fam, kids[3], 0, 0, 5);
    ChildInfoList list;
    EXPECT_EQ(ListFamilyChildren(f.store, list, f.fam, 0), 4);
    // No birth date sorts first.
    EXPECT_EQ(ChildIds(list), (std::vector<RecordId>{kids[3], kids[1], kids[2], kids[0]}));
    // Listing only reads; the positions it gives are what renumbering writes.
    EXPECT_EQ(Ordinals(f.store, f.fam), (std::vector<int32_t>{0, 7, 2, 5}));
    EXPECT_EQ(list[0].Position, 1);
    EXPECT_EQ(list[3].Position, 4);
    NormaliseChildOrders(f.store);
    // Read in link order: the child dated 300 becomes fourth, 100 second, 200 third, and the
    // undated one first. The old numbers 7, 2 and 5 are overwritten.
    EXPECT_EQ(Ordinals(f.store, f.fam), (std::vector<int32_t>{4, 2, 3, 1}));
    // The list is still the one filled before renumbering. Its second entry is the child dated
    // 100.
    EXPECT_EQ(list[1].BirthDate.Flags, GenDate::FromBirthFlag);
    ASSERT_NE(list[1].Name, nullptr);
    EXPECT_EQ(list[1].Name->Given, "Kid");
}

// With no ordinal 0 in the family, the stored numbers decide and birth dates do not. Renumbering
// then keeps the order and only removes the holes between the numbers.
TEST(FamilyLists, NumberedFamilyKeepsItsOrderWithGapsClosed)
{
    Family f;
    auto kids = f.Kids({300, 100, 200});
    f.b.Child(f.fam, kids[0], 0, 0, 5);
    f.b.Child(f.fam, kids[1], 0, 0, 9);
    // The ordinal of a new link sorts behind the numbers already given, so this child comes last
    // although its birth date lies between those of the other two.
    f.b.Child(f.fam, kids[2], 0, 0, GenChild::NewLinkOrdinal);
    f.b.Child(f.fam, 999, 0, 0, 7); // names no person
    ChildInfoList list;
    ListFamilyChildren(f.store, list, f.fam, ChildSortByOrdinal);
    // The sort keys are 5, 7, 9 and the new-link value. The link to the missing person 999 keeps
    // its place between the two real children.
    EXPECT_EQ(ChildIds(list), (std::vector<RecordId>{kids[0], 999, kids[1], kids[2]}));
    NormaliseChildOrders(f.store);
    // In link order again: 5 becomes 1, 9 becomes 3, the new link 4, and the 7 of person 999
    // becomes 2.
    EXPECT_EQ(Ordinals(f.store, f.fam), (std::vector<int32_t>{1, 3, 4, 2}));
    EXPECT_EQ(list[1].Person, nullptr);
    EXPECT_EQ(list[1].Name, nullptr);
    // Removing the link leaves the numbers 1, 3 and 4. The list still has an entry for the removed
    // link, so it must be filled again before it is used.
    DeleteChildLink(f.store.ChildLinks, list[1].Link);
    // Asking for birth order sorts the list but keeps the stored numbers.
    ListFamilyChildren(f.store, list, f.fam, ChildSortByBirth);
    EXPECT_EQ(ChildIds(list), (std::vector<RecordId>{kids[1], kids[2], kids[0]}));
    NormaliseChildOrders(f.store);
    // The gap is closed in the stored order. Had the birth order just listed been written back,
    // the result would be 3, 1, 2.
    EXPECT_EQ(Ordinals(f.store, f.fam), (std::vector<int32_t>{1, 2, 3}));
}

// Checks that sorting is stable. Several rounds are run because the second starts from the numbers
// 1 to 6 written by the first, and renumbering a family that is already in order must leave it as
// it is.
TEST(FamilyLists, EqualKeysKeepContainerOrder)
{
    Family f;
    // Twins with the same birth date and no numbers, and repeated numbers.
    auto kids = f.Kids({100, 100, 100, 100, 100, 100});
    for (RecordId kid : kids)
        f.b.Child(f.fam, kid);
    RecordId fam2 = f.b.Family(f.dad, 0);
    for (RecordId kid : kids)
        f.b.Child(fam2, kid, 0, 6, 4);
    for (int round = 0; round < 3; ++round) {
        NormaliseChildOrders(f.store);
        EXPECT_EQ(Ordinals(f.store, f.fam), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Ordinals(f.store, fam2), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    }
}

// The filter picks which children are returned, but positions are worked out over the whole family
// first. Numbering just the filtered children would give two of them the same position.
TEST(FamilyLists, FilteringByParentStillRenumbersAll)
{
    Family f;
    RecordId step = f.b.Man("Step", "Dad");
    auto kids = f.Kids({300, 100, 200});
    f.b.Link(f.fam, kids[0], {f.dad, 0}, {f.mum, 0});
    f.b.Link(f.fam, kids[1], {step, 0}, {f.mum, 0});
    // This child names the same father but with relation 2, so the filter for birth children of
    // that father leaves it out.
    f.b.Link(f.fam, kids[2], {f.dad, 2}, {f.mum, 0});
    ChildInfoList list;
    EXPECT_EQ(ListFamilyChildrenFiltered(f.store, list, f.fam, 0, f.dad), 1);
    EXPECT_EQ(ChildIds(list), (std::vector<RecordId>{kids[0]}));
    // The one child returned is dated 300, behind 100 and 200, so its position is 3 although the
    // list has a single entry.
    EXPECT_EQ(list[0].Position, 3);
    NormaliseChildOrders(f.store);
    EXPECT_EQ(Ordinals(f.store, f.fam), (std::vector<int32_t>{3, 1, 2}));
    // A family id without a record gives an empty result, not a failure.
    EXPECT_EQ(ListFamilyChildrenFiltered(f.store, list, 99, 0, 0), 0);
}

// The sex of the parents decides who is father and who is mother, not the slot they stand in. Two
// birth parents of the same sex leave both places empty, and a parent of unknown sex fills
// neither.
TEST(FamilyLists, BirthParentsBySex)
{
    struct Case
    {
        const char* what;
        uint8_t sex1;
        int32_t rel1;
        uint8_t sex2;
        int32_t rel2;
        bool father;
        bool mother;
    };
    // In "lone man" the woman is present but has relation 1, so she is no birth parent. In "man
    // and unknown" both have relation 0, yet the father is still found and the mother stays null.
    const Case cases[] = {
        {"male then female", 1, 0, 2, 0, true, true}, {"female then male", 2, 0, 1, 0, true, true},
        {"two men", 1, 0, 1, 0, false, false},        {"lone unknown", 0, 0, 0, 6, false, false},
        {"lone man", 1, 0, 2, 1, true, false},        {"man and unknown", 1, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        RecordId p1 = b.Person("P", "One", c.sex1);
        RecordId p2 = b.Person("P", "Two", c.sex2);
        RecordId fam = b.Family(p1, p2);
        RecordId kid = b.Person("K", "Id");
        b.Child(fam, kid, c.rel1, c.rel2);
        BirthParents parents = GetBirthParents(store, kid);
        EXPECT_EQ(parents.Father != nullptr, c.father) << c.what;
        EXPECT_EQ(parents.Mother != nullptr, c.mother) << c.what;
        if (parents.Father != nullptr) {
            EXPECT_EQ(parents.Father->BirthSex, 1) << c.what;
        }
        if (parents.Mother != nullptr) {
            EXPECT_EQ(parents.Mother->BirthSex, 2) << c.what;
        }
        // The map for the whole store must agree with the single lookup. The comparison is between
        // pointers, so both have to lead to the same person record.
        BirthParentMap all;
        CollectBirthParents(store, all);
        EXPECT_EQ(all[kid].Father, parents.Father) << c.what;
        EXPECT_EQ(all[kid].Mother, parents.Mother) << c.what;
    }
}

// A single lookup may gather father and mother from two links in different families. The collected
// set is stricter: it takes a person once one link names both birth parents.
TEST(FamilyLists, BirthParentsFromTwoFamilies)
{
    Family f;
    RecordId kid = f.b.Person("K", "Id");
    RecordId dadOnly = f.b.Family(f.dad, 0);
    RecordId mumOnly = f.b.Family(0, f.mum);
    f.b.Child(dadOnly, kid);
    f.b.Child(mumOnly, kid, 0, 0);
    BirthParents parents = GetBirthParents(f.store, kid);
    EXPECT_EQ(parents.Father->ID, f.dad);
    EXPECT_EQ(parents.Mother->ID, f.mum);
    GENIDSET both;
    CollectPersonsWithBirthParents(f.store, both);
    // The kid has two birth parents by now, but each comes from a separate family, so the set must
    // not hold it yet.
    EXPECT_FALSE(IdSetContains(both, kid));
    f.b.Child(f.fam, kid);
    CollectPersonsWithBirthParents(f.store, both);
    EXPECT_TRUE(IdSetContains(both, kid));
}

TEST(FamilyLists, ParentFamiliesPutTheBirthFamilyFirst)
{
    Family f;
    RecordId adoptive = f.b.Family(f.b.Man("A", "Dad"), f.b.Woman("A", "Mum"));
    RecordId kid = f.b.Person("K", "Id");
    // The adoptive family has the lower id, so the walk meets it first.
    std::swap(adoptive, f.fam);
    f.b.Child(adoptive, kid, 1, 1);
    f.b.Child(f.fam, kid, 0, 0);
    FamilyList list;
    EXPECT_EQ(ListParentFamilies(f.store, list, kid), 2);
    EXPECT_EQ(IdsOf(list), (std::vector<RecordId>{f.fam, adoptive}));
    ParentFamilyList parents;
    EXPECT_EQ(ListParentFamilies(f.store, parents, kid), 2);
    EXPECT_EQ(parents[0].Family->ID, f.fam);
    EXPECT_EQ(parents[0].Packed(), 0u);
    // The first partner's relation is multiplied by 256 and the second's added, so relation 1 to
    // both gives 1 * 256 + 1 = 257. Birth to both gives 0.
    EXPECT_EQ(parents[1].Packed(), 257u);

    // A link naming only one partner gives unknown (6) for the other.
    RecordId foster = f.b.Family(f.dad, f.mum);
    GenChild& fosterLink = f.b.Link(foster, kid, {f.dad, 3}, {});
    ListParentFamilies(f.store, parents, kid);
    EXPECT_EQ(parents.back().Family->ID, foster);
    EXPECT_EQ(parents.back().Packed(), 3u * 256 + 6);

    // A relation code read from a damaged file must not overflow.
    f.store.SetChildLinkParents(fosterLink, {f.dad, 0x7fffffff}, {});
    ListParentFamilies(f.store, parents, kid);
    // The arithmetic is unsigned and wraps: 0x7fffffff * 256 keeps its low 32 bits, 0xffffff00,
    // and adding 6 gives 0xffffff06. The same product in signed int would be undefined behaviour.
    EXPECT_EQ(parents.back().Packed(), 0x7fffffffu * 256u + 6u);
}

TEST(FamilyLists, PartnerFamiliesByUnionDateAndAligned)
{
    Family f;
    RecordId second = f.b.Woman("Second", "Wife");
    RecordId third = f.b.Woman("Third", "Wife");
    // Made before the undated family, so the plain listing, which follows the ids, gives fam,
    // late, undated.
    RecordId late = f.b.Family(second, f.dad); // dad in the partner slot
    RecordId undated = f.b.Family(f.dad, third);
    f.b.FamilyFact(f.fam, Marr, SortDate(100));
    f.b.FamilyFact(late, Marr, SortDate(300));

    FamilyList list;
    EXPECT_EQ(ListFamiliesOfPartner(f.store.Families, list, f.dad), 3);
    EXPECT_EQ(IdsOf(list), (std::vector<RecordId>{f.fam, late, undated}));
    ListFamiliesOfPartnerSorted(f.store, list, f.dad, true);
    // A union without a date sorts ahead of dated ones, then 100 comes before 300.
    EXPECT_EQ(IdsOf(list), (std::vector<RecordId>{undated, f.fam, late}));
    // Listing turns nothing.
    EXPECT_EQ(f.store.Families.Find(late)->PrimeID, second);
}

// The first child is linked to the father through two families and still counts as one. The second
// has relation 2 to him, so the count falls from 2 to 1 when birth children alone are asked for.
TEST(FamilyLists, ChildrenOfAParentCountOnce)
{
    Family f;
    auto kids = f.Kids({0, 0});
    RecordId other = f.b.Family(f.dad, 0);
    f.b.Child(f.fam, kids[0]);
    f.b.Child(other, kids[0]);
    f.b.Child(f.fam, kids[1], 2, 0);
    EXPECT_EQ(CountChildrenOf(f.store, f.dad, false), 2);
    EXPECT_EQ(CountChildrenOf(f.store, f.dad, true), 1);
    ChildLinkList links;
    EXPECT_EQ(ListChildLinksOfParent(f.store, &links, f.dad, false), 2);
    // Of the two links for the same child, the one in the family with the lower id is kept.
    EXPECT_EQ(links[0]->FamilyID, f.fam);
    EXPECT_EQ(links[0]->PersonID, kids[0]);
}

// Siblings come family by family in id order, and by ordinal within a family. The flag adds the
// families in which a birth parent of the person has a birth child. The person and links to
// missing people are left out.
TEST(FamilyLists, SiblingsAndHalfSiblings)
{
    Family f;
    auto kids = f.Kids({0, 0, 0});
    RecordId secondWife = f.b.Woman("Second", "Wife");
    RecordId fam2 = f.b.Family(f.dad, secondWife);
    RecordId half = f.b.Person("Half", "Smith");
    RecordId wifeAlone = f.b.Family(0, secondWife);
    RecordId wifesKid = f.b.Person("Wifes", "Kid");
    RecordId adopted = f.b.Person("Adopted", "Kid");
    // The ordinals 2, 3 and 1 put the children in the order kids[2], kids[0], kids[1], which
    // differs from the order of their ids.
    f.b.Child(f.fam, kids[0], 0, 0, 2);
    f.b.Child(f.fam, kids[1], 0, 0, 3);
    f.b.Child(f.fam, kids[2], 0, 0, 1);
    f.b.Child(fam2, half);
    f.b.Child(wifeAlone, wifesKid);
    f.b.Child(wifeAlone, adopted, 6, 1);
    f.b.Link(f.fam, 999, {}, {}); // a link to a missing person

    PersonList list;
    EXPECT_EQ(ListSiblings(f.store, list, kids[0], false), 2);
    EXPECT_EQ(IdsOf(list), (std::vector<RecordId>{kids[2], kids[1]}));
    EXPECT_EQ(ListSiblings(f.store, list, kids[0], true), 3);
    EXPECT_EQ(IdsOf(list), (std::vector<RecordId>{kids[2], kids[1], half}));
    // Half's mother has a birth child in another family: that family's
    // children all count, the adopted one too.
    EXPECT_EQ(ListSiblings(f.store, list, half, true), 5);
    EXPECT_EQ(IdsOf(list), (std::vector<RecordId>{kids[2], kids[0], kids[1], wifesKid, adopted}));
    // Without half siblings just the person's own family is searched, and this person is its sole
    // child.
    EXPECT_EQ(ListSiblings(f.store, list, half, false), 0);
}

TEST(FamilyLists, UnusedEvidence)
{
    Family f;
    RecordId used = f.b.Note("used");
    RecordId unused = f.b.Note("unused");
    f.store.SetNoteId(*f.store.People.Find(f.dad), used);
    // An id that is referred to but has no record is reported together with the unused notes, so
    // 42 is expected in the first set.
    f.store.SetNoteId(*f.store.People.Find(f.mum), 42); // no such note
    RecordId repo = f.b.Repository("r");
    RecordId lonelyRepo = f.b.Repository("lonely");
    RecordId src = f.b.Source("s", repo);
    // The attachment uses the source and the source uses the repository, which keeps both out of
    // the sets below.
    f.store.SetSourceId(f.b.Attachment(f.dad, "a.jpg"), src);
    RecordId lonelySrc = f.b.Source("t");

    GENIDSET set;
    CollectUnusedEvidence(f.store, set, UnusedNotes);
    EXPECT_EQ(set, (GENIDSET{unused, 42}));
    CollectUnusedEvidence(f.store, set, UnusedSources);
    EXPECT_EQ(set, (GENIDSET{lonelySrc}));
    CollectUnusedEvidence(f.store, set, UnusedRepositories);
    EXPECT_EQ(set, (GENIDSET{lonelyRepo}));
    // Each of the three kinds above found something in this same store, so 8 is none of them. The
    // set still holds the repository from the call before and must come back empty.
    CollectUnusedEvidence(f.store, set, 8);
    EXPECT_TRUE(set.empty());
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

// Each child is reached through two families, so the duplicates have to be dropped over a list of
// some length. The result is the 50 children less the person asked about, in the order they were
// linked.
TEST(FamilyLists, LargeFamilyListsEachSiblingOnce)
{
    RecordStore store;
    StoreBuilder b(store);
    RecordId dad = b.Man("D", "X");
    RecordId mum = b.Woman("M", "X");
    RecordId fam = b.Family(dad, mum);
    RecordId other = b.Family(dad, 0);
    std::vector<RecordId> kids;
    for (int i = 0; i < 50; ++i) {
        kids.push_back(b.Person("K", "X"));
        b.Child(fam, kids.back());
        // Every child is also linked to the father's other family.
        b.Child(other, kids.back());
    }
    PersonList list;
    EXPECT_EQ(ListSiblings(store, list, kids[0], true), 49);
    std::vector<RecordId> ids;
    for (const GenPerson* p : list)
        ids.push_back(p->ID);
    EXPECT_EQ(ids, std::vector<RecordId>(kids.begin() + 1, kids.end()));
}

} // namespace
} // namespace kestrin
