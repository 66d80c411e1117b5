// The person page's facts, names and timeline lists, and what both facts
// lists share: the drag that reorders them and the copy and paste of facts.

#include "dialogs/name_edit_logic.h"
#include "dialogs/ui/name_edit_dlg.h"
#include "mainwindow/page_list_commands.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace kestrin {

namespace {

// Wires the fact, name and timeline controls to their handlers in ConnectPersonLists, which also
// builds one context menu for each facts list. A handler reads the page's selection, asks or
// commits where needed, changes the database and then refills the list, selecting the record again
// where there is one. The two facts lists share their menu code and differ by a tag, 1 for the
// person and 2 for the family. The tag picks the menu, the page and the copied fact kept in
// state_.
constexpr int PersonFactsTag = 1;
constexpr int FamilyFactsTag = 2;

} // namespace

// Call this once for a form. A second call would build further menus and connect the signals
// again, so one double click on a name would run the edit handler twice.
void TKestrinForm::ConnectPersonLists()
{
    auto* personFacts = PersonControl<FactsListView>("P_FactsListView");
    auto* familyFacts = FamilyControl<FactsListView>("F_FactsListView");
    OnPersonClick("P_DeleteFactSpeedButton", &TKestrinForm::P_DeleteFactSpeedButtonClick);
    OnPersonClick("N_NewSpeedButton", &TKestrinForm::N_NewSpeedButtonClick);
    OnPersonClick("N_EditSpeedButton", &TKestrinForm::N_EditSpeedButtonClick);
    OnPersonClick("N_DeleteSpeedButton", &TKestrinForm::N_DeleteSpeedButtonClick);
    // The signal's model index is dropped: the handler works on the page's selected name, exactly
    // as it does for the Edit button.
    connect(PersonControl<QAbstractItemView>("N_NamesListView"), &QAbstractItemView::doubleClicked,
            this, &TKestrinForm::N_EditSpeedButtonClick);
    connect(PersonControl<QAbstractItemView>("P_TimelineListView"),
            &QAbstractItemView::doubleClicked, this, &TKestrinForm::P_TimelineListViewDblClick);
    connect(personFacts, &FactsListView::DragEnded, this, &TKestrinForm::P_FactsListViewEndDrag);
    connect(familyFacts, &FactsListView::DragEnded, this, &TKestrinForm::F_FactsListViewEndDrag);

    const std::pair<FactsListView*, int> lists[] = {{personFacts, PersonFactsTag},
                                                    {familyFacts, FamilyFactsTag}};
    for (const auto& [list, tag] : lists) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("FactsListPopupMenu%1").arg(tag));
        QAction* copy = menu->addAction(tr("Copy fact"));
        copy->setObjectName(QStringLiteral("Copyfact"));
        QAction* paste = menu->addAction(tr("Paste fact"));
        paste->setObjectName(QStringLiteral("Pastefact"));
        // Tags count from 1 and the array from 0, so the person menu with tag 1 goes to index 0
        // and the family menu with tag 2 to index 1.
        factsPopups_[tag - 1] = menu;
        const int menuTag = tag;
        // The two actions are enabled or disabled each time the menu is about to open, so no other
        // code has to keep them current while selections change.
        connect(menu, &QMenu::aboutToShow, this,
                [this, menuTag] { FactsListPopupMenuPopup(menuTag); });
        connect(copy, &QAction::triggered, this, [this, menuTag] { CopyfactClick(menuTag); });
        connect(paste, &QAction::triggered, this, [this, menuTag] { PastefactClick(menuTag); });
        // Qt emits customContextMenuRequested only under this policy.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scrolling view the position arrives in viewport coordinates, so it is mapped
        // through the viewport. Mapping through the list itself would shift the menu by the size
        // of the headers and frame.
        connect(list, &QWidget::customContextMenuRequested, this,
                [menu, list](const QPoint& at) { menu->exec(list->viewport()->mapToGlobal(at)); });
    }

    // A copied fact may be pasted into the next database opened, but its
    // note and source belong to this one.
    copiedFactsSubscription_ = database_.Subscribe([this](const ChangeNotice& notice) {
        // Other notices leave the copied facts as they are. Both are handled here, since each list
        // has its own.
        if (notice.Everything) {
            ForgetCopiedEvidence(state_.CopiedPersonFact);
            ForgetCopiedEvidence(state_.CopiedFamilyFact);
        }
    });
}

