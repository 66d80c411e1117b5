// The main window's keys and GoToRecord over a small database.

#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "dialogs/ui/version_aware_about.h"
#include "language/form_translation.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/names_commands.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/window_registry.h"
#include "model/access.h"
#include "model/go_to_kinds.h"
#include "model/ini_file.h"
#include "model/paths.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "pickers/ui/replace_place_dlg.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"
#include "text/ui/form_sections.h"
#include "text/ui/translate_assist_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <map>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Finds a control by its object name anywhere below the page. A name that is missing, or that
// belongs to a control of another type than T, ends the whole run through qFatal, so callers use
// the result without a null check.
template <class T> T* PageControl(QWidget& page, const char* name)
{
    T* control = page.findChild<T*>(name);
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

} // namespace

// Each test gets a new window over the same small store: Ann, Bob and Cy, with Bob and Ann as a
// family. The tests send keys to page fields or call the window directly, then look at the
// database, the page or the window's state. Dialogs that block are handled by a timer queued
// before the key or call that opens them. The window holds a reference to the database, so form_
// is declared after db_ and is destroyed before it.
class KestrinFormKeyboardTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;
    Database db_;
    std::unique_ptr<TKestrinForm> form_;
    RecordId ann_ = 0, bob_ = 0, cy_ = 0, family_ = 0;
    // These two point at the records the builder returned. GoToRecord takes them as its targets,
    // and the selected fact is compared by address, so an equal copy of the fact would not pass.
    const GenFact* annFact_ = nullptr;
    const GenName* bobSecond_ = nullptr;

    PersonPage& Person() { return form_->PersonPanel(); }

  private slots:
    // Builds the state the tests count on: an unmodified database, a visible window, Ann and the
    // family as the current records, and the Person page in front.
    void init()
    {
        home_ = MakeTempDir("kestrin-keys");
        // Set before the window is built, so that anything it reads from this variable while
        // starting already sees the folder of this test.
        qputenv("KESTRIN_HOME", QByteArray::fromStdString(home_.string()));
        {
            // The scope ends with the inner block, so the edit is finished before the modified
            // flag is cleared and before the window is built on the store.
            EditScope scope(db_);
            StoreBuilder b(scope.Store());
            ann_ = b.Woman("Ann", "Smith");
            bob_ = b.Man("Bob", "Jones");
            // A second name for Bob, added after "Bob Jones". The Names tab therefore has two
            // rows, and this one is expected at row 1.
            bobSecond_ = &b.Name(bob_, "Robert", "Jones");
            cy_ = b.Person("Cy", "Jones");
            family_ = b.Family(bob_, ann_);
            // Ann has another fact besides annFact_, so selecting the right row in the facts list
            // differs from selecting the sole row.
            b.Fact(ann_, 29);
            annFact_ = &b.Fact(ann_, 5, DayDate(1900));
        }
        // Several tests check that the database is or is not modified. Without this reset the
        // records made above could count as unsaved changes.
        db_.SetModified(false);
        form_ = std::make_unique<TKestrinForm>(db_, std::vector<std::string>{}, QuietHooks());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        db_.SetCurrentPerson(ann_);
        db_.SetCurrentFamily(family_);
        form_->ShowPersonPanel();
    }

    // Takes the window down before the database, and the database before its folder. The scripted
    // messages are declared first, so they are still alive while the closing window asks its
    // questions.
    void cleanup()
    {
        ScriptedMessages messages;
        // Starts from a copy of the services in use and replaces the messages in it, so the other
        // services stay as the test left them.
        db_.UseServices(Services(db_.Services()).Use(messages));
        // Some tests leave unsaved edits. A No to the questions on closing lets the window go
        // without a person at the keyboard.
        messages.DefaultAnswer = MrNo;
        form_->close();
        form_.reset();
        db_.Close();
        fs::remove_all(home_);
    }

    // Goes through the kinds of record in one run, and later steps build on earlier ones: the name
    // step makes Bob current, and the refused targets must leave him current. The last check shows
    // that none of this going about counts as an edit.
    void goToRecordBringsUpTheRecordsRow()
    {
        // A person fact: the Person tab with the fact's row selected.
        QVERIFY(form_->GoToRecord({PersonFactRecord, annFact_}));
        QCOMPARE(form_->Tag(), 1);
        auto* facts = PageControl<QTableView>(Person(), "P_FactsListView");
        QCOMPARE(Person().SelectedFact(), annFact_);
        // The row kept in the window's state must be the row the list has selected, not merely a
        // row of the same person.
        QCOMPARE(form_->State().JumpPersonFactIndex,
                 facts->selectionModel()->selectedRows().front().row());

        // Two names: the Names tab with that name's row.
        QVERIFY(form_->GoToRecord({NameRecord, bobSecond_}));
        // Ann was current until now, so going to a name also has to change the current person to
        // the name's owner.
        QCOMPARE(db_.CurrentPersonId(), bob_);
        auto* tabs = PageControl<QTabWidget>(Person(), "PageControl_Personal");
        QCOMPARE(tabs->currentWidget()->objectName(), QString("P_NameTabSheet"));
        auto* names = PageControl<QTableView>(Person(), "N_NamesListView");
        // One selected row is required here, because the next check takes the first of the
        // selected rows.
        QCOMPARE(names->selectionModel()->selectedRows().size(), 1);
        // Compares the text in column 0 of the selected row with that of row 1, the second name
        // given to Bob.
        QCOMPARE(names->model()
                     ->index(names->selectionModel()->selectedRows().front().row(), 0)
                     .data()
                     .toString(),
                 names->model()->index(1, 0).data().toString());

        // A family: the family page; a person no longer stored: false.
        QVERIFY(form_->GoToRecord({FamilyRecord, FindFamilyById(db_.Store().Families, family_)}));
        QCOMPARE(form_->Tag(), 2);
        QCOMPARE(form_->FamilyPanel().ShownFamilyId(), family_);
        // A person built on the stack with an ID that is not in the store. GoToRecord has to
        // answer false and leave Bob as the current person, and it refuses the kind NoGoToKind
        // too.
        GenPerson gone;
        gone.ID = 999;
        QVERIFY(!form_->GoToRecord({PersonRecord, &gone}));
        QCOMPARE(db_.CurrentPersonId(), bob_);
        QVERIFY(!form_->GoToRecord({NoGoToKind, &gone}));

        // A note: its list preset to it; true even when the list is closed.
        GenNote note;
        // This note is never added to the store. Its ID alone has to reach the list as the preset.
        note.ID = 7;
        // GoToRecord does not return while the list is open, so the checks are queued first and
        // run from the list's own event loop. The reject at the end lets the call return.
        QTimer::singleShot(0, form_.get(), [this] {
            auto& list = form_->Windows().Get<TPickListOfNotesDlg>();
            QVERIFY(list.ListOnly);
            QCOMPARE(list.PresetID, RecordId{7});
            list.reject();
        });
        QVERIFY(form_->GoToRecord({NoteRecord, &note}));
        // The registry hands out the same list window again, so ListOnly has to be back to false
        // after the call. Otherwise a later use of the list would start with it still set.
        QVERIFY(!form_->Windows().Get<TPickListOfNotesDlg>().ListOnly);
        QVERIFY(!db_.Modified());
    }

    // Follows the current person from key to key: Alt+Right goes from Ann to Bob, Alt+Shift+Right
    // to Cy, Alt+Ctrl+Left back to Bob, Shift+F2 to Ann and Shift+F4 to Bob again.
    void altKeysMoveThroughPeopleAndHistory()
    {
        // Makes Ann the start of the history, which is the entry Shift+F2 must come back to after
        // the moves to Bob and Cy.
        form_->findChild<HistoryCommands*>()->StartHistory(ann_);
        QWidget* given = PageControl<QWidget>(Person(), "GivenNameEdit");
        // The keys go to an edit field of the page, not to the window, so they must work while the
        // user is typing a name.
        QTest::keyClick(given, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(db_.CurrentPersonId(), bob_);
        QTest::keyClick(given, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(db_.CurrentPersonId(), cy_);
        QTest::keyClick(given, Qt::Key_Left, Qt::AltModifier | Qt::ControlModifier);
        QCOMPARE(db_.CurrentPersonId(), bob_);
        // Shift+F2 goes back to the first entry of the history.
        QTest::keyClick(given, Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(db_.CurrentPersonId(), ann_);
        QTest::keyClick(given, Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(db_.CurrentPersonId(), bob_);
    }

    // The window's key filter leaves Ctrl+S to the Save command, also while
    // a page field holds an edit the store has not seen yet.
    void ctrlSInAnEditedPageFieldSavesTheEdit()
    {
        const fs::path file = home_ / "keys.kvx";
        // Gives the database a file, so that Ctrl+S later has a place to write to and need not ask
        // for one.
        QVERIFY(db_.SaveAs(file).Ok());
        auto* given = PageControl<QLineEdit>(Person(), "GivenNameEdit");
        given->setFocus();
        // With everything selected, the typed text replaces the old name instead of being added to
        // it.
        given->selectAll();
        QTest::keyClicks(given, "Annabel");
        QTest::keyClick(given, Qt::Key_S, Qt::ControlModifier);
        // The flag is clear only if the field's edit was taken in and then written. An edit stored
        // after the writing would leave the database modified.
        QVERIFY(!db_.Modified());
        // Reads the file itself, since the flag alone does not show that the new name was part of
        // what was saved. The search is for the whole "Annabel", which the old name "Ann" cannot
        // match.
        std::ifstream in(file, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        QVERIFY(saved.find("Annabel") != std::string::npos);
    }

    // Alt+N belongs to the note button. While the button is disabled the window still claims the
    // key, so it goes nowhere else, and no message appears. Once the button is enabled, the same
    // key clicks it.
    void altShortcutOfADisabledButtonIsTakenAndDoesNothing()
    {
        ScriptedMessages messages;
        const ServicesInUse use(db_, messages);
        auto* note = PageControl<QAbstractButton>(Person(), "P_NoteSpeedButton");
        note->setEnabled(false);
        // One key event serves the disabled and the enabled case, so the button's state is all
        // that differs between them.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::AltModifier, "n");
        QVERIFY(form_->IsFormShortCut(key));
        QVERIFY(form_->FormShortCut(key));
        QVERIFY(messages.Messages().empty());
        int clicks = 0;
        connect(note, &QAbstractButton::clicked, this, [&clicks] { ++clicks; });
        // The button's own command opens its window: it is closed again.
        QTimer closer;
        // FormShortCut does not return while the button's window is open. The timer keeps firing
        // every 20 ms and closes whatever modal window is in front, which serves this call and the
        // key click further down.
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(20);
        note->setEnabled(true);
        QVERIFY(form_->FormShortCut(key));
        QCOMPARE(clicks, 1);
        // Typed in a page field, the key reaches the button before the field.
        auto* given = PageControl<QLineEdit>(Person(), "GivenNameEdit");
        // The text is kept to show afterwards that no "n" was typed into the field when the button
        // took the key.
        const QString name = given->text();
        QTest::keyClick(given, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(clicks, 2);
        QCOMPARE(given->text(), name);
        // Other Alt keys are the menus'.
        QVERIFY(!form_->IsFormShortCut(QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier)));
        // Alt+X only on the family page.
        QVERIFY(!form_->IsFormShortCut(QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier)));
    }

    void surnameBoxAndPrivateBox()
    {
        auto* box = PageControl<QCheckBox>(Person(), "PrivateCheckBox");
        QVERIFY(!db_.Modified());
        box->setFocus();
        // The space key toggles the box, and the change is in the store at once, with no commit of
        // the page in between.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(db_.Modified());
        QVERIFY(FindPersonById(db_.Store().People, ann_)->IsPrivate);

        auto* surname = PageControl<QComboBox>(Person(), "SurnameLUCombo");
        // "Smith" stands between two other items, so an arrow key that stepped through the list
        // would show "Adams" or "Young" instead.
        surname->addItems({"Adams", "Smith", "Young"});
        surname->setEditText("Smith");
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            QTest::keyClick(surname, key);
            QCOMPARE(surname->currentText(), QString("Smith"));
        }
        // Leaving the box puts the surname in its appearance, also when the
        // typed text matches a list item but for case, and gives the name
        // editor the box's items.
        surname->lineEdit()->clear();
        QTest::keyClicks(surname->lineEdit(), "smith");
        // The event is sent straight to the box, so the result does not depend on which window the
        // desktop gives the focus to.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(surname, &leave);
        QCOMPARE(surname->currentText(), QString("SMITH"));
        // At least the three items added above must have arrived. The box may hold others, so the
        // exact number is not checked.
        QVERIFY(form_->State().SurnameLookup.size() >= 3);
    }

    void f3ExpandsInPageFieldsAndCtrlF3OpensThePreferences()
    {
        auto& preferences = form_->Windows().Get<TPreferencesDlg>();
        // The short form is stored in capitals and typed below as "ro", so the expansion has to
        // ignore case.
        preferences.Autotexts.Append("RO", "Record Office");
        auto* title = PageControl<QLineEdit>(Person(), "TitleEdit");
        title->setText("ro");
        QTest::keyClick(title, Qt::Key_F3);
        QCOMPARE(title->text(), QString("Record Office"));

        // Stays at -1 if the preferences never open, and the comparison with 3 then fails.
        int page = -1;
        // Changed in the window's state just before the key, so the dialog has to take over the
        // present options when it opens.
        form_->State().CarryOverSurnames = true;
        // Catching the locals by reference works because the key click below returns after the
        // dialog is rejected, while they are all still there.
        QTimer::singleShot(0, form_.get(), [&] {
            page = preferences.PageIndex;
            QVERIFY(preferences.Options.CarryOverSurnames); // the options in use
            QVERIFY(preferences.isVisible());
            preferences.reject();
        });
        QTest::keyClick(title, Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(page, 3);

        // The fields of windows below the editors, wherever they are made.
        TReplacePlaceDlg replace(db_, form_.get());
        TPickListOfPeopleDlg people(db_, form_.get());
        for (QWidget* window : std::initializer_list<QWidget*>{&replace, &people}) {
            // Both names are tried in both windows, and a name the window does not have is passed
            // over.
            for (const char* name : {"ReplaceComboBox", "PeopleFilterEdit"}) {
                auto* field = window->findChild<QWidget*>(name);
                if (field == nullptr)
                    continue;
                // The text of an editable combo box lives in its inner line edit, so the key is
                // sent there. A plain line edit is used as it is.
                auto* combo = qobject_cast<QComboBox*>(field);
                QLineEdit* edit =
                    combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
                edit->setText("ro");
                QTest::keyClick(edit, Qt::Key_F3);
                QCOMPARE(edit->text(), QString("Record Office"));
            }
        }
        preferences.Autotexts.Clear();
    }

    // The assistant's key: the language setting becomes "Default"; a tested
    // file reaches windows made afterwards.
    void assistantKeyTestsATranslation()
    {
        // The number window must not exist yet, because the test is about a window made after the
        // translation was loaded.
        QVERIFY(!form_->Windows().Made<TNumberDlg>());
        // A setting other than "Default", so that the change made by the assistant can be seen.
        form_->State().DispLanguage = "Deutsch";
        const fs::path file = home_ / "test.lng";
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before the assistant reads it.
        std::ofstream(file) << "[NumberDlg]\r\nNumberDlg.CancelBtn.Caption=Abbrechen\r\n";
        ScriptedFileDialogs dialogs;
        db_.UseServices(Services(db_.Services()).Use(dialogs));
        // Queues the answer to the file dialog that the Test button brings up.
        dialogs.Choose(file);
        // The assistant runs modally from the key click below, so its use is queued beforehand.
        // The Done button ends it and lets the key click return.
        QTimer::singleShot(0, form_.get(), [this] {
            auto& assistant = form_->Windows().Get<TTranslateAssistDlg>();
            assistant.TestBtnClick();
            assistant.findChild<QAbstractButton*>("DoneBtn")->click();
        });
        QWidget* given = PageControl<QWidget>(Person(), "GivenNameEdit");
        QTest::keyClick(given, Qt::Key_F12,
                        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(form_->State().DispLanguage, std::string("Default"));
        QVERIFY(!form_->ActionNamed("LanguagesMenu")->isVisible());
        // This first request makes the window, and it must come up with the caption from the
        // tested file.
        auto& prompt = form_->Windows().Get<TNumberDlg>();
        QCOMPARE(PageControl<QAbstractButton>(prompt, "CancelBtn")->text(), QString("Abbrechen"));
    }

    // The template of every window, applied back, changes no text.
    void templateAppliedBackChangesNothing()
    {
        // Both pages show their records, as they will after the test.
        form_->ShowFamilyPanel();
        form_->ShowPersonPanel();
        const fs::path file = home_ / "template.lng";
        ScriptedFileDialogs dialogs;
        db_.UseServices(Services(db_.Services()).Use(dialogs));
        // Two answers for two file dialogs: the template is written to this file and then read
        // back from it.
        dialogs.Choose(file);
        dialogs.Choose(file);
        std::map<std::string, QString> before;
        // Collects the texts of the main window and of the registry's windows by key, and adds one
        // string each from the message and the general tables, which belong to no window.
        const auto snapshot = [this] {
            std::map<std::string, QString> texts;
            std::vector<QWidget*> windows{form_.get()};
            for (QWidget* window : form_->Windows().All())
                windows.push_back(window);
            for (QWidget* window : windows) {
                for (const FormText& text : CollectFormTexts(*window))
                    texts[text.Key] = text.Get();
            }
            texts["MSG_EMPTYAUTOTEXT"] = QString::fromStdString(GetMsgStr("MSG_EMPTYAUTOTEXT"));
            texts["STR_DONE"] = QString::fromStdString(GetGeneralStr("STR_DONE"));
            return texts;
        };
        QTimer::singleShot(0, form_.get(), [&] {
            auto& assistant = form_->Windows().Get<TTranslateAssistDlg>();
            assistant.TemplateBtnClick();
            // Taken between writing the template and applying it, so a difference found later
            // comes from the applying.
            before = snapshot();
            assistant.TestBtnClick();
            assistant.findChild<QAbstractButton*>("DoneBtn")->click();
        });
        QTest::keyClick(PageControl<QWidget>(Person(), "GivenNameEdit"), Qt::Key_F12,
                        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(fs::exists(file));
        // Guards the comparison at the end, which would pass without looking at anything if the
        // snapshot were empty.
        QVERIFY(before.size() > 200);
        // A section for every window of the registry.
        const IniFile written(file);
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            // The assistant translates no texts of its own.
            if (std::string_view(registered.ClassName) == "TTranslateAssistDlg")
                continue;
            // Windows are asked for through the registry's own maker, and the section name comes
            // from the window's object name, so a newly registered window is covered without a
            // change here.
            const QWidget& window = registered.Make(form_->Windows());
            const std::string section = FormSectionName(window.objectName().toStdString());
            QVERIFY2(written.SectionExists(section), registered.ClassName);
        }
        const auto after = snapshot();
        // Goes through the earlier texts and demands each of them unchanged. Texts that have
        // appeared since are no failure, and a key that has vanished is reported as "-".
        for (const auto& [key, text] : before) {
            QVERIFY2(after.count(key) == 1 && after.at(key) == text,
                     qPrintable(QString::fromStdString(key) + ": " + text + " / " +
                                (after.count(key) ? after.at(key) : QString("-"))));
        }
    }

    // The language of the settings: the window's menus, a window made later
    // and the about box's credit show it.
    void chosenLanguageReachesEveryWindowAndTheAboutBox()
    {
        {
            // The window from init started without the language, so it is closed first. The
            // scripted messages outlive it within this block.
            ScriptedMessages messages;
            messages.DefaultAnswer = MrNo;
            db_.UseServices(Services(db_.Services()).Use(messages));
            form_->close();
            form_.reset();
        }
        const fs::path data = InstalledDataFolder();
        fs::create_directories(data);
        // Two entries test the limits of the file: the part after "//" must not show up in the
        // translator's name, and the StyleSheet entry must not reach the menu.
        WriteBytes(data / "de.lng", "[~NevraLanguage]\r\nLanguageName=Deutsch\r\n"
                                    "Translator=Hans Muster // for the about box\r\n\r\n"
                                    "[KestrinForm]\r\nKestrinForm.Help1.Caption=&Hilfe\r\n"
                                    "KestrinForm.Help1.StyleSheet=color: red\r\n\r\n"
                                    "[NumberDlg]\r\nNumberDlg.CancelBtn.Caption=Abbrechen\r\n");
        fs::create_directories(SettingsFilePath().parent_path());
        // The setting and the language file have to be in place before the new window is built,
        // because nothing afterwards tells it to change language.
        WriteBytes(SettingsFilePath(), "[MainForm]\r\nDispLanguage=Deutsch\r\n");
        form_ = std::make_unique<TKestrinForm>(db_, std::vector<std::string>{}, QuietHooks());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(form_->ActionNamed("Help1")->text(), QString("&Hilfe"));
        QVERIFY(form_->findChild<QMenu*>("Help1")->styleSheet().isEmpty());
        // Shows that the request below really makes the window, so its caption comes from the
        // chosen language at creation.
        QVERIFY(!form_->Windows().Made<TNumberDlg>());
        auto& prompt = form_->Windows().Get<TNumberDlg>();
        QCOMPARE(PageControl<QAbstractButton>(prompt, "CancelBtn")->text(), QString("Abbrechen"));
        const LanguageCredit credit = form_->About().CurrentLanguage();
        QCOMPARE(credit.Language, std::string("Deutsch"));
        QCOMPARE(credit.Translator, std::string("Hans Muster"));
    }
};

KESTRIN_QTEST_MAIN(KestrinFormKeyboardTest)
#include "kestrin_form_keyboard_test.moc"
