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
    noteRecord.ID = note;
    GenSource sourceRecord;
    sourceRecord.ID = source;
    GenHolder holderRecord;
    holderRecord.ID = holder;

    using T = GoToTarget;
    struct Case
    {
        const char* Name;
        int Kind;
        const void* Record;
        bool Result;
        T Target;
        RecordId Id;
        GoToTab Tab;
        const void* Select;
        bool PersonJump, FamilyJump;
    };
    const Case cases[] = {
        {"one name", 1, singleName, true, T::PersonPage, single, GoToTab::Main, nullptr, false,
         false},
        {"two names", 1, &second, true, T::PersonPage, twoNames, GoToTab::Names, &second, false,
         false},
        {"name, person gone", 1, &lostName, false, T::Nothing, 0, GoToTab::Main, nullptr, false,
         false},
        {"person fact", 2, &personFact, true, T::PersonPage, single, GoToTab::Main, &personFact,
         true, false},
        {"person fact gone", 2, &lostFact, false, T::Nothing, 0, GoToTab::Main, nullptr, false,
         false},
        {"family fact", 3, &familyFact, true, T::FamilyPage, family, GoToTab::Main, &familyFact,
         false, true},
        {"family fact gone", 3, &lostFact, false, T::Nothing, 0, GoToTab::Main, nullptr, false,
         false},
        {"note", 4, &noteRecord, true, T::NotesList, note, GoToTab::Main, nullptr, false, false},
        {"source", 5, &sourceRecord, true, T::SourcesList, source, GoToTab::Main, nullptr, false,
         false},
        {"person attachment", 6, &personAttach, true, T::PersonPage, single, GoToTab::Attachments,
         &personAttach, false, false},
        {"person attachment gone", 6, &lostAttach, false, T::Nothing, 0, GoToTab::Main, nullptr,
         false, false},
        {"family attachment", 7, &familyAttach, true, T::FamilyPage, family, GoToTab::Attachments,
         &familyAttach, false, false},
        {"family attachment gone", 7, &lostAttach, false, T::Nothing, 0, GoToTab::Main, nullptr,
         false, false},
        {"person", 8, person, true, T::PersonPage, single, GoToTab::Main, nullptr, false, false},
        {"person gone", 8, &lostPerson, false, T::Nothing, 0, GoToTab::Main, nullptr, false, false},
        {"family", 9, stored, true, T::FamilyPage, family, GoToTab::Main, nullptr, false, false},
        {"family gone", 9, &lostFamily, false, T::Nothing, 0, GoToTab::Main, nullptr, false, false},
        {"child link", 10, &link, true, T::FamilyPage, family, GoToTab::Main, &link, false, false},
        {"child link gone", 10, &lostLink, false, T::Nothing, 0, GoToTab::Main, nullptr, false,
         false},
        {"repository", 11, &holderRecord, true, T::RepositoriesList, holder, GoToTab::Main, nullptr,
         false, false},
        {"unknown kind", 12, person, false, T::Nothing, 0, GoToTab::Main, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const GoToDecision d = DecideGoToRecord(store, c.Kind, c.Record);
        EXPECT_TRUE(d.CommitPages);
        EXPECT_EQ(d.Result, c.Result);
        EXPECT_EQ(d.Target, c.Target);
        if (c.Result) {
            EXPECT_EQ(d.Id, c.Id);
            EXPECT_EQ(d.Tab, c.Tab);
            EXPECT_EQ(d.Select, c.Select);
        }
        EXPECT_EQ(d.SetsPersonFactJump, c.PersonJump);
        EXPECT_EQ(d.SetsFamilyFactJump, c.FamilyJump);
    }
}

TEST(GoToRecordTest, NoKindOrNoRecordDoesNothingAndCommitsNothing)
{
    RecordStore store;
    StoreBuilder b(store);
    const GenPerson* person = FindPersonById(store.People, b.Person("Ann", "Smith"));
    for (const auto& [kind, record] :
         {std::pair<int, const void*>{0, person}, std::pair<int, const void*>{8, nullptr}}) {
        const GoToDecision d = DecideGoToRecord(store, kind, record);
        EXPECT_FALSE(d.Result);
        EXPECT_FALSE(d.CommitPages);
        EXPECT_EQ(d.Target, GoToTarget::Nothing);
    }
}

} // namespace