QMenu* TKestrinForm::FactsListPopupMenu(int tag) const
{
    // The range test comes before the index, so a tag such as 0 or 3 gives null and reads nothing
    // outside the array.
    return tag == PersonFactsTag || tag == FamilyFactsTag ? factsPopups_[tag - 1] : nullptr;
}

// ---- Facts ----------------------------------------------------------------

void TKestrinForm::P_DeleteFactSpeedButtonClick()
{
    const GenFact* fact = personPage_->SelectedFact();
    if (fact == nullptr)
        return;
    // Every answer but MrYes leaves the fact in place.
    if (AskDeleteFact(*fact) != MrYes)
        return;
    // The pointer is not used after this call, because the record behind it is being deleted. The
    // refill then takes the row out of the list.
    DeleteStoredFact(database_, *fact);
    personPage_->FillPersonFactsList(database_.CurrentPersonId());
}

void TKestrinForm::P_FactsListViewEndDrag()
{
    // The id and the order both come from the page, so the order is stored for the person whose
    // facts were dragged even if the database's current person differs. An id of 0 means no person
    // is shown and nothing is stored.
    const RecordId personId = personPage_->ShownPersonId();
    if (personId != 0)
        StoreFactOrder(database_, false, personId, personPage_->ShownFactOrder());
}

// Works like the person's handler; the true passed to StoreFactOrder says that the id is a
// family's.
void TKestrinForm::F_FactsListViewEndDrag()
{
    const RecordId familyId = familyPage_->ShownFamilyId();
    if (familyId != 0)
        StoreFactOrder(database_, true, familyId, familyPage_->ShownFactOrder());
}

void TKestrinForm::FactsListPopupMenuPopup(int tag)
{
    QMenu* menu = FactsListPopupMenu(tag);
    if (menu == nullptr)
        return;
    const bool person = tag == PersonFactsTag;
    const GenFact* selected = person ? personPage_->SelectedFact() : familyPage_->SelectedFact();
    const GenFact& copied = person ? state_.CopiedPersonFact : state_.CopiedFamilyFact;
    // The names must match the object names given in ConnectPersonLists, or findChild returns
    // null.
    menu->findChild<QAction*>(QStringLiteral("Copyfact"))->setEnabled(selected != nullptr);
    // A ReferenceID of 0 marks a copied fact that was never filled, so Paste stays disabled until
    // something has been copied.
    menu->findChild<QAction*>(QStringLiteral("Pastefact"))->setEnabled(copied.ReferenceID != 0);
}

void TKestrinForm::CopyfactClick(int tag)
{
    // The fact is copied by value, so it can still be pasted after the list is refilled or the
    // original is deleted. Without a selection the earlier copy stays.
    if (tag == PersonFactsTag) {
        if (const GenFact* fact = personPage_->SelectedFact())
            state_.CopiedPersonFact = *fact;
    } else if (tag == FamilyFactsTag) {
        if (const GenFact* fact = familyPage_->SelectedFact())
            state_.CopiedFamilyFact = *fact;
    }
}

void TKestrinForm::PastefactClick(int tag)
{
    if (tag == PersonFactsTag) {
        const RecordId personId = database_.CurrentPersonId();
        if (personId == 0)
            return;
        CommitPersonPage(personId);
        // A null result means nothing was pasted, and the list is then refilled without selecting
        // a row. Selecting has to wait for the refill, as the new fact has no row before it.
        const GenFact* pasted = PasteFact(database_, state_.CopiedPersonFact, personId, false);
        personPage_->FillPersonFactsList(personId);
        if (pasted != nullptr)
            personPage_->SelectFact(pasted);
    } else if (tag == FamilyFactsTag) {
        const RecordId familyId = database_.CurrentFamilyId();
        if (familyId == 0)
            return;
        CommitFamilyPage(familyId);
        const GenFact* pasted = PasteFact(database_, state_.CopiedFamilyFact, familyId, true);
        ShowFamilyPage(familyId);
        if (pasted != nullptr)
            familyPage_->SelectFact(pasted);
    }
}

