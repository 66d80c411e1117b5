// The possible-duplicates list: the pair and name rules, groups that
// overlap, a stopped run, and the index of likely pairs against testing
// every pair.

#include "reports/analysis/duplicates_report.h"

#include "model/clock.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace kestrin {
namespace {

// Stores a person and then a name for that person under an id the caller picks, which
// StoreBuilder's own people do not offer here. The id limit cases depend on it, since they need
// exact ids such as 50 and 150.
RecordId AddPerson(RecordStore& store, RecordId id, uint8_t sex, std::string_view given,
                   std::string_view surname)
{
    GenPerson person;
    person.ID = id;
    person.BirthSex = sex;
    store.InsertPerson(person);
    GenName name;
    name.PersonID = id;
    name.Given = given;
    name.Surname = surname;
    name.IsPreferred = true;
    store.InsertName(name);
    return id;
}

// Each case fills its own store and changes the default options, then asks the matcher about two
// people. The people share the name John Smith in every case, so the name rule passes and the
// answer hangs on the rule under test.
TEST(DuplicateRules, PairRules)
{
    struct Case
    {
        std::string What;
        std::function<void(RecordStore&, DuplicateMatchOptions&)> Build; // people 1 and 2 or more
        bool Expected;
        // Passed as the first candidate, with Later as the second. The cases that leave both out
        // use people 1 and 2, and the id limit cases name their own, lower id first.
        RecordId First = 1;
        RecordId Later = 2;
    };
    // Sex codes as the case titles use them: 0 unknown, 1 man, 2 woman, 3 intersex. Only man
    // against woman is expected to rule a pair out.
    const auto pair = [](RecordStore& s, uint8_t sex1, uint8_t sex2) {
        AddPerson(s, 1, sex1, "John", "Smith");
        AddPerson(s, 2, sex2, "John", "Smith");
    };
    // Fact type 5 is the birth. An empty GenDate still adds a birth fact, but one without a date.
    const auto births = [](RecordStore& s, GenDate a, GenDate b) {
        StoreBuilder(s).Fact(1, 5, a);
        StoreBuilder(s).Fact(2, 5, b);
    };
    // Birth matching is on by default and fails people without births, so cases about other rules
    // must switch it off or they would be false for the wrong reason.
    const auto noDates = [](DuplicateMatchOptions& o) { o.MatchBirth = false; };
    const Case cases[] = {
        {"man and woman",
         [&](RecordStore& s, DuplicateMatchOptions& o) { pair(s, 1, 2), noDates(o); }, false},
        {"unknown and man",
         [&](RecordStore& s, DuplicateMatchOptions& o) { pair(s, 0, 1), noDates(o); }, true},
        {"woman and intersex",
         [&](RecordStore& s, DuplicateMatchOptions& o) { pair(s, 2, 3), noDates(o); }, true},
        {"defaults: no births never match",
         [&](RecordStore& s, DuplicateMatchOptions&) { pair(s, 1, 1); }, false},
        {"blank births allowed",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             o.BlankBirth = true;
             // Person 2 has a birth fact with an empty date, so a blank birth includes a fact
             // without a date.
             births(s, DayDate(1900), {});
         },
         true},
        {"births within ten years",
         [&](RecordStore& s, DuplicateMatchOptions&) {
             pair(s, 1, 1);
             // The births lie 3438 days apart, about nine years and five months, and the default
             // tolerance must cover that.
             births(s, DayDate(1900, 1, 1), DayDate(1909, 6, 1));
         },
         true},
        {"births beyond the tolerance",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             o.BirthDays = 30;
             // 1 January to 1 February is 31 days, one more than the 30 allowed, so this pins the
             // upper edge of the tolerance.
             births(s, DayDate(1900, 1, 1), DayDate(1900, 2, 1));
         },
         false},
        {"deaths with blanks, one missing",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             o.MatchDeath = true;
             o.BlankDeath = true;
             // Fact type 17 is the death. Only person 1 has one, and BlankDeath lets the missing
             // one on the other side pass.
             StoreBuilder(s).Fact(1, 17, DayDate(1950));
         },
         true},
        {"deaths without blanks, both missing",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             // BlankDeath keeps its default here. Two missing deaths do not count as equal deaths,
             // so the pair fails.
             o.MatchDeath = true;
         },
         false},
        {"user ids trimmed and equal",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             o.UserId = true;
             // The ids are written straight into the stored records, and they must be there before
             // the matcher prepares its candidates. The blanks around A1 are ignored.
             s.People.Find(1)->UserID = " A1 ";
             s.People.Find(2)->UserID = "A1";
         },
         true},
        {"user ids differ in case",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             o.UserId = true;
             // Trimming is the only leniency: a1 and A1 stay different.
             s.People.Find(1)->UserID = "a1";
             s.People.Find(2)->UserID = "A1";
         },
         false},
        {"id limit 100: 50 and 150",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             AddPerson(s, 50, 1, "John", "Smith");
             AddPerson(s, 150, 1, "John", "Smith");
             noDates(o);
             o.LimitId = true;
             // The limit wants a pair that reaches across it: 50 lies below 100 and 150 above it.
             o.LimitIdText = "100";
         },
         true, 50, 150},
        {"id limit 100: 60 and 100",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             AddPerson(s, 60, 1, "John", "Smith");
             AddPerson(s, 100, 1, "John", "Smith");
             noDates(o);
             o.LimitId = true;
             // An id equal to the limit does not count as beyond it, so 60 and 100 are on the same
             // side and the pair is dropped.
             o.LimitIdText = "100";
         },
         false, 60, 100},
        {"parent ids differ",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             o.ParentMatch = DuplicateMatchOptions::ParentPid;
             StoreBuilder b(s);
             // ParentPid compares the parents' records and not their names. Each Man and Woman
             // call adds a new person, so these namesake parents have different ids and the pair
             // fails. The order in which the two calls run is not fixed by C++, so nothing here
             // may rely on which parent gets the lower id.
             b.Child(b.Family(b.Man("F", "Smith"), b.Woman("M", "Oak")), 1);
             b.Child(b.Family(b.Man("F", "Smith"), b.Woman("M", "Oak")), 2);
         },
         false},
        {"parent ids: one without parents",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             o.ParentMatch = DuplicateMatchOptions::ParentPid;
             StoreBuilder b(s);
             // Person 2 has no parents at all, and a missing side does not rule the pair out.
             b.Child(b.Family(b.Man("F", "Smith"), b.Woman("M", "Oak")), 1);
         },
         true},
        {"parent surnames sound alike",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             StoreBuilder b(s);
             b.Child(b.Family(b.Man("F", "Smith"), b.Woman("M", "Oak")), 1);
             // ParentMatch stays at its default, which compares surnames by sound: Smith and Smyth
             // agree although the parents are different records.
             b.Child(b.Family(b.Man("F", "Smyth"), b.Woman("M", "Oak")), 2);
         },
         true},
        {"parent surnames differ",
         [&](RecordStore& s, DuplicateMatchOptions& o) {
             pair(s, 1, 1);
             noDates(o);
             StoreBuilder b(s);
             b.Child(b.Family(b.Man("F", "Smith"), b.Woman("M", "Oak")), 1);
             // The mothers agree, but Smith against Jones for the fathers is enough to reject the
             // pair.
             b.Child(b.Family(b.Man("F", "Jones"), b.Woman("M", "Oak")), 2);
         },
         false},
    };
    for (const Case& c : cases) {
        // Cases reuse ids 1 and 2, so each needs an empty store. Build must run before the matcher
        // is made, because it fills both the store and the options that the matcher is given.
        RecordStore store;
        DuplicateMatchOptions options;
        c.Build(store, options);
        const DuplicateMatcher matcher(store, options);
        EXPECT_EQ(matcher.IsPossibleDuplicate(matcher.Candidate(*store.People.Find(c.First)),
                                              matcher.Candidate(*store.People.Find(c.Later))),
                  c.Expected)
            << c.What;
    }
}

