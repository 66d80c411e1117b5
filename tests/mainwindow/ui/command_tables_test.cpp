// The controllers' tables of commands: one controller built on its context
// alone runs a command from its table, the wiring refuses an item claimed
// twice or unknown whatever the tables' order, the rows' enable rules set
// the menu items by the database and the page in front, and the main
// window's own tables wire without a fault.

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
#include <optional>
#include <utility>
#include <vector>

using namespace kestrin;

namespace {

// Actions made on demand by name, as the form's table would hand them out.
class FakeActions
{
  public:
    // The actions become children of the owner, which deletes them, so it has to outlive any use
    // of the pointers kept here.
    explicit FakeActions(QObject& owner) : owner_(owner) {}

    // The returned function refers to this object and must not outlive it. The missing names are
    // looked up on each call, so a name added later still takes effect.
    ActionTable Table()
    {
        return [this](const QString& name) -> QAction* {
            if (Missing.contains(name))
                return nullptr;
            // A new name puts a null pointer in the map, which is then filled through the
            // reference. Asking again returns the same action, so a test triggers the very item
            // that was wired.
            QAction*& action = made_[name];
            if (action == nullptr)
                action = new QAction(name, &owner_);
            return action;
        };
    }
    QAction* operator[](const QString& name) { return Table()(name); }

    // Names for which the table returns null, as if the form had no such item.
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
            // The block ends the edit scope before the database is used any further.
            EditScope scope(db);
            john = StoreBuilder(scope.Store()).Man("John", "Smith");
        }
        // The copy command takes no argument, so the person to copy has to be set beforehand.
        db.SetCurrentPerson(john);
        QWidget owner;
        const EditorOptions editorOptions;
        WindowFactory factory(&owner, db, editorOptions);
        RecordingPages pages;
        const KestrinFormState options;
        EditDatabaseCommands commands({db, factory, pages, owner}, options);
        FakeActions actions(owner);
        commands.ConnectControls(actions.Table());
        // Both calls get their table from the same fake actions, so the controller and the wiring
        // see the same objects.
        const CommandWiring wiring =
            ConnectCommands(db, {{&commands, commands.Commands()}}, actions.Table());
        QCOMPARE(wiring.Faults, QStringList());
        QVERIFY(wiring.Wired.count(actions["PastePersonFromClip"]));