// ---- Timeline ---------------------------------------------------------------

void TKestrinForm::P_TimelineListViewDblClick()
{
    const GenFact* record = nullptr;
    // The return value and the pointer say different things: false ends the handler, while true
    // with a null record is a row without a fact behind it, which leads to the person's names
    // below.
    if (!personPage_->SelectedTimelineRecord(record))
        return;
    const RecordId personId = database_.CurrentPersonId();
    CommitPersonPage(personId);
    CommitFamilyPage(database_.CurrentFamilyId());
    if (record != nullptr) {
        GoToRecord({record->IsFamilyFact() ? FamilyFactRecord : PersonFactRecord, record});
        return;
    }
    // A person with three names gets the names tab and one with a single name the main tab. With
    // no names the tab stays as it is.
    const size_t names = database_.Store().Names.Count(personId);
    auto* tabs = PersonControl<QTabWidget>("PageControl_Personal");
    if (names > 1)
        tabs->setCurrentWidget(PersonControl<QWidget>("P_NameTabSheet"));
    else if (names == 1)
        tabs->setCurrentWidget(PersonControl<QWidget>("P_MainTabSheet"));
}

// ---- Names ------------------------------------------------------------------

TNameEditDlg& TKestrinForm::NameEditor()
{
    TNameEditDlg& editor = Windows().Get<TNameEditDlg>();
    // Set on each call because the format can change in Preferences while the editor window lives
    // on.
    editor.SNFormat = state_.SNFormat;
    // A null SharedSurnames marks the first use, so the lookup and its callback are installed only
    // once.
    if (editor.SharedSurnames == nullptr) {
        editor.SharedSurnames = &state_.SurnameLookup;
        editor.SurnamesChanged = [this] { personPage_->SetSurnameLookup(state_.SurnameLookup); };
    }
    return editor;
}

void TKestrinForm::N_NewSpeedButtonClick()
{
    const RecordId personId = database_.CurrentPersonId();
    if (personId == 0)
        return;
    // The name is stored before the editor opens, which is why a cancelled dialog has to delete it
    // again.
    const GenName* name = AddNewName(database_, personId);
    if (name == nullptr) {
        ReportModuleError("KestrinForm", 3, 1);
        return;
    }
    TNameEditDlg& editor = NameEditor();
    editor.Edited = *name;
    if (editor.exec() != QDialog::Accepted) {
        DeleteStoredName(database_, *name);
        personPage_->FillNamesList(personId);
        return;
    }
    UpdateStoredName(database_, *name, editor.Edited);
    personPage_->FillNamesList(personId);
    // The refill rebuilds the rows, so the selection is set last. This needs the pointer to stay
    // valid through UpdateStoredName.
    personPage_->SelectName(name);
}

void TKestrinForm::N_EditSpeedButtonClick()
{
    const GenName* name = personPage_->SelectedName();
    if (name == nullptr)
        return;
    TNameEditDlg& editor = NameEditor();
    // The dialog edits a copy, so Cancel leaves the stored name alone. The refill and the
    // selection follow in both cases.
    editor.Edited = *name;
    if (editor.exec() == QDialog::Accepted)
        UpdateStoredName(database_, *name, editor.Edited);
    personPage_->FillNamesList(database_.CurrentPersonId());
    personPage_->SelectName(name);
}

void TKestrinForm::N_DeleteSpeedButtonClick()
{
    const GenName* name = personPage_->SelectedName();
    if (name == nullptr)
        return;
    // With one row left the handler warns and stops before any question; with two it goes on to
    // ask.
    if (personPage_->NameRowCount() <= 1) {
        ProgramMessages().ShowMessageBox(GetMsgStr("MUN_MUST1NAME"), MkWarning);
        return;
    }
    const std::string question =
        FormatStr(TextTable::Msg, "MUN_QRYNAMEDEL",
                  name->GetText(name_options::Familiar | name_options::TitleSuffix));
    if (ProgramMessages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    DeleteStoredName(database_, *name);
    personPage_->FillNamesList(database_.CurrentPersonId());
}

} // namespace kestrin
