/*
 * Pins down the walks that list a person's ancestors or descendants: which entries they give, in
 * what order, how deep they go, and how a limit, an abort, a time-out or a cycle ends them. Lists
 * are flattened to tuples of generation, number and person id and compared with ones written by
 * hand. A walk polls a Progress and reads a Clock, so the small classes here can abort it, time it
 * out or start further walks inside it. AncDescDepth() and AnimationAborted() take no list, so
 * they are read before the next walk runs.
 */
#include "model/anc_desc.h"

#include "kin_family_fixture.h"
#include "model/clock.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kestrin {
namespace {

using Entry = std::tuple<int32_t, int32_t, RecordId>; // generation, number, person (0 for none)

// Copies ids in place of pointers, so that lists from separate walks can be compared by content.
std::vector<Entry> Entries(const ANCDESCLIST& list)
{
    std::vector<Entry> out;
    for (const AncDesc& e : list)
        out.emplace_back(e.Generation, e.Number, e.Person != nullptr ? e.Person->ID : 0);
    return out;
}

// The descendant list in walk order (it is stored back to front).
std::vector<Entry> WalkOrder(const ANCDESCLIST& list)
{
    std::vector<Entry> out = Entries(list);
    std::reverse(out.begin(), out.end());
    return out;
}

// The generation is left out of the match, so one count can cover entries at different depths.
int CountPerson(const ANCDESCLIST& list, RecordId id, int32_t number)
{
    int n = 0;
    for (const AncDesc& e : list)
        n += e.Person != nullptr && e.Person->ID == id && e.Number == number;
    return n;
}

// Reports an abort once it has been asked a number of times.
class AbortAfter final : public Progress
{
  public:
    explicit AbortAfter(int polls) : remaining(polls) {}
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    // AbortAfter(3) answers false three times and true from the fourth poll on. The count keeps
    // falling below zero, so a used object aborts the next walk at its first poll.
    bool Aborted() const override { return remaining-- <= 0; }
    void Finish() override {}

  private:
    mutable int remaining;
};

// A clock on which every reading is three and a third minutes after the last.
class RacingClock final : public Clock
{
  public:
    ClockDateTime Now() const override { return {}; }
    // Only the ticks race. Any two readings are at least 200 seconds apart, so a walk can pass its
    // time limit without the test having to wait.
    int64_t TickMs() const override { return tick += 200000; }

  private:
    mutable int64_t tick = 0;
};

class AncDescTest : public ::testing::Test
{
  protected:
    // The abort flag belongs to no list or fixture and would otherwise carry over into the next
    // test.
    void TearDown() override { SetAnimationAborted(false); }
    KinFamily f;
    FixedClock clock{ClockDateTime{2024, 3, 5, 10, 0, 0, 0}};
    ScriptedMessages messages;
};

TEST_F(AncDescTest, AncestorListIsPreOrderWithPathCodes)
{
    AncDescListPtr list = GetAncestorList(f.store, f.P(f.tom), 26, clock, messages);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsComplete());
    // A father's number is twice his child's plus 1, a mother's is twice her child's: Frank is 3,
    // so his father Gerald is 7 and his mother Greta 6. The starting person has no entry. Numbers
    // repeat between generations (David and Max both have 1), so a path needs the generation too.
    const std::vector<Entry> expected{{1, 1, f.david}, {2, 3, f.frank}, {3, 7, f.gerald},
                                      {4, 15, f.hugo}, {3, 6, f.greta}, {2, 2, f.gina},
                                      {1, 0, f.mary},  {2, 1, f.max},   {2, 0, f.nora}};
    EXPECT_EQ(Entries(*list), expected);
    // The deepest entry is Hugo in generation 4. The depth also counts the generation above him,
    // where the walk looked and found nobody.
    EXPECT_EQ(AncDescDepth(), 5);
}

// Starts walks of its own from inside the walk that polls it: each of them
// once, the first time it is asked.
class WalksWhilePolled final : public Progress
{
  public:
    explicit WalksWhilePolled(KinFamily& f) : f(f) {}
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override
    {
        // Filling Inner is what keeps this to one round. The inner walks are not given this
        // object, so they do not poll it in turn.
        if (!Inner) {
            Inner = GetAncestorList(f.store, f.P(f.frank), 26, clock, messages);
            InnerDescendants = GetDescendantList(f.store, f.P(f.hugo), 26, clock, messages);
        }
        return false;
    }
    void Finish() override {}

