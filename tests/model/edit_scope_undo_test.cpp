// Edit scopes that end by an exception or are abandoned leave the database
// exactly as it was.

#include "model/database.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Each test starts from a small database that was saved and opened again. The bytes of a copy
// written at that point are the yardstick: a scope that is undone must lead to the same file
// again.
class EditScopeUndoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = MakeTempDir("kestrin-undo");
        RecordStore store;
        StoreBuilder b(store);
        repo = b.Repository("County Record Office");
        source = b.Source("Parish register", repo);
        note = b.Note("A note");
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        b.Name(dad, "Jack", "Smyth");
        family = b.Family(dad, mum);
        kid = b.Person("Ann", "Smith");
        b.Child(family, kid);
        b.Child(family, b.Person("Bob", "Smith"));
        b.Fact(dad, 1, DayDate(1900, 1, 2), "Leeds");
        b.Fact(dad, 2, DayDate(1970), "York");
        b.FamilyFact(family, 10, DayDate(1925), "Leeds");
        b.Attachment(dad, "/photos/john.jpg");
        b.Attachment(family, "/photos/wedding.jpg", true);
        // The note and the source are cited by different people, so later changes to mum and dad
        // touch separate citations.
        store.SetNoteId(*store.People.Find(dad), note);
        store.SetSourceId(*store.People.Find(mum), source);
        store.Header.DBInfo = "before";
        // A second database writes the start file, so that db itself begins as a freshly opened
        // and unmodified one.
        Database scratch;
        scratch.ReplaceContents(store);
        ASSERT_TRUE(scratch.SaveAs(dir / "start.kvx").Ok());
        ASSERT_TRUE(db.Open(dir / "start.kvx").Ok());
        {
            // The citation index is built on first use: have it built, so
            // that it is put back too.
            EditScope scope(db, EditScope::Housekeeping);
            // The one citation is the note set on dad above. The scope must not mark the database
            // as modified, because the tests later expect Modified() to be false.
            ASSERT_EQ(scope.Store().NoteCitations(note).size(), 1u);
        }
        before = Saved("before.kvx");
        // Subscribing comes last, so nothing done while setting up is counted as a notice.
        subscription = db.Subscribe([this](const ChangeNotice& n) { notices.push_back(n); });
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a copy of the database and returns its bytes. It also empties the list of notices, so
    // a test has to look at them before calling this.
    std::string Saved(const std::string& name)
    {
        EXPECT_TRUE(db.WriteCopy(dir / name, false).Ok());
        notices.clear();
        return ReadBytes(dir / name);
    }

    // Adds, changes and removes records of every kind; with plainOnly, only
    // adds and changes of fields no index is built on.
    void ChangeEverything(EditScope& scope, bool plainOnly)
    {
        RecordStore& store = scope.Store();
        GenPerson* added = NewPerson(store, "Brown");
        // A failed ASSERT leaves only this helper; the calling test carries on with whatever was
        // changed so far.
        ASSERT_NE(added, nullptr);
        GenFamily* addedFamily = NewFamily(store.Families);
        ASSERT_NE(addedFamily, nullptr);
        GenChild link;
        link.FamilyID = addedFamily->ID;
        link.PersonID = added->ID;
        ASSERT_NE(store.InsertChildLink(link), nullptr);
        ASSERT_NE(NewFact(store.PersonalFacts, dad, false), nullptr);
        ASSERT_NE(NewFact(store.FamilyFacts, family, true), nullptr);
        ASSERT_NE(NewAttachment(store.PersonalAttachments, mum, false), nullptr);
        ASSERT_NE(NewAttachment(store.FamilyAttachments, family, true), nullptr);
        ASSERT_NE(NewName(store.Names, "Jones", mum), nullptr);
        ASSERT_NE(NewNote(store.Notes), nullptr);
        ASSERT_NE(NewSource(store.Sources), nullptr);
        ASSERT_NE(NewRepository(store.Repositories), nullptr);

        // Records are found through the read-only view and become writable only by passing them to
        // the scope, which thereby learns what is about to change.
        const RecordStore& reader = db.Store();
        scope.Edit(*reader.People.Find(dad)).UserID = "changed";
        // The second edit finds "changed" already in the record. Undoing must lead back to the
        // value before the first edit, not to this one.
        scope.Edit(*reader.People.Find(dad)).UserID = "changed twice";
        scope.Edit(*reader.Families.Find(family)).UserID = "changed";
        scope.Edit(reader.ChildLinks.Range(family).begin()->second).Ordinal = 7;
        scope.Edit(reader.Names.Range(dad).begin()->second).Given = "Johnny";
        // Text fields alone, then more of the same record, and a field
        // written whole after its text was.
        const GenFact& fact = reader.PersonalFacts.Range(dad).begin()->second;
        scope.SetText(fact, &GenFact::Place, "Hull");
        scope.SetText(fact, &GenFact::Place, "Hull again");
        scope.SetText(fact, &GenFact::Detail, "detail");
        // The record already holds the new place and detail here, so a whole copy taken at this
        // point is not enough to restore it: the earlier texts have to be put back too.
        scope.Edit(fact).Surety = 3;
        scope.SetText(fact, &GenFact::Detail, "detail again");
        scope.Edit(reader.FamilyFacts.Range(family).begin()->second).Place = "Hull";
        scope.SetText(reader.FamilyFacts.Range(family).begin()->second, &GenFact::Place, "Goole");
        scope.SetText(reader.Names.Range(mum).begin()->second, &GenName::Surname, "Johns");
        scope.Edit(reader.PersonalAttachments.Range(dad).begin()->second).Detail = "x";
        scope.Edit(reader.FamilyAttachments.Range(family).begin()->second).Detail = "x";
        scope.Edit(*reader.Notes.Find(note)).Detail = "changed";
        scope.Edit(*reader.Sources.Find(source)).SourceTitle = "changed";
        scope.Edit(*reader.Repositories.Find(repo)).Name = "changed";
        scope.Header().DBInfo = "changed";
        if (plainOnly)
            return;

        // Indexed fields, moves and a new order.
        GenFamily& fam = *store.Families.Find(family);
        // Swaps the two partners, so each id moves to the other role in the same family.
        store.SetFamilyPartners(fam, mum, dad);
        GenChild& first = store.ChildLinks.Range(family).begin()->second;
        store.SetChildLinkPerson(first, mum);
        // The note now has a second citation besides dad's, and the zeros below clear references
        // that were set.
        store.SetNoteId(*store.People.Find(mum), note);
        store.SetSourceId(*store.People.Find(mum), 0);
        store.SetHolderId(*store.Sources.Find(source), 0);
        // The changes are made to a copy, so that UpdateRecord still finds the old values in the
        // stored record and can compare them with the new ones.
        GenName renamed = store.Names.Range(dad).begin()->second;
        renamed.Surname = "Smithson";
        renamed.NoteID = note;
        store.UpdateRecord(store.Names.Range(dad).begin()->second, renamed);
        std::vector<GenFact*> reversed;
        // Inserting at the front turns the order round: facts a, b, c give c, b, a. The last
        // pointer is then the fact that used to come first, and it is used again after the
        // reorder, so the records must not change their addresses.
        for (auto& [key, fact] : store.PersonalFacts.Range(dad))
            reversed.insert(reversed.begin(), &fact);
        store.ReorderFacts(store.PersonalFacts, dad, reversed);
        store.MoveFact(reversed.back(), mum);
        store.MoveName(&store.Names.Range(dad).begin()->second, kid);

        // Removes, the last with what it takes along.
        DeleteFact(store.FamilyFacts, &store.FamilyFacts.Range(family).begin()->second);
        DeleteAttachment(store.PersonalAttachments, &store.PersonalAttachments.begin()->second);
        // The note is still cited when it is removed, so undoing has to restore the citations
        // along with the record.
        DeleteNote(store.Notes, note);
        DeleteSource(store.Sources, source);
        DeleteRepository(store.Repositories, repo);
        DeletePerson(store, dad, true);
    }

    fs::path dir;
    Database db;
    // Members are destroyed in reverse order, so the subscription ends before the database it was
    // taken from.
    Subscription subscription;
    std::vector<ChangeNotice> notices;
    std::string before;
    RecordId dad = 0, mum = 0, kid = 0, family = 0, note = 0, source = 0, repo = 0;
};

