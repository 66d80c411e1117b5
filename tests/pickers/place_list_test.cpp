/*
 * Checks the list of places gathered from the facts of a store, and the merging of places that
 * look alike. BuildPlaceList makes one row per trimmed text, with a chain of the facts that use
 * it; ApplyPlaceText writes a new text through such chains, after which the rows must be built
 * again to show it. Grouping compares texts by Levenshtein similarity and stores a group number in
 * each row, or -1 for a row that resembles no other.
 */
#include "pickers/place_list.h"

#include "model/database.h"
#include "model/progress.h"
#include "names/levenshtein.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

using Counted = std::vector<std::pair<std::string, size_t>>;

// Reduces each row to its text and the number of facts in its chain, keeping the order of the
// rows, so a comparison checks sorting and counting at once.
Counted CountsOf(const std::vector<PlaceRow>& rows)
{
    Counted counts;
    for (const PlaceRow& r : rows)
        counts.emplace_back(r.Text, r.Chain.size());
    return counts;
}

struct Places
{
    RecordStore store;
    StoreBuilder b{store};
    RecordId p = b.Person("A", "B");
    RecordId q = b.Person("C", "D");
    RecordId fam = b.Family(p, q);

    Places()
    {
        b.Fact(p, 5, {}, "York");
        b.Fact(q, 5, {}, "  York ");   // trimmed: the same row
        b.Fact(q, 6, {}, "york");      // case: a row of its own
        b.Fact(p, 6, {}, "New  York"); // inner spacing kept
        b.Fact(p, 7, {}, "   ");       // empty once trimmed
        b.Fact(p, 8, {});              // no place
        // Fact returns a reference to the stored fact, so the flag can be set on it directly. The
        // flag keeps this place out of the list although its text is not empty.
        b.Fact(q, 9, {}, "Hidden").Flags |= NoPlaceFactFlag;
        b.FamilyFact(fam, 1, {}, "Boston");
        b.FamilyFact(fam, 2, {}, "York");
    }
};

TEST(PlaceList, RowsByTrimmedTextKeepCaseAndSpacingApart)
{
    Places f;
    // York counts three: two personal facts, one of them trimmed, and one family fact. Of the nine
    // facts above six are listed; the blank, the missing and the flagged place drop out.
    const Counted expected = {{"Boston", 1}, {"New  York", 1}, {"York", 3}, {"york", 1}};
    const std::vector<PlaceRow> rows = BuildPlaceList(f.store, nullptr);
    EXPECT_EQ(CountsOf(rows), expected);
    // The chain holds personal facts before family facts, in container order.
    EXPECT_TRUE(rows[2].Chain.back()->IsFamilyFact());
    EXPECT_EQ(PlaceCountLabel(rows.size()), "4 places");
    EXPECT_EQ(PlaceCountLabel(1), "1 place");
}

