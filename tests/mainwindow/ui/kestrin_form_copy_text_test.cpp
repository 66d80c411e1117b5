/*
 * Checks that Copy Text puts the record of the page in front on the clipboard: the person from the
 * person page, the couple from the family page. The test saves a small database, lets the form
 * open it, then triggers the command and presses a button of its dialog.
 */
#include "mainwindow/ui/kestrin_form.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

class KestrinFormCopyTextTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

    // Triggers Copy Text and presses a button of its dialog.
    static void CopyText(TKestrinForm& form, const char* button)
    {
        // Set before the trigger, which returns only when the dialog closes. QTRY_VERIFY keeps
        // handling events until a modal window is up, so the click does not depend on how quickly
        // the dialog appears.
        QTimer::singleShot(0, &form, [button] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            QApplication::activeModalWidget()->findChild<QPushButton*>(button)->click();
        });
        form.ActionNamed("CopyText2Clip")->trigger();
    }

  private slots:
    void init() { home_ = UseTempHome("kestrin-copytext"); }
    void cleanup() { fs::remove_all(home_); }

    void copiesTheRecordOfThePageInFront()
    {
        const fs::path file = home_ / "family.kvx";
        {
            Database source;
            {
                EditScope scope(source);
                StoreBuilder b(scope.Store());
                const RecordId john = b.Man("John", "Smith");
                b.Family(john, b.Woman("Mary", "Jones"));
            }
            QVERIFY(source.SaveAs(file).Ok());
        }
        Database db;
        TKestrinForm form(db, {file.string()}, QuietHooks());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QApplication::clipboard()->setText("kept");
        // Cancel has to leave the clipboard as it was, which the text put there beforehand shows.
        CopyText(form, "CancelBtn");
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

        QVERIFY(form.ActionNamed("CopyText2Clip")->isEnabled());
        CopyText(form, "CopyBtn");
        // The surname shows in the appearance the settings choose.
        QVERIFY(QApplication::clipboard()->text().startsWith(QString(76, '#') + "\nSmith, John\n",
                                                             Qt::CaseInsensitive));

        form.ShowFamilyPanel();
        CopyText(form, "CopyBtn");
        QVERIFY(QApplication::clipboard()->text().startsWith(
            QString(76, '#') + "\nSmith, John & Jones, Mary\n", Qt::CaseInsensitive));
        // From here on a question is answered by the script, so a box raised by closing could not
        // hold up the test.
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form.close());
    }
};

KESTRIN_QTEST_MAIN(KestrinFormCopyTextTest)
#include "kestrin_form_copy_text_test.moc"
