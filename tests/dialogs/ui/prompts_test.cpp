/*
 * Drives the number, text and Soundex dialogs through their real widgets, finding the children by
 * object name. A test sets the public fields (Mode, Number or Surname) before show(), because the
 * titles, sizes and rows it checks must match those fields once show() returns. Input then goes in
 * as key strokes, pastes and button clicks, and the outcome is read from result(), Number or the
 * labels. Several tests show one dialog object more than once, so they also check that a later
 * show follows the current fields and not the previous ones.
 */
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/soundex_dlg.h"
#include "dialogs/ui/string_dlg.h"
#include "model/services.h"
#include "model/ui/screen_scale.h"
#include "support/qtest_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kestrin;

// Qt Test runs each private slot as a test of its own. The slots build their own dialogs and the
// class has no data members, so their order does not matter.
class PromptsTest : public QObject
{
    Q_OBJECT

  private slots:
    void numberPromptFollowsItsMode()
    {
        TNumberDlg dlg;
        // The object names and widget types are part of what is tested: findChild matches both and
        // gives a null pointer when no such child exists.
        auto* tip = dlg.findChild<QLabel*>("TipLabel");
        auto* edit = dlg.findChild<QLineEdit*>("NumberEdit");
        dlg.Mode = 3;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("No. of generations in report"));
        QCOMPARE(dlg.findChild<QLabel*>("NumberLabel")->text(), QString("No. of generations:"));
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->text(), QString("Leave empty to report all generations"));
        // Sizes are design units put through ScaleToScreen, so the check holds at other screen
        // scales. This mode shows the tip and is 136 units high; mode 1 below hides it and needs
        // 125.
        QCOMPARE(dlg.height(), ScaleToScreen(136, &dlg));
        // The left edge is a minimum, since a wide label may push the box to the right. The width
        // is exact.
        QVERIFY(edit->x() >= ScaleToScreen(111, &dlg));
        QCOMPARE(edit->width(), ScaleToScreen(70, &dlg));
        // The label is never cut and never covered by the box.
        auto* label = dlg.findChild<QLabel*>("NumberLabel");
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->geometry().right() < edit->x());
        QVERIFY(edit->geometry().right() < dlg.width());
        dlg.hide();

        dlg.Mode = 1;
        // Leftover text from an earlier use. The show that follows must drop it, as the last check
        // of this mode expects.
        edit->setText("12");
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Go to Person..."));
        QCOMPARE(dlg.findChild<QLabel*>("NumberLabel")->text(), QString("Person ID No."));
        QCOMPARE(edit->toolTip(), QString("Go to specific ID"));
        QVERIFY(!tip->isVisible());
        QCOMPARE(dlg.height(), ScaleToScreen(125, &dlg));
        QVERIFY(edit->x() >= ScaleToScreen(101, &dlg));
        QCOMPARE(edit->width(), ScaleToScreen(80, &dlg));
        QVERIFY(edit->text().isEmpty()); // the box starts empty
        dlg.hide();
    }

    void numberPromptTakesDigitsOnly()
    {
        TNumberDlg dlg;
        auto* edit = dlg.findChild<QLineEdit*>("NumberEdit");
        dlg.Mode = 2;
        dlg.show();
        // The keys arrive one at a time, so the letters and the hyphen are dropped singly while 1,
        // 2 and 3 stay. A paste is judged as one piece instead.
        QTest::keyClicks(edit, "1a2-b3");
        QCOMPARE(edit->text(), QString("123"));
        // A paste that holds anything but digits is refused as a whole.
        QApplication::clipboard()->setText("45x");
        edit->paste();
        QCOMPARE(edit->text(), QString("123"));
        // The cursor still stands behind the typed 123, so the accepted paste is appended and
        // gives 12345.
        QApplication::clipboard()->setText("45");
        edit->paste();
        QCOMPARE(edit->text(), QString("12345"));
        dlg.findChild<QPushButton*>("OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Number, 12345);
    }

    void numberPromptReadsEmptyAndOverflowingAsZero()
    {
        TNumberDlg dlg;
        auto* edit = dlg.findChild<QLineEdit*>("NumberEdit");
        for (const char* typed : {"", "99999999999", "2147483648"}) {
            // Starting from 5 proves that the 0 was stored by this round and is not left over.
            // 2147483648 is one more than a 32-bit signed int can hold.
            dlg.Number = 5;
            dlg.show();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return); // OK is the default button
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.Number, 0);
        }
    }

    void textPromptFollowsItsMode()
    {
        const struct
        {
            // Modes 1 to 3 expect a Tag of 1 and the other rows 0. The Tag is read as a Qt
            // property by name, not as a C++ member.
            int Mode;
            const char* Caption;
            const char* Prompt;
            int Tag;
        } cases[] = {
            {1, "Save Scheme As", "Enter a unique name for the report scheme", 1},
            {2, "Save Report Definition As", "Enter a unique name for the report definition", 1},
            {3, "User Defined Fact", "Enter user-defined fact type", 1},
            {4, "Application Name", "Application's display name", 0},
            {5, "Surname Exceptions", "Enter/edit surname exception", 0},
            {9, "Enter Text...", "Enter a text string", 0},
        };
        TStringDlg dlg;
        for (const auto& c : cases) {
            dlg.Mode = c.Mode;
            // The text is set before show() and must survive it, unlike the number prompt, which
            // empties its box.
            dlg.StringEdit()->setText("preset");
            dlg.show();
            QCOMPARE(dlg.windowTitle(), QString(c.Caption));
            QCOMPARE(dlg.findChild<QLabel*>("StaticText1")->text(), QString(c.Prompt));
            QCOMPARE(dlg.property("Tag").toInt(), c.Tag);
            QCOMPARE(dlg.StringEdit()->text(), QString("preset")); // left as the caller set it
            dlg.hide();
        }
        QCOMPARE(dlg.StringEdit()->maxLength(), 64);
    }

    void soundexCalculatorFillsItsRows()
    {
        const Services services;
        TSoundexDlg dlg(services);
        dlg.Surname = "Ashcat";
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Soundex Calculator"));
        QCOMPARE(dlg.findChild<QLineEdit*>("SurnameEdit")->text(), QString("Ashcat"));
        // A is kept, s gives 2, h is skipped, and c has the same code as s and so adds nothing; t
        // gives 3 and a zero fills up the four places. If h separated s and c, the key would be
        // A223.
        QCOMPARE(dlg.findChild<QLabel*>("SndxKey")->text(), QString("A230"));
        for (const char* row : {"SndxKey", "PhonexKey", "PhonixKey", "DMKey", "MetaKey",
                                "DbleMetaKey", "CaverphoneKey", "nysiisKey"})
            QVERIFY2(!dlg.findChild<QLabel*>(row)->text().isEmpty(), row);
        QVERIFY(dlg.findChild<QLabel*>("DbleMetaKey")->font().bold());

        // Calculate takes the box as typed; empty codes stay empty.
        auto* edit = dlg.findChild<QLineEdit*>("SurnameEdit");
        // A space is not an empty text, but it holds no letter to code. Surname is still "Ashcat"
        // here, so empty rows prove that the button reads the box.
        edit->setText(" ");
        dlg.findChild<QPushButton*>("CalcBtn")->click();
        QCOMPARE(dlg.findChild<QLabel*>("SndxKey")->text(), QString());
        QCOMPARE(dlg.findChild<QLabel*>("DMKey")->text(), QString());
        dlg.findChild<QPushButton*>("DoneBtn")->click();
        QVERIFY(!dlg.isVisible());

        // An empty surname leaves the rows empty at the next show.
        dlg.Surname.clear();
        dlg.show();
        QCOMPARE(dlg.findChild<QLabel*>("SndxKey")->text(), QString());
        QCOMPARE(dlg.findChild<QLabel*>("DMKey")->text(), QString());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it for the meta-object code to be built.
KESTRIN_QTEST_MAIN(PromptsTest)
#include "prompts_test.moc"
