// The fact editor opened from the facts lists of the two pages.

#include "dialogs/ui/fact_edit_dlg.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/message_box.h"

namespace kestrin {

namespace {

// Shows the fact editor on a copy of the fact; true after OK. A stored fact
// is written back by the editor itself.
bool EditFact(TFactEditDlg& editor, const GenFact& fact, const GenFact* stored)
{
    // The editor works on its own copy. The second pointer tells it which stored fact to write
    // back to, and null marks a new one, which the caller stores.
    editor.Edited = fact;
    editor.Stored = stored;
    return editor.exec() == QDialog::Accepted;
}

// Stores a new fact the editor accepted; null when it could not be stored.
const GenFact* InsertNewFact(Database& database, const GenFact& fact)
{
    EditScope scope(database);
    return scope.Store().InsertFact(fact);
}

} // namespace

void TKestrinForm::P_NewFactSpeedButtonClick()
{
    const RecordId personId = database_.CurrentPersonId();
    // The current id may be 0 or no longer in the store, and a fact must not be attached to a
    // missing person.
    if (personId == 0 || FindPersonById(database_.Store().People, personId) == nullptr)
        return;
    GenFact fact;
    fact.ReferenceID = personId;
    fact.Flags = 0;
    // What is typed on the page is committed before the dialog opens, as the facts list is filled
    // again afterwards.
    CommitPersonPage(personId);
    TFactEditDlg& editor = Windows().Get<TFactEditDlg>();
    if (!EditFact(editor, fact, nullptr))
        return;
    // Owner and kind are set again after the dialog, whatever it left in them. The mask clears the
    // family bit only and keeps the other flags.
    editor.Edited.ReferenceID = personId;
    editor.Edited.Flags = static_cast<uint16_t>(editor.Edited.Flags & ~GenFact::FamilyFactFlag);
    const GenFact* added = InsertNewFact(database_, editor.Edited);
    if (added == nullptr)
        ReportModuleError("KestrinForm", 1, 1);
    personPage_->FillPersonFactsList(personId);
    personPage_->SelectFact(added);
}

void TKestrinForm::P_EditFactSpeedButtonClick()
{
    const GenFact* fact = personPage_->SelectedFact();
    if (fact == nullptr)
        return;
    const GenFact copy = *fact;
    CommitPersonPage(database_.CurrentPersonId());
    // The answer is not needed: the list is filled again after Cancel too, and the same fact is
    // selected. The pointer is used once more for that, so the fact has to stay at its address
    // while it is edited.
    EditFact(Windows().Get<TFactEditDlg>(), copy, fact);
    personPage_->FillPersonFactsList(database_.CurrentPersonId());
    personPage_->SelectFact(fact);
}

void TKestrinForm::F_NewFactSpeedButtonClick()
{
    const RecordId familyId = database_.CurrentFamilyId();
    if (familyId == 0 || FindFamilyById(database_.Store().Families, familyId) == nullptr)
        return;
    GenFact fact;
    fact.ReferenceID = familyId;
    fact.Flags = GenFact::FamilyFactFlag;
    CommitFamilyPage(familyId);
    TFactEditDlg& editor = Windows().Get<TFactEditDlg>();
    if (!EditFact(editor, fact, nullptr))
        return;
    editor.Edited.ReferenceID = familyId;
    // The family bit is what marks ReferenceID as a family's id, so it is put back before the fact
    // is stored.
    editor.Edited.Flags |= GenFact::FamilyFactFlag;
    const GenFact* added = InsertNewFact(database_, editor.Edited);
    if (added == nullptr)
        ReportModuleError("KestrinForm", 2, 1);
    // Here the whole page is shown again, where the person page fills only its facts list.
    ShowFamilyPage(familyId);
    familyPage_->SelectFact(added);
}

void TKestrinForm::F_EditFactSpeedButtonClick()
{
    const GenFact* fact = familyPage_->SelectedFact();
    if (fact == nullptr)
        return;
    GenFact copy = *fact;
    // The bit is set on the copy, so the editor gets a family fact even if the stored one lacks
    // it.
    copy.Flags |= GenFact::FamilyFactFlag;
    CommitFamilyPage(database_.CurrentFamilyId());
    EditFact(Windows().Get<TFactEditDlg>(), copy, fact);
    ShowFamilyPage(database_.CurrentFamilyId());
    familyPage_->SelectFact(fact);
}

} // namespace kestrin
