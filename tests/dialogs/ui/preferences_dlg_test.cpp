/*
 * Tests the preferences dialog page by page: a test sets Options and PageIndex, shows the dialog,
 * works its controls and closes it with OK or Cancel. Results are read from Options, from
 * Settings(), from the ini file or from the reformatted names in the database. Callbacks such as
 * AskText and PickFamily, along with scripted messages and file dialogs, supply the answers a user
 * would give. Settings outlive a dialog through the ini file, so that file is removed before each
 * test. The whole run uses a temporary home with one runnable program and one document.
 */
#include "dialogs/string_dlg_logic.h"
#include "dialogs/ui/preferences_dlg.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "support/qtest_registry.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

#include <cstdlib>
#include <deque>
#include <fstream>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Reads the first column from top to bottom, so comparing the result checks the order of the rows
// as well as their content.
std::vector<QString> TreeRowTexts(QTreeWidget* list)
{
    std::vector<QString> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(0));
    return rows;
}

void SelectTreeRow(QTreeWidget* list, int row)
{
    // The focus comes first because the Tools page drops the selection when its list loses the
    // focus, and its buttons depend on that selection.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(row));
}

} // namespace

class PreferencesDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home = UseTempHome("kestrin-preferences");
        QVERIFY(!home.empty());
        // An empty desktop: no default report viewer anywhere.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            ::setenv(variable, (home / "xdg").c_str(), 1);
        // The system-wide directories are redirected as well. Otherwise a default viewer set up on
        // the machine would be found, and the test of the Default button would depend on where it
        // runs.
        for (const char* variable : {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"})
            ::setenv(variable, (home / "xdg-system").c_str(), 1);
        program = home / "viewer";
        std::ofstream(program) << "#!/bin/sh\n";
        // The execute right is what sets this file apart from the document below: the dialog
        // accepts the first as a program and refuses the second.
        fs::permissions(program, fs::perms::owner_all);
        document = home / "report.rtf";
        std::ofstream(document) << "{\\rtf1}";
    }

    void cleanupTestCase() { fs::remove_all(home); }

    // Exceptions and start-up choices saved by one test would be loaded by the next dialog.
    // Removing a file that doesn't exist is no error, so the first run needs no special case.
    void init() { fs::remove(home / "config/kestrin/Kestrin.ini"); }

    void pagesFollowTheChoiceAndF1()
    {
        Database database;
        TPreferencesDlg dlg(database);
        std::vector<int> topics;
        // Collects the topic numbers instead of opening help, so the order of the calls can be
        // compared.
        dlg.ShowHelp = [&](int topic) { topics.push_back(topic); };
        auto* choice = Control<QListWidget>(dlg, "OptionChoice");
        auto* pages = Control<QStackedWidget>(dlg, "PageControl");
        QCOMPARE(dlg.windowTitle(), QString("Preferences"));
        QCOMPARE(choice->count(), 6);
        QCOMPARE(choice->item(5)->text(), QString("\"Tools\" Menu"));

        // Opens on a page other than the first, which shows that PageIndex is followed and that
        // the page isn't just left at its default.
        dlg.PageIndex = ToolsPage;
        dlg.show();
        QCOMPARE(pages->currentIndex(), int(ToolsPage));
        for (int row = 0; row < 6; ++row) {
            choice->setCurrentRow(row);
            QCOMPARE(pages->currentIndex(), row);
            QTest::keyClick(&dlg, Qt::Key_F1);
        }
        // The topics don't follow the row numbers: row 3 gives 5012, while rows 4 and 5 give 5010
        // and 5011. Help needs a table and can't be derived from the row.
        QCOMPARE(topics, (std::vector<int>{5007, 5008, 5009, 5012, 5010, 5011}));
        dlg.reject();
    }

    void enterCancelsAndCancelRestoresTheDatabasePage()
    {
        Database database;
        TPreferencesDlg dlg(database);
        auto* last = Control<QRadioButton>(dlg, "LastUsedPersonRadioButton");
        auto* byId = Control<QRadioButton>(dlg, "UserPIDRadioButton");
        auto* pid = Edit(dlg, "PID_Edit");
        // Cancel is the default button, so Enter in the page list further down closes the dialog
        // without storing anything.
        QVERIFY(Control<QPushButton>(dlg, "CancelBtn")->isDefault());
        dlg.PageIndex = DatabasePage;
        dlg.show();
        // Nothing stored yet: "Person ID:" with 0.
        QVERIFY(byId->isChecked());
        QCOMPARE(pid->text(), QString("0"));
        QVERIFY(pid->isEnabled());
        // The ID box and its picker button matter for the "Person ID:" choice alone, so choosing
        // the last used person disables both.
        last->setChecked(true);
        QVERIFY(!pid->isEnabled());
        QVERIFY(!Control<QPushButton>(dlg, "PID_Button")->isEnabled());
        Control<QCheckBox>(dlg, "LastUsedCheckBox")->setChecked(true);

        QTest::keyClick(Control<QListWidget>(dlg, "OptionChoice"), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        // The controls go back to their old state as part of cancelling, without another show().
        // The enabled state of the ID box has to follow the restored choice.
        QVERIFY(byId->isChecked());
        QVERIFY(pid->isEnabled());
        QVERIFY(!Control<QCheckBox>(dlg, "LastUsedCheckBox")->isChecked());
        QVERIFY(!dlg.Settings().Load_Last);
    }

    void generalPageRulesAndOk()
    {
        Database database;
        TPreferencesDlg dlg(database);
        // 395 matches none of the three radio buttons, so none is checked. OK must then keep the
        // number and not fall back to one of the choices.
        dlg.Options.BackupFreq = 395;
        dlg.Options.ShowTooltips = false;
        dlg.Options.EvidenceTooltips = true;
        // Keeps the ShowHistorical box disabled, also on the second show().
        dlg.Options.OnThisDayAvailable = false;
        dlg.show();
        for (const char* item : {"BackupItem0", "BackupItem1", "BackupItem2"})
            QVERIFY(!Control<QRadioButton>(dlg, item)->isChecked());
        auto* group = Control<QGroupBox>(dlg, "EnhancedTooltipsGB");
        auto* evidence = Control<QCheckBox>(dlg, "EvidenceTooltips");
        QVERIFY(!group->isEnabled());
        QVERIFY(!Control<QCheckBox>(dlg, "ShowHistorical")->isEnabled());
        evidence->setChecked(false); // changed while disabled: not taken
        // The label toggles its box.
        QTest::mouseClick(Control<QLabel>(dlg, "ShowTooltipsLabel"), Qt::LeftButton);
        QVERIFY(Control<QCheckBox>(dlg, "ShowTooltipsItem")->isChecked());
        QVERIFY(group->isEnabled() && evidence->isEnabled());
        // The second click turns tooltips off again, so the group is disabled when OK reads the
        // page. The unchecked evidence box is then ignored, and the option keeps its true.
        QTest::mouseClick(Control<QLabel>(dlg, "ShowTooltipsLabel"), Qt::LeftButton);
        QVERIFY(!evidence->isEnabled());
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Options.BackupFreq, 395);
        QVERIFY(dlg.Options.EvidenceTooltips);

        dlg.show();
        QVERIFY(Control<QCheckBox>(dlg, "ShowHistorical")->isEnabled() == false);
        Control<QRadioButton>(dlg, "BackupItem1")->click();
        Control<QPushButton>(dlg, "OKBtn")->click();
        // Once a button is chosen, its number replaces the odd value: BackupItem1 stores 1.
        QCOMPARE(dlg.Options.BackupFreq, 1);
    }

    void idBoxesTakeDigitsOnlyAndOkStoresThem()
    {
        Database database;
        TPreferencesDlg dlg(database);
        // Stands in for the family picker. No such function is set for persons, which the second
        // half of this test relies on.
        dlg.PickFamily = [] { return RecordId{31}; };
        dlg.PageIndex = DatabasePage;
        dlg.show();
        auto* pid = Edit(dlg, "PID_Edit");
        pid->clear();
        // Typed key by key, because setText() would bypass the filtering of keystrokes. The letter
        // and the hyphen are dropped, leaving 123.
        QTest::keyClicks(pid, "1a2-3");
        QCOMPARE(pid->text(), QString("123"));
        Control<QPushButton>(dlg, "FID_Button")->click();
        QCOMPARE(Edit(dlg, "FID_Edit")->text(), QString("31"));
        // Without a picker the box keeps what was typed, and the user is told.
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        Control<QPushButton>(dlg, "PID_Button")->click();
        QCOMPARE(pid->text(), QString("123"));
        QCOMPARE(messages.Messages().size(), size_t{1});
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.Settings().OL_Person, RecordId{123});
        QCOMPARE(dlg.Settings().OL_Family, RecordId{31});
    }

    void programsAndDocumentsDroppedOnBothPages()
    {
        ScriptedMessages messages;
        Database database;
        database.UseServices(Services().Use(messages));
        TPreferencesDlg dlg(database);
        dlg.PageIndex = ReportViewerPage;
        dlg.show();
        dlg.DropFile(document);
        QCOMPARE(messages.LastText(), GetErrStr("ERR_NOTAPPLICATION_STR"));
        // The path is read through FullPath() and not from the text of the box, so the check
        // doesn't depend on how the box displays it.
        QVERIFY(TPreferencesDlg::FullPath(Edit(dlg, "ViewerDisplay")).isEmpty());
        dlg.DropFile(program);
        QCOMPARE(TPreferencesDlg::FullPath(Edit(dlg, "ViewerDisplay")),
                 QString::fromStdString(program.string()));
        // The tooltip carries just the file name. It returns to the general description once the
        // box is emptied.
        QCOMPARE(Edit(dlg, "ViewerDisplay")->toolTip(), QString("viewer"));
        // No default configured: the box shows that none would be kept.
        Control<QCheckBox>(dlg, "ViewReportsCheckBox")->setChecked(true);
        // The redirected desktop directories hold no default viewer, so the button empties the
        // path and unchecks the box that was set just before.
        Control<QPushButton>(dlg, "DefaultButton")->click();
        QVERIFY(!Control<QCheckBox>(dlg, "ViewReportsCheckBox")->isChecked());
        QVERIFY(TPreferencesDlg::FullPath(Edit(dlg, "ViewerDisplay")).isEmpty());
        QCOMPARE(Edit(dlg, "ViewerDisplay")->toolTip(), QString("Report viewer application"));
        dlg.DropFile(program);
        Control<QPushButton>(dlg, "OKBtn")->click();
        QCOMPARE(dlg.Settings().ViewApp, program.string());

        // The Tools page: documents refused, a seventh program too.
        messages.Clear();
        dlg.PageIndex = ToolsPage;
        dlg.show();
        auto* tools = Control<QTreeWidget>(dlg, "CustomTools_ListView");
        dlg.DropFile(document);
        QCOMPARE(messages.Messages().size(), size_t{1});
        QCOMPARE(tools->topLevelItemCount(), 0);
        // Dropping the same program repeatedly fills the list, since equal entries are allowed.
        // The message count stays at 1, the one from the refused document.
        for (int i = 0; i < MaxToolsMenuItems; ++i)
            dlg.DropFile(program);
        QCOMPARE(messages.Messages().size(), size_t{1});
        dlg.DropFile(program);
        QCOMPARE(tools->topLevelItemCount(), MaxToolsMenuItems);
        QCOMPARE(messages.LastText(),
                 FormatStr(TextTable::Err, "ERR_TOOLSMENUFULL", MaxToolsMenuItems));
        // Add is refused the same way.
        ScriptedFileDialogs files;
        // Passes the message recorder along with the file dialogs, so that both stay scripted and
        // the counting goes on.
        database.UseServices(Services().Use(messages).Use(files));
        files.Choose(program);
        Control<QPushButton>(dlg, "Custom_AddSpeedButton")->click();
        QCOMPARE(tools->topLevelItemCount(), MaxToolsMenuItems);
        // The three messages are the refused document, the drop beyond the limit and the refused
        // Add.
        QCOMPARE(messages.Messages().size(), size_t{3});
        // Called directly, so the list reaches Options although the dialog is then cancelled. Each
        // entry has the form name=path, and the name is taken from the file.
        dlg.StoreToolsMenuItems();
        QCOMPARE(dlg.Options.ToolsMenuItems.front(), "viewer=" + program.string());
        dlg.reject();

        // A drop on any other page is ignored.
        dlg.PageIndex = GeneralPage;
        dlg.show();
        messages.Clear();
        dlg.DropFile(document);
        QVERIFY(messages.Messages().empty());
        dlg.reject();
    }

    void toolButtonsFollowTheSelection()
    {
        ScriptedMessages messages;
        Database database;
        database.UseServices(Services().Use(messages));
        TPreferencesDlg dlg(database);
        // The second entry points to a program that doesn't exist, which gives the cleanup button
        // something to remove.
        dlg.Options.ToolsMenuItems = {"Viewer=" + program.string(), "Gone=/no/such/program"};
        dlg.PageIndex = ToolsPage;
        // Answers any question with a name that has outer spaces and an equals sign. The spaces
        // are trimmed, but the sign stays, even though entries are stored as name=path.
        dlg.AskText = [](int, const std::string&) {
            return std::optional<std::string>("  My=Viewer ");
        };
        dlg.show();
        dlg.activateWindow();
        // Focus changes take effect at once just in an active window. Without this wait, leaving
        // the list would not clear the selection.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto* tools = Control<QTreeWidget>(dlg, "CustomTools_ListView");
        auto* remove = Control<QPushButton>(dlg, "Custom_RemoveSpeedButton");
        auto* edit = Control<QPushButton>(dlg, "Custom_EditSpeedButton");
        QVERIFY(!remove->isEnabled() && !edit->isEnabled());
        SelectTreeRow(tools, 0);
        QVERIFY(remove->isEnabled() && edit->isEnabled());
        QCOMPARE(TPreferencesDlg::FullPath(Edit(dlg, "CustomDisplay")),
                 QString::fromStdString(program.string()));
        edit->click();
        QCOMPARE(tools->topLevelItem(0)->text(0), QString("My=Viewer"));
        // Leaving the list for another control clears the selection.
        Control<QPushButton>(dlg, "OKBtn")->setFocus(Qt::TabFocusReason);
        QVERIFY(!remove->isEnabled());
        Control<QPushButton>(dlg, "Custom_CleanupSpeedButton")->click();
        // "Gone" is dropped for its missing program; the renamed entry stays, because its path
        // still leads to one.
        QCOMPARE(TreeRowTexts(tools), std::vector<QString>{"My=Viewer"});
        SelectTreeRow(tools, 0);
        // The answer must be in place before the click, since the question is asked during it.
        // After No the row stays selected: click() doesn't move the focus, so the second click
        // acts on the same row.
        messages.Answer(MrNo);
        remove->click();
        QCOMPARE(tools->topLevelItemCount(), 1);
        QCOMPARE(messages.LastText(),
                 FormatStr(TextTable::Msg, "MSG_REMOVEAPPLICATION", "My=Viewer"));
        messages.Answer(MrYes);
        remove->click();
        QCOMPARE(tools->topLevelItemCount(), 0);
        dlg.reject();
    }

    void exceptionsSortBothWaysAndOkReformats()
    {
        ScriptedMessages messages;
        Database database;
        database.UseServices(Services().Use(messages));
        {
            RecordStore fresh;
            StoreBuilder b(fresh);
            // One surname will match an exception and the other won't, so both ways of formatting
            // are seen after OK.
            b.Person("Ann", "MCDONALD");
            b.Person("Bob", "smith");
            database.ReplaceContents(fresh);
            database.SetModified(false);
        }
        TPreferencesDlg dlg(database);
        // The second answer is blank and must add no row, so four clicks leave three entries.
        std::deque<std::string> answers = {"  McDonald ", "   ", "van Dyke", "Abbot"};
        dlg.AskText = [&](int mode, const std::string&) -> std::optional<std::string> {
            // Answers just the question for a surname exception, and gives no text once the list
            // is used up.
            if (mode != StringSurnameException || answers.empty())
                return std::nullopt;
            std::string next = answers.front();
            answers.pop_front();
            return next;
        };
        dlg.PageIndex = SurnamesPage;
        dlg.show();
        auto* list = Control<QTreeWidget>(dlg, "Exc_ListView");
        auto* newButton = Control<QPushButton>(dlg, "Exc_NewSpeedButton");
        for (int i = 0; i < 4; ++i)
            newButton->click();
        QCOMPARE(TreeRowTexts(list), (std::vector<QString>{"Abbot", "McDonald", "van Dyke"}));
        // Seen at once, before OK.
        QCOMPARE(dlg.GetSurnameException("MCDONALD"), std::string("McDonald"));
        // Emits the header's signal directly in place of a mouse click. The rows start in
        // ascending order, so the first click reverses them and the second restores them.
        list->header()->sectionClicked(0);
        QCOMPARE(TreeRowTexts(list), (std::vector<QString>{"van Dyke", "McDonald", "Abbot"}));
        list->header()->sectionClicked(0);
        QCOMPARE(TreeRowTexts(list).front(), QString("Abbot"));

        SelectTreeRow(list, 0);
        QVERIFY(Control<QPushButton>(dlg, "Exc_DeleteSpeedButton")->isEnabled());
        messages.Answer(MrYes);
        Control<QPushButton>(dlg, "Exc_DeleteSpeedButton")->click();
        QCOMPARE(messages.LastText(), FormatStr(TextTable::Msg, "MSG_DELETEEXCEPTION", "Abbot"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // The selection goes with the deleted row, so the edit button has nothing left to act on.
        QVERIFY(!Control<QPushButton>(dlg, "Exc_EditSpeedButton")->isEnabled());

        QVERIFY(dlg.ExceptionsChanged());
        Control<QPushButton>(dlg, "OKBtn")->click();
        // OK ends the changed state. The later OK in this test depends on that to leave the
        // database alone.
        QVERIFY(!dlg.ExceptionsChanged());
        QVERIFY(database.Modified());
        std::vector<std::string> surnames;
        for (const auto& [id, name] : database.Store().Names)
            surnames.push_back(name.Surname);
        // "MCDONALD" is found among the exceptions and takes the spelling stored there. "smith"
        // has no exception and gets the general format, "SMITH".
        QCOMPARE(surnames, (std::vector<std::string>{"McDonald", "SMITH"}));

        // OK without changes re-formats nothing.
        database.SetModified(false);
        dlg.show();
        Control<QPushButton>(dlg, "OKBtn")->click();
        QVERIFY(!database.Modified());
    }

    void hiddenAppearanceAndSettingsAtProgramEnd()
    {
        Database database;
        {
            // The inner block ends the dialog's life before the ini file is read, so the checks
            // see what remains after it is gone.
            TPreferencesDlg dlg(database);
            // A negative format hides the group of choices. The first button is checked all the
            // same, so the hidden page still has a defined choice.
            dlg.Options.SNFormat = -1;
            dlg.PageIndex = SurnamesPage;
            dlg.AskText = [](int, const std::string&) {
                return std::optional<std::string>("d'Arcy");
            };
            dlg.show();
            QVERIFY(!Control<QGroupBox>(dlg, "SurnameGB")->isVisible());
            QVERIFY(Control<QRadioButton>(dlg, "SurnameItem0")->isChecked());
            Control<QPushButton>(dlg, "Exc_NewSpeedButton")->click();
            // The page is switched by a second show() without closing the dialog. The exception
            // added before must survive this and be saved by the one OK.
            dlg.PageIndex = DatabasePage;
            dlg.show();
            Control<QRadioButton>(dlg, "LastUsedFamilyRadioButton")->setChecked(true);
            Control<QPushButton>(dlg, "OKBtn")->click();
        }
        const IniFile settings(home / "config/kestrin/Kestrin.ini");
        // The fallback of -1 differs from the expected 1, so a missing entry fails the check.
        QCOMPARE(settings.ReadInteger("Exceptions", "Count", -1), 1);
        QCOMPARE(settings.ReadString("Exceptions", "0", ""), std::string("d'Arcy"));
        QCOMPARE(settings.ReadInteger("OnLoading", "State_Family", -1), 1);

        // A new dialog has to load what the first one saved. Loading must not count as a change,
        // or the next OK would reformat each surname for nothing.
        TPreferencesDlg again(database);
        QCOMPARE(again.GetSurnameException("D'ARCY"), std::string("d'Arcy"));
        QVERIFY(again.Settings().State_Family);
        QVERIFY(!again.ExceptionsChanged());
    }

  private:
    fs::path home;
    fs::path program;
    fs::path document;
};

KESTRIN_QTEST_MAIN(PreferencesDlgTest)
#include "preferences_dlg_test.moc"
