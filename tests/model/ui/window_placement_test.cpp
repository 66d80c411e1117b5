/*
 * Checks where windows are put and how large they become. FitOnScreens is plain arithmetic and
 * gets invented screens, so its rows do not depend on the display in use. The other tests use real
 * widgets and the real screen, and wait for exposure where the window system has a say in the
 * size.
 */
#include "model/ui/window_placement.h"
#include "support/qtest_registry.h"

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <vector>

using namespace kestrin;

class WindowPlacementTest : public QObject
{
    Q_OBJECT
  private slots:
    void fitsOnScreens_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("centreOn");
        QTest::addColumn<QRect>("expected");
        // One screen of 1400 x 1000 beside another of 800 x 600 to its right.
        const QRect owner(300, 200, 800, 600);
        QTest::newRow("on screen stays")
            << QRect(100, 100, 400, 300) << owner << QRect(100, 100, 400, 300);
        QTest::newRow("partly left")
            << QRect(-183, 100, 467, 195) << owner << QRect(0, 100, 467, 195);
        QTest::newRow("partly above")
            << QRect(100, -82, 467, 195) << owner << QRect(100, 0, 467, 195);
        // The window spans x 650 to 1583, with 750 pixels on the first screen and 183 on the
        // second. It therefore stays on the first and moves left to 1400 - 933 = 467.
        QTest::newRow("partly right, kept on the screen holding most")
            << QRect(650, 485, 933, 300) << owner << QRect(467, 485, 933, 300);
        // Only the position gives way: 1000 - 300 puts the top at 700.
        QTest::newRow("partly below")
            << QRect(100, 900, 400, 300) << owner << QRect(100, 700, 400, 300);
        QTest::newRow("on the second screen")
            << QRect(1500, 100, 300, 200) << owner << QRect(1500, 100, 300, 200);
        // A window that touches no screen is centred on its owner. The owner's centre is 300 + 400
        // = 700 across and 200 + 300 = 500 down; less half of 400 x 300 this gives 500, 350.
        QTest::newRow("left of every screen: centred on the owner")
            << QRect(-2000, 100, 400, 300) << owner << QRect(500, 350, 400, 300);
        QTest::newRow("above every screen")
            << QRect(100, -900, 400, 300) << owner << QRect(500, 350, 400, 300);
        QTest::newRow("right of every screen")
            << QRect(5000, 100, 400, 300) << owner << QRect(500, 350, 400, 300);
        QTest::newRow("below every screen")
            << QRect(100, 3000, 400, 300) << owner << QRect(500, 350, 400, 300);
        // With no owner the home screen takes its place. Its centre is also 700, 500, hence the
        // same result as for the rows above.
        QTest::newRow("no owner: centred on the home screen")
            << QRect(-2000, -2000, 400, 300) << QRect() << QRect(500, 350, 400, 300);
        QTest::newRow("larger than the screen: shrunk onto it")
            << QRect(100, 100, 1600, 1200) << owner << QRect(0, 0, 1400, 1000);
    }
    void fitsOnScreens()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, centreOn);
        QFETCH(QRect, expected);
        const std::vector<QRect> screens = {QRect(0, 0, 1400, 1000), QRect(1400, 0, 800, 600)};
        QCOMPARE(FitOnScreens(wanted, screens, screens[0], centreOn), expected);
    }

    // A window placed against an owner that is not shown yet (a picker
    // still at 0,0 at its smallest) is placed against the main window.
    void ownerNotYetShownGivesWayToTheMainWindow()
    {
        QMainWindow main;
        main.setGeometry(100, 80, 500, 400);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QDialog picker(&main);
        picker.setGeometry(0, 0, 100, 30);
        QDialog list(&picker);
        // The picker is hidden, so the search passes over it to its own parent. Once shown it
        // counts as the owner itself, with no wait for exposure.
        QCOMPARE(PlacementOwner(&list), static_cast<const QWidget*>(&main));
        picker.show();
        QCOMPARE(PlacementOwner(&list), static_cast<const QWidget*>(&picker));
    }

    void keepsAShownWindowWhollyOnTheScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog dialog;
        // Starts with 149 pixels beyond the right edge and 40 above the top. Both must be put
        // right by moving alone, as the size check shows.
        dialog.setGeometry(area.right() - 50, area.top() - 40, 200, 100);
        KeepOnScreen(dialog);
        QVERIFY(area.contains(dialog.frameGeometry()));
        QCOMPARE(dialog.size(), QSize(200, 100));
    }

    // A late report of the window system (a size the window had before its
    // layout grew it) squeezes no control of a shown window.
    void aShownWindowKeepsWhatItsLayoutNeeds()
    {
        // The keeper works through the application object, so nothing has to be called on the
        // dialog itself.
        InstallScreenKeeper(*qApp);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        // This constraint ties the dialog to its layout's size hint, so its minimum size is
        // exactly what the controls need.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        for (const char* caption : {"Personal information", "Immediate family", "Show thumbnails"})
            layout->addWidget(new QCheckBox(caption));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize needed = dialog.minimumSize();
        QCOMPARE(dialog.size(), needed);
        // Resizing the native window goes round the widget's own limits, as a report from the
        // window system would. processEvents then delivers the short size and lets the keeper
        // answer it.
        dialog.windowHandle()->resize(needed - QSize(0, 3));
        QCoreApplication::processEvents();
        QCOMPARE(dialog.size(), needed);
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
            QVERIFY(box->height() >= box->sizeHint().height());
    }

    // A window given too little room for its list grows until the list's
    // texts are whole and four of its rows show, but never past its screen.
    void aWindowGrowsToShowItsListWhole_data()
    {
        // The length is the number of letters in each row of the list. At 400 the text cannot fit,
        // so the window may only grow to the width of the screen.
        QTest::addColumn<int>("length");
        QTest::newRow("fits on the screen") << 40;
        QTest::newRow("longer than the screen is wide") << 400;
    }
    void aWindowGrowsToShowItsListWhole()
    {
        QFETCH(int, length);
        QDialog dialog;
        auto* list = new QListWidget;
        for (int row = 0; row < 6; ++row)
            list->addItem(QString(length, QChar('W')));
        (new QVBoxLayout(&dialog))->addWidget(list);
        dialog.resize(120, 60);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        GiveContentsRoom(dialog);
        const QRect screen = dialog.screen()->availableGeometry();
        // The new size may reach the list only after more events, so this is retried. The second
        // condition serves the long texts, which stay cut off at full screen width.
        QTRY_VERIFY(list->viewport()->width() >= list->sizeHintForColumn(0) ||
                    dialog.frameGeometry().width() == screen.width());
        // The viewport leaves out scroll bars, so a horizontal one must not take its room from the
        // four rows.
        QVERIFY(list->viewport()->height() >= 4 * list->sizeHintForRow(0));
        QVERIFY(screen.contains(dialog.frameGeometry()));
    }
};

KESTRIN_QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
