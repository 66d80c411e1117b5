// The registry of windows: every window class of the sources is listed, each
// listed window says when it is made, and the language reaches windows that
// are made as locals.

#include "dialogs/ui/date_calc_dlg.h"
#include "mainwindow/ui/window_registry.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "support/qtest_registry.h"
#include "support/test_helpers.h"
#include "text/ui/form_sections.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

fs::path SourceFolder()
{
    // The environment variable wins over the compiled-in default, so one test binary can be
    // pointed at another source tree; "src" is appended in both cases.
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) / "src";
}

std::set<std::string> RegisteredNames()
{
    // A set gives the header scan a lookup by name; two entries with the same class name would
    // collapse into one here, so duplicates in the registry go unnoticed.
    std::set<std::string> names;
    for (const RegisteredWindow& window : RegisteredWindows())
        names.insert(window.ClassName);
    return names;
}

} // namespace

class WindowRegistryTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

  private slots:
    // Qt Test runs init and cleanup around each test slot, so every test starts with its own home
    // folder.
    void init() { home_ = UseTempHome("kestrin-registry"); }
    void cleanup()
    {
        // The handlers installed below capture locals of the test by reference, so the handler is
        // emptied before the next test can make a window.
        SetWindowMadeHandler({});
        fs::remove_all(home_);
    }

    void everyWindowClassOfTheSourcesIsRegistered()
    {
        // Bases that are never made on their own, and the main window's pages.
        const std::set<std::string> notWindows = {
            "FamilyPage",   "PersonPage",      "PickListDialog",  "PickListOf",
            "RecordEditor", "RelativeBrowser", "TEvidencePickDlg"};
        // Only direct bases named here make a class count as a window. A new intermediate base has
        // to be added, or classes derived from it are passed over silently.
        const std::set<std::string> windowBases = {
            "QDialog",    "QWidget",      "QMainWindow",     "PickListDialog",
            "PickListOf", "RecordEditor", "RelativeBrowser", "TEvidencePickDlg"};
        // Group 1 is the class and group 2 its first public base: "class Foo final : public
        // PickListOf<Bar>" gives Foo and PickListOf, since \w+ stops at the angle bracket. The
        // anchor leaves out indented classes, and the base must stand on the same line as the
        // class name.
        const std::regex declaration(R"(^class\s+(\w+)(?:\s+final)?\s*:\s*public\s+(\w+))");
        const std::set<std::string> registered = RegisteredNames();
        int found = 0;
        for (const auto& entry : fs::recursive_directory_iterator(SourceFolder())) {
            const fs::path& path = entry.path();
            // Only headers lying directly in a folder named "ui" are read, at whatever depth that
            // folder is.
            if (path.extension() != ".h" || path.parent_path().filename() != "ui")
                continue;
            std::ifstream in(path);
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (!std::regex_search(line, match, declaration) ||
                    windowBases.count(match[2].str()) == 0 || notWindows.count(match[1].str()))
                    continue;
                ++found;
                QVERIFY2(registered.count(match[1].str()) != 0,
                         (match[1].str() + " in " + path.filename().string()).c_str());
            }
        }
        // Without this, a scan that matched nothing, say after a change of layout or declaration
        // style, would pass without checking a single class.
        QVERIFY(found > 0);
    }

    // With KESTRIN_SCREENSHOTS naming a folder (scripts/screenshots), a
    // picture of every window at its default size is written there too.
    void everyRegisteredWindowSaysWhenItIsMade()
    {
        Database db;
        QWidget owner;
        const EditorOptions editorOptions;
        WindowFactory factory(&owner, db, editorOptions);
        std::set<const QWidget*> told;
        // Set before the loop, because a window that announces itself while being made would
        // otherwise be missed. Windows are recorded by address and compared with what Make
        // returns.
        SetWindowMadeHandler([&told](QWidget& window) { told.insert(&window); });
        const QString pictures = qEnvironmentVariable("KESTRIN_SCREENSHOTS");
        if (!pictures.isEmpty())
            InstallScreenKeeper(*qApp);
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            QWidget& window = registered.Make(factory);
            // An entry may hand back the owner itself, which was made above before the handler was
            // set and so can't be in the told set.
            if (&window == &owner)
                continue;
            QVERIFY2(told.count(&window) != 0, registered.ClassName);
            if (!pictures.isEmpty()) {
                // Shown as the program shows it, at its default size.
                window.show();
                // Lets pending layout and paint events run before the picture is grabbed.
                QCoreApplication::processEvents();
                window.grab().save(pictures + "/" + registered.ClassName + ".png");
                window.hide();
            }
        }
        factory.CloseAll();
    }

    // A window made as a local by a command shows the language in use.
    void aLocalWindowIsTranslatedWhenMade()
    {
        IniFile file;
        file.LoadFromText("[DateCalcDlg]\n"
                          "DateCalcDlg.Caption=Rechner\n"
                          "DateCalcDlg.StartDateGroupBox.Caption=&Anfang\n");
        // Must come before the dialog is constructed: the test never applies the language itself,
        // so the translated texts can only arrive through this handler.
        SetWindowMadeHandler([&file](QWidget& window) {
            ProcessFormSection(file, LanguageFileMode::Apply, window);
        });
        const Services services;
        const EditorOptions editorOptions;
        TDateCalcDlg calculator(false, services, editorOptions, nullptr);
        QCOMPARE(calculator.windowTitle(), QString("Rechner"));
        auto* start = calculator.findChild<QWidget*>("StartDateGroupBox");
        QVERIFY(start != nullptr);
        // The title is read as a property because the child was looked up as a plain QWidget. The
        // ampersand marks the shortcut key and stays in the stored text.
        QCOMPARE(start->property("title").toString(), QString("&Anfang"));
    }
};

KESTRIN_QTEST_MAIN(WindowRegistryTest)
#include "window_registry_test.moc"
