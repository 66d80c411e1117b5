#pragma once

// The kinds of record a window can ask the main window to show, and the
// callback through which it asks. The record is the stored record itself
// (a GenName, GenFact, GenNote, ... of the open database's store).

#include <functional>

namespace kestrin {

enum GoToKind : int {
    NoGoToKind = 0,
    NameRecord = 1,
    PersonFactRecord = 2,
    FamilyFactRecord = 3,
    NoteRecord = 4,
    SourceRecord = 5,
    PersonAttachRecord = 6,
    FamilyAttachRecord = 7,
    PersonRecord = 8,
    FamilyRecord = 9,
    ChildLinkRecord = 10,
    RepositoryRecord = 11,
};

// Shows a record on the main window; true when it was shown, false for a
// null record or one whose owner is no longer stored.
using GoToRecordHook = std::function<bool(int kind, const void* record)>;

} // namespace kestrin
