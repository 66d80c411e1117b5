/*
 * Works the regnal date converter and the date calculator as windows and checks the values they
 * show, their sizes, their Alt keys and their messages. The calculator opens the converter and the
 * date editor and takes the date they yield into ConvertDate. Both run inside the button's click,
 * so a test has to queue their input with a timer before it clicks. All tests share one temporary
 * home folder, made once, and those that seed a data or settings file there delete it again.
 */
#include "dialogs/editor_options.h"
#include "dialogs/on_this_day.h"
#include "dialogs/ui/date_calc_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/regnal_date_dlg.h"
#include "model/code_tables.h"
#include "model/ini_file.h"
#include "model/paths.h"
#include "model/services.h"
#include "support/qtest_registry.h"

#include "support/scripted_messages.h"
#include "support/test_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <fstream>

using namespace kestrin;

namespace {

// Day, month and year of the reign count from 1 while combo box indexes count from 0, hence the
// minus one. The monarch is already passed as an index.
void SelectRegnalDate(TRegnalDateDlg& dialog, int monarch, int day, int month, int year)
{
    dialog.findChild<QComboBox*>("MonarchComboBox")->setCurrentIndex(monarch);
    dialog.findChild<QComboBox*>("DayComboBox")->setCurrentIndex(day - 1);
    dialog.findChild<QComboBox*>("MonthComboBox")->setCurrentIndex(month - 1);
    dialog.findChild<QComboBox*>("YearComboBox")->setCurrentIndex(year - 1);
}

// The name must belong to a QLineEdit; a label or a misspelt name gives a null pointer here.
QString Text(QWidget& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(name)->text();
}

} // namespace

class DateToolsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home_ = UseTempHome("kestrin-date-tools");
        // One test writes its data file straight into this folder with an ofstream, which does not
        // create missing folders.
        EnsureFolder(UserDataFolder());
    }

    void cleanupTestCase()
    {
        ::unsetenv("KESTRIN_HOME");
        std::filesystem::remove_all(home_);
    }

    void init() { options = EditorOptions{}; }

    void regnalRefusesOkWhileTheDateIsInvalid()
    {
        ScriptedMessages messages;
        const Services scripted = Services().Use(messages);
        TRegnalDateDlg dialog(scripted);
        dialog.show();
        QCOMPARE(dialog.findChild<QComboBox*>("MonarchComboBox")->count(), 45);
        QCOMPARE(dialog.findChild<QComboBox*>("YearComboBox")->count(), 70);
        QCOMPARE(dialog.findChild<QComboBox*>("MonthComboBox")->itemText(0), QString("Jan"));

        // 31 April does not exist, yet the day box still offers 31, so the combination can be
        // chosen and has to be caught afterwards.
        SelectRegnalDate(dialog, 10, 31, 4, 3);
        QVERIFY(!dialog.ResultDate.IsSet());
        QCOMPARE(Text(dialog, "CalendarDate"), QString("Day not valid for the selected month"));
        dialog.findChild<QPushButton*>("OKBtn")->click();
        // OK keeps the dialog open and reports an error, so a caller never gets an accepted dialog
        // with an unset date from this state.
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.LastText(), std::string("Please select a valid date"));
        QCOMPARE(messages.Messages().back().Kind, int(MkError));

        // The first year of this reign runs from 14 October 1066 to 13 October 1067, so its 25
        // December lies in 1066. The Julian calendar applied in England then.
        SelectRegnalDate(dialog, 0, 25, 12, 1);
        QCOMPARE(Text(dialog, "CalendarDate"), QString("Calendar date: 25 Dec 1066 (Julian)"));
        QCOMPARE(dialog.findChild<QLabel*>("ReignLabel")->text(),
                 QString("14 Oct 1066 - 9 Sep 1087"));
        dialog.findChild<QPushButton*>("OKBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Still the one message from the refusal above; the accepted date adds none.
        QCOMPARE(messages.Messages().size(), size_t(1));
    }

    void regnalPictureLayout()
    {
        TRegnalDateDlg dialog(services);
        // The flag is set between construction and show, and changed again while hidden, so the
        // layout has to be worked out at each show and must be able to go back.
        dialog.ShowPictures = true;
        dialog.show();
        QCOMPARE(dialog.width(), 240);
        QVERIFY(dialog.findChild<QWidget*>("PixPanel")->isVisible());
        // The monarch box gives up 193 - 147 = 46 pixels to the picture panel, while the window
        // grows by only 6.
        QCOMPARE(dialog.findChild<QComboBox*>("MonarchComboBox")->width(), 147);
        dialog.hide();
        dialog.ShowPictures = false;
        dialog.show();
        QCOMPARE(dialog.width(), 234);
        QVERIFY(!dialog.findChild<QWidget*>("PixPanel")->isVisible());
        QCOMPARE(dialog.findChild<QComboBox*>("MonarchComboBox")->width(), 193);
    }

    void calculatorTakesTheRegnalDate()
    {
        ScriptedMessages messages;
        const Services scripted = Services().Use(messages);
        TDateCalcDlg calculator(false, scripted, options);
        calculator.show();
        // Has to be queued before RegnalButtonClick, which does not return until the converter
        // closes.
        QTimer::singleShot(0, &calculator, [&calculator] {
            TRegnalDateDlg& regnal = calculator.RegnalConverter();
            // Year 64 of a reign begun in June 1837 runs from June 1900 to June 1901, so its only
            // 22 January is that of 1901.
            SelectRegnalDate(regnal, 39, 22, 1, 64);
            regnal.findChild<QPushButton*>("OKBtn")->click();
        });
        calculator.RegnalButtonClick();
        QCOMPARE(calculator.ConvertDate.StartDate,
                 (DateVal{0, codes::CalendarGregorian, 1901, 1, 22}));
        QCOMPARE(Text(calculator, "GregorianDisplay"), QString("22 January 1901"));
        QVERIFY(Text(calculator, "JulianDayDisplay").endsWith("(Tuesday)"));
        QVERIFY(messages.Messages().empty());
    }

    void calculatorLayoutFollowsTheOnThisDayData()
    {
        const auto file = UserDataFolder() / "otd.txt";
        {
            std::ofstream out(file, std::ios::binary);
            // After the marker, each line starts with a letter for the kind, four digits for day
            // and month, and the year. The lines share 1 January but have different years, so a
            // match must not depend on the year.
            out << OnThisDayMarker << "\nB01011900 Someone born.\nS01011901 Something happened.\n";
        }
        // The file is checked before the calculator is made, as a start-up would do it.
        QVERIFY(CheckOnThisDayFile());
        {
            TDateCalcDlg calculator(true, services, options);
            // Set before show, which fills the displays and the pane from this date.
            calculator.ConvertDate = MakeDate(Part(1900, 1, 1));
            calculator.show();
            QCOMPARE(calculator.height(), 481);
            // With the pane the width is fixed and the height has a lower bound of 481. Without
            // it, further down, the height is fixed at 371.
            QCOMPARE(calculator.minimumHeight(), 481);
            QCOMPARE(calculator.minimumWidth(), 516);
            QCOMPARE(calculator.maximumWidth(), 516);
            auto* pane = calculator.findChild<QTextBrowser*>("OTDRichEdit");
            QVERIFY(pane->isVisible());
            // The Julian day number changes at noon; 2415021 is the day that begins at noon on 1
            // January 1900.
            QCOMPARE(Text(calculator, "JulianDayDisplay"), QString("2415021 (Monday)"));
            const QString shown = pane->toPlainText();
            // The year moves from the front of the file's line to the end of the text, in
            // brackets.
            QVERIFY2(shown.contains("Births") && shown.contains("Someone born. [1900]"),
                     qPrintable(shown));
            // The file has no line for a death, and a kind without entries gets no heading.
            QVERIFY(shown.contains("Historic Events") && !shown.contains("Deaths"));
            calculator.reject();

            // A file grown too large since start-up is not read, and the pane
            // says why.
            std::filesystem::resize_file(file, MaxOnThisDayFileSize + 1);
            calculator.show();
            QVERIFY2(pane->toPlainText().contains("larger than 64 MB"),
                     qPrintable(pane->toPlainText()));
            calculator.reject();
        }
        // The calculator that used the file is gone by now, and the later tests should not find
        // it.
        std::filesystem::remove(file);
        {
            TDateCalcDlg calculator(false, services, options);
            calculator.show();
            QCOMPARE(calculator.height(), 371);
            QCOMPARE(calculator.minimumHeight(), 371);
            QCOMPARE(calculator.maximumHeight(), 371);
            QVERIFY(!calculator.findChild<QWidget*>("OTDRichEdit")->isVisible());
            QVERIFY(!calculator.findChild<QWidget*>("OTDLabel")->isVisible());
            // Today's conversions on the first show.
            QVERIFY(!Text(calculator, "GregorianDisplay").isEmpty());
        }
    }

    void calculatorSettingsAndRegnalPictures()
    {
        {
            IniFile settings = OpenSettingsFile();
            settings.WriteInteger("DateCalcForm", "Left", 40);
            settings.WriteInteger("DateCalcForm", "Top", 30);
            settings.WriteBool("DateCalcForm", "RegnalPix", true);
            // Saved before the calculator is made, because the position and the picture flag are
            // expected right after its construction.
            QVERIFY(UpdateSettingsFile(settings));
        }
        {
            TDateCalcDlg calculator(false, services, options);
            QVERIFY(calculator.RegnalPix);
            QCOMPARE(calculator.pos(), QPoint(40, 30));
            calculator.show();
            bool pictures = false;
            // The converter is up only during the click, so its flag is copied out there and
            // checked after the click returns. Rejecting the converter is what lets the click
            // return.
            QTimer::singleShot(0, &calculator, [&calculator, &pictures] {
                pictures = calculator.RegnalConverter().ShowPictures;
                calculator.RegnalConverter().reject();
            });
            calculator.RegnalButtonClick();
            QVERIFY(pictures);
            // The destructor at the end of this block saves the position, so 50 and 35 must
            // replace the seeded 40 and 30.
            calculator.move(50, 35);
        }
        const IniFile settings = OpenSettingsFile();
        QCOMPARE(settings.ReadInteger("DateCalcForm", "Left", 0), 50);
        QCOMPARE(settings.ReadInteger("DateCalcForm", "Top", 0), 35);
        QVERIFY(settings.ReadBool("DateCalcForm", "RegnalPix", false));
        // Otherwise the calculators of later tests would start with this position and the picture
        // flag.
        std::filesystem::remove(SettingsFilePath());
    }

    void calculatorSumsAndRefusals()
    {
        ScriptedMessages messages;
        const Services scripted = Services().Use(messages);
        TDateCalcDlg calculator(false, scripted, options);
        calculator.show();
        const auto set = [&calculator](const char* name, const char* text) {
            calculator.findChild<QLineEdit*>(name)->setText(text);
        };
        set("StartDayLabeledEdit", "15");
        set("StartMonthLabeledEdit", "6");
        set("StartYearLabeledEdit", "1950");
        set("EndDayLabeledEdit", "10");
        set("EndMonthLabeledEdit", "3");
        set("EndYearLabeledEdit", "2001");
        // From 15 June 1950, 50 years lead to 15 June 2000 and 8 months to 15 February 2001. From
        // there it is 13 days to the end of February and 10 more to 10 March, which makes 23.
        calculator.AgeCalcButtonClick();
        QCOMPARE(Text(calculator, "AgeYearLabeledEdit"), QString("50"));
        QCOMPARE(Text(calculator, "AgeMonthLabeledEdit"), QString("8"));
        QCOMPARE(Text(calculator, "AgeDayLabeledEdit"), QString("23"));

        set("EndMonthLabeledEdit", "");
        // Without its month the end date cannot be counted from, so the click gives one message
        // and leaves the last age standing.
        calculator.AgeCalcButtonClick();
        QCOMPARE(messages.Messages().size(), size_t(1));
        QCOMPARE(Text(calculator, "AgeYearLabeledEdit"), QString("50")); // unchanged
        calculator.EndClearButtonClick();
        QVERIFY(Text(calculator, "EndYearLabeledEdit").isEmpty());
    }

    void convertedDateWithoutDayAsksNothingButTellsTheUser()
    {
        ScriptedMessages messages;
        const Services scripted = Services().Use(messages);
        TDateCalcDlg calculator(false, scripted, options);
        calculator.show();
        QTimer::singleShot(0, &calculator, [&calculator] {
            TDateEditDlg& editor = calculator.DateEditor();
            // An empty day with month and year is a date the editor accepts, so it is left to the
            // calculator to deal with it.
            editor.findChild<QLineEdit*>("StartDayLabeledEdit")->setText("");
            editor.findChild<QLineEdit*>("StartMonthLabeledEdit")->setText("5");
            editor.findChild<QLineEdit*>("StartYearLabeledEdit")->setText("1900");
            editor.findChild<QPushButton*>("OKBtn")->click();
        });
        calculator.DateCalcButtonClick();
        QCOMPARE(messages.Messages().size(), size_t(1));
        QCOMPARE(messages.Messages()[0].Kind, int(MkInformation));
        // A conversion needs a full date, so the calculator puts in day 1 and says so with an
        // information message, not a question.
        QCOMPARE(calculator.ConvertDate.StartDate.Day, 1);
        QCOMPARE(Text(calculator, "GregorianDisplay"), QString("1 May 1900"));
    }

    // Alt+S and Alt+E go to whichever field comes first in the chosen order, so each row names
    // that field for both dates. Alt+A leads to the age's year in all rows.
    void altKeysFollowTheDateOrder_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("DMY") << 0 << "StartDayLabeledEdit"
                             << "EndDayLabeledEdit";
        QTest::newRow("MDY") << 1 << "StartMonthLabeledEdit"
                             << "EndMonthLabeledEdit";
        QTest::newRow("YMD") << 2 << "StartYearLabeledEdit"
                             << "EndYearLabeledEdit";
    }

    void altKeysFollowTheDateOrder()
    {
        QFETCH(int, option);
        QFETCH(QString, start);
        QFETCH(QString, end);
        options.DateOption = option;
        TDateCalcDlg calculator(false, services, options);
        calculator.show();
        // Qt handles Alt shortcuts only in the active window, so without this wait the key presses
        // could come to nothing.
        QVERIFY(QTest::qWaitForWindowActive(&calculator));
        QWidget* done = calculator.findChild<QWidget*>("DoneBtn");
        // Starts from a widget outside the date fields, so the first shortcut has to move the
        // focus to pass.
        done->setFocus();
        QTest::keyClick(done, ::Qt::Key_S, ::Qt::AltModifier);
        QCOMPARE(calculator.focusWidget()->objectName(), start);
        // Each further key goes to the widget that has the focus now, so the shortcuts must also
        // work from within an edit.
        QTest::keyClick(calculator.focusWidget(), ::Qt::Key_E, ::Qt::AltModifier);
        QCOMPARE(calculator.focusWidget()->objectName(), end);
        QTest::keyClick(calculator.focusWidget(), ::Qt::Key_A, ::Qt::AltModifier);
        QCOMPARE(calculator.focusWidget()->objectName(), QString("AgeYearLabeledEdit"));
        calculator.reject();
    }

  private:
    std::filesystem::path home_;
    Services services;
    EditorOptions options;
};

KESTRIN_QTEST_MAIN(DateToolsTest)
#include "date_tools_test.moc"
