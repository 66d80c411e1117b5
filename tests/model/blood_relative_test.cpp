/*
 * Pins down how the kinship between two persons is found and put into words. The wording is tried
 * alone from generation counts; the search runs on the family the fixture holds, where the term,
 * the side, the common ancestor and both lines of descent are compared. The same answers must come
 * out of a second route, in which one person's ancestor list is built once and then related to
 * others. An unfinished search, whether aborted or out of reach, has to stay distinct from a
 * finished one that found nothing. The words and the abort flag are shared by the whole process,
 * so tests that change them rely on a reset afterwards.
 */
#include "model/blood_relative.h"

#include "kin_family_fixture.h"
#include "model/clock.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

// A null entry becomes 0, so a stray one shows up as a mismatch in the comparison instead of
// crashing the test.
std::vector<RecordId> Ids(const PersonList& line)
{
    std::vector<RecordId> ids;
    for (const GenPerson* p : line)
        ids.push_back(p != nullptr ? p->ID : 0);
    return ids;
}

// Answers yes the first time it is asked, so a walk given this progress cannot run to its end.
class AbortAlways final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return true; }
    void Finish() override {}
};

TEST(RelationTerm, EnglishTerms)
{
    struct Case
    {
        // Steps from the first person up to the common ancestor, then, in G2, down from there to
        // the second. A zero means that one of the two is the ancestor: 0,1 is a child and 1,0 a
        // parent.
        int32_t G1;
        int32_t G2;
        // 0 takes the male word, 1 the female one and 2 a word for either.
        int32_t Sex;
        const char* Term;
    };
    // For cousins the degree is the smaller count less one, and the removal is the difference: 4,2
    // gives 2 - 1 = 1° Cousin and 4 - 2 = 2° Removed. The number before "Great" begins at 2, so
    // 0,3 has none while 0,4 has "2°".
    const Case cases[] = {
        {0, 1, 0, "Son"},
        {0, 2, 1, "Grand-daughter"},
        {0, 3, 2, "Great Grandchild"},
        {0, 4, 0, "2° Great Grandson"},
        {0, 5, 0, "3° Great Grandson"},
        {1, 0, 2, "Parent"},
        {1, 1, 2, "Sibling"},
        {1, 2, 1, "Niece"},
        {1, 4, 2, "Great Grandchild of a sibling"},
        {1, 5, 0, "2° Great Grand-nephew"},
        {2, 0, 0, "Grandfather"},
        {2, 1, 2, "Parent's sibling"},
        {3, 1, 1, "Grand-aunt"},
        {4, 0, 0, "2° Great Grandfather"},
        {5, 0, 1, "3° Great Grandmother"},
        {4, 1, 0, "Great Grand-uncle"},
        {5, 1, 0, "2° Great Grand-uncle"},
        {2, 2, 0, "1° Cousin"},
        {2, 3, 0, "1° Cousin, 1° Removed"},
        {4, 2, 2, "1° Cousin, 2° Removed"},
        {3, 3, 0, "2° Cousin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRelationTerm(c.G1, c.G2, c.Sex), c.Term)
            << c.G1 << "," << c.G2 << " sex " << c.Sex;
}

TEST(RelationTerm, FollowsTheCurrentLanguage)
{
    ASSERT_TRUE(SetTextStr(TextTable::Kin, "REL_CUZ_FEMALE", "Cousine"));
    // The table holds the bare word; the number is put in front of it, here 5 - 2 = 3.
    ASSERT_TRUE(SetTextStr(TextTable::Kin, "REL_GGF", "Arrière-grand-père"));
    EXPECT_EQ(GetRelationTerm(3, 3, 1), "2° Cousine");
    EXPECT_EQ(GetRelationTerm(3, 3, 2), "2° Cousin"); // neither sex takes the male word
    EXPECT_EQ(GetRelationTerm(5, 0, 0), "3° Arrière-grand-père");
    // This test has no fixture to clean up after it, and the French words would otherwise reach
    // the tests that expect English.
    ResetTextTables();
}

class BloodRelativeTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        // The abort test leaves this flag set for the process, and the next test would start with
        // it.
        SetAnimationAborted(false);
        ResetTextTables();
    }
    KinFamily f;
    // Standing still, so that no result depends on when the tests run.
    FixedClock clock{ClockDateTime{2024, 3, 5, 10, 0, 0, 0}};
    ScriptedMessages messages;
};

