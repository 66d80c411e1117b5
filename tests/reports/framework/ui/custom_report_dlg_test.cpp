/*
 * Drives the custom report dialog by keys and clicks, the way a user builds a column list, and
 * checks the rows, the resulting definition and the messages. The first test walks one dialog
 * through a single long sequence, so every expected count depends on the steps before it. The
 * second saves a named definition, destroys the dialog and checks that a new one starts with it.
 * Messages and the name prompt are scripted, so no real prompt waits for an answer.
 */
#include "model/database.h"
#include "reports/framework/ui/custom_report_dlg.h"
#include "support/qtest_registry.h"

#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "text/text_tables.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace kestrin;

class CustomReportDlgTest : public QObject
{
    Q_OBJECT

  private:
    // Lives as long as the test object, so the folder is there for both tests.
    test::TempFolder home;

    template <class W> static W* C(QWidget& dialog, const char* name)
    {
        return dialog.findChild<W*>(name);
    }

    // Chooses the catalogue row of an id in a list and adds it with Alt+Right.
    static void AddById(TCustomReportDlg& dialog, const char* listName, uint16_t id)
    {
        // If no row has the id, nothing is chosen here but the key is still sent, so a wrong id
        // shows up in the caller's row count. The key goes to the dialog, not to the list.
        auto* list = C<QTreeWidget>(dialog, listName);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == id) {
                list->setFocus();
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
                break;
            }
        }
        QTest::keyClick(&dialog, Qt::Key_Right, Qt::AltModifier);
    }

  private slots:
    // Qt Test runs this slot before the tests, so the variable is set before a dialog is created.
    void initTestCase() { qputenv("KESTRIN_HOME", QByteArray(home.Path().c_str())); }

    void columnLimitTickTypeAndRecords()
    {
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        // Starts at a value that is not expected from the hook, so the later check for 1 proves
        // that the hook was called.
        int cleared = -1;
        TCustomReportDlg dialog(db);
        dialog.Hooks.ClearSelection = [&](int type) { cleared = type; };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* chosen = C<QTreeWidget>(dialog, "SelectionListView");
        QCOMPARE(chosen->topLevelItemCount(), 2);
        QCOMPARE(C<QLineEdit>(dialog, "ReportTitleEdit")->text(),
                 QString("Custom Personal Report"));

        AddById(dialog, "FactsListView", 0x1051);
        QCOMPARE(chosen->topLevelItemCount(), 3);
        QCOMPARE(chosen->topLevelItem(2)->text(0), QString("Birth - Date"));
        // The same column may be chosen repeatedly. Two default columns, the birth date and these
        // four make seven, the portrait limit.
        for (int i = 0; i < 4; ++i)
            AddById(dialog, "OtherListView", 0x5020);
        QCOMPARE(chosen->topLevelItemCount(), 7);
        // The eighth column is refused and the count stays at seven. The message offers three more
        // because landscape takes ten.
        AddById(dialog, "OtherListView", 0x5020);
        QCOMPARE(chosen->topLevelItemCount(), 7);
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_MAXCOLMNS") +
                                          "\n\nChoose landscape report\nlayout for 3 more columns");

        // Landscape allows ten; back to portrait trims to seven.
        C<QRadioButton>(dialog, "LandscapeRadioButton")->click();
        for (int i = 0; i < 3; ++i)
            AddById(dialog, "NamesListView", 0x3020);
        QCOMPARE(chosen->topLevelItemCount(), 10);
        // Clears the earlier refusal, so the next check sees a new message. At ten columns the
        // text comes without the landscape hint, as there is no wider layout to offer.
        messages.Clear();
        AddById(dialog, "NamesListView", 0x3020);
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_MAXCOLMNS"));
        C<QRadioButton>(dialog, "PortraitRadioButton")->click();
        QCOMPARE(chosen->topLevelItemCount(), 7);

        // One tick at most.
        chosen->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // Ticking row 2 has to untick row 1. The definition keeps the order of the rows, so the
        // sort mark is expected in Columns[2].
        chosen->topLevelItem(2)->setCheckState(0, Qt::Checked);
        QCOMPARE(chosen->topLevelItem(1)->checkState(0), Qt::Unchecked);
        const CustomReportDefinition definition = dialog.Definition();
        QVERIFY(definition.Columns[2].Sort);
        QCOMPARE(std::count_if(definition.Columns.begin(), definition.Columns.end(),
                               [](const auto& c) { return c.Sort; }),
                 1);

        // Alt+Left removes the chosen column, Shift+Alt+Left all of them.
        chosen->setFocus();
        chosen->setCurrentItem(chosen->topLevelItem(0));
        QTest::keyClick(&dialog, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(chosen->topLevelItemCount(), 6);
        QTest::keyClick(&dialog, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(chosen->topLevelItemCount(), 0);
        // With no columns left, OK reports the problem and keeps the dialog open.
        C<QPushButton>(dialog, "OKBtn")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_CSTMRPT_NOCOLS"));

        // A change of type resets title and columns.
        C<QRadioButton>(dialog, "FamilyRadioButton")->click();
        QCOMPARE(chosen->topLevelItemCount(), 2);
        QCOMPARE(dialog.Definition().Columns[0].ColumnId, uint16_t{0x60C0});
        QCOMPARE(C<QLineEdit>(dialog, "ReportTitleEdit")->text(), QString("Custom Family Report"));

        // Entering "Selected" empties that type's picker selection.
        C<QRadioButton>(dialog, "SelectedRadioButton")->click();
        // The hook receives the number of the current report type, which is 1 after the switch to
        // family above.
        QCOMPARE(cleared, 1);
        QVERIFY(!dialog.AllRecords());
    }

    void definitionsSaveAndReload()
    {
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        {
            // The inner scope destroys the first dialog, so the second cannot take the definition
            // from the first one's state.
            TCustomReportDlg dialog(db);
            dialog.Hooks.AskDefinitionName = [](const std::string&) {
                return std::optional<std::string>("Mine");
            };
            dialog.show();
            C<QRadioButton>(dialog, "LandscapeRadioButton")->click();
            // The quotes check that a title survives being stored and read back with its own quote
            // marks.
            C<QLineEdit>(dialog, "ReportTitleEdit")->setText("Say \"hi\"");
            C<QPushButton>(dialog, "DefnSaveAsButton")->click();
            QCOMPARE(dialog.Definitions.PreferredIndex, 1);
        }
        TCustomReportDlg again(db);
        QCOMPARE(again.Definitions.PreferredIndex, 1);
        QCOMPARE(again.Definition().Layout, 1);
        QCOMPARE(again.Definition().Title, std::string("Say \"hi\""));
        // The answer is queued before the click because deleting asks for confirmation. With
        // "Mine" gone, the dialog falls back to index 0 and its layout 0.
        messages.Answer(MrYes);
        C<QPushButton>(again, "DefnDeleteButton")->click();
        QCOMPARE(again.Definitions.PreferredIndex, 0);
        QCOMPARE(again.Definition().Layout, 0);
    }
};

KESTRIN_QTEST_MAIN(CustomReportDlgTest)
#include "custom_report_dlg_test.moc"
