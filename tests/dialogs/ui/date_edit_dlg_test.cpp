/*
 * Drives the date editor and the calendar picker it opens through their own widgets, found by
 * object name. The usual path is to put a date into Edited, show the dialog so that its fields are
 * loaded, change the fields, and press OK, which builds Edited anew from them; Cancel leaves
 * Edited alone. The options belong to the fixture and are reset before each test, while the dialog
 * follows them at each show. Where a message or today's date matters, a test passes services with
 * a scripted or fixed replacement.
 */
#include "dialogs/editor_options.h"
#include "dialogs/ui/calendar_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "model/calendar.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "model/database.h"
#include "model/date_checks.h"
#include "support/qtest_registry.h"
#include "text/text_tables.h"

#include "support/scripted_messages.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace kestrin;

namespace {

// The widget that Tab moves to from w.
QWidget* NextTabStop(QWidget* w)
{
    // The focus chain is a ring that also holds widgets Tab passes over, such as labels, so these
    // are skipped. If no other widget takes Tab, the walk comes back round and returns w itself.
    // Only the focus policy is looked at, not whether a widget is visible or enabled.
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// Runs action on the calendar dialog once it is up (inside its exec).
void WhenCalendarShows(TDateEditDlg& dialog, std::function<void(TCalendarDlg&)> action)
{
    // The zero timer fires once an event loop runs, which here is the picker's own, so this must
    // be called before the click that opens it. The lambda keeps a copy of action, because the
    // parameter is gone by then. With the dialog as context, the timer is dropped if the dialog
    // dies first.
    QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog.Calendar()); });
}

// The prefix is "Start" or "End" and is joined with the rest of the object name, as in "Start" +
// "DayLabeledEdit". All three fields are overwritten, so an empty string empties that field.
void SetParts(TDateEditDlg& dialog, const char* prefix, const QString& day, const QString& month,
              const QString& year)
{
    const QString p = QString::fromLatin1(prefix);
    dialog.findChild<QLineEdit*>(p + "DayLabeledEdit")->setText(day);
    dialog.findChild<QLineEdit*>(p + "MonthLabeledEdit")->setText(month);
    dialog.findChild<QLineEdit*>(p + "YearLabeledEdit")->setText(year);
}

} // namespace

class DateEditDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    // Tests change DateOption on this shared member, and the next one must not inherit it.
    void init() { options = EditorOptions{}; }

    // Qt Test runs the test below once per row. Each row pairs a date option with the object names
    // of the three start edits in the order they should have on screen.
    void fieldOrderAndFirstFocusFollowTheDateOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::newRow("DMY") << 0 << "StartDayLabeledEdit"
                             << "StartMonthLabeledEdit"
                             << "StartYearLabeledEdit";
        QTest::newRow("MDY") << 1 << "StartMonthLabeledEdit"
                             << "StartDayLabeledEdit"
                             << "StartYearLabeledEdit";
        QTest::newRow("YMD") << 2 << "StartYearLabeledEdit"
                             << "StartMonthLabeledEdit"
                             << "StartDayLabeledEdit";
    }

    void fieldOrderAndFirstFocusFollowTheDateOption()
    {
        QFETCH(int, option);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, third);
        // Set before the dialog is made here; the next test covers a change made after that.
        options.DateOption = option;
        TDateEditDlg dialog(services, options);
        dialog.show();
        auto* a = dialog.findChild<QLineEdit*>(first);
        auto* b = dialog.findChild<QLineEdit*>(second);
        auto* c = dialog.findChild<QLineEdit*>(third);
        // Focus, position from left to right and Tab order are checked one by one, since moving
        // the edits would not by itself change the Tab order.
        QCOMPARE(dialog.focusWidget(), a);
        QVERIFY(a->x() < b->x());
        QVERIFY(b->x() < c->x());
        QCOMPARE(NextTabStop(a), b);
        QCOMPARE(NextTabStop(b), c);
        dialog.reject();
    }

    void aDateOptionChangedAfterTheDialogWasMadeHoldsAtTheNextShow()
    {
        // The preferences change the main window's options while its date
        // editor lives on.
        TDateEditDlg dialog(services, options);
        // This works only if the dialog refers to the caller's options instead of copying them, so
        // the options have to outlive the dialog.
        options.DateOption = 2;
        dialog.show();
        QCOMPARE(dialog.focusWidget()->objectName(), QString("StartYearLabeledEdit"));
        dialog.reject();
    }

    void onlyDigitsGetIntoTheEdits()
    {
        TDateEditDlg dialog(services, options);
        dialog.show();
        for (const char* name :
             {"StartDayLabeledEdit", "StartYearLabeledEdit", "EndMonthLabeledEdit"}) {
            QLineEdit* edit = Edit(dialog, name);
            edit->clear();
            // The refused keys must not stop those after them: "a", "-" and "b" are dropped, and
            // "12" remains.
            QTest::keyClicks(edit, "a1-b2");
            QCOMPARE(edit->text(), QString("12"));
            // Pasted text passes the validator too.
            edit->clear();
            // Leaves open whether a mixed paste is refused whole or filtered down to "7"; the sign
            // and the letter just must not get in.
            edit->insert("-7x");
            QVERIFY(!edit->text().contains('-'));
            QVERIFY(!edit->text().contains('x'));
        }
        // Enter moves on from the day, but not from the year.
        QLineEdit* day = Edit(dialog, "StartDayLabeledEdit");
        day->setFocus();
        QTest::keyClick(day, Qt::Key_Return);
        QVERIFY(dialog.focusWidget() != day);
        QLineEdit* year = Edit(dialog, "StartYearLabeledEdit");
        year->setFocus();
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(dialog.focusWidget(), year);
        // Return in the year must not set off the OK button either, which would close the dialog.
        QVERIFY(dialog.isVisible());
        dialog.reject();
    }

    void monthMenusListTheCalendarsMonths()
    {
        TDateEditDlg dialog(services, options);
        // The arguments of Part are year, month, day, modifier and calendar, so this is 1 of month
        // 1 in 5784, without a modifier, in calendar 2.
        dialog.Edited = MakeDate(Part(5784, 1, 1, 0, 2));
        dialog.show();
        // The clear entry takes index 0, which makes 1 + 13 = 14 entries and lets the index of
        // every other entry equal its month number.
        QCOMPARE(dialog.MonthMenu(false).actions().size(), 14); // Hebrew: 13 months
        QCOMPARE(dialog.MonthMenu(false).actions()[0]->text(), QString("-- Clear Month --"));
        QCOMPARE(dialog.MonthMenu(false).actions()[13]->text(),
                 QString::fromStdString(GetMonthName(3, 13, 2)));
        // An empty part falls back to the Gregorian calendar, hence 1 + 12 = 13 entries.
        QCOMPARE(dialog.MonthMenu(true).actions().size(), 13); // empty end: Gregorian

        // Choosing another calendar rebuilds that part's menu.
        auto* calendars = Control<QComboBox>(dialog, "StartCalendarComboBox");
        QCOMPARE(calendars->currentIndex(), 2);
        calendars->setCurrentIndex(0);
        // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
        // test sends it by hand to reach the dialog's handler.
        emit calendars->activated(0);
        QCOMPARE(dialog.MonthMenu(false).actions().size(), 13);
        QCOMPARE(calendars->toolTip(), QString::fromStdString(Calendars().Hint(0)));

        // Entry 3 writes the number 3 into the month edit, not the month's name.
        dialog.MonthMenu(false).actions()[3]->trigger();
        QCOMPARE(Edit(dialog, "StartMonthLabeledEdit")->text(), QString("3"));
        dialog.MonthMenu(false).actions()[0]->trigger();
        QCOMPARE(Edit(dialog, "StartMonthLabeledEdit")->text(), QString());
        dialog.reject();
    }

    void singleModifierChoicesCanBeWithheldOnBothParts()
    {
        TDateEditDlg dialog(services, options);
        // Called before any show: the choice is withheld on both parts at once and needs no loaded
        // date.
        dialog.SetModifierChoiceEnabled(1, false);
        dialog.SetModifierChoiceEnabled(4, false);
        for (const char* part : {"Start", "End"}) {
            for (int code = 0; code < 5; ++code) {
                const QString name = QString("%1ModifierRadioButton%2").arg(part).arg(code);
                auto* radio = dialog.findChild<QRadioButton*>(name);
                QVERIFY(radio != nullptr);
                // Codes 0, 2 and 3 stay enabled, so withholding one choice must not touch its
                // neighbours.
                QCOMPARE(radio->isEnabled(), code != 1 && code != 4);
            }
        }
        dialog.SetModifierChoiceEnabled(1, true);
        QVERIFY(dialog.findChild<QRadioButton*>("EndModifierRadioButton1")->isEnabled());
    }

    void clearEntryEmptiesTheNumbersOnly()
    {
        TDateEditDlg dialog(services, options);
        // Uses modifier 2 and calendar 1, neither of them the default, so that a clear which also
        // reset them would be noticed below.
        dialog.Edited = MakeDate(Part(1900, 3, 1, 2, 1));
        dialog.show();
        Control<QPushButton>(dialog, "StartClearButton")->click();
        for (const char* name :
             {"StartDayLabeledEdit", "StartMonthLabeledEdit", "StartYearLabeledEdit"})
            QVERIFY(Edit(dialog, name)->text().isEmpty());
        QVERIFY(Control<QRadioButton>(dialog, "StartModifierRadioButton2")->isChecked());
        QCOMPARE(Control<QComboBox>(dialog, "StartCalendarComboBox")->currentIndex(), 1);
        dialog.reject();
    }

    void okBuildsTheDateAndMarksOnlyAChange()
    {
        Database database;
        TDateEditDlg dialog(services, options);
        // The dialog marks this database as modified when OK brings a real change, so it has to
        // live as long as the dialog uses it.
        dialog.ModifiedTarget = &database;
        const GenDate shown = MakeDate(Part(1900, 3, 1));

        // Confirmed unchanged: not modified.
        dialog.Edited = shown;
        // show loads the fields from Edited, so Edited has to be set first each time.
        dialog.show();
        dialog.OKBtnClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Edited.SortValue, shown.SortValue);
        QVERIFY(!database.Modified());

        // Another day: stored with its sort value, and modified.
        dialog.Edited = shown;
        dialog.show();
        SetParts(dialog, "Start", "2", "3", "1900");
        // The modifier is part of the date as well: the 1 set here comes back as the fourth
        // argument of Part below.
        Control<QRadioButton>(dialog, "StartModifierRadioButton1")->setChecked(true);
        dialog.OKBtnClick();
        QCOMPARE(dialog.Edited.StartDate, Part(1900, 3, 2, 1));
        // The sort value must equal the one MakeDate works out for the same part; a date stored
        // with its old value would sort in the wrong place.
        QCOMPARE(dialog.Edited.SortValue, MakeDate(Part(1900, 3, 2, 1)).SortValue);
        QVERIFY(database.Modified());

        // Cancel leaves Edited as the caller put it.
        database.SetModified(false);
        dialog.Edited = shown;
        dialog.show();
        // Changes the fields before Cancel, so that the test shows typed values being dropped and
        // not just an untouched dialog.
        SetParts(dialog, "Start", "", "", "1950");
        Control<QPushButton>(dialog, "CancelBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.Edited.StartDate, shown.StartDate);
        QVERIFY(!database.Modified());
    }

    void aDualDateSurvivesAndARangeConverts()
    {
        TDateEditDlg dialog(services, options);
        // A dual date has two parts like a range and is shown with the range box ticked, so the
        // tick alone does not tell the two types apart.
        const GenDate dual = MakeDate(Part(1700, 2, 10), Part(1701, 2, 21), GenDate::Dual);
        dialog.Edited = dual;
        dialog.show();
        auto* range = Control<QCheckBox>(dialog, "DateRangeCheckBox");
        QVERIFY(range->isChecked());
        QVERIFY(Control<QGroupBox>(dialog, "EndDateGroupBox")->isVisible());
        dialog.OKBtnClick();
        // OK must keep the type Dual when the box was not touched; working the type out from the
        // tick alone would turn it into a range.
        QCOMPARE(dialog.Edited.Type, int(GenDate::Dual));
        QCOMPARE(dialog.Edited.EndDate, dual.EndDate);

        // Unticking the box makes a single date of it.
        dialog.show();
        // The second show loaded the date that OK had just stored. click is used because, unlike
        // setChecked, it also sends the clicked signal, as a user's click does.
        range->click();
        QVERIFY(!Control<QGroupBox>(dialog, "EndDateGroupBox")->isVisible());
        QCOMPARE(Control<QGroupBox>(dialog, "StartDateGroupBox")->title(), QString("Date"));
        dialog.OKBtnClick();
        QCOMPARE(dialog.Edited.Type, int(GenDate::Single));
        // The end part goes back to its empty value, so a single date carries no remains of the
        // second date.
        QCOMPARE(dialog.Edited.EndDate, DateVal{});
    }

    void aFailedCheckKeepsTheDialogOpenAtTheBlamedEdit()
    {
        ScriptedMessages messages;
        const Services scripted = Services().Use(messages);
        TDateEditDlg dialog(scripted, options);
        // With an empty date, a ticked range and only the end year typed, the start date is what
        // is missing.
        dialog.Edited = GenDate{};
        dialog.show();
        Control<QCheckBox>(dialog, "DateRangeCheckBox")->click();
        SetParts(dialog, "End", "", "", "1900");
        // Puts the focus somewhere else first, so that finding it on the start year later proves
        // that the dialog moved it.
        Edit(dialog, "EndDayLabeledEdit")->setFocus();
        dialog.OKBtnClick();
        QVERIFY(dialog.isVisible());
        // Rejected is also the result of a QDialog that has not been finished, so this only says
        // that OK was not accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.Messages().size(), size_t{1});
        QCOMPARE(messages.Messages()[0].Kind, int(MkError));
        // The message has two lines: the first names the part at fault, the second gives the
        // reason.
        QCOMPARE(QString::fromStdString(messages.LastText()),
                 QString::fromStdString(GetErrStr("ERR_START_DATE_STR") + ":\n" +
                                        GetErrStr("ERR_NO_STARTDATE_STR")));
        QCOMPARE(dialog.focusWidget(), Edit(dialog, "StartYearLabeledEdit"));
        // Everything typed is still there.
        QCOMPARE(Edit(dialog, "EndYearLabeledEdit")->text(), QString("1900"));
        // Edited is still the empty date, so a failed check must come before anything is stored.
        QCOMPARE(dialog.Edited.SortValue, 0);
        dialog.reject();
    }

    // The numbers are the indexes of the calendar box. The last row leaves the picker with Cancel
    // instead of OK.
    void calendarPickLandsInThePartsCalendar_data()
    {
        QTest::addColumn<int>("calendar");
        QTest::addColumn<bool>("ok");
        QTest::newRow("Gregorian") << 0 << true;
        QTest::newRow("Julian") << 1 << true;
        QTest::newRow("Hebrew") << 2 << true;
        QTest::newRow("French") << 3 << true;
        QTest::newRow("Cancel") << 0 << false;
    }

    void calendarPickLandsInThePartsCalendar()
    {
        QFETCH(int, calendar);
        QFETCH(bool, ok);
        TDateEditDlg dialog(services, options);
        // The date itself does not matter here; it makes show select the wanted calendar for the
        // start part.
        dialog.Edited = MakeDate(Part(1, 1, 1, 0, calendar));
        dialog.show();
        // Known contents for the Cancel row, which expects exactly 9/9/9 to be left.
        SetParts(dialog, "Start", "9", "9", "9");
        WhenCalendarShows(dialog, [ok](TCalendarDlg& picker) {
            // The picker works in Gregorian dates, whichever calendar the part has. This day falls
            // inside the years of the French Republican calendar, so it can be written in all
            // four.
            picker.findChild<QCalendarWidget*>("MonthCalendar")
                ->setSelectedDate(QDate(1795, 9, 22));
            picker.findChild<QPushButton*>(ok ? "OKBtn" : "CancelBtn")->click();
        });
        dialog.StartCalendarSpeedButtonClick();
        // Year 0 is the picker's sign that nothing was picked.
        QCOMPARE(dialog.Calendar().Year, ok ? uint16_t{1795} : uint16_t{0});
        DateVal part;
        part.Calendar = calendar;
        part.Day = Edit(dialog, "StartDayLabeledEdit")->text().toInt();
        part.Month = Edit(dialog, "StartMonthLabeledEdit")->text().toInt();
        part.Year = Edit(dialog, "StartYearLabeledEdit")->text().toInt();
        if (ok) {
            // The fields differ from calendar to calendar, so day numbers are compared. In the
            // Julian row, for example, the edits should hold 11 September 1795, eleven days
            // behind, which is the same day.
            QCOMPARE(DateValToDayNumber(part), DateValToDayNumber(Part(1795, 9, 22)));
        } else {
            QCOMPARE(part, Part(9, 9, 9, 0, calendar));
        }
        // The part keeps its calendar.
        QCOMPARE(Control<QComboBox>(dialog, "StartCalendarComboBox")->currentIndex(), calendar);
        dialog.reject();
    }

    void calendarDialogOpensOnTheClocksTodayAndClearsItsPickAtEachShow()
    {
        // Fixes today as 31 December 1999, so the test does not depend on the day it runs.
        FixedClock clock(ClockDateTime{1999, 12, 31, 23, 59, 0, 0});
        const Services dated = Services().Use(clock);
        TCalendarDlg picker(dated);
        picker.show();
        QCOMPARE(picker.findChild<QCalendarWidget*>("MonthCalendar")->selectedDate(),
                 QDate(1999, 12, 31));
        picker.findChild<QCalendarWidget*>("MonthCalendar")->setSelectedDate(QDate(2001, 2, 3));
        picker.findChild<QPushButton*>("OKBtn")->click();
        QCOMPARE(picker.Year, uint16_t{2001});
        QCOMPARE(picker.Month, uint16_t{2});
        QCOMPARE(picker.Day, uint16_t{3});
        picker.show();
        // show has to clear the pick; otherwise a Cancel after an earlier OK would still report
        // 2001 and be taken for a new choice.
        QCOMPARE(picker.Year, uint16_t{0});
        // The month shown last stays.
        QCOMPARE(picker.findChild<QCalendarWidget*>("MonthCalendar")->selectedDate(),
                 QDate(2001, 2, 3));
        picker.findChild<QPushButton*>("CancelBtn")->click();
        QCOMPARE(picker.Year, uint16_t{0});
    }

  private:
    Services services;
    EditorOptions options;
};

KESTRIN_QTEST_MAIN(DateEditDlgTest)
#include "date_edit_dlg_test.moc"
