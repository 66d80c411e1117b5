/*
 * Takes the main window through its whole life: built with hooks and arguments, shown, used
 * through its named actions, closed and destroyed. The stage at which things happen matters here:
 * menus and data files are looked at while the form is built, a database is loaded as it is shown,
 * and settings are written as it closes. Files are therefore put in the temporary home before the
 * form is made. Scripted messages, file dialogs and an opener stand in for the user and the
 * desktop, and record what was asked of them.
 */
#include "dialogs/on_this_day.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/language_commands.h"
#include "model/ini_file.h"
#include "model/opener.h"
#include "model/paths.h"
#include "model/person_clip.h"
#include "reports/analysis/privacy_report.h"
#include "reports/framework/ui/report_dispatcher.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Notes each request to open or start something and reports success, so nothing really opens
// during a test. Paths and addresses pile up over the calls, but startArguments holds only those
// of the latest start.
class ScriptedOpener final : public Opener
{
  public:
    bool OpenFile(const fs::path& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool OpenUrl(std::string_view url) override
    {
        urls.emplace_back(url);
        return true;
    }
    bool StartProgram(const fs::path& program, const std::vector<std::string>& arguments) override
    {
        started.push_back(program);
        startArguments = arguments;
        return true;
    }
    std::vector<fs::path> opened;
    std::vector<std::string> urls;
    std::vector<fs::path> started;
    std::vector<std::string> startArguments;
};

// A database file with a couple and their child.
fs::path WriteSampleDatabase(const fs::path& path)
{
    Database db;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        // C++ does not fix which of the two arguments is evaluated first, so either spouse may be
        // stored first. Tests using this file should not tie a record id to one of them by name.
        const RecordId family = b.Family(b.Man("John", "Smith"), b.Woman("Mary", "Jones"));
        b.Child(family, b.Person("Ann", "Smith", 2));
    }
    // An empty path stands for a failed save. The caller has to check for it before passing the
    // file on.
    if (!db.SaveAs(path).Ok())
        return {};
    return path;
}

struct Counters
{
    int splash = 0;
};

// Keeps the default hooks except two: the splash is counted instead of shown, and the last
// database is reported as not loaded. The hook holds a reference to the counters, so they must
// outlive the form.
KestrinFormHooks TestHooks(Counters& counters)
{
    KestrinFormHooks hooks = DefaultKestrinFormHooks();
    hooks.ShowSplash = [&counters](QWidget*) { ++counters.splash; };
    hooks.LoadLastDatabase = [] { return false; };
    return hooks;
}

} // namespace

class KestrinFormTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;
    // Placed outside the slots section because QtTest would run a private slot as a test. The form
    // works on the caller's database and counters, so the tests declare both before the form and
    // they are destroyed after it.
    std::unique_ptr<TKestrinForm> Make(Database& db, std::vector<std::string> arguments,
                                       Counters& counters)
    {
        return std::make_unique<TKestrinForm>(db, std::move(arguments), TestHooks(counters));
    }

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-mainform");
        // Environment variables last for the whole process, and one test below sets this one.
        // Clearing it here keeps that folder out of the tests that run later.
        qunsetenv("KESTRIN_DATA_DIR");
    }
    void cleanup() { fs::remove_all(home_); }

    void BuiltShownAndClosedWritesSettings()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        // The new home folder holds no settings file yet, and that is what makes this a first run.
        QVERIFY(form->State().FirstRun);
        // The timer runs while the database is empty; it must have stopped once the window is
        // closed.
        QVERIFY(form->ANP_BlinkTimer.isActive());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->State().MainWindowReady);
        // The tag follows the panel in front: 1 at the start, 2 after ShowFamilyPanel, as a later
        // test shows.
        QCOMPARE(form->Tag(), 1);
        QCOMPARE(counters.splash, 1); // nothing opened, splash allowed
        QVERIFY(form->findChild<QToolButton*>("NewToolButton") != nullptr);
        QVERIFY(form->findChild<QTabWidget*>("PageControl_Personal") != nullptr);
        QVERIFY(form->findChild<QStatusBar*>("FamilyStatusBar") != nullptr);
        QVERIFY(!form->EmptyDatabaseMark().isNull());
        QVERIFY(form->windowTitle().startsWith("Kestrin ("));
        {
            ScriptedMessages messages;
            const ServicesInUse use(db, messages);
            QVERIFY(form->close());
            // Nothing was edited, so closing has nothing to ask about.
            QCOMPARE(messages.Messages().size(), size_t{0});
        }
        QVERIFY(!form->ANP_BlinkTimer.isActive());
        // Read back from the file and not from the form, so this shows that closing wrote the
        // settings to disk.
        IniFile settings(SettingsFilePath());
        QCOMPARE(settings.ReadString("MainForm", "SettingsProgram", ""), std::string("Kestrin"));
        QVERIFY(settings.ReadInteger("MainForm", "Width", 0) >= 620);
    }

    void EveryNamedItemExists()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        // Every row of the command tables names an item of the form.
        QCOMPARE(form->CommandTableFaults(), QStringList());
        // The report and web dispatchers select by these names.
        const char* dispatched[] = {"PI_Numeric",
                                    "PI_Alpha",
                                    "PI_BirthDate",
                                    "PI_DeathDate",
                                    "FI_Numeric",
                                    "FI_Male",
                                    "FI_Female",
                                    "FI_MarriageDate",
                                    "NI_PersID",
                                    "NI_Alpha",
                                    "ChronoChartAllDates1",
                                    "ChronologyChartExactDates1",
                                    "SameDateEvents1",
                                    "StartofLineList1",
                                    "UnlinkedPeopleList1",
                                    "PS_Current",
                                    "PS_Ancestors",
                                    "PS_Descendants",
                                    "PS_Selected",
                                    "PS_NumericalAll",
                                    "PS_AlphabeticalAll",
                                    "FGS_Current",
                                    "FGS_Selected",
                                    "FGS_All",
                                    "AhnenConciseStyle",
                                    "DescendantChart1",
                                    "ConciseStyle1",
                                    "NarrativeStyle1",
                                    "AhnenNarrativeStyle",
                                    "SelectedFactList1",
                                    "TimelineChart1",
                                    "StatisticsReport1",
                                    "ListofRelatives1",
                                    "PrivacyReport1",
                                    "FiliationReport1",
                                    "MultiRelationshipReport1",
                                    "ByPersonReport1",
                                    "ByRefReport1",
                                    "DatabaseAuditReport1",
                                    "RelatedCofDList1",
                                    "PersEvtCurrent",
                                    "PersEvtSelected",
                                    "PersEvtAll",
                                    "PersTlineCurrent",
                                    "PersTlineSelected",
                                    "PersTlineAll",
                                    "Anniversaries1",
                                    "PlacesAsEntered1",
                                    "PlacesInvereted1",
                                    "AttachmentsList1",
                                    "RepositoriesReport",
                                    "CustomReport1",
                                    "DuplicatesList1",
                                    "PersonalDigests1",
                                    "SinglePage",
                                    "FullAncestry",
                                    "WhoWhereWhenReport1",
                                    "TreepadPeople1",
                                    "TreepadFamilies1",
                                    "ExportasOnThisDay1",
                                    "WebCurrentPers1",
                                    "WebSelectedPers1",
                                    "WebAllPeople1",
                                    "WebNamesIndex1",
                                    "WebEvidenceIndex1",
                                    "WebAlbumsIndex1",
                                    "StatisticsPage1",
                                    "CompleteWebsite1"};
        // An action that carries a submenu only opens it and could not be chosen as a command, so
        // having the right name is not enough.
        for (const char* name : dispatched)
            QVERIFY2(form->ActionNamed(name) != nullptr && !form->ActionNamed(name)->menu(), name);
        QCOMPARE(form->ActionNamed("MenuHomePersonItem")->shortcut(),
                 QKeySequence(Qt::ALT | Qt::Key_Home));
        QCOMPARE(form->ActionNamed("FileOpen1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(form->ActionNamed("DisplayListofRepositories")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
        QVERIFY(!form->ActionNamed("NavBackToolButton")->toolTip().isEmpty());
        QCOMPARE(form->ActionNamed("JumpToBookmark")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_K));
        // Qt acts on a shortcut only when the action belongs to a widget. Being added to the
        // window itself makes Ctrl+K work whatever menus the action is in.
        QVERIFY(form->actions().contains(form->ActionNamed("JumpToBookmark")));
    }

    void StartupOpensTheCommandLineDatabase()
    {
        const fs::path file = WriteSampleDatabase(home_ / "family.kvx");
        QVERIFY(!file.empty());
        Database db;
        Counters counters;
        auto form = Make(db, {file.string()}, counters);
        // Still disabled here: building the form only keeps the argument, and the file is not
        // opened until the window is shown.
        QVERIFY(!form->ActionNamed("FileSaveAs1")->isEnabled());
        // The window is on screen while the database loads.
        bool onScreenWhileLoading = false;
        // Everything marks a notice that the whole content was replaced, which is the moment of
        // loading. The window handle can still be null before the first show, so it is tested
        // first.
        const auto subscription = db.Subscribe([&](const ChangeNotice& notice) {
            if (notice.Everything)
                onScreenWhileLoading = form->windowHandle() && form->windowHandle()->isVisible();
        });
        form->show();
        // Checked before any event loop is run by the test, so the load has to happen within
        // show() itself.
        QVERIFY(onScreenWhileLoading);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The sample file holds a couple and one child, hence three people, and the first record
        // becomes the current one.
        QCOMPARE(db.Store().People.size(), size_t{3});
        QCOMPARE(db.CurrentPersonId(), RecordId{1});
        QCOMPARE(counters.splash, 0); // a database was opened
        // Only the file name ends the title, not the folder it lies in.
        QVERIFY(form->windowTitle().endsWith(" - family.kvx"));
        QVERIFY(form->ActionNamed("FileSaveAs1")->isEnabled());
        QVERIFY(form->ActionNamed("CopyPersonToClip")->isEnabled());
        QVERIFY(!form->ActionNamed("OrderChildren")->isEnabled());
        // The counterpart of the empty database, where this timer is running.
        QVERIFY(!form->ANP_BlinkTimer.isActive());
        // Commands follow the panel: copying a person is offered on the first one, ordering
        // children on the family panel, and the change of panel swaps the two.
        form->ShowFamilyPanel();
        QCOMPARE(form->Tag(), 2);
        QVERIFY(form->ActionNamed("OrderChildren")->isEnabled());
        QVERIFY(!form->ActionNamed("CopyPersonToClip")->isEnabled());
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
    }

    void UnreadableStartupDatabaseIsReported()
    {
        // Starts as XML but breaks off inside a tag, so it cannot be read to the end.
        WriteBytes(home_ / "broken.kvx", "<?xml version=\"1.0\"?><Kestrin><broken");
        Database db;
        Counters counters;
        auto form = Make(db, {(home_ / "broken.kvx").string()}, counters);
        {
            // The messages have to be in place before show(), because that is when the file is
            // read and the error reported.
            ScriptedMessages messages;
            const ServicesInUse use(db, messages);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            QCOMPARE(messages.Messages().size(), size_t{1});
            QCOMPARE(messages.Messages()[0].Kind, int(MkError));
            QVERIFY(db.Store().People.empty());
            // A failed opening counts as no database opened, so the splash appears just as it does
            // without an argument.
            QCOMPARE(counters.splash, 1);
            QVERIFY(form->close());
        }
    }

    // The close question through the window: Cancel keeps it open with the
    // changes; Yes and a chosen file saves and closes.
    void CloseQuestionKeepsOrSaves()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        {
            // The added person marks the database as modified, and this is why closing asks a
            // question at all.
            EditScope scope(db);
            StoreBuilder(scope.Store()).Man("John", "Smith");
        }
        {
            ScriptedMessages messages;
            ScriptedFileDialogs dialogs;
            const ServicesInUse use(db, messages, dialogs);
            // Each answer is meant for the next question, so it is queued right before the close
            // that asks it.
            messages.Answer(MrCancel);
            QVERIFY(!form->close());
            QVERIFY(form->isVisible());
            QVERIFY(db.Modified());

            messages.Answer(MrYes);
            // This database has never had a file, so saying Yes leads on to the dialog that asks
            // for a name.
            dialogs.Choose(home_ / "saved.kvc");
            QVERIFY(form->close());
            // One question for each of the two attempts; the save itself adds no further message.
            QCOMPARE(messages.Messages().size(), size_t{2});
        }
        QVERIFY(fs::exists(home_ / "saved.kvc"));
        // Closing empties the database in memory. The person is now only in the saved file.
        QVERIFY(db.Store().People.empty());
    }

    void PastePersonFollowsTheClipboard()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        auto* data = new QMimeData;
        // The length is passed along with the pointer, so the name need not end in a null
        // character. The content holds no person, yet the command is expected to be enabled.
        data->setData(QString::fromUtf8(PersonClipMimeType.data(), PersonClipMimeType.size()),
                      "<clip/>");
        // The clipboard takes ownership of the data, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // Word of a clipboard change may arrive only when events are handled, so the check is
        // repeated for a while instead of being made once.
        QTRY_VERIFY(form->ActionNamed("PastePersonFromClip")->isEnabled());
        QGuiApplication::clipboard()->setText("plain text");
        QTRY_VERIFY(!form->ActionNamed("PastePersonFromClip")->isEnabled());
    }

    // The Languages menu lists the installed languages; choosing one asks,
    // closes and starts the program again.
    void LanguageChangeRestartsTheProgram()
    {
        // The language files must be there before the form is made, since the test looks at the
        // filled menu straight after that.
        const fs::path data = InstalledDataFolder();
        fs::create_directories(data);
        WriteBytes(data / "de.lng", "[~NevraLanguage]\r\nLanguageName=Deutsch\r\n");
        WriteBytes(data / "fr.lng", "[~NevraLanguage]\r\nLanguageName=Français\r\n");
        Database db;
        Counters counters;
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{"a.kvx", "b.kvx"},
                                                   TestHooks(counters));
        QMenu* languages = form->findChild<QMenu*>("LanguagesMenu");
        QVERIFY(languages != nullptr);
        QVERIFY(languages->menuAction()->isVisible());
        // English, which needs no file, and the two languages written above. Deutsch is expected
        // in second place, at index 1.
        QCOMPARE(languages->actions().size(), 3);
        QAction* english = form->ActionNamed("EnglishDefault");
        QAction* deutsch = languages->actions().at(1);
        QCOMPARE(deutsch->text(), QString("Deutsch"));

        form->findChild<LanguageCommands*>()->CheckLanguageMenuItem("Default");
        QVERIFY(english->isChecked());
        form->findChild<LanguageCommands*>()->CheckLanguageMenuItem(
            "deutsch"); // the caption must match exactly
        QVERIFY(english->isChecked());
        form->findChild<LanguageCommands*>()->CheckLanguageMenuItem("Deutsch");
        QVERIFY(deutsch->isChecked() && !english->isChecked());
        form->findChild<LanguageCommands*>()->CheckLanguageMenuItem("Default");

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        {
            ScriptedMessages messages;
            const ServicesInUse use(db, messages);
            messages.Answer(MrNo);
            deutsch->trigger();
            QVERIFY(form->isVisible());
            // The answer No must also undo the tick, so that the menu goes on showing the language
            // in use.
            QVERIFY(english->isChecked() && !deutsch->isChecked());
            english->trigger(); // already ticked: nothing is asked
            QCOMPARE(messages.Messages().size(), size_t{1});

            messages.Answer(MrYes);
            deutsch->trigger();
            // Yes closes the window, but the object lives on and its state can still be read
            // below.
            QVERIFY(!form->isVisible());
        }
        QCOMPARE(form->State().DispLanguage, std::string("Deutsch"));
        // The choice has to be in the settings file by now, because the program started next can
        // learn of it only from there.
        QCOMPARE(IniFile(SettingsFilePath()).ReadString("MainForm", "DispLanguage", ""),
                 std::string("Deutsch"));

        // The window gives the database its own services back as it goes.
        ScriptedOpener opener;
        // Copies the present services and replaces just the opener. It has to be done before the
        // form is destroyed, as the new program is started during that destruction.
        db.UseServices(Services(db.Services()).Use(opener));
        form.reset();
        QCOMPARE(opener.started.size(), size_t{1});
        // The new start gets the same arguments in the same order as the form was given.
        QCOMPARE(opener.startArguments, (std::vector<std::string>{"a.kvx", "b.kvx"}));
    }

    // The language chosen in the settings is applied when the window is
    // first shown.
    void ChosenLanguageIsAppliedAtShow()
    {
        const fs::path data = InstalledDataFolder();
        fs::create_directories(data);
        WriteBytes(data / "de.lng",
                   "[~NevraLanguage]\r\nLanguageName=Deutsch\r\n\r\n[CommonStrings]\r\n"
                   "MsgStr.HINT_FATHERBUTTON=Zur Seite des Vaters\r\n");
        // A new home folder has no settings folder yet, and it has to exist before the file can be
        // written.
        fs::create_directories(SettingsFilePath().parent_path());
        WriteBytes(SettingsFilePath(), "[MainForm]\r\nDispLanguage=Deutsch\r\n");
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        // The settings file is enough to make this no longer a first run, although it holds just
        // one entry.
        QVERIFY(!form->State().FirstRun);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // This text can only come from the language file above, so it shows that the table was
        // read and put on the button.
        QCOMPARE(form->findChild<QAbstractButton*>("FatherSpeedButton")->toolTip(),
                 QString("Zur Seite des Vaters"));
        QVERIFY(!form->ActionNamed("EnglishDefault")->isChecked());
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
        // The text tables are shared by the whole process, so German texts would otherwise reach
        // the tests that follow.
        ResetTextTables();
    }

    void HelpAndManualFromTheDataFolders()
    {
        {
            // Without data files the help command stays visible but disabled, while the manual is
            // hidden altogether. The inner block ends this form before the files are written, as a
            // second form is needed to notice them.
            Database db;
            Counters counters;
            auto form = Make(db, {}, counters);
            QVERIFY(!form->ActionNamed("HelpContents1")->isEnabled());
            QVERIFY(!form->ActionNamed("ReferenceManual1")->isVisible());
        }
        const fs::path data = InstalledDataFolder();
        fs::create_directories(data / "help");
        WriteBytes(data / "help" / "index.html", "<html></html>");
        WriteBytes(data / "KestrinReferenceManual.pdf", "%PDF-1.4");
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        QVERIFY(form->ActionNamed("HelpContents1")->isEnabled());
        QVERIFY(form->ActionNamed("ReferenceManual1")->isVisible());
        ScriptedOpener opener;
        {
            const ServicesInUse use(db, opener);
            form->ActionNamed("ReferenceManual1")->trigger();
            form->ActionNamed("GettingStarted1")->trigger();
        }
        // The sum leaves open whether the getting started page is opened as a file or as an
        // address. The manual must be the first file opened.
        QCOMPARE(opener.opened.size() + opener.urls.size(), size_t{2});
        QCOMPARE(opener.opened.at(0), data / "KestrinReferenceManual.pdf");
    }

    void PropertiesOpensTheHeaderEditor()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        QString title;
        // The form is given as the timer's context, so the steps would be dropped if it were
        // destroyed first. They run inside the modal dialog that the trigger below opens.
        QTimer::singleShot(0, form.get(), [&title] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            title = dialog->windowTitle();
            dialog->findChild<QLineEdit*>("CommentEdit")->setText("typed");
            dialog->findChild<QPushButton*>("CancelBtn")->click();
        });
        form->ActionNamed("Properties")->trigger();
        QCOMPARE(title, QString("File Properties"));
        // The typed comment was cancelled, so neither the header nor the modified mark may change.
        QVERIFY(db.Header().Comment.empty());
        QVERIFY(!db.Modified());
    }

    void OtherWindowsAreMadeOnceAndGoWithTheMainWindow()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        // Made only looks and creates nothing, whereas Get creates the window on the first call
        // and hands out the same one afterwards.
        QVERIFY(!form->Windows().Made<QDialog>());
        QDialog& dialog = form->Windows().Get<QDialog>();
        QCOMPARE(&form->Windows().Get<QDialog>(), &dialog);
        // The main window is the parent, and Qt deletes children with their parent. A reference
        // obtained from Get is therefore valid no longer than the form.
        QCOMPARE(dialog.parentWidget(), form.get());
        // QPointer turns null when its object is deleted, so the end of the dialog can be seen
        // without touching freed memory.
        QPointer<QDialog> watch(&dialog);
        form.reset();
        QVERIFY(watch.isNull());
    }

    // Commands of later versions say so; report and web items reach their
    // dispatcher with the clicked item.
    void OnThisDayDataFeedsTimelinesAndMenus()
    {
        QVERIFY(EnsureFolder(UserDataFolder()));
        // The digits after T give month, day and year: 07201969 is 20 July 1969. The second entry
        // has month 00 and is expected to be dropped, which leaves one fact.
        WriteBytes(UserDataFolder() / "otd.txt",
                   std::string(OnThisDayMarker) +
                       "\nT07201969 Moon landing.\nT00011900 No month.\n");
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        QVERIFY(form->State().OnThisDayAvailable);
        QVERIFY(form->ActionNamed("PersoninHistory1")->isEnabled());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The facts are there once the window has been shown, and closing it releases them again.
        // Code that holds this pointer must not use it after the close.
        QVERIFY(form->HistoricalFacts != nullptr);
        QCOMPARE(form->HistoricalFacts->size(), size_t{1});
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
        QVERIFY(form->HistoricalFacts == nullptr);
    }

    // The build tree's shipped otd.txt (what `make run` finds) enables the
    // history reports and feeds the timelines for a user with no data yet.
    void ShippedOnThisDayDataEnablesHistoryOnAFreshStart()
    {
        const fs::path shipped = fs::path(KESTRIN_SHIPPED_DATA_DIR) / "otd.txt";
        QVERIFY2(fs::is_regular_file(shipped), shipped.c_str());
        // Points the form at the shipped folder. The init of the next test clears the variable
        // again.
        qputenv("KESTRIN_DATA_DIR", KESTRIN_SHIPPED_DATA_DIR);
        // With no file of the user's own, the facts found below can only come from the shipped
        // folder.
        QVERIFY(!fs::exists(UserDataFolder() / "otd.txt"));
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        QVERIFY(form->State().FirstRun);
        QVERIFY(form->ActionNamed("PersoninHistory1")->isEnabled());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->HistoricalFacts != nullptr);
        // A loose lower limit, so that entries can be added to the shipped file or taken out
        // without changing the test.
        QVERIFY(form->HistoricalFacts->size() > 100);
        OnThisDayLists july;
        // Reads the same file by another route, for the single day 20 July, and expects at least
        // one event there.
        QCOMPARE(LoadOnThisDayForDay(shipped, 7, 20, july), OnThisDayRead::Read);
        QVERIFY(!july.Events.empty());
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->close());
    }

    void LaterCommandsSaySo()
    {
        Database db;
        Counters counters;
        auto form = Make(db, {}, counters);
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        // A report without its generator stays disabled and does nothing.
        form->Reports();
        ReportGeneratorRegistry& generators = form->Reports().Generators();
        // Copied by value, because removing the entry would leave a pointer into the registry
        // without its object. The copy also serves to put the generator back.
        const ReportGenerator privacy = *generators.Find(PrivacyReportId);
        generators.Unregister(PrivacyReportId);
        // Removing a generator is followed by this call, which brings the menu items in line with
        // the generators that remain.
        form->Reports().UpdateSenders();
        QVERIFY(!form->ActionNamed("PrivacyReport1")->isEnabled());
        // Qt ignores a trigger on a disabled action. Forcing it on lets the click reach the
        // dispatcher, which must cope with the missing generator by itself.
        form->ActionNamed("PrivacyReport1")->setEnabled(true);
        form->ActionNamed("PrivacyReport1")->trigger();
        generators.Register(PrivacyReportId, privacy);
        // A registered tool waits for a database.
        QVERIFY(!form->ActionNamed("ManageLiving1")->isEnabled());
        // Also covers the forced click above: it must pass without any message.
        QVERIFY(messages.Messages().empty());
    }

    void EmptyDatabaseMark()
    {
        // The mark is made by a static function, so no form or database is needed. Its pixmap must
        // have an alpha channel, and an empty text gives a null pixmap instead of a blank picture.
        const QPixmap mark = TKestrinForm::MakeEmptyDatabaseMark("Empty Database");
        QVERIFY(!mark.isNull());
        QVERIFY(mark.hasAlpha());
        QVERIFY(TKestrinForm::MakeEmptyDatabaseMark(QString()).isNull());
    }
};

KESTRIN_QTEST_MAIN(KestrinFormTest)
#include "kestrin_form_test.moc"
