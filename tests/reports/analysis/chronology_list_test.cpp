// The chronology list: which dates each list takes, the couple order of
// family events, a dated name's entry, and the anniversary order.

#include "reports/analysis/chronology_list.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrin {
namespace {

// Fills small record stores through StoreBuilder, lets BuildChronologyList turn them into entries,
// and checks which facts arrive, in what order and with which names. MakeDate recomputes the sort
// value after the fields are set, because the list is ordered by it. Facts are recognised by their
// address, so the references the builder hands out must stay valid while more records are added.
// The first test looks entries up in the date-ordered list; the other two re-sort such a list by
// anniversary and compare the result with the key texts.
GenDate MakeDate(int16_t type, DateVal start, DateVal end = {})
{
    GenDate date;
    date.Type = type;
    date.StartDate = start;
    date.EndDate = end;
    date.UpdateSortValue();
    return date;
}

// Matches by address, not by content, so two facts with equal dates stay distinct. The result
// points into the list and is null when the fact was left out; re-sorting or destroying the list
// makes it stale.
const ChronoEntry* EntryOf(const ChronologyList& list, const GenFact& fact)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const ChronoEntry& e) { return e.Fact == &fact; });
    return found != list.end() ? &*found : nullptr;
}

TEST(ChronologyList, DateFormsCoupleOrderAndNamings)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId ben = b.Man("Ben", "Bo");
    const RecordId cal = b.Man("Cal", "Cy");
    const RecordId pat = b.Person("Pat", "Po");
    const RecordId kim = b.Person("Kim", "Ky");
    const RecordId nameless = b.Nameless(1);

    struct DateCase
    {
        const char* what;
        GenDate date;
        // Says whether the exact-only list takes the date; the full list must take every case in
        // the table.
        bool exact;
    };
    // Exact means a single date with a day and no modifier. The circa case differs from the exact
    // Gregorian one only in the first DateVal argument, and the Julian case only in the second, so
    // a calendar alone does not make a date inexact.
    const DateCase dates[] = {
        {"circa", MakeDate(GenDate::Single, DateVal(1, 0, 1900, 1, 1)), false},
        {"month only", MakeDate(GenDate::Single, DateVal(0, 0, 1900, 1)), false},
        {"range", MakeDate(GenDate::Range, DateVal(0, 0, 1900, 1, 1), DateVal(0, 0, 1901, 1, 1)),
         false},
        {"dual", MakeDate(GenDate::Dual, DateVal(0, 0, 1700, 2, 1), DateVal(0, 0, 1701, 2, 1)),
         false},
        {"exact Gregorian", MakeDate(GenDate::Single, DateVal(0, 0, 1900, 1, 1)), true},
        {"exact Julian", MakeDate(GenDate::Single, DateVal(0, 1, 1900, 1, 1)), true},
    };
    std::vector<const GenFact*> dated;
    for (const DateCase& c : dates)
        dated.push_back(&b.Fact(ann, 10, c.date, c.what));
    // A fact without a date belongs in neither list, while one whose person has no name keeps its
    // entry and only lacks the name.
    const GenFact& undated = b.Fact(ann, 10);
    const GenFact& nobody = b.Fact(nameless, 5, DayDate(1890, 1, 1));

    struct CoupleCase
    {
        const char* what;
        RecordId prime, partner;
        const char* first; // given name of Partner1Name, "" for none
        const char* second;
    };
    // A man goes before a woman whichever of them is prime. Two men come out partner first, Cal
    // before Ben, but two people of unknown sex stay prime first. With no partner the first place
    // is empty and Ann stands second.
    const CoupleCase couples[] = {
        {"woman prime, man partner", ann, ben, "Ben", "Ann"},
        {"man prime, woman partner", ben, ann, "Ben", "Ann"},
        {"two men", ben, cal, "Cal", "Ben"},
        {"unknown sexes", pat, kim, "Pat", "Kim"},
        {"missing partner", ann, 0, "", "Ann"},
    };
    std::vector<const GenFact*> unions;
    for (const CoupleCase& c : couples)
        unions.push_back(&b.FamilyFact(b.Family(c.prime, c.partner), 6, DayDate(1920, 5, 1)));
    // Giving an alternate name a date is enough to make an entry of its own, although no fact is
    // stored for it.
    GenName& alias = b.Name(ben, "Benny", "Bo");
    alias.Date = DayDate(1930, 2, 3);

    for (const int exactOnly : {0, 1}) {
        const ChronologyList list = BuildChronologyList(store, exactOnly);
        for (size_t i = 0; i < std::size(dates); ++i) {
            const ChronoEntry* entry = EntryOf(list, *dated[i]);
            // With exactOnly 0 the right side is true for each case; with 1 it falls back to the
            // case's own flag.
            EXPECT_EQ(entry != nullptr, exactOnly == 0 || dates[i].exact)
                << dates[i].what << " exact only " << exactOnly;
            if (entry != nullptr) {
                EXPECT_EQ(entry->Code, 10);
                EXPECT_EQ(entry->Person->ID, ann);
                EXPECT_EQ(entry->Name->Given, "Ann");
            }
        }
        EXPECT_EQ(EntryOf(list, undated), nullptr);
        const ChronoEntry* nameless = EntryOf(list, nobody);
        ASSERT_NE(nameless, nullptr);
        EXPECT_EQ(nameless->Name, nullptr);

        for (size_t i = 0; i < std::size(couples); ++i) {
            const ChronoEntry* entry = EntryOf(list, *unions[i]);
            ASSERT_NE(entry, nullptr) << couples[i].what;
            // The family fact is stored with type 6 but listed under code 47, whereas the personal
            // type 10 above keeps its number.
            EXPECT_EQ(entry->Code, 47);
            EXPECT_EQ(entry->Person, nullptr);
            // Turns a null name into an empty string, so the missing partner compares like the
            // other cases.
            const auto given = [](const GenName* name) {
                return name != nullptr ? name->Given : std::string();
            };
            EXPECT_EQ(given(entry->Partner1Name), couples[i].first) << couples[i].what;
            EXPECT_EQ(given(entry->Partner2Name), couples[i].second) << couples[i].what;
        }

        // Searched by code, since there is no stored fact whose address EntryOf could look for.
        const auto naming = std::find_if(
            list.begin(), list.end(), [](const ChronoEntry& e) { return e.Code == NamingEvent; });
        ASSERT_NE(naming, list.end());
        EXPECT_EQ(naming->Name, &alias);
        EXPECT_EQ(naming->Person->ID, ben);
        // The entry owns the fact made up for the name, and Fact must point at that one. It
        // carries the name's date, type -1 and no place.
        EXPECT_EQ(naming->Fact, naming->OwnFact.get());
        EXPECT_EQ(naming->Fact->Type, -1);
        EXPECT_TRUE(naming->Fact->Place.empty());
        EXPECT_EQ(naming->Fact->Date.GetSortValue(), alias.Date.GetSortValue());

        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                                   [](const ChronoEntry& a, const ChronoEntry& b) {
                                       return CompareChronoByDate(a, b) < 0;
                                   }));
    }
    EXPECT_TRUE(BuildChronologyList(RecordStore(), 0).empty());
}

