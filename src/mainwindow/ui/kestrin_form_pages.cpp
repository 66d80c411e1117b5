// The person and family pages of the main window as far as this version
// shows them: which record is current, by name in the page's status bar.
// The pages' own controls are filled here as they are built.

#include "mainwindow/ui/kestrin_form.h"

#include "ui_kestrin_form.h"

#include "model/display_names.h"

namespace kestrin {

void TKestrinForm::ShowPersonPage(RecordId personId)
{
    const RecordStore& store = database_.Store();
    state_.ShowEmptyMark = store.People.empty();
    ResetListSortState(state_);
    const bool found = personId != 0 && store.People.Contains(personId);
    ui_->PersonalStatusBar->showMessage(
        found ? QString::fromStdString(GetPersonName(&store.Names, personId)) : QString());
}

void TKestrinForm::ShowFamilyPage(RecordId familyId)
{
    const RecordStore& store = database_.Store();
    state_.ShowEmptyMark = store.People.empty();
    ResetListSortState(state_);
    const bool found = familyId != 0 && store.Families.Contains(familyId);
    ui_->FamilyStatusBar->showMessage(
        found ? QString::fromStdString(FormatFamilyName(store, familyId, 0, 0)) : QString());
}

void TKestrinForm::CommitPersonPage(RecordId) {}

void TKestrinForm::CommitFamilyPage(RecordId) {}

void TKestrinForm::AddPersonAttachmentFile(const std::filesystem::path&, RecordId) {}

void TKestrinForm::AddFamilyAttachmentFile(const std::filesystem::path&, RecordId) {}

} // namespace kestrin
