// The figures of the statistics, gathered from tiny stores.

#include "reports/analysis/statistics_data.h"

#include "model/code_tables.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

// Builds tiny stores whose ages and counts can be worked out by hand, gathers statistics from them
// and compares the figures. The gathering cases pair a Build step, which fills the store and notes
// the ids it needs, with a Check step that reads the same ids back by position. GatherAll has to
// run between the two. The later tests call AgeGroup, the bar functions and the name grouping
// directly, to reach large counts and edge values without large stores.
constexpr int32_t BirthFact = 5;
constexpr int32_t BurialFact = 7;
constexpr int32_t CensusFact = 10;
constexpr int32_t ChristeningFact = 11;
constexpr int32_t DeathFact = 17;
// Family facts have a numbering of their own: EngagementFact and BirthFact are both 5, and what
// tells them apart is whether the fact was added with FamilyFact or Fact.
constexpr int32_t FamilyCensusFact = 2;
constexpr int32_t EngagementFact = 5;
constexpr int32_t MarriageFact = 6;

// Works on its own copy of the date and refreshes the sort value, since the modifier is changed
// after the date was made.
GenDate WithModifier(GenDate date, int16_t modifier)
{
    date.StartDate.Modifier = modifier;
    date.UpdateSortValue();
    return date;
}

// A person born on 10 May of a year, and dead on a given day unless year 0.
RecordId Born(StoreBuilder& b, uint8_t sex, int32_t year, GenDate death = {},
              std::string_view given = "Pat")
{
    const RecordId id = b.Person(given, "Doe", sex);
    // A birth date with day and month is exact enough to compute ages from. Tests that need an
    // inexact birth add the fact themselves.
    b.Fact(id, BirthFact, DayDate(year, 5, 10));
    if (death.IsSet())
        b.Fact(id, DeathFact, death);
    return id;
}

// Ids are known only once the store is built, so Build leaves them in the vector and Check must
// use the same positions.
struct GatheringCase
{
    const char* Name;
    std::function<void(StoreBuilder&, std::vector<RecordId>&)> Build;
    std::function<void(const StatisticsData&, const std::vector<RecordId>&)> Check;
};

class StatisticsGathering : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Both tables are shared by the whole process, so changes made by an earlier test are
        // undone before figures are gathered.
        ResetTextTables();
        ResetCodeTables();
    }
};

