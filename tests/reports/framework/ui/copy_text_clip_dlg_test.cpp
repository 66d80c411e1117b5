/*
 * Runs the copy-text dialog through its command function and checks the return value, the dialog's
 * options and the clipboard. The command shows the dialog itself and returns after it closes, so
 * each test queues its button press before making the call. Clipboard tests first put "kept"
 * there, which tells an untouched clipboard from one that was written.
 */
#include "reports/framework/ui/copy_text_clip_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "support/store_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kestrin;

class CopyTextClipDlgTest : public QObject
{
    Q_OBJECT

  private:
    // Presses a button of the dialog once it is showing.
    static void PressLater(TCopyTextClipDlg& dlg, const char* button)
    {
        // The zero timer fires once an event loop runs, which is inside the command being tested.
        // Passing the dialog as context drops the call if the dialog is gone by then. If the
        // dialog does not show in time, QTRY_VERIFY leaves the lambda and no button is pressed.
        QTimer::singleShot(0, &dlg, [&dlg, button] {
            QTRY_VERIFY(dlg.isVisible());
            dlg.findChild<QPushButton*>(button)->click();
        });
    }

  private slots:
    void boxesStartCheckedAndKeepTheirState()
    {
        TCopyTextClipDlg dlg;
        const char* names[] = {"CB_FactInclude",   "CB_CloseInclude", "CB_EvidInclude",
                               "CB_AttachInclude", "CB_Timestamp",    "CB_IDNumbers"};
        for (const char* name : names)
            QVERIFY(dlg.findChild<QCheckBox*>(name)->isChecked());
        // Qt shows a doubled ampersand as one; a single one would mark a shortcut key.
        QCOMPARE(dlg.findChild<QCheckBox*>("CB_EvidInclude")->text(),
                 QString("Notes, Sources && Repositories"));
        dlg.findChild<QCheckBox*>("CB_Timestamp")->setChecked(false);
        PressLater(dlg, "CancelBtn");
        // Cancel does not undo the cleared box: the options read afterwards still have the
        // timestamp off.
        RunCopyTextCommand(dlg, nullptr, CopyTextNothing, 0);
        QVERIFY(!dlg.Options().Timestamp);
        QVERIFY(dlg.Options().Facts);
    }

    void copyWithoutTargetLeavesTheClipboard()
    {
        QApplication::clipboard()->setText("kept");
        TCopyTextClipDlg dlg;
        PressLater(dlg, "CopyBtn");
        // Accepting the dialog is not enough for success: with no database and nothing to copy,
        // the command returns false.
        QVERIFY(!RunCopyTextCommand(dlg, nullptr, CopyTextNothing, 0));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.ClipText.empty());
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    }

    void copyOfAPersonPutsTheTextOnTheClipboard()
    {
        Database db;
        RecordId ann = 0;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            ann = b.Woman("Ann", "Grey");
        }
        QApplication::clipboard()->setText("kept");
        TCopyTextClipDlg dlg;

        // Cancel leaves the clipboard alone.
        PressLater(dlg, "CancelBtn");
        QVERIFY(!RunCopyTextCommand(dlg, &db, CopyTextPerson, ann));
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

        dlg.findChild<QCheckBox*>("CB_Timestamp")->setChecked(false);
        PressLater(dlg, "CopyBtn");
        QVERIFY(RunCopyTextCommand(dlg, &db, CopyTextPerson, ann));
        const QString text = QApplication::clipboard()->text();
        // Ann is the sole person in a new database, so her number is expected to be 1.
        QVERIFY(text.contains("PID: 1"));
        QVERIFY(!text.contains('\r'));
        QCOMPARE(text, QString::fromStdString(dlg.ClipText));
    }
};

KESTRIN_QTEST_MAIN(CopyTextClipDlgTest)
#include "copy_text_clip_dlg_test.moc"