        // Copy and paste make a second John, brought up on his page.
        actions["CopyPersonToClip"]->trigger();
        actions["PastePersonFromClip"]->trigger();
        QCOMPARE(db.Store().People.size(), size_t(2));
        // The page brought up must be a new person's: 0 would mean that none was shown, and John's
        // own id that the original was.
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
        // The handlers in the cases hold this counter by reference, so it is declared outside the
        // loops and set back to 0 in each round.
        int runs = 0;
        const auto count = [&runs] { ++runs; };
        // Claims are counted over all tables together, whether they come from one table or two,
        // and a different enable rule doesn't make a second claim acceptable.
        const Case cases[] = {
            {"one item in two tables",
             {{{"Find1", EnableRule::NeedsPeople, count}},
              {{"Find1", EnableRule::NeedsPeople, count}}},
             {"Find1: claimed 2 times"}},
            {"one item twice in a table",
             {{{"About1", EnableRule::Own, count}, {"About1", EnableRule::Own, count}}},
             {"About1: claimed 2 times"}},
            {"an item the form lacks",
             {{{"Gone1", EnableRule::Own, count}}},
             {"Gone1: no such item"}},
            {"one item twice with different rules",
             {{{"FileSaveAs1", EnableRule::Own, count}},
              {{"FileSaveAs1", EnableRule::NeedsPeople, count}}},
             {"FileSaveAs1: claimed 2 times"}},
            {"one page button in two tables",
             {{PageButton("N_NewSpeedButton", count)}, {PageButton("N_NewSpeedButton", count)}},
             {"N_NewSpeedButton: claimed 2 times"}},
        };
        for (const Case& c : cases) {
            // Running each case in both orders rules out a result where the first or last table
            // wins. A case with one table is the same both ways.
            for (const bool reversed : {false, true}) {
                const QString label =
                    QStringLiteral("%1%2").arg(c.Name, reversed ? " (reversed)" : "");
                // A new owner and new actions in each round keep handlers wired in an earlier
                // round from being counted.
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
                // No claimant may get a disputed item, not even the first. The fakes create
                // actions on demand, so these names can be triggered in cases that don't use them.
                // "Gone1" is left out because its action is null.
                for (const char* name : {"Find1", "About1", "FileSaveAs1"})
                    actions[name]->trigger();
                QVERIFY2(runs == 0, qPrintable(label));
                actions["Preferences1"]->trigger();
                // Exactly one run shows that the sound item was wired once and that the faults
                // beside it didn't stop the wiring.
                QVERIFY2(runs == 1, qPrintable(label));
            }
        }
    }

    // The rows' enable rules as the main window applies them: by whether the
    // database holds people and families, the page in front and on-this-day
    // data; an item a rule leaves alone is not in the result.
    void rowsRuleTheMenuItems()
    {
        // The form and the database live in the inner block, so they are destroyed before their
        // home folder is removed.
        const auto home = UseTempHome("kestrin-menu-rules");
        {
            Database db;
            TKestrinForm form(db, {}, QuietHooks());
            // Applies each row's rule to made-up input without touching the real menu. An item
            // whose rule gives no answer gets no entry, which keeps "left alone" apart from
            // "disabled".
            const auto states = [&form](const MenuStateInput& input) {
                std::map<const QAction*, bool> result;
                for (const RuledItem& item : form.RuledItems()) {
                    if (const std::optional<bool> enabled = item.Rule.Enabled(input))
                        result.emplace(item.Action, *enabled);
                }
                return result;
            };

            // Items whose state depends on the page; -1 means left as it was.
            struct PageCase
            {
                const char* Name;
                // The values are, in order, whether there are people, whether there are families,
                // the tag of the page in front, and whether there is on-this-day data.
                MenuStateInput Input;
                // The items named here are the ones compared; others in the result are not looked
                // at. For example, without families CopyText2Clip turns from 1 to 0 on the family
                // page while OrderChildren stays 1.
                std::map<QString, int> Expected;
            };
            const PageCase cases[] = {
                {"person page",
                 {true, true, PersonPageTag, false},
                 {{"PS_Current", 1},
                  {"FGS_Current", 0},
                  {"PersonalSummary1", 1},
                  {"FamilyGroupSheet1", 1},
                  {"ListofRelatives1", 1},
                  {"DescendantChart1", 1},
                  {"ProgenyChart1", 1},
                  {"AhnentafelChart1", 1},
                  {"CopyPersonToClip", 1},
                  {"CopyText2Clip", 1},
                  {"OrderChildren", 0},
                  {"MenuSetHomePerson", 1},
                  {"Pedigree1", 1},
                  {"PersonalPages1", 1},
                  {"WebCurrentPers1", 1},
                  {"PersoninHistory1", 0}}},
                {"family page",
                 {true, true, FamilyPageTag, true},
                 {{"PS_Current", 0},
                  {"FGS_Current", 1},
                  {"PersonalSummary1", 1},
                  {"FamilyGroupSheet1", 1},
                  {"ListofRelatives1", 0},
                  {"DescendantChart1", 0},
                  {"ProgenyChart1", 0},
                  {"AhnentafelChart1", 0},
                  {"CopyPersonToClip", 0},
                  {"CopyText2Clip", 1},
                  {"OrderChildren", 1},
                  {"MenuSetHomePerson", 0},
                  {"Pedigree1", 0},
                  {"PersonalPages1", 1},
                  {"WebCurrentPers1", 0},
                  {"PersoninHistory1", 1}}},
                {"family page without families",
                 {true, false, FamilyPageTag, false},
                 {{"CopyText2Clip", 0}, {"OrderChildren", 1}}},
                {"neither page",
                 {true, true, 0, false},
                 {{"PS_Current", -1},
                  {"FGS_Current", -1},
                  {"PersonalSummary1", 0},
                  {"FamilyGroupSheet1", 0},
                  {"ListofRelatives1", 0},
                  {"CopyPersonToClip", 0},
                  {"CopyText2Clip", 0},
                  {"OrderChildren", 0},
                  {"MenuSetHomePerson", 0},
                  {"Pedigree1", -1},
                  {"PersonalPages1", 0},
                  {"WebCurrentPers1", -1},
                  {"Reports1", 1},
                  {"Listof1", 1}}},
            };
            for (const PageCase& c : cases) {
                const std::map<const QAction*, bool> result = states(c.Input);
                for (const auto& [name, expected] : c.Expected) {
                    const QString label = QStringLiteral("%1: %2").arg(c.Name, name);
                    const auto found = result.find(form.ActionNamed(name));
                    if (expected < 0) {
                        // The item must be absent from the result; an entry of false would mean
                        // that the rule disabled it.
                        QVERIFY2(found == result.end(), qPrintable(label));
                    } else {
                        QVERIFY2(found != result.end(), qPrintable(label));
                        QVERIFY2(found->second == (expected == 1), qPrintable(label));
                    }
                }
            }

            // An empty database only disables, whatever the page; the report
            // items inside the Reports menu are left as they were.
            for (const int tag : {0, PersonPageTag, FamilyPageTag}) {
                // People are the one thing set to missing, while families and on-this-day data are
                // reported as present. The disabling therefore comes from the lack of people
                // alone.
                const std::map<const QAction*, bool> result = states({false, true, tag, true});
                // The count is the same for all three page tags. A new row that is disabled on an
                // empty database changes it, so this number has to be changed along with the
                // tables.
                QCOMPARE(result.size(), size_t(22));
                for (const auto& [action, enabled] : result)
                    QVERIFY2(!enabled, qPrintable(action->objectName()));
                // These two depend on the page or on the on-this-day data when there are people.
                // Without people their rules give no answer, even though that data is reported
                // here.
                QCOMPARE(result.count(form.ActionNamed("PS_Current")), size_t(0));
                QCOMPARE(result.count(form.ActionNamed("PersoninHistory1")), size_t(0));
            }
        }
        std::filesystem::remove_all(home);
    }

    void mainWindowTablesWireWithoutFault()
    {
        const auto home = UseTempHome("kestrin-command-tables");
        {
            Database db;
            TKestrinForm form(db, {}, QuietHooks());
            // The faults are read straight after construction, before any window is shown or menu
            // updated.
            QCOMPARE(form.CommandTableFaults(), QStringList());

            // An item waits, disabled, for the window its command opens; once
            // the window is there, its row's enable rule still decides
            // (Find on an empty database).
            const auto enabled = [&form](const char* name) {
                return form.ActionNamed(QLatin1String(name))->isEnabled();
            };
            // Emptying the slot stands for a window that can't be opened yet, and the old value is
            // kept so that it can be put back below. UpdateMenuState runs after each change, so
            // that the items are judged by the slot as it then is.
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
