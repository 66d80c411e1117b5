// The items that wait for their commands' windows (the controllers' tables
// name the windows), and what the list commands ask of the pages: a name or
// the facts a list jumped to selected.

#include "dialogs/ui/soundex_dlg.h"
#include "mainwindow/command_followups.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
#include "model/go_to_kinds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>

namespace kestrin {

namespace {

// Selects a row of a page's list, scrolled into view, and focuses the list
// when its tab is the one shown.
void SelectListRow(QAbstractItemView* view, int row, bool focus)
{
    if (view->model() == nullptr || view->model()->rowCount() == 0)
        return;
    if (focus)
        view->setFocus();
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->select(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->scrollTo(index);
}

} // namespace

void TKestrinForm::RegisterCommandWindows()
{
    CommandWindowSlots.SoundexCalculator = [this](const std::string& surname) {
        auto& soundex = Windows().Get<TSoundexDlg>();
        soundex.Surname = surname;
        soundex.exec();
    };
}

void TKestrinForm::ApplyCommandWindows()
{
    static const char* const WaitsForWindow = "waitsForWindow";
    const QAction* queryBlood = ActionNamed(QStringLiteral("QueryBloodToolButton"));
    for (const WindowWait& wait : windowWaits_) {
        QAction* action = wait.Action;
        if (!wait.Registered(CommandWindowSlots)) {
            action->setEnabled(false);
            action->setProperty(WaitsForWindow, true);
        } else if (action->property(WaitsForWindow).toBool()) {
            action->setProperty(WaitsForWindow, false);
            // Their enable rule, or the person page for the blood
            // relationship button, sets them by the open database.
            if (!wait.Ruled && action != queryBlood)
                action->setEnabled(true);
        }
    }
}

// The texts in the store changed under the pages: they are shown again,
// never committed (that would write the old texts back).
void TKestrinForm::ReshowPages()
{
    ShowPersonPage(database_.CurrentPersonId());
    ShowFamilyPage(database_.CurrentFamilyId());
}

void TKestrinForm::SelectPersonName(const GenName* name)
{
    auto* tabs = PersonControl<QTabWidget>("PageControl_Personal");
    tabs->setCurrentWidget(PersonControl<QWidget>("P_NameTabSheet"));
    auto* view = PersonControl<QTableView>("N_NamesListView");
    int row = 0;
    if (const auto* names = dynamic_cast<const NamesModel*>(view->model())) {
        for (int i = 0; i < names->rowCount(); ++i) {
            if (names->Row(i)->Name == name) {
                row = i;
                break;
            }
        }
    }
    SelectListRow(view, row, true);
}

void TKestrinForm::ForgetFactJumps()
{
    state_.JumpPersonFactIndex = -1;
    state_.JumpFamilyFactIndex = -1;
    for (QAbstractItemView* view : {PersonControl<QAbstractItemView>("P_FactsListView"),
                                    FamilyControl<QAbstractItemView>("F_FactsListView")}) {
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    }
}

void TKestrinForm::SelectJumpedFacts()
{
    const FactRowJump jump =
        PlacesJumpRows(state_.JumpPersonFactIndex, state_.JumpFamilyFactIndex, tag_);
    if (jump.PersonRow >= 0)
        SelectListRow(PersonControl<QAbstractItemView>("P_FactsListView"), jump.PersonRow, false);
    if (jump.FamilyRow >= 0)
        SelectListRow(FamilyControl<QAbstractItemView>("F_FactsListView"), jump.FamilyRow, false);
}

} // namespace kestrin
