/*
 * Drives NavigationHistory, a list of entries such as P12 or F3 with an index to the current one,
 * through scripts of steps. The history does not know which records exist; the caller passes a
 * predicate to the calls that need it. Adding a different record after a step back drops the newer
 * entries, and the index is -1 when no entry is current. Further tests cover the limit on entries,
 * the control states and the entries' text form, whose letters do not follow the translation.
 */
#include "mainwindow/navigation_history.h"

#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// A history driven by a script of operations; the records that exist are a
// set of entries.
struct Op
{
    // The order matters: Script recognises the steps that show an entry by the range from Back to
    // ShiftForward, so these four must stay together.
    enum Kind {
        Person,
        Family,
        Back,
        ShiftBack,
        Forward,
        ShiftForward,
        Purge,
        Start,
        Clear,
        Empty
    };
    Kind What;
    RecordId Id = 0;             // Person, Family, Start
    std::string Shown = "";      // expected entry shown by a step ("" none)
    std::string ClearEntry = ""; // Clear: the shown page's entry
};

struct Case
{
    const char* Name;
    std::set<std::string> Existing;
    std::vector<Op> Ops;
    std::vector<std::string> Entries;
    int32_t Index;
};

// Names the case in the test's name rather than its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.Name;
}

class History : public ::testing::TestWithParam<Case>
{
};

TEST_P(History, Script)
{
    const Case& c = GetParam();
    NavigationHistory history;
    std::set<std::string> existing = c.Existing;
    // Builds the same text as an entry, a letter and the id, and looks it up in the case's set.
    // The set is captured by reference and has to outlive the predicate.
    const EntryExists exists = [&existing](const RecordEntry& e) {
        return existing.count((e.Type == RecordEntry::Kind::Person ? "P" : "F") +
                              std::to_string(e.Id)) != 0;
    };
    for (const Op& op : c.Ops) {
        // Starts empty for each step, so a step that finds nothing matches the expected empty
        // text.
        std::optional<std::string> shown;
        switch (op.What) {
        case Op::Person:
            history.AddPersonToHistory(op.Id);
            break;
        case Op::Family:
            history.AddFamilyToHistory(op.Id);
            break;
        case Op::Back:
            shown = history.Back(false, exists);
            break;
        case Op::ShiftBack:
            shown = history.Back(true, exists);
            break;
        case Op::Forward:
            shown = history.Forward(false, exists);
            break;
        case Op::ShiftForward:
            shown = history.Forward(true, exists);
            break;
        case Op::Purge:
            history.PurgeHistory(exists);
            break;
        case Op::Start:
            history.StartHistory(op.Id, exists);
            break;
        case Op::Clear:
            history.ClearHistory(op.ClearEntry, exists);
            break;
        case Op::Empty:
            history.EmptyHistory();
            break;
        }
        if (op.What >= Op::Back && op.What <= Op::ShiftForward) {
            EXPECT_EQ(shown.value_or(""), op.Shown) << c.Name;
        }
    }
    EXPECT_EQ(history.Entries(), c.Entries) << c.Name;
    EXPECT_EQ(history.Index(), c.Index) << c.Name;
}

const std::set<std::string> All = {"P1", "P2", "P3", "P4", "F1", "F2"};

