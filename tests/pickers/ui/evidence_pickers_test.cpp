/*
 * Drives the note, repository and source pick dialogs through their own buttons and keys, together
 * with the evidence window that lists which records use a note. One database is filled once and
 * shared by the tests, which Qt Test runs in the order the slots are declared; the last one
 * deletes note 1, so tests that need both notes must stand before it. The modal calls block until
 * the dialog closes, so each step is handed to WhileModal first and does its clicks and checks
 * while the dialog is open. Settings go to a temporary home directory, where widths saved by one
 * dialog are read back by the next.
 */
#include "pickers/ui/evidence_dlg.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "support/modal_steps.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kestrin;

namespace {

// Selecting a row can leave posted events behind, so the event loop is run once before the caller
// checks what the selection changed.
void SelectRow(QTableView* view, int row)
{
    view->selectRow(row);
    QCoreApplication::processEvents();
}

} // namespace

class EvidencePickersTest : public QObject
{
    Q_OBJECT

  private:
    // Declared before the database, so it is destroyed after it; the directory and the settings in
    // it are removed at that point.
    QTemporaryDir home;
    Database database;
    // Filled in by initTestCase. An ID of 0 stands for no record, as in the NoteID check after the
    // deletion.
    RecordId note1 = 0, note2 = 0, source = 0, holder = 0;

  private slots:
    // A test that hands the database its scripted messages leaves the quiet
    // ones behind.
    void cleanup() { database.UseServices(Services()); }

    void initTestCase()
    {
        // Must come before the first dialog is made, or settings would be looked up outside the
        // temporary directory.
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        RecordStore store;
        StoreBuilder b(store);
        holder = b.Repository("Archive");
        note1 = b.Note("First note");
        note2 = b.Note("Second note");
        source = b.Source("Census", holder);
        const RecordId ann = b.Woman("Ann", "Lee");
        // Sets up the numbers the evidence tests expect: note 1 has one user, the person, while
        // note 2 has two, her facts of types 5 and 6.
        store.SetNoteId(*store.People.Find(ann), note1);
        store.SetNoteId(b.Fact(ann, 5), note2);
        store.SetNoteId(b.Fact(ann, 6), note2);
        store.SetSourceId(*store.People.Find(ann), source);
        database.ReplaceContents(store);
        // Starts the tests from a clear flag; newThenCancelLeavesTheStoreAsItWas checks that it is
        // still clear after a cancelled edit.
        database.SetModified(false);
    }

