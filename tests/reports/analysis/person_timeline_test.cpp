// Person timelines: which events of a life and its relatives are listed,
// within which limits, in which order and in which words.

#include "reports/analysis/person_timeline.h"

#include "model/code_tables.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// "event|date|place/detail|age" for every entry.
std::vector<std::string> TimelineOutline(const RecordStore& store, const PersonTimeline& timeline,
                                         RecordId personId)
{
    std::vector<std::string> lines;
    for (const TimelineEntry& entry : timeline) {
        const TimelineTexts texts = FormatTimelineEntry(store, entry, personId, false);
        lines.push_back(texts.Event + "|" + texts.Date + "|" + texts.PlaceDetail + "|" + texts.Age);
    }
    return lines;
}

// Drops dates and texts, so that a test can state just which events are listed and in which order.
std::vector<int32_t> Codes(const PersonTimeline& timeline)
{
    std::vector<int32_t> codes;
    for (const TimelineEntry& entry : timeline)
        codes.push_back(entry.EventCode);
    return codes;
}

std::unique_ptr<GenFact> Historical(int32_t year, std::string_view text)
{
    auto fact = std::make_unique<GenFact>();
    fact->Type = 39;
    fact->Date = DayDate(year, 6, 1);
    // The user type has to come first, because it forms the front part of the detail and the text
    // is appended behind it. GetDetailText later gives back the text alone, such as "War".
    fact->Detail = fact->BuildUserTypeDetail(GetGeneralStr("STR_HISTORICAL1"));
    fact->Detail += text;
    return fact;
}

// Ann with her parents, a sister, a half-brother, her husband and two
// children, one born after her death.
class FamilyTimeline : public ::testing::Test
{
  protected:
    // Members are initialised in the order they are declared: the store must stand before the
    // builder that works on it, and the builder before the people it adds. SetUp runs after that,
    // so the four people already exist there.
    RecordStore store;
    StoreBuilder b{store};
    RecordId dad = b.Man("John", "Ash");
    RecordId mum = b.Woman("Mary", "Bell");
    RecordId ann = b.Woman("Ann", "Ash");
    RecordId tom = b.Man("Tom", "Cole");

    void SetUp() override
    {
        const RecordId parents = b.Family(dad, mum);
        b.Child(parents, ann);
        b.Fact(ann, 5, DayDate(1900, 3, 1), "York");
        b.Fact(ann, 10, DayDate(1911, 4, 2), "Leeds");
        b.Fact(ann, 17, DayDate(1960, 5, 6));
        b.Fact(ann, 9).Detail = "Old age"; // undated: not listed
        GenName& married = b.Name(ann, "Ann", "Cole");
        married.Type = 2;
        // The date is what puts this name into the timeline, as a Naming entry on the day of the
        // marriage. No fact goes with it.
        married.Date = DayDate(1920, 7, 1);
        b.Fact(mum, 17, DayDate(1930, 1, 1));
        b.Fact(dad, 7, DayDate(1950, 2, 2), "Hull"); // known only from a burial
        const RecordId sue = b.Woman("Sue", "Ash");
        b.Child(parents, sue);
        // Sue is born and dies on the same day, so the date alone cannot order her two entries;
        // the birth has to come first.
        b.Fact(sue, 5, DayDate(1902, 5, 1));
        b.Fact(sue, 17, DayDate(1902, 5, 1));
        const RecordId hal = b.Man("Hal", "Ash");
        // Hal shares just the father with Ann, through a second family, and is still listed as a
        // brother.
        b.Child(b.Family(dad, b.Woman("Eve", "Dunn")), hal);
        b.Fact(hal, 5, DayDate(1905, 8, 8));
        b.Fact(hal, 17, DayDate(1970, 1, 1)); // after Ann's death
        const RecordId family = b.Family(tom, ann);
        b.FamilyFact(family, 6, DayDate(1920, 7, 1), "York");
        b.FamilyFact(family, 2, DayDate(1931, 4, 1), "Leeds"); // a census: no partner text
        b.Fact(tom, 17, DayDate(1955, 3, 3));
        const RecordId bob = b.Man("Bob", "Cole");
        b.Child(family, bob);
        b.Fact(bob, 5, DayDate(1921, 9, 9));
        b.Fact(bob, 17, DayDate(1958, 1, 1));
        const RecordId cat = b.Woman("Cat", "Cole");
        b.Child(family, cat);
        // This is after Ann's death in 1960. The birth of a child is listed all the same, with an
        // empty age, while Hal's death in 1970 is left out.
        b.Fact(cat, 11, DayDate(1965, 2, 2)); // a christening for her birth
    }
};

