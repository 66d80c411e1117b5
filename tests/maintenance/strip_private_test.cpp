/*
 * Runs the removal of private data on a small family and reads the records back from the store.
 * Fixture builds the family and wraps each strip in an edit scope of its own; some tests first
 * change the data in another scope. The options choose what goes, while the state, held by the
 * caller, carries the withheld note's id from one run to the next. Several tests end with
 * CheckIndexes, where an empty text means that the store is still consistent.
 */
#include "maintenance/strip_private.h"

#include "model/access.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Pat is private and married to Quin, who is not; Pat is a child of Dad's
// family. Every record of Pat's carries evidence: the fact's note and
// source are cited nowhere else, the shared note also by Quin's fact.
struct Fixture
{
    Database db;
    RecordId pat = 0, quin = 0, dad = 0, family = 0, parents = 0;
    RecordId factNote = 0, factSource = 0, sharedNote = 0, unusedNote = 0, nameNote = 0;

    Fixture()
    {
        EditScope scope(db);
        RecordStore& store = scope.Store();
        StoreBuilder b(store);
        pat = b.Woman("Pat", "Lee");
        quin = b.Man("Quin", "Ash");
        dad = b.Man("Dad", "Lee");
        family = b.Family(quin, pat);
        parents = b.Family(dad, 0);
        GenChild& link = b.Child(parents, pat);
        factNote = b.Note("born at home");
        factSource = b.Source("parish book");
        sharedNote = b.Note("shared");
        unusedNote = b.Note("never cited");
        nameNote = b.Note("name note");

        store.People.Find(pat)->IsPrivate = true;
        store.People.Find(pat)->UserID = "P1";
        store.Families.Find(family)->UserID = "F1";
        GenFact& birth = b.Fact(pat, 5, DayDate(1990, 1, 2), "Leeds");
        store.SetNoteId(birth, factNote);
        store.SetSourceId(birth, factSource);
        // In the end four records cite the shared note: this fact, Quin's birth, the family and
        // the child link. A full strip of Pat takes three of these citations away, and Quin's
        // keeps the note alive.
        store.SetNoteId(b.Fact(pat, 24), sharedNote); // an id fact
        store.SetNoteId(b.Fact(quin, 5, DayDate(1988)), sharedNote);
        b.Attachment(pat, "pat.jpg");
        b.Attachment(family, "wedding.jpg", true);
        b.FamilyFact(family, 6, DayDate(2015));
        store.SetNoteId(*store.Families.Find(family), sharedNote);
        store.SetNoteId(link, sharedNote);
        // GetPreferredName hands out a const pointer, so the cast is needed to fill in the name
        // while the scope is still open.
        GenName& name = *const_cast<GenName*>(GetPreferredName(store.Names, pat));
        name.Date = DayDate(2015);
        name.Title = "Dr";
        store.SetNoteId(name, nameNote);
    }

    const RecordStore& Store() const { return db.Store(); }

    // The scope closes on return, so the next read through Store() sees the finished strip. The
    // state stays with the caller, so that several runs can share one.
    StripResult Strip(const StripOptions& options, StripState& state)
    {
        EditScope scope(db);
        return StripPrivateData(scope, options, state);
    }
};

TEST(StripPrivate, AllStripsThePersonAndPartnerFamiliesAndCutLooseEvidence)
{
    Fixture f;
    StripState state;
    const StripResult result = f.Strip({}, state);
    const RecordStore& s = f.Store();

    EXPECT_EQ(result.PrivatePeople, 1);
    EXPECT_TRUE(state.Stripped);
    const GenNote* withheld = s.Notes.Find(state.WithheldNoteId);
    ASSERT_NE(withheld, nullptr);
    EXPECT_EQ(withheld->Detail, "Private information withheld");

    const GenPerson& pat = *s.People.Find(f.pat);
    // The mark outlasts the strip, so a later run finds her again; the test of the shared withheld
    // note relies on this.
    EXPECT_TRUE(pat.IsPrivate);
    EXPECT_EQ(pat.NoteID, state.WithheldNoteId);
    EXPECT_EQ(pat.UserID, "");
    EXPECT_EQ(s.PersonalFacts.Count(f.pat), 0u);
    EXPECT_EQ(s.PersonalAttachments.Count(f.pat), 0u);
    const GenName& name = *GetPreferredName(s.Names, f.pat);
    EXPECT_FALSE(name.Date.IsSet());
    EXPECT_EQ(name.NoteID, 0u);
    EXPECT_EQ(name.Given, "Pat"); // names stay unless withheld
    EXPECT_EQ(name.Title, "Dr");

    const GenFamily& family = *s.Families.Find(f.family);
    EXPECT_EQ(family.NoteID, state.WithheldNoteId);
    EXPECT_EQ(family.UserID, "");
    EXPECT_EQ(s.FamilyFacts.Count(f.family), 0u);
    EXPECT_EQ(s.FamilyAttachments.Count(f.family), 0u);
    // The link to her parents stays but its note becomes 0, not the withheld note that the person
    // and the family get.
    EXPECT_EQ(s.ChildLinks.Range(f.parents).begin()->second.NoteID, 0u);

    // Quin keeps his facts and the note they share with Pat's old fact.
    EXPECT_EQ(s.PersonalFacts.Count(f.quin), 1u);
    EXPECT_TRUE(s.Notes.Contains(f.sharedNote));
    // Evidence that only Pat's records cited goes; what nobody cited stays.
    EXPECT_FALSE(s.Notes.Contains(f.factNote));
    EXPECT_FALSE(s.Notes.Contains(f.nameNote));
    EXPECT_FALSE(s.Sources.Contains(f.factSource));
    EXPECT_TRUE(s.Notes.Contains(f.unusedNote));
    // The two are the birth fact's note and the name's note. The shared note is still cited by
    // Quin, and the unused one had no citation to lose.
    EXPECT_EQ(result.NotesDeleted, 2);
    EXPECT_EQ(result.SourcesDeleted, 1);
    EXPECT_EQ(s.CheckIndexes(), "");
}