TEST(ChronologyList, AnniversaryOrderIsGregorianMonthDayYear)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Person("Ann", "Ash");
    // 21 June 1750 in the Julian calendar is 2 July 1750 in the Gregorian.
    const GenFact& julian = b.Fact(ann, 10, MakeDate(GenDate::Single, DateVal(0, 1, 1750, 6, 21)));
    const GenFact& july1776 = b.Fact(ann, 10, DayDate(1776, 7, 4));
    const GenFact& july1990 = b.Fact(ann, 10, DayDate(1990, 7, 3));
    const GenFact& july1700 = b.Fact(ann, 10, DayDate(1700, 7, 5));
    const GenFact& jan1990 = b.Fact(ann, 10, DayDate(1990, 1, 1));
    const GenFact& jan1850 = b.Fact(ann, 10, DayDate(1850, 1, 2));

    // The key is month, day and year in Gregorian digits, so comparing texts puts the day before
    // the year: 4 July 1776 sorts after 3 July 1990 ("0704" over "0703") and before 5 July 1700.
    EXPECT_EQ(AnniversaryKey(july1776.Date), "07041776");
    EXPECT_EQ(AnniversaryKey(julian.Date), "07021750");
    ChronologyList list = BuildChronologyList(store, 1);
    // Dereferences without a check, so it may be used only for facts that the exact list holds.
    const auto entry = [&](const GenFact& fact) -> const ChronoEntry& {
        return *EntryOf(list, fact);
    };
    EXPECT_GT(CompareChronoByAnniversary(entry(july1776), entry(july1990)), 0);
    EXPECT_LT(CompareChronoByAnniversary(entry(july1776), entry(july1700)), 0);
    EXPECT_EQ(CompareChronoByAnniversary(entry(july1776), entry(july1776)), 0);

    std::vector<uint8_t> months;
    SortChronologyByAnniversary(list, &months);
    // One month per entry, in the sorted order: two in January, then four in July, the Julian June
    // date among them.
    EXPECT_EQ(months, (std::vector<uint8_t>{1, 1, 7, 7, 7, 7}));
    std::vector<const GenFact*> order;
    for (const ChronoEntry& e : list)
        order.push_back(e.Fact);
    const std::vector<const GenFact*> expected = {&jan1990,  &jan1850,  &julian,
                                                  &july1990, &july1776, &july1700};
    EXPECT_EQ(order, expected);
}

