/*
 * Shows the about box, the splash window and the hint window and checks their texts, sizes and
 * visible parts. The about box gets its version data from the caller, and the splash takes its
 * texts from an about box, so no test depends on the data of the running program. The hint window
 * keeps its check box in the settings file, which is why the whole class runs in a temporary home.
 * The windows fill themselves when shown, so a test changes an input first and then shows the
 * window again.
 */
#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/splash_dlg.h"
#include "dialogs/ui/version_aware_about.h"
#include "model/ini_file.h"
#include "model/ui/screen_scale.h"
#include "support/qtest_registry.h"
#include "support/test_helpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

using namespace kestrin;

namespace {

// The label must exist under this name; the result of findChild is used without a check.
QString LabelText(QWidget& window, const char* name)
{
    return window.findChild<QLabel*>(name)->text();
}

VersionInfo SomeVersion()
{
    VersionInfo info;
    info.Present = true;
    info.ProductName = "Kestrin";
    info.Version = "2.5";
    info.CompanyName = "Someone";
    info.LegalText = "(C) Someone";
    return info;
}

} // namespace

// Qt Test calls initTestCase before the tests and cleanupTestCase after them, so the temporary
// home lasts for the whole class.
class AboutSplashHintTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home_ = UseTempHome("kestrin-about");
        QVERIFY(!home_.empty());
    }

    void cleanupTestCase()
    {
        ::unsetenv("KESTRIN_HOME");
        std::filesystem::remove_all(home_);
    }

    void aboutBoxNamesTheTranslatorWhenThereIsOne()
    {
        TVersionAwareAbout about(nullptr, SomeVersion());
        about.show();
        QCOMPARE(about.windowTitle(), QString("About Kestrin"));
        QCOMPARE(LabelText(about, "ProductVer_Author"),
                 QString("Version: 2.5  -  Author: Someone"));
        QVERIFY(about.findChild<QPlainTextEdit*>("reVersionInfo")
                    ->toPlainText()
                    .startsWith("(C) Someone\n"));
        QVERIFY(!about.findChild<QLabel*>("XlateCredits")->isVisible());
        // Without a credit line the window is 211 high, with one 228, which is 17 more before
        // scaling to the screen.
        QCOMPARE(about.height(), ScaleToScreen(211, &about));
        about.hide();

        // The callback is asked when the box is shown, hence the hide before and the show after.
        // The percent signs check that the names are put in as plain text and not read as format
        // codes.
        about.CurrentLanguage = [] { return LanguageCredit{"Lang %s %d", "Ann %n 100%"}; };
        about.show();
        QVERIFY(about.findChild<QLabel*>("XlateCredits")->isVisible());
        QCOMPARE(LabelText(about, "XlateCredits"), QString("Lang %s %d Translator: Ann %n 100%"));
        QCOMPARE(about.height(), ScaleToScreen(228, &about));
        about.hide();

        // A language without a translator gets no credit line.
        about.CurrentLanguage = [] { return LanguageCredit{"Deutsch", ""}; };
        about.show();
        QVERIFY(!about.findChild<QLabel*>("XlateCredits")->isVisible());
        QCOMPARE(about.height(), ScaleToScreen(211, &about));
    }

    void withoutVersionInformation()
    {
        TVersionAwareAbout about(nullptr, VersionInfo{});
        about.show();
        QCOMPARE(about.windowTitle(), QString("About"));
        QCOMPARE(LabelText(about, "ProductVer_Author"),
                 QString("No version information available."));
        QCOMPARE(about.findChild<QPlainTextEdit*>("reVersionInfo")->toPlainText(),
                 QString("No version information available."));
        QVERIFY(about.Version.empty());

        TSplashDlg splash(about);
        splash.show();
        QVERIFY(LabelText(splash, "CopyrightLabel").isEmpty());
        QCOMPARE(LabelText(splash, "FreewareLabel").toStdString(), about.FixedText);
    }

    void splashShowsTheProgramAndClosesOnAClick()
    {
        QMainWindow main;
        main.resize(800, 600);
        main.show();
        TVersionAwareAbout about(&main, SomeVersion());
        TSplashDlg splash(about, &main);
        splash.show();
        QCOMPARE(splash.size(), QSize(406, 200));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(LabelText(splash, "CopyrightLabel"), QString("(C) Someone.  Version 2.5"));
        // The splash is centred on its parent, so the main window has to be shown and sized first.
        QCOMPARE(splash.frameGeometry().center(), main.frameGeometry().center());
        // The click lands on a label inside the splash, which must close the window just like a
        // click on its background.
        QTest::mouseClick(splash.findChild<QLabel*>("FreewareLabel"), Qt::LeftButton);
        QVERIFY(!splash.isVisible());

        // The main window's timer closes it the same way.
        splash.show();
        splash.CloseSplash();
        QVERIFY(!splash.isVisible());
    }

    void hintKindsAndTheirCheckBoxKeptInTheSettings()
    {
        {
            // The block ends the window's life before the settings are read back below.
            THintDlg hint;
            QVERIFY(!hint.NoShowCheckBox()->isChecked());
            // The kind must be set before show, which picks the title, size, picture and text from
            // it.
            hint.HintKind = 1;
            hint.show();
            QCOMPARE(hint.windowTitle(), QString("Attachments Hint"));
            QCOMPARE(hint.size(), QSize(315, 215));
            QVERIFY(hint.NoShowCheckBox()->isVisible());
            QVERIFY(hint.findChild<QLabel*>("GnrlHintImage")->isVisible());
            QVERIFY(!hint.findChild<QLabel*>("BackupImage")->isVisible());
            QVERIFY(hint.findChild<QLabel*>("HintLabel")->wordWrap());
            // Ticked under kind 1. Kind 0 hides the box later on, but the tick has to survive and
            // reach the settings as 1.
            hint.NoShowCheckBox()->setChecked(true);
            hint.hide();

            hint.HintKind = 0;
            hint.show();
            QCOMPARE(hint.windowTitle(), QString("Backup Reminder"));
            QCOMPARE(hint.size(), QSize(270, 190));
            QVERIFY(!hint.NoShowCheckBox()->isVisible());
            QVERIFY(hint.findChild<QLabel*>("BackupImage")->isVisible());
            QVERIFY(hint.findChild<QLabel*>("HintLabel")->font().bold());
            QCOMPARE(hint.findChild<QLabel*>("HintLabel")->text(),
                     QString("Remember to\nbackup your\ndatabase"));
            auto* ok = hint.findChild<QWidget*>("OKBtn");
            // Both halvings drop a remainder, so the centres may differ by one pixel.
            QVERIFY(std::abs(ok->x() + ok->width() / 2 - hint.width() / 2) <= 1);
            hint.hide();

            // Any other kind leaves the window as it was.
            hint.HintKind = 7;
            // The title of the kind shown before, 0, is expected to remain.
            hint.show();
            QCOMPARE(hint.windowTitle(), QString("Backup Reminder"));
            hint.hide();
        }
        // Written at exit, read at the next start.
        QCOMPARE(OpenSettingsFile().ReadInteger("HintForm", "NoShow", -1), 1);
        // A new window takes the tick from the settings as soon as it is built, without being
        // shown.
        THintDlg again;
        QVERIFY(again.NoShowCheckBox()->isChecked());
        again.NoShowCheckBox()->setChecked(false);
    }

  private:
    std::filesystem::path home_;
};

// Q_OBJECT stands in a source file here, so the moc output has to be included below the class.
KESTRIN_QTEST_MAIN(AboutSplashHintTest)
#include "about_splash_hint_test.moc"
