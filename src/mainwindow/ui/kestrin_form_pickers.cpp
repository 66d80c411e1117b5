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

#include <QAction>

namespace kestrin {

template <class Picker> void TKestrinForm::ShowEvidenceList(RecordId presetId)
{
    CommitPages();
    Picker& picker = windows_->Get<Picker>();
    picker.GoToRecord = [this](int kind, const void* record) { return GoToRecord(kind, record); };
    picker.ShowAsList(presetId);
    RefreshCurrentPage();
}

void TKestrinForm::ConnectPickers(std::set<QAction*>& wired)
{
    const auto on = [&](const char* name, auto handler) {
        if (QAction* action = ActionNamed(name)) {
            connect(action, &QAction::triggered, this, handler);
            wired.insert(action);
        }
    };
    const auto notes = [this] { ShowEvidenceList<TPickListOfNotesDlg>(0); };
    const auto sources = [this] { ShowEvidenceList<TPickListOfSourcesDlg>(0); };
    const auto repositories = [this] { ShowEvidenceList<TPickRepositoriesDlg>(0); };
    const auto places = [this] {
        CommitPages();
        TPickListOfPlacesDlg& picker = windows_->Get<TPickListOfPlacesDlg>();
        picker.GoToRecord = [this](int kind, const void* record) {
            return GoToRecord(kind, record);
        };
        picker.ShowAsList();
        RefreshCurrentPage();
    };
    const auto mergePlaces = [this] {
        CommitPages();
        TSimpleProgressDlg progress(this);
        TMergePlaceDlg& merge = windows_->Get<TMergePlaceDlg>();
        merge.GroupingProgress = &progress;
        merge.exec();
        merge.GroupingProgress = nullptr;
        RefreshCurrentPage();
    };
    const auto events = [this] {
        CommitPages();
        TPickListOfEventsDlg& picker = windows_->Get<TPickListOfEventsDlg>();
        if (picker.exec() == QDialog::Accepted && picker.SelectedKind() != 0)
            GoToRecord(picker.SelectedKind(), picker.SelectedRecord);
    };
    on("DisplayListofPlaces", places);
    on("PlacesToolButton", places);
    on("MergePlaces1", mergePlaces);
    on("EventsList1", events);
    on("DisplayListofNotes", notes);
    on("NotesToolButton", notes);
    on("DisplayListofSources", sources);
    on("SourcesToolButton", sources);
    on("DisplayListofRepositories", repositories);
    on("RepositoriesToolButton", repositories);
}

} // namespace kestrin