TEST(PlaceList, PatternsFilterAndReportErrors)
{
    Places f;
    struct Case
    {
        std::string Pattern;
        Counted Rows;
    };
    // The first pattern finds both York and york, so case is ignored in matching although it
    // separates rows. The third needs \s+ because the two inner spaces are kept.
    const Case cases[] = {
        {"^y", {{"York", 3}, {"york", 1}}},
        {"ton$", {{"Boston", 1}}},
        {"new\\s+york", {{"New  York", 1}}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        PlaceFilter filter;
        ASSERT_TRUE(CompilePlaceFilter(filter, PlaceMatches, c.Pattern));
        EXPECT_EQ(CountsOf(BuildPlaceList(f.store, &filter)), c.Rows) << c.Pattern;
        // Filtering an unfiltered build gives the same rows.
        const std::vector<PlaceRow> all = BuildPlaceList(f.store, nullptr);
        Counted filtered;
        // FilterPlaceRows returns indexes into the list it was given, so that list must stay
        // unchanged while they are in use.
        for (size_t i : FilterPlaceRows(all, filter))
            filtered.emplace_back(all[i].Text, all[i].Chain.size());
        EXPECT_EQ(filtered, c.Rows) << c.Pattern;
    }
    PlaceFilter broken;
    EXPECT_FALSE(CompilePlaceFilter(broken, PlaceMatches, "ab(c"));
    // The group is never closed, which shows only at the end of the pattern, after its four
    // characters.
    EXPECT_EQ(broken.ErrorOffset, 4);
    const std::string message = PlaceFilterErrorText(broken);
    EXPECT_EQ(message.rfind("Error in place name filter -\n", 0), 0u) << message;
    EXPECT_NE(message.find("\nat character position 4"), std::string::npos) << message;
    // A failed pattern lists every place.
    EXPECT_EQ(BuildPlaceList(f.store, &broken).size(), 4u);
    PlaceFilter all;
    // With AllPlaces the same broken pattern is no error.
    EXPECT_TRUE(CompilePlaceFilter(all, AllPlaces, "ab(c"));
}

TEST(PlaceList, ApplyPlaceTextRewritesEveryChainAndRefusesEmptyText)
{
    Database db;
    {
        // The block ends the edit scope before the modified flag is cleared below, so that what is
        // tested afterwards starts from an unmodified database.
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        const RecordId p = b.Person("A", "B");
        for (int i = 0; i < 25; ++i)
            b.Fact(p, 5, {}, "Place " + std::to_string(i));
        b.Fact(p, 5, {}, "Place 3");
        b.Fact(p, 6, {}, "Other");
    }
    db.SetModified(false);
    std::vector<PlaceRow> rows = BuildPlaceList(db.Store(), nullptr);
    // These pointers lead into the rows, so rows must not be changed or assigned again before the
    // last use of chains.
    std::vector<const std::vector<const GenFact*>*> chains;
    for (const PlaceRow& r : rows)
        if (r.Text != "Other")
            chains.push_back(&r.Chain);
    ASSERT_EQ(chains.size(), 25u);

    // A text that is empty once trimmed must be refused before anything is written: the database
    // stays unmodified and keeps its 26 rows.
    EXPECT_FALSE(ApplyPlaceText(db, chains, "   "));
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(BuildPlaceList(db.Store(), nullptr).size(), 26u);

    // The 25 chains hold 26 facts, as Place 3 was used twice, and all of them now share one row.
    EXPECT_TRUE(ApplyPlaceText(db, chains, "  Merged "));
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(CountsOf(BuildPlaceList(db.Store(), nullptr)),
              (Counted{{"Merged", 26}, {"Other", 1}}));

    // Edit mode: one chain.
    rows = BuildPlaceList(db.Store(), nullptr);
    // Row 1 is Other, since Merged sorts before it. Giving its fact a text that exists already
    // joins the two rows: 26 + 1 = 27.
    EXPECT_TRUE(ApplyPlaceText(db, {&rows[1].Chain}, "Merged"));
    EXPECT_EQ(CountsOf(BuildPlaceList(db.Store(), nullptr)), (Counted{{"Merged", 27}}));
}

// Groups start at -2, a value no expected list contains, so a row the grouping failed to number
// does not pass for one without a group.
std::vector<PlaceRow> RowsOf(const std::vector<std::string>& texts)
{
    std::vector<PlaceRow> rows;
    for (const std::string& t : texts)
        rows.push_back({t, {}, -2});
    return rows;
}

std::vector<int> GroupsOf(const std::vector<PlaceRow>& rows)
{
    std::vector<int> groups;
    for (const PlaceRow& r : rows)
        groups.push_back(r.Group);
    return groups;
}

TEST(SimilarPlaces, GroupsAtTheFiveThresholds)
{
    // 6 and 7 characters differing by one: 12/13, about 0.923.
    const std::vector<std::string> pair = {"Aachen", "Aachen "};
    struct Case
    {
        int Tag;
        std::vector<int> Groups;
    };
    // A similarity of 0.923 is above the thresholds of tags 0, 25 and 50 and below those of 75 and
    // 100. Tag 13 lies between the steps and must still give a threshold that groups the pair.
    const Case cases[] = {{0, {0, 0}},    {25, {0, 0}},    {50, {0, 0}},
                          {75, {-1, -1}}, {100, {-1, -1}}, {13, {0, 0}}};
    for (const Case& c : cases) {
        std::vector<PlaceRow> rows = RowsOf(pair);
        ASSERT_TRUE(GroupSimilarPlaces(rows, PlaceThresholdForTag(c.Tag), nullptr));
        EXPECT_EQ(GroupsOf(rows), c.Groups) << c.Tag;
    }
    // A similarity exactly at the threshold does not count: (8 - 1) / 8.
    std::vector<PlaceRow> exact = RowsOf({"ABCD", "ABXD"});
    // 7/8 has an exact binary form, so the next call really tests equality and not a rounding
    // error.
    ASSERT_DOUBLE_EQ(LevenshteinSimilarity("ABCD", "ABXD"), 0.875);
    ASSERT_TRUE(GroupSimilarPlaces(exact, 0.875, nullptr));
    EXPECT_EQ(GroupsOf(exact), (std::vector<int>{-1, -1}));
}

TEST(SimilarPlaces, ChainsJoinAndGroupsAreNumberedInOrder)
{
    // A ~ B and B ~ C, A not ~ C; D ~ E; F alone.
    std::vector<PlaceRow> rows =
        RowsOf({"Abcdefghij", "Abcdefghiz", "Abcdefghyz", "Mnopqrstuv", "Mnopqrstuw", "Zzzz"});
    // Ten characters each with two that differ give (20 - 2) / 20 = 0.90, under 0.93, while one
    // difference gives 0.95. The first and third text can therefore only meet through the second.
    ASSERT_LE(LevenshteinSimilarity(rows[0].Text, rows[2].Text), 0.93);
    ASSERT_TRUE(GroupSimilarPlaces(rows, 0.93, nullptr));
    EXPECT_EQ(GroupsOf(rows), (std::vector<int>{0, 0, 0, 1, 1, -1}));
}

TEST(SimilarPlaces, PrunedGroupingEqualsTheFullComparison)
{
    std::mt19937 random(12345);
    const std::string letters = "aabcdeeiklmnorstuAE é";
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> texts;
        std::string base = "Sankt";
        for (int i = 0; i < 60; ++i) {
            std::string t = base;
            // Up to three edits per text, each removing or inserting one byte. An insert may go at
            // the very end, where there is nothing to erase.
            const int edits = static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const size_t at = random() % (t.size() + 1);
                const std::string c(1, letters[random() % letters.size()]);
                if (random() % 2 && at < t.size())
                    t.erase(at, 1);
                else
                    t.insert(at, c);
            }
            // Now and then the edited text becomes the new starting point, so the texts drift
            // apart and form chains as well as one cluster.
            if (random() % 5 == 0)
                base = t;
            texts.push_back(t);
        }
        // Sorting and removing duplicates gives distinct texts in order, like the rows of a place
        // list.
        std::sort(texts.begin(), texts.end());
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        for (int tag : {0, 25, 50, 75, 100}) {
            std::vector<PlaceRow> fast = RowsOf(texts);
            std::vector<PlaceRow> plain = RowsOf(texts);
            ASSERT_TRUE(GroupSimilarPlaces(fast, PlaceThresholdForTag(tag), nullptr));
            GroupSimilarPlacesPlain(plain, PlaceThresholdForTag(tag));
            EXPECT_EQ(GroupsOf(fast), GroupsOf(plain)) << round << " " << tag;
        }
    }
}

