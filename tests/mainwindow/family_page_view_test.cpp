/*
 * Builds small databases and checks what the family page would show for them. BuildFamilyPageView
 * returns the texts, colours and button states and fills a FamilyPageLists, from which
 * MakeChildRow and GetFamilyChildButton then make single children on demand, so the view has to be
 * built before them. Building is not a pure read: it may put couples in order and renumber
 * children in the store. The tests therefore also look at the notices received and at the modified
 * flag.
 */
#include "mainwindow/family_page_view.h"

#include "page_view_fixture.h"

#include "model/date_checks.h"
#include "model/display_names.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using FamilyPageViewTest = PageViewTest;

TEST_F(FamilyPageViewTest, CoupleWithParentsAndMissingPartners)
{
    RecordId dad = 0, grandpa = 0, grandma = 0, family = 0, single = 0, partnerOnly = 0;
    Make([&](StoreBuilder& b) {
        grandpa = b.Man("Old", "Smith");
        grandma = b.Woman("Old", "Brown");
        dad = b.Man("John", "Smith");
        // The grandmother is put in the first slot on purpose. The view must still name the
        // grandfather as father, so the slot does not decide who is who.
        b.Child(b.Family(grandma, grandpa), dad);
        family = b.Family(dad, b.Woman("Mary", "Jones"));
        single = b.Family(dad, 0);
        partnerOnly = b.Family(0, b.Woman("Ann", "Lone"));
    });
    FamilyPageLists lists;
    FamilyPageView view = BuildFamilyPageView(db, lists, family, {});
    EXPECT_TRUE(view.FamilyFound);
    EXPECT_EQ(view.Couple.Prime.PersonId, dad);
    EXPECT_EQ(view.Couple.Prime.Name, GetPersonName(&db.Store().Names, dad, db.Display()));
    // Men carry birth sex 1 and women 2 here, which is what the expected colours are taken from.
    EXPECT_EQ(view.Couple.Prime.Colour, BirthSexColour(1));
    EXPECT_EQ(view.Couple.Prime.FatherId, grandpa);
    EXPECT_EQ(view.Couple.Prime.MotherId, grandma);
    EXPECT_EQ(view.Couple.Partner.Colour, BirthSexColour(2));
    // Mary belongs to no family as a child, so her parents' ids are 0.
    EXPECT_EQ(view.Couple.Partner.FatherId, 0u);
    EXPECT_TRUE(view.Couple.ExchangeEnabled);

    view = BuildFamilyPageView(db, lists, single, {});
    EXPECT_EQ(view.Couple.Partner.Name, "Undefined");
    EXPECT_FALSE(view.Couple.Partner.Enabled);
    // The two halves are not treated alike: exchanging is off when the partner is missing, but on
    // when only the partner is there, as the next family shows.
    EXPECT_FALSE(view.Couple.ExchangeEnabled);
    EXPECT_FALSE(view.Nav.PrevPartner || view.Nav.NextPartner) << "the partner has no families";
    EXPECT_EQ(view.Status[1], "Partner's age: ---");

    view = BuildFamilyPageView(db, lists, partnerOnly, {});
    EXPECT_EQ(view.Couple.Prime.Name, "Undefined");
    EXPECT_TRUE(view.Couple.ExchangeEnabled);

    // Id 0 and an id nobody has are handled alike. The lists still hold the families from the
    // calls above, so finding them empty shows that a call clears what it was given.
    for (RecordId missing : {RecordId{0}, RecordId{999}}) {
        view = BuildFamilyPageView(db, lists, missing, {});
        EXPECT_FALSE(view.FamilyFound);
        EXPECT_TRUE(view.UserID.empty());
        EXPECT_FALSE(view.Couple.Prime.Enabled || view.Couple.Partner.Enabled ||
                     view.Couple.ExchangeEnabled);
        EXPECT_EQ(view.Couple.Prime.Name, "Undefined");
        EXPECT_EQ(view.Couple.Partner.FatherId, 0u);
        EXPECT_TRUE(view.Facts.empty() && lists.Children.empty());
        EXPECT_TRUE(lists.PrimeFamilies.empty() && lists.PartnerFamilies.empty());
        EXPECT_EQ(view.Child.Caption, "Undefined");
        EXPECT_FALSE(view.Child.Enabled);
    }
}

