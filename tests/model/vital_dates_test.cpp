/*
 * Checks which fact supplies a person's birth and death dates and a family's start and end dates.
 * Each test fills its own RecordStore through StoreBuilder and reads it back by several routes: a
 * lookup for one owner, maps over the whole store and a visitor. The routes that give dates must
 * agree on both the date and the flag saying where it came from. The last two tests turn to the
 * facts themselves, as copies, pointers, indexes and ordered lists.
 */
#include "model/vital_dates.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Personal fact codes.
constexpr int32_t Bapm = 1, Birt = 5, Buri = 7, Chr = 11, Crem = 16, Deat = 17, Occu = 29;
// Family fact codes.
constexpr int32_t Div = 3, Enga = 5, Marr = 6, Sepn = 11;

// The two parts of a GenDate that the tests compare. Taking them together catches a right date
// that carries the wrong origin.
struct Pick
{
    int32_t sortValue;
    uint16_t flags;
    friend bool operator==(const Pick&, const Pick&) = default;
};

// Lets GoogleTest print the values when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Pick& p)
{
    return os << "{" << p.sortValue << ", " << p.flags << "}";
}

// An expected pick of {0, 0} means that no date is found.
struct VitalCase
{
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> facts; // type, sort value (0 undated)
    Pick birth;
    Pick death;
};

// A dated exact fact wins wherever it stands: a death at 40 holds against burials at 50 before it
// and 70 after it. Of two births the first counts. Without a dated exact fact the last substitute
// is taken, so a burial at 50 followed by a cremation at 60 gives 60.
TEST(VitalDates, ChoosesExactFactElseLastSubstitute)
{
    const VitalCase cases[] = {
        {"birth beats an earlier christening",
         {{Chr, 10}, {Birt, 20}},
         {20, GenDate::FromBirthFlag},
         {0, 0}},
        {"undated birth lets the christening in",
         {{Chr, 10}, {Birt, 0}},
         {10, GenDate::SubstituteFlag},
         {0, 0}},
        {"first of two births", {{Birt, 10}, {Birt, 20}}, {10, GenDate::FromBirthFlag}, {0, 0}},
        {"last substitute wins", {{Chr, 10}, {Bapm, 30}}, {30, GenDate::SubstituteFlag}, {0, 0}},
        {"death group", {{Buri, 50}, {Crem, 60}, {Occu, 5}}, {0, 0}, {60, GenDate::SubstituteFlag}},
        {"exact death", {{Buri, 50}, {Deat, 40}, {Buri, 70}}, {0, 0}, {40, GenDate::FromDeathFlag}},
    };
    for (const VitalCase& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        RecordId p = b.Person("A", "X");
        for (auto [type, value] : c.facts)
            b.Fact(p, type, SortDate(value));
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, p);
        EXPECT_EQ((Pick{birth.SortValue, birth.Flags}), c.birth) << c.what;
        EXPECT_EQ((Pick{death.SortValue, death.Flags}), c.death) << c.what;

        DateMap births;
        DateMap deaths;
        ASSERT_TRUE(BuildBirthDeathMaps(store.PersonalFacts, births, deaths));
        // The maps hold only dates that were found, so a missing entry stands for the {0, 0} of
        // the table.
        EXPECT_EQ(births.contains(p), c.birth.sortValue != 0) << c.what;
        EXPECT_EQ(deaths.contains(p), c.death.sortValue != 0) << c.what;
        if (births.contains(p)) {
            EXPECT_EQ((Pick{births[p].SortValue, births[p].Flags}), c.birth) << c.what;
        }
        if (deaths.contains(p)) {
            EXPECT_EQ((Pick{deaths[p].SortValue, deaths[p].Flags}), c.death) << c.what;
        }

        // The visit without maps hands over the same dates.
        const RecordId other = b.Person("Undated", "Y");
        b.Fact(other, Occu, SortDate(5));
        int visits = 0;
        VisitBirthDeathDates(
            store.PersonalFacts, [&](RecordId owner, const GenDate& first, const GenDate& second) {
                ++visits;
                EXPECT_EQ(owner, p);
                EXPECT_EQ((Pick{first.SortValue, first.Flags}), c.birth) << c.what;
                EXPECT_EQ((Pick{second.SortValue, second.Flags}), c.death) << c.what;
            });
        // The second person has nothing but an occupation and is passed over, which leaves the
        // single visit for p.
        EXPECT_EQ(visits, 1) << c.what;
    }
}

