// The database-wide tools from the main window's menu, used as a user would.

#include "maintenance/evidence_merge.h"
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/manage_user_ids_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/access.h"
#include "model/command_result.h"
#include "model/display_names.h"
#include "model/opener.h"
#include "model/services.h"
#include "support/main_form_hooks.h"
#include "support/modal_steps.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Runs the steps in the modal window in front and closes it afterwards when
// they left it open (a failed check returns early).
void InModal(const std::function<void()>& steps)
{
    // Must be called before the action that opens the window, since that action blocks. The
    // function is copied into the callback, but the locals it refers to belong to the test and
    // have to live until the action returns.
    WhileModal([steps] {
        // The window is remembered before the steps run, because afterwards another window or none
        // may be the active one.
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        steps();
        // Steps that ended with the Done or OK button have closed the window already, and it is
        // left alone. One still open is rejected so that the blocked action can return.
        if (window != nullptr && window->isVisible())
            window->done(QDialog::Rejected);
    });
}

// Searches the modal window that is in front at the time of the call, and gives null when there is
// no such window or no control of that name and type. The tests check one control for null before
// relying on the others.
template <class W> W* ToolControl(const char* name)
{
    QWidget* window = QApplication::activeModalWidget();
    return window == nullptr ? nullptr : window->findChild<W*>(QLatin1String(name));
}

// Answers every request with success and starts no program. Files are noted in the order they were
// asked for, while web addresses and programs leave no trace.
class RecordingOpener final : public Opener
{
  public:
    bool OpenFile(const fs::path& path) override
    {
        Files.push_back(path);
        return true;
    }
    bool OpenUrl(std::string_view) override { return true; }
    bool StartProgram(const fs::path&, const std::vector<std::string>&) override { return true; }
    std::vector<fs::path> Files;
};

} // namespace

// Each test adds what records it needs, builds its own window on the database and triggers the
// menu actions. The steps for a tool's window are queued first with InModal, then the action is
// triggered, and a flag or the store tells whether they ran to the end. The window is a local of
// the test, so it is gone before cleanup closes the database.
class KestrinFormMaintenanceTest : public QObject
{
    Q_OBJECT

  private slots:
    // Gives every test Ann Oak, who has no user ID yet, and two notes with the same text as a pair
    // for the evidence merge.
    void init()
    {
        home_ = UseTempHome("kestrin-form-maintenance");
        // One test object serves all the tests, so files noted by an earlier one have to be
        // dropped here.
        opener_.Files.clear();
        EditScope scope(db_);
        StoreBuilder b(scope.Store());
        ann_ = b.Woman("Ann", "Oak");
        b.Note("Same");
        b.Note("Same");
    }
    void cleanup()
    {
        db_.Close();
        fs::remove_all(home_);
    }

