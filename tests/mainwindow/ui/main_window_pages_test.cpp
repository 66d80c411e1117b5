// The main window with its two pages over the sample database.

#include "dialogs/on_this_day.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/ui/number_dlg.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/paths.h"
#include "pickers/ui/ancestor_list_dlg.h"
#include "pickers/ui/pick_closest_dlg.h"
#include "pickers/ui/pick_immediate.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/sample_database.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Drives the real main window through its buttons, actions and dialogs, then compares what the
// pages show with what the database holds. Before each test a temporary home folder is made and
// Qt's messages are routed into the list below; afterwards both are undone. A test opens the
// window on its own database, usually a copy of the sample, acts on it, and closes it with
// scripted answers in place of message boxes. Modal dialogs are answered by zero timers, which
// have to be queued before the press that opens the dialog. The list sits at namespace scope
// because a Qt message handler is a plain function and can't carry state.
QStringList warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says these of every window it shows or raises.
    if (message.contains("propagateSizeHints") || message.contains("does not support raise"))
        return;
    // Warnings, critical and fatal messages are kept; debug and info are dropped. The tests that
    // care compare the list with empty and print its contents when it isn't.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

// Answers the fact editor once it is up: Cancel, or a fact type and OK.
void AnswerFactEditor(TKestrinForm& form, int factType)
{
    // The call only queues the answer and returns. The press that follows blocks in the dialog's
    // own event loop, and that loop fires the timer, so calling this after the press would leave
    // the dialog waiting. The fact type is copied because this function has long returned by then.
    QTimer::singleShot(0, &form, [&form, factType] {
        TFactEditDlg& editor = form.Windows().Get<TFactEditDlg>();
        // Any negative number stands for Cancel; the tests pass -1. Other values are used both as
        // the row in the combo box and as the fact type.
        if (factType < 0) {
            editor.reject();
            return;
        }
        auto* types = Control<QComboBox>(editor, "FactComboBox");
        // Setting the index from code doesn't emit the signal a user's choice would, so the select
        // handler is called by hand on the next line, before OK.
        types->setCurrentIndex(factType);
        editor.FactComboBoxSelect(factType);
        editor.OKBtnClick();
    });
}

// Types the number into the number prompt once it is up and presses OK.
void AnswerNumber(TKestrinForm& form, const QString& number)
{
    // Queued ahead of the press, like the fact editor's answer. The text is captured by copy:
    // callers pass a literal, and the temporary string made from it is gone when the timer fires.
    QTimer::singleShot(0, &form, [&form, number] {
        TNumberDlg& prompt = form.Windows().Get<TNumberDlg>();
        // The search has no object name, so it takes the first line edit found in the prompt.
        prompt.findChild<QLineEdit*>()->setText(number);
        prompt.accept();
    });
}

// Builds the expected history or bookmark list from person ids, in the order given, which for the
// history is oldest first.
std::vector<std::string> Entries(std::initializer_list<RecordId> people)
{
    std::vector<std::string> entries;
    for (RecordId id : people)
        entries.push_back(PersonEntry(id));
    return entries;
}

} // namespace

// Qt Test runs each private slot below as a test of its own, except init and cleanup, which it
// calls around every one of them. The tests share only the home folder and the warnings list, so
// none depends on another having run.
class MainWindowPagesTest : public QObject
{
    Q_OBJECT

  private:
    // Set afresh by init and deleted by cleanup; the sample copy and the preference files of a
    // test live under it.
    fs::path home_;

