#include "dialogs/ui/preferences_dlg.h"
#include "mainwindow/ui/kestrin_form.h"

#include "support/scripted_messages.h"
#include "support/test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Acts on the Preferences once they are shown modally.
void WhenShown(std::function<void(TPreferencesDlg&)> act)
{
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
    void init()
    {
        home = MakeTempDir("kestrin-form-preferences");
        qputenv("KESTRIN_HOME", QByteArray::fromStdString(home.string()));
    }
    void cleanup() { fs::remove_all(home); }

    void okTakesTheOptionsBackAndCancelLeavesThem()
    {
        ScriptedMessages messages;
        Database db;
        KestrinFormHooks hooks = DefaultKestrinFormHooks();
        hooks.LoadLastDatabase = [] { return false; };
        TKestrinForm form(db, {}, hooks);
        form.State().StrictChildChecks = true;
        form.State().ToolsMenuItems = {"Ed=/usr/bin/ed"};

        WhenShown([](TPreferencesDlg& dlg) {
            QCOMPARE(dlg.PageIndex, int(GeneralPage));
            dlg.findChild<QCheckBox*>("StrictKidCheckBox")->setChecked(false);
            dlg.findChild<QPushButton*>("CancelBtn")->click();
        });
        form.ActionNamed("Preferences1")->trigger();
        QVERIFY(form.State().StrictChildChecks);

        WhenShown([](TPreferencesDlg& dlg) {
            QVERIFY(dlg.findChild<QCheckBox*>("StrictKidCheckBox")->isChecked());
            dlg.findChild<QCheckBox*>("StrictKidCheckBox")->setChecked(false);
            dlg.findChild<QPushButton*>("OKBtn")->click();
        });
        form.ActionNamed("Preferences1")->trigger();
        QVERIFY(!form.State().StrictChildChecks);
        QCOMPARE(form.State().ToolsMenuItems, std::vector<std::string>{"Ed=/usr/bin/ed"});
        QVERIFY(messages.Messages().empty());
    }

  private:
    fs::path home;
};

QTEST_MAIN(KestrinFormPreferencesTest)
#include "kestrin_form_preferences_test.moc"
