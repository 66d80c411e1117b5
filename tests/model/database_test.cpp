/*
 * Checks how a database gathers edits into notices and when it counts as modified. Each test
 * starts from a small saved file, opened in a database whose notices are collected in a list.
 * Edits go through an EditScope and the notice comes when the outermost scope ends, so the tests
 * close their scopes in a block before looking at the list. The list keeps growing through a test
 * unless it is cleared, so its indexes depend on the order of the steps.
 */
#include "model/database.h"

#include "model/access.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

// A database with two people, one family and a note, read from a saved file
// so that the database starts unmodified.
class DatabaseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = MakeTempDir("kestrin-database");
        RecordStore store;
        StoreBuilder b(store);
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        family = b.Family(dad, mum);
        note = b.Note("A note");
        ASSERT_TRUE(SaveDatabaseFile(dir / "start.kvx", store));
        ASSERT_TRUE(db.Open(dir / "start.kvx").Ok());
        // Subscribed only after the open, so the notice of that open is not recorded and each test
        // begins with an empty list.
        subscription = db.Subscribe([this](const ChangeNotice& n) { notices.push_back(n); });
    }

    static bool SaveDatabaseFile(const std::filesystem::path& path, RecordStore& store)
    {
        Database scratch;
        scratch.ReplaceContents(store);
        return scratch.SaveAs(path).Ok();
    }

    std::filesystem::path dir;
    Database db;
    // Declared after db and so destroyed before it: the subscription ends while its database still
    // exists.
    Subscription subscription;
    std::vector<ChangeNotice> notices;
    RecordId dad = 0, mum = 0, family = 0, note = 0;
};

TEST_F(DatabaseTest, OneScopeSendsOneNoticeOfItsAddsChangesAndRemoves)
{
    EXPECT_FALSE(db.Modified());
    {
        EditScope scope(db);
        GenPerson* kid = NewPerson(scope.Store(), "Smith");
        ASSERT_NE(kid, nullptr);
        scope.Edit(*db.Store().People.Find(dad)).IsPrivate = true;
        // Putting 0 in mum's place lists the family as changed, but not mum. Dad is in the list
        // below because of the Edit above, not because of this call.
        scope.Store().SetFamilyPartners(*scope.Store().Families.Find(family), dad, 0);
        DeleteNote(scope.Store().Notes, note);
        EXPECT_TRUE(notices.empty()) << "nothing is sent before the scope ends";
    }
    ASSERT_EQ(notices.size(), 1u);
    const ChangeNotice& n = notices[0];
    EXPECT_FALSE(n.Everything);
    EXPECT_TRUE(n.StateChanged) << "the modified flag went on";
    const RecordId kid = 3;
    // The comparison includes the order. Changes are grouped by kind and run by number within a
    // kind, not in the order they were made: the new person, 3, was added first but comes after
    // dad, who was edited second.
    const std::vector<RecordChange> expected = {
        {RecordKind::Person, dad, ChangeKind::Changed},
        {RecordKind::Person, kid, ChangeKind::Added},
        {RecordKind::Family, family, ChangeKind::Changed},
        {RecordKind::Name, kid, ChangeKind::Added},
        {RecordKind::Note, note, ChangeKind::Removed},
    };
    EXPECT_EQ(n.Changes, expected);
    EXPECT_TRUE(db.Modified());
    EXPECT_TRUE(db.Store().People.Find(dad)->IsPrivate);
}

