/*
 * Shows the person page and the family page on their own, without the main window, and checks what
 * their controls hold. A small database is built once and shared by all the tests: a couple with a
 * child, and a single parent with 5000 children. The tests read the widgets by name, type into
 * them and commit, and follow the Modified flag, which showing a record must leave alone.
 * Meanwhile Qt's warnings are collected, and one that appears during a test makes it fail in
 * cleanup.
 */
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
#include "model/code_tables.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

using namespace kestrin;

namespace {

// Qt's warnings while a test runs.
QStringList pageWarnings;

// Takes the place of Qt's own handler, so messages are gathered here and not printed. Debug and
// info messages are dropped; warnings and worse are kept for cleanup to report.
void CollectPageWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says this of every window it shows.
    if (message.contains("propagateSizeHints"))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        pageWarnings << message;
}

// The panels are labels named by number, such as "Panel4". A missing one gives an empty text, so
// the comparison fails and the test does not crash.
QString StatusText(QStatusBar* bar, int panel)
{
    auto* label = bar->findChild<QLabel*>(QString("Panel%1").arg(panel));
    return label != nullptr ? label->text() : QString();
}

// A control of a page by its name.
} // namespace

// The tests change the shared database: one renames the father to SMITHE and another gives the
// family a user ID. A new test must not count on the first values of these after they have run.
class PagesTest : public QObject
{
    Q_OBJECT

  private:
    Database db;
    RecordId dad = 0, mum = 0, kid = 0, family = 0, large = 0;

  private slots:
    void initTestCase()
    {
        RecordStore store;
        StoreBuilder b(store);
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        b.Fact(dad, PersonalFacts().FindByTag("BIRT")->Code, DayDate(1870, 5, 1), "York");
        GenFact& user = b.Fact(dad, codes::PersonalUserDefined);
        // The name of a user-defined fact type is kept inside the detail, ahead of the text. The
        // page is expected to take "Hobby" out of it again.
        user.Detail = user.BuildUserTypeDetail("Hobby") + "fishing";
        // This note is what makes the note button bold on the father's page.
        store.SetNoteId(*store.People.Find(dad), b.Note("A note"));
        // The mother is given first and so becomes the prime, with the father as partner. That
        // shows whether the pages mix up the place in the family with being father or mother.
        family = b.Family(mum, dad);
        b.FamilyFact(family, FamilyFacts().FindByTag("MARR")->Code, DayDate(1895), "Leeds");
        kid = b.Person("Ann", "Smith", 2);
        b.Child(family, kid);
        // A family without a partner, for which the exchange button has to be disabled.
        large = b.Family(b.Man("Many", "Children"), 0);
        for (int i = 0; i < 5000; ++i)
            b.Child(large, b.Person("Child" + std::to_string(i), "Children"));
        // The contents are put in as a whole and the flag cleared after that, so the tests start
        // unmarked.
        db.ReplaceContents(store);
        db.SetModified(false);
        qInstallMessageHandler(CollectPageWarnings);
    }

    void init()
    {
        pageWarnings.clear();
        db.SetModified(false);
    }

    // Runs when the test's pages are already destroyed, so warnings from their destruction count
    // too.
    void cleanup() { QVERIFY2(pageWarnings.isEmpty(), qPrintable(pageWarnings.join("\n"))); }

