#pragma once

// What showing a record on the main window means (a list window, a browser
// or the search asks for it): which page and tab come up for which person
// or family, which row is to be selected there, or which list is opened
// preset to the record. The window carries the decision out.

#include "model/go_to_kinds.h"
#include "model/records.h"

namespace kestrin {

class RecordStore;

enum class GoToTarget {
    Nothing,          // kind 0, no record, an unknown kind, or a lost owner
    PersonPage,       // Person = the person to bring up
    FamilyPage,       // Family = the family to bring up
    NotesList,        // ListId = the note to preset
    SourcesList,      // ListId = the source
    RepositoriesList, // ListId = the repository
};

enum class GoToTab {
    Main,        // the Person or Family tab
    Names,       // the person page's Names tab
    Attachments, // either page's Attachments tab
};

struct GoToDecision
{
    bool Result = false;
    // The pages are committed before anything else (every call with a kind
    // and a record, also when the owner turns out to be gone).
    bool CommitPages = false;
    GoToTarget Target = GoToTarget::Nothing;
    GoToTab Tab = GoToTab::Main;
    RecordId Id = 0;
    // The row's record to select on the tab (a name, fact, attachment or
    // child link), or empty for none.
    RecordRef Select;
    // The selected fact row goes into the jump index of its page.
    bool SetsPersonFactJump = false;
    bool SetsFamilyFactJump = false;
};

GoToDecision DecideGoToRecord(const RecordStore& store, const RecordRef& record);

} // namespace kestrin
