/*
 * Carries out the commands on the facts, notes and sources of the current person and the current
 * family. Button clicks arrive through the table from Commands, while double-clicks, drags and
 * pop-up menus are wired up in ConnectControls. The new, edit and paste commands commit what was
 * typed on the page, change the store, then refill the list and select the fact again. The person
 * and family variants run in parallel, told apart by a tag, a bool or the family flag. Copied
 * facts sit in the form behind the references in state, so they outlast a single command.
 */
#include "mainwindow/ui/facts_commands.h"

#include "dialogs/ui/evidence_editors.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "mainwindow/page_list_commands.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "model/command_result.h"
#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace kestrin {

namespace {

// A tag is also a position in popups, shifted by one: tag 1 uses popups[0] and tag 2 uses
// popups[1]. A further tag would need a larger array.
constexpr int PersonFactsTag = 1;
constexpr int FamilyFactsTag = 2;

// Shows the fact editor on a copy of the fact; true after OK. A stored fact
// is written back by the editor itself.
bool EditFact(TFactEditDlg& editor, const GenFact& fact, const GenFact* stored)
{
    // Both fields are set before each exec, so nothing of an earlier fact carries over when the
    // same editor window is shown again.
    editor.Edited = fact;
    editor.Stored = stored;
    return editor.exec() == QDialog::Accepted;
}

// Stores a new fact the editor accepted; null when it could not be stored.
const GenFact* InsertNewFact(Database& database, const GenFact& fact)
{
    // The writable store is reached through the scope, which lasts until the return. Callers use
    // the returned pointer, not their own copy, to find the new row in the list.
    EditScope scope(database);
    return scope.Store().InsertFact(fact);
}

// Shows the picker at the linked id; "Use Selected" links the chosen
// record, "Use None" unlinks, Cancel changes nothing. The new id, or the
// old one when nothing is to change.
template <class Picker> RecordId PickEvidenceId(Picker& picker, RecordId linked)
{
    picker.PresetID = linked;
    const int result = picker.exec();
    // Of the ids that can come back, 0 means unlink, so a chosen record with ID 0 must not pass
    // here. With 12 linked, choosing record 15 gives 15, "Use None" gives 0 and Cancel gives 12.
    // "Use Selected" with nothing chosen also falls through and gives 12.
    if (result == MrYes && picker.Chosen != nullptr && picker.Chosen->ID != 0)
        return picker.Chosen->ID;
    if (result == MrNo)
        return 0;
    return linked;
}

// Shows the note or source picker for the link of the record (a person or
// family found by find) and stores a new choice; the id linked afterwards.
template <class Find>
RecordId PickRecordEvidence(Database& db, const EditorOptions& options, QWidget* owner, RecordId id,
                            bool note, Find find)
{
    // When the record is not found, linked is 0 and the picker still opens, but its choice is
    // dropped further down because there is nothing to link it to.
    const auto* record = find(db.Store(), id);
    const RecordId linked = record == nullptr ? 0 : (note ? record->NoteID : record->SourceID);
    RecordId chosen = linked;
    if (note) {
        // The dialog lives only inside its branch, so it is gone before the edit scope below
        // opens. The editor has to be handed over before PickEvidenceId, which runs the dialog.
        TPickListOfNotesDlg picker(db, owner);
        HandEvidenceEditor(picker, db, options);
        chosen = PickEvidenceId(picker, linked);
    } else {
        TPickListOfSourcesDlg picker(db, owner);
        HandEvidenceEditor(picker, db, options);
        chosen = PickEvidenceId(picker, linked);
    }
    // Returns before an EditScope is opened, so cancelling or choosing the same record again does
    // not start an edit.
    if (record == nullptr || chosen == linked)
        return linked;
    EditScope scope(db);
    // The first lookup was kept as a pointer to const, so the record is looked up again through
    // the scope's store to get one that can be changed. Callers pass find as a generic lambda so
    // that it accepts either kind of store.
    auto& stored = *find(scope.Store(), id);
    if (note)
        scope.Store().SetNoteId(stored, chosen);
    else
        scope.Store().SetSourceId(stored, chosen);
    return chosen;
}

// The id is that of the linked note or source, not of the person or family that holds the link.
void ShowEvidenceButton(const Database& database, bool evidBullets, QAbstractButton* button,
                        bool note, RecordId id)
{
    const RecordStore& store = database.Store();
    SetEvidenceLook(button, note ? NoteEvidenceLook(store, id, evidBullets)
                                 : SourceEvidenceLook(store, id, evidBullets));
}

} // namespace

