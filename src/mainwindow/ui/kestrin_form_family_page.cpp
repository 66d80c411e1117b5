// The family page's handlers: moving between families, exchanging the
// couple, going to the people shown, the facts and children lists with the
// child dialogs, and the note and source buttons of both pages.

#include "dialogs/child_order_logic.h"
#include "dialogs/ui/child_edit_dlg.h"
#include "dialogs/ui/evidence_editors.h"
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/order_kids_dlg.h"
#include "mainwindow/add_child_check.h"
#include "mainwindow/page_list_commands.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/query_animation_form.h"
#include "model/access.h"
#include "model/anc_desc.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace kestrin {

namespace {

// Connects the family page's buttons, tabs, children list and context menu, and carries out their
// commands. Moves to another family go through StepToFamily, and the buttons that carry a person
// go through GoToFamilyButtonPerson. Adding, editing or removing a child ends with the page shown
// again, so rows and entries taken from its lists should not be relied on after that. The note and
// source buttons of both pages share PickRecordEvidence. ProcessWindowEvents is handed to the long
// child checks, so that the window goes on handling events while they run.
void ProcessWindowEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

void TKestrinForm::ConnectFamilyPage()
{
    OnFamilyClick("FirstFamilySpeedButton", &TKestrinForm::FirstFamilySpeedButtonClick);
    OnFamilyClick("PrevFamilySpeedButton", &TKestrinForm::PrevFamilySpeedButtonClick);
    OnFamilyClick("NextFamilySpeedButton", &TKestrinForm::NextFamilySpeedButtonClick);
    OnFamilyClick("LastFamilySpeedButton", &TKestrinForm::LastFamilySpeedButtonClick);
    OnFamilyClick("NumFamilySpeedButton", &TKestrinForm::NumFamilySpeedButtonClick);
    OnFamilyClick("FirstPrimeFamilySpeedButton", &TKestrinForm::FirstPrimeFamilySpeedButtonClick);
    OnFamilyClick("PrevPrimeFamilySpeedButton", &TKestrinForm::PrevPrimeFamilySpeedButtonClick);
    OnFamilyClick("NextPrimeFamilySpeedButton", &TKestrinForm::NextPrimeFamilySpeedButtonClick);
    OnFamilyClick("LastPrimeFamilySpeedButton", &TKestrinForm::LastPrimeFamilySpeedButtonClick);
    OnFamilyClick("FirstPartnerFamilySpeedButton",
                  &TKestrinForm::FirstPartnerFamilySpeedButtonClick);
    OnFamilyClick("PrevPartnerFamilySpeedButton", &TKestrinForm::PrevPartnerFamilySpeedButtonClick);
    OnFamilyClick("NextPartnerFamilySpeedButton", &TKestrinForm::NextPartnerFamilySpeedButtonClick);
    OnFamilyClick("LastPartnerFamilySpeedButton", &TKestrinForm::LastPartnerFamilySpeedButtonClick);
    OnFamilyClick("F_ExchangeSpeedButton", &TKestrinForm::F_ExchangeSpeedButtonClick);
    OnFamilyClick("PrimeSpeedButton", &TKestrinForm::PrimeSpeedButtonClick);
    OnFamilyClick("F_PartnerSpeedButton", &TKestrinForm::F_PartnerSpeedButtonClick);
    OnFamilyClick("ChildSpeedButton", &TKestrinForm::ChildSpeedButtonClick);
    // The four parent buttons share one handler that needs to know which was clicked, so they are
    // connected by hand and entered in wiredButtons_ here.
    for (const char* name : {"PrimeFatherSpeedButton", "PrimeMotherSpeedButton",
                             "F_PartnerFatherSpeedButton", "F_PartnerMotherSpeedButton"}) {
        auto* button = FamilyControl<QAbstractButton>(name);
        wiredButtons_.insert(button);
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { F_PrimePartner_ParentSpeedButtonClick(button); });
    }
    OnFamilyClick("F_ChildPrevBtn", &TKestrinForm::F_ChildPrevBtnClick);
    OnFamilyClick("F_ChildNextBtn", &TKestrinForm::F_ChildNextBtnClick);
    OnFamilyClick("F_DeleteFactSpeedButton", &TKestrinForm::F_DeleteFactSpeedButtonClick);
    OnFamilyClick("F_EditChildSpeedButton", &TKestrinForm::F_EditChildSpeedButtonClick);
    OnFamilyClick("F_RemoveChildSpeedButton", &TKestrinForm::F_RemoveChildSpeedButtonClick);
    OnFamilyClick("F_AddChildSpeedButton", &TKestrinForm::F_AddChildSpeedButtonClick);
    OnFamilyClick("F_NoteSpeedButton", &TKestrinForm::F_NoteSpeedButtonClick);
    OnFamilyClick("F_SourceSpeedButton", &TKestrinForm::F_SourceSpeedButtonClick);
    OnPersonClick("P_NoteSpeedButton", &TKestrinForm::P_NoteSpeedButtonClick);
    OnPersonClick("P_SourceSpeedButton", &TKestrinForm::P_SourceSpeedButtonClick);