    // Kept after the outer walk has ended, so that the test can compare them with the same walks
    // run alone.
    mutable AncDescListPtr Inner;
    mutable AncDescListPtr InnerDescendants;

  private:
    KinFamily& f;
    FixedClock clock{ClockDateTime{2024, 3, 5, 10, 0, 0, 0}};
    // Aborted() is const; the walks it starts still report through these.
    mutable ScriptedMessages messages;
};

TEST_F(AncDescTest, WalksInsideWalksListAsAlone)
{
    for (const bool ancestors : {true, false}) {
        auto walk = [&](Progress& progress) {
            return ancestors
                       ? GetAncestorList(f.store, f.P(f.tom), 26, progress, clock, messages)
                       : GetDescendantList(f.store, f.P(f.hugo), 26, progress, clock, messages);
        };
        NullProgress quiet;
        const AncDescListPtr alone = walk(quiet);
        WalksWhilePolled nested(f);
        const AncDescListPtr outer = walk(nested);
        // Shows that the outer walk did poll; otherwise there would be no inner lists to look at
        // below.
        ASSERT_TRUE(nested.Inner && nested.InnerDescendants);
        EXPECT_TRUE(outer->IsComplete());
        EXPECT_EQ(Entries(*outer), Entries(*alone)) << ancestors;
        // Compares the depth stored in each list, because AncDescDepth() cannot be asked about one
        // particular walk among nested ones.
        EXPECT_EQ(outer->Depth, alone->Depth) << ancestors;
        EXPECT_EQ(Entries(*nested.Inner),
                  Entries(*GetAncestorList(f.store, f.P(f.frank), 26, clock, messages)));
        EXPECT_EQ(Entries(*nested.InnerDescendants),
                  Entries(*GetDescendantList(f.store, f.P(f.hugo), 26, clock, messages)));
    }
}

TEST_F(AncDescTest, AncestorLimitsAndDepth)
{
    struct Case
    {
        RecordId Person;
        int32_t Limit;
        size_t Size;
        int32_t Depth;
    };
    // Tom has 2 parents, 4 grandparents, 2 known great-grandparents and 1 ancestor beyond, hence
    // the sizes 2, 6, 8 and 9. A limit that cuts the walk short is also its depth. Hugo has no
    // parents, yet reaches depth 1 by looking for them; without a person the depth stays 0.
    const Case cases[] = {
        {f.tom, 0, 0, 0},  {f.tom, 1, 2, 1},   {f.tom, 2, 6, 2}, {f.tom, 3, 8, 3},
        {f.tom, 40, 9, 5}, {f.hugo, 26, 0, 1}, {0, 26, 0, 0},
    };
    for (const Case& c : cases) {
        AncDescListPtr list = GetAncestorList(f.store, f.P(c.Person), c.Limit, clock, messages);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), c.Size) << "person " << c.Person << " limit " << c.Limit;
        EXPECT_EQ(AncDescDepth(), c.Depth) << "person " << c.Person << " limit " << c.Limit;
    }
}

TEST_F(AncDescTest, AncestorWalkStopsAtTwentySixGenerations)
{
    RecordStore store;
    StoreBuilder b(store);
    RecordId child = b.Man("Gen", "0");
    const RecordId bottom = child;
    // A line of 40 fathers without mothers gives one entry per generation, so the size shows where
    // the walk stopped although the limit allowed 40.
    for (int g = 1; g <= 40; ++g) {
        const RecordId father = b.Man("Gen", std::to_string(g));
        b.Child(b.Family(father, 0), child);
        child = father;
    }
    AncDescListPtr list = GetAncestorList(store, store.People.Find(bottom), 40, clock, messages);
    ASSERT_EQ(list->size(), 26u);
    EXPECT_EQ(list->Items.back().Generation, 26);
    // On a line of fathers the number doubles and gains 1 at each step: 1, 3, 7, and so on to 2^26
    // - 1 in generation 26.
    EXPECT_EQ(list->Items.back().Number, (1 << 26) - 1);
    EXPECT_EQ(AncDescDepth(), 26);
}