// In the purge to -1, P1 and P2 are gone: Back finds nothing but has already left P3, so removing
// the older entries takes the index to -1 and not to P3 at 0. In the other purge the index 2 on P3
// becomes 1 when P2 goes. Clearing keeps the entry it is given, F2, though the script never added
// it, and P0 leaves nothing because no such record exists. Starting empties the history even if
// the person is missing.
INSTANTIATE_TEST_SUITE_P(
    Operations, History,
    ::testing::Values(
        Case{"same record twice", All, {{Op::Person, 1}, {Op::Person, 1}}, {"P1"}, 0},
        Case{"id 0 adds nothing", All, {{Op::Person, 0}, {Op::Family, 0}}, {}, -1},
        Case{"new entry after stepping back drops the newer ones",
             All,
             {{Op::Person, 1},
              {Op::Person, 2},
              {Op::Family, 1},
              {Op::Back, 0, "P2"},
              {Op::Back, 0, "P1"},
              {Op::Family, 2}},
             {"P1", "F2"},
             1},
        Case{"showing the stepped-to record adds nothing",
             All,
             {{Op::Person, 1}, {Op::Person, 2}, {Op::Back, 0, "P1"}, {Op::Person, 1}},
             {"P1", "P2"},
             0},
        Case{"shift-back and shift-forward go to the ends",
             All,
             {{Op::Person, 1},
              {Op::Person, 2},
              {Op::Person, 3},
              {Op::ShiftBack, 0, "P1"},
              {Op::ShiftForward, 0, "P3"},
              {Op::Forward, 0, ""}},
             {"P1", "P2", "P3"},
             2},
        Case{"shift-back onto a gone record shows nothing and stays there",
             {"P2", "P3"},
             {{Op::Person, 1}, {Op::Person, 2}, {Op::Person, 3}, {Op::ShiftBack, 0, ""}},
             {"P1", "P2", "P3"},
             0},
        Case{"back skips gone records and entries of neither letter",
             {"P1", "P3"},
             {{Op::Person, 1},
              {Op::Person, 2},
              {Op::Person, 3},
              {Op::Back, 0, "P1"},
              {Op::Forward, 0, "P3"}},
             {"P1", "P2", "P3"},
             2},
        Case{"purge moves the index down, to -1 at last",
             {"P3"},
             {{Op::Person, 1}, {Op::Person, 2}, {Op::Person, 3}, {Op::Back, 0, ""}, {Op::Purge}},
             {"P3"},
             -1},
        Case{"purge keeps the index on a kept entry",
             {"P1", "P3"},
             {{Op::Person, 1}, {Op::Person, 2}, {Op::Person, 3}, {Op::Purge}},
             {"P1", "P3"},
             1},
        Case{"clear history keeps the shown family",
             All,
             {{Op::Person, 1}, {Op::Family, 1}, {Op::Person, 2}, {Op::Clear, 0, "", "F2"}},
             {"F2"},
             0},
        Case{"clear history on an empty page leaves nothing",
             All,
             {{Op::Person, 1}, {Op::Clear, 0, "", "P0"}},
             {},
             -1},
        Case{"start with a missing person", All, {{Op::Person, 1}, {Op::Start, 9}}, {}, -1},
        Case{"start", All, {{Op::Person, 1}, {Op::Person, 2}, {Op::Start, 3}}, {"P3"}, 0},
        Case{"empty", All, {{Op::Person, 1}, {Op::Empty}}, {}, -1}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(History, KeepsFiftyEntries)
{
    NavigationHistory history;
    // One more than the limit, so P1 is pushed out at the front and the index stays on the newest
    // entry, 50 - 1 = 49.
    for (RecordId id = 1; id <= 51; ++id)
        history.AddPersonToHistory(id);
    // Ends the test on a wrong size, because front and back must not be called on an empty list.
    ASSERT_EQ(history.Entries().size(), NavigationHistory::MaxEntries);
    EXPECT_EQ(history.Entries().front(), "P2");
    EXPECT_EQ(history.Entries().back(), "P51");
    EXPECT_EQ(history.Index(), 49);
}

TEST(History, StartSetsTheHomePersonAndControlsFollow)
{
    NavigationHistory history;
    const EntryExists exists = [](const RecordEntry& e) { return e.Id == 5; };
    // The answer is the person's id if the record exists, and 0 if it is missing or the id itself
    // is 0.
    EXPECT_EQ(history.StartHistory(5, exists), RecordId{5});
    EXPECT_EQ(history.StartHistory(6, exists), RecordId{0});
    EXPECT_EQ(history.StartHistory(0, exists), RecordId{0});
    EXPECT_EQ(history.Controls(false, 5), NavigationControls{});

    history.AddPersonToHistory(1);
    history.AddPersonToHistory(2);
    // On the newer of two entries back is possible and forward is not; after the step back below
    // it is the reverse. The third value is on with the id 5 and off with 0.
    EXPECT_EQ(history.Controls(true, 5), (NavigationControls{true, false, true, true}));
    history.Back(false, [](const RecordEntry&) { return true; });
    EXPECT_EQ(history.Controls(true, 0), (NavigationControls{false, true, false, true}));
}

// The letters inside entries are fixed; only the displayed letter follows
// the translation, so persons and families never mix.
TEST(RecordEntries, FixedLettersTranslatedDisplay)
{
    EXPECT_EQ(PersonEntry(12), "P12");
    EXPECT_EQ(FamilyEntry(3), "F3");
    EXPECT_EQ(ReadRecordEntry("P12"), (RecordEntry{RecordEntry::Kind::Person, 12}));
    EXPECT_EQ(ReadRecordEntry("F3"), (RecordEntry{RecordEntry::Kind::Family, 3}));
    // The letter alone decides the kind; a number that cannot be read becomes 0, an id that the
    // history does not add.
    EXPECT_EQ(ReadRecordEntry("Fx"), (RecordEntry{RecordEntry::Kind::Family, 0}));
    EXPECT_EQ(ReadRecordEntry("Q3").Type, RecordEntry::Kind::Other);
    EXPECT_EQ(ReadRecordEntry("").Type, RecordEntry::Kind::Other);

    // Both words begin with P, so a family is displayed as P3. The stored entry stays F3; if it
    // were built from the displayed letter, it would read back as a person.
    SetGeneralStr("STR_PERSONABBREV", "Persona");
    SetGeneralStr("STR_FAMILYABBREV", "Pareja");
    EXPECT_EQ(DisplayedEntry("P12"), "P12");
    EXPECT_EQ(DisplayedEntry("F3"), "P3");
    EXPECT_EQ(ReadRecordEntry(FamilyEntry(3)).Type, RecordEntry::Kind::Family);
    // The words set above live in tables outside this test and would otherwise reach the tests
    // that run after it.
    ResetTextTables();
}

} // namespace
} // namespace kestrin