    auto* tabs = FamilyControl<QTabWidget>("PageControl_Family");
    // Qt sends currentChanged after the switch, so both calls run with the new tab already in
    // front. The commit comes first, then the focus moves.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        PageControl_FamilyChanging();
        PageControl_FamilyChange(index);
    });

    auto* children = FamilyControl<QTableView>("F_ChildListView");
    connect(children, &QAbstractItemView::doubleClicked, this,
            &TKestrinForm::F_ChildListViewDblClick);
    kidsPopup_ = new QMenu(this);
    kidsPopup_->setObjectName(QStringLiteral("KidsListPopupMenu"));
    const struct
    {
        // The name becomes the action's object name, by which KidsListPopupMenuPopup finds it
        // again. A name changed here must be changed there too.
        const char* Name;
        const char* Caption;
        void (TKestrinForm::*Handler)();
    } items[] = {{"OrderKidsPopup", "Order children...", &TKestrinForm::OrderChildrenClick},
                 {"Editchild", "Edit child...", &TKestrinForm::F_EditChildSpeedButtonClick},
                 {"Removechild", "Remove child...", &TKestrinForm::F_RemoveChildSpeedButtonClick}};
    for (const auto& item : items) {
        QAction* action = kidsPopup_->addAction(tr(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        // The handler is copied because the lambda outlives the items array.
        const auto handler = item.Handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // The enabled states are set just before the menu opens, so they fit the selection of that
    // moment.
    connect(kidsPopup_, &QMenu::aboutToShow, this, &TKestrinForm::KidsListPopupMenuPopup);
    children->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(children, &QWidget::customContextMenuRequested, this,
            [this, children](const QPoint& at) {
                kidsPopup_->exec(children->viewport()->mapToGlobal(at));
            });
}

// ---- Bringing up records ----------------------------------------------------

void TKestrinForm::StepToFamily(const GenFamily* family)
{
    // A search that found no family ends here, so callers may pass their result on unchecked; the
    // page, the current family and the history stay as they are.
    if (family == nullptr)
        return;
    // The id is taken before the commit, so nothing after it depends on the pointer.
    const RecordId id = family->ID;
    // The commit must come before the current family changes, because it is told which family the
    // typed text belongs to.
    CommitFamilyPage(database_.CurrentFamilyId());
    database_.SetCurrentFamily(id);
    ShowFamilyPage(id);
    AddFamilyToHistory(id);
}

void TKestrinForm::PersonSwitchSpeedButtonClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    BringUpPerson(database_.CurrentPersonId());
}

void TKestrinForm::FirstFamilySpeedButtonClick()
{
    StepToFamily(FirstFamily(database_.Store().Families));
}

void TKestrinForm::PrevFamilySpeedButtonClick()
{
    StepToFamily(PreviousFamily(database_.Store().Families, database_.CurrentFamilyId()));
}

void TKestrinForm::NextFamilySpeedButtonClick()
{
    StepToFamily(NextFamily(database_.Store().Families, database_.CurrentFamilyId()));
}

void TKestrinForm::LastFamilySpeedButtonClick()
{
    StepToFamily(LastFamily(database_.Store().Families));
}

void TKestrinForm::NumFamilySpeedButtonClick()
{
    TNumberDlg& prompt = Windows().Get<TNumberDlg>();
    prompt.Mode = 2;
    // Zero and negative numbers are dropped before the cast to an id. A number with no family, say
    // 7 where there is none, gives null, and StepToFamily then does nothing.
    if (prompt.exec() != QDialog::Accepted || prompt.Number <= 0)
        return;
    StepToFamily(FindFamilyById(database_.Store().Families, static_cast<RecordId>(prompt.Number)));
}

void TKestrinForm::FirstPrimeFamilySpeedButtonClick()
{
    // The prime and partner buttons step through the lists the page holds for the family on show,
    // not through all families of the store.
    StepToFamily(FirstListRecord(familyPage_->Lists().PrimeFamilies));
}

void TKestrinForm::PrevPrimeFamilySpeedButtonClick()
{
    StepToFamily(
        PreviousListRecord(familyPage_->Lists().PrimeFamilies, database_.CurrentFamilyId()));
}

void TKestrinForm::NextPrimeFamilySpeedButtonClick()
{
    StepToFamily(NextListRecord(familyPage_->Lists().PrimeFamilies, database_.CurrentFamilyId()));
}

void TKestrinForm::LastPrimeFamilySpeedButtonClick()
{
    StepToFamily(LastListRecord(familyPage_->Lists().PrimeFamilies));
}

void TKestrinForm::FirstPartnerFamilySpeedButtonClick()
{
    StepToFamily(FirstListRecord(familyPage_->Lists().PartnerFamilies));
}

void TKestrinForm::PrevPartnerFamilySpeedButtonClick()
{
    StepToFamily(
        PreviousListRecord(familyPage_->Lists().PartnerFamilies, database_.CurrentFamilyId()));
}

void TKestrinForm::NextPartnerFamilySpeedButtonClick()
{
    StepToFamily(NextListRecord(familyPage_->Lists().PartnerFamilies, database_.CurrentFamilyId()));
}

void TKestrinForm::LastPartnerFamilySpeedButtonClick()
{
    StepToFamily(LastListRecord(familyPage_->Lists().PartnerFamilies));
}

void TKestrinForm::F_ExchangeSpeedButtonClick()
{
    const RecordId familyId = database_.CurrentFamilyId();
    const GenFamily* family = FindFamilyById(database_.Store().Families, familyId);
    // Without a partner the exchange would leave the first place empty, so it is not done.
    if (family == nullptr || family->PartnerID == 0)
        return;
    {
        // Which partner is shown first is no change of the data.
        EditScope scope(database_, EditScope::Housekeeping);
        // The family was found by the same id just above, so the result is used without a test.
        GenFamily& stored = *scope.Store().Families.Find(familyId);
        // The two ids go in crosswise: with PrimeID 12 and PartnerID 15 the call receives 15 and
        // 12.
        scope.Store().SetFamilyPartners(stored, stored.PartnerID, stored.PrimeID);
    }
    ShowFamilyPage(familyId);
}

void TKestrinForm::GoToFamilyButtonPerson(QObject* button)
{
    CommitFamilyPage(database_.CurrentFamilyId());
    // The button itself carries the id of the person it shows. An id of 0, or no button at all,
    // leaves the page in front, but the commit above has been made by then.
    const RecordId personId = button != nullptr ? HeldId(button) : 0;
    if (personId != 0)
        BringUpPerson(personId);
}

void TKestrinForm::PrimeSpeedButtonClick()
{
    GoToFamilyButtonPerson(FamilyControl<QWidget>("PrimeSpeedButton"));
}

void TKestrinForm::F_PartnerSpeedButtonClick()
{
    GoToFamilyButtonPerson(FamilyControl<QWidget>("F_PartnerSpeedButton"));
}

void TKestrinForm::ChildSpeedButtonClick()
{
    GoToFamilyButtonPerson(FamilyControl<QWidget>("ChildSpeedButton"));
}

void TKestrinForm::F_PrimePartner_ParentSpeedButtonClick(QObject* sender)
{
    static const QStringList parents = {"PrimeFatherSpeedButton", "PrimeMotherSpeedButton",
                                        "F_PartnerFatherSpeedButton", "F_PartnerMotherSpeedButton"};
    // Only a button with one of the four names counts. Any other sender is passed on as null,
    // which commits the page and goes nowhere.
    const bool parentButton =
        qobject_cast<QAbstractButton*>(sender) != nullptr && parents.contains(sender->objectName());
    GoToFamilyButtonPerson(parentButton ? sender : nullptr);
}

void TKestrinForm::F_ChildPrevBtnClick()
{
    // The index counts from 0, so the first child has none before it. Only the child shown on the
    // button changes, not the current person.
    if (familyPage_->CurrentChildIndex <= 0)
        return;
    --familyPage_->CurrentChildIndex;
    familyPage_->ShowFamilyChildButton(familyPage_->CurrentChildIndex);
}

void TKestrinForm::F_ChildNextBtnClick()
{
    const int count = static_cast<int>(familyPage_->Lists().Children.size());
    // With three children the last index is 2, so a click at 1 moves to 2 and a click at 2 does
    // nothing. With no children the limit is -1, and 0 is already past it.
    if (familyPage_->CurrentChildIndex >= count - 1)
        return;
    ++familyPage_->CurrentChildIndex;
    familyPage_->ShowFamilyChildButton(familyPage_->CurrentChildIndex);
}

void TKestrinForm::PageControl_FamilyChanging()
{
    CommitFamilyPage(database_.CurrentFamilyId());
}

void TKestrinForm::PageControl_FamilyChange(int index)
{
    auto* tabs = FamilyControl<QTabWidget>("PageControl_Family");
    QWidget* page = tabs->widget(index);
    // Qt gives index -1 when no tab is current, and there is no page for it.
    if (page == nullptr)
        return;
    // The attachments tab is known by its name, wherever it stands, while the facts tab is known
    // by being first. Other tabs leave the focus alone.
    if (page->objectName() == QLatin1String("F_AttachTabSheet")) {
        if (auto* list = page->findChild<QWidget*>(QStringLiteral("F_AttachListView")))
            list->setFocus();
    } else if (index == 0) {
        if (auto* box = page->findChild<QWidget*>(QStringLiteral("F_FactsGroupBox")))
            box->setFocus();
    }
}

// ---- Facts ------------------------------------------------------------------

void TKestrinForm::F_DeleteFactSpeedButtonClick()
{
    const GenFact* fact = familyPage_->SelectedFact();
    if (fact == nullptr)
        return;
    // Any answer but Yes, closing the box included, keeps the fact.
    if (AskDeleteFact(*fact) != MrYes)
        return;
    // The pointer must not be used after this; the page is shown again to fetch a fresh list.
    DeleteStoredFact(database_, *fact);
    ShowFamilyPage(database_.CurrentFamilyId());
}

// ---- Children ---------------------------------------------------------------

void TKestrinForm::F_ChildListViewDblClick()
{
    const ChildInfo* entry = familyPage_->SelectedChild();
    // An entry can lack its person, and then the double click does nothing.
    if (entry != nullptr && entry->Person != nullptr)
        BringUpPerson(entry->Person->ID);
}

void TKestrinForm::KidsListPopupMenuPopup()
{
    // A negative row means that no child is selected. Ordering the children needs no selection, so
    // that item is left as it is.
    const bool selected = familyPage_->SelectedChildRow() >= 0;
    for (const char* name : {"Editchild", "Removechild"})
        kidsPopup_->findChild<QAction*>(QLatin1String(name))->setEnabled(selected);
}

QMenu* TKestrinForm::KidsListPopupMenu() const
{
    return kidsPopup_;
}

void TKestrinForm::F_EditChildSpeedButtonClick()
{
    const ChildInfo* entry = familyPage_->SelectedChild();
    if (entry == nullptr || entry->Link == nullptr)
        return;
    // The row number is kept because the list is filled again after the dialog and the entry may
    // be gone by then.
    const int row = familyPage_->SelectedChildRow();
    TChildEditDlg& editor = Windows().Get<TChildEditDlg>();
    {
        // The editor writes the link through a scope of its own; this empty
        // one only hands out the stored link for it.
        EditScope scope(database_, EditScope::Housekeeping);
        // The list entry gives only a pointer to read through. The family's links are searched for
        // the one at the same address to get it in a form the editor may change.
        for (auto& [key, link] : scope.Store().ChildLinks.Range(entry->Link->FamilyID)) {
            if (&link == entry->Link)
                editor.Edited = &link;
        }
    }
    // Still null means that the link was not found in the store. The test works because both users
    // of this editor clear the pointer when they are done.
    if (editor.Edited == nullptr)
        return;
    editor.exec();
    editor.Edited = nullptr;
    ShowFamilyPage(database_.CurrentFamilyId());
    familyPage_->SelectChildRow(row);
}

void TKestrinForm::F_RemoveChildSpeedButtonClick()
{
    const ChildInfo* entry = familyPage_->SelectedChild();
    if (entry == nullptr || entry->Link == nullptr)
        return;
    std::string name =
        entry->Name != nullptr
            ? entry->Name->GetText(name_options::Familiar | name_options::TitleSuffix)
            : std::string();
    // A child without a name is called by a general text, so the question never has a gap where
    // the name belongs.
    if (name.empty())
        name = GetMsgStr("MUN_SELKID");
    const std::string question = FormatStr(TextTable::Msg, "MUN_QRYKIDDEL", name);
    if (ProgramMessages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    {
        // The inner block ends the edit before the page reads the store again.
        EditScope scope(database_);
        DeleteChildLink(scope.Store().ChildLinks, entry->Link);
    }
    ShowFamilyPage(database_.CurrentFamilyId());
}

void TKestrinForm::F_AddChildSpeedButtonClick()
{
    const RecordId familyId = database_.CurrentFamilyId();
    if (familyId == 0 || FindFamilyById(database_.Store().Families, familyId) == nullptr)
        return;
    // The page is committed before the picker opens, since it is shown anew once the child is
    // added.
    CommitFamilyPage(familyId);
    TPickListOfPeopleDlg& picker = Windows().Get<TPickListOfPeopleDlg>();
    picker.Mode = 1;
    if (picker.exec() != QDialog::Accepted || picker.Selection.empty())
        return;
    // One child is added at a time: if the selection holds more, only its first id is used.
    const RecordId childId = picker.Selection.begin()->first;
    if (FindPersonById(database_.Store().People, childId) == nullptr)
        return;

    // The check is asked in stages, the quick ones first, and at the end it also supplies the link
    // to store.
    AddChildCheck check(database_, familyId, childId);
    MessageSink& messages = ProgramMessages();
    // True means stop. Refuse shows its message as an error and stops, Ask stops unless the answer
    // is Yes, and Pass goes on without a message.
    auto refusedOrDeclined = [&messages](const ChildVerdict& verdict) {
        if (verdict.Verdict == ChildVerdict::Refuse) {
            messages.ShowMessageBox(verdict.Message, MkError);
            return true;
        }
        return verdict.Verdict == ChildVerdict::Ask &&
               messages.ShowMessageBox(verdict.Message, MkConfirm) != MrYes;
    };
    if (refusedOrDeclined(check.BeforeWalks(familyPage_->Lists().Children)))
        return;

    // The flag is cleared first, so that an abort left from an earlier run does not carry over
    // into these walks.
    SetAnimationAborted(false);
    // The walks through ancestors and descendants are made only when strict checks are switched
    // on; the checks before them apply in either case.
    if (state_.StrictChildChecks) {
        // The working window is fetched only when the check asks for it. Otherwise the pointer
        // stays null and hide does nothing.
        TQueryAnimationForm* working = nullptr;
        if (check.NeedsWorkingWindow()) {
            working = &Windows().Get<TQueryAnimationForm>();
            working->ShowWorking(1);
        }
        auto hide = [working] {
            if (working != nullptr)
                working->HideWorking();
        };
        const ChildVerdict ancestors = check.AncestorWalks(ProcessWindowEvents);
        if (ancestors.Verdict != ChildVerdict::Pass) {
            // The working window goes away before any message is shown.
            hide();
            refusedOrDeclined(ancestors);
            SetAnimationAborted(false);
            return;
        }
        const ChildVerdict descendants = check.DescendantWalks(ProcessWindowEvents);
        hide();
        // The order matters: if the descendants' verdict already stops the command,
        // UnfinishedWalks is not asked and no second message appears. Both are dealt with before
        // the abort flag is cleared.
        const bool stop =
            refusedOrDeclined(descendants) || refusedOrDeclined(check.UnfinishedWalks());
        SetAnimationAborted(false);
        if (stop)
            return;
    }
    SetAnimationAborted(false);

    TChildEditDlg& editor = Windows().Get<TChildEditDlg>();
    // The editor works on this local link, so Cancel leaves the store untouched.
    GenChild link = check.Link();
    editor.Edited = &link;
    const bool accepted = editor.exec() == QDialog::Accepted;
    // The pointer must be cleared before the local link goes out of scope, and
    // F_EditChildSpeedButtonClick counts on finding it null.
    editor.Edited = nullptr;
    if (!accepted)
        return;
    const GenChild* added = nullptr;
    {
        EditScope scope(database_);
        added = scope.Store().InsertChildLink(link);
    }
    // A link that could not be stored is reported, and the page is left as it was.
    if (added == nullptr) {
        ReportModuleError("KestrinForm", 4, 1);
        return;
    }
    // The page is filled first, so that the new child has a row which can be selected at the end.
    ShowFamilyPage(familyId);
    GoToRecord({ChildLinkRecord, added});
    familyPage_->SelectChildLink(added);
}

void TKestrinForm::OrderChildrenClick()
{
    TOrderKidsDlg& dialog = Windows().Get<TOrderKidsDlg>();
    // The dialog gets a copy of the page's list and reorders that, so Cancel needs nothing undone.
    dialog.Children() = familyPage_->Lists().Children;
    if (dialog.exec() != QDialog::Accepted)
        return;
    familyPage_->SetChildOrder(dialog.Children());
}

// ---- Note and source buttons --------------------------------------------------

namespace {

// Shows the picker at the linked id; "Use Selected" links the chosen
// record, "Use None" unlinks, Cancel changes nothing. The new id, or the
// old one when nothing is to change.
template <class Picker> RecordId PickEvidenceId(Picker& picker, RecordId linked)
{
    picker.PresetID = linked;
    const int result = picker.exec();
    // With record 5 linked, Yes on record 8 gives 8, No gives 0 and Cancel gives 5. Yes without a
    // usable record also falls through and keeps 5.
    if (result == MrYes && picker.Chosen != nullptr && picker.Chosen->ID != 0)
        return picker.Chosen->ID;
    if (result == MrNo)
        return 0;
    return linked;
}

// Shows the note or source picker for the link of the record (a person or
// family found by find) and stores a new choice; the id linked afterwards.
template <class Find>
RecordId PickRecordEvidence(Database& db, QWidget* owner, RecordId id, bool note, Find find)
{
    // The same find serves twice: with the constant store it gives a record to read, and later,
    // with the store of the edit scope, one that can be changed.
    const auto* record = find(db.Store(), id);
    const RecordId linked = record == nullptr ? 0 : (note ? record->NoteID : record->SourceID);
    RecordId chosen = linked;
    if (note) {
        // The picker is made for this one call, unlike the shared dialogs taken from Windows(), so
        // nothing of an earlier choice remains in it.
        TPickListOfNotesDlg picker(db, owner);
        HandEvidenceEditor(picker, db);
        chosen = PickEvidenceId(picker, linked);
    } else {
        TPickListOfSourcesDlg picker(db, owner);
        HandEvidenceEditor(picker, db);
        chosen = PickEvidenceId(picker, linked);
    }
    // Without a record there is nothing to link to, and an unchanged id needs no edit, so no edit
    // scope is opened in either case.
    if (record == nullptr || chosen == linked)
        return linked;
    EditScope scope(db);
    // The record is looked up again because the first pointer allows reading only. It was found
    // with the same id, so it is not tested a second time.
    auto& stored = *find(scope.Store(), id);
    if (note)
        scope.Store().SetNoteId(stored, chosen);
    else
        scope.Store().SetSourceId(stored, chosen);
    return chosen;
}

} // namespace

// The id is that of the linked note or source, not of the person or family, and 0 stands for no
// link.
void TKestrinForm::ShowEvidenceButton(QAbstractButton* button, bool note, RecordId id)
{
    const RecordStore& store = database_.Store();
    SetEvidenceLook(button, note ? NoteEvidenceLook(store, id, state_.EvidBullets)
                                 : SourceEvidenceLook(store, id, state_.EvidBullets));
}

void TKestrinForm::PickPersonEvidence(bool note)
{
    const RecordId linked =
        PickRecordEvidence(database_, this, database_.CurrentPersonId(), note,
                           [](auto& store, RecordId id) { return store.People.Find(id); });
    // Only the button follows: what is typed on the page stays.
    ShowEvidenceButton(
        PersonControl<QAbstractButton>(note ? "P_NoteSpeedButton" : "P_SourceSpeedButton"), note,
        linked);
}

void TKestrinForm::PickFamilyEvidence(bool note)
{
    const RecordId linked =
        PickRecordEvidence(database_, this, database_.CurrentFamilyId(), note,
                           [](auto& store, RecordId id) { return store.Families.Find(id); });
    // As on the person page, only the button is redrawn, and the linked id returned above is
    // enough for that.
    ShowEvidenceButton(
        FamilyControl<QAbstractButton>(note ? "F_NoteSpeedButton" : "F_SourceSpeedButton"), note,
        linked);
}

// This handler and the three after it differ only in the page and the flag: true picks a note,
// false a source.
void TKestrinForm::P_NoteSpeedButtonClick()
{
    PickPersonEvidence(true);
}

void TKestrinForm::P_SourceSpeedButtonClick()
{
    PickPersonEvidence(false);
}

void TKestrinForm::F_NoteSpeedButtonClick()
{
    PickFamilyEvidence(true);
}

void TKestrinForm::F_SourceSpeedButtonClick()
{
    PickFamilyEvidence(false);
}

} // namespace kestrin