    void replaceShowsTheNewSurnameAndTheNextCommitKeepsIt()
    {
        TKestrinForm form(db_, std::vector<std::string>{}, QuietHooks());
        const ServicesInUse use(db_, opener_);
        // The replace window opens its log through the database's opener.
        db_.UseServices(Services().Use(opener_));
        form.show();
        // Brings the actions up to date with the database, so that the check of the enabled state
        // below means something.
        form.UpdateMenuState();
        QVERIFY(form.ActionNamed("Replace1")->isEnabled());
        form.GoToRecord({PersonRecord, FindPersonById(db_.Store().People, ann_)});
        auto* surname = form.findChild<QComboBox*>("SurnameLUCombo");
        QVERIFY(surname != nullptr);
        QCOMPARE(surname->currentText(), QString("Oak"));

        // A failed check inside the steps leaves the lambda and not the test. The flag set near
        // their end shows that they were carried through.
        bool ran = false;
        InModal([&] {
            auto* kinds = ToolControl<QListWidget>("ObjectsCheckListBox");
            QVERIFY(kinds != nullptr);
            // The count starts at zero, so the 1 expected later comes from this run.
            QCOMPARE(ToolControl<QLabel>("MatchCountLabel")->text(),
                     QString("0 replacements done"));
            kinds->item(0)->setCheckState(Qt::Checked); // Names
            // The list of fields follows the current kind, so the row is made current as well as
            // checked.
            kinds->setCurrentRow(0);
            auto* fields = ToolControl<QListWidget>("AttributesCheckListBox");
            QCOMPARE(fields->item(0)->text(), QString("Names"));
            fields->item(1)->setCheckState(Qt::Checked); // Surname
            // The page stored the surname in capitals.
            ToolControl<QCheckBox>("CaseCheckBox")->click();
            // The stored surname is in capitals, so "Oak" can match it once the case box has been
            // switched.
            QTest::keyClicks(ToolControl<QComboBox>("FindComboBox")->lineEdit(), "Oak");
            QTest::keyClicks(ToolControl<QComboBox>("ReplaceComboBox")->lineEdit(), "ELM");
            QTest::mouseClick(ToolControl<QPushButton>("ReplaceBtn"), Qt::LeftButton);
            // Ann is the one person with this surname, so one name changes, and the label uses the
            // singular.
            QCOMPARE(ToolControl<QLabel>("MatchCountLabel")->text(), QString("1 replacement done"));
            ran = true;
            QTest::mouseClick(ToolControl<QPushButton>("DoneBtn"), Qt::LeftButton);
        });
        // Returns after the replace window has closed, so the page and the store can be checked
        // straight away.
        form.ActionNamed("Replace1")->trigger();
        QVERIFY(ran);
        QCOMPARE(surname->currentText(), QString("ELM"));
        QVERIFY(db_.Modified());
        QCOMPARE(opener_.Files.size(), size_t(1)); // the log
        // Writes the page's fields back to the store. If the page still held the old surname, this
        // would undo the replacement, so the surname is read from the store afterwards.
        form.CommitPages();
        QCOMPARE(GetPreferredName(db_.Store().Names, ann_)->Surname, std::string("ELM"));
    }

    void userIdsAndEvidenceMergeDoTheirWork()
    {
        TKestrinForm form(db_, std::vector<std::string>{}, QuietHooks());
        ScriptedMessages messages;
        const ServicesInUse use(db_, messages, opener_);
        form.show();
        form.UpdateMenuState();
        for (const char* name : {"ManageUserIDs1", "PerformMerge1", "LastMergeReport1"})
            QVERIFY2(form.ActionNamed(name)->isEnabled(), name);

        InModal([&] {
            auto* format = ToolControl<QLineEdit>("PersonFormatEdit");
            QVERIFY(format != nullptr);
            format->clear();
            // A pattern for the ID: for Ann Oak the "#" turns into 1 and the "$" into her surname,
            // which gives "ID1-Oak".
            QTest::keyClicks(format, "ID#-$");
            QTest::mouseClick(ToolControl<QPushButton>("OKBtn"), Qt::LeftButton);
        });
        form.ActionNamed("ManageUserIDs1")->trigger();
        QCOMPARE(FindPersonById(db_.Store().People, ann_)->UserID, std::string("ID1-Oak"));

        // The answers are used in the order they are given, so they must match the order of the
        // questions and be in place before the action starts.
        messages.Answer(MrYes); // merge
        messages.Answer(MrNo);  // no look at the log now
        form.ActionNamed("PerformMerge1")->trigger();
        // The two notes with the text "Same" have become one.
        QCOMPARE(db_.Store().Notes.size(), size_t(1));
        // The No kept the log closed. The next action opens it from the menu, and the list then
        // holds exactly that one file.
        QVERIFY(opener_.Files.empty());
        form.ActionNamed("LastMergeReport1")->trigger();
        QCOMPARE(opener_.Files, std::vector<fs::path>{EvidenceMergeLogPath()});
    }

