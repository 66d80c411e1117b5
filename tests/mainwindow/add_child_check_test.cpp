#include "mainwindow/add_child_check.h"

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "page_view_fixture.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// Three generations: grandad and grandma, their son dad with mum, and their
// child kid; loner is unrelated, and twice already has birth parents
// elsewhere.
class AddChildCheckTest : public PageViewTest
{
  protected:
    RecordId grandad = 0, grandma = 0, dad = 0, mum = 0, kid = 0, loner = 0, twice = 0;
    RecordId elders = 0, couple = 0, widow = 0, other = 0;

    void SetUp() override
    {
        Make([this](StoreBuilder& b) {
            grandad = b.Man("Old", "Smith");
            grandma = b.Woman("Ada", "Smith");
            dad = b.Man("John", "Smith");
            mum = b.Woman("Mary", "Jones");
            kid = b.Person("Kit", "Smith");
            loner = b.Person("Lee", "Brown");
            twice = b.Person("Tom", "Green");
            elders = b.Family(grandad, grandma);
            couple = b.Family(dad, mum);
            widow = b.Family(0, mum);
            other = b.Family(b.Man("Sam", "Green"), b.Woman("Sue", "Green"));
            b.Child(elders, dad);
            b.Child(couple, kid);
            b.Child(other, twice);
            b.Fact(dad, 5, DayDate(1900));
            b.Fact(loner, 5, DayDate(1850)); // born before the father
        });
        SetAnimationAborted(false);
        SetPendingEventsHandler({});
    }
    void TearDown() override
    {
        SetPendingEventsHandler({});
        SetAnimationAborted(false);
    }

    ChildInfoList Children(RecordId family)
    {
        ChildInfoList list;
        ListFamilyChildren(db.Store(), list, family, ChildSortByOrdinal);
        return list;
    }
};

TEST_F(AddChildCheckTest, TheNewLinkFollowsTheFamilyAndTheChildsOtherLinks)
{
    struct Case
    {
        RecordId Family, Child;
        RecordId Parent2;
        int32_t Relation1, Relation2;
    } cases[] = {
        {couple, loner, mum, 0, 0},
        {couple, twice, mum, 6, 6}, // birth parents elsewhere already
        {widow, loner, mum, 6, 0},  // no prime: that side unknown
    };
    for (const Case& c : cases) {
        AddChildCheck check(db, c.Family, c.Child);
        const GenChild& link = check.Link();
        EXPECT_EQ(link.PersonID, c.Child);
        EXPECT_EQ(link.FamilyID, c.Family);
        EXPECT_EQ(link.Parent2Relation.ParentID, c.Parent2);
        EXPECT_EQ(link.Parent1Relation.Type, c.Relation1) << c.Child;
        EXPECT_EQ(link.Parent2Relation.Type, c.Relation2) << c.Child;
        EXPECT_EQ(link.Ordinal, GenChild::NewLinkOrdinal);
        EXPECT_EQ(link.NoteID, 0u);
    }
}

TEST_F(AddChildCheckTest, RefusalsAndQuestionsBeforeTheWalks)
{
    struct Case
    {
        RecordId Family, Child;
        ChildVerdict::Kind Verdict;
        std::string Key;
    } cases[] = {
        {couple, dad, ChildVerdict::Refuse, "ERR_CHILD_PARENT"},
        {couple, kid, ChildVerdict::Refuse, "ERR_CHILD_ISCHILD"},
        {couple, loner, ChildVerdict::Ask, "MUN_CHILD_SUSPECT_AGE"},
        {couple, twice, ChildVerdict::Pass, ""},
    };
    for (const Case& c : cases) {
        AddChildCheck check(db, c.Family, c.Child);
        const ChildVerdict verdict = check.BeforeWalks(Children(c.Family));
        EXPECT_EQ(verdict.Verdict, c.Verdict) << c.Key;
        if (c.Verdict != ChildVerdict::Pass) {
            EXPECT_NE(verdict.Message.find(check.ChildName()), std::string::npos) << c.Key;
        }
    }
    // The dates of an implausible child are named, "---" for a missing one.
    AddChildCheck implausible(db, couple, loner);
    const ChildVerdict asked = implausible.BeforeWalks(Children(couple));
    EXPECT_NE(asked.Message.find("d:---"), std::string::npos) << asked.Message;
    EXPECT_FALSE(db.Modified());
}

TEST_F(AddChildCheckTest, TheWalksRefuseAnAncestorAndAskForADescendant)
{
    // Grandad as a child of his grandson's parents: an ancestor of dad.
    AddChildCheck ancestor(db, couple, grandad);
    const ChildVerdict refused = ancestor.AncestorWalks({});
    EXPECT_EQ(refused.Verdict, ChildVerdict::Refuse);
    EXPECT_NE(refused.Message.find("Smith"), std::string::npos);

    // Kid as a child of the grandparents: a descendant.
    AddChildCheck descendant(db, elders, kid);
    EXPECT_EQ(descendant.AncestorWalks({}).Verdict, ChildVerdict::Pass);
    EXPECT_EQ(descendant.DescendantWalks({}).Verdict, ChildVerdict::Ask);
    EXPECT_EQ(descendant.UnfinishedWalks().Verdict, ChildVerdict::Pass);
    EXPECT_EQ(descendant.WalksRun(), 4);

    // One parent only: one walk a pair.
    AddChildCheck oneParent(db, widow, loner);
    EXPECT_EQ(oneParent.AncestorWalks({}).Verdict, ChildVerdict::Pass);
    EXPECT_EQ(oneParent.DescendantWalks({}).Verdict, ChildVerdict::Pass);
    EXPECT_EQ(oneParent.WalksRun(), 2);
}

