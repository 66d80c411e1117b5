/*
 * Tests two option dialogs: the audit limits, which are kept in the settings file, and the
 * duplicate search with its day spans. The audit test runs the dialog modally, so edits and button
 * presses are queued as timers before exec is called. The duplicates dialog is shown without
 * blocking, because its preset menu depends on which field has the focus.
 */
#include "reports/framework/ui/audit_rpt_dialog.h"
#include "reports/framework/ui/duplicates_dlg.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace kestrin;

class ReportOptionDialogsTest : public QObject
{
    Q_OBJECT

  private:
    test::TempFolder home;

    static void PressLater(QDialog& dialog, const char* button)
    {
        // Works only if queued before exec, whose event loop then fires it. If the dialog stays
        // hidden, the check leaves the lambda without a click.
        QTimer::singleShot(0, &dialog, [&dialog, button] {
            QTRY_VERIFY(dialog.isVisible());
            dialog.findChild<QPushButton*>(button)->click();
        });
    }

  private slots:
    void initTestCase() { qputenv("KESTRIN_HOME", QByteArray(home.Path().c_str())); }

    void auditCancelRestoresOkKeepsAndExitSaves()
    {
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        {
            TAuditRptDialog dialog(db);
            auto* gap = dialog.findChild<QLineEdit*>("AgedifEdit");
            QCOMPARE(gap->text(), QString("30"));
            QVERIFY(dialog.findChild<QCheckBox*>("KidsurCheckBox")->isChecked());
            QVERIFY(!dialog.findChild<QCheckBox*>("AtcxstCheckBox")->isChecked());

            // Typed keys other than digits are dropped.
            gap->setFocus();
            QTest::keyClicks(gap, "x-");
            QCOMPARE(gap->text(), QString("30"));

            // The edit is queued ahead of the press, so it happens in the run that Cancel has to
            // undo. The field goes from 30 to 44 and back to 30.
            QTimer::singleShot(0, &dialog, [gap] { gap->setText("44"); });
            PressLater(dialog, "CancelBtn");
            dialog.exec();
            QCOMPARE(gap->text(), QString("30"));

            QTimer::singleShot(0, &dialog, [gap] { gap->setText(""); });
            PressLater(dialog, "OKBtn");
            // A blank field does not keep the dialog open: a message is shown, the dialog is
            // accepted and the limit is still 30.
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QCOMPARE(messages.LastText(), GetMsgStr("MSG_BLANKVALUES"));
            QCOMPARE(dialog.Thresholds().Value(2), 30);
            // Changed after exec has returned and without OK. The end of the scope destroys the
            // dialog, and that is when 101 is expected to be written.
            dialog.findChild<QLineEdit*>("OldageEdit")->setText("101");
        }
        const IniFile file = OpenSettingsFile();
        QCOMPARE(file.ReadInteger("AuditOptions", "Oldage", 0), 101);
        QCOMPARE(file.ReadInteger("AuditOptions", "Agedif", 0), 30);
        TAuditRptDialog again(db);
        QCOMPARE(again.Thresholds().Value(12), 101);
        // The default value is 90, while the last saved value comes back as the 101 written by the
        // first dialog.
        again.findChild<QPushButton*>("DefaultBtn")->click();
        QCOMPARE(again.Thresholds().Value(12), 90);
        again.findChild<QPushButton*>("LastSavedBtn")->click();
        QCOMPARE(again.Thresholds().Value(12), 101);
    }

    void duplicatesPresetGoesToTheFocusedSpinEditOnly()
    {
        Database db;
        TDuplicatesDlg dialog(db);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* birth = dialog.findChild<QSpinBox*>("BirthSpinEdit");
        auto* death = dialog.findChild<QSpinBox*>("DeathSpinEdit");
        QCOMPARE(birth->value(), 3650);
        QVERIFY(!death->isEnabled());
        dialog.findChild<QCheckBox*>("DeathCheckBox")->setChecked(true);
        QVERIFY(death->isEnabled());
        death->setFocus();
        // Focus may arrive with a delay, and the preset goes to the field that has it, so the test
        // waits here.
        QTRY_VERIFY(death->hasFocus());
        dialog.PresetMenu().actions()[5]->trigger(); // two years
        // Two years count as 2 * 365 = 730 days; the birth span keeps its 3650, which is ten such
        // years.
        QCOMPARE(death->value(), 730);
        QCOMPARE(birth->value(), 3650);

        // With the focus on a button the preset has no field to go to, so both spans must stay as
        // they are.
        dialog.findChild<QPushButton*>("OKBtn")->setFocus();
        QTRY_VERIFY(!death->hasFocus());
        dialog.PresetMenu().actions()[0]->trigger();
        QCOMPARE(death->value(), 730);
        QCOMPARE(birth->value(), 3650);

        dialog.findChild<QCheckBox*>("BirthCheckBox")->setChecked(false);
        QVERIFY(!birth->isEnabled());
        QVERIFY(!dialog.findChild<QCheckBox*>("CBBlankBirth")->isEnabled());
        const DuplicateMatchOptions options = dialog.Options();
        QVERIFY(!options.MatchBirth);
        QVERIFY(options.MatchDeath);
        QCOMPARE(options.DeathDays, 730);
        // Hiding and showing again must not bring back the initial state, in which birth is
        // enabled.
        dialog.hide();
        dialog.show();
        QVERIFY(!birth->isEnabled());
    }
};

KESTRIN_QTEST_MAIN(ReportOptionDialogsTest)
#include "report_option_dialogs_test.moc"
