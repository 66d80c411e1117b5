/*
 * Checks the relationship calculator on a small family, from picking a relative to the sentence,
 * the table of lines, the report button and the tree of people. Picking a relative runs the
 * calculation, and the outcome drives all of these together. For large databases a working window
 * is shown around the walks, and its abort goes through a handler and a flag that are global to
 * the program. The tests therefore replace the window by callbacks and reset that global state
 * afterwards.
 */
#include "maintenance/ui/reln_calc_dlg.h"

#include "model/anc_desc.h"
#include "model/progress.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Amy and Ben are first cousins; Zed is nobody's relative; fillers are
// extra unrelated people to reach a size.
struct Family
{
    // Makes seven people before the fillers: the grandparents, their children Fred and Mary, the
    // cousins Amy and Ben, and Zed. Size tests count on that seven.
    explicit Family(Database& db, int fillers = 0)
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        const RecordId grand = b.Family(b.Man("George", "Elm"), b.Woman("Wilma", "Elm"));
        const RecordId fred = b.Man("Fred", "Elm");
        const RecordId mary = b.Woman("Mary", "Elm");
        b.Child(grand, fred);
        b.Child(grand, mary);
        amy = b.Woman("Amy", "Elm");
        // Amy's family has only a father and Ben's only a mother, so the cousins are linked
        // through George and Wilma alone.
        b.Child(b.Family(fred, 0), amy);
        ben = b.Man("Ben", "Ash");
        b.Child(b.Family(0, mary), ben);
        zed = b.Man("Zed", "Fir");
        for (int i = 0; i < fillers; ++i)
            b.Person("Filler", "Yew");
    }
    RecordId amy = 0, ben = 0, zed = 0;
};

} // namespace

class RelnCalcDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-reln-calc-dlg"); }
    void cleanup()
    {
        // The handler and the abort flag outlive a dialog. If a test fails halfway, its leftovers
        // would otherwise abort the walks of the next one.
        SetPendingEventsHandler({});
        SetAnimationAborted(false);
        fs::remove_all(home_);
    }

    void resultsEnableReportOnlyWithLines()
    {
        Database db;
        const Family f(db);
        TRelnCalcDlg dlg(db);
        dlg.SetReference(db.Store().People.Find(f.amy));
        dlg.show();
        auto* report = Control<QPushButton>(dlg, "ReportBtn");
        auto* lines = Control<QTableView>(dlg, "LODListView");
        auto* sentence = Control<QTextBrowser>(dlg, "BloodRelnRichEdit");
        RecordId pick = 0;
        // Only mode 10, the request for a relative, gets a person; any other request gets 0.
        dlg.PickPerson = [&pick](int mode) { return mode == 10 ? pick : 0; };

        struct Case
        {
            const char* what;
            RecordId relative;
            int rows;
            const char* says;
        };
        // The cousins come last because the checks after the loop read the table they leave
        // behind. The first two cases expect no particular words, since every text contains the
        // empty one; for them only a non-empty sentence is required.
        for (const Case& c : {Case{"same person", f.amy, 0, ""}, Case{"unrelated", f.zed, 0, ""},
                              Case{"cousins", f.ben, 3, "cousin"}}) {
            pick = c.relative;
            dlg.PossibleBrowseBtnClick();
            QVERIFY2(!sentence->toPlainText().isEmpty(), c.what);
            QVERIFY2(sentence->toPlainText().contains(c.says), c.what);
            QCOMPARE(lines->model()->rowCount(), c.rows);
            // A sentence alone is not enough for a report; there must be at least one line in the
            // table.
            QCOMPARE(report->isEnabled(), c.rows > 0);
        }
        QCOMPARE(lines->model()->index(2, 2).data().toString(), QString("Ash, Ben"));
        QVERIFY(lines->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
        // The relative's node is selected in the tree.
        auto* tree = Control<QTreeView>(dlg, "AllPeopleTreeView");
        QVERIFY(tree->currentIndex().data().toString().startsWith("Ash, Ben"));

        // Exchanging swaps the two and calculates again.
        dlg.ExchangeSpeedButtonClick();
        QCOMPARE(dlg.Reference()->ID, f.ben);
        QCOMPARE(dlg.Relative()->ID, f.amy);
        // The relation is the same seen from the other side, so the number of lines stays at
        // three.
        QCOMPARE(lines->model()->rowCount(), 3);

        // A group node clears the result and keeps the relative.
        tree->setCurrentIndex(tree->model()->index(0, 0));
        QVERIFY(sentence->toPlainText().isEmpty());
        QVERIFY(!report->isEnabled());
        QCOMPARE(dlg.Relative()->ID, f.amy);
    }

    void treeGroupsBySurnameWithoutPeopleItems()
    {
        Database db;
        const Family f(db);
        {
            EditScope scope(db);
            StoreBuilder(scope.Store()).Nameless();
        }
        TRelnCalcDlg dlg(db);
        dlg.show();
        const QAbstractItemModel* model = Control<QTreeView>(dlg, "AllPeopleTreeView")->model();
        QStringList groups;
        for (int i = 0; i < model->rowCount(); ++i)
            groups << model->index(i, 0).data().toString();
        // The groups are sorted, and the person without a name goes under the dots ahead of the
        // surnames.
        QCOMPARE(groups, (QStringList{"...", "Ash", "Elm", "Fir"}));
        const QModelIndex nameless = model->index(0, 0, model->index(0, 0));
        QCOMPARE(nameless.data().toString(), QString("Unnamed"));
        // Elm holds George, Wilma, Fred, Mary and Amy. Ben is filed under his own surname, Ash,
        // although his mother is an Elm.
        QCOMPARE(model->rowCount(model->index(2, 0)), 5);
        QCOMPARE(model->rowCount(nameless), 0);
    }

    void workingAnimationAboveThresholdAndAbort()
    {
        // The totals come to exactly 1000 and 1001 people, one on each side of the limit.
        for (const int fillers : {1000 - 7, 1001 - 7}) {
            Database db;
            const Family f(db, fillers);
            QCOMPARE(int(db.Store().People.size()), fillers + 7);
            TRelnCalcDlg dlg(db);
            int shown = 0;
            dlg.ShowWorking = [&shown] { ++shown; };
            dlg.HideWorking = [] {};
            dlg.PickPerson = [&f](int) { return f.ben; };
            dlg.SetReference(db.Store().People.Find(f.amy));
            dlg.show();
            dlg.PossibleBrowseBtnClick();
            // The limit itself is still small: at 1000 people no window is shown, at 1001 it is
            // shown once. The result below is the same either way.
            QCOMPARE(shown, db.Store().People.size() > 1000 ? 1 : 0);
            QCOMPARE(Control<QTableView>(dlg, "LODListView")->model()->rowCount(), 3);
        }

        // Abort pressed while the walks run: nothing is shown.
        Database db;
        const Family f(db, 1000);
        TRelnCalcDlg dlg(db);
        // The handler is installed only when the working window would appear, so the abort arrives
        // during the walks and not before them. That needs more than 1000 people, and here there
        // are 1007.
        dlg.ShowWorking = [] { SetPendingEventsHandler([] { SetAnimationAborted(true); }); };
        dlg.HideWorking = [] { SetPendingEventsHandler({}); };
        dlg.PickPerson = [&f](int) { return f.ben; };
        dlg.SetReference(db.Store().People.Find(f.amy));
        dlg.show();
        dlg.PossibleBrowseBtnClick();
        QVERIFY(Control<QTextBrowser>(dlg, "BloodRelnRichEdit")->toPlainText().isEmpty());
        QCOMPARE(Control<QTableView>(dlg, "LODListView")->model()->rowCount(), 0);
        QVERIFY(!Control<QPushButton>(dlg, "ReportBtn")->isEnabled());
        // The dialog clears the flag when it is done; left set, it would stop the next calculation
        // as well.
        QVERIFY(!AnimationAborted());
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(RelnCalcDlgTest)
#include "reln_calc_dlg_test.moc"