TEST_F(StatisticsGathering, FiguresOfTinyStores)
{
    const GatheringCase cases[] = {
        {"ages at death on and around the birthday",
         [](StoreBuilder& b, std::vector<RecordId>& ids) {
             // One day short of the fiftieth birthday, so the age is 49; the next person dies on
             // the birthday itself and is 50. Their mean is 49.5.
             ids.push_back(Born(b, 1, 1900, DayDate(1950, 5, 9)));
             ids.push_back(Born(b, 1, 1900, DayDate(1950, 5, 10)));
             ids.push_back(Born(b, 0, 1900, DayDate(1960, 5, 10)));
         },
         [](const StatisticsData& s, const std::vector<RecordId>& ids) {
             EXPECT_EQ(s.DeathAges.Male.Count, 2);
             EXPECT_DOUBLE_EQ(s.DeathAges.Male.Mean, 49.5);
             EXPECT_EQ(s.DeathAges.YoungestMale.Person, ids[0]);
             EXPECT_EQ(s.DeathAges.YoungestMale.Age, 49);
             EXPECT_EQ(s.DeathAges.OldestMale.Person, ids[1]);
             EXPECT_EQ(s.DeathAges.OldestMale.Age, 50);
             // Unknown sex: overall only.
             EXPECT_EQ(s.DeathAges.Overall.Count, 3);
             EXPECT_EQ(s.DeathAges.Female.Count, 0);
             // Bands are ten years wide: 49 falls into band 4, 50 into band 5 and 60 into band 6.
             // The person of unknown sex is counted here as well.
             EXPECT_EQ(s.AgeAtDeathBands[4], 1);
             EXPECT_EQ(s.AgeAtDeathBands[5], 1);
             EXPECT_EQ(s.AgeAtDeathBands[6], 1);
         }},
        {"child deaths and the youngest's lower bound",
         [](StoreBuilder& b, std::vector<RecordId>& ids) {
             // Sex 2 is female. This age of 11 is left out of the female count and of the
             // youngest, yet may still be the oldest.
             ids.push_back(Born(b, 2, 1900, DayDate(1911, 5, 10))); // 11
             ids.push_back(Born(b, 2, 1900, DayDate(1900, 5, 10))); // on the birth day
             ids.push_back(Born(b, 3, 1900, DayDate(1900, 6, 10))); // intersex: nowhere
             ids.push_back(Born(b, 1, 1900, DayDate(2005, 5, 10))); // 105
         },
         [](const StatisticsData& s, const std::vector<RecordId>& ids) {
             // The two child counts overlap: the death on the day of birth is in both, the one at
             // 11 in the second alone.
             EXPECT_EQ(s.ChildrenUnder1, 1);
             EXPECT_EQ(s.ChildrenUnder12, 2);
             EXPECT_EQ(s.DeathAges.Female.Count, 0);
             EXPECT_EQ(s.DeathAges.YoungestFemale.Person, 0u);
             EXPECT_EQ(s.DeathAges.OldestFemale.Person, ids[0]);
             EXPECT_EQ(s.DeathAges.OldestFemale.Age, 11);
             EXPECT_EQ(s.AgeAtDeathBands[0], 1);
             EXPECT_EQ(s.AgeAtDeathBands[1], 1);
             // An age of 105 goes into band 10. Band 0 holds one death, not two, because the
             // intersex child is left out there too.
             EXPECT_EQ(s.AgeAtDeathBands[10], 1);
         }},
        {"burial with an exact date, Before and inexact births",
         [](StoreBuilder& b, std::vector<RecordId>&) {
             // There is no death fact, so the burial stands in for it: 1 January 1900 to 2 January
             // 1970 gives 70.
             const RecordId buried = b.Man("Al", "Doe");
             b.Fact(buried, BirthFact, DayDate(1900, 1, 1));
             b.Fact(buried, BurialFact, DayDate(1970, 1, 2));
             // The modifier makes the death date inexact, so no age is taken from it although the
             // birth is exact.
             const RecordId before = Born(b, 1, 1900, WithModifier(DayDate(1980, 1, 1), 2));
             (void)before;
             const RecordId circa = b.Man("Cy", "Doe");
             b.Fact(circa, BirthFact, WithModifier(DayDate(1900, 1, 1), 1));
             b.Fact(circa, DeathFact, DayDate(1990, 1, 1));
             const RecordId noDay = b.Man("Di", "Doe");
             b.Fact(noDay, BirthFact, DayDate(1900, 1));
             b.Fact(noDay, DeathFact, DayDate(1990, 1, 1));
             const RecordId christened = b.Man("Ed", "Doe");
             b.Fact(christened, ChristeningFact, DayDate(1900, 1, 1));
             b.Fact(christened, DeathFact, DayDate(1990, 1, 1));
         },
         [](const StatisticsData& s, const std::vector<RecordId>&) {
             // The other four would have been 79 or 90, so an oldest age of 70 also proves that
             // none of them was let in.
             EXPECT_EQ(s.DeathAges.Male.Count, 1);
             EXPECT_EQ(s.DeathAges.OldestMale.Age, 70);
         }},
        {"repeated marriages, a marriage at 0 and an engagement",
         [](StoreBuilder& b, std::vector<RecordId>& ids) {
             // Married at 20 and again at 35, once as partner and once as prime partner. Both
             // marriages count for her, giving a mean of 27.5.
             const RecordId wife = Born(b, 2, 1900);
             const RecordId first = b.Family(b.Nameless(1), wife);
             b.FamilyFact(first, MarriageFact, DayDate(1920, 6, 1));
             const RecordId second = b.Family(wife, b.Nameless(1)); // stored the other way
             b.FamilyFact(second, MarriageFact, DayDate(1935, 6, 1));
             // Married three weeks after birth, so the age is 0, and an age of 0 at marriage is
             // not counted.
             const RecordId baby = Born(b, 1, 1950);
             const RecordId early = b.Family(baby, b.Nameless(2));
             b.FamilyFact(early, MarriageFact, DayDate(1950, 6, 1));
             const RecordId man = Born(b, 1, 1900);
             const RecordId engaged = b.Family(man, b.Nameless(2));
             // Has the code of a birth but belongs to a family; it must be taken neither for a
             // marriage nor for a birth.
             b.FamilyFact(engaged, EngagementFact, DayDate(1925, 6, 1));
             ids.push_back(wife);
         },
         [](const StatisticsData& s, const std::vector<RecordId>& ids) {
             EXPECT_EQ(s.MarriageAges.Female.Count, 2);
             EXPECT_DOUBLE_EQ(s.MarriageAges.Female.Mean, 27.5);
             EXPECT_EQ(s.MarriageAges.YoungestFemale.Person, ids[0]);
             EXPECT_EQ(s.MarriageAges.OldestFemale.Age, 35);
             EXPECT_EQ(s.MarriageAges.Male.Count, 0);
             EXPECT_EQ(s.MarriageAges.Overall.Count, 2);
         }},
        {"parents' ages with birth and other relations",
         [](StoreBuilder& b, std::vector<RecordId>& ids) {
             const RecordId dad = Born(b, 1, 1900);
             const RecordId mum = Born(b, 2, 1905);
             const RecordId family = b.Family(dad, mum);
             // The relations are given for the father first and the mother second. This child
             // counts for his age, 30, but not for hers.
             b.Child(family, Born(b, 1, 1930), BirthRelation, AdoptedRelation);
             b.Child(family, Born(b, 2, 1935));
             const RecordId inexact = b.Person("Lu", "Doe", 3);
             // A year alone gives no age for either parent, yet the child is still counted among
             // the children by sex.
             b.Fact(inexact, BirthFact, DayDate(1940));
             b.Child(family, inexact);
             ids = {dad, mum};
         },
         [](const StatisticsData& s, const std::vector<RecordId>& ids) {
             // The father was 30 and 35, hence 32.5. The mother has one age, 30, from the child
             // born in 1935.
             EXPECT_EQ(s.ParentAges.Male.Count, 2);
             EXPECT_DOUBLE_EQ(s.ParentAges.Male.Mean, 32.5);
             EXPECT_EQ(s.ParentAges.Female.Count, 1);
             EXPECT_EQ(s.ParentAges.YoungestMale.Person, ids[0]);
             EXPECT_EQ(s.ParentAges.OldestFemale.Age, 30);
             EXPECT_EQ(s.MaleChildren, 1);
             EXPECT_EQ(s.FemaleChildren, 1);
             EXPECT_EQ(s.IntersexChildren, 1);
         }},
        {"fertility: first ids win, both parent slots add up",
         [](StoreBuilder& b, std::vector<RecordId>& ids) {
             const RecordId first = b.Man("Abe", "Doe");
             const RecordId second = b.Man("Ben", "Doe");
             const RecordId busy = b.Man("Cal", "Doe");
             const RecordId a = b.Family(first, b.Nameless(2));
             const RecordId c = b.Family(second, b.Nameless(2));
             // Both families end with seven children, so the largest family is a tie, which the
             // one with the lower id has to win.
             for (int i = 0; i < 7; ++i) {
                 b.Child(a, b.Nameless());
                 b.Child(c, b.Nameless());
             }
             // Five children as the prime of one family, five as the partner
             // of another: ten in all.
             const RecordId asPrime = b.Family(busy, b.Nameless(2));
             const RecordId asPartner = b.Family(b.Nameless(2), busy);
             for (int i = 0; i < 5; ++i) {
                 b.Child(asPrime, b.Nameless());
                 b.Child(asPartner, b.Nameless());
             }
             // Born to the mother but adopted by the father, so his total must stay at ten and not
             // become eleven.
             b.Child(asPartner, b.Nameless(), BirthRelation, AdoptedRelation);
             ids = {first, busy, a};
         },
         [](const StatisticsData& s, const std::vector<RecordId>& ids) {
             EXPECT_EQ(s.MostChildrenOfFather.Count, 10);
             EXPECT_EQ(s.MostChildrenOfFather.Id, ids[1]);
             EXPECT_EQ(s.MostChildrenInFamily.Count, 7);
             EXPECT_EQ(s.MostChildrenInFamily.Id, ids[2]);
             EXPECT_EQ(s.MostChildrenOfMother.Count, 7);
         }},
        {"given-name words, exclusions and order",
         [](StoreBuilder& b, std::vector<RecordId>&) {
             // Of these words only Mary-Anne counts, as one name that adds nothing to Anne. Jo,
             // Peter3, III, Unknown and unnamed are passed over.
             b.Person("Mary-Anne Jo Peter3 III Unknown unnamed", "Doe");
             for (int i = 0; i < 5; ++i) {
                 b.Person("Peter", "Doe");
                 b.Person("Anne", "Doe");
             }
             const RecordId paul = b.Person("Paul", "Doe");
             for (int i = 0; i < 6; ++i)
                 b.Name(paul, "(Paul)", "Roe");
         },
         [](const StatisticsData& s, const std::vector<RecordId>&) {
             ASSERT_EQ(s.GivenNames.size(), 4u);
             EXPECT_EQ(s.GivenNames[0].Name, "Paul");
             EXPECT_EQ(s.GivenNames[0].Count, 7);
             // Peter and Anne both have five, and the tie is not settled alphabetically.
             EXPECT_EQ(s.GivenNames[1].Name, "Peter");
             EXPECT_EQ(s.GivenNames[2].Name, "Anne");
             EXPECT_EQ(s.GivenNames[3].Name, "Mary-Anne");
             // Seven Pauls, five Peters, five Annes and one Mary-Anne make 18; the words passed
             // over are not in the total.
             EXPECT_EQ(s.GivenNameWords, 18);
         }},
        {"fact types",
         [](StoreBuilder& b, std::vector<RecordId>&) {
             const RecordId person = b.Person("Al", "Doe");
             b.Fact(person, CensusFact);
             b.Fact(person, CensusFact);
             const RecordId family = b.Family(person, 0);
             for (int i = 0; i < 3; ++i)
                 b.FamilyFact(family, FamilyCensusFact);
             b.Fact(person, BirthFact);
         },
         [](const StatisticsData& s, const std::vector<RecordId>&) {
             ASSERT_EQ(s.FactTypes.size(), 3u);
             // A family census, code 2, is listed as 43, which keeps family types apart from the
             // types of people in the one list. The order is by falling count: 3, 2, 1.
             EXPECT_EQ(s.FactTypes[0].Code, 43);
             EXPECT_EQ(s.FactTypes[0].Count, 3);
             EXPECT_EQ(s.FactTypes[1].Code, CensusFact);
             EXPECT_EQ(s.FactTypes[1].Count, 2);
             EXPECT_EQ(s.FactTypes[2].Code, BirthFact);
         }},
    };
    for (const GatheringCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own store, so ids and counts start afresh and no case depends on
        // another.
        RecordStore store;
        StoreBuilder b(store);
        std::vector<RecordId> ids;
        c.Build(b, ids);
        StatisticsData data(store);
        data.GatherAll();
        c.Check(data, ids);
    }
}

