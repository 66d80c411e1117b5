/*
 * Builds a small store of people, families, facts and names and checks the list of dated events
 * made from it: which records become rows, in what order, and the text, colour and record kind of
 * each. The rows point at facts inside the store, so the store must outlive them, and a changed
 * fact shows in the summary without a new Build. Sorting rearranges the rows, after which a
 * position means another event. The ranked sort is checked apart from the store, against a plain
 * sort on random keys.
 */
#include "pickers/pick_list_of_events_logic.h"

#include "model/go_to_kinds.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// Five dated events and an undated one, entered with the dates 300, 100, 200, 250 and 150, so the
// order of entry is not the order by date. The expected texts contain the ids that follow from the
// order of these members.
struct Events
{
    RecordStore store;
    // Must come after store, because members are initialised in the order of declaration and the
    // records below are made through b.
    StoreBuilder b{store};
    RecordId ann = b.Woman("Ann", "Lee");
    RecordId bob = b.Man("Bob", "Ray");
    RecordId widow = b.Family(ann, 0); // one partner only
    RecordId couple = b.Family(ann, bob);

    Events()
    {
        b.Fact(ann, 5, SortDate(300));                 // Birth
        GenFact& own = b.Fact(ann, 39, SortDate(100)); // user-defined
        // Braces and backslashes are control characters in RTF; the summary test relies on this
        // name to check their escaping.
        own.Detail = own.BuildUserTypeDetail("Voyage {to} \\ York");
        b.FamilyFact(widow, 6, SortDate(200)); // Marriage (code 47)
        b.FamilyFact(couple, 6, SortDate(250));
        b.Fact(bob, 5);                                    // undated: never listed
        b.Name(bob, "Robert", "Ray").Date = SortDate(150); // a naming
    }
};

struct EventRowView
{
    std::string Type, Owner;
    RgbColour Colour;
    int Kind;
    // Lets the test compare whole lists of rows in one step.
    friend bool operator==(const EventRowView&, const EventRowView&) = default;
};

std::ostream& operator<<(std::ostream& out, const EventRowView& r)
{
    // The casts make the stream write numbers; a colour part of byte size would otherwise come out
    // as a character.
    return out << r.Type << " | " << r.Owner << " | " << int(r.Colour.Red) << ","
               << int(r.Colour.Blue) << " | " << r.Kind;
}

TEST(EventRows, TextsColoursAndKindsInDateOrder)
{
    Events f;
    EventRows rows;
    rows.Build(f.store, {});
    std::vector<EventRowView> got;
    const DisplaySettings withIds{.ShowPersonIds = true};
    for (size_t i = 0; i < rows.Size(); ++i) {
        const ChronoEntry& e = rows.At(i);
        got.push_back({EventTypeText(e), EventOwnerText(e, withIds),
                       EventCellColour(e, EventOwnerColumn), EventGoToKind(e.Code)});
    }
    // By date: 100, 150, 200, 250, 300. Family(ann, bob) reads "Ray, Bob & Lee, Ann", so the
    // second partner passed in is named first, and a missing one reads "Undefined". The naming
    // shows the new name Robert, not Bob.
    const std::vector<EventRowView> expected = {
        {"Voyage {to} \\ York", "Lee, Ann [1]", {255, 0, 0}, PersonFactRecord},
        {"Naming", "Ray, Robert [2]", {0, 0, 255}, NameRecord},
        {"Marriage", "Undefined & Lee, Ann [FID: 1]", {0, 0, 0}, FamilyFactRecord},
        {"Marriage", "Ray, Bob & Lee, Ann [FID: 2]", {0, 0, 0}, FamilyFactRecord},
        {"Birth", "Lee, Ann [1]", {255, 0, 0}, PersonFactRecord},
    };
    EXPECT_EQ(got, expected);
    // Without ids neither the people nor the families show theirs.
    EXPECT_EQ(EventOwnerText(rows.At(0), {}), "Lee, Ann");
    EXPECT_EQ(EventOwnerText(rows.At(3), {}), "Ray, Bob & Lee, Ann");
    EXPECT_EQ(EventCountLabel(rows.Size()), "5 events");
    EXPECT_EQ(EventCountLabel(1), "1 event");
    // A naming's record is the name itself.
    EXPECT_EQ(EventRecord(rows.At(1)).As<GenName>()->Given, "Robert");
}

// Gives texts such as "Marriage@200", so one comparison covers both the groups and the date order
// within them.
std::vector<std::string> Types(const EventRows& rows)
{
    std::vector<std::string> types;
    for (size_t i = 0; i < rows.Size(); ++i)
        types.push_back(EventTypeText(rows.At(i)) + "@" +
                        std::to_string(rows.At(i).Fact->Date.GetSortValue()));
    return types;
}

