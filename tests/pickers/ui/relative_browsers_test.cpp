// The relative browsers as the user meets them: re-rooting, choosing in
// either mode, switching mode, closing when the store is replaced, the
// descendant tree's keys and the immediate-family pop-up's outside click.

#include "model/database.h"
#include "pickers/ui/ancestor_list_dlg.h"
#include "pickers/ui/descendant_list_dlg.h"
#include "pickers/ui/pick_closest_dlg.h"
#include "pickers/ui/pick_immediate.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace kestrin;

// The tests walk one line of descent: Grand, Father, Base with his wife, Kid and Grandkid. They
// read this shared database and leave its people alone; the test that replaces a store makes a
// database of its own.
class RelativeBrowsersTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir home;
    Database db;
    // Set in initTestCase. The Family calls there pass 0 where a family has one known parent.
    RecordId base = 0, father = 0, grandfather = 0, wife = 0, kid = 0, grandkid = 0;

  private slots:
    // A test that hands the database its scripted messages leaves the quiet
    // ones behind.
    void cleanup() { db.UseServices(Services()); }

    void initTestCase()
    {
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        // The builder writes into the store of this scope, which stays open until the function
        // ends, so the whole family is entered under one edit.
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        base = b.Man("Base", "Smith");
        father = b.Man("Father", "Smith");
        grandfather = b.Man("Grand", "Smith");
        b.Child(b.Family(father, 0), base);
        b.Child(b.Family(grandfather, 0), father);
        wife = b.Woman("Wife", "Jones");
        const RecordId family = b.Family(base, wife);
        kid = b.Person("Kid", "Smith");
        b.Child(family, kid);
        grandkid = b.Person("Grandkid", "Smith");
        b.Child(b.Family(kid, 0), grandkid);
    }

    void shiftClickRerootsWithoutTheMainWindow()
    {
        TAncestorListDlg dlg(db);
        int shown = 0;
        // Counts the calls and returns true, as ++shown is at least 1. The count tells whether a
        // click showed a person or just re-rooted the chart.
        dlg.GoToRecord = [&](const RecordRef&) { return ++shown > 0; };
        dlg.BrowseMode = true;
        dlg.BasePerson = base;
        dlg.show();
        // Slot 1 is the father of the base person and slot 5 the father's father. After re-rooting
        // on Father, the grandfather therefore moves from slot 5 to slot 1.
        QCOMPARE(dlg.Chart().Slots[1].PersonId, father);
        QCOMPARE(dlg.Chart().Slots[5].PersonId, grandfather);

        QTest::mouseClick(dlg.Button(1), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(dlg.BasePerson, father);
        QCOMPARE(dlg.Chart().Slots[1].PersonId, grandfather);
        QCOMPARE(shown, 0);

        // A plain click in browser mode shows the person and stays open.
        QTest::mouseClick(dlg.Button(1), Qt::LeftButton);
        QCOMPARE(shown, 1);
        QVERIFY(dlg.isVisible());
    }

    void clickInPickerModeReturnsThePerson()
    {
        TAncestorListDlg dlg(db);
        dlg.BrowseMode = false;
        dlg.BasePerson = base;
        // A zero timer fires once exec runs its event loop, so it has to be started before that
        // blocking call. Passing &dlg as context drops the click if the dialog is gone.
        QTimer::singleShot(0, &dlg, [&] { QTest::mouseClick(dlg.Button(1), Qt::LeftButton); });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(dlg.ChosenPerson != nullptr);
        QCOMPARE(dlg.ChosenPerson->ID, father);
    }

    void switchingModeReopensModelessOnce()
    {
        ScriptedMessages messages;
        db.UseServices(Services().Use(messages));
        TDescendantListDlg dlg(db);
        dlg.BrowseMode = false;
        dlg.BasePerson = base;
        int reopened = 0;
        // By the time this is called, BrowseMode has already changed, so show opens the same
        // dialog object again as a modeless window.
        dlg.Reopen = [&] {
            ++reopened;
            QVERIFY(dlg.BrowseMode);
            dlg.show();
        };
        QTimer::singleShot(0, &dlg,
                           [&] { Control<QCheckBox>(dlg, "BrowseModeCheckBox")->click(); });
        // Ticking the box ends the modal run as a rejection, so the caller of exec does not take
        // the switch for a choice.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(messages.Messages().size(), size_t{1});
        // Keeps the event loop running until the callback has come, since exec has already
        // returned.
        QTRY_COMPARE(reopened, 1);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.isModal());
        QVERIFY(Control<QCheckBox>(dlg, "BrowseModeCheckBox")->isChecked());
        // Gives an unwanted second call time to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(reopened, 1);
        dlg.BrowseMode = false;
    }

    void browserClosesWhenTheStoreIsReplaced()
    {
        {
            TPickClosestDlg dlg(db);
            dlg.BrowseMode = true;
            // This dialog takes the result of People.Find where the other browsers take an id, so
            // its base person is tied to the store's present contents.
            dlg.BasePerson = db.Store().People.Find(base);
            dlg.show();
            // Grandfather and grandkid are two steps away from base and do not count as closest.
            QCOMPARE(dlg.Model().rowCount(), 4); // base, father, wife, kid
            dlg.BrowseMode = false;
        }

        // A separate database, because replacing the shared one would take the family away from
        // the tests that follow.
        Database local;
        RecordStore first;
        const RecordId person = StoreBuilder(first).Man("First", "Man");
        local.ReplaceContents(first);
        TPickClosestDlg dlg(local);
        dlg.BrowseMode = true;
        dlg.BasePerson = local.Store().People.Find(person);
        dlg.show();
        QVERIFY(dlg.isVisible());
        RecordStore second;
        StoreBuilder(second).Man("Second", "Man");
        // The person the dialog is based on goes away with the old contents, so the browser has to
        // close by itself.
        local.ReplaceContents(second);
        QVERIFY(!dlg.isVisible());
        dlg.BrowseMode = false;
    }

    void plusAndMinusExpandAndCollapse()
    {
        TDescendantListDlg dlg(db);
        dlg.BasePerson = base;
        dlg.BrowseMode = true;
        dlg.show();
        QTreeView* tree = Control<QTreeView>(dlg, "DescTreeView");
        const QModelIndex root = dlg.Model().index(0, 0);
        // Kid, below Base. Both indexes are plain QModelIndex values, so they hold as long as the
        // keys expand and collapse without rebuilding the model.
        const QModelIndex child = dlg.Model().index(0, 0, root);
        QVERIFY(child.isValid());
        QVERIFY(tree->isExpanded(root));
        QVERIFY(!tree->isExpanded(child));
        QTest::keyClick(tree, '+');
        QVERIFY(tree->isExpanded(child));
        // One minus closes the root as well as the child, so it does more than undo the plus.
        QTest::keyClick(tree, '-');
        QVERIFY(!tree->isExpanded(root));
        QVERIFY(!tree->isExpanded(child));
        dlg.BrowseMode = false;
    }

    void popUpSwallowsTheClickOutside()
    {
        QWidget underneath;
        auto* button = new QPushButton("Underneath", &underneath);
        button->setGeometry(0, 0, 100, 30);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        underneath.setGeometry(400, 400, 200, 100);
        underneath.show();
        // A click sent through the window system needs a window that is already on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&underneath));

        TPickImmediate pick(db);
        pick.Mode = 0;
        pick.Relatives = PersonList{db.Store().People.Find(kid)};
        // Keeps the pop-up in the corner, away from the window at 400, 400, so that the click
        // below lands outside it.
        pick.move(0, 0);
        // Through the window system, as a real click arrives.
        QTimer::singleShot(0, &pick, [&] {
            // The button is a direct child of the window, so its geometry is in window
            // coordinates: 0, 0, 100, 30 has its centre at 49, 14.
            QTest::mouseClick(underneath.windowHandle(), Qt::LeftButton, {},
                              button->geometry().center());
        });
        QCOMPARE(pick.exec(), int(QDialog::Rejected));
        QCOMPARE(clicks, 0);
        // The same button does react once the pop-up is gone, which shows that the zero above came
        // from the pop-up and not from a dead button.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        // A click inside works.
        QTimer::singleShot(0, &pick, [&] {
            // A row has to be current before DisplayBtn is clicked, since that row becomes
            // ChosenPerson.
            QListView* list = Control<QListView>(pick, "NameListBox");
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::mouseClick(Control<QPushButton>(pick, "DisplayBtn"), Qt::LeftButton);
        });
        QCOMPARE(pick.exec(), int(QDialog::Accepted));
        QVERIFY(pick.ChosenPerson != nullptr);
        QCOMPARE(pick.ChosenPerson->ID, kid);
    }
};

KESTRIN_QTEST_MAIN(RelativeBrowsersTest)
#include "relative_browsers_test.moc"
