// Manage Living and Strip Private Data from the main window's menu, used as
// a new user would, and the save guards of a stripped database.

#include "mainwindow/ui/kestrin_form.h"
#include "model/access.h"
#include "model/clock.h"
#include "model/services.h"
#include "support/main_form_hooks.h"
#include "support/modal_steps.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Runs the steps in the modal window in front and closes it afterwards when
// they left it open.
void InPrivacyModal(const std::function<void()>& steps)
{
    // The window is noted before the steps run, because they may close it or open another in
    // front. Closing it here if it is still visible lets the blocked trigger return even when a
    // check inside the steps gave up early.
    WhileModal([steps] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        steps();
        if (window != nullptr && window->isVisible())
            window->done(QDialog::Rejected);
    });
}

// Searches only the modal window in front at the time of the call. It gives null when there is no
// such window or when no child has both the name and the type W.
template <class W> W* PrivacyControl(const char* name)
{
    QWidget* window = QApplication::activeModalWidget();
    return window == nullptr ? nullptr : window->findChild<W*>(QLatin1String(name));
}

} // namespace

class KestrinFormPrivacyTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-form-privacy"); }
    void cleanup() { fs::remove_all(home_); }

    void livingThenStripThenTheSaveGuardsUntilAnotherOpen()
    {
        // A fixed date keeps the choice of who counts as living the same whenever the test runs.
        // Against 2026, Ann's fact of 1990 is 36 years old and that of Old, of 1800, is 226.
        FixedClock clock({2026, 6, 15});
        Database db;
        db.UseClock(clock);
        RecordId ann = 0;
        RecordId old = 0;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            ann = b.Woman("Ann", "Oak");
            old = b.Man("Old", "Oak");
            b.Fact(old, 5, DayDate(1800, 1, 1));
            b.Fact(ann, 5, DayDate(1990, 1, 1), "Leeds");
        }
        const fs::path file = home_ / "family.kvx";
        // Saved before anything is made private or stripped, so this file keeps Ann's fact for the
        // reopening at the end.
        QVERIFY(db.SaveAs(file).Ok());
        TKestrinForm form(db, std::vector<std::string>{}, QuietHooks());
        ScriptedMessages messages;
        // Any question without an answer of its own gets Yes, which is how the caution before
        // stripping is passed.
        messages.DefaultAnswer = MrYes;
        ScriptedFileDialogs dialogs;
        const ServicesInUse use(db, messages, dialogs, clock);
        form.show();
        form.UpdateMenuState();
        QVERIFY(form.ActionNamed("ManageLiving1")->isEnabled());
        QVERIFY(form.ActionNamed("StripPrivate1")->isEnabled());

        // Privatise "Living": the picker offers only the living; all of
        // them are chosen.
        QTimer picker;
        picker.setInterval(10);
        // The click on ExecuteBtn blocks while the picker is open, so the picker has to be worked
        // from a timer. Until it appears, the window in front is the outer one, and the name check
        // lets those ticks pass.
        QObject::connect(&picker, &QTimer::timeout, [&picker] {
            QWidget* window = QApplication::activeModalWidget();
            if (window == nullptr || window->objectName() != "TPickListOfPeopleDlg")
                return;
            // Stopped before the clicks, so that a later tick cannot act on the picker a second
            // time.
            picker.stop();
            window->findChild<QAbstractItemView*>("PeopleListView")->selectAll();
            window->findChild<QAbstractButton*>("OKBtn")->click();
        });
        // A failed QVERIFY inside a lambda leaves only the lambda. The flag, set as the last step,
        // shows the test that all the steps were reached.
        bool ran = false;
        InPrivacyModal([&] {
            QVERIFY(PrivacyControl<QPushButton>("ExecuteBtn") != nullptr);
            picker.start();
            PrivacyControl<QPushButton>("ExecuteBtn")->click();
            PrivacyControl<QPushButton>("DoneBtn")->click();
            ran = true;
        });
        form.ActionNamed("ManageLiving1")->trigger();
        // Ends the polling even if the picker never came up, so it cannot disturb the strip window
        // that follows.
        picker.stop();
        QVERIFY(ran);
        // Everyone in the picker was selected, so Old staying public shows that he was not
        // offered.
        QVERIFY(db.Store().People.Find(ann)->IsPrivate);
        QVERIFY(!db.Store().People.Find(old)->IsPrivate);

        // Strip: Next, then Strip..., then Yes to the caution.
        ran = false;
        InPrivacyModal([&] {
            PrivacyControl<QPushButton>("NextBtn")->click();
            PrivacyControl<QPushButton>("StripBtn")->click();
            ran = true;
        });
        form.ActionNamed("StripPrivate1")->trigger();
        QVERIFY(ran);
        // The messages were not cleared since the first window, so only a lower bound is checked.
        // The caution about stripping must be the last of them.
        QVERIFY(messages.Messages().size() >= 2);
        QVERIFY(messages.LastText().find("This will strip") == 0);
        // Only the private person loses facts: Ann goes from 1 to 0, while Old keeps his one.
        QCOMPARE(db.Store().PersonalFacts.Count(ann), size_t(0));
        QCOMPARE(db.Store().PersonalFacts.Count(old), size_t(1));
        QVERIFY(db.Modified());

        // A plain save is refused; Save As asks first.
        messages.Clear();
        form.ActionNamed("Save1")->trigger();
        QVERIFY(messages.LastText().find("Use \"Save As...\"") != std::string::npos);
        // Still modified, so the refused save has not passed for a real one.
        QVERIFY(db.Modified());
        messages.Answer(MrNo);
        // A file name is ready for the dialog, so the missing copy checked below comes from the
        // answer No and not from the lack of a name.
        dialogs.Choose(home_ / "copy.kvx");
        form.ActionNamed("FileSaveAs1")->trigger();
        QVERIFY(messages.LastText().find("Do you still want to save") != std::string::npos);
        QVERIFY(!fs::exists(home_ / "copy.kvx"));

        // Another database opened: saving is plain again.
        QVERIFY(form.OpenDatabaseFile(file));
        // Ann's fact is back because it is read from the file saved before the strip.
        QCOMPARE(db.Store().PersonalFacts.Count(ann), size_t(1));
        messages.Clear();
        form.ActionNamed("Save1")->trigger();
        // No message at all: the refusal seen earlier belonged to the stripped data and went with
        // it.
        QVERIFY(messages.Messages().empty());
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(KestrinFormPrivacyTest)
#include "kestrin_form_privacy_test.moc"