TEST(ChronologyList, AnniversarySortFollowsTheKeyTexts)
{
    // Years before 1 and past 9999 order as their key texts do; equal keys
    // keep the date order; the months given are the keys' first digits.
    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Person("Ann", "Ash");
    // The fixed seed gives the same dates on each run.
    std::mt19937 rng(7);
    // Few days, so that many keys share their month and day.
    for (int i = 0; i < 3000; ++i) {
        // Years run from -150 to 12049. The cast comes before the subtraction, because the
        // generator's unsigned result would wrap below zero.
        const int32_t year = static_cast<int32_t>(rng() % 12200) - 150;
        const auto calendar = static_cast<int32_t>(rng() % 2);
        // Month and day may be 0, which leaves that part of the date out; the list is therefore
        // built with exactOnly 0.
        const auto month = static_cast<int32_t>(rng() % 13);
        const auto day = static_cast<int32_t>(rng() % 4);
        b.Fact(ann, 10, MakeDate(GenDate::Single, DateVal(0, calendar, year, month, day)));
    }
    ChronologyList list = BuildChronologyList(store, 0);
    // Records each fact's place before the sort. The size is read before the insertion, so the
    // first fact gets 0.
    std::unordered_map<const GenFact*, size_t> dateOrder;
    for (const ChronoEntry& e : list)
        dateOrder.emplace(e.Fact, dateOrder.size());
    const auto position = [&](const GenFact* fact) { return dateOrder.at(fact); };
    std::vector<uint8_t> months;
    SortChronologyByAnniversary(list, &months);
    ASSERT_EQ(months.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = AnniversaryKey(list[i].Fact->Date);
        EXPECT_EQ(months[i], std::stoi(key.substr(0, 2))) << key;
        if (i == 0)
            continue;
        // Comparing neighbours is enough to show the whole order. Where two keys are equal, the
        // earlier place in the date order must still come first, which a sort that is not stable
        // would break.
        const int order = CompareChronoByAnniversary(list[i - 1], list[i]);
        EXPECT_LE(order, 0) << key;
        if (order == 0) {
            EXPECT_LT(position(list[i - 1].Fact), position(list[i].Fact)) << key;
        }
    }
}

} // namespace
} // namespace kestrin
