/*
 * Sends real Qt key and mouse events to a main window and checks when BusyInputFilter lets them
 * through. Input must be dropped while the filter's callback reports ready and a registered busy
 * window is visible, and must pass otherwise. The fixture's Input() sends one event of each sort
 * and sums up the result, so each test changes one condition and calls it again. The first test
 * also clicks inside the busy window, which has to keep its own input.
 */
#include "mainwindow/ui/busy_input_filter.h"
#include "mainwindow/ui/query_animation_form.h"
#include "model/anc_desc.h"
#include "support/qtest_registry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace kestrin;

namespace {

// A main window with a text box, a button and a menu shortcut, counting
// what reached it.
struct MainWindowFixture
{
    QMainWindow Main;
    // The layout and central widget make both controls children of Main, which deletes them; these
    // pointers don't own them.
    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;
    int Clicks = 0;
    int Shortcuts = 0;

    MainWindowFixture()
    {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        Edit = new QLineEdit;
        Button = new QPushButton("Go");
        layout->addWidget(Edit);
        layout->addWidget(Button);
        Main.setCentralWidget(central);
        // The handlers hold this fixture's address, so it has to stay where it was built.
        QObject::connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
        auto* action = new QAction("Open", &Main);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        Main.addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { ++Shortcuts; });
        Main.show();
        Main.activateWindow();
        Edit->setFocus();
    }

    // Types a letter, clicks the button and presses the shortcut; true when
    // all three reached the main window, false when none did.
    std::optional<bool> Input()
    {
        // A busy window may have taken the activation, and the shortcut needs its window to be
        // active. If activation fails, the result is empty rather than a false "dropped".
        Main.activateWindow();
        if (!QTest::qWaitForWindowActive(&Main))
            return std::nullopt;
        Edit->setFocus();
        // Earlier calls leave their letters and counts behind, so the result is judged by change
        // and the fixture can be used repeatedly.
        const QString before = Edit->text();
        const int clicks = Clicks;
        const int shortcuts = Shortcuts;
        QTest::keyClick(Edit, Qt::Key_A);
        QTest::mouseClick(Button, Qt::LeftButton);
        QTest::keyClick(Edit, Qt::Key_K, Qt::ControlModifier);
        const bool typed = Edit->text() != before;
        const bool clicked = Clicks != clicks;
        const bool shortcut = Shortcuts != shortcuts;
        if (typed && clicked && shortcut)
            return true;
        if (!typed && !clicked && !shortcut)
            return false;
        // Some input passed and some didn't. The empty result equals neither true nor false, so
        // the comparison fails whichever was expected.
        return std::nullopt;
    }
};

} // namespace

class BusyInputFilterTest : public QObject
{
    Q_OBJECT

  private slots:
    void inputToTheMainWindowIsDroppedWhileBusy()
    {
        MainWindowFixture fixture;
        bool ready = false;
        TQueryAnimationForm working(&fixture.Main);
        // The callback reads the variable by reference, so setting it later changes the answer of
        // this same filter.
        BusyInputFilter filter(&fixture.Main, [&ready] { return ready; });
        filter.AddBusyWindow(&working);

        // Before the main window is ready everything passes.
        working.ShowWorking(0);
        QCOMPARE(fixture.Input(), std::optional<bool>(true));

        ready = true;
        QCOMPARE(fixture.Input(), std::optional<bool>(false));

        // The working window itself keeps its input.
        SetAnimationAborted(false);
        working.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&working));
        QTest::mouseClick(working.findChild<QPushButton*>("AbortButton"), Qt::LeftButton);
        QVERIFY(AnimationAborted());
        // Aborting doesn't close the window, so it counts as busy until it is hidden below.
        QVERIFY(working.isVisible());

        working.HideWorking();
        QCOMPARE(fixture.Input(), std::optional<bool>(true));
        // The abort flag lives outside this test, so it is cleared again for whatever runs next.
        SetAnimationAborted(false);
    }

    void anyRegisteredWindowCountsAsBusy()
    {
        MainWindowFixture fixture;
        // A child of Main on the stack has to be declared after the fixture. It is then destroyed
        // first and detaches itself, before Main deletes its remaining children.
        QWidget webProgress(&fixture.Main, Qt::Window);
        BusyInputFilter filter(&fixture.Main, [] { return true; });
        filter.AddBusyWindow(&webProgress);
        // Being registered is not enough: a hidden window leaves the input alone.
        QCOMPARE(fixture.Input(), std::optional<bool>(true));
        webProgress.show();
        QCOMPARE(fixture.Input(), std::optional<bool>(false));
        webProgress.hide();
        QCOMPARE(fixture.Input(), std::optional<bool>(true));
    }
};

KESTRIN_QTEST_MAIN(BusyInputFilterTest)
#include "busy_input_filter_test.moc"
