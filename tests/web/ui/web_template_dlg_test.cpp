/*
 * Drives the web settings dialog through its real controls and Alt keys, with scripted answers in
 * place of the file, folder and colour pickers. The dialog holds two sets of settings: Working
 * follows the edits, Committed changes on OK, and the tests compare these with each other and with
 * the settings file. KESTRIN_HOME points at one temporary folder for the whole run, so init
 * deletes the settings file before each test to start from the defaults. Answers are queued before
 * the click or key that asks for them.
 */
#include "support/qtest_registry.h"
#include "web/ui/web_template_dlg.h"

#include "model/database.h"
#include "model/display_texts.h"
#include "model/ini_file.h"
#include "model/paths.h"
#include "support/format_checks.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <deque>

using namespace kestrin;

class WebTemplateDlgTest : public QObject
{
    Q_OBJECT

  private:
    test::TempFolder home;
    // Answers for the colour picker, taken from the front. An empty queue acts like a picker
    // closed without a choice.
    std::deque<std::optional<int32_t>> colours;
    // Notes the colour each request came with, even when no answer is waiting, so a test can also
    // prove that nothing was asked.
    std::vector<int32_t> colourRequests;

    // The hooks hold this, so a dialog built with them must not outlive the test object; here each
    // dialog is local to its slot.
    WebSetupHooks Hooks()
    {
        WebSetupHooks hooks;
        hooks.PickColour = [this](int32_t colour) -> std::optional<int32_t> {
            colourRequests.push_back(colour);
            if (colours.empty())
                return std::nullopt;
            auto answer = colours.front();
            colours.pop_front();
            return answer;
        };
        hooks.PickFolder = [this](const std::string&) -> std::optional<std::string> {
            return (home.Path() / "site").string();
        };
        return hooks;
    }

    static std::string StoredStyle()
    {
        return OpenSettingsFile().ReadString(WebSettingsSection, "Style", "");
    }

    template <class W> static W* Child(QWidget& dlg, const char* name)
    {
        W* widget = dlg.findChild<W*>(name);
        // A failed QVERIFY would only leave this helper, so qFatal stops the program instead and
        // callers never receive null.
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }

  private slots:
    void initTestCase()
    {
        qputenv("KESTRIN_HOME", QByteArray(home.Path().c_str()));
        std::filesystem::create_directory(home.Path() / "site");
    }

    void init()
    {
        std::filesystem::remove(SettingsFilePath());
        colours.clear();
        colourRequests.clear();
    }

    void okCommitsAndWrites()
    {
        ScriptedMessages messages;
        ScriptedFileDialogs files;
        Database db;
        db.UseServices(Services().Use(messages).Use(files));
        TWebTemplateDlg dlg(db, nullptr, Hooks());
        dlg.show();
        Child<QCheckBox>(dlg, "MakeGendexCheckBox")->click();
        Child<QRadioButton>(dlg, "WebExtnHtmlRadio")->click();
        // The built-in template goes off first: while it is on, its edit is disabled, and Qt
        // ignores click on a disabled button.
        Child<QCheckBox>(dlg, "UseDefaultPersTemplate")->click();
        files.Choose(home.Path() / "mine.htm");
        Child<QPushButton>(dlg, "PersPageBrowseButton")->click();
        QCOMPARE(files.Requests().back().Title, std::string("Select HTML Template"));
        Child<QPushButton>(dlg, "OutDirSelectButton")->click();
        colours.push_back(0x0000FF);
        // Alt+B reaches the bar colour on tab 4; on the first tab it clicks nothing.
        Child<QTabWidget>(dlg, "PageControl1")->setCurrentIndex(4);
        QVERIFY(dlg.FormShortCut('B'));
        // Nothing is committed before OK.
        QCOMPARE(dlg.Committed().Style.Options, 127u | 32u);
        Child<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        const WebSettings& committed = dlg.Committed();
        // The clicks above set 256 and 512 and clear 2, so 127 becomes 893; 32 is already part of
        // 127.
        QCOMPARE(committed.Style.Options, (127u | 32u | 256u | 512u) & ~2u);
        QCOMPARE(committed.Style.BarColour, 0x0000FF);
        QCOMPARE(committed.OutDirectory, (home.Path() / "site").string());
        QCOMPARE(committed.Template(WebTemplate::PersonalPage),
                 (home.Path() / "mine.htm").string());
        // The picked colour 0x0000FF is 255 and stands last in the stored list.
        QVERIFY(StoredStyle().ends_with(",16770764,16775408,16119285,255"));
        QCOMPARE(OpenSettingsFile().ReadString(WebSettingsSection, "PersonalPage", ""),
                 (home.Path() / "mine.htm").string());
        QVERIFY(messages.Messages().empty());
    }

