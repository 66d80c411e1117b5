// Showing a record that another window names: the record's page and tab come
// up with its row selected, or the list of its kind opens preset to it. Also
// the other ways the controllers bring up a record, and the history they add to.

#include "mainwindow/go_to_record.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/attachments_tab.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QTabWidget>

namespace kestrin {

namespace {

// Selects the row, scrolls it into view and focuses the list.
void SelectRow(QAbstractItemView& view, int row)
{
    // A row past the end leaves the view untouched, without even focusing it, while a negative row
    // focuses the list and selects nothing. With three rows, 3 returns here and -1 returns below.
    if (view.model() == nullptr || view.selectionModel() == nullptr ||
        row >= view.model()->rowCount())
        return;
    view.setFocus();
    if (row < 0)
        return;
    const QModelIndex index = view.model()->index(row, 0);
    view.selectionModel()->select(index,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current row, where the keyboard continues from, without disturbing the
    // selection just made.
    view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view.scrollTo(index);
}

// The main window's form is included by one file only; the page stack is
// found by its name.
QStackedWidget* PageStackOf(QWidget* form)
{
    return form->findChild<QStackedWidget*>(QStringLiteral("PageStack"));
}

// Gives a row just when exactly one is selected; none or several give -1.
int SelectedRow(const QAbstractItemView& view)
{
    if (view.selectionModel() == nullptr)
        return -1;
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

} // namespace

template <class Picker> void TKestrinForm::ShowListPreset(RecordId id)
{
    Picker& picker = Windows().Get<Picker>();
    // A record picked inside the list comes back through GoToRecord, so one list can lead on to a
    // page or to another list.
    picker.GoToRecord = [this](const RecordRef& record) { return GoToRecord(record); };
    // Use buttons hidden and Cancel captioned "Done" while it is shown.
    picker.ShowAsList(id);
}

// Pending edits have to be committed before this call, because CommitPages writes to the current
// ids and the first step here changes the person. GoToRecord does so when its decision asks for
// it.
void TKestrinForm::JumpToPerson(RecordId personId, QWidget* tab)
{
    database_.SetCurrentPerson(personId);
    // The page shows the person before a change of tab commits it.
    ShowPersonPage(personId);
    findChild<QStackedWidget*>(QStringLiteral("PageStack"))->setCurrentWidget(personPage_);
    tag_ = PersonPageTag;
    PersonControl<QTabWidget>("PageControl_Personal")->setCurrentWidget(tab);
    UpdateMenuState();
    AddPersonToHistory(personId);
}

// Follows the same order as JumpToPerson: current record, page contents, page in front, then tab,
// with the history entry last.
void TKestrinForm::JumpToFamily(RecordId familyId, QWidget* tab)
{
    database_.SetCurrentFamily(familyId);
    ShowFamilyPage(familyId);
    findChild<QStackedWidget*>(QStringLiteral("PageStack"))->setCurrentWidget(familyPage_);
    tag_ = FamilyPageTag;
    FamilyControl<QTabWidget>("PageControl_Family")->setCurrentWidget(tab);
    UpdateMenuState();
    AddFamilyToHistory(familyId);
}

// DecideGoToRecord works out the target from the store before anything on screen changes; the rest
// carries that decision out. The result comes from the decision, so it does not report whether a
// row was found and selected.
bool TKestrinForm::GoToRecord(const RecordRef& record)
{
    const GoToDecision decision = DecideGoToRecord(database_.Store(), record);
    if (decision.CommitPages)
        CommitPages();
    switch (decision.Target) {
    case GoToTarget::Nothing:
        break;
    case GoToTarget::PersonPage: {
        // Any tab other than names or attachments leads to the main tab.
        const char* tab = decision.Tab == GoToTab::Names         ? "P_NameTabSheet"
                          : decision.Tab == GoToTab::Attachments ? "P_AttachTabSheet"
                                                                 : "P_MainTabSheet";
        JumpToPerson(decision.Id, PersonControl<QWidget>(tab));
        if (decision.Tab == GoToTab::Names) {
            auto* view = PersonControl<QAbstractItemView>("N_NamesListView");
            const auto* names = dynamic_cast<const NamesModel*>(view->model());
            // Stays 0 when the name is not found or the model is of another type, so the first row
            // is selected as a fallback. A match in the third row gives 2.
            int row = 0;
            for (int i = 0; names != nullptr && i < names->rowCount(); ++i) {
                if (names->Row(i)->Name == decision.Select.As<GenName>()) {
                    row = i;
                    break;
                }
            }
            SelectRow(*view, row);
        } else if (decision.Tab == GoToTab::Attachments) {
            personAttachments_->Select(decision.Select.As<GenAttach>());
            PersonControl<QWidget>("P_AttachListView")->setFocus();
        } else if (decision.SetsPersonFactJump) {
            personPage_->SelectFact(decision.Select.As<GenFact>());
            // Read back from the list after SelectFact, so the stored index is the row really
            // selected, or -1 if there is not exactly one.
            state_.JumpPersonFactIndex =
                SelectedRow(*PersonControl<QAbstractItemView>("P_FactsListView"));
        }
        break;
    }
    case GoToTarget::FamilyPage: {
        // For a family there are just two tabs to choose from: attachments, or the main tab for
        // everything else.
        const bool attachments = decision.Tab == GoToTab::Attachments;
        JumpToFamily(decision.Id,
                     FamilyControl<QWidget>(attachments ? "F_AttachTabSheet" : "F_MainTabSheet"));
        if (attachments) {
            familyAttachments_->Select(decision.Select.As<GenAttach>());
            FamilyControl<QWidget>("F_AttachListView")->setFocus();
        } else if (decision.SetsFamilyFactJump) {
            familyPage_->SelectFact(decision.Select.As<GenFact>());
            state_.JumpFamilyFactIndex =
                SelectedRow(*FamilyControl<QAbstractItemView>("F_FactsListView"));
        } else if (record.Kind() == ChildLinkRecord) {
            // The position in Children is used directly as the row of the list view, so both have
            // to keep the same order. Without a match nothing is selected here, unlike names,
            // which fall back to the first row.
            const ChildInfoList& children = familyPage_->Lists().Children;
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (children[i].Link == decision.Select.As<GenChild>()) {
                    SelectRow(*FamilyControl<QAbstractItemView>("F_ChildListView"),
                              static_cast<int>(i));
                    break;
                }
            }
        }
        break;
    }
    case GoToTarget::NotesList:
        ShowListPreset<TPickListOfNotesDlg>(decision.Id);
        break;
    case GoToTarget::SourcesList:
        ShowListPreset<TPickListOfSourcesDlg>(decision.Id);
        break;
    case GoToTarget::RepositoriesList:
        ShowListPreset<TPickRepositoriesDlg>(decision.Id);
        break;
    }
    return decision.Result;
}

void TKestrinForm::BringUpPerson(RecordId personId)
{
    // An unknown id leaves the page, the current person and the history as they were.
    if (FindPersonById(database_.Store().People, personId) == nullptr)
        return;
    database_.SetCurrentPerson(personId);
    PageStackOf(this)->setCurrentWidget(personPage_);
    PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
    tag_ = PersonPageTag;
    UpdateMenuState();
    ShowPersonPage(personId);
    AddPersonToHistory(personId);
}

// Unlike BringUpPerson, this does not look the id up first, so the caller has to pass a family
// that exists.
void TKestrinForm::BringUpFamily(RecordId familyId)
{
    database_.SetCurrentFamily(familyId);
    PageStackOf(this)->setCurrentWidget(familyPage_);
    FamilyControl<QTabWidget>("PageControl_Family")->setCurrentIndex(0);
    tag_ = FamilyPageTag;
    UpdateMenuState();
    ShowFamilyPage(familyId);
    AddFamilyToHistory(familyId);
}

// Changes the person without bringing the person page to the front or updating the menu state.
void TKestrinForm::GoToPerson(RecordId personId, bool firstTab)
{
    // The tab is changed while the old person is still current, because a change of tab commits
    // the page and its contents still belong to that person.
    if (firstTab)
        PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
    database_.SetCurrentPerson(personId);
    ShowPersonPage(personId);
    AddPersonToHistory(personId);
}

// Hands out the page's own lists by reference, so a caller that needs them unchanged across a
// later refill has to copy them.
const PersonPageLists& TKestrinForm::PersonLists() const
{
    return personPage_->Lists();
}

void TKestrinForm::AddPersonToHistory(RecordId personId)
{
    history_->AddPersonToHistory(personId);
}

void TKestrinForm::AddFamilyToHistory(RecordId familyId)
{
    history_->AddFamilyToHistory(familyId);
}

void TKestrinForm::PurgeHistory()
{
    history_->PurgeHistory();
}

} // namespace kestrin
