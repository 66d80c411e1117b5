/*
 * Checks how the family picker sorts by header clicks, filters by surname, hands back the chosen
 * rows and describes a selected family in its text pane. The dialogs are opened with show, which
 * does not block, so clicks and checks follow one another directly and the result is read
 * afterwards. Both tests use the same three families: Ann and Tom with a child, Tom and Eve, and
 * one without partners.
 */
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QAction>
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

using namespace kestrin;

namespace {

// Clears the selection first, then adds each row to it, so earlier rows in the list stay selected.
// The Rows flag widens each index to its whole row. Row numbers count in the current sort and
// filter order.
void SelectRows(QWidget& dlg, std::initializer_list<int> rows)
{
    QTableView* view = Control<QTableView>(dlg, "FamilyListView");
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class FamilyPickerTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir home;
    Database database;

  private slots:
    void initTestCase()
    {
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        const RecordId tom = b.Man("Tom", "Sm{i}th");
        const RecordId ann = b.Woman("Ann", "Jones");
        const RecordId eve = b.Woman("\xC3\x89ve", "Mills");
        const RecordId fam = b.Family(ann, tom);
        b.Family(tom, eve);
        // A partner of 0 means none. This third family gets ID 3, passes the surname filter and
        // shows undefined partners in the pane.
        b.Family(0, 0);
        b.Child(fam, b.Person("Kim", "Sm{i}th"));
    }

    void opensSortsFiltersAndChooses()
    {
        TPickListOfFamiliesDlg dlg(database);
        dlg.Mode = 1;
        dlg.show();
        QCOMPARE(Control<QGroupBox>(dlg, "FamilyListGroupBox")->title(),
                 QString("Select families for reports"));
        QCOMPARE(Control<QPushButton>(dlg, "OKBtn")->text(), QString("Report"));
        QCOMPARE(dlg.Model().rowCount(), 3);
        QCOMPARE(Control<QLabel>(dlg, "FilterIndicatorLabel")->text(),
                 QString("All names displayed - 3 of 3 entries"));
        // Tom is first in the family he entered as partner, and bold in both rows.
        QCOMPARE(dlg.Model().data(dlg.Model().index(0, 1)).toString(), QString("Sm{i}th, Tom"));
        QVERIFY(dlg.Model().data(dlg.Model().index(0, 1), Qt::FontRole).value<QFont>().bold());
        QVERIFY(dlg.Model().data(dlg.Model().index(1, 1), Qt::FontRole).value<QFont>().bold());

        // The first click sorts by ID and the second on the same column reverses the order, so 1,
        // 2, 3 becomes 3, 2, 1.
        emit Control<QTableView>(dlg, "FamilyListView")->horizontalHeader()->sectionClicked(0);
        emit Control<QTableView>(dlg, "FamilyListView")->horizontalHeader()->sectionClicked(0);
        QCOMPARE(dlg.Model().data(dlg.Model().index(0, 0)).toString(), QString("3"));

        Control<QComboBox>(dlg, "FamilyFilterComboBox")->setCurrentIndex(SurnameMatches);
        // Case is ignored: "mills" finds Eve Mills.
        Control<QLineEdit>(dlg, "FamilyFilterEdit")->setText("mills");
        Control<QPushButton>(dlg, "ApplyFilterButton")->click();
        QCOMPARE(dlg.Model().rowCount(), 2); // the second partner matches; the empty family passes

        SelectRows(dlg, {0, 1});
        // With two rows selected the double-click chooses nothing and the dialog stays open.
        dlg.ListViewDblClick();
        QVERIFY(dlg.isVisible());
        QTest::keyClick(Control<QTableView>(dlg, "FamilyListView"), Qt::Key_A, Qt::ControlModifier);
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Selection.size(), size_t{2});

        // Showing again keeps the selection until OK, double-click or Cancel.
        dlg.show();
        QCOMPARE(dlg.Selection.size(), size_t{2});
        // The reopened list has no row selected, so OK replaces the two kept entries with an empty
        // selection.
        Control<QPushButton>(dlg, "OKBtn")->click();
        QVERIFY(dlg.Selection.empty());
        dlg.show();
        QTest::keyClick(Control<QTableView>(dlg, "FamilyListView"), Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void paneShowsPartnersAndChildren()
    {
        TPickListOfFamiliesDlg dlg(database);
        dlg.show();
        // A single click sorts by ID, which puts the family with the child in row 0 and the one
        // without partners in row 2.
        emit Control<QTableView>(dlg, "FamilyListView")->horizontalHeader()->sectionClicked(0);
        SelectRows(dlg, {0});
        QTextEdit* pane = Control<QTextEdit>(dlg, "ContextRichEdit");
        QAction* children = Control<QAction>(dlg, "Showchildren1");
        QVERIFY(pane->toPlainText().contains("Sm{i}th, Tom [1]"));
        QVERIFY(!pane->toPlainText().contains("CHILDREN"));
        // The pane has to be rewritten by the switch itself, since the selection does not change
        // here.
        children->trigger();
        QVERIFY2(pane->toPlainText().contains("CHILDREN: Kim."), qPrintable(pane->toPlainText()));
        SelectRows(dlg, {2});
        QVERIFY2(pane->toPlainText().startsWith("Partner 1 undefined. \nPartner 2 undefined. "),
                 qPrintable(pane->toPlainText()));
        // Puts the switch back to the state it had when the dialog opened.
        children->trigger();
    }
};

KESTRIN_QTEST_MAIN(FamilyPickerTest)
#include "pick_list_of_families_dlg_test.moc"
