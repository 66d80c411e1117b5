/*
 * Exercises four dialogs that ask for a report's choices before it runs. Each test fills in
 * controls, presses OK and checks either the refusal message with the dialog still open, or the
 * values handed over. Choosing people goes through hooks backed by members of the test object, so
 * no real picker appears. Showing a dialog a second time checks what it keeps and what it resets.
 */
#include "model/database.h"
#include "reports/framework/ui/report_selection_dlgs.h"
#include "support/qtest_registry.h"

#include "support/scripted_messages.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kestrin;

class ReportSelectionDlgsTest : public QObject
{
    Q_OBJECT

  private:
    // Qt Test runs all slots on one object, so these members carry over from test to test. That is
    // why the picker mode is read from the back of the list.
    std::vector<int> pickerModes;
    bool selectionEmpty = true;
    int clears = 0;

    // The hooks imitate a picker in which somebody is always chosen: showing it makes the
    // selection non-empty, and clearing empties it again. They capture this and refer to the
    // shared members.
    ReportPromptHooks Hooks()
    {
        ReportPromptHooks hooks;
        hooks.ClearPeopleSelection = [this] {
            ++clears;
            selectionEmpty = true;
        };
        hooks.ShowPeoplePicker = [this](int mode) {
            pickerModes.push_back(mode);
            selectionEmpty = false;
            return true;
        };
        hooks.PeopleSelectionEmpty = [this] { return selectionEmpty; };
        return hooks;
    }

    template <class W> static W* C(QWidget& dialog, const char* name)
    {
        return dialog.findChild<W*>(name);
    }

  private slots:
    void factChoiceNeedsATypeAndUndatedTypesLoseThePlace()
    {
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        TFactChoiceDlg dialog(db);
        dialog.show();
        // Nothing is chosen yet, so OK has to report an error and leave the dialog open.
        C<QPushButton>(dialog, "OKBtn")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_FACTREQD"));
        QCOMPARE(messages.Messages().back().Kind, int(MkError));

        // Date order and a place are set first, so that choosing an undated type has something to
        // take back.
        C<QRadioButton>(dialog, "DateRadioButton")->setChecked(true);
        C<QLineEdit>(dialog, "PlaceEdit")->setText("Rye");
        auto* facts = C<QComboBox>(dialog, "FactComboBox");
        facts->setCurrentIndex(8); // caste
        // QComboBox emits activated only when a user chooses a row, not on setCurrentIndex, so the
        // test emits it itself.
        emit facts->activated(8);
        QVERIFY(!C<QLineEdit>(dialog, "PlaceEdit")->isEnabled());
        QVERIFY(C<QLineEdit>(dialog, "PlaceEdit")->text().isEmpty());
        QVERIFY(C<QRadioButton>(dialog, "AlphaRadioButton")->isChecked());
        QVERIFY(!C<QRadioButton>(dialog, "DateRadioButton")->isEnabled());

        // Family facts clear the chosen type.
        C<QRadioButton>(dialog, "FamilyRadioButton")->click();
        // The value -1 means that no type is chosen. The place field, disabled by the undated
        // type, can be used again.
        QCOMPARE(dialog.Choice.FactType, -1);
        QVERIFY(C<QLineEdit>(dialog, "PlaceEdit")->isEnabled());
        emit facts->activated(3);
        C<QRadioButton>(dialog, "NumericRadioButton")->setChecked(true);
        C<QPushButton>(dialog, "OKBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Choice.FactType, 3);
        QVERIFY(dialog.Choice.IsFamily);
        QCOMPARE(dialog.Choice.Order, 1);
    }

    void timelineChecksYearsAndPeople()
    {
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        TTimeLineDlg dialog(db);
        // The hooks are set before the dialog is shown, because showing it empties the people
        // selection through them.
        dialog.Hooks = Hooks();
        dialog.show();
        C<QRadioButton>(dialog, "ProgenyRadioButton")->click();
        QVERIFY(C<QPushButton>(dialog, "SelectBtn")->isEnabled());
        // Nobody has been picked, so OK is refused before the years are filled in.
        C<QPushButton>(dialog, "OKBtn")->click();
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_NOBODY_RPT"));
        C<QPushButton>(dialog, "SelectBtn")->click();
        QCOMPARE(pickerModes.back(), 6);
        C<QLineEdit>(dialog, "StartYearEdit")->setText("1900");
        C<QLineEdit>(dialog, "EndYearEdit")->setText("1900");
        C<QPushButton>(dialog, "OKBtn")->click();
        // Equal years are refused: 1900 to 1900 keeps the dialog open. An end of 1850 with the
        // same start is accepted below.
        QCOMPARE(messages.LastText(), GetErrStr("ERR_START_NOT_END"));
        QVERIFY(dialog.isVisible());
        C<QLineEdit>(dialog, "EndYearEdit")->setText("1850");
        C<QPushButton>(dialog, "OKBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Options().Who, 2);
        // Showing again resets every choice and empties the selection.
        dialog.show();
        // Who was 2 when the dialog was accepted.
        QCOMPARE(dialog.Who, 0);
        QVERIFY(C<QLineEdit>(dialog, "StartYearEdit")->text().isEmpty());
        QVERIFY(selectionEmpty);
    }

    void digestKeepsItsChoiceButNotTheSelection()
    {
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        TDigestOptionDlg dialog(db);
        dialog.Hooks = Hooks();
        dialog.show();
        C<QRadioButton>(dialog, "SelectedRadioButton")->click();
        C<QPushButton>(dialog, "SelectBtn")->click();
        QCOMPARE(pickerModes.back(), 4);
        C<QPushButton>(dialog, "OKBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.show();
        // The choice of selected people is still set after the second show, but the selection was
        // emptied. OK is therefore refused until somebody is picked again.
        QCOMPARE(dialog.Who, 1);
        C<QPushButton>(dialog, "OKBtn")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_NOBODY_RPT"));
    }

    void whoWhereWhenShowsTheOrWindowAndTrimsThePlace()
    {
        Database db;
        TWh3OptionsDlg dialog(db);
        GenDate window;
        window.Type = GenDate::Range;
        window.StartDate.Modifier = 2;
        window.EndDate.Modifier = 3;
        window.SortValue = 1;
        ReportPromptHooks hooks = Hooks();
        // The hook refers to window instead of copying it, so Edit has to be clicked while window
        // exists.
        hooks.EditDateWindow = [&](const GenDate&) {
            return std::optional(std::make_pair(window, std::string("bef 1900 - aft 1950")));
        };
        dialog.Hooks = hooks;
        dialog.show();
        QCOMPARE(dialog.Values.DateText, GetMsgStr("MSG_IGNORE_DATES"));
        C<QPushButton>(dialog, "EditBtn")->click();
        // Before 1900 and after 1950 are two separate periods with no span between them, so the
        // dash in the hook's text is shown as OR.
        QCOMPARE(dialog.Values.DateText, std::string("bef 1900 OR aft 1950"));
        C<QLineEdit>(dialog, "PlaceEdit")->setText("  Rye  ");
        C<QPushButton>(dialog, "OKBtn")->click();
        // OK removes the blanks at both ends: "  Rye  " is handed over as "Rye".
        QCOMPARE(dialog.Values.Place, std::string("Rye"));
        QCOMPARE(dialog.Values.DateLimits.Type, int(GenDate::Range));
    }
};

KESTRIN_QTEST_MAIN(ReportSelectionDlgsTest)
#include "report_selection_dlgs_test.moc"
