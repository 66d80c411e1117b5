/*
 * Runs whole searches over a small store in which each searchable kind has a record containing
 * "oak". RunNewSearch replaces the result list, and RefineSearch retests the entries already in
 * it, so tests of refinement first run a new search. Results refer to records in the store; the
 * key functions let a record be found again after the store has changed. The fixture's criteria
 * tick every kind and field, and tests narrow them from there.
 */
#include "maintenance/search_engine.h"

#include "model/display_names.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class SearchEngine : public testing::Test
{
  protected:
    SearchEngine()
    {
        // These calls produce nine matches: two names, a personal and a family fact, a note, a
        // source, two attachments and a repository. Tests that index into the results depend on
        // this set and its order.
        StoreBuilder b(store);
        bob = b.Man("Bob", "Oak");
        ann = b.Woman("Ann", "Oak");
        b.Fact(bob, 5, DayDate(1900), "Oak Hill");
        const RecordId family = b.Family(bob, ann);
        b.FamilyFact(family, 1, DayDate(1920), "Oakham");
        const RecordId note = b.Note("An oak\r\ntree");
        store.Notes.Find(note)->Date = DayDate(1950);
        const RecordId source = b.Source("Oak records");
        store.Sources.Find(source)->Date = DayDate(1960);
        b.Attachment(bob, "C:\\pics\\oak.jpg").Detail = "an oak";
        b.Attachment(family, "oakfam.png", true).Detail = "oak";
        b.Repository("Oak Library");
        // The value 63 sets six bits for eight result kinds, because personal and family facts
        // share one bit and so do the two sorts of attachment.
        criteria.Kinds = 63;
        criteria.Masks = FullSearchMasks;
        criteria.WithText = "oak";
    }

    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const GenSearch& r : results)
            kinds.push_back(r.Kind);
        return kinds;
    }

    RecordStore store;
    RecordId bob = 0;
    RecordId ann = 0;
    SearchCriteria criteria;
    std::vector<GenSearch> results;
};

TEST_F(SearchEngine, WalksKindsInFixedOrderWithTheirTexts)
{
    ASSERT_EQ(RunNewSearch(store, criteria, {}, results).Status, SearchStatus::Done);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 7, 11}));
    // The result points at the record in the store itself, not at a copy, so it is usable only
    // while that record exists.
    EXPECT_EQ(results[0].Record.As<GenName>(), &store.Names.Range(bob).begin()->second);
    EXPECT_EQ(results[0].Label, "Name");
    EXPECT_EQ(results[2].Label, "Birth");
    EXPECT_EQ(results[2].Text, GetPersonName(&store.Names, bob, {}));
    EXPECT_EQ(results[4].Label, "Note 1");
    // The line break inside the note becomes a single blank.
    EXPECT_EQ(results[4].Text, "An oak tree");
    EXPECT_EQ(results[5].Text, "Oak records -"); // shortened texts end trimmed
    EXPECT_EQ(results[6].Text, GetPersonName(&store.Names, bob, {}) + " - oak.jpg");
    EXPECT_FALSE(results[6].Date.IsSet());
    EXPECT_EQ(FoundCountText(results.size()), "9 items found");
    EXPECT_EQ(FoundCountText(1), "1 item found");
    EXPECT_EQ(FoundCountText(0), "0 items found");

    // A record that several terms match gives one result.
    criteria.WithText = "oak Oak OAK";
    RunNewSearch(store, criteria, {}, results);
    EXPECT_EQ(results.size(), 9u);
}

TEST_F(SearchEngine, RecordsAreFoundAgainByKindOwnerAndId)
{
    // Two facts of one owner with the same id (not yet numbered by a save).
    StoreBuilder(store).Fact(bob, 6, DayDate(1950), "Oakley");
    // Bob's two facts now sit at positions 2 and 3 and agree in kind, owner and ID. The ordinal in
    // the key is what separates them: 0 for the birth, 1 for the added death.
    RunNewSearch(store, criteria, {}, results);
    for (const GenSearch& r : results) {
        const SearchRecordKey key = KeyOfSearchRecord(store, r.Record, r.Kind);
        EXPECT_EQ(FindSearchRecord(store, key), r.Record) << r.Kind;
    }
    ASSERT_EQ(results[3].Kind, GenSearch::PersonalFactKind);
    const SearchRecordKey death = KeyOfSearchRecord(store, results[3].Record, results[3].Kind);
    EXPECT_EQ(death.Ordinal, 1u);

    // The key has to be taken before the erase, since afterwards the result's pointer no longer
    // leads to a record.
    const SearchRecordKey annName = KeyOfSearchRecord(store, results[1].Record, results[1].Kind);
    store.EraseName(results[1].Record.As<GenName>());
    EXPECT_TRUE(FindSearchRecord(store, annName).Empty());
    EXPECT_TRUE(FindSearchRecord(store, SearchRecordKey{}).Empty());

    ChangeNotice notice;
    // An addition cannot make a record disappear. A removal of the same kind and owner can, though
    // the notice does not say which record went. Ann's name stays unaffected, as kind and owner
    // both differ.
    notice.Changes.push_back({RecordKind::PersonalFact, bob, ChangeKind::Added});
    EXPECT_FALSE(SearchRecordMayHaveGone(death, notice));
    notice.Changes.push_back({RecordKind::PersonalFact, bob, ChangeKind::Removed});
    EXPECT_TRUE(SearchRecordMayHaveGone(death, notice));
    EXPECT_FALSE(SearchRecordMayHaveGone(annName, notice));
}