TEST_F(EditScopeUndoTest, AScopeThatFailsOrIsAbandonedPutsEverythingBack)
{
    // The Inner cases end a nested scope early while the outer one is still open and goes on.
    enum class End { Exception, Abandon, InnerException, InnerAbandon };
    // The same database is used for the whole loop and is never reopened, so a change left behind
    // by one round would also disturb the later ones.
    for (const bool plainOnly : {true, false}) {
        for (const End end :
             {End::Exception, End::Abandon, End::InnerException, End::InnerAbandon}) {
            // Tells the rounds apart in a failure message: "all, 3" is the full set of changes
            // with InnerAbandon.
            const std::string what = std::string(plainOnly ? "plain, " : "all, ") +
                                     std::to_string(static_cast<int>(end));
            try {
                // The scope is declared inside the try block, so it has already been destroyed
                // when the handler is reached and the checks below see the final state.
                EditScope outer(db);
                if (end == End::Exception || end == End::Abandon) {
                    ChangeEverything(outer, plainOnly);
                    if (end == End::Abandon) {
                        outer.Abandon();
                        continue;
                    }
                    throw std::runtime_error("failed");
                }
                // Gives the outer scope a change of its own from before the inner one, which must
                // vanish as well.
                NewNote(outer.Store().Notes);
                try {
                    EditScope inner(db);
                    ChangeEverything(inner, plainOnly);
                    if (end == End::InnerAbandon)
                        inner.Abandon();
                    else
                        throw std::runtime_error("failed");
                } catch (const std::runtime_error&) {
                }
                // The batch is lost: what the outer scope does next goes too.
                NewPerson(outer.Store(), "Later");
            } catch (const std::runtime_error&) {
            }
            // This check has to stay ahead of Saved, which clears the notices.
            EXPECT_TRUE(notices.empty()) << what;
            EXPECT_FALSE(db.Modified()) << what;
            // An empty string means that the indexes agree with the records. Comparing files alone
            // might not reveal a stale index.
            EXPECT_EQ(db.Store().CheckIndexes(), "") << what;
            EXPECT_EQ(Saved("after.kvx"), before) << what;
        }
    }
}