TEST_F(FamilyTimeline, ListsOwnFamilyAndRelativesEventsInDateOrder)
{
    PersonTimeline timeline;
    ASSERT_TRUE(BuildPersonTimeline(store, timeline, ann, {}));
    const std::string naming = NameTypes().Label(2) + ": Cole, Ann";
    // Ages are full years since 1 March 1900: on 1 January 1930 the birthday of that year is still
    // to come, so the age is 29 and not 30. Entries taken from a burial or a christening have a
    // plus-minus sign before the date, and the father's age is marked as an estimate.
    const std::vector<std::string> expected = {
        "Birth|1 Mar 1900|York|",
        "Birth of sister|1 May 1902|Ash, Sue|2",
        "Death of sister|1 May 1902|Ash, Sue|2",
        "Birth of brother|8 Aug 1905|Ash, Hal|5",
        "Census|2 Apr 1911|Leeds|11",
        "Marriage|1 Jul 1920|York [Partner: Cole, Tom]|20",
        "Naming|1 Jul 1920|" + naming + "|20",
        "Birth of son|9 Sep 1921|Cole, Bob|21",
        "Death of mother|1 Jan 1930|Bell, Mary|29",
        "Census|1 Apr 1931|Leeds|31",
        "Death of father|\xC2\xB1 "
        "2 Feb 1950|Ash, John - Hull|Est.49",
        "Death of partner|3 Mar 1955|Cole, Tom|55",
        "Death of son|1 Jan 1958|Cole, Bob|57",
        "Death|6 May 1960||60",
        "Birth of daughter|\xC2\xB1 "
        "2 Feb 1965|Cole, Cat|",
    };
    EXPECT_EQ(TimelineOutline(store, timeline, ann), expected);
    // Each entry keeps the record it stands for: the relative's own fact.
    for (const TimelineEntry& entry : timeline) {
        // The entry is worded as a death, but its origin has to be the burial in the father's own
        // record, not the fact made up to show it.
        if (entry.EventCode == timeline::DeathOfFather) {
            ASSERT_NE(entry.OriginFact, nullptr);
            EXPECT_EQ(entry.OriginFact->ReferenceID, dad);
            EXPECT_EQ(entry.OriginFact->Type, 7);
        }
        // This entry comes from a name and not from a fact, so there is no origin to point to.
        if (entry.EventCode == timeline::Naming) {
            EXPECT_EQ(entry.OriginFact, nullptr);
        }
    }
}

// The run's index finds the same relatives' facts and names as the
// store's own look-ups, for everybody of the family.
TEST_F(FamilyTimeline, IndexGivesTheSameTimelines)
{
    b.Fact(dad, 5, DayDate(1801, 1, 1)); // after a burial: the last birth is taken
    b.Fact(dad, 5, DayDate(1799, 1, 1));
    b.Fact(ann, 5, DayDate(1899, 1, 1)); // after her birth and death: not taken
    // Made after the three extra facts, so that the index and the store's look-ups work on the
    // same records.
    const TimelineIndex index(store);
    for (const auto& [id, person] : store.People) {
        for (const bool ids : {false, true}) {
            // The two builds differ in the last option alone: with a null index the store's own
            // look-ups are used.
            PersonTimeline plain;
            PersonTimeline indexed;
            ASSERT_TRUE(BuildPersonTimeline(store, plain, id, {ids, nullptr, nullptr}));
            ASSERT_TRUE(BuildPersonTimeline(store, indexed, id, {ids, nullptr, &index}));
            EXPECT_EQ(TimelineOutline(store, indexed, id), TimelineOutline(store, plain, id)) << id;
            // This check stops the test on a difference, because the loop below reads both lists
            // at the same position.
            ASSERT_EQ(indexed.size(), plain.size());
            // Equal texts could still come from different facts, so the origins are compared by
            // address as well.
            for (size_t i = 0; i < plain.size(); ++i)
                EXPECT_EQ(indexed[i].OriginFact, plain[i].OriginFact) << id;
        }
        const VitalFacts found = FindVitalFacts(store, id);
        EXPECT_EQ(index.Vital(id).Birth, found.Birth) << id;
        EXPECT_EQ(index.Vital(id).Death, found.Death) << id;
    }
}