// Showing a family turns the couple's other families to their sides and
// renumbers the children; listeners hear of it, the database stays
// unmodified.
TEST_F(FamilyPageViewTest, ShowingAlignsFamiliesAndRenumbersChildrenWithoutModifying)
{
    RecordId prime = 0, partner = 0, shown = 0, other = 0, untouched = 0;
    std::vector<RecordId> kids;
    Make([&](StoreBuilder& b) {
        prime = b.Man("John", "Smith");
        partner = b.Woman("Mary", "Jones");
        shown = b.Family(prime, partner);
        other = b.Family(b.Woman("Ann", "Earlier"), prime); // prime in the partner slot
        // The shared partner is already in the partner slot here, so this family must stay as it
        // is and must not appear among the changes.
        untouched = b.Family(b.Man("Bob", "Else"), partner);
        for (int32_t ordinal : {7, 3, 9}) {
            const RecordId kid = b.Person("Kid" + std::to_string(ordinal), "Smith");
            b.Child(shown, kid, BirthRelation, BirthRelation, ordinal);
            kids.push_back(kid);
        }
    });
    FamilyPageLists lists;
    // The returned view is not needed; the test is about what showing does to the store and the
    // lists.
    BuildFamilyPageView(db, lists, shown, {});
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
    // John was the partner in this family and has been moved to the prime slot, the side on which
    // the shown family has him.
    EXPECT_EQ(db.Store().Families.Find(other)->PrimeID, prime);
    EXPECT_EQ(db.Store().Families.Find(untouched)->PartnerID, partner);
    ASSERT_EQ(lists.Children.size(), 3u);
    std::vector<RecordId> order;
    std::vector<int32_t> ordinals;
    for (const ChildInfo& info : lists.Children) {
        order.push_back(info.Person->ID);
        ordinals.push_back(info.Link->Ordinal);
    }
    // The kids were made with ordinals 7, 3 and 9. Sorted they come as second, first, third, and
    // are then numbered 1, 2, 3.
    EXPECT_EQ(order, (std::vector<RecordId>{kids[1], kids[0], kids[2]}));
    EXPECT_EQ(ordinals, (std::vector<int32_t>{1, 2, 3}));
    // Both kinds of change arrive in a single notice, and StateChanged is false because the
    // modified flag did not move.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].StateChanged);
    // The renumbered links are reported once, under the family's id, and not as three separate
    // entries.
    const std::vector<RecordChange> expected = {
        {RecordKind::Family, other, ChangeKind::Changed},
        {RecordKind::ChildLink, shown, ChangeKind::Changed},
    };
    EXPECT_EQ(notices[0].Changes, expected);
    // Each list includes the shown family: John has it and the one with Ann, Mary has it and the
    // one with Bob.
    EXPECT_EQ(lists.PrimeFamilies.size(), 2u);
    EXPECT_EQ(lists.PartnerFamilies.size(), 2u);

    BuildFamilyPageView(db, lists, shown, {});
    EXPECT_EQ(notices.size(), 1u) << "a second show changes nothing";
}

TEST_F(FamilyPageViewTest, FactRowsPlaceDetailAndEvidence)
{
    const int32_t celebrant = FamilyCode("_CELE");
    // The third row depends on this fact type being among the undated ones, so the test stops here
    // if it is not.
    ASSERT_TRUE(UndatedFamilyFactTypes.contains(celebrant));
    RecordId family = 0, note = 0;
    Make([&](StoreBuilder& b) {
        note = b.Note("n");
        family = b.Family(b.Man("John", "Smith"), b.Woman("Mary", "Jones"));
        GenFact& user = b.FamilyFact(family, codes::FamilyUserDefined, {}, "Leeds");
        // A detail built this way carries the name of the fact, so "Feud" becomes the fact text
        // and only the place is left for the other column.
        user.Detail = user.BuildUserTypeDetail("Feud");
        // A plain detail carries no such name: the fact text falls back to "User defined" and the
        // detail moves to the place column.
        b.FamilyFact(family, codes::FamilyUserDefined).Detail = "plain";
        // For an undated type the place "St Mary's" is not shown, only the detail. A dated type
        // such as the marriage below shows both, joined as "York / by licence".
        b.FamilyFact(family, celebrant, {}, "St Mary's").Detail = "Rev. Green";
        GenFact& marriage = b.FamilyFact(family, FamilyCode("MARR"), DayDate(1900, 5, 2), "York");
        marriage.Detail = "by licence";
        b.Store().SetNoteId(marriage, note);
        // No source 42 was ever made. An id that leads nowhere must not set the evidence mark.
        b.Store().SetSourceId(b.FamilyFact(family, FamilyCode("DIV")), 42);
    });
    FamilyPageLists lists;
    const std::vector<FactRow> rows = BuildFamilyPageView(db, lists, family, {}).Facts;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].FactText, "Feud");
    EXPECT_EQ(rows[0].PlaceDetail, "Leeds");
    EXPECT_TRUE(rows[0].UserDefined);
    EXPECT_EQ(rows[1].FactText, "User defined");
    EXPECT_EQ(rows[1].PlaceDetail, "plain");
    EXPECT_EQ(rows[2].PlaceDetail, "Rev. Green");
    EXPECT_EQ(rows[3].PlaceDetail, "York / by licence");
    EXPECT_EQ(rows[3].Date, "2 May 1900");
    EXPECT_TRUE(rows[3].EvidenceMark);
    EXPECT_FALSE(rows[3].UserDefined);
    EXPECT_FALSE(rows[4].EvidenceMark) << "a dangling source";
}