    void cancelIsUndoneAtTheNextShow()
    {
        Database db;
        TWebTemplateDlg dlg(db, nullptr, Hooks());
        dlg.show();
        Child<QCheckBox>(dlg, "MakePeopleListCheckBox")->click();
        colours.push_back(0x123456);
        QVERIFY(dlg.FormShortCut('S'));
        QCOMPARE(dlg.Working().Style.KeyColour, 0x123456);
        Child<QPushButton>(dlg, "CancelBtn")->click();
        // Cancel leaves the edits in Working. They are dropped at the next show, which is why the
        // two sets still differ here.
        QVERIFY(dlg.Working() != dlg.Committed());

        dlg.show();
        QVERIFY(dlg.Working() == dlg.Committed());
        QVERIFY(!Child<QCheckBox>(dlg, "MakePeopleListCheckBox")->isChecked());
        QCOMPARE(dlg.Working().Style.KeyColour, WebDefaultKeyColour);
        dlg.reject();
    }

    void builtInSwitchDisablesItsEdits()
    {
        Database db;
        TWebTemplateDlg dlg(db, nullptr, Hooks());
        dlg.show();
        const char* controls[] = {"NameIndexPageTemplateEdit",  "NameIndexPageBrowseButton",
                                  "NameLetterPageTemplateEdit", "NameLetterPageBrowseButton",
                                  "NamePeopleListTemplateEdit", "NamePeopleListBrowseButton"};
        for (const char* name : controls)
            QVERIFY(!Child<QWidget>(dlg, name)->isEnabled());
        // The personal page has a switch of its own, so its edit stays disabled before and after
        // the click on the names switch.
        QVERIFY(!Child<QWidget>(dlg, "PersPageTemplateEdit")->isEnabled());
        Child<QCheckBox>(dlg, "UseDefaultNamesTemplate")->click();
        for (const char* name : controls)
            QVERIFY(Child<QWidget>(dlg, name)->isEnabled());
        QVERIFY(!Child<QWidget>(dlg, "PersPageTemplateEdit")->isEnabled());
        QCOMPARE(dlg.Working().Style.Options & web_options::BuiltInNames, 0u);

        // Without the style sheet the font and colours cannot be changed.
        Child<QCheckBox>(dlg, "CSS_CheckBox")->click();
        QVERIFY(!Child<QWidget>(dlg, "FontComboBox1")->isEnabled());
        QVERIFY(!Child<QWidget>(dlg, "KeyColourPanel")->isEnabled());
        // The key still counts as handled, but the disabled panel asks for no colour.
        QVERIFY(dlg.FormShortCut('S'));
        QVERIFY(colourRequests.empty());
        dlg.reject();
    }

    void altKeysFollowTheTab()
    {
        Database db;
        TWebTemplateDlg dlg(db, nullptr, Hooks());
        dlg.show();
        QCOMPARE(Child<QTabWidget>(dlg, "PageControl1")->currentWidget()->objectName(),
                 QString("PersonalTab"));
        // Alt+B on "Personal" clicks nothing but is consumed.
        QVERIFY(dlg.FormShortCut('B'));
        QVERIFY(dlg.FormShortCut('O'));
        QVERIFY(colourRequests.empty());
        QVERIFY(!dlg.FormShortCut('X'));
        // Alt+R on any tab; through the keyboard too.
        dlg.activateWindow();
        // Some platforms do not activate the window; the keyboard part is then left out and the
        // rest still runs.
        if (QTest::qWaitForWindowActive(&dlg)) {
            QTest::keyClick(&dlg, Qt::Key_R, Qt::AltModifier);
            QCOMPARE(colourRequests, std::vector<int32_t>{WebDefaultHiliteColour});
            QTest::keyClick(&dlg, Qt::Key_B, Qt::AltModifier);
            QCOMPARE(colourRequests.size(), size_t{1});
        }
        Child<QTabWidget>(dlg, "PageControl1")->setCurrentIndex(4);
        // The block above leaves one request behind or none, depending on whether it ran, and the
        // comparison below needs a list with just its own.
        colourRequests.clear();
        QVERIFY(dlg.FormShortCut('O'));
        QCOMPARE(colourRequests, std::vector<int32_t>{WebDefaultOddRowColour});
        dlg.reject();
    }
};

KESTRIN_QTEST_MAIN(WebTemplateDlgTest)
#include "web_template_dlg_test.moc"