    void PersonPageShowsAndOnlyTypingMarksModified()
    {
        PersonPage page(db);
        page.resize(1000, 700);
        page.show();
        page.ShowPersonPage(dad);
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(Control<QComboBox>(page, "SurnameLUCombo")->currentText(), QString("Smith"));
        QCOMPARE(Control<QGroupBox>(page, "NameGroupBox")->title(), QString("Preferred Name"));
        QCOMPARE(Control<FactsListView>(page, "P_FactsListView")->model()->rowCount(), 2);
        // Row 1 is the user-defined fact, after the birth, and its type name is shown without the
        // detail "fishing".
        QCOMPARE(
            Control<FactsListView>(page, "P_FactsListView")->model()->index(1, 0).data().toString(),
            QString("Hobby"));
        QVERIFY(Control<QPushButton>(page, "PartnerSpeedButton")->isEnabled());
        QCOMPARE(HeldId(Control<QPushButton>(page, "PartnerSpeedButton")), mum);
        QCOMPARE(HeldId(Control<QPushButton>(page, "OffspringSpeedButton")), kid);
        QCOMPARE(StatusText(Control<QStatusBar>(page, "PersonalStatusBar"), 4),
                 QString("Person ID: %1 ").arg(dad));
        QVERIFY(Control<QPushButton>(page, "P_NoteSpeedButton")->font().bold());
        QVERIFY(!Control<FactsListView>(page, "P_FactsListView")->ShowsEmptyMark());
        // The tab is found through its page widget, because its position is not fixed here. A
        // hidden tab keeps its index.
        QVERIFY(!Control<QTabWidget>(page, "PageControl_Personal")
                     ->isTabVisible(Control<QTabWidget>(page, "PageControl_Personal")
                                        ->indexOf(Control<QWidget>(page, "P_LDSTabSheet"))));
        QVERIFY(!db.Modified());

        // One key typed at the end turns "Smith" into "Smithe" and marks the database at once,
        // before anything is committed.
        QTest::keyClicks(Control<QComboBox>(page, "SurnameLUCombo")->lineEdit(), "e");
        QVERIFY(db.Modified());
        page.CommitPersonPage(dad);
        // The commit stores the surname in capitals.
        QCOMPARE(QString::fromStdString(GetPreferredName(db.Store().Names, dad)->Surname),
                 QString("SMITHE"));

        db.SetModified(false);
        // Filling the same controls from code must not count as typing.
        page.ShowPersonPage(kid);
        QVERIFY(!db.Modified());
        QCOMPARE(Control<QComboBox>(page, "SurnameLUCombo")->currentText(), QString("Smith"));
        QCOMPARE(Control<QLabel>(page, "FatherLabel")->text(), QString("Father:"));
        // The father's button holds dad although he is the family's partner and not its prime.
        QCOMPARE(HeldId(Control<QPushButton>(page, "FatherSpeedButton")), dad);
        QCOMPARE(HeldId(Control<QPushButton>(page, "MotherSpeedButton")), mum);
    }

    void PersonPageFollowsARemovedPerson()
    {
        PersonPage page(db);
        page.show();
        // The scope closes when the lambda returns, so the edit is complete before the page shows
        // the person.
        const RecordId gone = [this] {
            EditScope scope(db);
            GenPerson* p = NewPerson(scope.Store(), "Gone");
            return p->ID;
        }();
        page.ShowPersonPage(gone);
        QCOMPARE(Control<QComboBox>(page, "SurnameLUCombo")->currentText(), QString("Gone"));
        {
            // The page is not told of the deletion. It has to notice by itself when the edit ends,
            // hence the block before the checks.
            EditScope scope(db);
            DeletePerson(scope.Store(), gone, false);
        }
        // The page was shown again: nothing points at the erased records.
        QCOMPARE(Control<QComboBox>(page, "SurnameLUCombo")->currentText(), QString());
        QCOMPARE(Control<QTableView>(page, "N_NamesListView")->model()->rowCount(), 0);
        QCOMPARE(Control<QGroupBox>(page, "NameGroupBox")->title(), QString("Primary Name"));
    }

    void FamilyPageShowsAndOnlyTypingMarksModified()
    {
        FamilyPage page(db);
        page.resize(1000, 700);
        page.show();
        page.ShowFamilyPage(family);
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(HeldId(Control<QPushButton>(page, "PrimeSpeedButton")), mum);
        QCOMPARE(HeldId(Control<QPushButton>(page, "F_PartnerSpeedButton")), dad);
        QCOMPARE(Control<FactsListView>(page, "F_FactsListView")->model()->rowCount(), 1);
        QCOMPARE(Control<QTableView>(page, "F_ChildListView")->model()->rowCount(), 1);
        // Column 3 gives the child's relation to both parents, the first before the slash.
        QCOMPARE(
            Control<QTableView>(page, "F_ChildListView")->model()->index(0, 3).data().toString(),
            QString("Birth/Birth"));
        QCOMPARE(HeldId(Control<QPushButton>(page, "ChildSpeedButton")), kid);
        QCOMPARE(StatusText(Control<QStatusBar>(page, "FamilyStatusBar"), 3),
                 QString("Children: 1"));
        QVERIFY(!db.Modified());

        QTest::keyClicks(Control<QLineEdit>(page, "F_UserIDEdit"), "F1");
        QVERIFY(db.Modified());
        page.CommitFamilyPage(family);
        QCOMPARE(QString::fromStdString(db.Store().Families.Find(family)->UserID), QString("F1"));

        db.SetModified(false);
        page.ShowFamilyPage(large);
        QVERIFY(!db.Modified());
        // The "F1" typed for the other family must not be left in the field.
        QVERIFY(Control<QLineEdit>(page, "F_UserIDEdit")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(page, "F_ExchangeSpeedButton")->isEnabled());
    }