    void userIdsThatRunOutOfMemoryLeaveTheProgramAndTheEdit()
    {
        RecordId ben = 0;
        {
            EditScope scope(db_);
            StoreBuilder b(scope.Store());
            ben = b.Man("Ben", "Ash");
            b.Man("Cal", "Ash");
            // Ann gets an ID through the edit scope. With Overwrite off she is passed over, which
            // leaves Ben and Cal as the two people without one.
            scope.Edit(*FindPersonById(db_.Store().People, ann_)).UserID = "unsaved";
        }
        QVERIFY(db_.Modified());
        TKestrinForm form(db_, std::vector<std::string>{}, QuietHooks());
        ScriptedMessages messages;
        const ServicesInUse use(db_, messages);
        form.show();
        form.UpdateMenuState();
        // Set IDs runs out of memory at the second person without an id, the
        // first given its id already.
        int made = 0;
        // Stands in for the window that asks for the ID format, so the test can decide what
        // happens for each person.
        form.CommandWindowSlots.ManageUserIds = [&made] {
            UserIdChoice choice;
            choice.Ok = true;
            choice.Overwrite = false;
            choice.MakeUserID = [&made](RecordId id, bool) {
                // The first call returns an ID made of "P" and the record's number. The second
                // throws, when one person has already been dealt with.
                if (++made == 2)
                    throw std::bad_alloc();
                return "P" + std::to_string(id);
            };
            return choice;
        };
        form.ActionNamed("ManageUserIDs1")->trigger();
        QCOMPARE(made, 2);
        QVERIFY(form.isVisible());
        // One message in all, of the error kind, with the text of the out of memory result. The
        // window stays open behind it.
        QCOMPARE(messages.Messages().size(), size_t(1));
        QCOMPARE(messages.LastText(), CommandResult::OutOfMemory().Text());
        QCOMPARE(messages.Messages().back().Kind, int(MkError));
        // The edit made before is there and still to be saved; the command
        // left nothing behind.
        QVERIFY(db_.Modified());
        QCOMPARE(FindPersonById(db_.Store().People, ann_)->UserID, std::string("unsaved"));
        // Ben had been given his ID before the failure, so an empty one here shows that the
        // half-done command was taken back.
        QCOMPARE(FindPersonById(db_.Store().People, ben)->UserID, std::string());
        // The command can be used again after the failure.
        QVERIFY(form.ActionNamed("ManageUserIDs1")->isEnabled());
    }