TEST_F(StatisticsGathering, AnEmptyStoreHasNoFigures)
{
    RecordStore store;
    StatisticsData data(store);
    data.GatherAll();
    EXPECT_EQ(data.DeathAges.Overall.Count, 0);
    // With nobody counted the mean must be 0, not the result of a division by zero.
    EXPECT_EQ(data.DeathAges.Overall.Mean, 0);
    EXPECT_EQ(data.DeathAges.YoungestMale.Person, 0u);
    // Stays at 999 when nobody qualifies, so a reader of these figures has to test Person for 0
    // before using Age.
    EXPECT_EQ(data.DeathAges.YoungestMale.Age, 999);
    for (const int64_t band : data.AgeAtDeathBands)
        EXPECT_EQ(band, 0);
    EXPECT_TRUE(data.GivenNames.empty());
    EXPECT_TRUE(data.FactTypes.empty());
    EXPECT_EQ(data.MostChildrenInFamily.Id, 0u);
}

// Sums that overflow 32 bits, equal ages whose deviation must be 0 rather
// than the square root of a rounding error, and the bar edge of a crowded
// band.
TEST(StatisticsFigures, LargeCountsStayExact)
{
    AgeGroup equal;
    // The second argument is how many people have that age. The ages sum to 1,740,000,000, and
    // their squares would come to 151,380,000,000, far beyond 32 bits.
    equal.Add(87, 20'000'000);
    equal.ComputeMeanAndDeviation();
    EXPECT_EQ(equal.Sum, 87LL * 20'000'000);
    EXPECT_DOUBLE_EQ(equal.Mean, 87.0);
    EXPECT_EQ(equal.Deviation, 0.0);

    AgeGroup pair;
    pair.Add(80);
    pair.Add(90);
    pair.ComputeMeanAndDeviation();
    // The divisor is one less than the count: both ages are 5 from the mean of 85, so the result
    // is the root of 50 divided by 1. Dividing by 2 would give 5.
    EXPECT_NEAR(pair.Deviation, 7.0710678, 1e-6);

    AgeGroup one;
    one.Add(80);
    one.ComputeMeanAndDeviation();
    // A single age would make that divisor 0, so the deviation has to be set to 0 instead.
    EXPECT_EQ(one.Deviation, 0.0);

    // The bar starts at 1010 and is 7700 wide when the count equals the largest band. One in four
    // gives 1010 + 1925 = 2935.
    EXPECT_EQ(AgeBarRightEdge(4, 4), 8710);
    EXPECT_EQ(AgeBarRightEdge(1, 4), 2935);
    EXPECT_EQ(AgeBarRightEdge(0, 4), 1010);
    // 300,001 times 7700 is 2,310,007,700, more than a signed 32-bit integer holds, so the product
    // needs a wider type.
    EXPECT_EQ(AgeBarRightEdge(300'001, 300'001), 8710);
    EXPECT_EQ(AgeBarRightEdge(150'000, 300'000), 4860);
    // The full bar is 90 percent, so a quarter is 22.5 and comes out as 22.
    EXPECT_EQ(AgeBarPercent(1, 4), 22);
    EXPECT_EQ(AgeBarPercent(4, 4), 90);
}

