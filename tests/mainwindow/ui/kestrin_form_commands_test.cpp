/*
 * Drives commands of the main window over small databases built in memory: copying and pasting a
 * person, enabling and disabling menu commands, adding and deleting people, the new family wizard
 * and the web page setup. Each test fills a Database, builds a form on it and triggers actions or
 * clicks buttons by name, then checks the store, the current record and the page in front. The
 * database is declared before the form so that it outlives it. Where a command opens a modal
 * window, a timer set beforehand works that window, since the trigger does not return until it
 * closes.
 */
#include "mainwindow/command_followups.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/person_clip.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Built from pointer and length, so the constant needs no terminating zero.
const QString ClipType = QString::fromLatin1(PersonClipMimeType.data(),
                                             static_cast<qsizetype>(PersonClipMimeType.size()));

// The empty list means that no file is opened: the form shows what the caller has already put into
// the database. The caller must keep the database alive longer than the form.
std::unique_ptr<TKestrinForm> MakeForm(Database& db)
{
    auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, QuietHooks());
    form->show();
    return form;
}

// Replaces the whole clipboard with this one format. The clipboard takes ownership of the data
// object, so it is not deleted here.
void PutOnClipboard(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(ClipType, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class KestrinFormCommandsTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-form-commands"); }
    void cleanup() { fs::remove_all(home_); }

    void copyAndPastePerson()
    {
        Database db;
        RecordId ann = 0;
        {
            EditScope scope(db);
            // The sex value 3 matters at the end of the test: with SupportIntersex off, the pasted
            // copies get 0 instead.
            ann = StoreBuilder(scope.Store()).Person("Ann", "Smith", 3);
        }
        db.SetModified(false);
        auto form = MakeForm(db);
        form->State().SupportIntersex = false;
        db.SetCurrentPerson(ann);

        // Copy keeps what the clipboard holds in other formats.
        QGuiApplication::clipboard()->setText("kept");
        // trigger() does nothing on a disabled action, so the action is enabled first.
        form->ActionNamed("CopyPersonToClip")->setEnabled(true);
        form->ActionNamed("CopyPersonToClip")->trigger();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied->hasFormat(ClipType));
        QCOMPARE(copied->text(), QString("kept"));
        // The bytes are kept in a value of their own, because the object behind the pointer
        // belongs to the clipboard and goes when the clipboard is filled again below.
        const QByteArray clip = copied->data(ClipType);
        QVERIFY(clip.contains("Smith"));
        QVERIFY(form->ActionNamed("PastePersonFromClip")->isEnabled());

        // Refused clips change nothing.
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        // Three kinds of bad clip: bytes that are no clip at all, a real clip cut in half, and a
        // real clip padded with blanks. The last begins with valid data and is refused for its
        // size, which is the limit plus the length of the clip.
        for (const QByteArray& bad : {QByteArray("\x89PNG not a clip"), clip.left(clip.size() / 2),
                                      clip + QByteArray(int(MaxPersonClipBytes), ' ')}) {
            PutOnClipboard(bad);
            form->ActionNamed("PastePersonFromClip")->trigger();
            QCOMPARE(db.Store().People.size(), size_t{1});
            QVERIFY(!db.Modified());
        }

        PutOnClipboard(clip);
        // Each paste makes a new person, even from the same clip: Ann has id 1, the copies get 2
        // and 3, and the last one becomes the current person.
        form->ActionNamed("PastePersonFromClip")->trigger();
        form->ActionNamed("PastePersonFromClip")->trigger();
        QCOMPARE(db.Store().People.size(), size_t{3});
        QCOMPARE(db.CurrentPersonId(), RecordId(3));
        QCOMPARE(form->Tag(), 1);
        QVERIFY(db.Modified());
        // Intersex support is off: the copies are of unknown sex.
        QCOMPARE(int(FindPersonById(db.Store().People, 2)->BirthSex), 0);
        QCOMPARE(int(FindPersonById(db.Store().People, 3)->BirthSex), 0);
        // Neither the refused clips nor the good ones raise a message.
        QVERIFY(messages.Messages().empty());
    }

    void commandsWithoutTheirWindowsAreDisabled()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder(scope.Store()).Man("John", "Smith");
        }
        auto form = MakeForm(db);
        // Each slot holds the callback that opens a window, and an empty slot means that there is
        // no such window. The actions do not follow by themselves: UpdateMenuState has to run
        // after the slots change.
        form->CommandWindowSlots.PeopleList = nullptr;
        form->CommandWindowSlots.NotesList = nullptr;
        form->CommandWindowSlots.PlacesList = nullptr;
        form->CommandWindowSlots.EventsList = nullptr;
        form->CommandWindowSlots.Search = nullptr;
        form->CommandWindowSlots.ManageUserIds = nullptr;
        form->CommandWindowSlots.MergePeople = nullptr;
        form->UpdateMenuState();
        // Nine actions for seven slots, because the lists of people and notes each have a tool
        // button besides the menu item.
        for (const char* name : {"DisplayListofPeople", "PersonListToolButton",
                                 "DisplayListofNotes", "NotesToolButton", "DisplayListofPlaces",
                                 "EventsList1", "MergePeople1", "ManageUserIDs1", "Find1"}) {
            QVERIFY2(!form->ActionNamed(name)->isEnabled(), name);
        }
        // The pickers that exist are registered.
        QVERIFY(form->ActionNamed("DisplayListofFamilies")->isEnabled());
        QVERIFY(form->ActionNamed("DisplayListofNames")->isEnabled());

        // A window registered later enables its command.
        form->CommandWindowSlots.NotesList = [] {};
        form->CommandWindowSlots.MergePeople = [] {};
        form->UpdateMenuState();
        QVERIFY(form->ActionNamed("DisplayListofNotes")->isEnabled());
        QVERIFY(form->ActionNamed("NotesToolButton")->isEnabled());
        QVERIFY(form->ActionNamed("MergePeople1")->isEnabled());

        // A registered window's result is followed up.
        form->CommandWindowSlots.PeopleList = [](int mode) {
            return ListChoice{mode == 0, RecordId(1)};
        };
        // Starts from the family page, so the change to the person page has to come from following
        // up the choice.
        form->ShowFamilyPanel();
        form->UpdateMenuState();
        form->ActionNamed("DisplayListofPeople")->trigger();
        QCOMPARE(form->Tag(), 1);
        QCOMPARE(db.CurrentPersonId(), RecordId(1));
    }

    void addAndDeletePersonFromThePage()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder(scope.Store()).Man("John", "Smith");
        }
        db.SetModified(false);
        auto form = MakeForm(db);
        // With these settings the new person takes over the surname of the person shown: "Smith"
        // arrives as "SMITH".
        form->State().CarryOverSurnames = true;
        form->State().SNFormat = 0;
        db.SetCurrentPerson(1);
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        messages.Answer(MrYes);
        form->PersonPanel().findChild<QAbstractButton*>("PersAddPersonSpeedButton")->click();
        QCOMPARE(db.CurrentPersonId(), RecordId(2));
        QCOMPARE(GetPreferredName(db.Store().Names, 2)->Surname, std::string("SMITH"));
        QVERIFY(db.Modified());

        // The answer carries two parts, the button and the state of the check box, and has to be
        // in place before the click.
        messages.AnswerCheckBox(MrYes, true);
        form->PersonPanel().findChild<QAbstractButton*>("DeletePersonSpeedButton")->click();
        QCOMPARE(db.CurrentPersonId(), RecordId(1));
        QVERIFY(!db.Store().People.Contains(2));
        // The deleted person left the history.
        const std::vector<std::string>& history = form->State().History.Entries();
        QVERIFY(std::find(history.begin(), history.end(), "P2") == history.end());
        QVERIFY(std::find(history.begin(), history.end(), "P1") != history.end());
    }

    // Add New Family from the person page proposes the shown person; after
    // Finish the new family is up with that person as prime.
    void addNewFamilyThroughTheWizard()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            b.Man("John", "Smith");
            b.Woman("Mary", "Jones");
        }
        auto form = MakeForm(db);
        // Mary has id 2. Making her current, and not the first person, shows that the wizard
        // proposes the person on the page.
        db.SetCurrentPerson(2);
        // The click below runs the wizard in an event loop of its own and returns only when it
        // closes. The timer is therefore set first and fires inside that loop. A QVERIFY in here
        // leaves only the lambda.
        QTimer::singleShot(0, [] {
            QWidget* wizard = QApplication::activeModalWidget();
            QVERIFY(wizard != nullptr);
            wizard->findChild<QPushButton*>("NextBtn")->click();
            wizard->findChild<QPushButton*>("FinishBtn")->click();
        });
        form->PersonPanel().findChild<QAbstractButton*>("PersAddFamilySpeedButton")->click();
        QCOMPARE(form->Tag(), 2);
        QCOMPARE(db.CurrentFamilyId(), RecordId(1));
        QCOMPARE(FindFamilyById(db.Store().Families, 1)->PrimeID, RecordId(2));
        // No partner was picked on the way through the wizard, so the partner stays 0.
        QCOMPARE(FindFamilyById(db.Store().Families, 1)->PartnerID, RecordId(0));
    }

    void webPageSetupOpensItsWindow()
    {
        Database db;
        auto form = MakeForm(db);
        QAction* item = form->ActionNamed("WebPageSetup1");
        QVERIFY(item->isEnabled());
        // Filled in only when a modal window is found. If none opens it stays empty and the
        // comparison at the end fails.
        QString shown;
        QTimer::singleShot(0, [&shown] {
            QWidget* window = QApplication::activeModalWidget();
            if (window != nullptr)
                shown = window->objectName();
            // Without this the window's event loop would go on and trigger() would not return.
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
        });
        item->trigger();
        QCOMPARE(shown, QString("TWebTemplateDlg"));
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(KestrinFormCommandsTest)
#include "kestrin_form_commands_test.moc"