TEST_F(SearchEngine, LongNoteIsShortenedToOneLine)
{
    // Sixty pieces of nine characters give 540, well over the limit of 160 checked below, which
    // includes the closing dots.
    std::string long_text;
    for (int i = 0; i < 60; ++i)
        long_text += "oak\nleaf ";
    StoreBuilder(store).Note(long_text);
    criteria.Kinds = 1u << SearchNotes;
    RunNewSearch(store, criteria, {}, results);
    // The fixture's own note is the first result, so the long one is at index 1.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Text.find('\n'), std::string::npos);
    EXPECT_LE(results[1].Text.size(), 160u);
    EXPECT_EQ(results[1].Text.substr(results[1].Text.size() - 3), "...");
}

TEST_F(SearchEngine, UndatedKindsIgnoreTheDateLimitInSearchAndRefinement)
{
    criteria.DateLimit = MakeDate(Part(1800, 0, 0, 3)); // after 1800
    ASSERT_EQ(RunNewSearch(store, criteria, {}, results).Status, SearchStatus::Done);
    // The names carry no date and fail; attachments and repositories have
    // none to test.
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 3, 4, 5, 6, 7, 11}));
    ASSERT_EQ(RefineSearch(store, criteria, results).Status, SearchStatus::Done);
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 3, 4, 5, 6, 7, 11}));
    for (const GenSearch& r : results)
        EXPECT_FALSE(r.Unmatched);
}

TEST_F(SearchEngine, RefinementRetestsWithTheFieldsAndIgnoresTheKindsTickedNow)
{
    RunNewSearch(store, criteria, {}, results);
    criteria.Kinds = 1u << SearchNotes; // unticked kinds are still refined
    // Mask 5 is 4 + 1 and leaves out bit 2, the place. Both facts matched through "Oak Hill" and
    // "Oakham" alone, so kinds 2 and 3 drop out.
    criteria.Masks[SearchFacts] = 5;    // the place no longer counts
    ASSERT_EQ(RefineSearch(store, criteria, results).Status, SearchStatus::Done);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 4, 5, 6, 7, 11}));
    // This second refinement works on the already shortened list and removes just the repository.
    criteria.WithoutText = "library";
    RefineSearch(store, criteria, results);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 4, 5, 6, 7}));
}

TEST_F(SearchEngine, BadOrRunawayPatternEmptiesANewSearchAndKeepsARefinement)
{
    RunNewSearch(store, criteria, {}, results);
    const size_t found = results.size();
    // This note makes the pattern below exceed the work limit. It does not contain "oak", so an
    // ordinary search will not return it.
    StoreBuilder(store).Note(std::string(10000, 'a') + "b");
    SearchCriteria bad = criteria;
    bad.RegularExpression = true;
    bad.WithText = "(a+)+$";
    bad.Kinds = 1u << SearchNotes;
    SearchOutcome outcome = RunNewSearch(store, bad, {}, results);
    EXPECT_EQ(outcome.Status, SearchStatus::LimitReached);
    EXPECT_TRUE(results.empty());
    EXPECT_NE(SearchOutcomeMessage(outcome).find("too much work"), std::string::npos);

    RunNewSearch(store, criteria, {}, results);
    // The failed search emptied the list, so it is filled again and the long note, the last in the
    // store, is added by hand. The refinement then meets the limit at that entry and must leave
    // the whole list as it was.
    results.push_back(
        MakeSearchResult(store, &std::prev(store.Notes.end())->second, GenSearch::NoteKind, {}));
    EXPECT_EQ(RefineSearch(store, bad, results).Status, SearchStatus::LimitReached);
    EXPECT_EQ(results.size(), found + 1);

    bad.WithText = "a(";
    outcome = RunNewSearch(store, bad, {}, results);
    EXPECT_EQ(outcome.Status, SearchStatus::BadPattern);
    EXPECT_TRUE(results.empty());
    // The searched phrase is 23 characters long, so this checks that the message ends with it.
    EXPECT_EQ(SearchOutcomeMessage(outcome).rfind("at character position 2"),
              SearchOutcomeMessage(outcome).size() - 23);
}

} // namespace
} // namespace kestrin