// A group's share is its count over every counted word, so even a store of
// one name stays at 100%.
TEST(StatisticsFigures, GivenNameGroupsAndTheirShare)
{
    const std::vector<GivenNameCount> names = {{"Paul", 5}, {"Peter", 5}, {"Anne", 5},
                                               {"Zoe", 4},  {"Bea", 3},   {"Cy", 2}};
    const std::vector<GivenNameGroup> groups = GroupFrequentGivenNames(names);
    ASSERT_EQ(groups.size(), 3u);
    // Names with equal counts share one group and come out in the reverse of their input order.
    EXPECT_EQ(groups[0].Names, (std::vector<std::string>{"Anne", "Peter", "Paul"}));
    EXPECT_EQ(groups[2].Count, 3);
    // Counts of 2 and 1 are too low to form a group, so the result is empty.
    EXPECT_TRUE(GroupFrequentGivenNames({{"Al", 2}, {"Bo", 1}}).empty());

    RecordStore store;
    StoreBuilder b(store);
    for (int i = 0; i < 3; ++i)
        b.Person("Solo", "Doe");
    StatisticsData data(store);
    // Runs this one step without GatherAll, so the name figures do not depend on the others. Three
    // names out of three counted words give 100 percent.
    data.GatherGivenNameStatistics();
    ASSERT_EQ(data.GivenNames.size(), 1u);
    EXPECT_DOUBLE_EQ(Percentage(data.GivenNames[0].Count, data.GivenNameWords), 100.0);
}

} // namespace
} // namespace kestrin