TEST(VitalDates, UnionDates)
{
    RecordStore store;
    StoreBuilder b(store);
    RecordId f1 = b.Family(0, 0);
    RecordId f2 = b.Family(0, 0);
    // The dated marriage beats the earlier engagement and counts as exact. In the other family the
    // divorce has no date, so the separation at 30 stands in for it as a substitute.
    b.FamilyFact(f1, Enga, SortDate(10));
    b.FamilyFact(f1, Marr, SortDate(20));
    b.FamilyFact(f2, Sepn, SortDate(30));
    b.FamilyFact(f2, Div, SortDate(0));
    GenDate start;
    GenDate end;
    GetUnionDates(store.FamilyFacts, start, end, f1);
    EXPECT_EQ((Pick{start.SortValue, start.Flags}), (Pick{20, GenDate::FromMarriageFlag}));
    EXPECT_FALSE(end.IsSet());
    GenDate start2;
    GenDate end2;
    GetUnionDates(store.FamilyFacts, start2, end2, f2);
    EXPECT_FALSE(start2.IsSet());
    EXPECT_EQ((Pick{end2.SortValue, end2.Flags}), (Pick{30, GenDate::SubstituteFlag}));

    DateMap starts;
    DateMap ends;
    ASSERT_TRUE(BuildUnionDateMaps(store.FamilyFacts, starts, ends));
    // The first family has only a start and the second only an end, so each map holds one entry.
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[f1].Flags, GenDate::FromMarriageFlag);
    EXPECT_EQ(ends.size(), 1u);
    FreeDateMap(starts);
    EXPECT_TRUE(starts.empty());

    std::vector<RecordId> visited;
    VisitUnionDates(store.FamilyFacts,
                    [&](RecordId owner, const GenDate& first, const GenDate& second) {
                        visited.push_back(owner);
                        GenDate expectedStart;
                        GenDate expectedEnd;
                        // The single lookup serves as the yardstick for what the visitor hands
                        // over, unset dates included. A family with just one of its two dates is
                        // still visited, and only once.
                        GetUnionDates(store.FamilyFacts, expectedStart, expectedEnd, owner);
                        EXPECT_EQ((Pick{first.SortValue, first.Flags}),
                                  (Pick{expectedStart.SortValue, expectedStart.Flags}));
                        EXPECT_EQ((Pick{second.SortValue, second.Flags}),
                                  (Pick{expectedEnd.SortValue, expectedEnd.Flags}));
                    });
    EXPECT_EQ(visited, (std::vector<RecordId>{f1, f2}));
}

TEST(VitalDates, FactCopiesAndStoredFacts)
{
    RecordStore store;
    StoreBuilder b(store);
    RecordId p = b.Person("A", "X");
    GenFact birth;
    GenFact death;
    // With no facts at all the copies still carry the birth and death types, with the date unset.
    GetBirthDeathFactCopies(store.PersonalFacts, birth, death, p);
    EXPECT_EQ(birth.Type, Birt);
    EXPECT_EQ(death.Type, Deat);
    EXPECT_FALSE(birth.Date.IsSet());

    GenFact& chr = b.Fact(p, Chr, SortDate(5), "Church");
    chr.SourceID = 0;
    // Set on the christening alone, so that the zero expected from the birth copy shows that
    // nothing of a substitute slips in beside a real birth.
    chr.Surety = 3;
    // The addresses of these facts are compared further down, so they must stay put while more
    // facts are added.
    GenFact& first = b.Fact(p, Birt, SortDate(10), "Here");
    GenFact& second = b.Fact(p, Birt, SortDate(20), "There");
    GenFact& died = b.Fact(p, Deat, SortDate(90), "Away");
    GenFact& later = b.Fact(p, Birt, SortDate(30));

    GenFact birthCopy;
    GenFact deathCopy;
    GetBirthDeathFactCopies(store.PersonalFacts, birthCopy, deathCopy, p);
    // The copy comes from the first dated birth, whereas FindBirthDeathFacts below ends up with
    // the last one before the death.
    EXPECT_EQ(birthCopy.Place, "Here");
    EXPECT_EQ(birthCopy.Date.Flags, GenDate::FromBirthFlag);
    EXPECT_EQ(birthCopy.Surety, 0);
    EXPECT_EQ(deathCopy.Place, "Away");

    GenFact* foundBirth = nullptr;
    GenFact* foundDeath = nullptr;
    FindBirthDeathFacts(store.PersonalFacts, foundBirth, foundDeath, p);
    // The walk ends at the death fact, so the later birth is never seen.
    EXPECT_EQ(foundBirth, &second);
    EXPECT_EQ(foundDeath, &died);
    (void)first;
    (void)later;
}

TEST(VitalDates, CollectionsSplitVitalFacts)
{
    RecordStore store;
    StoreBuilder b(store);
    RecordId p = b.Person("A", "X");
    RecordId q = b.Person("B", "X");
    GenFact& occu = b.Fact(p, Occu);
    GenFact& birt = b.Fact(p, Birt);
    // A birth of someone else, which must stay out of p's collection but counts in the index over
    // the whole store.
    b.Fact(q, Birt);
    GenFact& buri = b.Fact(p, Buri);
    FactIndex vital;
    CollectVitalFacts(store.PersonalFacts, vital, p);
    ASSERT_EQ(vital.size(), 2u);
    EXPECT_EQ(vital.begin()->second, &birt);
    EXPECT_EQ(std::next(vital.begin())->second, &buri);
    FactIndex other;
    CollectNonVitalFacts(store.PersonalFacts, other, p);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other.begin()->second, &occu);

    FactIndex births;
    FactIndex deaths;
    IndexBirthDeathFacts(store.PersonalFacts, births, deaths);
    // One birth each for p and q. The burial of p does not count as a death here, although
    // CollectVitalFacts takes it as vital.
    EXPECT_EQ(births.size(), 2u);
    EXPECT_TRUE(deaths.empty());

    // Dragging the burial to the top.
    FactList rows;
    ListPersonFacts(store.PersonalFacts, rows, p);
    ReorderFactsFromListView(store.PersonalFacts, std::vector<GenFact*>{&buri, &occu, &birt}, p);
    // The same list is filled a second time and must hold just the three facts in their new order,
    // so the call replaces the old contents.
    ListPersonFacts(store.PersonalFacts, rows, p);
    EXPECT_EQ(rows, (FactList{&buri, &occu, &birt}));
    EXPECT_EQ(store.CheckIndexes(), "");
}

} // namespace
} // namespace kestrin
