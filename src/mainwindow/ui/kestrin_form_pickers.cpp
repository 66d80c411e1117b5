// The lists of notes, sources, repositories and places opened from the menus
// and the tool bar in list mode, the place merge and the events list;
// afterwards the pages show any changed texts.

#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/window_factory.h"
#include "pickers/ui/merge_place_dlg.h"
#include "pickers/ui/pick_list_of_events_dlg.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_places_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"

namespace kestrin {

// Fills CommandWindowSlots with functions that commit the pages and then open a picker, the place
// merge or the events list. The notes, sources and repositories lists share this template, which
// gives the picker its way to a record before showing it and refreshes the current page
// afterwards. The slots capture the form, so they must not be called after it is gone.
template <class Picker> void TKestrinForm::ShowEvidenceList(RecordId presetId)
{
    CommitPages();
    Picker& picker = windows_->Get<Picker>();
    picker.GoToRecord = [this](const RecordRef& record) { return GoToRecord(record); };
    picker.ShowAsList(presetId);
    RefreshCurrentPage();
}

void TKestrinForm::RegisterPickerWindows()
{
    CommandWindowSlots.NotesList = [this] { ShowEvidenceList<TPickListOfNotesDlg>(0); };
    CommandWindowSlots.SourcesList = [this] { ShowEvidenceList<TPickListOfSourcesDlg>(0); };
    CommandWindowSlots.RepositoriesList = [this] { ShowEvidenceList<TPickRepositoriesDlg>(0); };
    CommandWindowSlots.PlacesList = [this] {
        CommitPages();
        TPickListOfPlacesDlg& picker = windows_->Get<TPickListOfPlacesDlg>();
        picker.GoToRecord = [this](const RecordRef& record) { return GoToRecord(record); };
        picker.ShowAsList();
    };
    CommandWindowSlots.MergePlaces = [this] {
        CommitPages();
        TSimpleProgressDlg progress(this);
        TMergePlaceDlg& merge = windows_->Get<TMergePlaceDlg>();
        // The progress window lives only as long as this call, while the merge dialog is kept for
        // later use. The pointer is therefore cleared after exec, or the next use would find it
        // dangling.
        merge.GroupingProgress = &progress;
        merge.exec();
        merge.GroupingProgress = nullptr;
        RefreshCurrentPage();
    };
    CommandWindowSlots.EventsList = [this] {
        CommitPages();
        TPickListOfEventsDlg& picker = windows_->Get<TPickListOfEventsDlg>();
        RecordChoice choice;
        // The record is handed on even when the dialog is cancelled, so the caller has to test Ok
        // before using it.
        choice.Ok = picker.exec() == QDialog::Accepted;
        choice.Record = picker.SelectedRecord;
        return choice;
    };
}

} // namespace kestrin
