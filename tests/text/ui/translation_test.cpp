// The windows' sections of language files and the translation assistant.

#include "language/language_file.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_helpers.h"
#include "text/ui/form_sections.h"
#include "text/ui/translate_assist_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// A window with one control of each kind the pass knows.
class TSampleDlg final : public QDialog
{
  public:
    TSampleDlg()
    {
        // The object name without its leading T becomes the section name and the first part of
        // every key: SampleDlg.
        setObjectName("TSampleDlg");
        setWindowTitle("Sample");
        auto* layout = new QVBoxLayout(this);
        label = Add<QLabel>("NameLabel");
        label->setText("Name");
        label->setToolTip("The name<br>in full");
        number = Add<QLabel>("NumberLabel");
        // A text of digits only has nothing to translate. The same "12" stands in the combo box
        // and the list box, which treat it differently.
        number->setText("12");
        button = Add<QPushButton>("OKBtn");
        button->setText("OK");
        combo = Add<QComboBox>("KindCombo");
        combo->addItems({"First", "12", "Second"});
        list = Add<QListWidget>("Choices");
        list->addItems({"One", "12"});
        tree = Add<QTreeWidget>("Rows");
        tree->setHeaderLabels({"Shortcut", "Autotext"});
        tabs = Add<QTabWidget>("Pages");
        tabs->addTab(new QWidget, "General");
        tabs->addTab(new QWidget, "Other");
        // An action is not a widget, so it stays out of the layout loop below. Its object name
        // gives the key SampleDlg.OpenItem.Caption.
        action = new QAction("&Open", this);
        action->setObjectName("OpenItem");
        addAction(action);
        // Direct children only: combo box, list, tree and tabs have inner widgets of their own,
        // and adding those to this layout would pull them out of their parents.
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
    }

    // The dialog is the parent and so deletes the control. The object name becomes the middle part
    // of the control's keys.
    template <class W> W* Add(const char* name)
    {
        auto* widget = new W(this);
        widget->setObjectName(name);
        return widget;
    }

    // Every text the pass may touch, by a name of the test's own.
    std::map<std::string, QString> Texts() const
    {
        // The strings are copies, so a map taken before a pass can be compared with one taken
        // after it. The style sheet is included so that a change to it shows up too.
        return {{"title", windowTitle()},
                {"label", label->text()},
                {"hint", label->toolTip()},
                {"number", number->text()},
                {"button", button->text()},
                {"combo0", combo->itemText(0)},
                {"combo1", combo->itemText(1)},
                {"list1", list->item(1)->text()},
                {"column1", tree->headerItem()->text(1)},
                {"tab0", tabs->tabText(0)},
                {"action", action->text()},
                {"style", label->styleSheet()}};
    }

    // The dialog owns all of these through Qt's parent and child links; nothing here deletes them.
    QLabel* label;
    QLabel* number;
    QPushButton* button;
    QComboBox* combo;
    QListWidget* list;
    QTreeWidget* tree;
    QTabWidget* tabs;
    QAction* action;
};

} // namespace