    // Two lines of descent that do not meet at first: Bob, Fred, Amy and Bobby, Mary, Ben. Merging
    // Bobby into Bob makes him the grandfather of both Amy and Ben, so the second half of the test
    // depends on the first.
    void mergeTwoPeopleAndRelateTwoCousins()
    {
        RecordId bob = 0, bobby = 0, amy = 0, ben = 0;
        {
            EditScope scope(db_);
            StoreBuilder b(scope.Store());
            bob = b.Man("Bob", "Elm");
            bobby = b.Man("Bobby", "Elm");
            // The one fact in the two lines. Bob has none, so the fact he holds after the merge
            // must have come from Bobby.
            b.Fact(bobby, 5, DayDate(1901));
            const RecordId fred = b.Man("Fred", "Elm");
            const RecordId mary = b.Woman("Mary", "Elm");
            const RecordId grand = b.Family(bob, b.Woman("Wilma", "Elm"));
            b.Child(grand, fred);
            // A 0 leaves the place of the other partner empty, here and in the families below.
            b.Child(b.Family(bobby, 0), mary);
            amy = b.Woman("Amy", "Elm");
            b.Child(b.Family(fred, 0), amy);
            ben = b.Man("Ben", "Ash");
            b.Child(b.Family(0, mary), ben);
        }
        TKestrinForm form(db_, std::vector<std::string>{}, QuietHooks());
        ScriptedMessages messages;
        const ServicesInUse use(db_, messages);
        form.show();
        // Amy has to be on the page before the menus are updated, and she is the person the
        // relationship window starts from.
        form.GoToRecord({PersonRecord, FindPersonById(db_.Store().People, amy)});
        form.UpdateMenuState();
        for (const char* name : {"MergePeople1", "QueryBloodRelationship", "QueryBloodToolButton"})
            QVERIFY2(form.ActionNamed(name)->isEnabled(), name);
        std::vector<RecordId> picks;
        // Replaces the list of people. It hands out the queued picks one after the other and
        // answers as if nothing was chosen when none are left.
        form.CommandWindowSlots.PeopleList = [&picks](int) {
            const RecordId chosen = picks.empty() ? 0 : picks.front();
            if (!picks.empty())
                picks.erase(picks.begin());
            return ListChoice{chosen != 0, chosen};
        };

        // Bobby is Bob written twice: his birth goes to Bob, then he goes.
        picks = {bob, bobby};
        bool merged = false;
        InModal([&] {
            // The order of the two clicks matters: the first takes Bob as the person to keep, the
            // second takes Bobby as the duplicate.
            QTest::mouseClick(ToolControl<QPushButton>("RefSelectBtn"), Qt::LeftButton);
            QTest::mouseClick(ToolControl<QPushButton>("DupSelectBtn"), Qt::LeftButton);
            auto* names = ToolControl<QTreeWidget>("RefNamesLV");
            QCOMPARE(names->topLevelItemCount(), 1);
            // Rows are checked first and then copied, since the copy button takes over the checked
            // ones: Bob's name from his side, the fact from Bobby's.
            names->topLevelItem(0)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(ToolControl<QPushButton>("RefCopyBtn"), Qt::LeftButton);
            ToolControl<QTreeWidget>("DupFactsLV")->topLevelItem(0)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(ToolControl<QPushButton>("DupCopyBtn"), Qt::LeftButton);
            QCOMPARE(ToolControl<QTreeWidget>("MergeFactsLV")->topLevelItemCount(), 1);
            ToolControl<QCheckBox>("DeleteDupCB")->click();
            // Answers the question asked by the Merge button, so it has to be queued before the
            // click.
            messages.Answer(MrYes);
            QTest::mouseClick(ToolControl<QPushButton>("MergeBtn"), Qt::LeftButton);
            merged = true;
            QTest::mouseClick(ToolControl<QPushButton>("DoneBtn"), Qt::LeftButton);
        });
        form.ActionNamed("MergePeople1")->trigger();
        QVERIFY(merged);
        QVERIFY(db_.Modified());
        QVERIFY(FindPersonById(db_.Store().People, bobby) == nullptr);
        QCOMPARE(db_.Store().PersonalFacts.Count(bob), size_t(1));
        // Deleting a person and moving his fact touch several tables, so the store's indexes are
        // checked as a whole.
        QCOMPARE(db_.Store().CheckIndexes(), std::string());

        // Amy is on the page; Ben, now Bob's grandson too, is her cousin.
        picks = {ben};
        bool related = false;
        InModal([&] {
            auto* current = ToolControl<QLineEdit>("CurrentEdit");
            QVERIFY(current != nullptr);
            // The expected name is built with the database's display settings, as its form depends
            // on them.
            QCOMPARE(current->text(),
                     QString::fromStdString(GetPersonName(&db_.Store().Names, amy, db_.Display())));
            // Takes the next queued pick, which is Ben.
            QTest::mouseClick(ToolControl<QPushButton>("PossibleBrowseBtn"), Qt::LeftButton);
            QVERIFY(
                ToolControl<QTextBrowser>("BloodRelnRichEdit")->toPlainText().contains("cousin"));
            QCOMPARE(ToolControl<QTableView>("LODListView")->model()->rowCount(), 3);
            QVERIFY(ToolControl<QPushButton>("ReportBtn")->isEnabled());
            related = true;
            QTest::mouseClick(ToolControl<QPushButton>("DoneBtn"), Qt::LeftButton);
        });
        form.ActionNamed("QueryBloodToolButton")->trigger();
        QVERIFY(related);
    }

  private:
    fs::path home_;
    Database db_;
    // A member, so it outlives the windows that the tests build and that ask it to open files.
    RecordingOpener opener_;
    RecordId ann_ = 0;
};

KESTRIN_QTEST_MAIN(KestrinFormMaintenanceTest)
#include "kestrin_form_maintenance_test.moc"
