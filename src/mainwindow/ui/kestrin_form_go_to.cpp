// Showing a record that another window names: the record's page and tab come
// up with its row selected, or the list of its kind opens preset to it.

#include "mainwindow/go_to_record.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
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
    if (view.model() == nullptr || view.selectionModel() == nullptr ||
        row >= view.model()->rowCount())
        return;
    view.setFocus();
    if (row < 0)
        return;
    const QModelIndex index = view.model()->index(row, 0);
    view.selectionModel()->select(index,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view.scrollTo(index);
}

int SelectedRow(const QAbstractItemView& view)
{
    if (view.selectionModel() == nullptr)
        return -1;
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// The row of a list whose rows carry their record as Qt::UserRole data
// (the attachment lists); the first row when none does.
int RowOfRecord(const QAbstractItemView& view, const void* record)
{
    const QAbstractItemModel* model = view.model();
    if (model == nullptr)
        return -1;
    const auto key = reinterpret_cast<quintptr>(record);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::UserRole).value<quintptr>() == key)
            return row;
    }
    return 0;
}

} // namespace

template <class Picker> void TKestrinForm::ShowListPreset(RecordId id)
{
    Picker& picker = Windows().Get<Picker>();
    picker.GoToRecord = [this](int kind, const void* record) { return GoToRecord(kind, record); };
    // Use buttons hidden and Cancel captioned "Done" while it is shown.
    picker.ShowAsList(id);
}

void TKestrinForm::BringUpPerson(RecordId personId, QWidget* tab)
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

void TKestrinForm::BringUpFamily(RecordId familyId, QWidget* tab)
{
    database_.SetCurrentFamily(familyId);
    ShowFamilyPage(familyId);
    findChild<QStackedWidget*>(QStringLiteral("PageStack"))->setCurrentWidget(familyPage_);
    tag_ = FamilyPageTag;
    FamilyControl<QTabWidget>("PageControl_Family")->setCurrentWidget(tab);
    UpdateMenuState();
    AddFamilyToHistory(familyId);
}

bool TKestrinForm::GoToRecord(int kind, const void* record)
{
    const GoToDecision decision = DecideGoToRecord(database_.Store(), kind, record);
    if (decision.CommitPages)
        CommitPages();
    switch (decision.Target) {
    case GoToTarget::Nothing:
        break;
    case GoToTarget::PersonPage: {
        const char* tab = decision.Tab == GoToTab::Names         ? "P_NameTabSheet"
                          : decision.Tab == GoToTab::Attachments ? "P_AttachTabSheet"
                                                                 : "P_MainTabSheet";
        BringUpPerson(decision.Id, PersonControl<QWidget>(tab));
        if (decision.Tab == GoToTab::Names) {
            auto* view = PersonControl<QAbstractItemView>("N_NamesListView");
            const auto* names = dynamic_cast<const NamesModel*>(view->model());
            int row = 0;
            for (int i = 0; names != nullptr && i < names->rowCount(); ++i) {
                if (names->Row(i)->Name == decision.Select) {
                    row = i;
                    break;
                }
            }
            SelectRow(*view, row);
        } else if (decision.Tab == GoToTab::Attachments) {
            auto* view = PersonControl<QAbstractItemView>("P_AttachListView");
            SelectRow(*view, RowOfRecord(*view, decision.Select));
        } else if (decision.SetsPersonFactJump) {
            personPage_->SelectFact(static_cast<const GenFact*>(decision.Select));
            state_.JumpPersonFactIndex =
                SelectedRow(*PersonControl<QAbstractItemView>("P_FactsListView"));
        }
        break;
    }
    case GoToTarget::FamilyPage: {
        const bool attachments = decision.Tab == GoToTab::Attachments;
        BringUpFamily(decision.Id,
                      FamilyControl<QWidget>(attachments ? "F_AttachTabSheet" : "F_MainTabSheet"));
        if (attachments) {
            auto* view = FamilyControl<QAbstractItemView>("F_AttachListView");
            SelectRow(*view, RowOfRecord(*view, decision.Select));
        } else if (decision.SetsFamilyFactJump) {
            familyPage_->SelectFact(static_cast<const GenFact*>(decision.Select));
            state_.JumpFamilyFactIndex =
                SelectedRow(*FamilyControl<QAbstractItemView>("F_FactsListView"));
        } else if (kind == ChildLinkRecord) {
            const ChildInfoList& children = familyPage_->Lists().Children;
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (children[i].Link == decision.Select) {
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

void TKestrinForm::RefreshCurrentPage()
{
    // The texts in the store changed under the pages: they are shown again,
    // never committed (that would write the old texts back).
    ShowPersonPage(database_.CurrentPersonId());
    ShowFamilyPage(database_.CurrentFamilyId());
}

} // namespace kestrin