// Tom and each relative: term, side, common ancestor and co-ancestor, and
// the two lines of descent.
TEST_F(BloodRelativeTest, RelationshipsSeenFromTom)
{
    struct Case
    {
        RecordId Other;
        const char* Term;
        int32_t Side;
        // 0 stands for a direct line, where one person is the ancestor of the other and no third
        // person joins them.
        RecordId Common;
        RecordId CoAncestor;
        // Both lines run downwards from the ancestor: this one ends at Tom, the second at the
        // other person. For Tom's own ancestors the second stays empty.
        std::vector<RecordId> FirstLine;
        std::vector<RecordId> SecondLine;
    };
    // Carl, traced: up from Tom over David to Frank is 2, down over Ulrich to Carl is 2, so the
    // term is that of 2,2. The side tells through which of Tom's parents the line goes; parents
    // and siblings have values of their own.
    const Case cases[] = {
        {f.david, "Father", SideParent, 0, 0, {f.david, f.tom}, {}},
        {f.frank, "Grandfather", SideFather, 0, 0, {f.frank, f.david, f.tom}, {}},
        {f.nora, "Grandmother", SideMother, 0, 0, {f.nora, f.mary, f.tom}, {}},
        {f.hugo,
         "2° Great Grandfather",
         SideFather,
         0,
         0,
         {f.hugo, f.gerald, f.frank, f.david, f.tom},
         {}},
        {f.sarah, "Sister", SideSibling, f.david, f.mary, {f.david, f.tom}, {f.david, f.sarah}},
        {f.kim, "Sibling", SideSibling, f.david, f.mary, {f.david, f.tom}, {f.david, f.kim}},
        // Half-siblings: the co-ancestor is Tom's other parent.
        {f.harry, "Brother", SideSibling, f.david, f.mary, {f.david, f.tom}, {f.david, f.harry}},
        {f.hannah, "Sister", SideSibling, f.mary, f.david, {f.mary, f.tom}, {f.mary, f.hannah}},
        {f.nick,
         "Nephew",
         SideMother,
         f.mary,
         f.david,
         {f.mary, f.tom},
         {f.mary, f.hannah, f.nick}},
        {f.leo, "Nephew", SideFather, f.david, f.mary, {f.david, f.tom}, {f.david, f.sarah, f.leo}},
        {f.ulrich,
         "Uncle",
         SideFather,
         f.frank,
         f.gina,
         {f.frank, f.david, f.tom},
         {f.frank, f.ulrich}},
        {f.anna, "Aunt", SideMother, f.max, f.nora, {f.max, f.mary, f.tom}, {f.max, f.anna}},
        {f.carl,
         "1° Cousin",
         SideFather,
         f.frank,
         f.gina,
         {f.frank, f.david, f.tom},
         {f.frank, f.ulrich, f.carl}},
        // Cora descends from Frank twice; her line is the one through her
        // mother, the higher Ahnentafel number.
        {f.cora,
         "1° Cousin, 1° Removed",
         SideFather,
         f.frank,
         f.gina,
         {f.frank, f.david, f.tom},
         {f.frank, f.vera, f.wilma, f.cora}},
    };
    for (const Case& c : cases) {
        // Each list starts with a null entry, which proves that the call clears what it is given
        // before filling it.
        PersonList first{nullptr};
        PersonList second{nullptr};
        const BloodRelative r = FindRelationshipPaths(f.store, f.P(f.tom), f.P(c.Other), &first,
                                                      &second, clock, messages);
        SCOPED_TRACE(c.Term);
        EXPECT_TRUE(r.IsRelated);
        EXPECT_EQ(r.Status, WalkStatus::Complete);
        EXPECT_EQ(r.PersonA, f.P(f.tom));
        EXPECT_EQ(r.PersonB, f.P(c.Other));
        EXPECT_EQ(r.RelationText, c.Term);
        EXPECT_EQ(r.Side, c.Side);
        EXPECT_EQ(r.Truncated, 0);
        EXPECT_EQ(r.CommonAncestor, c.Common != 0 ? f.P(c.Common) : nullptr);
        if (c.Common != 0) {
            // The co-ancestor is a record id, while the common ancestor is a pointer.
            EXPECT_EQ(r.CommonAncestorPartner, c.CoAncestor);
        }
        EXPECT_EQ(Ids(first), c.FirstLine);
        EXPECT_EQ(Ids(second), c.SecondLine);

        // The report's way: one base list, related to each person in turn.
        AncDescListPtr base = GetAncestorList(f.store, f.P(f.tom), 25, clock, messages);
        // FindBloodRelative is not told who the first person is, so the list carries an entry for
        // Tom himself beside his ancestors.
        AddAncDesc(base.get(), {0, 0, f.P(f.tom)}, 1);
        const BloodRelative viaBase =
            FindBloodRelative(f.store, base.get(), f.P(c.Other), clock, messages);
        EXPECT_EQ(viaBase.RelationText, c.Term);
        EXPECT_EQ(viaBase.Side, c.Side);
        EXPECT_EQ(viaBase.CommonAncestor, r.CommonAncestor);
    }
}

TEST_F(BloodRelativeTest, DescendantsSeenFromMary)
{
    PersonList first;
    PersonList second;
    BloodRelative r =
        FindRelationshipPaths(f.store, f.P(f.mary), f.P(f.leo), &first, &second, clock, messages);
    EXPECT_EQ(r.RelationText, "Grandson");
    EXPECT_EQ(r.Side, SideDescendant);
    EXPECT_EQ(r.CommonAncestor, nullptr);
    // Mary is herself the top of the line, so nothing leads down to her and the whole descent is
    // in the second list.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(Ids(second), (std::vector<RecordId>{f.mary, f.sarah, f.leo}));

    r = FindRelationshipPaths(f.store, f.P(f.mary), f.P(f.kim), &first, &second, clock, messages);
    EXPECT_EQ(r.RelationText, "Child");
    // One generation down has its own side, apart from the general one that Leo gets at two.
    EXPECT_EQ(r.Side, SideChild);
}