    void ChildrenListMakesOnlyTheRowsOnScreen()
    {
        FamilyPage page(db);
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ShowFamilyPage(large);
        QTableView* view = Control<QTableView>(page, "F_ChildListView");
        QCOMPARE(view->model()->rowCount(), 5000);
        // Paints at once and not at the next event, so the rows have been made when they are
        // counted.
        view->viewport()->repaint();
        // A few screens' worth at most, never the whole family.
        QVERIFY(page.Children().RowsMade() > 0);
        // The model reports 5000 rows but builds them as the view asks. The check above for more
        // than 0 matters as well: without a paint the limit would hold for nothing.
        QVERIFY2(page.Children().RowsMade() < 50,
                 qPrintable(QString::number(page.Children().RowsMade())));
        view->scrollToBottom();
        view->viewport()->repaint();
        // The last row has index 4999 and shows 5000, since the numbers count from 1.
        QCOMPARE(view->model()->index(4999, 4).data().toString(), QString("5000"));
        QVERIFY2(page.Children().RowsMade() < 100,
                 qPrintable(QString::number(page.Children().RowsMade())));
    }

    void ShowsResetSortingAndCallTheMainWindowsHooks()
    {
        ListSortState sorting;
        // Both values differ from those expected after the reset, -1 and true, so a page that
        // resets nothing would fail.
        sorting.NameSortColumn = 2;
        sorting.FactListAscending = false;
        int bookmarkMenus = 0, bookmarks = 0;
        std::vector<RecordId> attachments;
        PageSettings settings;
        settings.AutoBookmarks = true;
        FamilyPage page(db);
        page.SetSettings(settings);
        // The page works on this object through the pointer, so it is declared before the page and
        // outlives it.
        page.SetSortState(&sorting);
        page.SetHooks({[&] { ++bookmarkMenus; }, [&] { ++bookmarks; },
                       [&](RecordId id) { attachments.push_back(id); }});
        int shown = 0;
        connect(&page, &FamilyPage::Shown, [&] { ++shown; });
        page.ShowFamilyPage(family);
        QCOMPARE(sorting.NameSortColumn, -1);
        QVERIFY(sorting.FactListAscending);
        // One showing calls each hook exactly once, and the attachments hook gets the id of the
        // family shown.
        QCOMPARE(bookmarkMenus, 1);
        QCOMPARE(bookmarks, 1);
        QCOMPARE(attachments, std::vector<RecordId>{family});
        QCOMPARE(shown, 1);
        QVERIFY(page.AddBookmarkEnabled());
    }

    void EmptyDatabaseShowsTheMark()
    {
        Database empty;
        PersonPage person(empty);
        FamilyPage familyPage(empty);
        // 0 stands for no record.
        person.ShowPersonPage(0);
        familyPage.ShowFamilyPage(0);
        QVERIFY(person.ShowEmptyMark() && familyPage.ShowEmptyMark());
        QVERIFY(Control<FactsListView>(person, "P_FactsListView")->ShowsEmptyMark());
        QVERIFY(!Control<QComboBox>(person, "SurnameLUCombo")->isEnabled());
        // The panel that otherwise gives the person's ID falls back to the help text.
        QCOMPARE(StatusText(Control<QStatusBar>(person, "PersonalStatusBar"), 4),
                 QString("Press F1 for help "));
        QVERIFY(!Control<QLineEdit>(familyPage, "F_UserIDEdit")->isEnabled());
        QVERIFY(!person.AddBookmarkEnabled());
        person.show();
        // Makes the list paint its empty mark now, so that a warning from the painting is caught
        // by cleanup.
        Control<FactsListView>(person, "P_FactsListView")->viewport()->repaint();
    }
};

KESTRIN_QTEST_MAIN(PagesTest)
#include "pages_test.moc"