// The lifetime: from the birth (or the first event) to the last event, and
// 75 years at least when no death is recorded.
TEST(PersonTimeline, RelativesAndHistoryOnlyWithinTheLifetime)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> own; // type, year
        std::vector<int32_t> expected;
    };
    // The brother is born in 1910 (68) and dies in 1974 (69). From a birth in 1900 the limits
    // reach to 1975, so both are listed with the event of 1950 (39), while 1899, 1976 and 1980
    // fall outside. A death in 1930 leaves just the birth of 1910. A lone christening gives no
    // span and so no relatives; with the census of 1911 beside it, it starts the same 75 years.
    const Case cases[] = {
        {"birth only: 75 years", {{5, 1900}}, {5, 68, 39, 69}},
        {"birth and early death", {{5, 1900}, {17, 1930}}, {5, 68, 17}},
        {"one event, no birth: no limits", {{11, 1900}}, {11}},
        {"christening starts the limits", {{11, 1900}, {10, 1911}}, {11, 68, 10, 39, 69}},
    };
    for (const Case& c : cases) {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("Dad", "X");
        const RecordId person = b.Person("P", "X");
        const RecordId brother = b.Man("Bro", "X");
        // The family has no mother, and the father gets no facts, so entries of relatives can come
        // from the two brothers alone.
        const RecordId parents = b.Family(dad, 0);
        b.Child(parents, person);
        b.Child(parents, brother);
        b.Fact(brother, 5, DayDate(1910, 1, 1));
        b.Fact(brother, 17, DayDate(1974, 1, 1));
        const RecordId late = b.Man("Late", "X");
        b.Child(parents, late);
        b.Fact(late, 17, DayDate(1976, 1, 1)); // beyond 75 years
        for (const auto& [type, year] : c.own)
            b.Fact(person, type, DayDate(year, 1, 1));
        std::vector<std::unique_ptr<GenFact>> facts;
        facts.push_back(Historical(1950, "War ends"));
        facts.push_back(Historical(1899, "Too early"));
        facts.push_back(Historical(1980, "Too late"));
        // Made once the list is filled. The list owns the events and is declared first, so it
        // outlives both the history and the timeline.
        const HistoricalEvents history(facts);
        PersonTimeline timeline;
        ASSERT_TRUE(BuildPersonTimeline(store, timeline, person, {false, &history})) << c.what;
        EXPECT_EQ(Codes(timeline), c.expected) << c.what;

        // Without the historical events.
        BuildPersonTimeline(store, timeline, person, {});
        // The second build went into the same timeline, so entries left over from the first would
        // show up here as extra codes.
        std::vector<int32_t> plain = c.expected;
        std::erase(plain, 39);
        EXPECT_EQ(Codes(timeline), plain) << c.what;
    }
    RecordStore store;
    PersonTimeline timeline;
    // Neither 0 nor an unused number stands for a person, and the build has to say so by returning
    // false.
    EXPECT_FALSE(BuildPersonTimeline(store, timeline, 0, {}));
    EXPECT_FALSE(BuildPersonTimeline(store, timeline, 7, {}));
}

