// The lists of both pages on the sample database: facts, names and
// children with their editors, the family navigation and the note and
// source buttons, with scripted editors, pickers and message boxes.

#include "dialogs/ui/child_edit_dlg.h"
#include "dialogs/ui/name_edit_dlg.h"
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/order_kids_dlg.h"
#include "mainwindow/navigation_history.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/family_page_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/sample_database.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Runs the answer once the next modal window is up.
void WhenUp(QObject* context, std::function<void()> answer)
{
    // A zero timer fires on the next pass of an event loop. Call this before the press that opens
    // the window: the press blocks in the window's own loop, and the answer runs there. It runs
    // once and looks for nothing, so if events pass before the window is up it comes too early;
    // WhenModal is for that case.
    QTimer::singleShot(0, context, std::move(answer));
}

// Runs the answer on the modal window of type W once it is up, however
// many events pass before that.
template <class W> void WhenModal(QObject* context, std::function<void(W&)> answer)
{
    // The context owns the timer, so a window that never opens leaves no poll behind after the
    // form is destroyed.
    auto* poll = new QTimer(context);
    // The timer and the answer are captured by value, because this function has returned long
    // before the first timeout.
    QObject::connect(poll, &QTimer::timeout, context, [poll, answer] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, since the answer may let events pass and a second
            // timeout would then answer twice. The timer is sending the signal that runs this
            // code, so it is deleted later and not here.
            poll->stop();
            poll->deleteLater();
            answer(*window);
        }
    });
    poll->start(5);
}

// Closes a picker with a given result, as its buttons would, without touching its list. The type
// of the choice is taken from the picker's own Chosen member, so the caller names the picker type
// and may pass nullptr for no choice.
template <class Picker>
void AnswerPicker(QObject* context, int result, decltype(Picker::Chosen) chosen)
{
    WhenUp(context, [result, chosen] {
        auto* picker = qobject_cast<Picker*>(QApplication::activeModalWidget());
        QVERIFY(picker != nullptr);
        picker->Chosen = chosen;
        picker->done(result);
    });
}

// The facts of one owner in stored order, so a position in the result is a position in the store.
// The owner is a family's id when family is true and a person's otherwise. The pointers are to the
// stored records: they serve to compare identity, and must not be read after their fact is
// deleted. The vector itself is a snapshot and does not follow later reordering.
std::vector<const GenFact*> StoredFacts(const Database& db, RecordId owner, bool family)
{
    std::vector<const GenFact*> facts;
    const FACTMULTIMAP& map = family ? db.Store().FamilyFacts : db.Store().PersonalFacts;
    for (const auto& [key, fact] : map.Range(owner))
        facts.push_back(&fact);
    return facts;
}

// Gives the page's order the same element type as StoredFacts, so that QCOMPARE can set one
// against the other.
std::vector<const GenFact*> Shown(const std::vector<GenFact*>& order)
{
    return {order.begin(), order.end()};
}

} // namespace

// Each test opens its own copy of the sample file and then works through one long sequence in
// which later steps rely on what earlier ones left. An answer to a dialog or message box is
// prepared before the press that needs it, because the press returns after the dialog has closed.
// Modified is reset between steps so that each check speaks of one action.
class PageListsTest : public QObject
{
    Q_OBJECT

  private:
    // Set by init and removed by cleanup, once per test.
    fs::path home_;
    fs::path file_;

