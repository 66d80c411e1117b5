/*
 * Checks how staged GEDCOM records get their ids and how they reach the record store. The digits
 * of a label are tried as the id, and the set of ids kept for its kind decides whether they stand
 * or the next free number is used. In the numbering tests the order of calls matters, since each
 * assignment changes the set that the next one meets. When appending, the sets are first filled
 * from the store, and labels no longer choose ids.
 */
#include "exchange/gedcom_staging.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(GedcomStaging, XrefNumberTakesEveryDigitAndSaturates)
{
    struct Case
    {
        const char* text;
        int64_t number;
    };
    // All digits are joined whatever stands between them, so @F1B2@ gives 12. -1 means no usable
    // number: no digit at all, or more than 1,000,000. A very long digit string must end there too
    // instead of overflowing int64_t.
    const Case cases[] = {
        {"@I12@", 12},      {"@F1B2@", 12}, {"@F1-2@", 12},
        {"@SUBM@", -1},     {"", -1},       {"@I1000000@", 1000000},
        {"@I1000001@", -1}, {"@I0@", 0},    {"@I99999999999999999999999999@", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XrefNumber(c.text, false), c.number) << c.text;
    EXPECT_EQ(XrefNumber("@I12@", true), -1);
}

TEST(GedcomStaging, LabelsKeepTheirNumbersWhereTheyCan)
{
    GedcomStaging staging;
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(staging.AssignImportId("@I" + std::to_string(i) + "@", ImportIdKind::People),
                  RecordId(i));
    // 7 went to @I7@ in the loop, so this label gets one more than the largest id, 50.
    EXPECT_EQ(staging.AssignImportId("@P7@", ImportIdKind::People), 51u);
    // Zero, no digits, too large: the next free number.
    EXPECT_EQ(staging.AssignImportId("@I0@", ImportIdKind::People), 52u);
    EXPECT_EQ(staging.AssignImportId("@IX@", ImportIdKind::People), 53u);
    EXPECT_EQ(staging.AssignImportId("@I2000000@", ImportIdKind::People), 54u);
    // A label far ahead keeps its number; later unlabelled ones follow it.
    EXPECT_EQ(staging.AssignImportId("@I900@", ImportIdKind::People), 900u);
    EXPECT_EQ(staging.AssignImportId("", ImportIdKind::People), 901u);
    // 60 lies below the largest id, 901, but is still free, so the label keeps it.
    EXPECT_EQ(staging.AssignImportId("@I60@", ImportIdKind::People), 60u);

    // Kinds are numbered apart.
    EXPECT_EQ(staging.AssignImportId("@I0@", ImportIdKind::Families), 1u);
    EXPECT_EQ(staging.AssignImportId("@IX@", ImportIdKind::Families), 2u);

    // Asking for a key takes no id: !!1 can still become 1 below. NextId does take one, 2, so the
    // key after it is !!3.
    EXPECT_EQ(staging.NextStagingKey(ImportIdKind::Names), "!!1");
    EXPECT_EQ(
        staging.AssignImportId(staging.NextStagingKey(ImportIdKind::Names), ImportIdKind::Names),
        1u);
    EXPECT_EQ(staging.NextId(ImportIdKind::Names), 2u);
    EXPECT_EQ(staging.NextStagingKey(ImportIdKind::Names), "!!3");
    EXPECT_EQ(staging.NextStagingKey(ImportIdKind::Repositories), "}}1");
    EXPECT_EQ(staging.NextStagingKey(ImportIdKind::People), "");

    staging.ResetImportIdSets();
    EXPECT_EQ(staging.AssignImportId("@I7@", ImportIdKind::People), 7u);
    // -1 and 0 are in the set although no label asked for them, so a label without a usable number
    // finds its number taken and gets the next free one.
    EXPECT_TRUE(staging.IdSet(ImportIdKind::People).Contains(-1));
    EXPECT_TRUE(staging.IdSet(ImportIdKind::People).Contains(0));
    EXPECT_FALSE(staging.IdSet(ImportIdKind::People).Contains(6));
}

TEST(GedcomStaging, AppendNumbersAfterTheStoresLargestIds)
{
    RecordStore store;
    GenPerson person;
    person.ID = 40;
    store.InsertPerson(person);
    GenFact fact;
    fact.ReferenceID = 40;
    fact.ID = 3;
    store.InsertFact(fact);

    GedcomStaging staging(true);
    staging.RecordExistingIds(store);
    EXPECT_EQ(staging.AssignImportId("@I1@", ImportIdKind::People), 41u);
    EXPECT_EQ(staging.AssignImportId("@I99@", ImportIdKind::People), 42u);
    // Facts are kept by owner: numbering starts after the largest owner.
    EXPECT_EQ(staging.NextId(ImportIdKind::PersonalFacts), 41u);
    // An empty container adds nothing.
    EXPECT_EQ(staging.AssignImportId("@F5@", ImportIdKind::Families), 1u);

    RecordStore empty;
    // Recording again replaces the earlier sets; otherwise this person would get 43.
    staging.RecordExistingIds(empty);
    EXPECT_EQ(staging.AssignImportId("@I7@", ImportIdKind::People), 1u);
}

TEST(GedcomStaging, StoringSetsTheFamilyBitsAndKeepsOrder)
{
    GedcomStaging staging;
    GenFact personal;
    personal.ReferenceID = 1;
    personal.Flags = GenFact::FamilyFactFlag; // wrong on purpose
    staging.PersonalFacts.emplace(personal.ReferenceID, personal);
    for (int i = 1; i <= 12; ++i) {
        GenFact f;
        f.ReferenceID = 1;
        f.ID = static_cast<RecordId>(i);
        staging.FamilyFacts.emplace(f.ReferenceID, f);
    }
    GenAttach a;
    a.ReferenceID = 1;
    // The same attachment goes into both containers, so its family bit can only come from the
    // container it is stored from.
    staging.FamilyAttachments.push_back(a);
    staging.PersonalAttachments.push_back(a);

    RecordStore store;
    ASSERT_TRUE(staging.StoreImportedRecords(store));
    EXPECT_FALSE(store.PersonalFacts.begin()->second.IsFamilyFact());
    RecordId expected = 1;
    for (const auto& [key, f] : store.FamilyFacts) {
        EXPECT_TRUE(f.IsFamilyFact());
        EXPECT_EQ(f.ID, expected++); // 10 after 9, not after 1
    }
    EXPECT_TRUE(store.FamilyAttachments.begin()->second.IsFamilyAttachment());
    EXPECT_FALSE(store.PersonalAttachments.begin()->second.IsFamilyAttachment());
    EXPECT_TRUE(staging.FamilyFacts.empty());
}

} // namespace
} // namespace kestrin
