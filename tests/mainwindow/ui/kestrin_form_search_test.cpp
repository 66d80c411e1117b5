/*
 * Works the search window from the main form's actions and checks what the form does with the
 * result. The steps are handed to WhileModal before an action is triggered, since the trigger
 * returns only after the window has closed; values captured by reference carry the findings out.
 * One database member serves both tests, so it is filled before each and closed after each.
 */
#include "maintenance/ui/find_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "support/main_form_hooks.h"
#include "support/modal_steps.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// The search window in front, as the user sees it.
TFindDlg* SearchWindow()
{
    // Gives null when the window in front is of another type, which the callers check before they
    // use it.
    return qobject_cast<TFindDlg*>(QApplication::activeModalWidget());
}

template <class W> W* WindowControl(QWidget* window, const char* name)
{
    return window->findChild<W*>(QLatin1String(name));
}

} // namespace

class KestrinFormSearchTest : public QObject
{
    Q_OBJECT

  private slots:
    // QtTest runs this before each test on the same object, so the two ids are set anew each time.
    void init()
    {
        home_ = UseTempHome("kestrin-form-search");
        EditScope scope(db_);
        StoreBuilder b(scope.Store());
        ann_ = b.Woman("Ann", "Oak");
        bob_ = b.Man("Bob", "Elm");
    }
    void cleanup()
    {
        // Empties the shared database, so that the next init does not add a second Ann and Bob to
        // the first pair.
        db_.Close();
        fs::remove_all(home_);
    }

    void displayShowsTheChosenRecordAndNothingWithoutAChoice()
    {
        TKestrinForm form(db_, std::vector<std::string>{}, QuietHooks());
        form.show();
        form.UpdateMenuState();
        QVERIFY(form.ActionNamed("Find1")->isEnabled());
        QVERIFY(form.ActionNamed("SearchToolButton")->isEnabled());
        // Ann is made current so that a move to Bob after the search is a visible change.
        db_.SetCurrentPerson(ann_);

        bool shown = false;
        WhileModal([&] {
            TFindDlg* window = SearchWindow();
            QVERIFY(window != nullptr);
            auto* with = WindowControl<QComboBox>(window, "WithComboBox");
            with->setFocus();
            // Lower-case "elm" is to find Bob's surname "Elm" and not Ann's "Oak", which gives
            // exactly one row.
            QTest::keyClicks(with, "elm");
            QTest::mouseClick(WindowControl<QPushButton>(window, "NewSearchButton"),
                              Qt::LeftButton);
            auto* list = WindowControl<QTableView>(window, "ResultsListView");
            QCOMPARE(list->model()->rowCount(), 1);
            list->selectRow(0);
            // Set only after the checks above have passed, since a failing one would leave the
            // lambda and not the test.
            shown = true;
            QTest::mouseClick(WindowControl<QPushButton>(window, "OKBtn"), Qt::LeftButton);
        });
        form.ActionNamed("Find1")->trigger();
        QVERIFY(shown);
        QCOMPARE(db_.CurrentPersonId(), bob_);

        // Display with nothing selected leaves the main window alone.
        db_.SetCurrentPerson(ann_);
        shown = false;
        WhileModal([&] {
            TFindDlg* window = SearchWindow();
            QVERIFY(window != nullptr);
            // Removes any selection the window came up with, so that the button is pressed with no
            // record chosen.
            WindowControl<QTableView>(window, "ResultsListView")->clearSelection();
            shown = true;
            QTest::mouseClick(WindowControl<QPushButton>(window, "OKBtn"), Qt::LeftButton);
        });
        form.ActionNamed("SearchToolButton")->trigger();
        QVERIFY(shown);
        QCOMPARE(db_.CurrentPersonId(), ann_);
    }

    // A change of language resets the criteria at the next show, as at the
    // first one.
    void aChangeOfLanguageResetsTheCriteria()
    {
        TKestrinForm form(db_, std::vector<std::string>{}, QuietHooks());
        form.show();
        // Opens the window, notes whether the regex button was on, turns it on if asked and then
        // cancels. The state is read before it is changed, so each call reports what the previous
        // one left behind.
        const auto searchType = [&form](bool makeRegex) {
            bool regex = false;
            WhileModal([&] {
                TFindDlg* window = SearchWindow();
                QVERIFY(window != nullptr);
                auto* button = WindowControl<QRadioButton>(window, "SearchTypeRegex");
                regex = button->isChecked();
                if (makeRegex)
                    button->setChecked(true);
                window->reject();
            });
            form.ActionNamed("Find1")->trigger();
            return regex;
        };
        QVERIFY(!searchType(true));
        // The choice made in the call before is still there, although that window was cancelled
        // and no search was run.
        QVERIFY(searchType(false));
        // Without this call the button would still be on, as the line above showed. The three
        // calls thus read off, on, off.
        form.ReapplyLanguage();
        QVERIFY(!searchType(false));
    }

  private:
    fs::path home_;
    Database db_;
    RecordId ann_ = 0;
    RecordId bob_ = 0;
};

KESTRIN_QTEST_MAIN(KestrinFormSearchTest)
#include "kestrin_form_search_test.moc"