TEST_F(AncDescTest, CousinMarriageListsCommonAncestorsOncePerPath)
{
    AncDescListPtr list = GetAncestorList(f.store, f.P(f.cora), 26, clock, messages);
    // Frank is Cora's father's father's father (code 7) and her mother's
    // mother's father (code 1); Hugo comes along twice with him.
    EXPECT_EQ(CountPerson(*list, f.frank, 7), 1);
    EXPECT_EQ(CountPerson(*list, f.frank, 1), 1);
    // Hugo is Frank's father's father, two doublings further up: 7 leads to 15 and 31, and 1 leads
    // to 3 and 7.
    EXPECT_EQ(CountPerson(*list, f.hugo, 31) + CountPerson(*list, f.hugo, 7), 2);
}

TEST_F(AncDescTest, DescendantListHoldsWalkOrderBackToFront)
{
    AncDescListPtr list = GetDescendantList(f.store, f.P(f.mary), 26, clock, messages);
    ASSERT_TRUE(list);
    // Number 0 is a descendant and 1 a partner, who has the generation of the descendant they
    // belong to. A partner is followed by the children of that family, so Walter's line is
    // finished down to Nick before David comes.
    const std::vector<Entry> walk{{0, 0, f.mary}, {0, 1, f.walter}, {1, 0, f.hannah},
                                  {1, 1, f.ian},  {2, 0, f.nick},   {0, 1, f.david},
                                  {1, 0, f.tom},  {1, 0, f.sarah},  {1, 1, f.ron},
                                  {2, 0, f.leo},  {1, 0, f.kim}};
    EXPECT_EQ(WalkOrder(*list), walk);
    EXPECT_EQ(AncDescDepth(), 2);

    // From David's partner entry back towards the base person, Mary is the
    // first descendant of generation 0.
    const size_t davidEntry = list->size() - 6;
    // David is sixth of 11 in walk order, so he is stored at index 11 - 6 = 5. Higher indexes lead
    // back to Mary.
    ASSERT_EQ((*list)[davidEntry].Person->ID, f.david);
    EXPECT_EQ(FindDescendantEntry(*list, davidEntry, 0), f.P(f.mary));
    // Ian, also of generation 1, lies nearer to David but is passed over as a partner. Tom is not
    // found, because he comes after David in the walk.
    EXPECT_EQ(FindDescendantEntry(*list, davidEntry, 1), f.P(f.hannah));
    EXPECT_EQ(FindDescendantEntry(*list, davidEntry, 3), nullptr);

    // A limit of 0 still lists the person and the partners, whereas an ancestor list with that
    // limit is empty.
    AncDescListPtr partnersOnly = GetDescendantList(f.store, f.P(f.mary), 0, clock, messages);
    EXPECT_EQ(WalkOrder(*partnersOnly),
              (std::vector<Entry>{{0, 0, f.mary}, {0, 1, f.walter}, {0, 1, f.david}}));
}

TEST_F(AncDescTest, DescendantListRepeatsChildOfTwoDescendants)
{
    AncDescListPtr list = GetDescendantList(f.store, f.P(f.frank), 26, clock, messages);
    // Cora descends from Frank through both her father and her mother and is listed under each, so
    // a person may have several descendant entries.
    EXPECT_EQ(CountPerson(*list, f.cora, 0), 2);
    EXPECT_EQ(CountPerson(*list, f.carl, 0), 1);
    EXPECT_EQ(CountPerson(*list, f.carl, 1), 1); // as Wilma's partner
    EXPECT_EQ(AncDescDepth(), 3);
}

TEST_F(AncDescTest, FamilyWithoutPartnerGivesNullPartnerEntry)
{
    RecordId single = f.b.Woman("Una", "Lone");
    RecordId kid = f.b.Man("Ned", "Lone");
    f.b.Child(f.b.Family(single, 0), kid);
    AncDescListPtr list = GetDescendantList(f.store, f.P(single), 5, clock, messages);
    // A missing partner keeps an entry with a null Person, shown here as 0. Code that reads a list
    // must check for it.
    EXPECT_EQ(WalkOrder(*list), (std::vector<Entry>{{0, 0, single}, {0, 1, 0}, {1, 0, kid}}));
}

