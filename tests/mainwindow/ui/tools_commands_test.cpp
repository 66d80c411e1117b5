// The Tools commands through their context alone: a database, a window
// factory, a stand-in page host and an owner widget, with no main window.

#include "mainwindow/command_windows.h"
#include "mainwindow/person_page_view.h"
#include "mainwindow/ui/tools_commands.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/ui/recording_pages.h"

#include <QAction>
#include <QWidget>
#include <QtTest>

#include <map>

using namespace kestrin;

class ToolsCommandsTest : public QObject
{
    Q_OBJECT

  private slots:
    void commandsFollowUpThroughTheirContext()
    {
        Database db;
        RecordId john = 0;
        RecordId mary = 0;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            john = b.Man("John", "Smith");
            mary = b.Woman("Mary", "Jones");
        }
        db.SetCurrentPerson(mary);
        QWidget owner;
        const EditorOptions editorOptions;
        WindowFactory factory(&owner, db, editorOptions);
        RecordingPages pages;
        CommandWindows windows;
        const GenPerson* found = FindPersonById(db.Store().People, john);
        windows.Search = [&] { return RecordChoice{true, {PersonRecord, found}}; };
        // After a merge the person shown before comes back while stored.
        windows.MergePeople = [&] { db.SetCurrentPerson(0); };
        windows.AttachmentLocator = [] {};
        bool replaced = false;

        ToolsCommands tools({db, factory, pages, owner}, windows, {});
        std::map<QString, QAction*> table;
        for (const char* name :
             {"Find1", "SearchToolButton", "MergePeople1", "AttachmentLocator1", "Replace1"})
            table[name] = new QAction(QString::fromLatin1(name), &owner);
        // Search's tool button is taken by another area: neither gets it.
        const CommandWiring wiring = ConnectCommands(
            db, {{&tools, tools.Commands()}, {&owner, {{"SearchToolButton", EnableRule::Own, {}}}}},
            [&](const QString& name) { return table.count(name) ? table[name] : nullptr; });
        QCOMPARE(wiring.Wired.size(), size_t(4));
        QVERIFY(!wiring.Wired.count(table["SearchToolButton"]));

        table["Find1"]->trigger();
        QCOMPARE(pages.Shown, (RecordRef{PersonRecord, found}));

        table["MergePeople1"]->trigger();
        QCOMPARE(pages.Commits, 1);
        QCOMPARE(pages.Reshows, 1);
        QCOMPARE(db.CurrentPersonId(), mary);

        table["AttachmentLocator1"]->trigger();
        QCOMPARE(pages.Reshows, 2);
        // A command without its window does nothing.
        table["Replace1"]->trigger();
        QCOMPARE(pages.Reshows, 2);
        QCOMPARE(pages.Commits, 1);

        // Replace commits the pages first and shows them again only when
        // something was replaced.
        windows.Replace = [&] { return replaced; };
        table["Replace1"]->trigger();
        QCOMPARE(pages.Commits, 2);
        QCOMPARE(pages.Reshows, 2);
        replaced = true;
        table["Replace1"]->trigger();
        QCOMPARE(pages.Commits, 3);
        QCOMPARE(pages.Reshows, 3);
    }
};

KESTRIN_QTEST_MAIN(ToolsCommandsTest)
#include "tools_commands_test.moc"
