/*
 * Checks what the person page shows and what it writes back. Each test fills a store through Make,
 * then BuildPersonPageView turns the database, a person id and the settings into one view and
 * fills the PersonPageLists passed to it. GetPartnerChoice and GetOffspringChoice take those lists
 * and an index, so a step along them needs no new page. The offspring links and fact rows point at
 * records in the store, so they are built anew after each Make. CommitPersonPage goes the other
 * way, from typed fields to the stored person and preferred name.
 */
#include "mainwindow/person_page_view.h"

#include "page_view_fixture.h"

#include "model/date_checks.h"
#include "model/display_names.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using PersonPageViewTest = PageViewTest;

// Two databases open side by side name the relatives each with its own
// "show ids" setting: the setting travels with the database, not the process.
TEST_F(PersonPageViewTest, EachOpenDatabaseShowsIdsAsItsOwnSettingsSay)
{
    RecordId kid = 0, dad = 0;
    const auto fill = [&](StoreBuilder& b) {
        dad = b.Person("Dad", "D", 1);
        kid = b.Person("Kid", "K");
        b.Child(b.Family(dad, 0), kid);
    };
    Make(fill);
    Database withIds;
    RecordStore store;
    StoreBuilder builder(store);
    // This second run overwrites dad and kid, which are then used for both databases. It works
    // because the same calls on an empty store give the same ids again.
    fill(builder);
    withIds.ReplaceContents(store);
    withIds.UseDisplay({.ShowPersonIds = true});

    PersonPageLists plainLists, idLists;
    const std::string plain = BuildPersonPageView(db, plainLists, kid, {}).Parents.Upper.Caption;
    const std::string shown = BuildPersonPageView(withIds, idLists, kid, {}).Parents.Upper.Caption;
    EXPECT_EQ(plain, GetPersonNameStyled(&db.Store().Names, dad, 0x0006));
    // Only the id in brackets may differ: for a dad with id 1 the caption gains " [1]" at its end.
    EXPECT_EQ(shown, plain + " [" + std::to_string(dad) + "]");
    // And the first again, unchanged by the second.
    EXPECT_EQ(BuildPersonPageView(db, plainLists, kid, {}).Parents.Upper.Caption, plain);
}

