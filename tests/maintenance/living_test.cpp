/*
 * Checks which people ClassifyPeople marks in its privacy mode and its deceased mode, going by
 * their own facts and those of relatives, and the actions that set privacy or tag people as
 * deceased. Small stores are built with StoreBuilder and classified with a fixed clock, so ages
 * don't drift. Descendant depths are compared with a separate walk over a generated population.
 * The actions run on a Database, where each change has its own EditScope that ends before the
 * store is read again.
 */
#include "maintenance/living.h"

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace kestrin {
namespace {

// Today is 15 June 2026: with B = 110 a birth on 15 June 1916 is B years ago.
const ClockDateTime Today{2026, 6, 15, 12, 0, 0, 0};

// Returns the stored fact itself, so the type name is written into the record in the store.
GenFact& UserFact(StoreBuilder& b, RecordId person, const char* name)
{
    GenFact& fact = b.Fact(person, codes::PersonalUserDefined);
    fact.Detail = fact.BuildUserTypeDetail(name);
    return fact;
}

// A line of undated descendants, generations deep.
void Descendants(StoreBuilder& b, RecordId person, int generations)
{
    // Each child becomes the next parent, with 0 for the missing partner: 3 generations give a
    // child, a grandchild and a great-grandchild.
    RecordId parent = person;
    for (int g = 0; g < generations; ++g) {
        const RecordId child = b.Person("Kid", "Line");
        b.Child(b.Family(parent, 0), child);
        parent = child;
    }
}

struct Marks
{
    bool Privatise; // not offered for privacy
    bool Deceased;  // offered as deceased
};

// Runs both modes over the same store. An incomplete run counts as a failure, but the marks are
// still returned. The expected values in the tests rest on the default limits.
Marks Classify(const RecordStore& store, RecordId subject, const LivingOptions& options,
               const LivingLimits& limits = {})
{
    FixedClock clock(Today);
    NullProgress progress;
    const auto one = ClassifyPeople(store, LivingMode::Privatise, limits, options, progress, clock);
    const auto two =
        ClassifyPeople(store, LivingMode::TagDeceased, limits, options, progress, clock);
    EXPECT_TRUE(one.Complete && two.Complete);
    return {one.Marked(subject), two.Marked(subject)};
}

// Each row gets a fresh store with only the subject and the row's own records. Where a death,
// burial or deceased fact exists, true and false are expected: no privacy is offered, and no tag
// is needed. True in both modes means that death is only inferred from age or relatives.
TEST(Living, RulesDecideInTheirOrder)
{
    using Setup = std::function<void(StoreBuilder&, RecordId)>;
    struct Case
    {
        const char* Name;
        Setup Build;
        LivingOptions Options;
        Marks Expected;
    };
    // With HonorLive off, an alive fact no longer stops the privacy mark, but it still stops the
    // deceased mark.
    LivingOptions noLive;
    noLive.HonorLive = false;
    LivingOptions noKeep;
    noKeep.KeepPrivate = false;
    const LivingOptions all;
    // The inner lambda captures the date by value because it runs after the outer call has
    // returned.
    auto born = [](int y, int m, int d) {
        return [=](StoreBuilder& b, RecordId p) { b.Fact(p, 5, DayDate(y, m, d)); };
    };
    // The years follow from Today: 2026 - 1916 = 110 is B and reaches the limit exactly, while
    // 1917 gives 109 and falls short. A marriage in 1951 is 75 years ago, which is U.
    const Case cases[] = {
        {"nothing known", [](StoreBuilder&, RecordId) {}, all, {false, false}},
        {"born B years ago today", born(1916, 6, 15), all, {true, true}},
        {"born B - 1 years ago", born(1917, 6, 15), all, {false, false}},
        {"dated death",
         [](StoreBuilder& b, RecordId p) { b.Fact(p, 17, DayDate(1990, 1, 2)); },
         all,
         {true, false}},
        {"undated death", [](StoreBuilder& b, RecordId p) { b.Fact(p, 17); }, all, {true, false}},
        {"undated burial", [](StoreBuilder& b, RecordId p) { b.Fact(p, 7); }, all, {true, false}},
        {"alive before DEAD",
         [](StoreBuilder& b, RecordId p) {
             // Born 226 years before Today, so without the alive fact age alone would set both
             // marks.
             b.Fact(p, 5, DayDate(1800));
             UserFact(b, p, "alive");
             UserFact(b, p, "DEAD");
         },
         all,
         {false, false}},
        {"DEAD before alive",
         [](StoreBuilder& b, RecordId p) {
             // The dead fact comes first here and the alive fact still wins, so the order of the
             // two doesn't matter.
             UserFact(b, p, " DEAD ");
             UserFact(b, p, "Living");
         },
         all,
         {false, false}},
        {"deceased fact",
         [](StoreBuilder& b, RecordId p) { UserFact(b, p, "deceased"); },
         all,
         {true, false}},
        {"alive ignored in mode 1 only",
         [](StoreBuilder& b, RecordId p) {
             b.Fact(p, 5, DayDate(1800));
             UserFact(b, p, "Alive");
         },
         noLive,
         {true, false}},
        {"partner born B years ago",
         [](StoreBuilder& b, RecordId p) {
             const RecordId wife = b.Woman("Old", "Wife");
             b.Fact(wife, 5, DayDate(1916, 6, 15));
             b.Family(p, wife);
         },
         all,
         {true, true}},
        {"married U years ago",
         [](StoreBuilder& b, RecordId p) { b.FamilyFact(b.Family(p, 0), 6, DayDate(1951, 6, 15)); },
         all,
         {true, true}},
        {"child born B - 10 years ago",
         [](StoreBuilder& b, RecordId p) {
             // The child is 2026 - 1926 = 100 years old, B - 10. Allowing at least ten years
             // between parent and child puts the subject at B; a child of 99 falls one year short.
             const RecordId kid = b.Person("Kid", "Old");
             b.Fact(kid, 5, DayDate(1926, 6, 15));
             b.Child(b.Family(p, 0), kid);
         },
         all,
         {true, true}},
        {"child born B - 11 years ago",
         [](StoreBuilder& b, RecordId p) {
             const RecordId kid = b.Person("Kid", "Young");
             b.Fact(kid, 5, DayDate(1927, 6, 15));
             b.Child(b.Family(p, 0), kid);
         },
         all,
         {false, false}},
        {"father born B + 40 years ago",
         [](StoreBuilder& b, RecordId p) {
             // 2026 - 1876 = 150, or B + 40: allowing 40 years between father and child still
             // leaves the child at B.
             const RecordId dad = b.Man("Dad", "Old");
             b.Fact(dad, 5, DayDate(1876, 6, 15));
             b.Child(b.Family(dad, 0), p);
         },
         all,
         {true, true}},
        {"sibling born B + 40 years ago",
         [](StoreBuilder& b, RecordId p) {
             // The sibling is reached through the shared parent family. The father stays undated,
             // so his own age can't decide the case.
             const RecordId sib = b.Person("Sib", "Old");
             b.Fact(sib, 5, DayDate(1876, 6, 15));
             const RecordId family = b.Family(b.Man("Dad", "X"), 0);
             b.Child(family, sib);
             b.Child(family, p);
         },
         all,
         {true, true}},
        {"great-great-grandchildren",
         [](StoreBuilder& b, RecordId p) { Descendants(b, p, 4); },
         all,
         {true, true}},
        {"great-grandchildren",
         [](StoreBuilder& b, RecordId p) { Descendants(b, p, 3); },
         all,
         {false, false}},
        {"private and kept",
         [](StoreBuilder& b, RecordId p) { b.Store().People.Find(p)->IsPrivate = true; },
         all,
         {true, false}},
        {"private, keep cleared",
         [](StoreBuilder& b, RecordId p) { b.Store().People.Find(p)->IsPrivate = true; },
         noKeep,
         {false, false}},
    };
    for (const Case& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId subject = b.Man("Sam", "Case");
        c.Build(b, subject);
        const Marks marks = Classify(store, subject, c.Options);
        EXPECT_EQ(marks.Privatise, c.Expected.Privatise) << c.Name;
        EXPECT_EQ(marks.Deceased, c.Expected.Deceased) << c.Name;
    }
}

TEST(Living, AbortStopsTheCheckAsIncomplete)
{
    // Turns aborted once a reported position reaches 512, so the check must have started and
    // reported before it is stopped.
    class AbortAfter final : public Progress
    {
      public:
        void Start(std::string_view, int maximum, bool canAbort) override
        {
            Maximum = maximum;
            CanAbort = canAbort;
        }
        void SetText(std::string_view) override {}
        void SetPosition(int position) override { Last = position; }
        bool Aborted() const override { return Last >= 512; }
        void Finish() override { Finished = true; }
        int Maximum = 0;
        int Last = 0;
        bool CanAbort = false;
        bool Finished = false;
    };
    RecordStore store;
    StoreBuilder b(store);
    // The <= adds one person more than the threshold, and that count is expected as the progress
    // maximum.
    for (size_t i = 0; i <= LivingProgressThreshold; ++i)
        b.Nameless();
    AbortAfter progress;
    FixedClock clock(Today);
    const auto result = ClassifyPeople(store, LivingMode::Privatise, {}, {}, progress, clock);
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(progress.Maximum, static_cast<int>(LivingProgressThreshold + 1));
    EXPECT_TRUE(progress.CanAbort);
    EXPECT_TRUE(progress.Finished);
}

// Couples over generations with a few second marriages and children of one
// parent only, the same for every run.
void GenerateFamilies(RecordStore& store, size_t people)
{
    StoreBuilder b(store);
    // The fixed seed makes the sequence repeatable. Adding, removing or reordering calls to random
    // changes the families generated after that point.
    std::mt19937 random(77);
    std::vector<RecordId> generation;
    for (int i = 0; i < 200; ++i)
        generation.push_back(b.Person("Root", "Gen", static_cast<uint8_t>(1 + i % 2)));
    while (store.People.size() < people) {
        std::vector<RecordId> next;
        std::shuffle(generation.begin(), generation.end(), random);
        for (size_t i = 0; i + 1 < generation.size() && store.People.size() < people; i += 2) {
            const RecordId partner = random() % 10 == 0 ? 0 : generation[i + 1];
            const RecordId family = b.Family(generation[i], partner);
            const int children = static_cast<int>(random() % 5);
            for (int c = 0; c < children; ++c) {
                const RecordId kid = b.Person("Kid", "Gen", static_cast<uint8_t>(1 + c % 2));
                if (random() % 8 == 0)
                    b.Child(family, kid, AdoptedRelation, BirthRelation);
                else
                    b.Child(family, kid);
                next.push_back(kid);
            }
        }
        // Fewer than two people make no pair, so the outer loop would never end. The store then
        // stays smaller than asked, which the caller has to check.
        if (next.size() < 2)
            break;
        generation = std::move(next);
    }
}

TEST(Living, DescendantDepthsMatchTheWalk)
{
    RecordStore store;
    GenerateFamilies(store, 10000);
    ASSERT_GE(store.People.size(), 10000u);
    // A small fixture beside it: a line five deep and a child of one parent.
    StoreBuilder b(store);
    const RecordId top = b.Man("Top", "Line");
    Descendants(b, top, 5);
    for (const int cap : {5}) {
        const std::vector<uint8_t> depths = DescendantDepths(store, cap);
        for (const auto& [id, person] : store.People) {
            // AncDescDepth reads what the last walk left behind, so this call must come directly
            // before the comparison and use the same cap.
            GetDescendantList(store, &person, cap, SystemTime(), StandardErrorMessages());
            ASSERT_EQ(depths[id], AncDescDepth()) << "person " << id << " cap " << cap;
        }
    }
}

TEST(Living, DescendantDepthsStopOnCyclicData)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId a = b.Man("A", "Loop");
    const RecordId c = b.Man("C", "Loop");
    b.Child(b.Family(a, 0), c);
    b.Child(b.Family(c, 0), a); // his own grandfather
    const std::vector<uint8_t> depths = DescendantDepths(store, 5);
    EXPECT_LE(depths[a], 5);
    EXPECT_LE(depths[c], 5);
    // C is one generation below A, and meeting A himself again adds none.
    EXPECT_EQ(depths[a], 1);
}

TEST(Living, ActionsChangeOnlyTheChosen)
{
    Database db;
    RecordId ann = 0;
    RecordId bob = 0;
    RecordId cy = 0;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        ann = b.Woman("Ann", "Oak");
        bob = b.Man("Bob", "Oak");
        cy = b.Man("Cy", "Oak");
    }
    // Nobody has the id 999. The actions skip it and leave it out of the 2 they return.
    const std::vector<RecordId> chosen{ann, cy, 999};
    {
        EditScope scope(db);
        EXPECT_EQ(PrivatiseSelected(scope, chosen), 2);
    }
    EXPECT_TRUE(db.Store().People.Find(ann)->IsPrivate);
    EXPECT_FALSE(db.Store().People.Find(bob)->IsPrivate);
    EXPECT_TRUE(db.Store().People.Find(cy)->IsPrivate);
    {
        EditScope scope(db);
        // Only Ann and Cy were private, so the result counts changes, not the three people in the
        // store.
        EXPECT_EQ(ClearAllPrivacy(scope), 2);
    }
    for (const auto& [id, person] : db.Store().People)
        EXPECT_FALSE(person.IsPrivate);

    {
        EditScope scope(db);
        EXPECT_EQ(TagDeceased(scope, chosen), 2);
    }
    EXPECT_EQ(db.Store().PersonalFacts.Count(bob), 0u);
    for (const RecordId id : {ann, cy}) {
        ASSERT_EQ(db.Store().PersonalFacts.Count(id), 1u);
        const GenFact& fact = db.Store().PersonalFacts.Range(id).begin()->second;
        EXPECT_EQ(fact.Type, codes::PersonalUserDefined);
        EXPECT_EQ(fact.GetUserType(), "Deceased");
        EXPECT_EQ(fact.GetDetailText(), "");
        EXPECT_EQ(fact.Surety, 1);
        EXPECT_FALSE(fact.Date.IsSet());
        EXPECT_EQ(fact.Place, "");
    }
    // The tag counts as a "Deceased" fact for the next check.
    const Marks marks = Classify(db.Store(), ann, {});
    EXPECT_TRUE(marks.Privatise);
    // Ann is now known to be dead, so a second check doesn't offer her for the tag again.
    EXPECT_FALSE(marks.Deceased);
    EXPECT_EQ(db.Store().CheckIndexes(), "");
}

} // namespace
} // namespace kestrin
