/*
 * Answers the append window as a user would: Enter and Escape must both mean No, a click on the
 * Yes button gives Yes, and Help opens the page set in the database's services. As exec blocks
 * until the window closes, the key or click is queued with a zero timer beforehand and delivered
 * by exec's own event loop.
 */
#include "exchange/ui/append_gedcom_dlg.h"
#include "maintenance/recording_opener.h"
#include "model/services.h"
#include "support/qtest_registry.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kestrin;

class AppendGedcomDlgTest : public QObject
{
    Q_OBJECT

  private:
    Database database;

    // Shows the window modally and presses a key once it is up.
    static int AnswerWithKey(TAppendGedcomDlg& dialog, Qt::Key key)
    {
        QTimer::singleShot(0, &dialog, [&dialog, key] {
            // A typed key goes to the child that has the focus; the window itself takes it when no
            // child has.
            QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            QTest::keyClick(target, key);
        });
        return dialog.exec();
    }

  private slots:
    void EnterAndEscapeAnswerNo()
    {
        TAppendGedcomDlg dialog(database);
        QCOMPARE(AnswerWithKey(dialog, Qt::Key_Return), int(QDialog::Rejected));
        QCOMPARE(AnswerWithKey(dialog, Qt::Key_Escape), int(QDialog::Rejected));
        auto* no = dialog.findChild<QPushButton*>("NoBtn");
        QVERIFY(no->isDefault());
        QVERIFY(!dialog.findChild<QPushButton*>("YesBtn")->isDefault());
        QVERIFY(!dialog.findChild<QPushButton*>("HelpBtn")->toolTip().isEmpty());
    }

    void YesAnswersYes()
    {
        TAppendGedcomDlg dialog(database);
        QTimer::singleShot(0, &dialog,
                           [&dialog] { dialog.findChild<QPushButton*>("YesBtn")->click(); });
        QCOMPARE(dialog.exec(), TAppendGedcomDlg::Yes);
    }

    void HelpOpensThroughTheDatabasesServices()
    {
        RecordingOpener opener;
        Database withHelp;
        // Nothing needs to exist at this path, since the opener notes the file it is asked for.
        const std::filesystem::path page = "/nowhere/help/index.html";
        withHelp.UseServices(Services().Use(opener).UseHelp({page, true}));
        TAppendGedcomDlg dialog(withHelp);
        dialog.findChild<QPushButton*>("HelpBtn")->click();
        QCOMPARE(opener.Files, std::vector<std::filesystem::path>{page});
    }
};

KESTRIN_QTEST_MAIN(AppendGedcomDlgTest)
#include "append_gedcom_dlg_test.moc"
