// The "Web Pages" menu items of the main window: enabled with a database
// open, and each, answered as a user would, writes into the folder of the
// web settings.

#include "language/language_file.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "model/paths.h"
#include "support/format_checks.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"
#include "web/web_settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

using namespace kestrin;
namespace fs = std::filesystem;

class WebMenuItemsTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-web-menu"); }
    void cleanup()
    {
        qunsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(home_);
    }

    void everyItemWritesIntoTheFolder()
    {
        const fs::path out = home_ / "site";
        fs::create_directory(out);
        WebSettings settings = DefaultWebSettings();
        settings.OutDirectory = out.string();
        {
            ScriptedMessages quiet;
            QVERIFY(SaveWebSettings(settings, quiet));
        }

        Database db;
        RecordId ann = 0;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            ann = b.Woman("Ann", "Grey");
            b.Man("Bob", "Grey");
        }
        db.SetModified(false);
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, QuietHooks());
        form->show();
        db.SetCurrentPerson(ann);
        // Handed in after the window, which hands the database its own.
        ScriptedMessages messages;
        messages.DefaultAnswer = MrYes;
        const ServicesInUse use(db, messages);

        const struct
        {
            const char* Item;
            const char* Page;
        } cases[] = {
            {"WebCurrentPers1", "P1.htm"},         {"WebSelectedPers1", "P2.htm"},
            {"WebAllPeople1", "P2.htm"},           {"WebNamesIndex1", "Gind.htm"},
            {"WebEvidenceIndex1", "evidence.htm"}, {"WebAlbumsIndex1", "albums.htm"},
            {"StatisticsPage1", "statistics.htm"}, {"CompleteWebsite1", "surname.htm"},
        };
        for (const auto& c : cases) {
            for (const auto& entry : fs::directory_iterator(out))
                fs::remove_all(entry.path());
            QAction* item = form->ActionNamed(QLatin1String(c.Item));
            QVERIFY2(item != nullptr, c.Item);
            QVERIFY2(item->isEnabled(), c.Item);
            // The people picker: everybody chosen, then "Make Pages". It is
            // looked for until it shows: the command may handle events
            // before it opens the picker.
            QTimer picker;
            picker.setInterval(10);
            QObject::connect(&picker, &QTimer::timeout, [&picker] {
                QWidget* window = QApplication::activeModalWidget();
                if (window == nullptr || window->objectName() != "TPickListOfPeopleDlg")
                    return;
                picker.stop();
                if (auto* list = window->findChild<QAbstractItemView*>("PeopleListView"))
                    list->selectAll();
                if (auto* ok = window->findChild<QAbstractButton*>("OKBtn"))
                    ok->click();
            });
            picker.start();
            item->trigger();
            picker.stop();
            QVERIFY2(fs::exists(out / c.Page), c.Item);
            QVERIFY2(fs::exists(out / "nevra.css"), c.Item);
        }
    }

    // One database makes the same site through the Web Pages menu as
    // through kestrin-web, byte for byte, thumbnails included (the dates of
    // writing aside): with one settings file for both, and with no settings
    // at all (the menu then writes into the documents folder).
    void menuAndKestrinWebMakeTheSameSite()
    {
        const fs::path database = home_ / "sample.kvx";
        fs::copy_file(fs::path(KESTRIN_SOURCE_DIR_DEFAULT) / "examples" / "sample.kvx", database);
        fs::copy(fs::path(KESTRIN_SOURCE_DIR_DEFAULT) / "examples" / "pictures",
                 home_ / "pictures");
        // A language of the user's that names a page heading its own way.
        fs::create_directories(InstalledDataFolder());
        test::WriteWholeFile(InstalledDataFolder() / "de.lng",
                             "[~NevraLanguage]\r\nLanguageName=Deutsch\r\n\r\n"
                             "[CommonStrings]\r\nMsgStr.WEB_PER_DETAILS=Pers\xC3\xB6nliche "
                             "Daten\r\n");
        // Without settings first: the language the settings choose stays in
        // force in this process.
        for (const bool withSettings : {false, true}) {
            const fs::path byMenu = home_ / (withSettings ? "menu" : "documents");
            const fs::path byProgram = home_ / (withSettings ? "headless" : "headless-plain");
            fs::create_directories(byMenu);
            fs::create_directories(byProgram);
            fs::remove(SettingsFilePath());
            std::vector<std::string> command = {KESTRIN_WEB_PROGRAM};
            if (withSettings) {
                IniFile settings = OpenSettingsFile();
                // Surnames all upper case but one exception, as the program
                // shows them; pages ending in .html, with the optional files.
                settings.WriteInteger("MainForm", "SNFormat", 0);
                settings.WriteString("MainForm", "DispLanguage", "Deutsch");
                settings.WriteInteger("Exceptions", "Count", 1);
                settings.WriteString("Exceptions", "0", "BaKer");
                WebSettings web = DefaultWebSettings();
                web.OutDirectory = byMenu.string();
                web.Style.Options |= web_options::HtmlExtension | web_options::MakePeopleList |
                                     web_options::MakeGendex;
                WriteWebSettings(settings, web);
                QVERIFY(UpdateSettingsFile(settings));
                command.insert(command.end(), {"--settings", SettingsFilePath().string()});
            } else {
                qputenv("XDG_DOCUMENTS_DIR", QByteArray::fromStdString(byMenu.string()));
            }
            command.insert(command.end(), {database.string(), byProgram.string()});
            const test::ProgramResult headless = test::RunProgram(command);
            QCOMPARE(headless.ExitCode, 0);
            QVERIFY2(headless.Out.find(GetMsgStr("MSG_WEBNOHOMEPAGE")) != std::string::npos,
                     headless.Out.c_str());
            QVERIFY2(headless.Err.find("picture left out") == std::string::npos,
                     headless.Err.c_str());

            Database db;
            auto form =
                std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, QuietHooks());
            form->show();
            QVERIFY(form->OpenDatabaseFile(database));
            ScriptedMessages messages;
            messages.DefaultAnswer = MrYes;
            db.UseServices(Services(db.Services()).Use(messages));
            form->ActionNamed(QStringLiteral("CompleteWebsite1"))->trigger();
            const auto& shown = messages.Messages();
            QVERIFY(std::any_of(shown.begin(), shown.end(), [](const ScriptedMessages::Shown& box) {
                return box.Text.find(GetMsgStr("MSG_WEBNOHOMEPAGE")) != std::string::npos;
            }));

            const std::map<std::string, std::string> menuSite = SiteBytes(byMenu);
            const std::map<std::string, std::string> headlessSite = SiteBytes(byProgram);
            const std::string extension = withSettings ? ".html" : ".htm";
            QVERIFY(menuSite.count("P1" + extension) == 1);
            if (withSettings) {
                QVERIFY(menuSite.at("P1.html").find("SMITH") != std::string::npos);
                QVERIFY(menuSite.at("surname.html").find("BaKer") != std::string::npos);
                QVERIFY(menuSite.at("P1.html").find("Pers&#246;nliche Daten") != std::string::npos);
            }
            QVERIFY(std::count_if(menuSite.begin(), menuSite.end(), [](const auto& file) {
                        return file.first.ends_with(".jpg");
                    }) > 0);
            QCOMPARE(menuSite.size(), headlessSite.size());
            for (const auto& [name, bytes] : menuSite) {
                QVERIFY2(headlessSite.count(name) == 1, name.c_str());
                QVERIFY2(headlessSite.at(name) == bytes, name.c_str());
            }
            form.reset();
            ProcessLanguageFile({}, LanguageFileMode::Release);
        }
    }

  private:
    // Every file of a site by its path in the folder, its bytes; in pages
    // the dates of writing (this century's) are put aside, so that a run
    // across midnight compares too.
    static std::map<std::string, std::string> SiteBytes(const fs::path& folder)
    {
        static const std::regex writtenOn(R"(\b\d{1,2} [A-Z][a-z]+ 20\d\d\b)");
        std::map<std::string, std::string> site;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = fs::relative(entry.path(), folder).string();
            std::string bytes = test::ReadWholeFile(entry.path());
            if (name.ends_with(".htm") || name.ends_with(".html"))
                bytes = std::regex_replace(bytes, writtenOn, "(date)");
            site[name] = std::move(bytes);
        }
        return site;
    }

    fs::path home_;
};

KESTRIN_QTEST_MAIN(WebMenuItemsTest)
#include "web_menu_items_test.moc"