TEST(EventRows, SortKeysGroupEqualEventsByDate)
{
    Events f;
    EventRows rows;
    rows.Build(f.store, {});
    rows.Sort(EventTypeColumn);
    EXPECT_EQ(Types(rows), (std::vector<std::string>{"Birth@300", "Marriage@200", "Marriage@250",
                                                     "Naming@150", "Voyage {to} \\ York@100"}));
    // The owner key is the owner's text followed by the date padded to ten digits: 100 becomes
    // 0000000100. Without the padding, text order would put 1000 before 200. Rows 0 and 1 are
    // Ann's own events, 2 is the couple, 3 the naming, 4 the widow.
    rows.Sort(EventOwnerColumn);
    EXPECT_EQ(EventOwnerKey(rows.At(0), {}), "Lee, Ann0000000100");
    EXPECT_EQ(EventOwnerKey(rows.At(2), {}), "Ray, Bob & Lee, Ann0000000250");
    EXPECT_EQ(EventOwnerKey(rows.At(4), {}), "Undefined & Lee, Ann0000000200");
    rows.Sort(EventDateColumn);
    EXPECT_EQ(Types(rows).front(), "Voyage {to} \\ York@100");
    // Sorted by date, row 4 is the birth and row 0 the voyage: the later event still comes first
    // by type.
    EXPECT_LT(CompareEventsByType(rows.At(4), rows.At(0)), 0);
    EXPECT_LT(CompareEventsByDate(rows.At(0), rows.At(1)), 0);
}

// "LEE, ANN" stands in the key list twice, so rows with different group numbers can have equal
// keys and must then be ordered by date alone.
TEST(EventRows, RankedSortEqualsThePlainSort)
{
    // Keys that begin other keys (where the digits meet the longer key's own
    // characters), hold zero bytes, repeat or are empty; dates of every sign
    // and width, repeated so that equal keys keep their order.
    const std::vector<std::string> groupKeys = {
        "LEE, ANN", "LEE, ANNA", "LEE, AN",   "",          std::string("A\0B", 3), "A", "LEE, ANN",
        "ZED",      "LEE, ANN ", "LEE, ANN-", "LEE, ANN0", "LEE, ANN00000"};
    // The limits have ten digits, and INT32_MIN has no positive counterpart in int32_t, so simply
    // negating a date would overflow.
    const std::vector<int32_t> dateValues = {
        0, 1, -1, 7, 100, -100, 1000000000, -1000000000, INT32_MAX, INT32_MIN, 123456, -999999999};
    // A fixed seed, so a round that fails can be run again.
    std::mt19937 random(44);
    for (int round = 0; round < 20; ++round) {
        // Between 1 and 400 rows. Twelve keys and twelve dates give at most 144 pairs, so the
        // larger rounds are bound to contain ties.
        const size_t size = 1 + random() % 400;
        std::vector<uint32_t> groupOf(size);
        std::vector<int32_t> dates(size);
        for (size_t p = 0; p < size; ++p) {
            groupOf[p] = static_cast<uint32_t>(random() % groupKeys.size());
            dates[p] = dateValues[random() % dateValues.size()];
        }
        // The sorts move positions only; groupOf and dates stay in place and are looked up by
        // position.
        std::vector<size_t> fast(size);
        std::iota(fast.begin(), fast.end(), size_t{0});
        std::shuffle(fast.begin(), fast.end(), random);
        // Copied after the shuffle: ties keep their starting order, so the two results can only be
        // equal from the same start.
        std::vector<size_t> plain = fast;
        SortByGroupKeys(fast, groupKeys, groupOf, dates);
        SortByGroupKeysPlain(plain, groupKeys, groupOf, dates);
        ASSERT_EQ(fast, plain) << "round " << round;
    }
}

TEST(EventSummary, EveryInsertedTextIsEscaped)
{
    Events f;
    const RecordId source = f.b.Source("Parish {register} \\par");
    const RecordId note = f.b.Note("A note");
    EventRows rows;
    rows.Build(f.store, {});
    const ChronoEntry& voyage = rows.At(0);
    // The rows give out const facts, but the fact itself lives in the non-const store, so writing
    // through the cast is allowed.
    GenFact& fact = const_cast<GenFact&>(*voyage.Fact);
    fact.Place = "Brace } town";
    // The type name is part of the detail text, so it has to be put in front again or the event
    // would lose its type.
    fact.Detail = fact.BuildUserTypeDetail("Voyage {to} \\ York") + "detail \\b";
    f.store.SetSourceId(fact, source);
    f.store.SetNoteId(fact, note);
    const std::string rtf = EventSummaryRtf(f.store, {}, voyage, nullptr, 0);
    EXPECT_NE(rtf.find("Voyage \\{to\\} \\\\ York"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Brace \\} town"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("detail \\\\b"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("[ID 1] Parish \\{register\\} \\\\par"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("[ID 1] A note"), std::string::npos) << rtf;
    // Without place, detail, source and note only the first two lines.
    const std::string naming = EventSummaryRtf(f.store, {}, rows.At(1), nullptr, 0);
    size_t lines = 0;
    for (size_t at = naming.find("\\line"); at != std::string::npos;
         at = naming.find("\\line", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << naming;
}

// Each range is tried at its first and last code, and -1 and 57 lie just outside. Marriage, family
// fact 6, has code 47 and falls between 41 and 55.
TEST(EventRows, EventCodesToGoToKinds)
{
    // Personal fact codes, the family fact codes shifted by 41, the dated names.
    const std::pair<int, int> cases[] = {{-1, NoGoToKind},       {0, PersonFactRecord},
                                         {40, PersonFactRecord}, {41, FamilyFactRecord},
                                         {55, FamilyFactRecord}, {56, NameRecord},
                                         {57, NoGoToKind}};
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(EventGoToKind(code), kind) << code;
}

} // namespace
} // namespace kestrin
