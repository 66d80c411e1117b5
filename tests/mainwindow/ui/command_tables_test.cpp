// The controllers' tables of commands: one controller built on its context
// alone runs a command from its table, the wiring refuses an item claimed
// twice, unknown or ruled against the menu rules whatever the tables'
// order, and the main window's own tables wire without a fault.

#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/edit_database_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/ui/recording_pages.h"

#include <QAction>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

using namespace kestrin;

namespace {

// Actions made on demand by name, as the form's table would hand them out.
class FakeActions
{
  public:
    explicit FakeActions(QObject& owner) : owner_(owner) {}

    ActionTable Table()
    {
        return [this](const QString& name) -> QAction* {
            if (Missing.contains(name))
                return nullptr;
            QAction*& action = made_[name];
            if (action == nullptr)
                action = new QAction(name, &owner_);
            return action;
        };
    }
    QAction* operator[](const QString& name) { return Table()(name); }

    QStringList Missing;

  private:
    QObject& owner_;
    std::map<QString, QAction*> made_;
};

} // namespace

class CommandTablesTest : public QObject
{
    Q_OBJECT

  private slots:
    void oneControllerRunsItsCommandsOnAFakeContext()
    {
        Database db;
        RecordId john = 0;
        {
            EditScope scope(db);
            john = StoreBuilder(scope.Store()).Man("John", "Smith");
        }
        db.SetCurrentPerson(john);
        QWidget owner;
        const EditorOptions editorOptions;
        WindowFactory factory(&owner, db, editorOptions);
        RecordingPages pages;
        const KestrinFormState options;
        EditDatabaseCommands commands({db, factory, pages, owner}, options);
        FakeActions actions(owner);
        commands.ConnectControls(actions.Table());
        const CommandWiring wiring =
            ConnectCommands(db, {{&commands, commands.Commands()}}, actions.Table());
        QCOMPARE(wiring.Faults, QStringList());
        QVERIFY(wiring.Wired.count(actions["PastePersonFromClip"]));

        // Copy and paste make a second John, brought up on his page.
        actions["CopyPersonToClip"]->trigger();
        actions["PastePersonFromClip"]->trigger();
        QCOMPARE(db.Store().People.size(), size_t(2));
        QVERIFY(pages.BroughtUp != 0 && pages.BroughtUp != john);
        const GenPerson* pasted = FindPersonById(db.Store().People, pages.BroughtUp);
        QVERIFY(pasted != nullptr);
        QCOMPARE(pages.Commits, 2);
    }

    void faultyItemsGoToNoCommand()
    {
        struct Case
        {
            const char* Name;
            std::vector<std::vector<Command>> Tables; // filled with counting handlers
            QStringList Faults;
        };
        int runs = 0;
        const auto count = [&runs] { ++runs; };
        const Case cases[] = {
            {"one item in two tables",
             {{{"Find1", EnableRule::MenuRules, count}}, {{"Find1", EnableRule::MenuRules, count}}},
             {"Find1: claimed 2 times"}},
            {"one item twice in a table",
             {{{"About1", EnableRule::Own, count}, {"About1", EnableRule::Own, count}}},
             {"About1: claimed 2 times"}},
            {"an item the form lacks",
             {{{"Gone1", EnableRule::Own, count}}},
             {"Gone1: no such item"}},
            {"ruled by the menu rules, declared its own",
             {{{"FileSaveAs1", EnableRule::Own, count}}},
             {"FileSaveAs1: enable rule differs from the menu rules"}},
            {"declared ruled, unknown to the menu rules",
             {{{"About1", EnableRule::MenuRules, count}}},
             {"About1: enable rule differs from the menu rules"}},
        };
        for (const Case& c : cases) {
            for (const bool reversed : {false, true}) {
                const QString label =
                    QStringLiteral("%1%2").arg(c.Name, reversed ? " (reversed)" : "");
                QObject owner;
                const Database db;
                FakeActions actions(owner);
                actions.Missing << "Gone1";
                std::vector<CommandSet> sets;
                for (const auto& table : c.Tables)
                    sets.push_back({&owner, table});
                if (reversed)
                    std::reverse(sets.begin(), sets.end());
                // A sound item beside the faulty ones is wired all the same.
                sets.push_back({&owner, {{"Preferences1", EnableRule::Own, count}}});
                const CommandWiring wiring = ConnectCommands(db, sets, actions.Table());
                QVERIFY2(wiring.Faults == c.Faults, qPrintable(label));
                runs = 0;
                for (const char* name : {"Find1", "About1", "FileSaveAs1"})
                    actions[name]->trigger();
                QVERIFY2(runs == 0, qPrintable(label));
                actions["Preferences1"]->trigger();
                QVERIFY2(runs == 1, qPrintable(label));
            }
        }
    }

    void mainWindowTablesWireWithoutFault()
    {
        const auto home = UseTempHome("kestrin-command-tables");
        {
            Database db;
            TKestrinForm form(db, {}, QuietHooks());
            QCOMPARE(form.CommandTableFaults(), QStringList());

            // An item waits, disabled, for the window its command opens; once
            // the window is there, the menu rules still decide what they rule
            // (Find on an empty database).
            const auto enabled = [&form](const char* name) {
                return form.ActionNamed(QLatin1String(name))->isEnabled();
            };
            const auto search = std::exchange(form.CommandWindowSlots.Search, nullptr);
            form.UpdateMenuState();
            QVERIFY(!enabled("SearchToolButton"));
            QVERIFY(!enabled("Find1"));
            form.CommandWindowSlots.Search = search;
            form.UpdateMenuState();
            QVERIFY(enabled("SearchToolButton"));
            QVERIFY(!enabled("Find1"));
        }
        std::filesystem::remove_all(home);
    }
};

KESTRIN_QTEST_MAIN(CommandTablesTest)
#include "command_tables_test.moc"