    // One dialog object is run four times in a row, so each result code must come from its own run
    // and not from the one before. Return and the use button give MrYes, the no-use button MrNo
    // and Escape MrCancel. Since MrYes can come with a null Chosen, a caller has to check both.
    void pickModeResults()
    {
        TPickListOfNotesDlg dlg(database);
        dlg.PresetID = note2;
        WhileModal(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Return); });
        // No row is clicked here: the preset alone selects note 2, and Return takes it.
        QCOMPARE(dlg.exec(), int(MrYes));
        QVERIFY(dlg.Chosen != nullptr);
        QCOMPARE(dlg.Chosen->ID, note2);

        WhileModal(dlg, [&] { Control<QPushButton>(dlg, "NoUseBtn")->click(); });
        QCOMPARE(dlg.exec(), int(MrNo));

        WhileModal(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.exec(), int(MrCancel));

        // A preset that no note has: nothing selected, Yes with no note.
        dlg.PresetID = 99;
        WhileModal(dlg, [&] { Control<QPushButton>(dlg, "UseBtn")->click(); });
        QCOMPARE(dlg.exec(), int(MrYes));
        QVERIFY(dlg.Chosen == nullptr);
    }

    // List mode lasts only for the ShowAsList call. Inside it ListOnly is true, the use button is
    // gone and the cancel button reads "Done"; once the call returns, the same object must be fit
    // for picking again.
    void listModeShowsDoneAndRestoresThePickButtons()
    {
        TPickRepositoriesDlg dlg(database);
        WhileModal(dlg, [&] {
            QVERIFY(!Control<QPushButton>(dlg, "UseBtn")->isVisible());
            QCOMPARE(Control<QPushButton>(dlg, "CancelBtn")->text(), QString("Done"));
            QVERIFY(dlg.ListOnly);
            // The ID given to ShowAsList selects its row on opening, so Chosen is set before any
            // click.
            QCOMPARE(dlg.Chosen->ID, holder);
            QCOMPARE(Control<QLabel>(dlg, "CountLabel")->text(), QString("1 repository"));
            QCOMPARE(Control<QLabel>(dlg, "R_Name")->text(), QString("Archive"));
            QCOMPARE(Control<QLabel>(dlg, "R_Abbrev")->text(), QString("---"));
            Control<QPushButton>(dlg, "CancelBtn")->click();
        });
        dlg.ShowAsList(holder);
        QVERIFY(!dlg.ListOnly);
        QCOMPARE(Control<QPushButton>(dlg, "CancelBtn")->text(), QString("Cancel"));
        // The dialog is closed by now, so isVisible would be false for every child. isHidden tells
        // whether the button itself is still switched off.
        QVERIFY(!Control<QPushButton>(dlg, "UseBtn")->isHidden());
    }

    // The evidence window stays open beside the modal picker and must follow its selection, take
    // mouse clicks of its own and close together with it.
    void evidenceListBesideTheModalPickerFollowsTheSelection()
    {
        TPickListOfNotesDlg dlg(database);
        dlg.PresetID = note1;
        // A failed QVERIFY inside the lambda returns from the lambda only. The flag is set after
        // the last check there, so the test body can tell that the step ran to its end.
        bool checked = false;
        WhileModal(dlg, [&] {
            Control<QPushButton>(dlg, "EvidenceButton")->click();
            TEvidenceDlg& evidence = dlg.EvidenceList();
            QVERIFY(evidence.isVisible());
            QCOMPARE(evidence.Rows().size(), size_t{1});
            QCOMPARE(evidence.GroupBox()->title(), QString("Note ID 1 is used by..."));
            QVERIFY(!evidence.Jump()->isVisible()); // pick mode: no jumps

            // Row 1 is note 2, so the open list goes from one user to two and its title from ID 1
            // to ID 2 without another press of the button.
            SelectRow(Control<QTableView>(dlg, "NB_NotesListView"), 1);
            QCOMPARE(evidence.Rows().size(), size_t{2});
            QCOMPARE(evidence.GroupBox()->title(), QString("Note ID 2 is used by..."));

            // The list takes a click while the picker is modal.
            QTableView* rows = evidence.List();
            // visualRect gives viewport coordinates, which is why the click is sent to the
            // viewport and not to the view.
            const QRect cell = rows->visualRect(rows->model()->index(1, 0));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(rows->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(rows->selectionModel()->selectedRows().front().row(), 1);

            // A double-click in pick mode does nothing.
            int jumps = 0;
            // Returns true, the answer that closes both windows in list mode, so a jump that got
            // through would show in the counter.
            dlg.GoToRecord = [&](const RecordRef&) { return ++jumps > 0; };
            evidence.Evidence_ListViewDblClick();
            QCOMPARE(jumps, 0);
            QVERIFY(evidence.isVisible());
            checked = true;
            dlg.done(MrCancel);
        });
        dlg.exec();
        QVERIFY(checked);
        QVERIFY(!dlg.EvidenceList().isVisible());
    }

    // The step does not close the dialog itself: the accepted jump has to end both windows, and
    // only then does ShowAsList return.
    void listModeJumpClosesBothWindows()
    {
        TPickListOfNotesDlg dlg(database);
        RecordRef jumped;
        dlg.GoToRecord = [&](const RecordRef& record) {
            jumped = record;
            return true;
        };
        WhileModal(dlg, [&] {
            Control<QPushButton>(dlg, "EvidenceButton")->click();
            TEvidenceDlg& evidence = dlg.EvidenceList();
            QVERIFY(evidence.Jump()->isVisible());
            SelectRow(evidence.List(), 1);
            evidence.Evidence_ListViewDblClick();
        });
        dlg.ShowAsList(note2);
        QCOMPARE(jumped.Kind(), PersonFactRecord);
        // Note 2 is used by the facts of types 5 and 6, and row 1 is the second of them.
        QCOMPARE(jumped.As<GenFact>()->Type, 6);
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.EvidenceList().isVisible());
    }

    void newThenCancelLeavesTheStoreAsItWas()
    {
        ScriptedMessages messages;
        // The scripted messages are local to this test while the database lives on, so cleanup has
        // to put default services back before the next test runs.
        database.UseServices(Services().Use(messages));
        // The answer is queued ahead, because the question comes up in the middle of the button
        // click below.
        messages.Answer(MrYes);
        TPickListOfNotesDlg dlg(database);
        const size_t notes = database.Store().Notes.size();
        // The editor handed in is opened on a new note, and cancelled.
        RecordId editedId = 0;
        bool storedGiven = true;
        // Stands in for the editor. Returning false means the edit was cancelled, and a null
        // stored pointer marks a note that has no stored version yet.
        dlg.OpenEditor = [&](QWidget&, GenNote& edited, const GenNote* stored) {
            editedId = edited.ID;
            storedGiven = stored != nullptr;
            return false;
        };
        WhileModal(dlg, [&] {
            Control<QPushButton>(dlg, "NB_NewSpeedButton")->click();
            dlg.done(MrCancel);
        });
        dlg.exec();
        QCOMPARE(messages.LastText(), std::string("Do you want to create a new note?"));
        // The new note already carries an ID while it is being edited, yet after the cancel the
        // store holds as many notes as before.
        QVERIFY(editedId != 0);
        QVERIFY(!storedGiven);
        QCOMPARE(database.Store().Notes.size(), notes);
        QVERIFY(!database.Modified());
    }

    // Follows the optional sixth column through one dialog's life into the settings and on into a
    // second dialog. A stored width above 0 brings the column back switched on, and 0 keeps it
    // off.
    void sourceColumnSwitchAndSettingsRoundTrip()
    {
        int shownWidth = 0;
        {
            TPickListOfSourcesDlg dlg(database);
            dlg.show();
            QTableView* view = Control<QTableView>(dlg, "S_SourcesListView");
            QCOMPARE(view->model()->columnCount(), 5);
            Control<QAction>(dlg, "ShowHolderIDcolumn1")->trigger();
            QCOMPARE(view->model()->columnCount(), 6);
            QCOMPARE(view->columnWidth(SourceHolderColumn), HolderIdSwitchWidth);
            QCOMPARE(view->model()->headerData(5, Qt::Horizontal).toString(), QString("Repos. ID"));
            QCOMPARE(view->model()->index(0, 5).data().toString(), QString::number(holder));
            SelectRow(view, 0);
            QLabel* repos = Control<QLabel>(dlg, "S_ReposID");
            QCOMPARE(repos->text(), QString::number(holder));
            QVERIFY(repos->styleSheet().contains("0,160,0"));
            dlg.resize(600, 500);
            // Switched on at its width, or wider where its caption needs it.
            shownWidth = view->columnWidth(SourceHolderColumn);
            QVERIFY(shownWidth >= HolderIdSwitchWidth);
            dlg.hide();
        }
        {
            // Read once the first dialog has been hidden and destroyed, when its sizes are stored.
            // The default of -1 cannot be mistaken for a real width, so a missing key fails the
            // comparison.
            const IniFile file = OpenSettingsFile();
            QCOMPARE(file.ReadInteger("PickSrceForm", "SrcColW5", -1), shownWidth);
            QCOMPARE(file.ReadInteger("PickSrceForm", "Width", -1), 600);
            TPickListOfSourcesDlg dlg(database);
            QVERIFY(dlg.HolderColumnShown());
            QCOMPARE(dlg.width(), 600);
            Control<QAction>(dlg, "ShowHolderIDcolumn1")->trigger();
            QVERIFY(!dlg.HolderColumnShown());
        }
        const IniFile file = OpenSettingsFile();
        // Switching the column off stores a width of 0; if the key were merely missing, -1 would
        // come back.
        QCOMPARE(file.ReadInteger("PickSrceForm", "SrcColW5", -1), 0);
    }

    void deleteAndCleanupThroughTheButtons()
    {
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        messages.Answer(MrYes);
        messages.Answer(MrYes);
        TPickListOfNotesDlg dlg(database);
        dlg.PresetID = note1;
        WhileModal(dlg, [&] {
            Control<QPushButton>(dlg, "NB_DeleteSpeedButton")->click();
            // Deleting the selected note leaves no row chosen, so the edit button has nothing to
            // act on and is disabled.
            QVERIFY(dlg.Chosen == nullptr);
            QVERIFY(!Control<QPushButton>(dlg, "NB_EditSpeedButton")->isEnabled());
            QCOMPARE(Control<QLabel>(dlg, "CountLabel")->text(), QString("1 note"));
            // The clean-up keeps note 2, which two facts still use, so the count stays at 1.
            Control<QPushButton>(dlg, "NB_CleanupSpeedButton")->click();
            QCOMPARE(Control<QLabel>(dlg, "CountLabel")->text(), QString("1 note"));
            dlg.done(MrCancel);
        });
        dlg.exec();
        QVERIFY(!database.Store().Notes.Contains(note1));
        // Ann is the only person in the store. Deleting note 1 must also clear her reference to
        // it, or she would point to a note that is gone.
        QVERIFY(database.Store().People.begin()->second.NoteID == 0);
        QVERIFY(database.Modified());
        QCOMPARE(database.Store().CheckIndexes(), std::string());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
KESTRIN_QTEST_MAIN(EvidencePickersTest)
#include "evidence_pickers_test.moc"