// Who stands in which parent slot under which label, for every mix of the
// parents' birth sexes, missing parents and no parent family.
TEST_F(PersonPageViewTest, ParentSlotsFollowTheParentsBirthSexes)
{
    // The upper and lower texts are the words that the lambda who gives for a slot, not captions,
    // except for "Undefined".
    struct Case
    {
        int primeSex;   // -1: no prime
        int partnerSex; // -1: no partner
        const char* upper;
        const char* upperLabel;
        const char* lower;
        const char* lowerLabel;
    };
    // A parent of birth sex 1 takes the upper slot as "Father:" and one of birth sex 2 the lower
    // slot as "Mother:", as long as the other parent has a different sex. With 1/1 or 2/2 both are
    // "Parent:" and the partner stands above the prime, while 0/0 leaves the prime above. A
    // missing parent fills the slot that is left, labelled "Parent:".
    const Case cases[] = {
        {1, 2, "Prime", "Father:", "Partner", "Mother:"},
        {2, 1, "Partner", "Father:", "Prime", "Mother:"},
        {1, 1, "Partner", "Parent:", "Prime", "Parent:"},
        {2, 2, "Partner", "Parent:", "Prime", "Parent:"},
        {0, 0, "Prime", "Parent:", "Partner", "Parent:"},
        {0, 2, "Prime", "Parent:", "Partner", "Mother:"},
        {1, 0, "Prime", "Father:", "Partner", "Parent:"},
        {3, 1, "Partner", "Father:", "Prime", "Parent:"},
        {-1, 2, "Undefined", "Parent:", "Partner", "Mother:"},
        {-1, 1, "Partner", "Father:", "Undefined", "Parent:"},
        {1, -1, "Prime", "Father:", "Undefined", "Parent:"},
        {2, -1, "Undefined", "Parent:", "Prime", "Mother:"},
    };
    for (const Case& c : cases) {
        RecordId kid = 0, prime = 0, partner = 0;
        Make([&](StoreBuilder& b) {
            // Id 0 stands for a missing parent, so the family is still made, with that place left
            // empty.
            prime = c.primeSex < 0 ? 0 : b.Person("Prime", "P", uint8_t(c.primeSex));
            partner = c.partnerSex < 0 ? 0 : b.Person("Partner", "P", uint8_t(c.partnerSex));
            kid = b.Person("Kid", "K");
            b.Child(b.Family(prime, partner), kid);
        });
        PersonPageLists lists;
        const PersonPageView view = BuildPersonPageView(db, lists, kid, {});
        const ParentsChoice& p = view.Parents;
        SCOPED_TRACE(testing::Message() << c.primeSex << "/" << c.partnerSex);
        // Turns a slot into the word used in the table. An empty slot gives its caption. This has
        // to come first, because a missing prime or partner has id 0 too and would otherwise match
        // the empty slot. A person who is neither parent gives "?", which no case expects.
        auto who = [&](const RelativeSlot& slot) -> std::string {
            if (slot.PersonId == 0)
                return slot.Caption;
            EXPECT_EQ(slot.Caption, GetPersonName(&db.Store().Names, slot.PersonId, db.Display()));
            return slot.PersonId == prime ? "Prime" : slot.PersonId == partner ? "Partner" : "?";
        };
        EXPECT_EQ(who(p.Upper), c.upper);
        EXPECT_EQ(p.Upper.Label, c.upperLabel);
        EXPECT_EQ(who(p.Lower), c.lower);
        EXPECT_EQ(p.Lower.Label, c.lowerLabel);
        EXPECT_EQ(p.Upper.Enabled, p.Upper.PersonId != 0);
        EXPECT_EQ(p.Lower.Enabled, p.Lower.PersonId != 0);
        EXPECT_EQ(p.Upper.Colour.has_value(), p.Upper.PersonId != 0)
            << "an empty slot keeps its colour";
        // The family exists even when one parent is missing, so the page still has its id. The
        // person without a parent family below gets 0.
        EXPECT_NE(p.FamilyId, 0u);
    }

    // With no parent family at all the empty slots are labelled "Father:" and "Mother:", unlike
    // the empty slot of an existing family, which is labelled "Parent:".
    RecordId orphan = 0;
    Make([&](StoreBuilder& b) { orphan = b.Woman("Olive", "Orphan"); });
    PersonPageLists lists;
    const ParentsChoice p = BuildPersonPageView(db, lists, orphan, {}).Parents;
    EXPECT_EQ(p.Upper.Caption, "Undefined");
    EXPECT_EQ(p.Upper.Label, "Father:");
    EXPECT_EQ(p.Lower.Caption, "Undefined");
    EXPECT_EQ(p.Lower.Label, "Mother:");
    EXPECT_FALSE(p.Upper.Enabled || p.Lower.Enabled);
    EXPECT_EQ(p.FamilyId, 0u);
    EXPECT_FALSE(p.PrevEnabled || p.NextEnabled);
}

