/*
 * Drives the Preferences dialog through the main window's own menu action and checks which options
 * reach the form's state. Steps are queued with WhenShown before each trigger, because the action
 * blocks in the modal dialog until a button closes it. The results are therefore read from
 * form.State(), the database and the scripted messages once trigger has returned. Each test builds
 * its own database and form, and a temporary home folder is made and removed around it.
 */
#include "dialogs/ui/preferences_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "support/qtest_registry.h"

#include "model/access.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Acts on the Preferences once they are shown modally.
void WhenShown(std::function<void(TPreferencesDlg&)> act)
{
    // A zero timer fires only when an event loop runs next, and that is the dialog's modal loop,
    // so the steps find the dialog already in front. The steps are copied into the timer because
    // WhenShown returns before they run.
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<TPreferencesDlg*>(QApplication::activeModalWidget());
        QVERIFY(dlg != nullptr);
        act(*dlg);
    });
}

} // namespace

class KestrinFormPreferencesTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home = UseTempHome("kestrin-form-preferences"); }
    void cleanup() { fs::remove_all(home); }

    void okTakesTheOptionsBackAndCancelLeavesThem()
    {
        ScriptedMessages messages;
        Database db;
        KestrinFormHooks hooks = DefaultKestrinFormHooks();
        // With this answer the form does not go looking for an earlier database, so the test works
        // on the db it was given.
        hooks.LoadLastDatabase = [] { return false; };
        TKestrinForm form(db, {}, hooks);
        const ServicesInUse use(db, messages);
        form.State().StrictChildChecks = true;
        form.State().ToolsMenuItems = {"Ed=/usr/bin/ed"};

        // Cancel first: the box is unticked in the dialog only, so the state checked below must
        // still be true.
        WhenShown([](TPreferencesDlg& dlg) {
            QCOMPARE(dlg.PageIndex, int(GeneralPage));
            dlg.findChild<QCheckBox*>("StrictKidCheckBox")->setChecked(false);
            dlg.findChild<QPushButton*>("CancelBtn")->click();
        });
        form.ActionNamed("Preferences1")->trigger();
        QVERIFY(form.State().StrictChildChecks);

        // The ticked box shows that the dialog is filled afresh from the state and kept nothing of
        // the cancelled change.
        WhenShown([](TPreferencesDlg& dlg) {
            QVERIFY(dlg.findChild<QCheckBox*>("StrictKidCheckBox")->isChecked());
            dlg.findChild<QCheckBox*>("StrictKidCheckBox")->setChecked(false);
            dlg.findChild<QPushButton*>("OKBtn")->click();
        });
        form.ActionNamed("Preferences1")->trigger();
        QVERIFY(!form.State().StrictChildChecks);
        // An option nobody touched must come back from the dialog exactly as it went in.
        QCOMPARE(form.State().ToolsMenuItems, std::vector<std::string>{"Ed=/usr/bin/ed"});
        QVERIFY(messages.Messages().empty());
    }

    // From "As entered" to "Upper-case" warns; No keeps the old appearance
    // and the names, Yes converts them. Cancel still shows the pages again.
    void surnameAppearanceIsAskedAndApplied()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder(scope.Store()).Man("John", "McDonald");
        }
        KestrinFormHooks hooks = DefaultKestrinFormHooks();
        hooks.LoadLastDatabase = [] { return false; };
        TKestrinForm form(db, {}, hooks);
        // Handed in after the form, which hands the database its own.
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        form.State().SNFormat = 2;
        // Frequency 0 with a count of 7 is a pair the dialog does not hand back unchanged: the
        // count is expected to be 0 after OK.
        form.State().BackupFreq = 0;
        form.State().BackupCnt = 7;
        const auto chooseUpper = [](TPreferencesDlg& dlg) {
            dlg.findChild<QRadioButton*>("SurnameItem0")->click();
            dlg.findChild<QPushButton*>("OKBtn")->click();
        };
        // Looks the name up afresh at each call, since the conversion changes it between calls.
        // Record 1 is the only person stored above.
        const auto surname = [&db] { return GetPreferredName(db.Store().Names, 1)->Surname; };

        messages.Answer(MrNo);
        WhenShown(chooseUpper);
        form.ActionNamed("Preferences1")->trigger();
        QCOMPARE(messages.Messages().size(), size_t{1});
        QCOMPARE(messages.Messages()[0].Kind, int(MkWarningQuestion));
        QCOMPARE(form.State().SNFormat, 2);
        QCOMPARE(surname(), std::string("McDonald"));
        // Answering No holds back only the surname format. The other options are still taken, as
        // the count going from 7 to 0 shows.
        QCOMPARE(form.State().BackupCnt, 0);

        // The same choice again, possible because No left the format at 2. This time it becomes 0
        // and the stored name itself is rewritten, not just its display.
        messages.Answer(MrYes);
        WhenShown(chooseUpper);
        form.ActionNamed("Preferences1")->trigger();
        QCOMPARE(form.State().SNFormat, 0);
        QCOMPARE(surname(), std::string("MCDONALD"));
    }

  private:
    fs::path home;
};

KESTRIN_QTEST_MAIN(KestrinFormPreferencesTest)
#include "kestrin_form_preferences_test.moc"