// The members of state are references, so this const copy still reads and writes the form's own
// values. The form's values and both pages must outlive this object.
FactsCommands::FactsCommands(const CommandContext& context, const FactsSettings& state,
                             PersonPage& person, FamilyPage& family)
    : CommandController(context), state(state), person(person), family(family)
{
}

// Pairs the object names of the page buttons with their handlers. The names are plain strings, so
// renaming a button on a form without changing it here goes unnoticed by the compiler.
CommandTable FactsCommands::Commands()
{
    using C = FactsCommands;
    return {
        PageButton("P_NewFactSpeedButton", Run(&C::P_NewFactSpeedButtonClick)),
        PageButton("P_EditFactSpeedButton", Run(&C::P_EditFactSpeedButtonClick)),
        PageButton("F_NewFactSpeedButton", Run(&C::F_NewFactSpeedButtonClick)),
        PageButton("F_EditFactSpeedButton", Run(&C::F_EditFactSpeedButtonClick)),
        PageButton("P_DeleteFactSpeedButton", Run(&C::P_DeleteFactSpeedButtonClick)),
        PageButton("F_DeleteFactSpeedButton", Run(&C::F_DeleteFactSpeedButtonClick)),
        PageButton("P_NoteSpeedButton", Run(&C::P_NoteSpeedButtonClick)),
        PageButton("P_SourceSpeedButton", Run(&C::P_SourceSpeedButtonClick)),
        PageButton("F_NoteSpeedButton", Run(&C::F_NoteSpeedButtonClick)),
        PageButton("F_SourceSpeedButton", Run(&C::F_SourceSpeedButtonClick)),
    };
}

// To be called once, after the pages have built their widgets. A second call would add new menus
// and connect every handler again, so that one double-click would run the edit command twice.
void FactsCommands::ConnectControls(const ActionTable& /*actions*/)
{
    auto* personFacts = PageChild<FactsListView>(person, "P_FactsListView");
    auto* familyFacts = PageChild<FactsListView>(family, "F_FactsListView");
    // Qt does not support exceptions that leave a slot, so this handler and the others that may
    // change the store run inside RunCatchingOutOfMemory.
    connect(personFacts, &QAbstractItemView::doubleClicked, this, [this] {
        RunCatchingOutOfMemory(context.Data, [this] { P_EditFactSpeedButtonClick(); });
    });
    connect(familyFacts, &QAbstractItemView::doubleClicked, this, [this] {
        RunCatchingOutOfMemory(context.Data, [this] { F_EditFactSpeedButtonClick(); });
    });
    connect(PageChild<QAbstractItemView>(person, "P_TimelineListView"),
            &QAbstractItemView::doubleClicked, this, [this] {
                RunCatchingOutOfMemory(context.Data, [this] { P_TimelineListViewDblClick(); });
            });
    connect(personFacts, &FactsListView::DragEnded, this,
            [this] { RunCatchingOutOfMemory(context.Data, [this] { P_FactsListViewEndDrag(); }); });
    // The family page has its own handler for RowDropped, which moves the row on screen. This
    // connection carries the resulting order to the store.
    connect(familyFacts, &FactsListView::DragEnded, this,
            [this] { RunCatchingOutOfMemory(context.Data, [this] { F_FactsListViewEndDrag(); }); });

    const std::pair<FactsListView*, int> lists[] = {{personFacts, PersonFactsTag},
                                                    {familyFacts, FamilyFactsTag}};
    for (const auto& [list, tag] : lists) {
        // The main window owns the menu through Qt's parent relation; popups only points at it.
        // FactsListPopupMenuPopup finds the two actions again by the object names given here, so
        // the names must agree in both places.
        auto* menu = new QMenu(&context.Owner);
        menu->setObjectName(QStringLiteral("FactsListPopupMenu%1").arg(tag));
        QAction* copy = menu->addAction(tr("Copy fact"));
        copy->setObjectName(QStringLiteral("Copyfact"));
        QAction* paste = menu->addAction(tr("Paste fact"));
        paste->setObjectName(QStringLiteral("Pastefact"));
        popups[tag - 1] = menu;
        // Before C++20 a lambda cannot capture a structured binding, so tag is copied to a plain
        // variable here and list to view further down.
        const int menuTag = tag;
        // aboutToShow fires just before the menu appears, so the enabled state is worked out
        // afresh at each opening.
        connect(menu, &QMenu::aboutToShow, this,
                [this, menuTag] { FactsListPopupMenuPopup(menuTag); });
        connect(copy, &QAction::triggered, this, [this, menuTag] { CopyfactClick(menuTag); });
        connect(paste, &QAction::triggered, this, [this, menuTag] {
            RunCatchingOutOfMemory(context.Data, [&] { PastefactClick(menuTag); });
        });
        FactsListView* view = list;
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the position in the coordinates of its viewport, not of the whole
        // widget with its header, so it is mapped from the viewport.
        connect(view, &QWidget::customContextMenuRequested, this,
                [menu, view](const QPoint& at) { menu->exec(view->viewport()->mapToGlobal(at)); });
    }

    // A copied fact may be pasted into the next database opened, but its
    // note and source belong to this one.
    copiedFactsSubscription = context.Data.Subscribe([this](const ChangeNotice& notice) {
        // Only a notice about the whole store drops the links; after smaller changes the copied
        // facts keep them. The ids mean something only within their own database, where another
        // one could use the same number for a different note.
        if (notice.Everything) {
            ForgetCopiedEvidence(state.CopiedPersonFact);
            ForgetCopiedEvidence(state.CopiedFamilyFact);
        }
    });
}