TEST_F(PersonPageViewTest, PartnerChoiceShowsTheOtherPartnerOrNobody)
{
    RecordId dad = 0, mum = 0, alone = 0, withMum = 0, lonely = 0;
    Make([&](StoreBuilder& b) {
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        withMum = b.Family(mum, dad); // he stands in the partner slot
        b.FamilyFact(withMum, FamilyCode("MARR"), DayDate(1900));
        alone = b.Family(dad, 0);
        b.FamilyFact(alone, FamilyCode("MARR"), DayDate(1910));
        // A family with an empty prime place and this person as partner: it counts as a union
        // although there is nobody to show.
        lonely = b.Person("Lone", "Wolf");
        b.Family(0, lonely);
    });
    PersonPageLists lists;
    PersonPageView view = BuildPersonPageView(db, lists, dad, {});
    // The 1900 union comes first and the 1910 one second, so index 0 is the family with mum and
    // index 1 the one without a partner.
    ASSERT_EQ(lists.PartnerFamilies.size(), 2u);
    EXPECT_EQ(view.Partner.Partner.PersonId, mum) << "by union date";
    EXPECT_EQ(view.Partner.Partner.Colour, BirthSexColour(2));
    EXPECT_EQ(view.Partner.FamilyId, withMum);
    EXPECT_TRUE(view.Partner.NextEnabled && view.Partner.PickEnabled);
    EXPECT_FALSE(view.Partner.PrevEnabled);
    EXPECT_EQ(view.Status[2], "Unions: 2");

    // Moves to the second union using the list already filled for dad, as a step forward on the
    // page would.
    const PartnerChoice second =
        GetPartnerChoice(db.Store(), db.Display(), lists.PartnerFamilies, dad, 1);
    EXPECT_EQ(second.Partner.Caption, "Undefined");
    EXPECT_FALSE(second.Partner.Enabled);
    // An empty partner slot gets the colour of birth sex 0, whereas an empty parent slot has no
    // colour value.
    EXPECT_EQ(second.Partner.Colour, BirthSexColour(0));
    EXPECT_EQ(second.FamilyId, alone) << "Partner && Children still goes to the family";
    EXPECT_TRUE(second.DescendantsEnabled);
    EXPECT_TRUE(second.PrevEnabled);
    EXPECT_FALSE(second.NextEnabled);

    // One union that has no other partner: the family id is set, but there is nothing to pick
    // from.
    view = BuildPersonPageView(db, lists, lonely, {});
    EXPECT_EQ(view.Partner.Partner.PersonId, 0u);
    EXPECT_NE(view.Partner.FamilyId, 0u);
    EXPECT_FALSE(view.Partner.PickEnabled);
    EXPECT_EQ(view.Status[2], "Unions: 1");

    // Nobody: no family at all.
    const PartnerChoice none = GetPartnerChoice(db.Store(), db.Display(), {}, dad, 0);
    EXPECT_EQ(none.FamilyId, 0u);
    EXPECT_FALSE(none.DescendantsEnabled || none.Partner.Enabled || none.PickEnabled);
}

// The links are added out of order, and C3 is created before C1 and C2, so neither the order of
// adding nor the order of the ids can give the expected list by chance.
TEST_F(PersonPageViewTest, OffspringAreOrderedByFamilyAndOrderNumber)
{
    RecordId dad = 0;
    std::vector<RecordId> expected;
    Make([&](StoreBuilder& b) {
        dad = b.Man("John", "Smith");
        const RecordId first = b.Family(dad, b.Woman("Ann", "A"));
        const RecordId second = b.Family(dad, b.Woman("Bea", "B"));
        const RecordId c3 = b.Person("C3", "S");
        const RecordId c1 = b.Person("C1", "S");
        const RecordId c2 = b.Person("C2", "S");
        const RecordId c4 = b.Person("C4", "S");
        // C4 has order number 1, the same as C1. Sorting by the number alone would bring it in
        // among the children of the first family; with the family compared first it comes last.
        b.Child(second, c4, BirthRelation, BirthRelation, 1);
        b.Child(first, c2, BirthRelation, BirthRelation, 2);
        // Adopted on one side only, and still listed and counted like the others.
        b.Child(first, c1, AdoptedRelation, BirthRelation, 1);
        b.Child(first, c3, BirthRelation, BirthRelation, 3);
        expected = {c1, c2, c3, c4};
    });
    PersonPageLists lists;
    const PersonPageView view = BuildPersonPageView(db, lists, dad, {});
    std::vector<RecordId> order;
    for (const GenChild* link : lists.Offspring)
        order.push_back(link->PersonID);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(view.Offspring.Relative.PersonId, expected[0]);
    EXPECT_TRUE(view.Offspring.NextEnabled && view.Offspring.PickEnabled);
    EXPECT_EQ(view.Status[3], "Children: 4");
    // Index 3 is the last of four links, so there is a step back but none forward.
    const RelativeChoice last = GetOffspringChoice(db.Store(), db.Display(), lists.Offspring, 3);
    EXPECT_EQ(last.Relative.PersonId, expected[3]);
    EXPECT_TRUE(last.PrevEnabled);
    EXPECT_FALSE(last.NextEnabled);
    // A missing link compares as smaller than a real one, so the comparison must accept null.
    EXPECT_EQ(CompareChildLinkOrder(nullptr, lists.Offspring[0]), -1);
}

