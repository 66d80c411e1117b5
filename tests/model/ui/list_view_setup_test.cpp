#include "model/ui/list_view_setup.h"
#include "support/qtest_registry.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace kestrin;

class ListViewSetupTest : public QObject
{
    Q_OBJECT
  private slots:
    // A column widened for rows that are gone narrows again for the rows
    // shown now, while a width the user dragged it to stays.
    void aColumnKeepsOnlyTheWidthItsRowsOrTheUserGaveIt()
    {
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({"Summary", "Age"});
        QTableView list;
        list.setModel(&model);
        list.resize(500, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        ShareListWidth(list, {0});
        QHeaderView& header = *list.horizontalHeader();
        const auto showAge = [&](const QString& age) {
            model.setItem(0, 1, new QStandardItem(age));
            RefitListWidth(list);
            return header.sectionSize(1);
        };
        const int narrow = showAge("70");
        QVERIFY(showAge("Est.28 - Est.30 and a long remark") > narrow);
        QCOMPARE(showAge("70"), narrow);
        header.resizeSection(1, narrow + 40); // the user drags it wider
        QCOMPARE(showAge("71"), narrow + 40);
    }
};

KESTRIN_QTEST_MAIN(ListViewSetupTest)
#include "list_view_setup_test.moc"
