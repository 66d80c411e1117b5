/*
 * Drives three exchange windows through their named controls: the CSV wizard, the GEDCOM finder
 * and the export of selected people. One database, filled before the first test with four
 * generations of a family, serves them all, and the services a test puts into it are replaced
 * after that test. A test sets the public members of a window, shows it, works the controls and
 * then reads labels, files or the dialog result. For the selected export, the options the window
 * leaves behind are also run through CollectGedcomSelection, so that record counts show what the
 * controls really handed over.
 */
#include "exchange/ui/csv_wizard_dlg.h"
#include "exchange/ui/find_gedcom_dlg.h"
#include "exchange/ui/ged_select_export_dlg.h"
#include "model/database.h"
#include "model/services.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace kestrin;

class ExchangeDialogsTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir home;
    Database database;
    RecordId grandad = 0, dad = 0, mum = 0, kid = 0, grandkid = 0, inlaw = 0;
    RecordId parentsFamily = 0, kidsFamily = 0;

  private slots:
    void initTestCase()
    {
        // The folder is removed together with the test object; the wizard tests write their files
        // into it as well.
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        grandad = b.Man("Old", "Smith");
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        kid = b.Man("Tom", "Smith");
        inlaw = b.Woman("Ann", "Brown");
        grandkid = b.Woman("Sue", "Smith");
        // Grandad's family has no second partner, so two generations above Tom lead to him alone
        // on that side. The expected counts further down depend on this.
        const RecordId top = b.Family(grandad, 0);
        b.Child(top, dad);
        parentsFamily = b.Family(dad, mum);
        b.Child(parentsFamily, kid);
        kidsFamily = b.Family(kid, inlaw);
        b.Child(kidsFamily, grandkid);
        b.Note("evidence");
    }

    // A test's messages leave with it.
    void cleanup() { database.UseServices(Services()); }

    // ---- CSV wizard ----------------------------------------------------------

    void wizardCleansTypingButNotTheCallersName()
    {
        TCSVWizardDlg wizard(database);
        wizard.BaseName = "a;b";
        wizard.OutputFolder = home.path().toStdString();
        wizard.show();
        QLineEdit* edit = Control<QLineEdit>(wizard, "FilenameBaseEdit");
        // A name set by the caller is shown as it is, semicolon included; cleaning starts with
        // typing.
        QCOMPARE(edit->text(), QString("a;b"));
        QCOMPARE(wizard.BaseName, std::string("a;b"));
        edit->setFocus();
        edit->setCursorPosition(1);
        QTest::keyClicks(edit, "*?:");
        // The keys go in after the "a", which makes "a*?:;b". Cleaning covers the whole text and
        // not just the new characters: *, ? and the caller's own semicolon become underscores,
        // while the colon stays.
        QCOMPARE(edit->text(), QString("a__:_b"));
        // The cursor was at 1 and three characters were typed, so 4 shows that rewriting the text
        // did not throw it to the end.
        QCOMPARE(edit->cursorPosition(), 4);
        QCOMPARE(wizard.BaseName, std::string("a__:_b"));
        // Emptying the field must reach BaseName too, or the export would go on using the old
        // name.
        edit->clear();
        QCOMPARE(wizard.BaseName, std::string());
    }

    void wizardPagesButtonsAndFinalSummary()
    {
        TCSVWizardDlg wizard(database);
        wizard.BaseName = "averyveryverylongbasename";
        wizard.OutputFolder = home.path().toStdString();
        // How much of a name fits a label depends on the font, so it is set before the window is
        // shown instead of being left to the desktop.
        wizard.setFont(QFont("DejaVu Sans", 9));
        wizard.show();
        QVERIFY(!Control<QPushButton>(wizard, "BackBtn")->isEnabled() &&
                Control<QPushButton>(wizard, "NextBtn")->isEnabled() &&
                !Control<QPushButton>(wizard, "ExportBtn")->isEnabled());
        // These two choices, semicolon and single quote, are read back from the summary on the
        // last page.
        Control<QRadioButton>(wizard, "FieldItem1")->setChecked(true);
        Control<QRadioButton>(wizard, "TextItem1")->setChecked(true);
        Control<QPushButton>(wizard, "NextBtn")->click();
        Control<QPushButton>(wizard, "NextBtn")->click();
        QVERIFY(Control<QPushButton>(wizard, "BackBtn")->isEnabled() &&
                Control<QPushButton>(wizard, "NextBtn")->isEnabled());
        Control<QPushButton>(wizard, "NextBtn")->click();
        // Pages count from 0, so three steps forward reach page 3, the last one, where Next goes
        // off and Export comes on.
        QCOMPARE(wizard.Page(), 3);
        QVERIFY(Control<QPushButton>(wizard, "BackBtn")->isEnabled() &&
                !Control<QPushButton>(wizard, "NextBtn")->isEnabled() &&
                Control<QPushButton>(wizard, "ExportBtn")->isEnabled());
        // The file names are spread over two labels. Counting line breaks checks the split without
        // depending on how the names were shortened.
        QCOMPARE(Control<QLabel>(wizard, "FilelistLabel1")->text().count('\n'), 6);
        QCOMPARE(Control<QLabel>(wizard, "FilelistLabel2")->text().count('\n'), 5);
        // The base name has 25 letters; its first eight and three dots are what remains in front
        // of the part that tells the files apart.
        QVERIFY(Control<QLabel>(wizard, "FilelistLabel1")->text().startsWith("averyver..."));
        const QFontMetrics metrics(Control<QLabel>(wizard, "FilelistLabel1")->font());
        // Each line is measured in the label's own font and must leave 8 pixels of its width free.
        // Empty parts are skipped because they hold no file name.
        for (const QString& line :
             Control<QLabel>(wizard, "FilelistLabel1")->text().split('\n', Qt::SkipEmptyParts))
            QVERIFY(metrics.horizontalAdvance(line) <=
                    Control<QLabel>(wizard, "FilelistLabel1")->width() - 8);
        QCOMPARE(Control<QLabel>(wizard, "FieldDelimLabel")->text(),
                 QString("Field delimiter: ; (Semi-colon)"));
        QCOMPARE(Control<QLabel>(wizard, "TextDelimLabel")->text(), QString("Text delimiter: '"));

        // Three steps back lead from page 3 to page 0, where the boxes for the files are.
        Control<QPushButton>(wizard, "BackBtn")->click();
        Control<QPushButton>(wizard, "BackBtn")->click();
        Control<QPushButton>(wizard, "BackBtn")->click();
        Control<QCheckBox>(wizard, "PeopleCheckBox1")->setChecked(false);
        for (QCheckBox* box : {Control<QCheckBox>(wizard, "FamiliesCheckBox"),
                               Control<QCheckBox>(wizard, "ChildrenCheckBox"),
                               Control<QCheckBox>(wizard, "NamesCheckBox"),
                               Control<QCheckBox>(wizard, "PFactsCheckBox"),
                               Control<QCheckBox>(wizard, "FFactsCheckBox"),
                               Control<QCheckBox>(wizard, "SourcesCheckBox"),
                               Control<QCheckBox>(wizard, "PAttachCheckBox"),
                               Control<QCheckBox>(wizard, "FAttachCheckBox")})
            box->setChecked(false);
        // Going forward again brings up a summary built from the changed boxes. The box for notes
        // was not touched, so its file is still listed, and what is left fits the first label,
        // leaving the second empty.
        for (int i = 0; i < 3; ++i)
            Control<QPushButton>(wizard, "NextBtn")->click();
        QVERIFY(Control<QLabel>(wizard, "FilelistLabel1")->text().contains("_note.csv"));
        QVERIFY(Control<QLabel>(wizard, "FilelistLabel2")->text().isEmpty());
        Control<QCheckBox>(wizard, "PeopleCheckBox1")->setChecked(true);
    }

    void wizardReportsAFailedExportAndStillClosesWithOk()
    {
        ScriptedMessages messages;
        // The messages object is declared ahead of the wizard and so outlives it; cleanup then
        // replaces the services that refer to it.
        database.UseServices(Services().Use(messages));
        TCSVWizardDlg wizard(database);
        wizard.BaseName = "x";
        // This folder is not created anywhere, so writing into it has to fail.
        wizard.OutputFolder =
            (std::filesystem::path(home.path().toStdString()) / "missing").string();
        wizard.show();
        for (int i = 0; i < 3; ++i)
            Control<QPushButton>(wizard, "NextBtn")->click();
        Control<QPushButton>(wizard, "ExportBtn")->click();
        // The window closes as accepted even though the export failed; the caller learns of the
        // failure through the message alone.
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        // Several files were due, yet the user gets a single message and not one for each file.
        QCOMPARE(messages.Messages().size(), size_t(1));
        QVERIFY(messages.LastText().starts_with("An error occurred while exporting the"));
    }

    void wizardExportWritesTheFilesWithoutMarkingTheDatabaseModified()
    {
        ScriptedMessages messages;
        database.UseServices(Services().Use(messages));
        // Filling the database may have left the flag set, so it is cleared here; the check at the
        // end then tells whether the export touched it.
        database.SetModified(false);
        TCSVWizardDlg wizard(database);
        wizard.BaseName = "ok";
        wizard.OutputFolder = home.path().toStdString();
        wizard.show();
        for (int i = 0; i < 3; ++i)
            Control<QPushButton>(wizard, "NextBtn")->click();
        Control<QPushButton>(wizard, "ExportBtn")->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY(messages.Messages().empty());
        // The name is made of BaseName and a suffix for the kind of file; this one stands for the
        // whole set.
        QVERIFY(std::filesystem::exists(std::filesystem::path(home.path().toStdString()) /
                                        "ok_Fattch.csv"));
        QVERIFY(!database.Modified());
    }

    // ---- Find GEDCOM ---------------------------------------------------------

    void findListsFilesAndSelectionEnablesImport()
    {
        QTemporaryDir tree;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the search starts.
        std::ofstream(tree.filePath("one.ged").toStdString()) << "0 HEAD\n";
        std::ofstream(tree.filePath("two.txt").toStdString()) << "x\n";
        TFindGEDCOMDlg finder(database);
        finder.show();
        finder.SearchFolder = tree.path().toStdString() + "/";
        Control<QPushButton>(finder, "FindBtn")->click();
        // Two files lie in the folder and one is counted: the .txt file is left out.
        QCOMPARE(Control<QLabel>(finder, "FileCountNumber")->text(), QString("1"));
        QVERIFY(!Control<QPushButton>(finder, "ImportBtn")->isEnabled());
        QTreeWidget* list = Control<QTreeWidget>(finder, "FindFilesListView");
        // The count was checked above, and QCOMPARE leaves the test when it fails, so item 0
        // exists here.
        list->topLevelItem(0)->setSelected(true);
        QVERIFY(Control<QPushButton>(finder, "ImportBtn")->isEnabled());
        QCOMPARE(finder.SelectedFile, tree.filePath("one.ged").toStdString());
        // Dropping the selection has to undo both effects, or the window would offer to import a
        // file that is no longer marked.
        list->clearSelection();
        QVERIFY(!Control<QPushButton>(finder, "ImportBtn")->isEnabled());
        QVERIFY(finder.SelectedFile.empty());
    }

    // ---- Selected GEDCOM export ----------------------------------------------

    void selectExportEnablingSpinsAndCount()
    {
        TPickListOfPeopleDlg picker(database);
        picker.Selection = {{kid, database.Store().People.Find(kid)}};
        TGEDSelectExportDlg dialog(database);
        // The picker is attached before the window is shown, so the label can count the people it
        // already holds.
        dialog.Picker = &picker;
        dialog.show();
        QCOMPARE(Control<QLabel>(dialog, "NumSelectedLabel")->text(), QString("[1 selected]"));
        QVERIFY(!Control<QGroupBox>(dialog, "ExtrasGroupBox")->isEnabled() &&
                !Control<QSpinBox>(dialog, "SpinEdit_Ancestors")->isEnabled());
        // The extras belong to this choice: they open with RB_PersonOnly and close again when
        // RB_PersonAndFamily is taken.
        Control<QRadioButton>(dialog, "RB_PersonOnly")->setChecked(true);
        QVERIFY(Control<QGroupBox>(dialog, "ExtrasGroupBox")->isEnabled() &&
                Control<QSpinBox>(dialog, "SpinEdit_Descendants")->isEnabled() &&
                Control<QLabel>(dialog, "LabelAnc")->isEnabled());
        QCOMPARE(Control<QSpinBox>(dialog, "SpinEdit_Ancestors")->maximum(), 10);
        QCOMPARE(Control<QSpinBox>(dialog, "SpinEdit_Ancestors")->minimum(), 0);
        // A spin box pulls a value outside its range to the nearest limit, so 25 becomes 10.
        Control<QSpinBox>(dialog, "SpinEdit_Ancestors")->setValue(25);
        QCOMPARE(Control<QSpinBox>(dialog, "SpinEdit_Ancestors")->value(), 10);
        Control<QRadioButton>(dialog, "RB_PersonAndFamily")->setChecked(true);
        QVERIFY(!Control<QCheckBox>(dialog, "CB_WithDescendants")->isEnabled());

        // "Select..." empties the picker's choice before it opens.
        QTimer::singleShot(0, &picker, [&] {
            QVERIFY(picker.Selection.empty());
            QCOMPARE(picker.Mode, 12);
            picker.Selection = {{dad, database.Store().People.Find(dad)},
                                {mum, database.Store().People.Find(mum)}};
            picker.accept();
        });
        Control<QPushButton>(dialog, "SelectButton")->click();
        QCOMPARE(Control<QLabel>(dialog, "NumSelectedLabel")->text(), QString("[2 selected]"));
    }

    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once for each row.
    void selectExportHandsOverOptionsThatCollectTheExpectedRecords_data()
    {
        QTest::addColumn<bool>("personOnly");
        QTest::addColumn<int>("ancestors");
        QTest::addColumn<int>("descendants");
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("families");
        // Tom alone is picked. With partners and children he brings in Ann and Sue and their one
        // family, which makes 3 people and 1 family.
        QTest::newRow("with partners and children") << false << 0 << 0 << 3 << 1;
        QTest::newRow("people only") << true << 0 << 0 << 1 << 0;
        QTest::newRow("one generation of ancestors") << true << 1 << 0 << 4 << 2;
        QTest::newRow("two generations of ancestors") << true << 2 << 0 << 5 << 3;
        // One generation down gives the same 3 and 1 as the first row: Sue is the only child, and
        // Ann comes along as Tom's partner.
        QTest::newRow("one generation of descendants") << true << 0 << 1 << 3 << 1;
    }

    void selectExportHandsOverOptionsThatCollectTheExpectedRecords()
    {
        QFETCH(bool, personOnly);
        QFETCH(int, ancestors);
        QFETCH(int, descendants);
        QFETCH(int, people);
        QFETCH(int, families);
        TPickListOfPeopleDlg picker(database);
        picker.Selection = {{kid, database.Store().People.Find(kid)}};
        TGEDSelectExportDlg dialog(database);
        dialog.Picker = &picker;
        dialog.show();
        Control<QRadioButton>(dialog, "RB_PersonOnly")->setChecked(personOnly);
        // Qt ignores unchecking the chosen button of an exclusive group, so the wanted button has
        // to be checked itself; between them the two calls do that for either value.
        Control<QRadioButton>(dialog, "RB_PersonAndFamily")->setChecked(!personOnly);
        // A row with 0 leaves the box unchecked as well as the number at 0, so the two never
        // contradict each other.
        Control<QCheckBox>(dialog, "CB_WithAncestors")->setChecked(ancestors > 0);
        Control<QSpinBox>(dialog, "SpinEdit_Ancestors")->setValue(ancestors);
        Control<QCheckBox>(dialog, "CB_WithDescendants")->setChecked(descendants > 0);
        Control<QSpinBox>(dialog, "SpinEdit_Descendants")->setValue(descendants);
        Control<QCheckBox>(dialog, "CB_WithEvidence")->setChecked(false);
        Control<QPushButton>(dialog, "ExportBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.Selection.WithEvidence);
        GedcomExportSets sets;
        // The options are judged by what they collect from the store, not field by field, so a
        // control wired to the wrong option shows up as a wrong count.
        QVERIFY(CollectGedcomSelection(database.Store(), dialog.Selection, sets,
                                       database.Services().Cursor()));
        QCOMPARE(int(sets.People.size()), people);
        QCOMPARE(int(sets.Families.size()), families);
    }
};

KESTRIN_QTEST_MAIN(ExchangeDialogsTest)
#include "exchange_dialogs_test.moc"