// Calls NamesMatch on two loose names, so sex, dates and parents play no part and the store can
// stay empty.
TEST(DuplicateRules, NameRules)
{
    struct Case
    {
        std::string Given1, Surname1, Given2, Surname2;
        // Changes the default options before the matcher is made; the none helper leaves them as
        // they are.
        std::function<void(DuplicateMatchOptions&)> Set;
        bool Expected;
    };
    const auto none = [](DuplicateMatchOptions&) {};
    const auto initials = [](DuplicateMatchOptions& o) { o.InitialsGiven = true; };
    const auto exact = [](DuplicateMatchOptions& o) {
        o.SurnameMatch = DuplicateMatchOptions::Exact;
    };
    // By default a blank surname matches Smith, while Li does not even match itself. One shared
    // given name is enough, so Peter Walter matches Walter, but Mary-Ann counts as one name and
    // misses Mary. Al needs InitialsGiven. Placeholders such as Unnamed and names with digits
    // never match here. BlankGiven accepts one blank given name but not two, whereas MatchGiven
    // set to false drops the check and lets two blanks pass. GivenLevel 1 pairs Catherine with
    // Katherine, and level 2 pairs Johnathan with Johnny.
    const Case cases[] = {
        {"John", "Li", "John", "Li", none, false},
        {"John", "", "John", "Smith", none, true},
        {"John", "Smith", "John", "Smyth", none, true},
        {"John", "Smith", "John", "Jones", none, false},
        {"John", "smith", "John", "SMITH", exact, true},
        {"John", "Smith", "John", "Smyth", exact, false},
        {"Peter Walter", "Smith", "Walter", "Smith", none, true},
        {"Al", "Smith", "Al", "Smith", none, false},
        {"Al", "Smith", "Al", "Smith", initials, true},
        {"P. Walter", "Smith", "Paul Wilfred", "Smith", initials, true},
        {"P. Walter", "Smith", "Paul Wilfred", "Smith", none, false},
        {"Unnamed", "Smith", "Unnamed", "Smith", none, false},
        {"infant iii", "Smith", "infant iii", "Smith", none, false},
        {"John2", "Smith", "John2", "Smith", none, false},
        {"", "Smith", "John", "Smith", none, false},
        {"", "Smith", "John", "Smith", [](DuplicateMatchOptions& o) { o.BlankGiven = true; }, true},
        {"", "Smith", "", "Smith", [](DuplicateMatchOptions& o) { o.BlankGiven = true; }, false},
        {"", "Smith", "", "Smith", [](DuplicateMatchOptions& o) { o.MatchGiven = false; }, true},
        {"Johnathan", "Smith", "Johnny", "Smith", none, false},
        {"Johnathan", "Smith", "Johnny", "Smith",
         [](DuplicateMatchOptions& o) { o.GivenLevel = 2; }, true},
        {"Catherine", "Smith", "Katherine", "Smith",
         [](DuplicateMatchOptions& o) { o.GivenLevel = 1; }, true},
        {"Mary-Ann", "Smith", "Mary", "Smith", none, false},
    };
    for (const Case& c : cases) {
        RecordStore store;
        DuplicateMatchOptions options;
        c.Set(options);
        GenName a;
        a.Given = c.Given1;
        a.Surname = c.Surname1;
        GenName b;
        b.Given = c.Given2;
        b.Surname = c.Surname2;
        const DuplicateMatcher matcher(store, options);
        EXPECT_EQ(matcher.NamesMatch(&a, &b), c.Expected)
            << c.Given1 << " " << c.Surname1 << " / " << c.Given2 << " " << c.Surname2;
    }
}

