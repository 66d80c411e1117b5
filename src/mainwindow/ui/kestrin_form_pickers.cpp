// The lists of notes, sources and repositories opened from the menus and the
// tool bar, in list mode; afterwards the pages show any changed texts.

#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/window_factory.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"

namespace kestrin {

template <class Picker> void TKestrinForm::ShowEvidenceList(RecordId presetId)
{
    CommitPages();
    Picker& picker = windows_->Get<Picker>();
    picker.GoToRecord = [this](int kind, const void* record) { return GoToRecord(kind, record); };
    picker.ShowAsList(presetId);
    RefreshCurrentPage();
}

void TKestrinForm::RegisterPickerWindows()
{
    CommandWindowSlots.NotesList = [this] { ShowEvidenceList<TPickListOfNotesDlg>(0); };
    CommandWindowSlots.SourcesList = [this] { ShowEvidenceList<TPickListOfSourcesDlg>(0); };
    CommandWindowSlots.RepositoriesList = [this] { ShowEvidenceList<TPickRepositoriesDlg>(0); };
}

} // namespace kestrin