    // Starts the main window on a copy, so the shipped sample is never changed. Copying fails if
    // the target exists, so call this once per home. The tests declare the database before the
    // form, which makes the form go first at the end.
    std::unique_ptr<TKestrinForm> OpenSample(Database& db)
    {
        file_ = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file_);
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{file_.string()},
                                                   QuietHooks());
        form->show();
        return form;
    }

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-pagelists");
        // A value from the environment of whoever runs the tests would otherwise reach the
        // program.
        qunsetenv("KESTRIN_DATA_DIR");
    }
    // Runs after the test function has returned, when its form and database are already destroyed.
    void cleanup() { fs::remove_all(home_); }

    void FactsOfThePersonPage()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ScriptedMessages messages;
        // Declared after the messages it uses, so it ends before they do.
        const ServicesInUse use(db, messages);
        PersonPage& page = form->PersonPanel();
        const RecordId person = db.CurrentPersonId();
        std::vector<const GenFact*> facts = StoredFacts(db, person, false);
        // Three facts let the drag change the order and still leave two after the deletion, one of
        // which is copied further down.
        QVERIFY(facts.size() >= 3);
        QVERIFY(!db.Modified());

        // Sorted by date, then a drag that ends where it started: the
        // sorted order is stored.
        page.P_FactsListViewColumnClick(1);
        // This is the order on the page; the store follows it when the drag ends.
        std::vector<const GenFact*> sorted = Shown(page.ShownFactOrder());
        QVERIFY(std::is_sorted(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
            return a->Date.GetSortValue() < b->Date.GetSortValue();
        }));
        // The signal stands for the end of a mouse drag, and it is what makes the page write its
        // order to the store.
        emit Control<FactsListView>(page, "P_FactsListView")->DragEnded();
        QCOMPARE(StoredFacts(db, person, false), sorted);
        // Storing an order equal to the old one must not mark the database. If the sample's facts
        // were already by date, sorted equals facts and Modified has to stay false.
        QCOMPARE(db.Modified(), sorted != facts);

        // The last row dragged to the top.
        db.SetModified(false);
        const GenFact* last = sorted.back();
        page.SelectFact(last);
        // The drop moves the selected row: A, B, C with C selected becomes C, A, B, and the
        // selection stays on C.
        page.DropFactRow(0);
        QCOMPARE(page.SelectedFact(), last);
        emit Control<FactsListView>(page, "P_FactsListView")->DragEnded();
        QCOMPARE(StoredFacts(db, person, false).front(), last);
        QVERIFY(db.Modified());

        // Delete asks; No keeps the fact.
        page.SelectFact(last);
        // Queued first, because the question is asked and answered inside the press.
        messages.Answer(MrNo);
        Press(page, "P_DeleteFactSpeedButton");
        QCOMPARE(StoredFacts(db, person, false).size(), facts.size());
        // Shows that the question was really asked, and that the fact did not stay merely because
        // the button did nothing.
        QVERIFY(messages.LastText().find("fact?") != std::string::npos);
        messages.Answer(MrYes);
        Press(page, "P_DeleteFactSpeedButton");
        // The record behind last is gone from here on, so the pointer must not be used again.
        QCOMPARE(StoredFacts(db, person, false).size(), facts.size() - 1);
        QCOMPARE(Shown(form->PersonPanel().ShownFactOrder()), StoredFacts(db, person, false));

        // Copy on this person, paste on the next one.
        const GenFact* copied = StoredFacts(db, person, false).front();
        // Copied by value, because the database is opened again below and the stored record does
        // not outlive that, while the last check still needs its type.
        const GenFact copy = *copied;
        page.SelectFact(copied);
        QMenu* menu = Control<QMenu>(*form, "FactsListPopupMenu1");
        // The menu sets its actions when it is about to show. Sending the signal does that without
        // opening the menu, and has to be repeated before each look at the enabled states.
        emit menu->aboutToShow();
        QVERIFY(menu->findChild<QAction*>("Copyfact")->isEnabled());
        // Nothing has been copied yet.
        QVERIFY(!menu->findChild<QAction*>("Pastefact")->isEnabled());
        menu->findChild<QAction*>("Copyfact")->trigger();
        Press(page, "NextPersonSpeedButton");
        const RecordId next = db.CurrentPersonId();
        QVERIFY(next != person);
        const size_t before = StoredFacts(db, next, false).size();
        emit menu->aboutToShow();
        QVERIFY(menu->findChild<QAction*>("Pastefact")->isEnabled());
        // The menu of the family's facts must not offer a fact copied from a person.
        QMenu* familyMenu = Control<QMenu>(*form, "FactsListPopupMenu2");
        emit familyMenu->aboutToShow();
        QVERIFY(!familyMenu->findChild<QAction*>("Pastefact")->isEnabled());
        menu->findChild<QAction*>("Pastefact")->trigger();
        const std::vector<const GenFact*> nextFacts = StoredFacts(db, next, false);
        QCOMPARE(nextFacts.size(), before + 1);
        // A pasted fact goes to the end of the new owner's facts.
        const GenFact* pasted = nextFacts.back();
        QCOMPARE(page.SelectedFact(), pasted);
        QCOMPARE(pasted->Type, copy.Type);
        QCOMPARE(pasted->Place, copy.Place);
        QCOMPARE(pasted->Detail, copy.Detail);
        QCOMPARE(pasted->Date.GetSortValue(), copy.Date.GetSortValue());
        // The paste copies the content, but the owner is the new person.
        QCOMPARE(pasted->ReferenceID, next);
        // An empty string means that the check of the store's indexes found nothing wrong.
        QCOMPARE(db.Store().CheckIndexes(), std::string());

        // Another database opened: the copied fact loses its evidence.
        form->State().CopiedPersonFact.NoteID = 1;
        form->State().CopiedPersonFact.SourceID = 1;
        db.SetModified(false);
        // The same file counts as another database here. Note and source ids have a meaning in
        // their own database alone, so they are dropped, while the type and the rest of the copy
        // can still be pasted.
        QVERIFY(form->OpenDatabaseFile(file_));
        QCOMPARE(form->State().CopiedPersonFact.NoteID, RecordId{0});
        QCOMPARE(form->State().CopiedPersonFact.SourceID, RecordId{0});
        QCOMPARE(form->State().CopiedPersonFact.Type, copy.Type);
        messages.DefaultAnswer = MrNo;
    }

    void NamesOfThePersonPage()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        PersonPage& page = form->PersonPanel();
        const RecordId person = db.CurrentPersonId();
        const size_t names = db.Store().Names.Count(person);
        QCOMPARE(page.NameRowCount(), static_cast<int>(names));

        // New, then Cancel: the name is gone again.
        WhenUp(form.get(), [&form] { form->Windows().Get<TNameEditDlg>().reject(); });
        Press(page, "N_NewSpeedButton");
        QCOMPARE(db.Store().Names.Count(person), names);
        QCOMPARE(page.NameRowCount(), static_cast<int>(names));

        // New with a given name and a surname typed with blanks.
        WhenUp(form.get(), [&form] {
            TNameEditDlg& editor = form->Windows().Get<TNameEditDlg>();
            editor.findChild<QLineEdit*>("GivenNameEdit")->setText("Alias");
            // Blanks around the surname are cut and its letters made capitals: "  brown " is
            // stored as "BROWN".
            editor.findChild<QComboBox*>("SurnameLUCombo")->setEditText("  brown ");
            editor.OKBtnClick();
        });
        Press(page, "N_NewSpeedButton");
        QCOMPARE(db.Store().Names.Count(person), names + 1);
        // Points at the stored record and is kept across the edit below.
        const GenName* added = page.SelectedName();
        QVERIFY(added != nullptr);
        QCOMPARE(added->Given, std::string("Alias"));
        QCOMPARE(added->Surname, std::string("BROWN"));
        QCOMPARE(page.NameRowCount(), static_cast<int>(names + 1));

        // Edit it: only the stored name changes.
        db.SetModified(false);
        WhenUp(form.get(), [&form] {
            TNameEditDlg& editor = form->Windows().Get<TNameEditDlg>();
            editor.findChild<QLineEdit*>("TitleEdit")->setText(" Dr ");
            editor.OKBtnClick();
        });
        Press(page, "N_EditSpeedButton");
        // Read through the old pointer, so this also shows that the editor changed the record in
        // place and did not replace it. The blanks of " Dr " are cut as well.
        QCOMPARE(added->Title, std::string("Dr"));
        QCOMPARE(page.SelectedName(), added);
        QVERIFY(db.Modified());
        QCOMPARE(db.Store().CheckIndexes(), std::string());

        // Delete asks and leaves the other names.
        messages.Answer(MrYes);
        Press(page, "N_DeleteSpeedButton");
        QCOMPARE(db.Store().Names.Count(person), names);
        // The question quotes the name to be deleted. The pointer added is not valid after this.
        QVERIFY(messages.LastText().find("Alias") != std::string::npos);

        // The only name of a person cannot be deleted.
        RecordId single = 0;
        for (const auto& [id, p] : db.Store().People) {
            // Takes the first person with exactly one name; 0 means that none was found.
            if (db.Store().Names.Count(id) == 1) {
                single = id;
                break;
            }
        }
        QVERIFY(single != 0);
        form->GoToPerson(single, false);
        page.SelectName(&db.Store().Names.Range(single).begin()->second);
        // Emptied so that the count below covers this press alone.
        messages.Clear();
        Press(page, "N_DeleteSpeedButton");
        QCOMPARE(db.Store().Names.Count(single), size_t{1});
        // One warning and no question: the deletion is refused outright, so no answer is queued
        // for it.
        QCOMPARE(messages.Messages().size(), size_t{1});
        QCOMPARE(messages.Messages().front().Kind, int(MkWarning));
        messages.DefaultAnswer = MrNo;
    }

    void FamilyPageHandlers()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        Press(form->PersonPanel(), "FamilySwitchSpeedButton");
        FamilyPage& page = form->FamilyPanel();
        const NavigationHistory& history = form->State().History;

        // Navigation over all families and by number.
        Press(page, "FirstFamilySpeedButton");
        const RecordId first = db.Store().Families.begin()->first;
        // The first button goes to the first family in the store's own order.
        QCOMPARE(db.CurrentFamilyId(), first);
        Press(page, "NextFamilySpeedButton");
        const RecordId second = std::next(db.Store().Families.begin())->first;
        QCOMPARE(db.CurrentFamilyId(), second);
        QCOMPARE(page.ShownFamilyId(), second);
        // Moving to a family adds it at the end of the history.
        QCOMPARE(history.Entries().back(), FamilyEntry(second));
        WhenUp(form.get(), [&form] {
            TNumberDlg& prompt = form->Windows().Get<TNumberDlg>();
            // No family of the sample has this number, so the prompt must leave the current family
            // as it was.
            prompt.findChild<QLineEdit*>()->setText("9999");
            prompt.accept();
        });
        Press(page, "NumFamilySpeedButton");
        QCOMPARE(db.CurrentFamilyId(), second);

        // A family with a partner and children.
        RecordId family = 0;
        for (const auto& [id, f] : db.Store().Families) {
            // The exchange needs both partners, and sorting and reordering mean nothing with fewer
            // than two children.
            if (f.PrimeID != 0 && f.PartnerID != 0 && db.Store().ChildLinks.Count(id) >= 2) {
                family = id;
                break;
            }
        }
        QVERIFY(family != 0);
        // Goes straight to the family without the number prompt.
        form->findChild<FamilyPageCommands*>()->StepToFamily(db.Store().Families.Find(family));
        QCOMPARE(page.ShownFamilyId(), family);
        QVERIFY(!db.Modified());

        // Exchange: stored, not marked.
        const GenFamily& stored = *db.Store().Families.Find(family);
        const RecordId prime = stored.PrimeID;
        const RecordId partner = stored.PartnerID;
        Press(page, "F_ExchangeSpeedButton");
        QCOMPARE(stored.PrimeID, partner);
        QCOMPARE(stored.PartnerID, prime);
        QVERIFY(!db.Modified());
        // The second exchange undoes the first, and the later steps start from the original
        // partners.
        Press(page, "F_ExchangeSpeedButton");
        QCOMPARE(stored.PrimeID, prime);

        // Children sorted by birth, twice: the store keeps its order.
        const size_t children = db.Store().ChildLinks.Count(family);
        page.F_ChildListViewColumnClick(1);
        // Reads the birth dates in the order the page shows them, which need not be the store's.
        auto births = [&page] {
            std::vector<int32_t> values;
            for (const ChildInfo& entry : page.Lists().Children)
                values.push_back(entry.BirthDate.GetSortValue());
            return values;
        };
        std::vector<int32_t> ascending = births();
        QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
        page.F_ChildListViewColumnClick(1);
        std::vector<int32_t> descending = births();
        // Going backwards through the list must give rising values, so 1900, 1880, 1880 passes as
        // descending.
        QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
        QVERIFY(!db.Modified());

        // The child's link edited: one relation changed.
        page.SelectChildRow(0);
        // The row is the first one as now sorted. The pointer is to the stored link, so it shows
        // the editor's change afterwards.
        const GenChild* link = page.SelectedChild()->Link;
        WhenUp(form.get(), [&form] {
            TChildEditDlg& editor = form->Windows().Get<TChildEditDlg>();
            editor.findChild<QComboBox*>("Relation1ComboBox")->setCurrentIndex(1);
            editor.OKBtnClick();
        });
        Press(page, "F_EditChildSpeedButton");
        QCOMPARE(link->Parent1Relation.Type, 1);
        QVERIFY(db.Modified());
        QCOMPARE(db.Store().CheckIndexes(), std::string());

        // Order children: the last child made first.
        db.SetModified(false);
        // The child is kept by id. It has to be the one on the last row of the dialog too, since
        // that row is the one moved.
        const RecordId lastChild = page.Lists().Children.back().Link->PersonID;
        WhenUp(form.get(), [&form] {
            TOrderKidsDlg& dialog = form->Windows().Get<TOrderKidsDlg>();
            // Rows count from 0: with two children row 1 is selected and moved to the top.
            dialog.SelectRow(static_cast<int>(dialog.Children().size()) - 1);
            dialog.FirstSpeedButtonClick();
            dialog.OkBtnClick();
        });
        form->ActionNamed("OrderChildren")->trigger();
        QCOMPARE(page.Lists().Children.front().Link->PersonID, lastChild);
        // Ordinals count from 1, so the child made first has ordinal 1 in the store as well as the
        // top row on the page.
        QCOMPARE(db.Store().LinksOfChild(lastChild).front()->Ordinal, 1);
        QVERIFY(db.Modified());

        // Remove a child: the link goes, the person stays.
        page.SelectChildRow(0);
        messages.Answer(MrYes);
        Press(page, "F_RemoveChildSpeedButton");
        QCOMPARE(db.Store().ChildLinks.Count(family), children - 1);
        QVERIFY(db.Store().People.Contains(lastChild));

        // Facts of the family: sorted, then a drag that stores the order.
        const std::vector<const GenFact*> facts = StoredFacts(db, family, true);
        // With fewer than two facts there is no order to store.
        if (facts.size() >= 2) {
            page.F_FactsListViewColumnClick(0);
            page.F_FactsListViewColumnClick(0);
            // The store is compared with whatever order the clicks left on the page, not with a
            // fixed one.
            emit Control<FactsListView>(page, "F_FactsListView")->DragEnded();
            QCOMPARE(StoredFacts(db, family, true), Shown(page.ShownFactOrder()));
        }
        QCOMPARE(db.Store().CheckIndexes(), std::string());
        messages.DefaultAnswer = MrNo;
    }

    void NoteAndSourceButtons()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(!db.Store().Notes.empty());
        const GenNote* note = &db.Store().Notes.begin()->second;
        Press(form->PersonPanel(), "FamilySwitchSpeedButton");
        const RecordId family = db.CurrentFamilyId();
        const GenFamily& stored = *db.Store().Families.Find(family);
        {
            // Unlinks any note, so that the first answer below meets a family with nothing linked.
            // The scope ends with the block, before the flag is cleared.
            EditScope scope(db);
            scope.Store().SetNoteId(*scope.Store().Families.Find(family), 0);
        }
        db.SetModified(false);

        AnswerPicker<TPickListOfNotesDlg>(form.get(), MrNo, nullptr); // Use None, nothing linked
        Press(form->FamilyPanel(), "F_NoteSpeedButton");
        // Removing a link that is not there is no change and must not mark the database.
        QVERIFY(!db.Modified());
        AnswerPicker<TPickListOfNotesDlg>(form.get(), MrYes, note); // Use Selected
        Press(form->FamilyPanel(), "F_NoteSpeedButton");
        QCOMPARE(stored.NoteID, note->ID);
        QVERIFY(db.Modified());
        db.SetModified(false);
        // Cancel and Use None both come with no choice; the result alone tells them apart. Cancel
        // keeps the linked note, and None, next, sets it to 0.
        AnswerPicker<TPickListOfNotesDlg>(form.get(), MrCancel, nullptr);
        Press(form->FamilyPanel(), "F_NoteSpeedButton");
        QCOMPARE(stored.NoteID, note->ID);
        QVERIFY(!db.Modified());
        AnswerPicker<TPickListOfNotesDlg>(form.get(), MrNo, nullptr);
        Press(form->FamilyPanel(), "F_NoteSpeedButton");
        QCOMPARE(stored.NoteID, RecordId{0});
        QVERIFY(db.Modified());

        // The person's source.
        const RecordId person = db.CurrentPersonId();
        const GenPerson& storedPerson = *db.Store().People.Find(person);
        if (!db.Store().Sources.empty()) {
            const GenSource* source = &db.Store().Sources.begin()->second;
            AnswerPicker<TPickListOfSourcesDlg>(form.get(), MrYes, source);
            // The button of the person page works on the current person, although the form was
            // last switched to the family page.
            Press(form->PersonPanel(), "P_SourceSpeedButton");
            QCOMPARE(storedPerson.SourceID, source->ID);
        }
        QCOMPARE(db.Store().CheckIndexes(), std::string());
        messages.DefaultAnswer = MrNo;
    }

    void AddChildWithTheChecks()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        // A person of no family yet, added to a new family of two others.
        const RecordId child = NewPersonFor(db, "Newchild");
        const RecordId mother = NewPersonFor(db, "Mother");
        RecordId family = 0;
        {
            EditScope scope(db);
            GenFamily* made = NewFamily(scope.Store().Families);
            // The mother is the prime and there is no partner, which decides the relations checked
            // at the end.
            scope.Store().SetFamilyPartners(*made, mother, 0);
            // The id is carried out of the block; the record is looked up again when it is needed.
            family = made->ID;
        }
        db.SetModified(false);
        form->findChild<FamilyPageCommands*>()->StepToFamily(db.Store().Families.Find(family));
        form->State().StrictChildChecks = true;

        // The id is captured by value, because pick returns before the timer fires. The form and
        // the database are locals of the test and outlive it.
        auto pick = [&form, &db](RecordId id) {
            WhenUp(form.get(), [&form, &db, id] {
                TPickListOfPeopleDlg& picker = form->Windows().Get<TPickListOfPeopleDlg>();
                picker.Selection = {{id, db.Store().People.Find(id)}};
                picker.accept();
            });
        };
        // The prime as a child: refused.
        pick(mother);
        Press(form->FamilyPanel(), "F_AddChildSpeedButton");
        // The refusal comes before any link is made, and is told as an error.
        QCOMPARE(db.Store().ChildLinks.Count(family), size_t{0});
        QCOMPARE(messages.Messages().back().Kind, int(MkError));

        pick(child);
        // Two windows follow each other here. The picker is answered by the zero timer; a second
        // one would fire while the picker is still up. The poll passes over the picker until the
        // child editor is the modal window.
        WhenModal<TChildEditDlg>(form.get(), [](TChildEditDlg& editor) { editor.OKBtnClick(); });
        Press(form->FamilyPanel(), "F_AddChildSpeedButton");
        QCOMPARE(db.Store().ChildLinks.Count(family), size_t{1});
        const GenChild* link = &db.Store().ChildLinks.Range(family).begin()->second;
        QCOMPARE(link->PersonID, child);
        // The editor was accepted as it opened, so these are its defaults for a family with a
        // prime and no partner: 0 for the first parent and 6 for the second.
        QCOMPARE(link->Parent1Relation.Type, 0);
        QCOMPARE(link->Parent2Relation.Type, 6);
        // The page selects the child it has just added.
        QCOMPARE(form->FamilyPanel().SelectedChild()->Link, link);
        QVERIFY(db.Modified());
        QCOMPARE(db.Store().CheckIndexes(), std::string());
        messages.DefaultAnswer = MrNo;
    }

  private:
    // Returns the id, read while the scope is still open, so that callers hold no pointer into the
    // store.
    static RecordId NewPersonFor(Database& db, const char* surname)
    {
        EditScope scope(db);
        return NewPerson(scope.Store(), surname)->ID;
    }
};

KESTRIN_QTEST_MAIN(PageListsTest)
#include "page_lists_test.moc"