TEST_F(PersonPageViewTest, PlaceDetailColumnAndUserDefinedFacts)
{
    const int32_t idNumber = PersonalCode("IDNO");
    // The fact type has to be in the undated set for the case below, where its stored place is
    // left out of the column, to be tested at all.
    ASSERT_TRUE(UndatedPersonFactTypes.contains(idNumber));
    RecordId who = 0;
    Make([&](StoreBuilder& b) {
        who = b.Man("John", "Smith");
        GenFact& user = b.Fact(who, codes::PersonalUserDefined, {}, "Leeds");
        user.Detail = user.BuildUserTypeDetail("Hobby");
        b.Fact(who, codes::PersonalUserDefined).Detail = "no type";
        b.Fact(who, idNumber, {}, "a stored place").Detail = "12-34";
        b.Fact(who, PersonalCode("BIRT"), DayDate(1900, 3, 1), "York");
        b.Fact(who, PersonalCode("OCCU")).Detail = "Miller";
        b.Fact(who, PersonalCode("RESI"), {}, "Hull").Detail = "Mill Lane";
    });
    PersonPageLists lists;
    const std::vector<FactRow> rows = BuildPersonPageView(db, lists, who, {}).Facts;
    struct Row
    {
        const char* fact;
        const char* placeDetail;
        bool userDefined;
    };
    // The rows keep the order in which the facts were added, with the dated birth in fourth place.
    // The column joins place and detail, as in "Hull / Mill Lane", or shows the one that is
    // present. A type name built into the detail moves to the fact column, so "Hobby" leaves only
    // "Leeds". The ID number shows its detail and not the stored place.
    const Row expected[] = {
        {"Hobby", "Leeds", true},        {"User defined", "no type", true},
        {"ID number", "12-34", false},   {"Birth", "York", false},
        {"Occupation", "Miller", false}, {"Residence", "Hull / Mill Lane", false},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].FactText, expected[i].fact) << i;
        EXPECT_EQ(rows[i].PlaceDetail, expected[i].placeDetail) << i;
        EXPECT_EQ(rows[i].UserDefined, expected[i].userDefined) << i;
    }
    EXPECT_EQ(rows[3].Date, "1 Mar 1900");
    // A row leads back to the stored fact, so its ReferenceID is the person shown.
    EXPECT_EQ(rows[0].Fact->ReferenceID, who);
}

TEST_F(PersonPageViewTest, StatusTexts)
{
    RecordId dated = 0, undated = 0;
    Make([&](StoreBuilder& b) {
        dated = b.Man("John", "Smith");
        b.Fact(dated, PersonalCode("BIRT"), DayDate(1900, 1, 1));
        b.Fact(dated, PersonalCode("DEAT"), DayDate(1960, 6, 1));
        undated = b.Woman("Mary", "Jones");
        // Joins the two in one family with a child, which accounts for the one union and one child
        // counted below.
        b.Child(b.Family(dated, undated), b.Person("Kid", "Smith"));
    });
    PersonPageLists lists;
    StatusTexts status = BuildPersonPageView(db, lists, dated, {}).Status;
    // The age comes from the same formatter, so this test fixes the text around it and not how an
    // age is written. The check for an empty result keeps the comparison from passing on the label
    // alone.
    const std::string age = FormatAgeAtDeath(db.Store(), dated);
    ASSERT_FALSE(age.empty());
    EXPECT_EQ(status[0], "Age at death: " + age);
    EXPECT_EQ(status[1], "Siblings: 0");
    EXPECT_EQ(status[2], "Unions: 1");
    EXPECT_EQ(status[3], "Children: 1");
    // The blank at the end is part of the text, here and in the help text shown for id 0.
    EXPECT_EQ(status[4], "Person ID: " + std::to_string(dated) + " ");

    // No death is stored for her, so there is no age to show.
    status = BuildPersonPageView(db, lists, undated, {}).Status;
    EXPECT_EQ(status[0], "Age at death: ---");

    status = BuildPersonPageView(db, lists, 0, {}).Status;
    EXPECT_EQ(status[0], "Age at death: ---");
    EXPECT_EQ(status[3], "Children: 0");
    EXPECT_EQ(status[4], "Press F1 for help ");

    status = BuildPersonPageView(db, lists, 999, {}).Status;
    EXPECT_EQ(status[4], "Person ID: 999 ") << "a missing person still shows the id";
}