TEST(PersonTimeline, EventAndAgeTexts)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId man = b.Man("Al", "Fox");
    const RecordId wife = b.Woman("Bea", "Gray");
    // The wife is handed over first here; the texts must still name her as the partner when the
    // timeline is the husband's.
    const RecordId family = b.Family(wife, man);
    b.Fact(man, 5, DayDate(1900, 1, 1));
    b.Fact(man, 17, DayDate(1950, 6, 1));
    // This reference and those below are read after more facts have been added, so the store must
    // not move its facts when it grows.
    GenFact& user = b.Fact(man, 39, DayDate(1920, 1, 1), "Paris");
    user.Detail = user.BuildUserTypeDetail("Voyage") + "by sea";
    GenFact& dual = b.Fact(man, 10, DayDate(1930, 1, 1));
    dual.Date.Type = GenDate::Dual;
    // The end date starts as a copy, and just its year is changed. Both days of a dual date are
    // shown and the age stays empty, whereas the range below gives an age for either end: 1910 to
    // 1920 reads 10 - 20.
    dual.Date.EndDate = dual.Date.StartDate;
    dual.Date.EndDate.Year = 1931;
    GenFact& range = b.Fact(man, 10, DayDate(1910, 1, 1));
    range.Date.Type = GenDate::Range;
    range.Date.EndDate = DateVal(0, 0, 1920, 1, 1);
    range.Date.UpdateSortValue();
    GenFact& marriage = b.FamilyFact(family, 6, DayDate(1925, 1, 1));
    GenFact& divorce = b.FamilyFact(family, 3, DayDate(1935, 1, 1), "Reno");
    divorce.Detail = "Court";
    GenFact& census = b.FamilyFact(family, 2, DayDate(1936, 1, 1), "Rome");
    GenFact& userFamily = b.FamilyFact(family, 13, DayDate(1937, 1, 1));
    userFamily.Detail = userFamily.BuildUserTypeDetail("Feast");
    GenFact& burial = b.Fact(man, 7, DayDate(1950, 6, 9));

    // The first entry of the range is the birth, which was both added first and has the earliest
    // date.
    const GenFact& birth = store.PersonalFacts.Range(man).begin()->second;
    struct Case
    {
        // The code is not the fact's own type for family events: in these cases it is the type
        // plus 41, so a marriage of type 6 has code 47.
        int32_t code;
        const GenFact* fact;
        std::string texts;
    };
    // The leading blank parts the partner from a place or detail. The marriage has neither, so its
    // case cuts the blank off with substr(1).
    const std::string partner = " [Partner: Gray, Bea]";
    const Case cases[] = {
        {5, &birth, "Birth|1 Jan 1900||"},
        {7, &burial, "Burial|9 Jun 1950||50"},
        {39, &user, "Voyage|1 Jan 1920|Paris / by sea|20"},
        {10, &dual, "Census|1 Jan 1930 & 1 Jan 1931||"},
        {10, &range, "Census|1 Jan 1910 - 1 Jan 1920||10 - 20"},
        {47, &marriage, "Marriage|1 Jan 1925|" + partner.substr(1) + "|25"},
        {44, &divorce, "Divorce|1 Jan 1935|Reno / Court" + partner + "|35"},
        {43, &census, "Census|1 Jan 1936|Rome|36"},
        {54, &userFamily, "Feast|1 Jan 1937||37"},
        {99, &census, "Unknown event|1 Jan 1936|Rome|36"},
    };
    for (const Case& c : cases) {
        // The code and the shown fact are enough for the four texts. An unknown code such as 99
        // changes the event text alone; date, place and age are still read from the fact.
        TimelineEntry entry;
        entry.EventCode = c.code;
        entry.ShownFact = c.fact;
        const TimelineTexts texts = FormatTimelineEntry(store, entry, man, false);
        EXPECT_EQ(texts.Event + "|" + texts.Date + "|" + texts.PlaceDetail + "|" + texts.Age,
                  c.texts)
            << c.code;
    }
}

// Building again frees the made-up facts of the old timeline and leaves
// the store's and the historical facts alone (the sanitizer run sees any
// leak or double free).
TEST_F(FamilyTimeline, RebuildingFreesOnlyTheMadeUpFacts)
{
    std::vector<std::unique_ptr<GenFact>> facts;
    facts.push_back(Historical(1950, "War"));
    const HistoricalEvents history(facts);
    PersonTimeline timeline;
    ASSERT_TRUE(BuildPersonTimeline(store, timeline, ann, {false, &history}));
    const size_t first = timeline.size();
    size_t madeUp = 0;
    // The count makes sure that the rebuild below really has made-up facts to free.
    for (const TimelineEntry& entry : timeline)
        madeUp += entry.MadeUp != nullptr ? 1 : 0;
    EXPECT_GT(madeUp, 5u);
    ASSERT_TRUE(BuildPersonTimeline(store, timeline, ann, {false, &history}));
    EXPECT_EQ(timeline.size(), first);
    // A different person's timeline replaces Ann's in the same list, and clear then has to free
    // its facts without a new build.
    ASSERT_TRUE(BuildPersonTimeline(store, timeline, tom, {}));
    timeline.clear();
    EXPECT_EQ(facts.front()->GetDetailText(), "War");
    // These are the birth, the census, the death and the undated fact from SetUp. A higher count
    // would mean that made-up facts had got into the store.
    EXPECT_EQ(store.PersonalFacts.Count(ann), 4u);
    EXPECT_EQ(store.CheckIndexes(), "");
}

} // namespace
} // namespace kestrin
