/*
 * Checks the people picker: its captions and selection rules per Mode, sorting, regular-expression
 * filtering with error messages, keyboard handling, the summary pane and the saved columns. Four
 * people are built once and get the IDs 1 to 4 in that order, which the tests use to tell rows
 * apart. Mode is set before show, which takes it up; Selection and the result are read once the
 * dialog has closed. The settings directory is shared too, so what one dialog saves is seen by
 * those made later.
 */
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <vector>

using namespace kestrin;

class PeoplePickerTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir home;
    Database database;
    RecordId john = 0;
    RecordId braces = 0;

    // Takes the IDs from the dialog's own rows in their present order, so a test can compare a
    // whole sort order at once.
    std::vector<RecordId> ShownIds(const TPickListOfPeopleDlg& dlg)
    {
        std::vector<RecordId> ids;
        for (size_t i = 0; i < dlg.Rows().Count(); ++i)
            ids.push_back(dlg.Rows().Row(i).Id);
        return ids;
    }

    // Replaces the selection with the given rows, counted in the present sort and filter order.
    // Each row is added to those before it, and an empty list just leaves the selection cleared.
    void SelectRows(TPickListOfPeopleDlg& dlg, std::initializer_list<int> rows)
    {
        QTableView* view = Control<QTableView>(dlg, "PeopleListView");
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

  private slots:
    // A test that hands the database its scripted messages leaves the quiet
    // ones behind.
    void cleanup() { database.UseServices(Services()); }

    void initTestCase()
    {
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        john = b.Man("John", "Smith");
        b.Woman("Mary", "Jones");
        braces = b.Woman("J{o}\xC3\xA9", "Sm\xC3\xAFth");
        b.Nameless(1);
        // John is the only one given a date, which puts him first when the Born column is sorted.
        b.Fact(john, 5, DayDate(1900, 1, 2));
    }

    void opensWithCaptionsAndEveryPerson()
    {
        TPickListOfPeopleDlg dlg(database);
        // Mode 4 leads to the "Report" captions and lets several rows be selected.
        dlg.Mode = 4;
        dlg.show();
        QCOMPARE(Control<QGroupBox>(dlg, "PersonListGroupBox")->title(),
                 QString("Select people for reports"));
        QCOMPARE(Control<QPushButton>(dlg, "OKBtn")->text(), QString("Report"));
        QCOMPARE(dlg.Model().rowCount(), 4);
        QCOMPARE(Control<QLabel>(dlg, "FilterIndicatorLabel")->text(),
                 QString("All names displayed - 4 of 4 entries"));
        QCOMPARE(Control<QComboBox>(dlg, "PeopleFilterComboBox")->count(), 5);
        QCOMPARE(Control<QComboBox>(dlg, "PeopleFilterComboBox")->currentIndex(), 0);
        QCOMPARE(
            dlg.Model().data(dlg.Model().index(0, 2), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 0, 255));
        QVERIFY(
            dlg.Model().data(dlg.Model().index(0, 0), Qt::DecorationRole).canConvert<QPixmap>());
        QCOMPARE(Control<QTableView>(dlg, "PeopleListView")->selectionMode(),
                 QAbstractItemView::ExtendedSelection);
        // No widget has the focus when the platform has not activated the window, so the check
        // accepts that case too.
        QVERIFY(Control<QPushButton>(dlg, "CancelBtn")->hasFocus() || !QApplication::focusWidget());
    }

    void headerClicksSortAndReverse()
    {
        TPickListOfPeopleDlg dlg(database);
        dlg.show();
        QHeaderView* header = Control<QTableView>(dlg, "PeopleListView")->horizontalHeader();
        emit header->sectionClicked(3); // Born: John first, the undated after
        // Only the first row is compared, as the other three have no date to be ordered by.
        QCOMPARE(ShownIds(dlg).front(), john);
        emit header->sectionClicked(1);
        // Changing to another column starts in ascending order, here by ID; a second click on the
        // same column reverses it.
        QCOMPARE(ShownIds(dlg), (std::vector<RecordId>{1, 2, 3, 4}));
        emit header->sectionClicked(1);
        QCOMPARE(ShownIds(dlg), (std::vector<RecordId>{4, 3, 2, 1}));
        // The sort stays for the next show.
        dlg.hide();
        dlg.show();
        QCOMPARE(ShownIds(dlg), (std::vector<RecordId>{4, 3, 2, 1}));
    }

    void filterNarrowsAndReportsErrors()
    {
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        TPickListOfPeopleDlg dlg(database);
        dlg.show();
        Control<QComboBox>(dlg, "PeopleFilterComboBox")->setCurrentIndex(SurnameMatches);
        Control<QLineEdit>(dlg, "PeopleFilterEdit")->setText("^sm");
        Control<QPushButton>(dlg, "ApplyFilterButton")->click();
        QCOMPARE(dlg.Model().rowCount(), 3); // two Smiths and the nameless man
        QCOMPARE(Control<QLabel>(dlg, "FilterIndicatorLabel")->text(),
                 QString("Filtered list displayed - 3 of 4 entries"));
        QVERIFY(messages.Messages().empty());

        // An unclosed group is no valid pattern. One message gives the reason and the position,
        // here 1, the end of the one-character text; the list then goes back to all 4 people while
        // the chosen filter kind stays.
        Control<QLineEdit>(dlg, "PeopleFilterEdit")->setText("(");
        Control<QPushButton>(dlg, "ApplyFilterButton")->click();
        QCOMPARE(messages.Messages().size(), size_t{1});
        QVERIFY(
            QString::fromStdString(messages.LastText()).startsWith("Error in surname filter -\n"));
        QVERIFY(QString::fromStdString(messages.LastText()).endsWith("\nat character position 1"));
        QCOMPARE(dlg.Model().rowCount(), 4);
        QCOMPARE(Control<QLabel>(dlg, "FilterIndicatorLabel")->text(),
                 QString("All names displayed - 4 of 4 entries"));
        QCOMPARE(Control<QComboBox>(dlg, "PeopleFilterComboBox")->currentIndex(),
                 int(SurnameMatches));

        // A new show lists everyone again but keeps the text.
        dlg.hide();
        dlg.show();
        QCOMPARE(Control<QComboBox>(dlg, "PeopleFilterComboBox")->currentIndex(), 0);
        QCOMPARE(Control<QLineEdit>(dlg, "PeopleFilterEdit")->text(), QString("("));
        QCOMPARE(dlg.Model().rowCount(), 4);
    }

    // In a plain QDialog, Enter can press a default button and close the window. Here it must move
    // the focus on from the filter field and do nothing to the dialog from the list.
    void enterMovesOnAndNeverCloses()
    {
        TPickListOfPeopleDlg dlg(database);
        dlg.show();
        // Keyboard focus is given only inside the active window, so the dialog is activated before
        // setFocus.
        QApplication::setActiveWindow(&dlg);
        Control<QLineEdit>(dlg, "PeopleFilterEdit")->setFocus();
        QTest::keyClick(Control<QLineEdit>(dlg, "PeopleFilterEdit"), Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QVERIFY(!Control<QLineEdit>(dlg, "PeopleFilterEdit")->hasFocus());
        QTest::keyClick(Control<QTableView>(dlg, "PeopleListView"), Qt::Key_Enter);
        QVERIFY(dlg.isVisible());
    }

    // Mode 0 allows one row, so Ctrl+A selects nothing; Mode 14 allows several, and the same keys
    // select all 4.
    void ctrlASelectsAllOnlyWhereSeveralMayBeChosen()
    {
        TPickListOfPeopleDlg dlg(database);
        dlg.Mode = 0;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        Control<QTableView>(dlg, "PeopleListView")->setFocus();
        QTest::keyClick(Control<QTableView>(dlg, "PeopleListView"), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(
            Control<QTableView>(dlg, "PeopleListView")->selectionModel()->selectedRows().isEmpty());
        // The dialog is hidden and shown again because a new Mode takes effect on show.
        dlg.hide();
        dlg.Mode = 14;
        dlg.show();
        SelectRows(dlg, {2});
        QVERIFY(!Control<QTextEdit>(dlg, "ContextRichEdit")->toPlainText().isEmpty());
        Control<QTableView>(dlg, "PeopleListView")->setFocus();
        QTest::keyClick(Control<QTableView>(dlg, "PeopleListView"), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(
            Control<QTableView>(dlg, "PeopleListView")->selectionModel()->selectedRows().size(), 4);
        // The pane describes a single person: it had text with one row selected and is emptied
        // when four are.
        QVERIFY(Control<QTextEdit>(dlg, "ContextRichEdit")->toPlainText().isEmpty());
    }

    void doubleClickNeedsOneRowAndOkTakesEverySelectedRow()
    {
        TPickListOfPeopleDlg dlg(database);
        dlg.Mode = 4;
        dlg.show();
        // The list is unsorted here, so rows 0 and 2 are the people with IDs 1 and 3.
        SelectRows(dlg, {0, 2});
        // With two rows selected the double-click neither closes the dialog nor fills Selection;
        // OK then takes both rows.
        dlg.ListViewDblClick();
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.Selection.empty());
        Control<QPushButton>(dlg, "OKBtn")->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Selection.size(), size_t{2});
        QVERIFY(dlg.Selection.contains(1) && dlg.Selection.contains(3));

        dlg.Mode = 0;
        dlg.show();
        QVERIFY(dlg.Selection.empty()); // every show starts empty
        SelectRows(dlg, {1});
        // With exactly one row selected a double-click does the same as OK; row 1 is ID 2.
        dlg.ListViewDblClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Selection.size(), size_t{1});
        QVERIFY(dlg.Selection.contains(2));
    }

    // Both endings leave Selection empty and differ only in the result: OK without a row is
    // Accepted, while Escape is Rejected and drops the row that was selected.
    void okWithNoneAndEscape()
    {
        TPickListOfPeopleDlg dlg(database);
        dlg.show();
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.Selection.empty());

        dlg.show();
        SelectRows(dlg, {0});
        QApplication::setActiveWindow(&dlg);
        QTest::keyClick(Control<QTableView>(dlg, "PeopleListView"), Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.Selection.empty());
    }

    void paneShowsTheSummaryWithBracesAndAccents()
    {
        TPickListOfPeopleDlg dlg(database);
        dlg.show();
        // Row 2 is the woman whose names hold braces and accented letters; both must reach the
        // pane unchanged.
        SelectRows(dlg, {2});
        const QString text = Control<QTextEdit>(dlg, "ContextRichEdit")->toPlainText();
        QVERIFY2(text.contains(QString::fromUtf8("Sm\xC3\xAFth, J{o}\xC3\xA9")), qPrintable(text));
        // The cursor is back at the start after the text is filled in, so a long summary is shown
        // from its top.
        QCOMPARE(Control<QTextEdit>(dlg, "ContextRichEdit")->textCursor().position(), 0);
        SelectRows(dlg, {});
        QVERIFY(Control<QTextEdit>(dlg, "ContextRichEdit")->toPlainText().isEmpty());
    }

    void columnSwitchesAndSettingsPersist()
    {
        std::vector<int> widths;
        {
            TPickListOfPeopleDlg dlg(database);
            dlg.show();
            // Relies on the shared settings not having the column switched on yet, so an earlier
            // test must not leave it on.
            QVERIFY(Control<QTableView>(dlg, "PeopleListView")->isColumnHidden(5));
            dlg.ShowUserIDcolumn1Click();
            QVERIFY(!Control<QTableView>(dlg, "PeopleListView")->isColumnHidden(5));
            // Switched on at 50 and 45, or wider where the caption needs it.
            auto* list = Control<QTableView>(dlg, "PeopleListView");
            QVERIFY(list->columnWidth(5) >= 50);
            dlg.ShowPrivacyColumn1Click();
            QVERIFY(list->columnWidth(6) >= 45);
            list->setColumnWidth(3, 222);
            // The real widths are noted while the dialog still exists, since captions can make
            // them wider than 50 and 45. The dialog is destroyed at the end of this block, and the
            // second one must come up with the same numbers.
            widths = {list->columnWidth(5), list->columnWidth(6)};
        }
        TPickListOfPeopleDlg again(database);
        again.show();
        QCOMPARE(Control<QTableView>(again, "PeopleListView")->columnWidth(3), 222);
        QCOMPARE(Control<QTableView>(again, "PeopleListView")->columnWidth(5), widths[0]);
        QCOMPARE(Control<QTableView>(again, "PeopleListView")->columnWidth(6), widths[1]);
    }
};

KESTRIN_QTEST_MAIN(PeoplePickerTest)
#include "pick_list_of_people_dlg_test.moc"