TEST_F(PersonPageViewTest, ButtonStatesOverTheIdRangeAndSelections)
{
    // An empty store: no people, no families, and nothing to step to or bookmark.
    Make([](StoreBuilder&) {});
    PersonPageLists lists;
    PersonPageView view = BuildPersonPageView(db, lists, 0, {});
    EXPECT_FALSE(view.Buttons.HasPeople || view.Buttons.PrevPerson || view.Buttons.NextPerson);
    EXPECT_FALSE(view.Buttons.AddBookmark);
    EXPECT_TRUE(view.ShowEmptyMark);
    EXPECT_FALSE(view.Header.PersonFound);
    EXPECT_EQ(view.Header.NameCaption, "Primary Name");

    RecordId first = 0, middle = 0, last = 0;
    Make([&](StoreBuilder& b) {
        first = b.Man("A", "A");
        middle = b.Man("B", "B");
        last = b.Man("C", "C");
    });
    struct Case
    {
        RecordId id;
        bool prev, next;
    };
    // The steps go by the ids present: the first person has no previous one and the last no next
    // one. Id 999 belongs to nobody, so both are off, although lower ids exist.
    for (const Case& c : {Case{first, false, true}, Case{middle, true, true},
                          Case{last, true, false}, Case{999, false, false}}) {
        view = BuildPersonPageView(db, lists, c.id, {});
        EXPECT_EQ(view.Buttons.PrevPerson, c.prev) << c.id;
        EXPECT_EQ(view.Buttons.NextPerson, c.next) << c.id;
        EXPECT_TRUE(view.Buttons.HasPeople && view.Buttons.AddBookmark);
        EXPECT_FALSE(view.ShowEmptyMark);
    }

    Make([&](StoreBuilder& b) { b.Family(0, 0); });
    EXPECT_TRUE(BuildPersonPageView(db, lists, 0, {}).Buttons.AddBookmark) << "a family is enough";

    struct Selection
    {
        int rows, selected;
        bool nameDelete, nameEdit, factButtons;
    };
    // Editing a name needs exactly one selected row. Deleting also needs a second row, so with 1
    // row and 1 selected Edit is on and Delete is off, and the only name stays. The fact buttons
    // look at the selection alone, since a person may have no facts.
    for (const Selection& s :
         {Selection{0, 0, false, false, false}, Selection{1, 1, false, true, true},
          Selection{2, 1, true, true, true}, Selection{3, 2, false, false, false},
          Selection{3, 0, false, false, false}}) {
        EXPECT_EQ(NameButtons(s.rows, s.selected).Delete, s.nameDelete) << s.rows << s.selected;
        EXPECT_EQ(NameButtons(s.rows, s.selected).Edit, s.nameEdit) << s.rows << s.selected;
        EXPECT_EQ(FactButtons(s.selected).Delete, s.factButtons);
        EXPECT_EQ(FactButtons(s.selected).Edit, s.factButtons);
    }
}

