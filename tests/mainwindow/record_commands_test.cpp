/*
 * Drives the person and family commands against small databases, with the user's answers scripted
 * beforehand, and reads back the result, the stored records and the messages. A database is first
 * filled and marked unmodified, so that Modified() afterwards speaks for the command alone. Where
 * a command may ask something, a ScriptedMessages is bound to the database through ServicesInUse
 * before the command runs. The two fixtures hold small family graphs whose ids rise in order of
 * creation, which the checks on successor records depend on. Tests that change records mostly end
 * by checking the store's indexes.
 */
#include "mainwindow/record_commands.h"

#include "model/access.h"
#include "model/display_texts.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrin {
namespace {

constexpr int32_t Birth = 5;
constexpr int32_t Death = 17;

// A database filled by the builder and then marked unmodified.
void Fill(Database& db, const std::function<void(StoreBuilder&)>& build)
{
    {
        // The inner block ends the edit scope before the flag is cleared, so the clearing comes
        // after everything the fill does.
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        build(b);
    }
    db.SetModified(false);
}

// Compares the text of the index check instead of a flag, so a failure prints what was found.
void ExpectSound(const Database& db)
{
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

// Looks a family up for reading its fields directly in an expectation. A missing id records a
// failure and yields an empty family, so the test runs on instead of dereferencing null. That
// fallback is static because the function returns a reference, which must outlive the call.
const GenFamily& FamilyOf(const Database& db, RecordId id)
{
    const GenFamily* family = FindFamilyById(db.Store().Families, id);
    EXPECT_NE(family, nullptr);
    static const GenFamily none;
    return family ? *family : none;
}

TEST(AddNewPersonCommand, SurnameByCarryOver)
{
    struct Case
    {
        const char* Name;
        int Answer;
        bool CarryOver;
        int Format;
        bool WithException;
        const char* Surname; // nullptr: nobody added
    };
    // The last three cases carry over the same McDonald: format 0 gives MCDONALD, format 2 keeps
    // McDonald, and format 0 with McDONALD loaded as an exception gives that spelling instead of
    // plain capitals.
    const Case cases[] = {
        {"declined", MrNo, true, 0, false, nullptr},
        {"carry-over off", MrYes, false, 0, false, "Unnamed"},
        {"carry-over in upper case", MrYes, true, 0, false, "MCDONALD"},
        {"carry-over as entered", MrYes, true, 2, false, "McDonald"},
        {"carry-over spelt as the exception", MrYes, true, 0, true, "McDONALD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Database db;
        RecordId shown = 0;
        Fill(db, [&](StoreBuilder& b) { shown = b.Man("Ian", "McDonald"); });
        ScriptedMessages messages;
        // Declared after the database and the messages it refers to, so it is destroyed before
        // either of them.
        const ServicesInUse use(db, messages);
        messages.Answer(c.Answer);
        if (c.WithException) {
            DisplaySettings display;
            display.Exceptions.Load({"McDONALD"});
            // The exceptions must be in the database before the command runs, since the surname is
            // spelt while the person is being added.
            db.UseDisplay(std::move(display));
        }
        const RecordId added = AddNewPersonCommand(db, shown, c.CarryOver, c.Format);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.LastText(), "Do you want to add a new person?");
        if (c.Surname == nullptr) {
            // Declining is reported as id 0, and neither the person count nor the modified flag
            // may move.
            EXPECT_EQ(added, 0u);
            EXPECT_EQ(db.Store().People.size(), 1u);
            EXPECT_FALSE(db.Modified());
            continue;
        }
        // The shown person is the sole one in the store, so the new person gets the very next id.
        EXPECT_EQ(added, shown + 1);
        const GenName* name = GetPreferredName(db.Store().Names, added);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->IsPreferred);
        EXPECT_EQ(name->Surname, c.Surname);
        EXPECT_TRUE(db.Modified());
        ExpectSound(db);
    }
}

// Carry-over is on, but the shown person has no name to take a surname from, so the result is the
// same Unnamed as with carry-over off.
TEST(AddNewPersonCommand, ShownPersonWithoutNameGivesUnnamed)
{
    Database db;
    RecordId shown = 0;
    Fill(db, [&](StoreBuilder& b) { shown = b.Nameless(); });
    ScriptedMessages messages;
    const ServicesInUse use(db, messages);
    messages.Answer(MrYes);
    const RecordId added = AddNewPersonCommand(db, shown, true, 0);
    ASSERT_NE(GetPreferredName(db.Store().Names, added), nullptr);
    EXPECT_EQ(GetPreferredName(db.Store().Names, added)->Surname, "Unnamed");
}

// Dad belongs to the first two families and mum to the first and third, so deleting dad with his
// families leaves the third one standing. The child's link and the family fact both hang on the
// first family, which lets the tests expect both collections to be empty once it is dissolved.
struct DeleteFixture
{
    Database db;
    RecordId dad = 0, mum = 0, kid = 0, other = 0, first = 0, second = 0, third = 0;
    DeleteFixture()
    {
        Fill(db, [&](StoreBuilder& b) {
            dad = b.Man("John", "Smith");
            mum = b.Woman("Mary", "Jones");
            kid = b.Person("Ann", "Smith");
            other = b.Woman("Eve", "Brown");
            first = b.Family(dad, mum);
            second = b.Family(dad, other); // consecutive with the first
            third = b.Family(mum, 0);
            b.Child(first, kid);
            b.FamilyFact(first, 1);
        });
    }
};

TEST(DeletePersonCommand, CheckBoxDecidesWhetherFamiliesGo)
{
    for (const bool dissolve : {true, false}) {
        SCOPED_TRACE(dissolve ? "dissolve" : "keep families");
        // Built anew for each pass, because the deletion in the first pass would leave no dad to
        // delete in the second.
        DeleteFixture f;
        ScriptedMessages messages;
        const ServicesInUse use(f.db, messages);
        messages.AnswerCheckBox(MrYes, dissolve);
        const RecordCommandOutcome outcome = DeletePersonCommand(f.db, f.dad, f.first);
        ASSERT_EQ(messages.Messages().size(), 1u);
        const CheckBoxMessage& asked = messages.Messages()[0].Question;
        EXPECT_EQ(asked.Text, "Do you want to delete\nSmith, John?");
        EXPECT_EQ(asked.DefaultResult, MrNo);
        EXPECT_EQ(asked.CheckCaption, "Dissolve families in which a partner");
        EXPECT_FALSE(asked.Hint.empty());
        EXPECT_TRUE(outcome.Changed);
        EXPECT_TRUE(f.db.Modified());
        // Dad has the lowest id, so the next higher one, mum, is shown whether or not the families
        // go.
        EXPECT_EQ(outcome.PersonId, f.mum);
        const RecordStore& store = f.db.Store();
        EXPECT_FALSE(store.People.Contains(f.dad));
        if (dissolve) {
            // Both of his families went, with the child's link and the fact;
            // the page moves on to the surviving family.
            EXPECT_FALSE(store.Families.Contains(f.first));
            EXPECT_FALSE(store.Families.Contains(f.second));
            EXPECT_TRUE(store.ChildLinks.empty());
            EXPECT_TRUE(store.FamilyFacts.empty());
            EXPECT_EQ(outcome.FamilyId, f.third);
        } else {
            // Mum moves up from the partner place into the prime place dad left, so a family with
            // one person has that person as prime. The same happens to the other partner in the
            // second family.
            EXPECT_EQ(FamilyOf(f.db, f.first).PrimeID, f.mum);
            EXPECT_EQ(FamilyOf(f.db, f.first).PartnerID, 0u);
            EXPECT_EQ(FamilyOf(f.db, f.second).PrimeID, f.other);
            EXPECT_EQ(store.ChildLinks.size(), 1u);
            // The child's link survives with dad's parent place cleared to 0; the link does not
            // follow mum's move to prime.
            EXPECT_EQ(store.ChildLinks.begin()->second.Parent1Relation.ParentID, 0u);
            EXPECT_EQ(outcome.FamilyId, f.first);
        }
        ExpectSound(f.db);
    }
}

TEST(DeletePersonCommand, DeclinedChangesNothing)
{
    DeleteFixture f;
    ScriptedMessages messages;
    const ServicesInUse use(f.db, messages);
    // The box is ticked although the answer is No, which shows that the tick alone dissolves
    // nothing.
    messages.AnswerCheckBox(MrNo, true);
    const RecordCommandOutcome outcome = DeletePersonCommand(f.db, f.dad, f.first);
    EXPECT_FALSE(outcome.Changed);
    EXPECT_FALSE(f.db.Modified());
    EXPECT_EQ(f.db.Store().People.size(), 4u);
}

TEST(DeletePersonCommand, SuccessorPerson)
{
    DeleteFixture f;
    ScriptedMessages messages;
    const ServicesInUse use(f.db, messages);
    // A standing answer serves the whole run of deletions, so no answer has to be queued for each
    // call.
    messages.DefaultAnswer = MrYes;
    // The highest id shows the next lower one.
    EXPECT_EQ(DeletePersonCommand(f.db, f.other, 0).PersonId, f.kid);
    // With ids 1 to 4 for dad, mum, kid and other, and 4 already gone, deleting 2 goes up to 3.
    // Deleting 3 then finds nothing higher and goes down to 1.
    EXPECT_EQ(DeletePersonCommand(f.db, f.mum, 0).PersonId, f.kid);
    EXPECT_EQ(DeletePersonCommand(f.db, f.kid, 0).PersonId, f.dad);
    // The only person leaves the empty page.
    const RecordCommandOutcome last = DeletePersonCommand(f.db, f.dad, 0);
    EXPECT_EQ(last.PersonId, 0u);
    EXPECT_EQ(last.FamilyId, 0u);
    EXPECT_TRUE(f.db.Store().People.empty());
    ExpectSound(f.db);
}

// No answer is scripted and the outcome is ignored, since the wording of the question is all that
// matters here.
TEST(DeletePersonCommand, NamelessPersonIsTheDisplayedPerson)
{
    Database db;
    RecordId someone = 0;
    Fill(db, [&](StoreBuilder& b) { someone = b.Nameless(); });
    ScriptedMessages messages;
    const ServicesInUse use(db, messages);
    DeletePersonCommand(db, someone, 0);
    EXPECT_EQ(messages.LastText(), "Do you want to delete\nthe displayed person?");
}

TEST(DissolveFamilyCommand, SuccessorAndDecline)
{
    DeleteFixture f;
    ScriptedMessages messages;
    const ServicesInUse use(f.db, messages);
    // The queued No serves the first question alone; the standing Yes set further down answers the
    // later ones.
    messages.Answer(MrNo);
    EXPECT_FALSE(DissolveFamilyCommand(f.db, f.second).Changed);
    EXPECT_FALSE(f.db.Modified());

    messages.DefaultAnswer = MrYes;
    RecordCommandOutcome outcome = DissolveFamilyCommand(f.db, f.first);
    EXPECT_TRUE(outcome.Changed);
    EXPECT_EQ(outcome.FamilyId, f.second);
    EXPECT_TRUE(f.db.Modified());
    // The people and the child stay; the link and the fact go.
    EXPECT_EQ(f.db.Store().People.size(), 4u);
    EXPECT_TRUE(f.db.Store().ChildLinks.empty());
    EXPECT_TRUE(f.db.Store().FamilyFacts.empty());
    // The third family has the highest id left, so the page steps back to the second. Dissolving
    // that one leaves no family, which is reported as 0.
    EXPECT_EQ(DissolveFamilyCommand(f.db, f.third).FamilyId, f.second);
    EXPECT_EQ(DissolveFamilyCommand(f.db, f.second).FamilyId, 0u);
    ExpectSound(f.db);
}

// Two open databases side by side: each command asks through the messages
// of the database it changes, whichever sink was made last.
TEST(DissolveFamilyCommand, AsksThroughItsOwnDatabasesMessages)
{
    DeleteFixture mine;
    DeleteFixture other;
    ScriptedMessages mineMessages;
    ScriptedMessages otherMessages;
    const ServicesInUse useMine(mine.db, mineMessages);
    const ServicesInUse useOther(other.db, otherMessages);
    // Yes is queued for one database alone. Had its command asked through the sink made last, it
    // would have met the unscripted messages and come back unchanged.
    mineMessages.Answer(MrYes);
    EXPECT_TRUE(DissolveFamilyCommand(mine.db, mine.first).Changed);
    EXPECT_FALSE(DissolveFamilyCommand(other.db, other.first).Changed);
    EXPECT_EQ(mineMessages.Messages().size(), 1u);
    EXPECT_EQ(otherMessages.Messages().size(), 1u);
    EXPECT_FALSE(other.db.Modified());
}

// The child is mum's by birth and dad's by adoption, so a rewritten second parent place, which
// becomes a birth relation, can be told from an untouched one. Late is born in 1950, after mum's
// death in 1900, which makes him an implausible partner. The lone family has an empty partner
// place and an adopted child whose second parent is unknown.
struct PartnerFixture
{
    Database db;
    RecordId dad = 0, mum = 0, kid = 0, stepdad = 0, late = 0, family = 0, lone = 0;
    PartnerFixture()
    {
        Fill(db, [&](StoreBuilder& b) {
            dad = b.Man("John", "Smith");
            mum = b.Woman("Mary", "Jones");
            kid = b.Person("Ann", "Smith");
            stepdad = b.Man("Bob", "Brown");
            late = b.Man("Lou", "Late");
            family = b.Family(mum, dad);
            b.Child(family, kid, BirthRelation, AdoptedRelation);
            b.Fact(mum, Death, DayDate(1900));
            b.Fact(late, Birth, DayDate(1950));
            lone = b.Family(stepdad, 0);
            b.Link(lone, kid, {stepdad, AdoptedRelation}, {0, UnknownRelation});
        });
    }
    // Returns the first child link of the family, so the family must have at least one; both
    // families of this fixture have exactly one.
    const GenChild& LinkIn(RecordId familyId) const
    {
        return db.Store().ChildLinks.Range(familyId).begin()->second;
    }
};

TEST(NewPartnerCommand, ReplaceAndRemove)
{
    struct Case
    {
        const char* Name;
        std::vector<int> Answers;
        RecordId PartnerChosen; // 0: the picker is cancelled
        bool Changed;
        RecordId NewPartner;
        ParentRelation Slot2;
        const char* LastText;
    };
    // Supplies the ids for the table. Each case runs on a fresh fixture built in the same order,
    // so the same ids name the same people there.
    PartnerFixture probe;
    const RecordId dad = probe.dad, stepdad = probe.stepdad, mum = probe.mum, kid = probe.kid;
    const RecordId late = probe.late;
    // The first answer goes to the replace or remove question, the second to the warning about
    // dates. In the last case Yes opens the picker, late is chosen, the second Yes accepts 1950
    // against 1900, and the second parent place changes from dad by adoption to late by birth. A
    // null last text means that no message followed the first question.
    const Case cases[] = {
        {"cancelled", {MrCancel}, stepdad, false, dad, {dad, AdoptedRelation}, nullptr},
        {"remove", {MrNo}, 0, true, 0, {0, UnknownRelation}, nullptr},
        {"replace",
         {MrYes},
         stepdad,
         true,
         stepdad,
         {stepdad, BirthRelation},
         "The relationship of each child to the new\npartner Brown, Bob\n"},
        {"picker cancelled", {MrYes}, 0, false, dad, {dad, AdoptedRelation}, nullptr},
        {"present partner again", {MrYes}, dad, false, dad, {dad, AdoptedRelation}, nullptr},
        {"the prime",
         {MrYes},
         mum,
         false,
         dad,
         {dad, AdoptedRelation},
         "You are trying to partner\nJones, Mary,\nthe prime"},
        {"a child",
         {MrYes},
         kid,
         false,
         dad,
         {dad, AdoptedRelation},
         "Smith, Ann\nis a child of the family"},
        {"implausible dates declined",
         {MrYes, MrNo},
         late,
         false,
         dad,
         {dad, AdoptedRelation},
         "The birth and/or death date of\nLate, Lou\n(b:1950, d:---)"},
        {"implausible dates accepted",
         {MrYes, MrYes},
         late,
         true,
         late,
         {late, BirthRelation},
         "The relationship of each child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PartnerFixture f;
        ScriptedMessages messages;
        const ServicesInUse use(f.db, messages);
        for (int answer : c.Answers)
            messages.Answer(answer);
        bool pickerShown = false;
        const RecordCommandOutcome outcome = NewPartnerCommand(f.db, f.family, [&] {
            pickerShown = true;
            return c.PartnerChosen;
        });
        ASSERT_FALSE(messages.Messages().empty());
        EXPECT_EQ(messages.Messages()[0].Kind, -1);
        // The Yes button is captioned Replace, which is why MrYes leads to the picker while MrNo
        // removes the partner.
        EXPECT_EQ(messages.Messages()[0].Buttons.YesCaption, "Replace");
        EXPECT_EQ(messages.Messages()[0].Buttons.FirstResult, MrCancel);
        // Removing and cancelling must never open the picker.
        EXPECT_EQ(pickerShown, c.Answers[0] == MrYes);
        EXPECT_EQ(outcome.Changed, c.Changed);
        EXPECT_EQ(f.db.Modified(), c.Changed);
        EXPECT_EQ(FamilyOf(f.db, f.family).PrimeID, f.mum);
        EXPECT_EQ(FamilyOf(f.db, f.family).PartnerID, c.NewPartner);
        const GenChild& link = f.LinkIn(f.family);
        // The prime's parent place stays as it was in all cases, even where the partner is
        // replaced or removed.
        EXPECT_EQ(link.Parent1Relation.ParentID, f.mum);
        EXPECT_EQ(link.Parent1Relation.Type, BirthRelation);
        EXPECT_EQ(link.Parent2Relation.ParentID, c.Slot2.ParentID);
        EXPECT_EQ(link.Parent2Relation.Type, c.Slot2.Type);
        if (c.LastText) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test and the table may hold just the beginning of a message.
            EXPECT_EQ(messages.LastText().rfind(c.LastText, 0), 0u) << messages.LastText();
        } else {
            EXPECT_EQ(messages.Messages().size(), 1u);
        }
        ExpectSound(f.db);
    }
}

// With nobody to replace or remove, the first question is skipped, so no answer is scripted and
// the picker's choice is taken at once.
TEST(NewPartnerCommand, FamilyWithoutPartnerGoesStraightToThePicker)
{
    PartnerFixture f;
    ScriptedMessages messages;
    const ServicesInUse use(f.db, messages);
    const RecordCommandOutcome outcome = NewPartnerCommand(f.db, f.lone, [&] { return f.mum; });
    EXPECT_TRUE(outcome.Changed);
    EXPECT_EQ(FamilyOf(f.db, f.lone).PartnerID, f.mum);
    // The empty parent place got the new partner as a birth parent.
    const GenChild& link = f.LinkIn(f.lone);
    EXPECT_EQ(link.Parent1Relation.ParentID, f.stepdad);
    EXPECT_EQ(link.Parent2Relation.ParentID, f.mum);
    EXPECT_EQ(link.Parent2Relation.Type, BirthRelation);
    // Only the warning about the child was shown.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Kind, MkWarning);
    ExpectSound(f.db);
}

// Neither a present partner to ask about nor a child to warn about, so the change goes through
// without a single message.
TEST(NewPartnerCommand, NoWarningWithoutChildren)
{
    Database db;
    RecordId family = 0, partner = 0;
    Fill(db, [&](StoreBuilder& b) {
        family = b.Family(b.Man("John", "Smith"), 0);
        partner = b.Woman("Mary", "Jones");
    });
    ScriptedMessages messages;
    const ServicesInUse use(db, messages);
    EXPECT_TRUE(NewPartnerCommand(db, family, [&] { return partner; }).Changed);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(FamilyOf(db, family).PartnerID, partner);
}

TEST(AddNewFamilyCommand, LonePersonIsPrimeInEitherPlace)
{
    struct Case
    {
        RecordId First, Second, Prime, Partner;
    };
    // The ids 1 and 2 are John and Mary, the first people of a fresh store. In the last case the
    // first place is empty, so person 2 moves into the prime place and the partner becomes 0.
    for (const Case& c : {Case{1, 2, 1, 2}, Case{1, 0, 1, 0}, Case{0, 2, 2, 0}}) {
        Database db;
        Fill(db, [&](StoreBuilder& b) {
            b.Man("John", "Smith");
            b.Woman("Mary", "Jones");
        });
        const RecordId family = AddNewFamilyCommand(db, c.First, c.Second);
        EXPECT_EQ(family, 1u);
        EXPECT_EQ(FamilyOf(db, family).PrimeID, c.Prime);
        EXPECT_EQ(FamilyOf(db, family).PartnerID, c.Partner);
        EXPECT_TRUE(db.Modified());
        ExpectSound(db);
    }
}

} // namespace
} // namespace kestrin