TEST_F(EditScopeUndoTest, NumbersArePutBackBeforeOrAfterWholeCopies)
{
    // Both are references into the live store, so the same variables show the changed values
    // inside the scope and the restored ones after it. Only old is a real copy.
    const GenName& name = db.Store().Names.Range(dad).begin()->second;
    const GenChild& link = db.Store().ChildLinks.Range(family).begin()->second;
    const GenName old = name;
    const int32_t ordinal = link.Ordinal;
    enum class Copy { None, Before, After };
    for (const Copy copy : {Copy::None, Copy::Before, Copy::After}) {
        {
            EditScope scope(db);
            if (copy == Copy::Before)
                scope.Edit(name).Given = "Before";
            scope.SetNumber(name, &GenName::ID, RecordId{90});
            // Two writes to the same field: the undo must return to the original id and not stop
            // at 90. In the After case the whole copy is taken when the id is already 91, so it
            // cannot supply the old number either.
            scope.SetNumber(name, &GenName::ID, RecordId{91});
            scope.SetNumber(link, &GenChild::Ordinal, int32_t{9});
            if (copy == Copy::After)
                scope.Edit(name).Given = "After";
            EXPECT_EQ(name.ID, 91u);
            scope.Abandon();
        }
        const int what = static_cast<int>(copy);
        EXPECT_EQ(name.ID, old.ID) << what;
        EXPECT_EQ(name.Given, old.Given) << what;
        EXPECT_EQ(link.Ordinal, ordinal) << what;
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

// Thousands of changed records: more than one block of the undo log and a
// table of marks grown several times. Writing texts alone must end exactly
// as writing the whole record does, kept or abandoned.
TEST(EditScopeUndoBulkTest, TextsAloneEndAsWholeRecordEdits)
{
    const fs::path dir = MakeTempDir("kestrin-undo-bulk");
    RecordStore store;
    StoreBuilder b(store);
    // Gives 3000 people with three facts each, 9000 facts in all, with years running from 1900 to
    // 1999.
    for (int i = 0; i < 3000; ++i) {
        const RecordId person = b.Person("Given", "Surname " + std::to_string(i));
        for (int type = 1; type <= 3; ++type)
            b.Fact(person, type, DayDate(1900 + i % 100), "Town " + std::to_string(i) + ", Shire");
    }
    Database scratch;
    scratch.ReplaceContents(store);
    ASSERT_TRUE(scratch.SaveAs(dir / "start.kvx").Ok());

    // Opens the same start file afresh, makes the changes if asked, and returns the bytes of a
    // copy. The flag textsAlone affects only the first write to each place; the later writes are
    // the same in both modes.
    const auto run = [&](bool change, bool textsAlone, bool keep) {
        Database db;
        EXPECT_TRUE(db.Open(dir / "start.kvx").Ok());
        if (change) {
            EditScope scope(db);
            int n = 0;
            // Changing records during the loop is possible because only fields are written;
            // nothing is added or removed.
            for (const auto& [key, fact] : db.Store().PersonalFacts) {
                const std::string place = fact.Place + " (changed to a longer text)";
                if (textsAlone)
                    scope.SetText(fact, &GenFact::Place, place);
                else
                    scope.Edit(fact).Place = place;
                // Mixes the kinds of edit on one record: fact 1 gets a single write, fact 3 a
                // whole edit after it, fact 5 a second text, and fact 15 both, ending with
                // "Elsewhere" and a surety of 2.
                if (n % 3 == 0)
                    scope.Edit(fact).Surety = 2;
                if (n % 5 == 0)
                    scope.SetText(fact, &GenFact::Place, "Elsewhere");
                ++n;
            }
            for (const auto& [key, name] : db.Store().Names)
                scope.SetText(name, &GenName::Surname, "Renamed");
            if (!keep)
                scope.Abandon();
        }
        EXPECT_EQ(db.Store().CheckIndexes(), "");
        EXPECT_EQ(db.Modified(), change && keep);
        const fs::path copy = dir / "copy.kvx";
        EXPECT_TRUE(db.WriteCopy(copy, false).Ok());
        return ReadBytes(copy);
    };
    // The baseline goes through the same opening and copying as the other runs, so the comparison
    // depends on the edits alone.
    const std::string start = run(false, false, false);
    const std::string whole = run(true, false, true);
    // Without this, the equalities below would also hold if the edits had no effect.
    EXPECT_NE(whole, start);
    EXPECT_EQ(run(true, true, true), whole);
    EXPECT_EQ(run(true, true, false), start);
    EXPECT_EQ(run(true, false, false), start);
    fs::remove_all(dir);
}

TEST_F(EditScopeUndoTest, AScopeThatEndsNormallyKeepsItsChanges)
{
    {
        EditScope scope(db);
        ChangeEverything(scope, false);
    }
    // The many changes of one scope reach subscribers as a single notice.
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(db.Store().CheckIndexes(), "");
    EXPECT_FALSE(db.Store().People.Contains(dad));
    // Nothing removed the family directly: it went along with dad in DeletePerson.
    EXPECT_FALSE(db.Store().Families.Contains(family));
    EXPECT_EQ(db.Header().DBInfo, "changed");
}

} // namespace
} // namespace kestrin