// Turns each row into "group:person" in the order found, so that comparing two results checks
// membership, numbering and order together.
std::vector<std::string> GroupRows(const DuplicateGroups& groups)
{
    std::vector<std::string> rows;
    for (const DuplicateCandidate& row : groups.Rows)
        rows.push_back(std::to_string(row.GroupId) + ":" + std::to_string(row.Person->ID));
    return rows;
}

// A matches B and C, and B matches C: the groups A, B, C and B, C; a person
// without a match heads no group.
TEST(DuplicatesReport, OverlappingGroupsAreListedAsFound)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    // People 1 to 3 are born in 1900, 1901 and 1902, all within the default tolerance of each
    // other.
    for (int i = 0; i < 3; ++i)
        b.Fact(b.Man("John", "Smith"), 5, DayDate(1900 + i));
    // Ann shares surname and birth year with person 1 and fails on the given name alone.
    b.Fact(b.Man("Ann", "Smith"), 5, DayDate(1900));
    // Smyth sounds like Smith, but a birth in 1950 is at least 48 years from the others, so only
    // the date keeps this person out.
    b.Fact(b.Man("John", "Smyth"), 5, DayDate(1950));
    DuplicateMatchOptions options;
    const DuplicateMatcher matcher(store, options);
    // Each person is compared with later ones only: 1 finds 2 and 3, 2 finds 3, and 3 finds nobody
    // and so heads no group.
    EXPECT_EQ(GroupRows(CollectDuplicateGroupsAllPairs(matcher)),
              (std::vector<std::string>{"1:1", "1:2", "1:3", "2:2", "2:3"}));
    ReportContext context = run.Context(store);
    const ReportDocument document = BuildDuplicatesReport(context, options);
    const auto rows = test::DataRows(document.Text);
    ASSERT_EQ(rows.size(), 5u);
    // Indexes 0 to 2 hold the first group, so index 3 is person 2 at the head of the second, born
    // in 1901.
    EXPECT_EQ(rows[3][0], "2");
    EXPECT_EQ(rows[3][2], "1901");
    // Shading changes with the group.
    const size_t second = document.Text.find("\\clcbpat10\\cellx600");
    EXPECT_NE(second, std::string::npos);
    // The last cell in the first colour comes before the first cell in the second, so the shading
    // does not alternate inside a group.
    EXPECT_LT(document.Text.rfind("\\clcbpat9\\cellx600"), second);
}

