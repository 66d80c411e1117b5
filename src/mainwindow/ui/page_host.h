#pragma once

// What the command controllers may ask of the main window's pages: commit
// what the user typed, show the pages again, bring up a record, and which
// page is in front. The main window is the one host; tests may stand in.

#include "model/go_to_kinds.h"

#include <functional>

class QObject;

namespace kestrin {

class AttachmentsTab;
struct GenName;
struct PersonPageLists;

class PageHost
{
  public:
    virtual ~PageHost() = default;

    // Both pages write what the user typed back into the store.
    virtual void CommitPages() = 0;
    // One page does, when it shows the record of that id: its fields are
    // never written into another record.
    virtual void CommitPersonPage(RecordId personId) = 0;
    virtual void CommitFamilyPage(RecordId familyId) = 0;
    // The page brought to the front (both committed first) and shown for
    // its current record.
    virtual void ShowPersonPanel() = 0;
    virtual void ShowFamilyPanel() = 0;
    // Both pages shown again for the current records.
    virtual void ReshowPages() = 0;
    // Shows a stored record on its page (both pages committed first); true
    // when it was shown.
    virtual bool GoToRecord(const RecordRef& record) = 0;
    // 1 while the person page is in front, 2 for the family page.
    virtual int PageInFront() const = 0;

    // Makes the record current and shows its page in front on its first
    // tab, with a history entry; the caller has committed the pages. Nothing
    // for a person who is not stored.
    virtual void BringUpPerson(RecordId personId) = 0;
    virtual void BringUpFamily(RecordId familyId) = 0;
    // Makes the person current and shows it on the person page (on its first
    // tab when asked), with a history entry; the caller has committed the
    // pages.
    virtual void GoToPerson(RecordId personId, bool firstTab) = 0;
    // The relatives the person page lists for its person.
    virtual const PersonPageLists& PersonLists() const = 0;
    // The Attachments tab of the family or the person page.
    virtual AttachmentsTab& Attachments(bool family) = 0;
    // The person page's Names tab in front with the name selected (the first
    // row when the name is not listed).
    virtual void SelectPersonName(const GenName* name) = 0;
    // The facts lists lose their selection and the facts a list jumps to are
    // forgotten; after the list, the facts it jumped to are selected.
    virtual void ForgetFactJumps() = 0;
    virtual void SelectJumpedFacts() = 0;

    // One page shown again for the record of an id (0: the empty page),
    // without committing it.
    virtual void ShowPersonPage(RecordId personId) = 0;
    virtual void ShowFamilyPage(RecordId familyId) = 0;
    // The history takes the record just shown, or forgets the records that
    // are gone.
    virtual void AddPersonToHistory(RecordId personId) = 0;
    virtual void AddFamilyToHistory(RecordId familyId) = 0;
    virtual void PurgeHistory() = 0;
    // After an import replaced the open database or appended to it: the
    // first person and family current where asked, and the pages, caption
    // and save commands brought up to date.
    virtual void ShowImportedDatabase(bool replaced, bool firstPerson, bool firstFamily) = 0;
    // The first run's blinking of the add-person buttons ends.
    virtual void StopFirstRunBlink() = 0;
    // The button of that name on either page runs the command while the
    // receiver lives; page buttons without a command say they come later.
    virtual void OnPageButton(const char* name, QObject* receiver,
                              std::function<void()> command) = 0;
};

} // namespace kestrin
