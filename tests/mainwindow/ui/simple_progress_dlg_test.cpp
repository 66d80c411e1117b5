/*
 * Checks the progress window both through its own methods and as the Progress that a ProgressRun
 * drives during a long operation. Each case makes its own window and reuses it for several runs,
 * so the order inside a case counts: a later start has to undo the position, abort flag, button
 * and height the earlier one left. The child widgets are looked up by object name, which ties
 * these checks to the names given in the dialog.
 */
#include "mainwindow/ui/simple_progress_dlg.h"
#include "support/qtest_registry.h"

#include "model/ui/screen_scale.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace kestrin;

namespace {

QProgressBar* Bar(TSimpleProgressDlg& dlg)
{
    return dlg.findChild<QProgressBar*>("ProgressBar");
}

QPushButton* AbortButton(TSimpleProgressDlg& dlg)
{
    return dlg.findChild<QPushButton*>("AbortBtn");
}

} // namespace

class SimpleProgressDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void positionsMoveTheBarUpToTheMaximum()
    {
        const struct
        {
            // The largest value, 2'000'000'000, still fits a 32-bit int, but times 100 it does
            // not, so that row holds only if the percentage is worked out in a wider type.
            int Maximum;
            int Position;
            int ExpectedPosition;
            const char* ExpectedText;
        } cases[] = {
            {100, 40, 40, "40%"},    // below the maximum
            {100, 100, 100, "100%"}, // at the maximum
            {100, 101, 40, "40%"},   // beyond it: ignored
            {100, -1, 40, "40%"},    {400, 300, 300, "75%"},
            {400, 401, 40, "10%"},   {2'000'000'000, 2'000'000'000, 2'000'000'000, "100%"},
        };
        TSimpleProgressDlg dlg;
        for (const auto& c : cases) {
            dlg.ShowProgress("Working", c.Maximum, false);
            // Gives every row a known position first, so a refused one shows as 40 left unchanged:
            // with a maximum of 400, position 401 leaves 40 of 400, which reads 10%.
            dlg.SetProgressPosition(40);
            dlg.SetProgressPosition(c.Position);
            QCOMPARE(dlg.Position(), c.ExpectedPosition);
            QCOMPARE(Bar(dlg)->text(), QString(c.ExpectedText));
            QVERIFY(dlg.isVisible()); // reaching the maximum closes nothing
        }
        dlg.Finish();
    }

    void abortOffersTheButtonAndATallerWindow()
    {
        TSimpleProgressDlg dlg;
        dlg.ShowProgress("Reading", 10, true);
        QVERIFY(AbortButton(dlg)->isVisible());
        QCOMPARE(AbortButton(dlg)->text(), QString("Abort"));
        // The expected height is scaled for this same dialog, so the check does not depend on the
        // screen's scale.
        QCOMPARE(dlg.height(), ScaleToScreen(125, &dlg));
        QCOMPARE(dlg.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dlg.findChild<QLabel*>("ProgressLabel")->text(), QString("Reading"));

        dlg.SetProgressText("Writing");
        QCOMPARE(dlg.findChild<QLabel*>("ProgressLabel")->text(), QString("Writing"));

        // The click alone must both set the flag and hide the window; Finish is not called in
        // between.
        AbortButton(dlg)->click();
        QVERIFY(dlg.Aborted());
        QVERIFY(!dlg.isVisible());

        // Without Abort the window is shorter and has no button.
        dlg.ShowProgress("Reading", 10, false);
        QVERIFY(!dlg.Aborted());
        QVERIFY(!AbortButton(dlg)->isVisible());
        QCOMPARE(dlg.height(), ScaleToScreen(97, &dlg));
        // Esc does not end a run that offers no Abort.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.Aborted());
        dlg.Finish();
    }

    void aSecondShowRestartsTheBarAndClearsAborted()
    {
        TSimpleProgressDlg dlg;
        dlg.ShowProgress("One", 10, true);
        // A position other than 0, so that the reset by the second start can be told from a bar
        // that never moved.
        dlg.SetProgressPosition(7);
        QTest::keyClick(&dlg, Qt::Key_Escape); // Esc stands for Abort
        QVERIFY(dlg.Aborted());
        dlg.ShowProgress("Two", 20, true);
        QVERIFY(!dlg.Aborted());
        QCOMPARE(dlg.Position(), 0);
        QCOMPARE(Bar(dlg)->value(), 0);
        QCOMPARE(Bar(dlg)->maximum(), 20);
        dlg.Finish();
    }

    void servesAsTheProgressOfLongOperations()
    {
        QMainWindow main;
        main.show();
        TSimpleProgressDlg dlg(&main);
        Progress& progress = dlg;
        {
            ProgressRun run(progress, "Loading", 100, true);
            QVERIFY(dlg.isVisible());
            progress.SetPosition(50);
            progress.SetText("Indexing");
            QCOMPARE(Bar(dlg)->text(), QString("50%"));
            QVERIFY(!progress.Aborted());
            AbortButton(dlg)->click();
            QVERIFY(progress.Aborted());
        }
        QVERIFY(!dlg.isVisible());
        // Aborted stays for the operation to see until the next start.
        QVERIFY(progress.Aborted());
        {
            ProgressRun run(progress, "Saving", 0, false);
            QVERIFY(!progress.Aborted());
            QVERIFY(!AbortButton(dlg)->isVisible());
        }
        // Abort was not clicked in this run, so here it is the end of the ProgressRun's scope that
        // hides the window; in the first run the click could have done it already.
        QVERIFY(!dlg.isVisible());
    }
};

KESTRIN_QTEST_MAIN(SimpleProgressDlgTest)
#include "simple_progress_dlg_test.moc"