TEST(DuplicatesReport, StoppedRunShowsTheHeaderAloneAndSaysSo)
{
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b(store);
    // The <= adds one person more than the threshold, 501 in all, which is enough for the progress
    // texts checked below. They are all alike, so a run to the end would list many groups.
    for (size_t i = 0; i <= DuplicatesProgressPeople; ++i)
        b.Fact(b.Man("John", "Smith"), 5, DayDate(1900));
    test::RecordingProgress progress;
    progress.AbortAt = 5;
    ReportContext context = run.Context(store, &progress);
    const ReportDocument document = BuildDuplicatesReport(context, DuplicateMatchOptions());
    EXPECT_TRUE(document.Aborted);
    // No rows may appear although all 501 people match each other; the table header is still
    // written.
    EXPECT_TRUE(test::DataRows(document.Text).empty());
    EXPECT_NE(document.Text.find("\\trhdr"), std::string::npos);
    EXPECT_NE(document.Text.find(TextToRtf(GetMsgStr("MSG_RPT_INCOMPLETE"))), std::string::npos);
    EXPECT_EQ(progress.StartText, "Duplicates Report (501 people)");
    // Index 1 is the text for one person done. The at call throws if the text is missing, which
    // fails the test instead of reading past the end.
    EXPECT_EQ(progress.Texts.at(1), "Duplicates Report (1 of 501 people)");
}

