/*
 * Checks the form shown during long work: a mode number picks its label and button texts, the
 * button raises a shared abort flag, and neither that click nor Esc takes the form off the screen
 * before HideWorking does. One form serves the whole loop, so a case also shows that it can come
 * back with new texts.
 */
#include "mainwindow/ui/query_animation_form.h"
#include "model/anc_desc.h"
#include "support/qtest_registry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kestrin;

class QueryAnimationFormTest : public QObject
{
    Q_OBJECT

  private slots:
    void showsTheModeTextsAndStaysUpAfterAbort()
    {
        const struct
        {
            int Mode;
            const char* Label;
            const char* Button;
        } cases[] = {
            {1, "Checking child's validity", "Bypass Check"},
            {2, "Calculating relationship", "Abort Calculation"},
            {3, "Collecting descendants", "Abort Collection"},
            {4, "Collecting relatives", "Abort Collection"},
            {9, "Working", "Abort"},
        };
        TQueryAnimationForm form;
        auto* abort = form.findChild<QPushButton*>("AbortButton");
        for (const auto& c : cases) {
            // The flag is still true from the round before, so without this reset the check after
            // the click would prove nothing.
            SetAnimationAborted(false);
            form.ShowWorking(c.Mode);
            QVERIFY(form.isVisible());
            QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QString(c.Label));
            QCOMPARE(abort->text(), QString(c.Button));
            abort->click();
            QVERIFY(AnimationAborted());
            QVERIFY(form.isVisible());
            // Esc does not close it either.
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(form.isVisible());
            form.HideWorking();
            QVERIFY(!form.isVisible());
            // Hiding leaves the flag to the caller.
            QVERIFY(AnimationAborted());
        }
        // The flag outlives the form, so it is left false for later code.
        SetAnimationAborted(false);
    }
};

KESTRIN_QTEST_MAIN(QueryAnimationFormTest)
#include "query_animation_form_test.moc"