// ---- New, edit and delete ---------------------------------------------------

void FactsCommands::P_NewFactSpeedButtonClick()
{
    // A fact needs an owner, so nothing happens unless the current id is set and is found in the
    // store.
    Database& database = context.Data;
    const RecordId personId = database.CurrentPersonId();
    if (personId == 0 || FindPersonById(database.Store().People, personId) == nullptr)
        return;
    GenFact fact;
    fact.ReferenceID = personId;
    fact.Flags = 0;
    // The commit comes before the dialog, so what was typed on the page reaches the store even
    // when the editor is cancelled.
    context.Pages.CommitPersonPage(personId);
    TFactEditDlg& editor = context.Windows.Get<TFactEditDlg>();
    if (!EditFact(editor, fact, nullptr))
        return;
    // Owner and kind are set again on what the editor hands back, so the insert does not depend on
    // the editor having kept them. The mask removes the family bit and leaves the other flags
    // alone; the cast is there because the operation yields an int.
    editor.Edited.ReferenceID = personId;
    editor.Edited.Flags = static_cast<uint16_t>(editor.Edited.Flags & ~GenFact::FamilyFactFlag);
    const GenFact* added = InsertNewFact(database, editor.Edited);
    if (added == nullptr)
        database.Services().Messages().ShowMessageBox(ModuleErrorText("KestrinForm", 1, 1),
                                                      MkError);
    // This also runs after a failed insert, once the message has been closed.
    person.FillPersonFactsList(personId);
    person.SelectFact(added);
}

void FactsCommands::P_EditFactSpeedButtonClick()
{
    const GenFact* fact = person.SelectedFact();
    if (fact == nullptr)
        return;
    const GenFact copy = *fact;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    // The answer is not needed: OK has already written to the stored fact, and after Cancel the
    // refill shows it as it was.
    EditFact(context.Windows.Get<TFactEditDlg>(), copy, fact);
    person.FillPersonFactsList(context.Data.CurrentPersonId());
    person.SelectFact(fact);
}

void FactsCommands::P_DeleteFactSpeedButtonClick()
{
    const GenFact* fact = person.SelectedFact();
    if (fact == nullptr)
        return;
    if (AskDeleteFact(context.Data.Services().Messages(), *fact) != MrYes)
        return;
    // The fact must not be used after this call, so the refill is not followed by a selection as
    // it is after an edit.
    DeleteStoredFact(context.Data, *fact);
    person.FillPersonFactsList(context.Data.CurrentPersonId());
}