// QtTest runs each private slot as a test, with init before it and cleanup after it, so every test
// starts with an empty home folder and the marker switch off.
class TranslationTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

  private slots:
    void init()
    {
        home_ = MakeTempDir("kestrin-translation");
        // Set before the test body runs, so code that reads the variable while a window or
        // database is built gets the temporary folder.
        qputenv("KESTRIN_HOME", QByteArray::fromStdString(home_.string()));
        SetShowMissingTranslations(false);
    }
    void cleanup()
    {
        // The switch is global, and missingTranslationsShowAsMarkersWhenAsked leaves it on. A
        // failed QVERIFY returns from the slot at once, but cleanup still runs.
        SetShowMissingTranslations(false);
        fs::remove_all(home_);
    }

    void templateHoldsTheWindowsKeysAndAppliesBackUnchanged()
    {
        TSampleDlg window;
        const auto before = window.Texts();
        IniFile file;
        ProcessFormSection(file, LanguageFileMode::Write, window);
        const std::vector<std::string> keys = file.ReadSection("SampleDlg");
        // Item keys use the position in the control, and filtered entries still count: "12" at
        // position 1 gets no key, yet "Second" keeps Items[2]. Tree headers go under the control's
        // name plus "Columns", and tab pages have a dot before the bracket.
        const std::vector<std::string> expected = {
            "SampleDlg.Caption",
            "SampleDlg.NameLabel.Caption",
            "SampleDlg.NameLabel.Hint",
            "SampleDlg.OKBtn.Caption",
            "SampleDlg.KindCombo.Items[0]",
            "SampleDlg.KindCombo.Items[2]",
            "SampleDlg.Choices.Items[0]",
            "SampleDlg.Choices.Items[1]", // list boxes have no entry filter
            "SampleDlg.RowsColumns.Items[0].Caption",
            "SampleDlg.RowsColumns.Items[1].Caption",
            "SampleDlg.Pages.Pages.[0].Caption",
            "SampleDlg.Pages.Pages.[1].Caption",
            "SampleDlg.OpenItem.Caption",
        };
        for (const std::string& key : expected) {
            QVERIFY2(file.ValueExists("SampleDlg", key), key.c_str());
        }
        QVERIFY(!file.ValueExists("SampleDlg", "SampleDlg.NumberLabel.Caption"));
        QVERIFY(!file.ValueExists("SampleDlg", "SampleDlg.KindCombo.Items[1]"));
        // Every expected key was found above, so an equal count of 13 proves that nothing else was
        // written.
        QCOMPARE(keys.size(), expected.size());
        QCOMPARE(file.ReadString("SampleDlg", "SampleDlg.NameLabel.Hint", ""),
                 std::string("The name<br>in full"));

        // Applying the untouched template must be a round trip, including the <br> in the hint.
        ProcessFormSection(file, LanguageFileMode::Apply, window);
        QVERIFY(window.Texts() == before);
    }

    void translationRetitlesAndHostileValuesChangeNothing()
    {
        TSampleDlg window;
        // With AutoText, Qt would detect the tag in the new caption and render it as rich text.
        // The pass must switch the format as well as set the text.
        window.label->setTextFormat(Qt::AutoText);
        IniFile file;
        // Some lines match nothing the pass changes: StyleSheet and Geometry of a known label, a
        // control called Missing, and item 7 of a combo box with three entries. They are skipped,
        // and the lines after them still apply.
        file.LoadFromText("[SampleDlg]\n"
                          "SampleDlg.Caption=Beispiel // the window\n"
                          "SampleDlg.NameLabel.Caption=<img src=\"/etc/x.png\">Name\n"
                          "SampleDlg.NameLabel.Hint=Der <b>Name</b><br><a href=\"x\">voll</a>\n"
                          "SampleDlg.NameLabel.StyleSheet=color: red\n"
                          "SampleDlg.NameLabel.Geometry=0,0,1,1\n"
                          "SampleDlg.Missing.Caption=Nobody\n"
                          "SampleDlg.KindCombo.Items[0]=Erste\n"
                          "SampleDlg.KindCombo.Items[7]=Beyond\n"
                          "SampleDlg.RowsColumns.Items[1].Caption=Text\n"
                          "SampleDlg.Pages.Pages.[0].Caption=Allgemein\n"
                          "SampleDlg.OpenItem.Caption=&Oeffnen\n");
        ProcessFormSection(file, LanguageFileMode::Apply, window);
        // The value ends before the "//" remark, and the blank in front of it is dropped too.
        QCOMPARE(window.windowTitle(), QString("Beispiel"));
        // Markup in a plain label shows as text; a hint keeps only <br>.
        QCOMPARE(window.label->textFormat(), Qt::PlainText);
        QCOMPARE(window.label->text(), QString("<img src=\"/etc/x.png\">Name"));
        // In this hint the b and br tags stay, while the angle brackets of the a tags are escaped
        // and appear as text.
        QCOMPARE(window.label->toolTip(),
                 QString("Der <b>Name</b><br>&lt;a href=\"x\"&gt;voll&lt;/a&gt;"));
        QVERIFY(window.label->styleSheet().isEmpty());
        QCOMPARE(window.combo->itemText(0), QString("Erste"));
        // Items[7] adds no entry; a pass only renames what the window already has.
        QCOMPARE(window.combo->count(), 3);
        QCOMPARE(window.tree->headerItem()->text(1), QString("Text"));
        QCOMPARE(window.tabs->tabText(0), QString("Allgemein"));
        QCOMPARE(window.action->text(), QString("&Oeffnen"));
        QCOMPARE(window.button->text(), QString("OK")); // not in the file
    }

    void missingTranslationsShowAsMarkersWhenAsked()
    {
        TSampleDlg window;
        IniFile file;
        // The file is empty, so each lookup misses. With the switch on, a miss shows the marker
        // instead of leaving the English text.
        SetShowMissingTranslations(true);
        ProcessFormSection(file, LanguageFileMode::Apply, window);
        QCOMPARE(window.button->text(), QString("FP_ERR"));
        QCOMPARE(window.combo->itemText(0), QString("FP_ERR"));
        QCOMPARE(window.combo->itemText(1), QString("12")); // filtered out
        QCOMPARE(window.number->text(), QString("12"));
    }

    void assistantButtonsResultsAndFiles()
    {
        TSampleDlg window;
        // These stand in for the real dialogs and message boxes, so no step waits for a user. They
        // are used after the database is built and must outlive it, hence their place before it.
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
        Database database(Services().Use(dialogs).Use(messages));
        TTranslateAssistDlg assistant(database);
        QCOMPARE(assistant.objectName(), QString("TTranslateAssistDlg"));
        assistant.ProgramVersion = "8.3";
        // One function serves both hooks, because the mode argument tells writing a template from
        // applying a file. It refers to the window, which must therefore live as long as the
        // assistant may call it.
        const auto pass = [&window](IniFile& file, LanguageFileMode mode) {
            ProcessFormSection(file, mode, window);
        };
        assistant.TemplateSections = pass;
        assistant.TestSections = pass;
        auto* templateBtn = assistant.findChild<QPushButton*>("TemplateBtn");
        auto* done = assistant.findChild<QPushButton*>("DoneBtn");

        // Not offered while a language is in use.
        assistant.EnglishInUse = false;
        assistant.show();
        QVERIFY(!templateBtn->isEnabled());
        assistant.hide();
        // The flag is a plain member, so the dialog is hidden and shown again for the button to
        // follow the new value.
        assistant.EnglishInUse = true;
        assistant.show();
        QVERIFY(templateBtn->isEnabled());

        // The template replaces an old file and holds the window's keys.
        const fs::path path = home_ / "template.lng";
        // The temporary stream closes at the end of this statement, so the old file is complete on
        // disk before the assistant replaces it.
        std::ofstream(path) << "[SampleDlg]\r\nSampleDlg.Stale.Caption=old\r\n";
        // The answer has to be scripted before the click, since the handler asks for a path while
        // it runs.
        dialogs.Choose(path);
        assistant.TemplateBtnClick();
        QVERIFY(messages.Messages().empty());
        QVERIFY(dialogs.Requests().back().ConfirmOverwrite);
        // ProgramVersion "8.3" becomes "8-3" in the suggested file name, but keeps its dot in the
        // Version entry checked below.
        QCOMPARE(dialogs.Requests().back().InitialPath.filename().string(),
                 std::string("EnglishTemplate_v8-3.lng"));
        IniFile written(path);
        QVERIFY(written.ValueExists("SampleDlg", "SampleDlg.OKBtn.Caption"));
        QVERIFY(!written.ValueExists("SampleDlg", "SampleDlg.Stale.Caption"));
        // rfind with position 0 tests only the beginning, so whatever follows "8.3/" is left open.
        QVERIFY(written.ReadString("~NevraLanguage", "Version", "").rfind("8.3/", 0) == 0);

        // A template that cannot be written is reported.
        dialogs.Choose(home_ / "no such folder" / "template.lng");
        assistant.TemplateBtnClick();
        QCOMPARE(messages.Messages().size(), std::size_t{1});
        QCOMPARE(messages.Messages().back().Kind, int(MkError));
        // Emptied so that the later check for exactly one message counts only the unreadable file.
        messages.Clear();

        // A test with the box ticked: untranslated texts show as markers.
        const fs::path test = home_ / "test.lng";
        std::ofstream(test) << "[SampleDlg]\r\nSampleDlg.Caption=Probe\r\n";
        // Ticked before the test runs, because the markers are put in while the file is applied.
        // OKBtn has no line in this file and so shows one.
        assistant.findChild<QCheckBox*>("ShowErrorsCheckBox")->setChecked(true);
        dialogs.Choose(test);
        assistant.TestBtnClick();
        QCOMPARE(window.windowTitle(), QString("Probe"));
        QCOMPARE(window.button->text(), QString("FP_ERR"));
        // The window now shows the tested file instead of English, so a template can no longer be
        // written from it.
        QVERIFY(!templateBtn->isEnabled());
        done->click();
        QCOMPARE(assistant.result(), int(TTranslateAssistDlg::TestedResult));

        // A file that cannot be read is reported; the result stays 1.
        assistant.show();
        // A folder with this name exists but cannot be read as a file, which makes the load fail.
        fs::create_directory(home_ / "folder.lng");
        dialogs.Choose(home_ / "folder.lng");
        assistant.TestBtnClick();
        QCOMPARE(messages.Messages().size(), std::size_t{1});
        done->click();
        // The failed load does not cancel the earlier successful test, so Done still answers as
        // tested.
        QCOMPARE(assistant.result(), int(TTranslateAssistDlg::TestedResult));

        assistant.show();
        assistant.findChild<QPushButton*>("RevertButton")->click();
        // Reverting has its own result, even after a test in the same dialog.
        QCOMPARE(assistant.result(), int(TTranslateAssistDlg::RevertResult));
    }

    void doneWithoutATestAnswersTwo()
    {
        // No scripted services are needed, since this test opens no file and expects no message.
        Database database;
        TTranslateAssistDlg assistant(database);
        assistant.show();
        assistant.findChild<QPushButton*>("DoneBtn")->click();
        // The counterpart of TestedResult: a new assistant has applied no file, so the caller can
        // tell that no language was tried.
        QCOMPARE(assistant.result(), int(TTranslateAssistDlg::DoneResult));
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc file included below the class; without it the
// class would lack its meta-object code and fail to link.
KESTRIN_QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
