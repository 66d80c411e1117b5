// The "Web Pages" menu items of the main window: enabled with a database
// open, and each, answered as a user would, writes into the folder of the
// web settings.

#include "mainwindow/ui/kestrin_form.h"
#include "model/database.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "web/web_settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

class WebMenuItemsTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-web-menu"); }
    void cleanup() { fs::remove_all(home_); }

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
        // Made after the window, which installs its own message boxes.
        ScriptedMessages messages;
        messages.DefaultAnswer = MrYes;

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

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(WebMenuItemsTest)
#include "web_menu_items_test.moc"
