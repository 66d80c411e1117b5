/*
 * Drives the place and event pickers, and the replace, merge and evidence windows opened from
 * them, through their real buttons and lists. A test queues its steps with WhileModal and then
 * makes the blocking call, so the steps run while the dialog is open and the result fields are
 * checked after it returns. The tests share one database; those that rename or merge places refill
 * it at their end, so that the next test finds the original data. Message boxes are answered by a
 * scripted object that has to be in the database's services beforehand.
 */
#include "pickers/ui/evidence_dlg.h"
#include "pickers/ui/merge_place_dlg.h"
#include "pickers/ui/pick_list_of_events_dlg.h"
#include "pickers/ui/pick_list_of_places_dlg.h"
#include "pickers/ui/replace_place_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "richtext/ui/rich_edit.h"
#include "richtext/ui/rtf_reader.h"
#include "support/modal_steps.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kestrin;

namespace {

// Goes through the view's model, so row means the position in the order now shown. An invalid
// index gives an empty string, which fails the comparison instead of crashing.
QString CellText(QTableView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once at the
// start and cleanup after each test. A failed QVERIFY or QCOMPARE returns from the enclosing
// function, which inside a queued step means just the lambda.
class PlacePickersTest : public QObject
{
    Q_OBJECT

  private:
    // KESTRIN_HOME points here for the whole run; the directory is removed together with the test
    // object.
    QTemporaryDir home;
    Database database;
    RecordId ann = 0;

    // Replaces the database contents with a couple and five facts, four of them dated. The counts
    // expected below rest on this mix: three spellings of one place, one unrelated place and one
    // fact without a place.
    void Fill()
    {
        RecordStore store;
        StoreBuilder b(store);
        ann = b.Woman("Ann", "Lee");
        const RecordId bob = b.Man("Bob", "Ray");
        const RecordId fam = b.Family(bob, ann);
        b.Fact(ann, 5, SortDate(100), "Aachen");
        // The trailing space matters: the place list joins this text with "Aachen" in one row
        // counting 2, while the merge dialog offers the two as separate entries.
        b.Fact(bob, 5, SortDate(200), "Aachen ");
        b.Fact(bob, 17, {}, "Berlin");
        b.FamilyFact(fam, 6, SortDate(150), "Aachem");
        GenFact& own = b.Fact(ann, 39, SortDate(50));
        // The name of the user's own event type travels inside Detail. Braces and backslashes are
        // control characters in RTF, so a summary that did not escape them would lose or distort
        // this name.
        own.Detail = own.BuildUserTypeDetail("Trip {x} \\ y");
        database.ReplaceContents(store);
        // Starts from an unmodified database, so that the rename test can show that the rename
        // sets the flag.
        database.SetModified(false);
    }

  private slots:
    // A test that hands the database its scripted messages leaves the quiet
    // ones behind.
    void cleanup() { database.UseServices(Services()); }

    void initTestCase()
    {
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        Fill();
    }

    void placesPickModeUseReturnsTheText()
    {
        TPickListOfPlacesDlg dlg(database);
        // Queued before exec, because exec does not return until the dialog closes; the click on
        // UseBtn is what closes it.
        WhileModal(dlg, [&] {
            QTableView* view = Control<QTableView>(dlg, "PlaceListView");
            QCOMPARE(view->model()->rowCount(), 3);
            QCOMPARE(CellText(view, 0, 0), QString("Aachem"));
            QCOMPARE(CellText(view, 1, 0), QString("Aachen"));
            QCOMPARE(CellText(view, 1, 1), QString("2"));
            QCOMPARE(Control<QLabel>(dlg, "CountLabel")->text(), QString("3 places"));
            view->selectRow(1);
            Control<QPushButton>(dlg, "UseBtn")->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.ChosenPlace, std::string("Aachen"));

        // A pattern that does not compile: the error box, every place listed.
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        WhileModal(dlg, [&] {
            Control<QComboBox>(dlg, "PlaceFilterComboBox")->setCurrentIndex(PlaceMatches);
            Control<QLineEdit>(dlg, "PlaceFilterEdit")->setText("aa(");
            Control<QPushButton>(dlg, "ApplyFilterButton")->click();
            QCOMPARE(dlg.PlaceCount(), size_t{3});
            // Case is ignored: "^ber" finds "Berlin" and leaves out the two other rows, so one
            // place remains.
            Control<QLineEdit>(dlg, "PlaceFilterEdit")->setText("^ber");
            Control<QPushButton>(dlg, "ApplyFilterButton")->click();
            QCOMPARE(dlg.PlaceCount(), size_t{1});
            Control<QPushButton>(dlg, "CancelBtn")->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // The first run left "Aachen" in this field, so an empty value shows that a cancelled run
        // clears it.
        QVERIFY(dlg.ChosenPlace.empty());
        // The second pattern compiles, so the last message still belongs to "aa(", whose third
        // character opens a group that is not closed.
        QVERIFY(messages.LastText().find("character position 3") != std::string::npos);
    }

    void placesListModeReferencesFollowTheSelection()
    {
        TPickListOfPlacesDlg dlg(database);
        // Set at the end of the steps. A check that fails inside the lambda leaves it false, and
        // the test then fails after ShowAsList as well.
        bool checked = false;
        WhileModal(dlg, [&] {
            QVERIFY(!Control<QPushButton>(dlg, "UseBtn")->isVisible());
            QTableView* view = Control<QTableView>(dlg, "PlaceListView");
            view->selectRow(1);
            Control<QPushButton>(dlg, "ReferencesButton")->click();
            TEvidenceDlg& evidence = dlg.EvidenceList();
            QVERIFY(evidence.isVisible());
            QVERIFY(evidence.Jump()->isVisible());
            QCOMPARE(evidence.Rows().size(), size_t{2});
            QCOMPARE(evidence.GroupBox()->title(), QString("Place is used for..."));
            // The evidence window stays open and follows the new selection without another click
            // on ReferencesButton. Row 0 is "Aachem", which just the marriage uses, hence a single
            // family fact.
            view->selectRow(0);
            QCOMPARE(evidence.Rows().size(), size_t{1});
            QCOMPARE(evidence.Rows().front().Record.Kind(), FamilyFactRecord);
            checked = true;
            Control<QPushButton>(dlg, "CancelBtn")->click();
        });
        dlg.ShowAsList();
        QVERIFY(checked);
        QVERIFY(!dlg.EvidenceList().isVisible());
        // List mode lasts for the one ShowAsList run; the flag is back to false when it returns.
        QVERIFY(!dlg.ListOnly);
    }

    void replaceRefusesAnEmptyTextAndRenames()
    {
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        TPickListOfPlacesDlg dlg(database);
        WhileModal(dlg, [&] {
            Control<QTableView>(dlg, "PlaceListView")->selectRow(2); // Berlin
            // These inner steps must be queued before the click on EditSpeedButton, which opens
            // the replace dialog and blocks until that closes.
            WhileModal([&] {
                auto* replace = static_cast<TReplacePlaceDlg*>(QApplication::activeModalWidget());
                QVERIFY(replace->ReplaceButton()->isEnabled());
                QCOMPARE(replace->ReplaceComboBox()->currentText(), QString("Berlin"));
                // Spaces alone count as empty, so the click brings up the message and leaves the
                // dialog open.
                replace->ReplaceComboBox()->setEditText("  ");
                replace->ReplaceButton()->click();
                QVERIFY(replace->isVisible());
                QCOMPARE(messages.LastText(), std::string("Please enter the new place name."));
                // The answer has to be scripted before the click, since the question comes up
                // while the click is being handled.
                messages.Answer(MrYes);
                // The outer spaces are dropped: the list shows "Bern" afterwards, still in row 2
                // behind the two Aachen rows.
                replace->ReplaceComboBox()->setEditText(" Bern ");
                replace->ReplaceButton()->click();
            });
            Control<QPushButton>(dlg, "EditSpeedButton")->click();
            QCOMPARE(CellText(Control<QTableView>(dlg, "PlaceListView"), 2, 0), QString("Bern"));
            dlg.reject();
        });
        dlg.ShowAsList();
        QVERIFY(database.Modified());

        // Without a selected place Replace is disabled.
        TReplacePlaceDlg replace(database);
        replace.show();
        QVERIFY(!replace.ReplaceButton()->isEnabled());
        // Brings Berlin back for the tests that follow.
        Fill();
    }

    void mergeRefreshOrderAndMerge()
    {
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        TMergePlaceDlg dlg(database);
        WhileModal(dlg, [&] {
            QTableView* view = Control<QTableView>(dlg, "SimilarPlacesListView");
            // The rows are "Aachem", "Aachen" and "Aachen ", which form one group. Berlin
            // resembles none of them and is left out.
            QCOMPARE(view->model()->rowCount(), 3);
            QCOMPARE(dlg.GroupCount, 1);
            QCOMPARE(dlg.GroupBox()->title(), QString("Similar Places (grouped by shading)"));
            emit view->horizontalHeader()->sectionClicked(0);
            QVERIFY(dlg.AlphabeticOrder);
            QCOMPARE(dlg.GroupBox()->title(), QString("Similar Places (alphabetic order)"));
            // At this setting none of the spellings are close enough, so the list becomes empty.
            // The refresh also goes back from alphabetic order to grouping.
            Control<QRadioButton>(dlg, "Match100")->setChecked(true);
            Control<QPushButton>(dlg, "RefreshButton")->click();
            QCOMPARE(view->model()->rowCount(), 0);
            QVERIFY(!dlg.AlphabeticOrder);
            Control<QRadioButton>(dlg, "Match0")->setChecked(true);
            Control<QPushButton>(dlg, "RefreshButton")->click();
            QCOMPARE(view->model()->rowCount(), 3);

            Control<QPushButton>(dlg, "MergeButton")->click();
            QCOMPARE(messages.LastText(), std::string("Nothing selected"));
            dlg.EditSelectAll1Execute();
            messages.Answer(MrYes);
            WhileModal([&] {
                auto* replace = static_cast<TReplacePlaceDlg*>(QApplication::activeModalWidget());
                QCOMPARE(replace->ReplaceComboBox()->count(), 3);
                QCOMPARE(replace->ReplaceComboBox()->currentText(), QString("Aachen "));
                // The suggested text still has its trailing space; what is typed over it becomes
                // the name for the merged facts.
                replace->ReplaceComboBox()->setEditText("Aachen");
                replace->ReplaceButton()->click();
            });
            Control<QPushButton>(dlg, "MergeButton")->click();
            // One spelling is left, so there is nothing similar to list.
            QCOMPARE(view->model()->rowCount(), 0);
            dlg.reject();
        });
        dlg.exec();
        const std::vector<PlaceRow> rows = BuildPlaceList(database.Store(), nullptr);
        QCOMPARE(rows.size(), size_t{2});
        QCOMPARE(rows[0].Text, std::string("Aachen"));
        // Two births and the marriage now share the place, 2 + 1 = 3 facts; the other row is
        // Berlin.
        QCOMPARE(rows[0].Chain.size(), size_t{3});
        Fill();
    }

    void eventsDisplayAndDoubleClick()
    {
        TPickListOfEventsDlg dlg(database);
        WhileModal(dlg, [&] {
            QTableView* view = Control<QTableView>(dlg, "EventsListView");
            QCOMPARE(view->model()->rowCount(), 4);
            QCOMPARE(Control<QLabel>(dlg, "EventCountLabel")->text(), QString("4 events"));
            // Row 0 is Ann's own event, which has the earliest date: 50 against 100, 150 and 200.
            view->selectRow(0);
            QCOMPARE(dlg.SelectedCode, 39);
            // The summary reads back with the type name's braces and backslash.
            QVERIFY(dlg.Summary()->toPlainText().contains("Trip {x} \\ y"));
            // Reads the generated RTF into a separate document, which checks the summary text
            // without the dialog's widget in between.
            QTextDocument document;
            ReadRtfIntoDocument(
                RichEditRtfDocument(EventSummaryRtf(database.Store(), database.Display(),
                                                    dlg.Rows().At(0), nullptr, 0)),
                document);
            QVERIFY2(document.toPlainText().contains("Trip {x} \\ y"),
                     qPrintable(document.toPlainText()));
            Control<QPushButton>(dlg, "DisplayBtn")->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.SelectedRecord.Kind(), PersonFactRecord);
        QCOMPARE(dlg.SelectedRecord.As<GenFact>()->Type, 39);

        WhileModal(dlg, [&] {
            QTableView* view = Control<QTableView>(dlg, "EventsListView");
            emit view->horizontalHeader()->sectionClicked(0); // by event
            // By name the rows run Birth, Birth, Marriage and then the own type, so row 2 is the
            // family's marriage and the double-click returns a family fact.
            QCOMPARE(CellText(view, 0, 0), QString("Birth"));
            QCOMPARE(CellText(view, 2, 0), QString("Marriage"));
            view->selectRow(2);
            dlg.EventsListViewDblClick();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.SelectedRecord.Kind(), FamilyFactRecord);

        WhileModal(dlg, [&] { Control<QPushButton>(dlg, "CancelBtn")->click(); });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // The record from the earlier double-click must not survive a cancel; an empty reference
        // reports NoGoToKind.
        QVERIFY(dlg.SelectedRecord.Empty());
        QCOMPARE(dlg.SelectedRecord.Kind(), NoGoToKind);
    }
};

KESTRIN_QTEST_MAIN(PlacePickersTest)
#include "place_pickers_test.moc"