TEST_F(DatabaseTest, NestedScopesSendOnceAndAModifiedDatabaseIsNotMarkedAgain)
{
    {
        EditScope outer(db);
        {
            EditScope inner(db);
            inner.Edit(*db.Store().People.Find(mum)).UserID = "M1";
        }
        EXPECT_TRUE(notices.empty());
        outer.Edit(*db.Store().People.Find(dad)).UserID = "D1";
    }
    ASSERT_EQ(notices.size(), 1u);
    // One change from each scope: mum from the inner one, dad from the outer one.
    EXPECT_EQ(notices[0].Changes.size(), 2u);
    EXPECT_TRUE(notices[0].StateChanged);

    {
        EditScope again(db);
        again.Edit(*db.Store().People.Find(dad)).UserID = "D2";
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_FALSE(notices[1].StateChanged) << "already modified";
    EXPECT_TRUE(notices[1].Touches(RecordKind::Person, dad));
    EXPECT_FALSE(notices[1].Touches(RecordKind::Person, mum));
}

TEST_F(DatabaseTest, LookUpsAndEmptyScopesNeitherNotifyNorMarkModified)
{
    const Database& reader = db;
    EXPECT_NE(reader.Store().People.Find(dad), nullptr);
    EXPECT_EQ(reader.Store().FamiliesOfPartner(dad).size(), 1u);
    EXPECT_NE(GetPreferredName(reader.Store().Names, dad), nullptr);
    {
        EditScope nothing(db);
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(db.Modified());
}

TEST_F(DatabaseTest, HousekeepingScopesNotifyWithoutMarkingModified)
{
    {
        EditScope scope(db, EditScope::Housekeeping);
        // The family was made with dad first and mum second, so swapping them is a real change
        // that has to be notified, even though this kind of scope leaves the modified flag off.
        scope.Store().SetFamilyPartners(*scope.Store().Families.Find(family), mum, dad);
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].StateChanged);
    EXPECT_TRUE(notices[0].Touches(RecordKind::Family, family));
    EXPECT_FALSE(db.Modified());

    // An edit of the user's in the same batch marks it, whichever scope is
    // the outer one.
    for (bool housekeepingOutside : {true, false}) {
        // Clears the flag the first pass has set; otherwise the second pass would succeed whatever
        // its scopes did.
        db.SetModified(false);
        {
            EditScope outer(db,
                            housekeepingOutside ? EditScope::Housekeeping : EditScope::UserEdit);
            EditScope inner(db,
                            housekeepingOutside ? EditScope::UserEdit : EditScope::Housekeeping);
            inner.Edit(*db.Store().People.Find(dad)).UserID = "D1";
        }
        EXPECT_TRUE(db.Modified()) << housekeepingOutside;
    }
}

TEST_F(DatabaseTest, WholeDatabaseEventsSayEverything)
{
    {
        EditScope scope(db);
        NewPerson(scope.Store(), "X");
    }
    ASSERT_TRUE(db.Save().Ok());
    EXPECT_FALSE(db.Modified());
    // The first notice is for the edit and the second for the save, which turned the modified flag
    // off again.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[1].StateChanged);
    EXPECT_FALSE(notices[1].Everything);

    ASSERT_TRUE(db.Open(dir / "start.kvx").Ok());
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_TRUE(notices[2].Everything);
    EXPECT_TRUE(notices[2].Changes.empty());
    EXPECT_EQ(db.Store().People.size(), 3u) << "the saved person is in the file";

    db.Close();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_TRUE(notices[3].Everything);
    EXPECT_TRUE(db.Store().People.empty());
    EXPECT_TRUE(db.FilePath().empty());
}

TEST_F(DatabaseTest, AFailedOpenOrSaveChangesNothing)
{
    // The XML breaks off inside a person's tag. The open has to fail without disturbing the two
    // people and the path already held.
    WriteBytes(dir / "broken.kvx", "<?xml version=\"1.0\"?><Kestrin><People><Person ID=\"1\"");
    const CommandResult open = db.Open(dir / "broken.kvx");
    EXPECT_FALSE(open.Ok());
    EXPECT_EQ(open.Key, "ERR_DB_OPENFAILED");
    EXPECT_NE(open.Text().find("broken.kvx"), std::string::npos);
    EXPECT_EQ(db.Store().People.size(), 2u);
    EXPECT_EQ(db.FilePath(), dir / "start.kvx");

    {
        EditScope scope(db);
        NewPerson(scope.Store(), "X");
    }
    // Drops the notice of the edit just made, so that the empty list below speaks for the failed
    // save alone.
    notices.clear();
    const CommandResult save = db.SaveAs(dir / "no-such-folder" / "x.kvx");
    EXPECT_FALSE(save.Ok());
    EXPECT_EQ(save.Key, "ERR_DB_SAVEFAILED");
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(db.FilePath(), dir / "start.kvx");
    EXPECT_TRUE(notices.empty());
}

TEST_F(DatabaseTest, ASaveNumbersTheRecordsInItsNoticeAndAFailedOnePutsThemBack)
{
    // A name added to the first person leaves the names out of number.
    {
        EditScope scope(db);
        NewName(scope.Store().Names, "Smyth", dad);
    }
    // Lists the name numbers in the order the store walks them, which goes by owner. The late
    // name, 3, belongs to dad and so comes before mum's, 2, which puts the numbers out of order.
    const auto ids = [this] {
        std::vector<RecordId> all;
        for (const auto& [owner, name] : db.Store().Names)
            all.push_back(name.ID);
        return all;
    };
    const std::vector<RecordId> unsaved = ids();
    ASSERT_NE(unsaved, (std::vector<RecordId>{1, 2, 3}));
    notices.clear();
    EXPECT_FALSE(db.SaveAs(dir / "no-such-folder" / "x.kvx").Ok());
    EXPECT_EQ(ids(), unsaved);
    EXPECT_TRUE(notices.empty());

    ASSERT_TRUE(db.Save().Ok());
    EXPECT_EQ(ids(), (std::vector<RecordId>{1, 2, 3}));
    EXPECT_FALSE(db.Modified());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].StateChanged);
    // Nobody edited mum's name, but numbering in walking order moves it from 2 to 3, since dad now
    // has two names ahead of it. The save's notice has to report that too.
    EXPECT_TRUE(notices[0].Touches(RecordKind::Name, mum));
}

TEST_F(DatabaseTest, ASubscriptionThatEndsHearsNoMore)
{
    int heard = 0;
    {
        Subscription local = db.Subscribe([&](const ChangeNotice&) { ++heard; });
        db.SetCurrentPerson(dad);
        EXPECT_EQ(heard, 1);
    }
    // A different person from the one before, so this is a real change that a live subscription
    // would hear. The count stays at 1 because the local subscription ended with its block.
    db.SetCurrentPerson(mum);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(db.Modified()) << "choosing whom to show is not an edit";
}

} // namespace
} // namespace kestrin