TEST_F(AncDescTest, IsAncestorOrDescendantAnswers)
{
    struct Case
    {
        RecordId Person;
        RecordId Other;
        int Kind;
        int32_t Answer;
    };
    // The question is whether Other is an ancestor or descendant of Person. Tom counts as his own
    // descendant, since a descendant list begins with the person, but not as his own ancestor,
    // since an ancestor list begins with the parents. An unknown kind (3) or a missing person (0)
    // answers no.
    const Case cases[] = {
        {f.tom, f.hugo, AncestorKind, AncDescYes},
        {f.hugo, f.tom, DescendantKind, AncDescYes},
        {f.tom, f.zed, AncestorKind, AncDescNo},
        {f.tom, f.nick, AncestorKind, AncDescNo},
        {f.tom, f.tom, DescendantKind, AncDescYes},
        {f.tom, f.tom, AncestorKind, AncDescNo},
        {f.tom, f.hugo, 3, AncDescNo},
        {f.tom, 0, AncestorKind, AncDescNo},
        {f.frank, f.wanda, DescendantKind, AncDescNo}, // a partner only
        // Carl is met as Wilma's partner before (nearer the front than) his
        // own descendant entry; he is still Frank's descendant.
        {f.frank, f.carl, DescendantKind, AncDescYes},
        {f.frank, f.wilma, DescendantKind, AncDescYes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            IsAncestorOrDescendant(f.store, f.P(c.Person), f.P(c.Other), c.Kind, clock, messages),
            c.Answer)
            << c.Person << " " << c.Other << " kind " << c.Kind;
    }
}

TEST_F(AncDescTest, AbortedWalkIsEmptyAndMarked)
{
    AbortAfter progress(3);
    AncDescListPtr ancestors = GetAncestorList(f.store, f.P(f.tom), 26, progress, clock, messages);
    // Nothing found before the abort is handed out. Only Status tells this list from that of a
    // person without ancestors, such as Hugo, which is empty too.
    EXPECT_TRUE(ancestors->empty());
    EXPECT_EQ(ancestors->Status, WalkStatus::Aborted);
    EXPECT_TRUE(AnimationAborted());

    AbortAfter progress2(3);
    AncDescListPtr descendants =
        GetDescendantList(f.store, f.P(f.frank), 26, progress2, clock, messages);
    EXPECT_TRUE(descendants->empty());
    EXPECT_EQ(descendants->Status, WalkStatus::Aborted);

    // The next walk starts afresh.
    EXPECT_TRUE(GetAncestorList(f.store, f.P(f.tom), 26, clock, messages)->IsComplete());
    EXPECT_FALSE(AnimationAborted());
}

TEST_F(AncDescTest, AbortedSearchAnswersUnknownUnlessFound)
{
    // Hugo's line is walked before his great-great-grandson Cora is reached.
    AbortAfter early(2);
    EXPECT_EQ(IsAncestorOrDescendant(f.store, f.P(f.hugo), f.P(f.cora), DescendantKind, early,
                                     clock, messages),
              AncDescUnknown);
    // Zed gets the same answer as Cora: not having met someone proves nothing until the walk is
    // complete.
    AbortAfter early2(2);
    EXPECT_EQ(IsAncestorOrDescendant(f.store, f.P(f.hugo), f.P(f.zed), DescendantKind, early2,
                                     clock, messages),
              AncDescUnknown);
    // What was found before the abort is certain.
    AbortAfter late(3);
    // Frank comes second in Tom's list, right after David, so three polls are enough to meet him.
    EXPECT_EQ(IsAncestorOrDescendant(f.store, f.P(f.tom), f.P(f.frank), AncestorKind, late, clock,
                                     messages),
              AncDescYes);
}