TEST_F(FamilyPageViewTest, ChildRowsAreMadeOnDemand)
{
    RecordId family = 0, girl = 0, boy = 0, source = 0;
    Make([&](StoreBuilder& b) {
        source = b.Source("register");
        family = b.Family(b.Man("John", "Smith"), b.Woman("Mary", "Jones"));
        girl = b.Woman("Ann", "Smith");
        b.Fact(girl, PersonalCode("BIRT"), DayDate(1901, 2, 3));
        boy = b.Man("Bob", "Smith");
        b.Fact(boy, PersonalCode("DEAT"), DayDate(1950));
        // The source is attached to the link between family and child, not to the girl herself,
        // and that is enough for the mark in her row.
        b.Store().SetSourceId(b.Child(family, girl), source);
        b.Child(family, boy, AdoptedRelation, BirthRelation);
        b.Link(family, 0, {}, {}); // a link to nobody
    });
    FamilyPageLists lists;
    const FamilyPageView view = BuildFamilyPageView(db, lists, family, {});
    ASSERT_EQ(lists.Children.size(), 3u);
    // The link to nobody counts as a child as well.
    EXPECT_EQ(view.Status[3], "Children: 3");
    int girlRow = -1;
    for (int i = 0; i < 3; ++i) {
        // Person is null for the link to nobody and has to be checked before its id is read. The
        // loop looks for the girl so that the test does not depend on the order of the rows.
        if (lists.Children[i].Person != nullptr && lists.Children[i].Person->ID == girl)
            girlRow = i;
    }
    // Without this stop a girl who was not found would leave -1 as the row for the checks below.
    ASSERT_GE(girlRow, 0);
    const ChildRow row = MakeChildRow(db.Store(), lists.Children, girlRow);
    EXPECT_TRUE(row.Present);
    EXPECT_TRUE(row.EvidenceMark);
    EXPECT_EQ(row.Child, GetPersonNameStyled(&db.Store().Names, girl, 6));
    EXPECT_EQ(row.Born, "3 Feb 1901");
    EXPECT_EQ(row.Died, "");
    EXPECT_EQ(row.Relationship, "Birth/Birth");
    // Showing the family has numbered the links from 1, so the ordinal is the row plus one.
    EXPECT_EQ(row.Ordinal, std::to_string(girlRow + 1));
    EXPECT_EQ(row.ChildColour, BirthSexColour(2));

    for (int i = 0; i < 3; ++i) {
        const ChildRow any = MakeChildRow(db.Store(), lists.Children, i);
        if (lists.Children[i].Person == nullptr) {
            EXPECT_FALSE(any.Present);
        } else if (lists.Children[i].Person->ID == boy) {
            EXPECT_EQ(any.Relationship, "Adopted/Birth");
        }
    }
    // Rows 3 and -1 lie just outside the three children. They give a row that is not present
    // instead of reading past the list.
    EXPECT_FALSE(MakeChildRow(db.Store(), lists.Children, 3).Present);
    EXPECT_FALSE(MakeChildRow(db.Store(), lists.Children, -1).Present);

    const ChildButton first = GetFamilyChildButton(db.Store(), db.Display(), lists.Children, 0);
    EXPECT_TRUE(first.NextEnabled);
    EXPECT_FALSE(first.PrevEnabled);
    // Past the end the caption is "Undefined", whereas a row whose link leads to nobody has an
    // empty caption. The button is disabled in both cases.
    const ChildButton beyond = GetFamilyChildButton(db.Store(), db.Display(), lists.Children, 3);
    EXPECT_EQ(beyond.Caption, "Undefined");
    EXPECT_FALSE(beyond.Enabled || beyond.NextEnabled);
    for (int i = 0; i < 3; ++i) {
        const ChildButton button =
            GetFamilyChildButton(db.Store(), db.Display(), lists.Children, i);
        EXPECT_EQ(button.Enabled, lists.Children[i].Person != nullptr);
        if (!button.Enabled) {
            EXPECT_EQ(button.Caption, "");
        }
    }
}