// Random people with many near-alike names and dates: the index must find
// exactly the groups that testing every pair finds.
TEST(DuplicatesReport, IndexFindsWhatEveryPairFinds)
{
    // The seed is fixed, so a failure repeats with the same toolchain. The distribution and the
    // order of the pick calls within one argument list may differ between toolchains, so the
    // checks below compare two searches and never name fixed people.
    std::mt19937 random(69);
    RecordStore store;
    StoreBuilder b(store);
    // Mixes spellings that sound alike or differ in case with surnames that are blank, very short,
    // all digits or written with UTF-8 letters, the values most likely to get a wrong key in an
    // index.
    const char* surnames[] = {"Smith",
                              "Smyth",
                              "SMITH",
                              "Smithe",
                              "Li",
                              "",
                              " ",
                              "Ng",
                              "123",
                              "Jones",
                              "Johns",
                              "Oak",
                              "\xC3\x96zt\xC3\xBCrk",
                              "Aa",
                              "Brown",
                              "Braun",
                              "Whyte",
                              "White"};
    const char* givens[] = {"John",    "Jon", "John Paul", "P. Walter", "Paul Wilfred", "",
                            "Unnamed", "Al",  "Mary",      "Mary Ann",  "Ann"};
    std::uniform_int_distribution<int> pick(0, 1000);
    const size_t people = 500;
    for (size_t i = 0; i < people; ++i) {
        const RecordId id = b.Person(givens[pick(random) % std::size(givens)],
                                     surnames[pick(random) % std::size(surnames)],
                                     static_cast<uint8_t>(pick(random) % 4));
        // About one person in ten gets no birth, so the options that allow blank births have
        // something to find.
        if (pick(random) % 10 != 0) {
            // Births fall in 1850 to 1869. In about a third of them the day is 0, which leaves a
            // date with only month and year.
            GenDate birth = DayDate(1850 + pick(random) % 20, 1 + pick(random) % 12,
                                    pick(random) % 3 == 0 ? 0 : 1 + pick(random) % 28);
            if (pick(random) % 15 == 0)
                birth.StartDate.Year = 0; // a date that gives no distance
            // The year may have just been changed directly, so the sort value is worked out again
            // before the date is stored.
            birth.UpdateSortValue();
            // About one in five gets fact type 11 in place of the birth type 5, and both searches
            // must treat it alike.
            b.Fact(id, pick(random) % 5 == 0 ? 11 : 5, birth);
        }
        if (pick(random) % 3 == 0)
            b.Fact(id, 17, DayDate(1900 + pick(random) % 30, 1 + pick(random) % 12));
    }
    for (int i = 0; i < 60; ++i) {
        // Ids run from 1 to 500, so each pick names a stored person. Partners and child are drawn
        // freely and may even be the same person, which does no harm because both searches see the
        // same families.
        const RecordId family = b.Family(1 + pick(random) % people, 1 + pick(random) % people);
        b.Child(family, 1 + pick(random) % people);
    }
    struct Options
    {
        DuplicateMatchOptions::Surname Surname;
        bool Birth, BlankBirth, Death, BlankDeath;
        // Tolerance for births only; deaths use 3650 days in every set.
        int Days;
    };
    const Options sets[] = {
        {DuplicateMatchOptions::SoundAlike, true, false, false, false, 3650},
        {DuplicateMatchOptions::Exact, true, true, true, false, 365},
        {DuplicateMatchOptions::SoundAlike, false, false, true, true, 0},
        {DuplicateMatchOptions::Similar, true, false, true, false, 1825},
        {DuplicateMatchOptions::Exact, false, false, false, false, 0},
        {DuplicateMatchOptions::SoundAlike, true, false, false, false, 400},
    };
    FixedClock clock({2024, 3, 5, 10, 0, 0, 0});
    for (const Options& set : sets) {
        DuplicateMatchOptions options;
        options.SurnameMatch = set.Surname;
        options.MatchBirth = set.Birth;
        options.BlankBirth = set.BlankBirth;
        options.BirthDays = set.Days;
        options.MatchDeath = set.Death;
        options.BlankDeath = set.BlankDeath;
        options.DeathDays = 3650;
        // The position in the array numbers the sets, so initials are on for sets 1, 3 and 5. This
        // needs the loop to hold a reference, since a copy would have no place in the array.
        options.InitialsGiven = (&set - sets) % 2 == 1;
        const DuplicateMatcher matcher(store, options);
        NullProgress progress;
        const DuplicateGroups indexed = CollectDuplicateGroups(matcher, progress, clock);
        // Tests every pair with the same matcher and so gives the answer the index has to
        // reproduce.
        const DuplicateGroups all = CollectDuplicateGroupsAllPairs(matcher);
        const std::string what = std::to_string(&set - sets);
        EXPECT_EQ(GroupRows(indexed), GroupRows(all)) << what;
        // Two empty lists would also be equal and prove nothing, so each set must yield some
        // groups.
        EXPECT_FALSE(all.Rows.empty()) << what;
        // The index must also save work. Similar surnames are excused unless births are required
        // without blanks; set 3 meets that condition, so at present all six sets are checked.
        if (set.Surname != DuplicateMatchOptions::Similar || (set.Birth && !set.BlankBirth)) {
            EXPECT_LT(indexed.PairsTested, all.PairsTested) << what;
        }
    }
}

} // namespace
} // namespace kestrin