TEST_F(AncDescTest, TimeOutEmptiesListAndTellsTheUser)
{
    RacingClock racing;
    AncDescListPtr list = GetDescendantList(f.store, f.P(f.frank), 26, racing, messages);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(list->Status, WalkStatus::TimedOut);
    EXPECT_TRUE(AnimationAborted());
    // Counted before the search below, which reports to the same object.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Text, GetMsgStr("MSG_ANCDESC_TIMOUT"));
    EXPECT_EQ(messages.Messages()[0].Kind, MkError);

    // The same question is answered no on a clock that stands still; here the walk is cut off
    // before it can rule Zed out.
    EXPECT_EQ(
        IsAncestorOrDescendant(f.store, f.P(f.tom), f.P(f.zed), AncestorKind, racing, messages),
        AncDescUnknown);
    // A walk on a clock that keeps time runs to its end beside them.
    EXPECT_TRUE(GetDescendantList(f.store, f.P(f.frank), 26, clock, messages)->IsComplete());
}

TEST_F(AncDescTest, CyclicDataEndsBothWalks)
{
    // Ann is Bob's mother and Bob is Ann's father, after a bad import.
    RecordId ann = f.b.Woman("Ann", "Loop");
    RecordId bob = f.b.Man("Bob", "Loop");
    RecordId cat = f.b.Woman("Cat", "Loop");
    f.b.Child(f.b.Family(0, ann), bob);
    f.b.Child(f.b.Family(bob, cat), ann);

    AncDescListPtr descendants = GetDescendantList(f.store, f.P(ann), 1000, clock, messages);
    ASSERT_TRUE(descendants->IsComplete());
    // Ann is Bob's child as well as his mother, but she is not listed again below him, so the walk
    // ends long before the limit of 1000. The rule cannot be to list each person once, since Cora
    // rightly appears twice among Frank's descendants.
    EXPECT_EQ(WalkOrder(*descendants),
              (std::vector<Entry>{{0, 0, ann}, {0, 1, 0}, {1, 0, bob}, {1, 1, cat}}));

    AncDescListPtr ancestors = GetAncestorList(f.store, f.P(ann), 26, clock, messages);
    // Bob's mother is Ann, with whom the walk began, so his line stops there.
    EXPECT_EQ(Entries(*ancestors), (std::vector<Entry>{{1, 1, bob}, {1, 0, cat}}));

    EXPECT_EQ(IsAncestorOrDescendant(f.store, f.P(ann), f.P(bob), DescendantKind, clock, messages),
              AncDescYes);
    EXPECT_EQ(IsAncestorOrDescendant(f.store, f.P(ann), f.P(cat), DescendantKind, clock, messages),
              AncDescNo);
}

TEST_F(AncDescTest, LongLineDoesNotExhaustTheStack)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId top = b.Man("Line", "0");
    RecordId parent = top;
    // A walk that called itself once per generation would need 20000 nested calls here.
    for (int g = 1; g <= 20000; ++g) {
        const RecordId child = b.Man("Line", "x");
        b.Child(b.Family(parent, 0), child);
        parent = child;
    }
    AncDescListPtr list =
        GetDescendantList(store, store.People.Find(top), 1000000, clock, messages);
    // Each of the 20000 parents gives two entries, their own and an empty partner's, and the last
    // child gives one: 40001. The stop at 26 generations holds for ancestors only.
    EXPECT_EQ(list->size(), 2u * 20000 + 1);
    EXPECT_EQ(AncDescDepth(), 20000);
}

TEST_F(AncDescTest, AddAndFree)
{
    AncDescListPtr list = GetAncestorList(f.store, f.P(f.tom), 1, clock, messages);
    // A last argument of 1 puts the entry at the front and 0 puts it at the back, as the order
    // below shows.
    EXPECT_TRUE(AddAncDesc(list.get(), {0, 0, f.P(f.tom)}, 1));
    EXPECT_TRUE(AddAncDesc(list.get(), {9, 9, f.P(f.zed)}, 0));
    EXPECT_FALSE(AddAncDesc(nullptr, {0, 0, nullptr}, 1));
    EXPECT_EQ(Entries(*list),
              (std::vector<Entry>{{0, 0, f.tom}, {1, 1, f.david}, {1, 0, f.mary}, {9, 9, f.zed}}));
    // Freeing also clears the caller's pointer, and a second call with the cleared pointer must be
    // accepted.
    FreeAncDescList(list);
    EXPECT_FALSE(list);
    FreeAncDescList(list);
}

} // namespace
} // namespace kestrin
