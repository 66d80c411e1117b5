/*
 * Fills a small store with persons, a family and their facts and attachments, then asks
 * DecideGoToRecord where each kind of record leads. The store has the last word: a record whose
 * owner id is not found there gives a false result and the target Nothing. Two failures are kept
 * apart: a usable reference with a missing owner still asks for the pages to be committed, an
 * empty reference does not. The first test walks a table of references, the second the ways in
 * which a reference comes out empty.
 */
#include "mainwindow/go_to_record.h"

#include "model/access.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

TEST(GoToRecordTest, EachKindBringsUpItsOwnerOrAnswersFalse)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId single = b.Person("Ann", "Smith");
    const RecordId twoNames = b.Person("Bob", "Jones");
    // With a second name the name record leads to the Names tab and its row is selected, while the
    // only name of single leads to the Main tab without a selection.
    GenName& second = b.Name(twoNames, "Robert", "Jones");
    const RecordId family = b.Family(twoNames, single);
    GenChild& link = b.Child(family, b.Person("Cy", "Jones"));
    GenFact& personFact = b.Fact(single, 5);
    GenFact& familyFact = b.FamilyFact(family, 1);
    GenAttach& personAttach = b.Attachment(single, "a.jpg");
    GenAttach& familyAttach = b.Attachment(family, "f.jpg", true);
    const GenName* singleName = GetPreferredName(store.Names, single);
    const GenPerson* person = FindPersonById(store.People, single);
    const GenFamily* stored = FindFamilyById(store.Families, family);
    const RecordId note = b.Note("n");
    const RecordId source = b.Source("s");
    const RecordId holder = b.Repository("r");

    // Records whose owner is not (or no longer) stored.
    GenName lostName;
    // The id 999 belongs to no record built above, so the owner lookup has to fail. One lost fact
    // serves the person and the family case, since the kind in the reference tells which table its
    // ReferenceID points into.
    lostName.PersonID = 999;
    GenFact lostFact;
    lostFact.ReferenceID = 999;
    GenAttach lostAttach;
    lostAttach.ReferenceID = 999;
    GenPerson lostPerson;
    lostPerson.ID = 999;
    GenFamily lostFamily;
    lostFamily.ID = 999;
    GenChild lostLink;
    lostLink.FamilyID = 999;
    GenNote noteRecord;
    // The id is all that is filled in, because notes, sources and repositories lead to their lists
    // with their own id as the target.
    noteRecord.ID = note;
    GenSource sourceRecord;
    sourceRecord.ID = source;
    GenHolder holderRecord;
    holderRecord.ID = holder;

    using T = GoToTarget;
    struct Case
    {
        const char* Name;
        RecordRef Record;
        bool Result;
        T Target;
        // Id and Tab are compared only in rows that expect success; the 0 and Main in the other
        // rows are fillers.
        RecordId Id;
        GoToTab Tab;
        bool SelectsRecord; // the row of the record itself is selected
        // On for the two found facts alone: a person fact sets the first, a family fact the
        // second.
        bool PersonJump, FamilyJump;
    };
    const Case cases[] = {
        {"one name", RecordRef(NameRecord, singleName), true, T::PersonPage, single, GoToTab::Main,
         false, false, false},
        {"two names", RecordRef(NameRecord, &second), true, T::PersonPage, twoNames, GoToTab::Names,
         true, false, false},
        {"name, person gone", RecordRef(NameRecord, &lostName), false, T::Nothing, 0, GoToTab::Main,
         false, false, false},
        {"person fact", RecordRef(PersonFactRecord, &personFact), true, T::PersonPage, single,
         GoToTab::Main, true, true, false},
        {"person fact gone", RecordRef(PersonFactRecord, &lostFact), false, T::Nothing, 0,
         GoToTab::Main, false, false, false},
        {"family fact", RecordRef(FamilyFactRecord, &familyFact), true, T::FamilyPage, family,
         GoToTab::Main, true, false, true},
        {"family fact gone", RecordRef(FamilyFactRecord, &lostFact), false, T::Nothing, 0,
         GoToTab::Main, false, false, false},
        {"note", RecordRef(NoteRecord, &noteRecord), true, T::NotesList, note, GoToTab::Main, false,
         false, false},
        {"source", RecordRef(SourceRecord, &sourceRecord), true, T::SourcesList, source,
         GoToTab::Main, false, false, false},
        {"person attachment", RecordRef(PersonAttachRecord, &personAttach), true, T::PersonPage,
         single, GoToTab::Attachments, true, false, false},
        {"person attachment gone", RecordRef(PersonAttachRecord, &lostAttach), false, T::Nothing, 0,
         GoToTab::Main, false, false, false},
        {"family attachment", RecordRef(FamilyAttachRecord, &familyAttach), true, T::FamilyPage,
         family, GoToTab::Attachments, true, false, false},
        {"family attachment gone", RecordRef(FamilyAttachRecord, &lostAttach), false, T::Nothing, 0,
         GoToTab::Main, false, false, false},
        {"person", RecordRef(PersonRecord, person), true, T::PersonPage, single, GoToTab::Main,
         false, false, false},
        {"person gone", RecordRef(PersonRecord, &lostPerson), false, T::Nothing, 0, GoToTab::Main,
         false, false, false},
        {"family", RecordRef(FamilyRecord, stored), true, T::FamilyPage, family, GoToTab::Main,
         false, false, false},
        {"family gone", RecordRef(FamilyRecord, &lostFamily), false, T::Nothing, 0, GoToTab::Main,
         false, false, false},
        {"child link", RecordRef(ChildLinkRecord, &link), true, T::FamilyPage, family,
         GoToTab::Main, true, false, false},
        {"child link gone", RecordRef(ChildLinkRecord, &lostLink), false, T::Nothing, 0,
         GoToTab::Main, false, false, false},
        {"repository", RecordRef(RepositoryRecord, &holderRecord), true, T::RepositoriesList,
         holder, GoToTab::Main, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const GoToDecision d = DecideGoToRecord(store, c.Record);
        // Expected in the failing rows too: pages are to be committed whether or not the owner is
        // found.
        EXPECT_TRUE(d.CommitPages);
        EXPECT_EQ(d.Result, c.Result);
        EXPECT_EQ(d.Target, c.Target);
        if (c.Result) {
            EXPECT_EQ(d.Id, c.Id);
            EXPECT_EQ(d.Tab, c.Tab);
            // The selection refers to the very record asked for, or is empty where only the page
            // or list entry is brought up.
            EXPECT_EQ(d.Select, c.SelectsRecord ? c.Record : RecordRef{});
        }
        // Checked outside the condition, so a failed decision must leave both jump flags off.
        EXPECT_EQ(d.SetsPersonFactJump, c.PersonJump);
        EXPECT_EQ(d.SetsFamilyFactJump, c.FamilyJump);
    }
}

TEST(GoToRecordTest, NoKindOrNoRecordDoesNothingAndCommitsNothing)
{
    RecordStore store;
    StoreBuilder b(store);
    const GenPerson* person = FindPersonById(store.People, b.Person("Ann", "Smith"));
    // Typed as a person pointer, so that the kind fits and the reference is empty for its null
    // record alone.
    const GenPerson* none = nullptr;
    // A kind that does not fit the record makes an empty reference too.
    for (const RecordRef& record : {RecordRef(NoGoToKind, person), RecordRef(PersonRecord, none),
                                    RecordRef(FamilyRecord, person), RecordRef()}) {
        const GoToDecision d = DecideGoToRecord(store, record);
        EXPECT_FALSE(d.Result);
        EXPECT_FALSE(d.CommitPages);
        EXPECT_EQ(d.Target, GoToTarget::Nothing);
    }
}

} // namespace
