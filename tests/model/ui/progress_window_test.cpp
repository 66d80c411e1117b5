/*
 * Takes one ProgressWindow through two runs, first with a scoped ProgressRun that is aborted, then
 * with plain Start and Finish calls.
 */
#include "model/ui/progress_window.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

using namespace kestrin;

class ProgressWindowTest : public QObject {
    Q_OBJECT

private slots:
    void abortIsSeenByTheOperation()
    {
        ProgressWindow progress;
        {
            ProgressRun run(progress, "Loading", 100, true);
            QVERIFY(progress.Dialog());
            QVERIFY(progress.Dialog()->isVisible());
            QCOMPARE(progress.Dialog()->windowModality(), Qt::ApplicationModal);
            QCOMPARE(progress.Dialog()->labelText(), QString("Loading"));
            progress.SetPosition(40);
            QCOMPARE(progress.Dialog()->value(), 40);
            QVERIFY(!progress.Aborted());
            auto* abort = progress.Dialog()->findChild<QPushButton*>();
            QVERIFY(abort);
            QCOMPARE(abort->text(), QString("Abort"));
            // click() emits its signal directly, so the abort shows at once without running the
            // event loop.
            abort->click();
            QVERIFY(progress.Aborted());
        }
        // The end of the block destroyed run, and the dialog went with it.
        QVERIFY(!progress.Dialog());
        // A new run starts unaborted.
        progress.Start("Saving", 0, false);
        QVERIFY(!progress.Aborted());
        // The false passed to Start leaves out the Abort button.
        QVERIFY(!progress.Dialog()->findChild<QPushButton*>());
        progress.Finish();
    }
};

QTEST_MAIN(ProgressWindowTest)
#include "progress_window_test.moc"