class AbortingProgress final : public Progress
{
  public:
    void Start(std::string_view text, int, bool canAbort) override
    {
        started = std::string(text);
        abortable = canAbort;
    }
    void SetText(std::string_view) override {}
    // Asks for the abort as soon as position 10 is reported, so the work must report progress
    // while it runs and not just at its end.
    void SetPosition(int position) override { aborted = position >= 10; }
    bool Aborted() const override { return aborted; }
    void Finish() override {}
    std::string started;
    bool abortable = false;
    bool aborted = false;
};

TEST(SimilarPlaces, MergeListFromTheStoreAndItsAbort)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId p = b.Person("A", "B");
    b.Fact(p, 5, {}, "Aachen");
    b.Fact(p, 6, {}, "Aachen");
    b.Fact(p, 7, {}, "Aachen ");
    b.Fact(p, 8, {}, "Berlin");
    b.Fact(p, 9, {}, "   ");
    b.Fact(p, 10, {}, "Aachem").Flags |= NoPlaceFactFlag;
    int groups = -1;
    // Two rows remain: Aachen with two facts, and the text with a trailing space, which is not
    // trimmed here. They are 12/13 alike, above 0.89; Berlin has no partner and is left out.
    std::vector<PlaceRow> rows = BuildSimilarPlaceGroups(store, 0.89, nullptr, groups);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(rows[0].Chain.size(), 2u);
    EXPECT_EQ(MergeCaption(rows.size(), groups, false), "Similar Places (grouped by shading)");
    EXPECT_EQ(MergeCaption(4, 2, false),
              "Similar Places (grouped by shading - 4 place names in 2 groups)");

    // These 120 distinct texts and the three from before make the 123 places in the progress text;
    // the blank and the flagged one do not count. They also give enough work to reach position 10.
    for (int i = 0; i < 120; ++i)
        b.Fact(p, 5, {}, "Place number " + std::to_string(i * 7919));
    AbortingProgress progress;
    rows = BuildSimilarPlaceGroups(store, 0.89, &progress, groups);
    EXPECT_TRUE(progress.abortable);
    EXPECT_EQ(progress.started, "Grouping similar places (123 places)");
    // An abort gives no partial result: the list is empty, and the group count, 1 from the call
    // before, is set to 0.
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(groups, 0);
}

TEST(SimilarPlaces, MergeOffersTheFirstTwentyAndTheLongest)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId p = b.Person("A", "B");
    std::vector<PlaceRow> rows;
    for (const char* text : {"8 chars.", "twelve chars", "twelve-chars"})
        rows.push_back({text, {&b.Fact(p, 5, {}, text)}, 0});
    std::vector<const PlaceRow*> selection;
    for (const PlaceRow& r : rows)
        selection.push_back(&r);
    const std::vector<std::string> offers = MergeOffers(selection);
    EXPECT_EQ(offers.size(), 3u);
    // Two offers have twelve characters, and the earlier one wins.
    EXPECT_EQ(LongestOffer(offers), "twelve chars");
    for (int i = 0; i < 30; ++i)
        selection.push_back(&rows[0]);
    // The selection now has 33 rows, 31 of them the same one. Reaching 20 shows that repeated
    // texts are not dropped before the limit applies.
    EXPECT_EQ(MergeOffers(selection).size(), 20u);
}

} // namespace
} // namespace kestrin