TEST_F(BloodRelativeTest, NotRelated)
{
    // Filled beforehand, because a search that finds nothing must empty the list too. Passing null
    // for a list means that the line is not wanted.
    PersonList first{f.P(f.tom)};
    BloodRelative r =
        FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.zed), &first, nullptr, clock, messages);
    EXPECT_FALSE(r.IsRelated);
    EXPECT_EQ(r.PersonB, f.P(f.zed));
    EXPECT_EQ(r.Side, SideNone);
    EXPECT_TRUE(r.RelationText.empty());
    EXPECT_TRUE(first.empty());

    // Related only by marriage.
    EXPECT_FALSE(
        FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.wanda), nullptr, nullptr, clock, messages)
            .IsRelated);

    // Nobody is related to himself, yet both persons are still filled in.
    r = FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.tom), nullptr, nullptr, clock, messages);
    EXPECT_FALSE(r.IsRelated);
    EXPECT_EQ(r.PersonA, f.P(f.tom));
    EXPECT_EQ(r.PersonB, f.P(f.tom));

    // A missing person or list gives an unrelated result, not a crash.
    r = FindRelationshipPaths(f.store, nullptr, f.P(f.tom), nullptr, nullptr, clock, messages);
    EXPECT_EQ(r.PersonA, nullptr);
    EXPECT_FALSE(FindBloodRelative(f.store, nullptr, f.P(f.tom), clock, messages).IsRelated);
    EXPECT_FALSE(RelateAncestorLists(f.store, nullptr, nullptr).IsRelated);
}

TEST_F(BloodRelativeTest, CommonAncestorBeyondReachIsTruncated)
{
    // Two lines of 30 generations below one man.
    RecordStore store;
    StoreBuilder b(store);
    const RecordId top = b.Man("Top", "Line");
    RecordId ends[2] = {top, top};
    // The reference moves each end down its own line, so after 30 rounds the array holds the two
    // lowest men.
    for (RecordId& end : ends) {
        for (int g = 0; g < 30; ++g) {
            const RecordId child = b.Man("Line", "x");
            b.Child(b.Family(end, 0), child);
            end = child;
        }
    }
    const BloodRelative far =
        FindRelationshipPaths(store, store.People.Find(ends[0]), store.People.Find(ends[1]),
                              nullptr, nullptr, clock, messages);
    EXPECT_FALSE(far.IsRelated);
    // Tells "not found within reach" from "not related"; Zed, below, is the second kind and gives
    // 0.
    EXPECT_EQ(far.Truncated, 1);

    const BloodRelative near =
        FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.zed), nullptr, nullptr, clock, messages);
    EXPECT_EQ(near.Truncated, 0);
}

TEST_F(BloodRelativeTest, AbortIsReportedNotTakenForUnrelated)
{
    AbortAlways abort;
    // Sarah is Tom's sister, so only the abort can make this come out unrelated. Callers have to
    // look at the status before they believe IsRelated.
    const BloodRelative r = FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.sarah), nullptr,
                                                  nullptr, abort, clock, messages);
    EXPECT_EQ(r.Status, WalkStatus::Aborted);
    EXPECT_FALSE(r.IsRelated);
    EXPECT_TRUE(AnimationAborted());

    // Built without the aborting progress, so that the abort strikes in the second search alone.
    AncDescListPtr base = GetAncestorList(f.store, f.P(f.tom), 25, clock, messages);
    AddAncDesc(base.get(), {0, 0, f.P(f.tom)}, 1);
    EXPECT_EQ(FindBloodRelative(f.store, base.get(), f.P(f.sarah), abort, clock, messages).Status,
              WalkStatus::Aborted);
}

TEST_F(BloodRelativeTest, RelateAncestorListsTakesTheFirstEntries)
{
    AncDescListPtr first = GetAncestorList(f.store, f.P(f.nick), 26, clock, messages);
    AncDescListPtr second = GetAncestorList(f.store, f.P(f.tom), 26, clock, messages);
    AddAncDesc(first.get(), {0, 0, f.P(f.nick)}, 1);
    AddAncDesc(second.get(), {0, 0, f.P(f.tom)}, 1);
    const size_t sizeBefore = first->size();
    const BloodRelative r = RelateAncestorLists(f.store, first.get(), second.get());
    EXPECT_EQ(r.PersonA, f.P(f.nick));
    // Seen from Nick: up over Hannah to Mary is 2, down to Tom is 1.
    EXPECT_EQ(r.RelationText, "Uncle");
    EXPECT_EQ(r.Side, SideMother); // Nick's mother Hannah
    EXPECT_EQ(r.CommonAncestor, f.P(f.mary));
    // Relating two lists must not add to or remove from the caller's list, which may serve for
    // more persons.
    EXPECT_EQ(first->size(), sizeBefore);
}

} // namespace
} // namespace kestrin