    // The main window shown on a copy of the sample database.
    std::unique_ptr<TKestrinForm> OpenSample(Database& db)
    {
        const fs::path file = home_ / "sample.kvx";
        // Working on a copy keeps edits out of the shipped sample. Copying fails if the target
        // already exists, so a test can open the sample this way only once.
        fs::copy_file(ShippedSampleFile(), file);
        // The window works on the caller's database, so callers declare the database first: locals
        // are destroyed in reverse order, and the window goes before the data it shows.
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{file.string()},
                                                   QuietHooks());
        form->show();
        return form;
    }

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-mainpages");
        // A value inherited from the surrounding environment must not reach the test.
        qunsetenv("KESTRIN_DATA_DIR");
        warnings.clear();
        // Installed last, so that the list holds only what is reported from here on.
        qInstallMessageHandler(CollectWarnings);
    }
    void cleanup()
    {
        // Qt Test calls this after a failed test too. The test's window and database are locals
        // and already destroyed, so nothing holds the folder when it is removed.
        qInstallMessageHandler(nullptr);
        fs::remove_all(home_);
    }

    // The sample opens on the person page; both pages show the current
    // records, and closing without changes asks nothing.
    void SampleShowsOnBothPages()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!db.Store().People.empty());

        PersonPage& person = form->PersonPanel();
        const RecordId personId = db.CurrentPersonId();
        // Zero stands for no record; real ids start above it.
        QVERIFY(personId != 0);
        QCOMPARE(person.ShownPersonId(), personId);
        QVERIFY(person.isVisible());
        // Opening wrote nothing of the empty page into the loaded person.
        const GenName* name = GetPreferredName(db.Store().Names, personId);
        // Checked before use: a failed check returns from the test, so the lines below never
        // follow a null pointer.
        QVERIFY(name != nullptr);
        QCOMPARE(name->Given, std::string("William"));
        QCOMPARE(Control<QLineEdit>(person, "GivenNameEdit")->text().toStdString(), name->Given);
        QVERIFY(!Control<QComboBox>(person, "SurnameLUCombo")->currentText().isEmpty());
        // The surname box offers the database's surnames, and offering them
        // changed nothing shown.
        QVERIFY(
            Control<QComboBox>(person, "SurnameLUCombo")->findText("Smith", Qt::MatchFixedString) >=
            0);
        QCOMPARE(Control<QComboBox>(person, "SurnameLUCombo")->currentText().toStdString(),
                 name->Surname);
        QVERIFY(Control<QTableView>(person, "P_FactsListView")->model()->rowCount() > 0);
        QVERIFY(!form->State().ShowEmptyMark);
        QVERIFY(form->ActionNamed("AddaBookmark1")->isEnabled());
        // Enabled with people, once the relationship calculator is there.
        QCOMPARE(form->ActionNamed("QueryBloodToolButton")->isEnabled(),
                 bool(form->CommandWindowSlots.RelationshipCalculator));
        QVERIFY(Control<QLabel>(person, "PersPageIndicator")->isVisible());

        form->ShowFamilyPanel();
        FamilyPage& family = form->FamilyPanel();
        // The tag tells which page is in front: 2 for the family page, 1 for the person page.
        // Later tests rely on the same two numbers.
        QCOMPARE(form->Tag(), 2);
        QVERIFY(family.isVisible());
        QVERIFY(!person.isVisible());
        QCOMPARE(family.ShownFamilyId(), db.CurrentFamilyId());
        QVERIFY(!Control<QLineEdit>(family, "F_PrimeEdit")->text().isEmpty());
        QVERIFY(Control<QPushButton>(family, "FamAddFamilySpeedButton")->isEnabled());

        form->ShowPersonPanel();
        QCOMPARE(form->Tag(), 1);
        // Showing and switching pages must not count as an edit, or closing below would have
        // something to ask about.
        QVERIFY(!db.Modified());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

        ScriptedMessages messages;
        // Declared after the messages and the database it is given, so it is destroyed before
        // either of them.
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
        QVERIFY(messages.Messages().empty());
    }

    // With historical events in the preferences, William's timeline mixes
    // the events of his lifetime in, silver and without an event text; a
    // double click on a relative's row goes to that relative.
    void TimelineShowsHistoricalEventsOfTheLifetime()
    {
        QVERIFY(EnsureFolder(UserDataFolder()));
        // Each entry is a T, then month, day and year, then the text: T11171869 is 17 Nov 1869,
        // the date expected in the timeline below. The second event, 20 Jul 1969, comes some 149
        // years after William's birth and must stay out.
        WriteBytes(UserDataFolder() / "otd.txt",
                   std::string(OnThisDayMarker) +
                       "\nT11171869 Suez Canal opens.\nT07201969 Moon landing.\n");
        Database db;
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file);
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{file.string()},
                                                   QuietHooks());
        // The option is set and applied before the window is first shown, which is why this test
        // builds the window itself.
        form->State().HistoricalTimelines = true;
        form->ApplyOptions();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        const RecordId william = db.CurrentPersonId();
        QCOMPARE(GetPreferredName(db.Store().Names, william)->Given, std::string("William"));
        auto* view = Control<QTableView>(form->PersonPanel(), "P_TimelineListView");
        const QAbstractItemModel* model = view->model();
        // Reads a cell as the view would show it. Column 0 is the event, 1 the date, 2 the text
        // and 3 the age.
        const auto text = [model](int row, int column) {
            return model->index(row, column).data().toString().toStdString();
        };
        QVERIFY(model->rowCount() > 5);
        QCOMPARE(text(0, 0), std::string("Birth"));
        QCOMPARE(text(0, 1), std::string("3 Feb 1820"));
        // Minus one means not found. Birth is row 0, so the later checks for a row above zero
        // reject both a missing row and one placed before the birth.
        int suez = -1;
        int wifeDeath = -1;
        for (int row = 0; row < model->rowCount(); ++row) {
            // Searched as a part of the text, so the event is caught even if other words surround
            // it.
            QVERIFY(text(row, 2).find("Moon landing") == std::string::npos);
            if (text(row, 2) == "Suez Canal opens.")
                suez = row;
            // Only the first such row is kept, since William has more than one partner; the double
            // click below expects Elizabeth.
            if (text(row, 0) == "Death of partner" && wifeDeath < 0)
                wifeDeath = row;
        }
        QVERIFY(suez > 0);
        QCOMPARE(text(suez, 0), std::string());
        QCOMPARE(text(suez, 1), std::string("17 Nov 1869"));
        // From 3 Feb 1820 to 17 Nov 1869 is 1869 - 1820 = 49 full years, as the birthday in
        // February has already passed.
        QCOMPARE(text(suez, 3), std::string("49"));
        QCOMPARE(model->index(suez, 1).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(192, 192, 192));
        // An ordinary row gives no colour at all and so keeps the view's own; only the historical
        // row is drawn in silver.
        QVERIFY(!model->index(0, 1).data(Qt::ForegroundRole).isValid());

        QVERIFY(wifeDeath > 0);
        view->selectRow(wifeDeath);
        // The signal is emitted directly instead of sending mouse events. The row is selected
        // first, as a real double click would have left it.
        emit view->doubleClicked(model->index(wifeDeath, 0));
        QCOMPARE(GetPreferredName(db.Store().Names, db.CurrentPersonId())->Given,
                 std::string("Elizabeth"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        // Any question asked on closing is answered No, so nothing here waits for a user.
        messages.DefaultAnswer = MrNo;
        QVERIFY(form->close());
    }

    // The facts lists' New and Edit open the fact editor: a cancelled edit
    // changes nothing; a new fact is stored under the shown record and
    // selected.
    void FactButtonsOpenTheFactEditor()
    {
        Database db;
        {
            // The inner block ends the edit scope before the modified flag is cleared, so the
            // checks that follow see only what the fact editor does.
            EditScope scope(db);
            QVERIFY(NewPerson(scope.Store(), "Smith") != nullptr);
        }
        db.SetModified(false);
        // No file is named, so the window shows the database just built in memory.
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, QuietHooks());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const RecordId personId = db.Store().People.begin()->first;
        db.SetCurrentPerson(personId);
        form->ShowPersonPage(personId);
        PersonPage& person = form->PersonPanel();
        auto* facts = Control<QTableView>(person, "P_FactsListView");
        // Later counts are compared with this one, so the test doesn't depend on how many facts a
        // new person starts with.
        const int before = facts->model()->rowCount();

        AnswerFactEditor(*form, -1);
        Press(person, "P_NewFactSpeedButton");
        QCOMPARE(facts->model()->rowCount(), before);
        QVERIFY(!db.Modified());

        const int occupation = 29;
        // Ties the number to its meaning: if the fact table were reordered, the test would stop
        // here instead of failing less clearly further down.
        QCOMPARE(PersonalFacts().Label(occupation), std::string("Occupation"));
        AnswerFactEditor(*form, occupation);
        Press(person, "P_NewFactSpeedButton");
        QCOMPARE(facts->model()->rowCount(), before + 1);
        QVERIFY(db.Modified());
        const GenFact* added = person.SelectedFact();
        QVERIFY(added != nullptr);
        // A personal fact refers to its person by id, so the new one has to carry the id of the
        // person on the page.
        QCOMPARE(added->ReferenceID, personId);
        QCOMPARE(added->Type, occupation);
        QVERIFY(!added->IsFamilyFact());

        // Adding the fact set the flag; it is cleared so that the cancelled edit can be judged
        // alone.
        db.SetModified(false);
        AnswerFactEditor(*form, -1);
        Press(person, "P_EditFactSpeedButton");
        // Compares pointers: after Cancel the very same fact is still stored and still selected,
        // not a replacement with equal contents.
        QCOMPARE(person.SelectedFact(), added);
        QCOMPARE(added->Type, occupation);
        QVERIFY(!db.Modified());

        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        messages.DefaultAnswer = MrNo;
        QVERIFY(form->close());
    }

    // A walk over the sample with the navigation panel, the history, the
    // home person and a bookmark.
    void WalkThroughTheSample()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A reference, not a copy, so each check below sees the history as it stands at that
        // moment.
        const NavigationHistory& history = form->State().History;
        // True when the database, the person page and the window's tag all agree on the person,
        // which catches a page that lags behind the current record.
        auto at = [&](RecordId person) {
            return db.CurrentPersonId() == person &&
                   form->PersonPanel().ShownPersonId() == person && form->Tag() == 1;
        };
        QVERIFY(at(1));
        QCOMPARE(history.Entries(), Entries({1}));
        QCOMPARE(form->State().HomePersonID, RecordId{1});
        // With a single entry there is nothing to go back to.
        QVERIFY(!form->ActionNamed("NavBackToolButton")->isEnabled());

        Press(form->PersonPanel(), "FirstPersonSpeedButton"); // already there
        QCOMPARE(history.Entries(), Entries({1}));
        Press(form->PersonPanel(), "NextPersonSpeedButton");
        QVERIFY(at(2));
        Press(form->PersonPanel(), "LastPersonSpeedButton");
        // People are ordered by id, so the entry before the end has the highest one.
        const RecordId last = std::prev(db.Store().People.end())->first;
        QVERIFY(at(last));
        AnswerNumber(*form, "5");
        Press(form->PersonPanel(), "NumPersonSpeedButton");
        QVERIFY(at(5));
        // No person has this number: the page stays on person 5, and the history checked below
        // gains no entry for the attempt.
        AnswerNumber(*form, "9999");
        Press(form->PersonPanel(), "NumPersonSpeedButton");
        QVERIFY(at(5));
        QCOMPARE(history.Entries(), Entries({1, 2, last, 5}));
        QVERIFY(form->ActionNamed("NavBackToolButton")->isEnabled());

        // Home, then a child and back up to the father.
        form->ActionNamed("MenuHomePersonItem")->trigger();
        QVERIFY(at(1));
        // The id is read from the button before the press, because the press moves the page and
        // the button then stands for another person's relative.
        const RecordId child =
            HeldId(form->PersonPanel().findChild<QWidget*>("OffspringSpeedButton"));
        QVERIFY(child != 0);
        Press(form->PersonPanel(), "OffspringSpeedButton");
        QVERIFY(at(child));
        const RecordId father =
            HeldId(form->PersonPanel().findChild<QWidget*>("FatherSpeedButton"));
        // This button holds a family id, not a person id; it is compared with the current family
        // once the family page is open.
        const RecordId parents =
            HeldId(form->PersonPanel().findChild<QWidget*>("ParentSiblingSpeedButton"));
        QVERIFY(father != 0 && parents != 0);
        Press(form->PersonPanel(), "FatherSpeedButton");
        QVERIFY(at(father));

        // Shift with the father button: the family page of the parents.
        Press(form->PersonPanel(), "OffspringSpeedButton");
        QVERIFY(at(child));
        // Shift is held as a key on the window across the press, since the press itself carries no
        // modifier. Without the release afterwards, later presses would count as shifted too.
        QTest::keyPress(form->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        Press(form->PersonPanel(), "FatherSpeedButton");
        QTest::keyRelease(form->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        QCOMPARE(form->Tag(), 2);
        QCOMPARE(db.CurrentFamilyId(), parents);
        QCOMPARE(history.Entries().back(), FamilyEntry(parents));

        // "Partner && Children" from the partner of family 1: she becomes its
        // prime, stored at once but not as a change of the user's.
        form->findChild<HistoryCommands*>()->dfsMRUBookmarksMRUItemClick(PersonEntry(2));
        QVERIFY(at(2));
        // For person 2 the button holds family 1, the family the press is expected to open.
        QCOMPARE(HeldId(form->PersonPanel().findChild<QWidget*>("PartnerChildrenSpeedButton")),
                 RecordId{1});
        Press(form->PersonPanel(), "PartnerChildrenSpeedButton");
        QCOMPARE(form->Tag(), 2);
        QCOMPARE(db.CurrentFamilyId(), RecordId{1});
        const GenFamily* family = FindFamilyById(db.Store().Families, 1);
        // Prime and partner have changed places: person 2 is now the prime and person 1 the
        // partner.
        QCOMPARE(family->PrimeID, RecordId{2});
        QCOMPARE(family->PartnerID, RecordId{1});
        QVERIFY(!db.Modified());
        // The swap rewrote a stored family, so the store's indexes are checked against its records
        // again.
        QCOMPARE(db.Store().CheckIndexes(), std::string());

        // Back, forward and back to the oldest entry.
        form->ActionNamed("NavBackToolButton")->trigger();
        // The last two steps were person 2 and then family 1, so Back gives the person and Forward
        // returns to the family.
        QVERIFY(at(2));
        form->ActionNamed("NavFwdToolButton")->trigger();
        QCOMPARE(form->Tag(), 2);
        QCOMPARE(db.CurrentFamilyId(), RecordId{1});
        // With Shift held, Back jumps straight to the oldest entry instead of one step, so the
        // index below is 0 and person 1 is shown.
        QTest::keyPress(form->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        form->ActionNamed("NavBackToolButton")->trigger();
        QTest::keyRelease(form->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        QVERIFY(at(1));
        QCOMPARE(history.Index(), 0);

        // A bookmark of the shown person; the bookmark button appears.
        QVERIFY(!form->ActionNamed("BookmarkToolButton")->isVisible());
        form->ActionNamed("AddaBookmark1")->trigger();
        QCOMPARE(form->findChild<HistoryCommands*>()->Bookmarks().Entries(), Entries({1}));
        QVERIFY(form->ActionNamed("BookmarkToolButton")->isVisible());
        QMenu* goTo = form->ActionNamed("GoToBookmark1")->menu();
        // The item's data holds the bare entry, P1, while its text adds a colon and more for the
        // reader.
        QCOMPARE(goTo->actions().front()->data().toString(), QString("P1"));
        QVERIFY(goTo->actions().front()->text().startsWith("P1: "));
        // Deleting the last bookmark reads the item's entry; the button stays.
        QAction* remove = form->ActionNamed("DeleteaBookmark1");
        QVERIFY(remove->isEnabled());
        remove->menu()->actions().front()->trigger();
        QVERIFY(form->findChild<HistoryCommands*>()->Bookmarks().Entries().empty());
        QVERIFY(!remove->isEnabled());
        QVERIFY(form->ActionNamed("BookmarkToolButton")->isVisible());

        // Navigation, bookmarks and the swapped family all leave the flag clear, so closing has
        // nothing to ask.
        QVERIFY(!db.Modified());
        QCOMPARE(db.Store().CheckIndexes(), std::string());
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
        QVERIFY(messages.Messages().empty());
    }

    // The pick lists and browsers: OK with a person goes there; the close
    // relatives list's marks are cleared on the chosen person only; browse
    // mode shows the browser beside the window.
    void PicksAndBrowsers()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const auto& people = db.Store().People;

        // The row of a list that stands for the person, selected.
        auto selectPerson = [](QListView* list, RecordId id) {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                // The row's id is kept under the user role, so the search doesn't depend on how
                // names are displayed. A person not in the list gives false, which then fails the
                // caller's check.
                if (index.data(Qt::UserRole).value<quint32>() == id) {
                    list->setCurrentIndex(index);
                    return true;
                }
            }
            return false;
        };

        auto& pick = form->Windows().Get<TPickImmediate>();
        bool picked = false;
        // Capturing locals by reference works here because the click below doesn't return until
        // the dialog has closed, so they outlive the timer.
        QTimer::singleShot(0, &pick, [&] {
            const auto& partners = std::get<FamilyList>(pick.Relatives);
            // The row is selected only if the mode and the number of partners are right. The
            // button is clicked either way, so a mismatch fails at the check after the dialog
            // instead of leaving it open.
            picked = pick.Mode == 1 && partners.size() == 2 &&
                     selectPerson(pick.findChild<QListView*>("NameListBox"), 3);
            pick.findChild<QPushButton*>("DisplayBtn")->click();
        });
        Control<QAbstractButton>(form->PersonPanel(), "PartnerPickBtn")->click();
        QVERIFY(picked);
        QCOMPARE(db.CurrentPersonId(), RecordId{3});

        auto& closest = form->Windows().Get<TPickClosestDlg>();
        // Outside browse mode the dialog blocks the click that opens it, so its answer is queued
        // beforehand.
        closest.BrowseMode = false;
        bool chosen = false;
        QTimer::singleShot(0, &closest, [&] {
            // The list must be built around person 3, reached in the step before; picking person 1
            // leads back to the start.
            chosen = closest.BasePerson != nullptr && closest.BasePerson->ID == 3 &&
                     selectPerson(closest.findChild<QListView*>("ImmediateListBox"), 1);
            closest.findChild<QPushButton*>("OKBtn")->click();
        });
        Control<QAbstractButton>(form->PersonPanel(), "CloseRelSpeedButton")->click();
        QVERIFY(chosen);
        QCOMPARE(db.CurrentPersonId(), RecordId{1});
        // Choosing leaves no mark on anybody.
        QCOMPARE(FindPersonById(people, 1)->Flags, uint16_t{0});
        QCOMPARE(FindPersonById(people, 2)->Flags, uint16_t{0});
        QCOMPARE(form->State().History.Entries().back(), PersonEntry(1));

        auto& ancestors = form->Windows().Get<TAncestorListDlg>();
        ancestors.BrowseMode = true;
        // In browse mode the click returns at once and the browser stays open without blocking the
        // window, so no timer is needed.
        Control<QAbstractButton>(form->PersonPanel(), "AncestorsSpeedButton")->click();
        QVERIFY(ancestors.isVisible());
        QVERIFY(!ancestors.isModal());
        QCOMPARE(ancestors.BasePerson, RecordId{1});
        QCOMPARE(db.CurrentPersonId(), RecordId{1});
        ancestors.BrowseMode = false;

        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
    }

    // A birth-sex change is stored at once; leaving the "Person" tab stores
    // what was typed.
    void BirthSexAndTabChangeStore()
    {
        Database db;
        auto form = OpenSample(db);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        PersonPage& page = form->PersonPanel();
        auto* sex = Control<QComboBox>(page, "BirthSexComboBox");
        sex->setCurrentIndex(2);
        // Changing the index from code doesn't emit this signal, so the user's choice is imitated
        // by emitting it. Index 2 is also the value stored.
        emit sex->activated(2);
        QCOMPARE(FindPersonById(db.Store().People, 1)->BirthSex, uint8_t{2});
        QVERIFY(db.Modified());

        // Setting the text alone isn't expected to store it; the change of tab two lines below is
        // what does.
        Control<QLineEdit>(page, "GivenNameEdit")->setText("Will");
        auto* tabs = Control<QTabWidget>(page, "PageControl_Personal");
        tabs->setCurrentIndex(1);
        QCOMPARE(GetPreferredName(db.Store().Names, 1)->Given, std::string("Will"));
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        // This test leaves real changes behind, so the question about them on closing is answered
        // No.
        messages.DefaultAnswer = MrNo;
        QVERIFY(form->close());
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so its generated moc
// code has to be included after it.
KESTRIN_QTEST_MAIN(MainWindowPagesTest)
#include "main_window_pages_test.moc"