TEST_F(AddChildCheckTest, AStoppedWalkIsAskedAboutAndTheRestAreSkipped)
{
    ScriptedMessages messages;
    FixedClock clock({2026, 1, 1});
    const ServicesInUse use(db, messages, clock);
    // "Bypass Check" pressed while the first walk runs.
    SetPendingEventsHandler([] { SetAnimationAborted(true); });
    AddChildCheck bypassed(db, couple, loner);
    EXPECT_EQ(bypassed.AncestorWalks({}).Verdict, ChildVerdict::Pass);
    EXPECT_EQ(bypassed.DescendantWalks({}).Verdict, ChildVerdict::Pass);
    EXPECT_EQ(bypassed.WalksRun(), 1);
    const ChildVerdict unfinished = bypassed.UnfinishedWalks();
    EXPECT_EQ(unfinished.Verdict, ChildVerdict::Ask);
    EXPECT_NE(unfinished.Message.find(bypassed.ChildName()), std::string::npos);

    // The time limit runs out during a walk.
    SetAnimationAborted(false);
    SetPendingEventsHandler([&clock] { clock.AdvanceMs(AncDescTimeLimitMs); });
    AddChildCheck timedOut(db, couple, loner);
    EXPECT_EQ(timedOut.AncestorWalks({}).Verdict, ChildVerdict::Pass);
    EXPECT_EQ(timedOut.WalksRun(), 1);
    EXPECT_EQ(timedOut.UnfinishedWalks().Verdict, ChildVerdict::Ask);
    EXPECT_EQ(messages.LastText(), GetMsgStr("MSG_ANCDESC_TIMOUT"));

    // A walk that found the child before it stopped still refuses.
    SetPendingEventsHandler({});
    SetAnimationAborted(false);
    int calls = 0;
    SetPendingEventsHandler([&calls] {
        if (++calls > 3)
            SetAnimationAborted(true);
    });
    AddChildCheck found(db, couple, grandad);
    EXPECT_EQ(found.AncestorWalks({}).Verdict, ChildVerdict::Refuse);
}

// The quick descendant test gives the descendant walk's answer for every
// pair of a store with adoptions, a half-birth link, a same-sex couple, a
// link naming someone who is no partner of its family, a loop and a line
// longer than the walk's 26 generations.
TEST(DescendantByBirthLinks, AnswersAsTheDescendantWalk)
{
    RecordStore store;
    StoreBuilder b(store);
    std::vector<RecordId> people;
    auto person = [&](const char* given) {
        people.push_back(b.Person(given, "Test"));
        return people.back();
    };
    const RecordId a = person("a"), c = person("c"), d = person("d"), e = person("e");
    const RecordId f = person("f"), g = person("g"), h = person("h"), i = person("i");
    const RecordId ac = b.Family(a, c);
    b.Child(ac, d); // birth child of both
    b.Child(ac, e, AdoptedRelation, AdoptedRelation);
    b.Child(ac, f, BirthRelation, UnknownRelation);
    const RecordId dg = b.Family(d, g); // a same-sex couple or not: no matter
    b.Child(dg, h);
    b.Link(ac, i, {e, BirthRelation}, {0, UnknownRelation}); // e is no partner of ac
    const RecordId loop = b.Family(h, 0);
    b.Child(loop, a); // h is a's father too: a loop
    // A line of 28 generations below e.
    RecordId parent = e;
    std::vector<RecordId> line;
    for (int n = 0; n < 28; ++n) {
        const RecordId child = person("line");
        b.Child(b.Family(parent, 0), child);
        line.push_back(child);
        parent = child;
    }
    for (const RecordId from : people) {
        for (const RecordId to : people) {
            const bool walked =
                IsAncestorOrDescendant(store, store.People.Find(from), store.People.Find(to),
                                       DescendantKind, SystemTime(),
                                       StandardErrorMessages()) == AncDescYes;
            EXPECT_EQ(IsDescendantByBirthLinks(store, from, to), walked) << from << " " << to;
        }
    }
    EXPECT_TRUE(IsDescendantByBirthLinks(store, e, line[25]));
    EXPECT_FALSE(IsDescendantByBirthLinks(store, e, line[26]));
    EXPECT_FALSE(IsDescendantByBirthLinks(store, 0, a));
}

TEST_F(AddChildCheckTest, TheWorkingWindowIsForLargeDatabasesOnly)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId first = b.Person("A", "B");
    const RecordId family = b.Family(first, 0);
    for (size_t i = 1; i < WorkingWindowThreshold; ++i)
        b.Person("A", "B");
    db.ReplaceContents(store);
    EXPECT_FALSE(AddChildCheck(db, family, first).NeedsWorkingWindow());
    {
        EditScope scope(db);
        NewPerson(scope.Store(), "C");
    }
    EXPECT_TRUE(AddChildCheck(db, family, first).NeedsWorkingWindow());
}

} // namespace
} // namespace kestrin