TEST_F(FamilyPageViewTest, StatusTextsAndNavigationButtons)
{
    // An empty database comes first. Later calls of Make start from an empty store again, which
    // the last check in this test relies on.
    Make([](StoreBuilder&) {});
    FamilyPageLists lists;
    FamilyPageView view = BuildFamilyPageView(db, lists, 0, {});
    EXPECT_EQ(view.Status[0], "Prime's age: ---");
    EXPECT_EQ(view.Status[2], "Years married: ---");
    EXPECT_EQ(view.Status[3], "Children: 0");
    EXPECT_EQ(view.Status[4], "Press F1 for help ");
    EXPECT_FALSE(view.Nav.HasFamilies || view.Nav.PrevFamily || view.Nav.NextFamily);
    EXPECT_FALSE(view.AddBookmark);
    EXPECT_TRUE(view.ShowEmptyMark);

    RecordId dad = 0, first = 0, second = 0, third = 0;
    Make([&](StoreBuilder& b) {
        dad = b.Man("John", "Smith");
        b.Fact(dad, PersonalCode("BIRT"), DayDate(1870, 1, 1));
        const RecordId mum = b.Woman("Mary", "Jones");
        b.Fact(mum, PersonalCode("BIRT"), DayDate(1875, 1, 1));
        first = b.Family(dad, mum);
        b.FamilyFact(first, FamilyCode("MARR"), DayDate(1900, 1, 1));
        second = b.Family(dad, 0);
        b.FamilyFact(second, FamilyCode("MARR"), DayDate(1910, 1, 1));
        third = b.Family(0, 0);
    });
    view = BuildFamilyPageView(db, lists, first, {});
    std::string primeAge, partnerAge, length;
    // The expected ages come from the model's own function, so this test checks only that they
    // reach the status line. The next check makes sure that the comparison is not between empty
    // texts.
    ASSERT_TRUE(FormatMarriageAges(db.Store(), primeAge, partnerAge, length, first));
    ASSERT_FALSE(primeAge.empty());
    EXPECT_EQ(view.Status[0], "Prime's age: " + primeAge);
    EXPECT_EQ(view.Status[1], "Partner's age: " + partnerAge);
    EXPECT_EQ(view.Status[4], "Family ID: " + std::to_string(first) + " ");
    EXPECT_FALSE(view.ShowEmptyMark);

    struct Case
    {
        RecordId id;
        bool prev, next, prevPrime, nextPrime;
    };
    // PrevFamily and NextFamily move through all three families, PrevPrime and NextPrime only
    // through those of the same prime. The second family is therefore last for John but still has
    // a next family, and the third has no prime to follow.
    for (const Case& c :
         {Case{first, false, true, false, true}, Case{second, true, true, true, false},
          Case{third, true, false, false, false}}) {
        view = BuildFamilyPageView(db, lists, c.id, {});
        EXPECT_EQ(view.Nav.PrevFamily, c.prev) << c.id;
        EXPECT_EQ(view.Nav.NextFamily, c.next) << c.id;
        EXPECT_EQ(view.Nav.PrevPrime, c.prevPrime) << c.id;
        EXPECT_EQ(view.Nav.NextPrime, c.nextPrime) << c.id;
        EXPECT_TRUE(view.Nav.HasFamilies && view.AddBookmark);
    }

    // This database holds one family and no person, so a family alone does not take the empty mark
    // away.
    Make([&](StoreBuilder& b) { third = b.Family(0, 0); });
    view = BuildFamilyPageView(db, lists, third, {});
    EXPECT_TRUE(view.ShowEmptyMark) << "families but no people";
}

TEST_F(FamilyPageViewTest, EvidenceLookAndCommit)
{
    RecordId family = 0, note = 0;
    Make([&](StoreBuilder& b) {
        note = b.Note("n");
        family = b.Family(0, 0);
        GenFamily& f = *b.Store().Families.Find(family);
        b.Store().SetNoteId(f, note);
        b.Store().SetSourceId(f, 31); // dangling
        f.UserID = "F-1";
    });
    FamilyPageLists lists;
    PageSettings bullets;
    bullets.EvidBullets = true;
    FamilyPageView view = BuildFamilyPageView(db, lists, family, bullets);
    EXPECT_EQ(view.UserID, "F-1");
    // The first value tells whether the evidence exists, the second whether it gets a bullet. The
    // dangling source has neither even with bullets on, and the note keeps only the first once the
    // default settings are used.
    EXPECT_EQ(view.Note, (EvidenceLook{true, true}));
    EXPECT_EQ(view.Source, (EvidenceLook{false, false}));
    view = BuildFamilyPageView(db, lists, family, {});
    EXPECT_EQ(view.Note, (EvidenceLook{true, false}));

    CommitFamilyPage(db, family, " F 2 ");
    EXPECT_EQ(db.Store().Families.Find(family)->UserID, " F 2 ") << "stored as typed";
    EXPECT_EQ(notices.size(), 1u);
    // Neither the same text again nor an unknown family sends a notice, so the count stays at one.
    CommitFamilyPage(db, family, " F 2 ");
    CommitFamilyPage(db, 999, "x");
    EXPECT_EQ(notices.size(), 1u);
    // The commit stores the text and tells the listeners, but leaves the modified flag alone.
    EXPECT_FALSE(db.Modified());
}

} // namespace
} // namespace kestrin