TEST(StripPrivate, KeepUnusedEvidenceLeavesNotesAndSources)
{
    Fixture f;
    StripState state;
    StripOptions options;
    options.KeepUnusedEvidence = true;
    const StripResult result = f.Strip(options, state);
    EXPECT_TRUE(f.Store().Notes.Contains(f.factNote));
    EXPECT_TRUE(f.Store().Sources.Contains(f.factSource));
    EXPECT_EQ(result.NotesDeleted + result.SourcesDeleted, 0);
    EXPECT_EQ(f.Store().CheckIndexes(), "");
}

// Pat starts with two facts, of types 5 and 24, and the family with one. Ticking type 5 therefore
// leaves her 1, while ticking type 17, which she lacks, leaves 2.
TEST(StripPrivate, SelectiveStripsOnlyWhatIsTicked)
{
    struct Case
    {
        const char* Name;
        std::set<int32_t> Types;
        bool Attachments;
        bool Unions;
        size_t FactsLeft;
        // One number serves for both Pat's and the family's attachments, as each has one and the
        // same option removes them.
        size_t AttachmentsLeft;
        size_t FamilyFactsLeft;
    };
    const Case cases[] = {
        {"birth only", {5}, false, false, 1, 1, 1},
        {"an absent type", {17}, false, false, 2, 1, 1},
        {"attachments and unions", {}, true, true, 2, 0, 0},
        {"nothing ticked", {}, false, false, 2, 1, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        StripState state;
        StripOptions options;
        options.StripAll = false;
        options.FactTypes = c.Types;
        options.Attachments = c.Attachments;
        options.Unions = c.Unions;
        f.Strip(options, state);
        const RecordStore& s = f.Store();
        EXPECT_EQ(s.PersonalFacts.Count(f.pat), c.FactsLeft) << c.Name;
        EXPECT_EQ(s.PersonalAttachments.Count(f.pat), c.AttachmentsLeft) << c.Name;
        EXPECT_EQ(s.FamilyAttachments.Count(f.family), c.AttachmentsLeft) << c.Name;
        EXPECT_EQ(s.FamilyFacts.Count(f.family), c.FamilyFactsLeft) << c.Name;
        // The links, ids and name dates go in every case.
        EXPECT_TRUE(state.Stripped) << c.Name;
        EXPECT_EQ(s.People.Find(f.pat)->NoteID, state.WithheldNoteId) << c.Name;
        EXPECT_EQ(s.Families.Find(f.family)->UserID, "") << c.Name;
        EXPECT_FALSE(GetPreferredName(s.Names, f.pat)->Date.IsSet()) << c.Name;
        EXPECT_EQ(s.CheckIndexes(), "") << c.Name;
    }
}

// Follows one state through three runs: the first makes the note, the second must find it again by
// the stored id, and the third must replace it after its deletion.
TEST(StripPrivate, WithheldNoteIsSharedAndMadeAnewWhenGone)
{
    Fixture f;
    {
        EditScope scope(f.db);
        scope.Edit(*f.Store().People.Find(f.quin)).IsPrivate = true; // both partners
    }
    StripState state;
    const size_t notesBefore = f.Store().Notes.size();
    const StripResult first = f.Strip({}, state);
    EXPECT_EQ(first.PrivatePeople, 2);
    const RecordId note = state.WithheldNoteId;
    // One note is added although two people and their family cite it. Subtracting the deleted ones
    // spares the test from fixing how many notes lost their last citation.
    EXPECT_EQ(f.Store().Notes.size(), notesBefore + 1 - static_cast<size_t>(first.NotesDeleted));
    EXPECT_EQ(f.Store().People.Find(f.quin)->NoteID, note);
    EXPECT_EQ(f.Store().Families.Find(f.family)->NoteID, note);

    f.Strip({}, state);
    EXPECT_EQ(state.WithheldNoteId, note);
    EXPECT_TRUE(f.Store().Notes.Contains(note));

    {
        EditScope scope(f.db);
        // References are cleared first, so that no record points at a missing note. The state is
        // not told and still holds the old id, which the next run must notice.
        ReplaceNoteReferences(scope.Store(), note, 0);
        DeleteNote(scope.Store().Notes, note);
    }
    f.Strip({}, state);
    EXPECT_NE(state.WithheldNoteId, 0u);
    ASSERT_NE(f.Store().Notes.Find(state.WithheldNoteId), nullptr);
    EXPECT_EQ(f.Store().People.Find(f.pat)->NoteID, state.WithheldNoteId);

    ResetStripState(state);
    EXPECT_FALSE(state.Stripped);
    EXPECT_EQ(state.WithheldNoteId, 0u);
    EXPECT_EQ(f.Store().CheckIndexes(), "");
}

// Here the title goes with the name, while the first test keeps "Dr". The name record itself stays
// and remains preferred, so a lookup of Pat's name still finds one.
TEST(StripPrivate, WithheldNamesFollowTheSurnameAppearance)
{
    Fixture f;
    StripState state;
    StripOptions options;
    options.WithholdNames = true;
    options.SurnameCase = 0;
    f.Strip(options, state);
    const GenName& name = *GetPreferredName(f.Store().Names, f.pat);
    EXPECT_EQ(name.Surname, "NAME WITHHELD");
    EXPECT_EQ(name.Given, "");
    EXPECT_EQ(name.Title, "");
    EXPECT_TRUE(name.IsPreferred);
    EXPECT_EQ(GetPreferredName(f.Store().Names, f.quin)->Surname, "Ash");
}

TEST(StripPrivate, NoPrivatePersonChangesNothing)
{
    Fixture f;
    {
        EditScope scope(f.db);
        scope.Edit(*f.Store().People.Find(f.pat)).IsPrivate = false;
    }
    // Building the fixture and clearing the mark are edits too. Resetting the flag here makes the
    // last check speak for the strip alone.
    f.db.SetModified(false);
    StripState state;
    const StripResult result = f.Strip({}, state);
    EXPECT_EQ(result.PrivatePeople, 0);
    EXPECT_FALSE(state.Stripped);
    EXPECT_EQ(state.WithheldNoteId, 0u);
    EXPECT_FALSE(f.db.Modified());
}

// The strip works in the caller's scope and leaves the commit to it. Without the rollback 4 notes
// would become 3 (two deleted, one added) and 3 facts would become 1.
TEST(StripPrivate, AnAbandonedScopeRollsTheWholeRunBack)
{
    Fixture f;
    const size_t notes = f.Store().Notes.size();
    const size_t facts = f.Store().PersonalFacts.size();
    StripState state;
    {
        EditScope scope(f.db);
        StripOptions options;
        options.WithholdNames = true;
        StripPrivateData(scope, options, state);
        scope.Abandon();
    }
    EXPECT_EQ(f.Store().Notes.size(), notes);
    EXPECT_EQ(f.Store().PersonalFacts.size(), facts);
    EXPECT_EQ(GetPreferredName(f.Store().Names, f.pat)->Surname, "Lee");
    EXPECT_EQ(f.Store().People.Find(f.pat)->UserID, "P1");
    EXPECT_EQ(f.Store().CheckIndexes(), "");
}

// A bad entry is dropped and the others are kept. 0 and 40 pass while -1 and 41 do not, so both
// ends belong to the range; "7a" is not read as 7. The codes sit in a std::set, hence 5 before 17
// when joined.
TEST(StripPrivate, FactListReadsOnlyCodes)
{
    EXPECT_EQ(ParseStripFactTypes("5,x,41,17"), (std::set<int32_t>{5, 17}));
    EXPECT_EQ(ParseStripFactTypes(" 0 ,40,-1,,7a"), (std::set<int32_t>{0, 40}));
    EXPECT_EQ(JoinStripFactTypes({17, 5}), "5,17");
    EXPECT_EQ(ParseStripFactTypes(""), std::set<int32_t>{});
}

} // namespace
} // namespace kestrin