TEST_F(PersonPageViewTest, HeaderNamesAndEvidenceLook)
{
    RecordId who = 0, note = 0, source = 0;
    Make([&](StoreBuilder& b) {
        note = b.Note("n");
        source = b.Source("s");
        // Made without a name, so the two added below are the only ones and their positions in the
        // list are 0 and 1.
        who = b.Nameless(2);
        GenName& birth = b.Name(who, "Mary", "Jones");
        birth.NoteID = note;
        birth.Familiar = "Polly";
        GenName& married = b.Name(who, "Mary", "Smith");
        married.SourceID = 77; // dangling
        married.Type = 1;
    });
    struct Case
    {
        RecordId noteId, sourceId;
        bool bullets;
        EvidenceLook note, source;
    };
    // In each pair the first value tells whether the id leads to a stored record, and the second
    // is true only if EvidBullets is on as well. The ids 55 and 66 lead to no record, so they look
    // the same as 0.
    const Case cases[] = {
        {note, source, true, {true, true}, {true, true}},
        {note, source, false, {true, false}, {true, false}},
        {55, 66, true, {false, false}, {false, false}},
        {0, 0, true, {false, false}, {false, false}},
    };
    PersonPageLists lists;
    for (const Case& c : cases) {
        {
            // The inner braces end the scope before the page is built, so the view is taken after
            // the edit is complete.
            EditScope scope(db);
            GenPerson& person = scope.Edit(*db.Store().People.Find(who));
            scope.Store().SetNoteId(person, c.noteId);
            scope.Store().SetSourceId(person, c.sourceId);
        }
        PageSettings settings;
        settings.EvidBullets = c.bullets;
        const PersonHeader header = BuildPersonPageView(db, lists, who, settings).Header;
        EXPECT_EQ(header.Note, c.note) << c.noteId;
        EXPECT_EQ(header.Source, c.source) << c.sourceId;
    }

    const PersonPageView view = BuildPersonPageView(db, lists, who, {});
    EXPECT_EQ(view.Header.NameCaption, "Primary Name") << "no name is flagged preferred";
    EXPECT_EQ(view.Header.Surname, "Jones");
    EXPECT_EQ(view.Header.Familiar, "Polly");
    EXPECT_EQ(view.Header.BirthSex, 2);
    ASSERT_EQ(view.Names.size(), 2u);
    EXPECT_EQ(view.SelectedName, 0);
    EXPECT_TRUE(view.Names[0].EvidenceMark);
    EXPECT_FALSE(view.Names[1].EvidenceMark) << "a dangling source is no evidence";
    // These details belong to the selected name, the first one, whose note is enough to count as
    // evidence.
    EXPECT_EQ(view.Details.Evidence, "Yes");
    EXPECT_TRUE(view.Details.EvidenceMarked);
    EXPECT_EQ(view.Details.NoteId, note);
    EXPECT_EQ(view.Details.Preferred, "No");

    // The dangling source 77 is reported as "No" with id 0, so a caller is not handed an id that
    // leads nowhere.
    const NameDetails married = GetNameDetails(db.Store(), view.Names[1].Name);
    EXPECT_EQ(married.Source, "No");
    EXPECT_EQ(married.SourceId, 0u);
    EXPECT_EQ(married.Type, NameTypes().Label(1));
    // Null is accepted, for a list with no name to show, and gives empty details.
    EXPECT_TRUE(GetNameDetails(db.Store(), nullptr).Surname.empty());

    {
        // The flag is set on the second name. The header and the selection must then move to it,
        // although the order of the names stays the same.
        EditScope scope(db);
        scope.Edit(*view.Names[1].Name).IsPreferred = true;
    }
    const PersonPageView preferred = BuildPersonPageView(db, lists, who, {});
    EXPECT_EQ(preferred.Header.NameCaption, "Preferred Name");
    EXPECT_EQ(preferred.Header.Surname, "Smith");
    EXPECT_EQ(preferred.SelectedName, 1);
}