void FactsCommands::F_NewFactSpeedButtonClick()
{
    Database& database = context.Data;
    const RecordId familyId = database.CurrentFamilyId();
    if (familyId == 0 || FindFamilyById(database.Store().Families, familyId) == nullptr)
        return;
    GenFact fact;
    fact.ReferenceID = familyId;
    fact.Flags = GenFact::FamilyFactFlag;
    // The commit must come before ShowFamilyPage below, which fills the user id box from the store
    // and would otherwise replace what was typed.
    context.Pages.CommitFamilyPage(familyId);
    TFactEditDlg& editor = context.Windows.Get<TFactEditDlg>();
    if (!EditFact(editor, fact, nullptr))
        return;
    editor.Edited.ReferenceID = familyId;
    // Only the family bit is added; other flags set in the editor are kept.
    editor.Edited.Flags |= GenFact::FamilyFactFlag;
    const GenFact* added = InsertNewFact(database, editor.Edited);
    if (added == nullptr)
        database.Services().Messages().ShowMessageBox(ModuleErrorText("KestrinForm", 2, 1),
                                                      MkError);
    context.Pages.ShowFamilyPage(familyId);
    family.SelectFact(added);
}

void FactsCommands::F_EditFactSpeedButtonClick()
{
    const GenFact* fact = family.SelectedFact();
    if (fact == nullptr)
        return;
    GenFact copy = *fact;
    // The flag is set on the editor's copy, not on the stored fact, so cancelling leaves the
    // record untouched.
    copy.Flags |= GenFact::FamilyFactFlag;
    context.Pages.CommitFamilyPage(context.Data.CurrentFamilyId());
    EditFact(context.Windows.Get<TFactEditDlg>(), copy, fact);
    context.Pages.ShowFamilyPage(context.Data.CurrentFamilyId());
    family.SelectFact(fact);
}

void FactsCommands::F_DeleteFactSpeedButtonClick()
{
    const GenFact* fact = family.SelectedFact();
    if (fact == nullptr)
        return;
    if (AskDeleteFact(context.Data.Services().Messages(), *fact) != MrYes)
        return;
    DeleteStoredFact(context.Data, *fact);
    context.Pages.ShowFamilyPage(context.Data.CurrentFamilyId());
}

// ---- Drag, copy and paste ---------------------------------------------------

void FactsCommands::P_FactsListViewEndDrag()
{
    // The page's shown id is used, not the database's current one, because the order read from the
    // list belongs to the person on screen. An id of 0 means there is no owner to store it for.
    const RecordId personId = person.ShownPersonId();
    if (personId != 0)
        StoreFactOrder(context.Data, false, personId, person.ShownFactOrder());
}

void FactsCommands::F_FactsListViewEndDrag()
{
    const RecordId familyId = family.ShownFamilyId();
    if (familyId != 0)
        StoreFactOrder(context.Data, true, familyId, family.ShownFactOrder());
}

void FactsCommands::FactsListPopupMenuPopup(int tag)
{
    // Guards the array access below: tag 0 would give index -1, and tag 3 would give 2, one past
    // the end.
    if (tag != PersonFactsTag && tag != FamilyFactsTag)
        return;
    QMenu* menu = popups[tag - 1];
    const bool onPerson = tag == PersonFactsTag;
    const GenFact* selected = onPerson ? person.SelectedFact() : family.SelectedFact();
    // Person and family facts have separate places, so one kind cannot be pasted as the other.
    // After copying only a person's fact, Paste is enabled in the person's menu and greyed in the
    // family's.
    const GenFact& copied = onPerson ? state.CopiedPersonFact : state.CopiedFamilyFact;
    menu->findChild<QAction*>(QStringLiteral("Copyfact"))->setEnabled(selected != nullptr);
    menu->findChild<QAction*>(QStringLiteral("Pastefact"))->setEnabled(copied.ReferenceID != 0);
}

// Puts aside a full copy, so later edits to the original or its deletion do not affect what is
// pasted. With nothing selected, the fact copied earlier stays.
void FactsCommands::CopyfactClick(int tag)
{
    if (tag == PersonFactsTag) {
        if (const GenFact* fact = person.SelectedFact())
            state.CopiedPersonFact = *fact;
    } else if (tag == FamilyFactsTag) {
        if (const GenFact* fact = family.SelectedFact())
            state.CopiedFamilyFact = *fact;
    }
}

