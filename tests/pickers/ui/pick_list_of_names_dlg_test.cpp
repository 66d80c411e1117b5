/*
 * Checks the name picker, which lists names and not people, so someone with two names takes up two
 * rows. It covers sorting, filtering and choosing a single name, then the conversion of an older
 * column width in the settings. The dialog is opened without blocking, and what was picked is read
 * from Chosen after OK.
 */
#include "pickers/ui/pick_list_of_names_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrin;

class NamePickerTest : public QObject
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
        const RecordId jane = b.Woman("Jane", "Birth");
        // Gives Jane a second name, so two people make three rows.
        b.Name(jane, "Jane", "Wed");
        b.Man("Carl", "Adams");
    }

    void listsEveryNameAndChoosesOne()
    {
        TPickListOfNamesDlg dlg(database);
        dlg.show();
        QCOMPARE(dlg.Model().rowCount(), 3);
        QCOMPARE(Control<QLabel>(dlg, "FilterIndicatorLabel")->text(),
                 QString("All names displayed - 3 of 3 entries"));
        // Looked at before any header click, because sorting would move the rows.
        QCOMPARE(
            dlg.Model().data(dlg.Model().index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(128, 128, 128));
        QVERIFY(dlg.Model().data(dlg.Model().index(0, 0), Qt::FontRole).value<QFont>().bold());
        QCOMPARE(
            dlg.Model().data(dlg.Model().index(2, 0), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(192, 192, 192));

        emit Control<QTableView>(dlg, "NameListView")->horizontalHeader()->sectionClicked(1);
        QCOMPARE(dlg.Model().data(dlg.Model().index(0, 1)).toString(), QString("Adams"));

        Control<QComboBox>(dlg, "NameFilterComboBox")->setCurrentIndex(SurnameMatches);
        Control<QLineEdit>(dlg, "NameFilterEdit")->setText("birth");
        Control<QPushButton>(dlg, "ApplyFilterButton")->click();
        // The filter works on each name by itself: Jane's "Birth" stays and her "Wed" drops out.
        QCOMPARE(dlg.Model().rowCount(), 1);

        QTableView* view = Control<QTableView>(dlg, "NameListView");
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); // one row at most
        view->selectRow(0);
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.Chosen != nullptr);
        QCOMPARE(dlg.Chosen->Surname, std::string("Birth"));

        dlg.show();
        // Each show clears the earlier choice. OK without a row still gives Accepted, so a caller
        // has to check Chosen for null as well.
        QVERIFY(dlg.Chosen == nullptr);
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.Chosen == nullptr);
    }

    // The older single width in NamColW1 is split over columns 1 and 2: 300 becomes 100 and 200.
    void olderSettingsAreMigratedAtOnce()
    {
        {
            // The old key has to be on disk before the dialog is made, since the conversion
            // happens in the constructor; the dialog is not shown at all here.
            IniFile settings = OpenSettingsFile();
            settings.WriteInteger("PickNameForm", "NamColW1", 300);
            QVERIFY(UpdateSettingsFile(settings));
        }
        TPickListOfNamesDlg dlg(database);
        QCOMPARE(Control<QTableView>(dlg, "NameListView")->columnWidth(1), 100);
        QCOMPARE(Control<QTableView>(dlg, "NameListView")->columnWidth(2), 200);
        // The settings are opened afresh while the dialog still exists, so the old key must have
        // been removed on disk at once and not on closing.
        QVERIFY(!OpenSettingsFile().ValueExists("PickNameForm", "NamColW1"));
    }
};

KESTRIN_QTEST_MAIN(NamePickerTest)
#include "pick_list_of_names_dlg_test.moc"