// The mother is the prime here, so the page shows the parents the other way round from how they
// are stored, and the kid has a family without a partner. Both must be settled in the view alone:
// no notice, no modified mark and nothing written to the store.
TEST_F(PersonPageViewTest, ShowingAPersonChangesNothingSaved)
{
    RecordId kid = 0;
    Make([&](StoreBuilder& b) {
        const RecordId dad = b.Man("John", "Smith");
        kid = b.Person("Kid", "Smith");
        b.Child(b.Family(b.Woman("Mary", "Jones"), dad), kid);
        b.Family(kid, 0);
    });
    PersonPageLists lists;
    BuildPersonPageView(db, lists, kid, {});
    EXPECT_FALSE(db.Modified());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

// CommitPersonPage: the name only from the "Person" tab, surnames in their
// appearance, trimmed texts, the user id as typed.
TEST_F(PersonPageViewTest, CommitWritesTheTypedFields)
{
    struct Case
    {
        bool personTab;
        int snFormat;
        const char* typed;
        const char* stored;
    };
    // Format 0 stores capitals, 1 a capital first letter with the rest small, and 2 the typed
    // case. Format 1 treats the surname as one word: "mAC dONALD" gives "Mac donald", not "Mac
    // Donald". The last case is not on the person tab, so the typed surname is ignored.
    const Case cases[] = {
        {true, 0, "  mac donald ", "MAC DONALD"},
        {true, 1, "mAC dONALD", "Mac donald"},
        {true, 2, " mAC dONALD\t", "mAC dONALD"},
        {false, 0, "other", "Smith"},
    };
    for (const Case& c : cases) {
        RecordId who = 0;
        // Starting each case with Make also clears the notices, so the count at the end of the
        // loop belongs to this commit.
        Make([&](StoreBuilder& b) { who = b.Man("John", "Smith"); });
        PersonPageEdits edits;
        edits.NameType = 2;
        edits.Surname = c.typed;
        edits.Given = "  Jack ";
        edits.Familiar = " J ";
        edits.Title = "Dr ";
        edits.Suffix = " Jr";
        edits.BirthSex = 2;
        edits.UserID = " U-1 ";
        edits.IsPrivate = true;
        CommitPersonPage(db, who, edits, c.personTab, c.snFormat);
        const GenName& name = *GetPreferredName(db.Store().Names, who);
        EXPECT_EQ(name.Surname, c.stored) << c.typed;
        if (c.personTab) {
            EXPECT_EQ(name.Given, "Jack");
            EXPECT_EQ(name.Familiar, "J");
            EXPECT_EQ(name.Title, "Dr");
            EXPECT_EQ(name.Suffix, "Jr");
            EXPECT_EQ(name.Type, 2);
        } else {
            EXPECT_EQ(name.Given, "John");
            EXPECT_EQ(name.Type, 0);
        }
        // Birth sex, user id and the private flag belong to the person and are written whichever
        // tab is open. The user id keeps its outer blanks, unlike the name fields.
        const GenPerson& person = *db.Store().People.Find(who);
        EXPECT_EQ(person.BirthSex, 2);
        EXPECT_EQ(person.UserID, " U-1 ");
        EXPECT_TRUE(person.IsPrivate);
        EXPECT_FALSE(db.Modified()) << "the edit handlers say whether the user changed anything";
        // Name and person are changed together and told as one notice, not one for each record.
        EXPECT_EQ(notices.size(), 1u);
    }

    // Nobody by that id, and a commit of what is stored already.
    RecordId who = 0;
    Make([&](StoreBuilder& b) { who = b.Man("John", "Smith"); });
    PersonPageEdits same;
    same.Surname = "Smith";
    same.Given = "John";
    same.BirthSex = 1;
    CommitPersonPage(db, 999, same, true, 0);
    // Format 2 is needed here: format 0 would turn "Smith" into "SMITH", and the commit would then
    // differ from what is stored.
    CommitPersonPage(db, who, same, true, 2);
    EXPECT_TRUE(notices.empty()) << "nothing differs";

    // Lists showing no item (a code they do not offer) keep the stored codes.
    {
        EditScope scope(db);
        scope.Edit(*db.Store().People.Find(who)).BirthSex = 3;
        scope.Edit(*GetPreferredName(db.Store().Names, who)).Type = 5;
    }
    // A choice of -1 means no item is selected and must not reach the record, so the codes 3 and 5
    // set above survive.
    same.BirthSex = -1;
    same.NameType = -1;
    CommitPersonPage(db, who, same, true, 2);
    EXPECT_EQ(db.Store().People.Find(who)->BirthSex, 3);
    EXPECT_EQ(GetPreferredName(db.Store().Names, who)->Type, 5);
}

} // namespace
} // namespace kestrin