void FactsCommands::PastefactClick(int tag)
{
    Database& database = context.Data;
    if (tag == PersonFactsTag) {
        const RecordId personId = database.CurrentPersonId();
        if (personId == 0)
            return;
        context.Pages.CommitPersonPage(personId);
        // The copy still names its former owner in ReferenceID, so the new owner goes in as a
        // separate argument. A null result leaves the refilled list without a selection made here.
        const GenFact* pasted = PasteFact(database, state.CopiedPersonFact, personId, false);
        person.FillPersonFactsList(personId);
        if (pasted != nullptr)
            person.SelectFact(pasted);
    } else if (tag == FamilyFactsTag) {
        const RecordId familyId = database.CurrentFamilyId();
        if (familyId == 0)
            return;
        context.Pages.CommitFamilyPage(familyId);
        const GenFact* pasted = PasteFact(database, state.CopiedFamilyFact, familyId, true);
        context.Pages.ShowFamilyPage(familyId);
        if (pasted != nullptr)
            family.SelectFact(pasted);
    }
}

// ---- Timeline ---------------------------------------------------------------

void FactsCommands::P_TimelineListViewDblClick()
{
    // There are three outcomes: false means there is no row to act on, true with a record means a
    // fact to go to, and true with null means a row without a fact, which leads to the name tabs
    // below.
    const GenFact* record = nullptr;
    if (!person.SelectedTimelineRecord(record))
        return;
    const RecordId personId = context.Data.CurrentPersonId();
    context.Pages.CommitPages();
    if (record != nullptr) {
        // The timeline can hold facts of both kinds, so the fact's own flag decides which kind of
        // record to go to.
        context.Pages.GoToRecord(
            {record->IsFamilyFact() ? FamilyFactRecord : PersonFactRecord, record});
        return;
    }
    // With three names the tab of names opens, with exactly one the main tab; with none the
    // current tab stays.
    const size_t names = context.Data.Store().Names.Count(personId);
    auto* tabs = PageChild<QTabWidget>(person, "PageControl_Personal");
    if (names > 1)
        tabs->setCurrentWidget(PageChild<QWidget>(person, "P_NameTabSheet"));
    else if (names == 1)
        tabs->setCurrentWidget(PageChild<QWidget>(person, "P_MainTabSheet"));
}

// ---- Note and source buttons --------------------------------------------------

void FactsCommands::PickPersonEvidence(bool note)
{
    // The returned id is the one in force after the dialog, whether or not it changed, so the
    // button is refreshed in either case.
    const RecordId linked = PickRecordEvidence(
        context.Data, context.Windows.Options(), &context.Owner, context.Data.CurrentPersonId(),
        note, [](auto& store, RecordId id) { return store.People.Find(id); });
    // Only the button follows: what is typed on the page stays.
    ShowEvidenceButton(
        context.Data, state.EvidBullets,
        PageChild<QAbstractButton>(person, note ? "P_NoteSpeedButton" : "P_SourceSpeedButton"),
        note, linked);
}

// Follows the same path as PickPersonEvidence, with the current family looked up in Families. If
// it is not found, 0 comes back and the button gets the look for that id.
void FactsCommands::PickFamilyEvidence(bool note)
{
    const RecordId linked = PickRecordEvidence(
        context.Data, context.Windows.Options(), &context.Owner, context.Data.CurrentFamilyId(),
        note, [](auto& store, RecordId id) { return store.Families.Find(id); });
    ShowEvidenceButton(
        context.Data, state.EvidBullets,
        PageChild<QAbstractButton>(family, note ? "F_NoteSpeedButton" : "F_SourceSpeedButton"),
        note, linked);
}

// In this handler and the three after it, true stands for the note and false for the source.
void FactsCommands::P_NoteSpeedButtonClick()
{
    PickPersonEvidence(true);
}

void FactsCommands::P_SourceSpeedButtonClick()
{
    PickPersonEvidence(false);
}

void FactsCommands::F_NoteSpeedButtonClick()
{
    PickFamilyEvidence(true);
}

void FactsCommands::F_SourceSpeedButtonClick()
{
    PickFamilyEvidence(false);
}

} // namespace kestrin
