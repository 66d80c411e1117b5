#pragma once

// A controller owns the commands of one menu area of the main window. It
// sees only its context (the open database, the window factory, the pages'
// host and the owner widget) and declares its menu items, tool buttons,
// submenus and page buttons in one table: each item's name, the rule that
// enables it, the handler it runs and the window it waits for. The main
// window makes its controllers in one list (kestrin_form_controllers.cpp)
// and wires every table at once; adding a menu area is adding a controller
// there, adding a command is adding a row.

#include "mainwindow/kestrin_form_logic.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace kestrin {

struct CommandWindows;
class Database;
class MessageSink;
class PageHost;
class WindowFactory;

struct CommandContext
{
    Database& Data;
    WindowFactory& Windows;
    PageHost& Pages;
    QWidget& Owner;
};

// The main window's menu items and tool buttons by object name; null for
// a name that is not there.
using ActionTable = std::function<QAction*(const QString& name)>;

// Whether the window a command opens is registered yet.
using WindowCheck = bool (*)(const CommandWindows& windows);

// The check of one window of CommandWindows: Registered<&CommandWindows::Search>.
template <auto Window> bool Registered(const CommandWindows& windows)
{
    return static_cast<bool>(windows.*Window);
}

// One menu item or tool button, the rule that enables it and the command it
// runs. A submenu has a rule and no command.
struct Command
{
    std::string Action;
    EnableRule Enabled;
    std::function<void()> Run;
    // The item stays disabled until this window is registered; null for a
    // command that opens none of CommandWindows.
    WindowCheck Window = nullptr;
    // A button of the person or family page, which the page enables, rather
    // than an item of the action table.
    bool OnPage = false;
};

using CommandTable = std::vector<Command>;

// The row of a submenu: its enable rule and no command.
inline Command Submenu(std::string name, EnableRule rule)
{
    return {std::move(name), rule, {}};
}

// The row of a button on the person or family page.
inline Command PageButton(std::string name, std::function<void()> run)
{
    return {std::move(name), EnableRule::Own, std::move(run), nullptr, true};
}

// Tells the user that a command (by its caption) is not available in this
// version yet.
void ShowNotYetAvailable(MessageSink& messages, const QString& command);

class CommandController : public QObject
{
    Q_OBJECT

  public:
    explicit CommandController(const CommandContext& context);

    // Connects what the table does not hold (lists, pop-up menus, tabs) and
    // keeps the action table where later commands look items up. Runs
    // before Commands().
    virtual void ConnectControls(const ActionTable& actions);
    // The items and page buttons this controller answers, one line each.
    virtual CommandTable Commands();

  protected:
    // A table's handler: the member function of this controller.
    template <class Controller> std::function<void()> Run(void (Controller::*handler)())
    {
        return [this, handler] { (static_cast<Controller*>(this)->*handler)(); };
    }

    const CommandContext context;
};

// One table and the object its commands live with.
struct CommandSet
{
    QObject* Receiver;
    CommandTable Commands;
};

// A wired item that waits for its window.
struct WindowWait
{
    QAction* Action;
    WindowCheck Registered;
    // Its enable rule sets it on an empty database: the rule, not the
    // window, turns it on again.
    bool Ruled = false;
};

// An item whose enable rule the form applies whenever the database changes
// or another page comes to the front.
struct RuledItem
{
    QAction* Action;
    EnableRule Rule;
};

struct CommandWiring
{
    // The items connected to their command.
    std::set<QAction*> Wired;
    std::vector<WindowWait> WaitingForWindows;
    std::vector<RuledItem> Ruled;
    // One line for each item that is claimed more than once or is not in
    // the action table; such an item is connected to nothing.
    QStringList Faults;
};

// Connects every item of the tables to its command, and every page button
// through pages (none without). No table comes first: an item two tables claim is a fault,
// whatever their order. A command that runs out of memory is told through
// the database's messages.
CommandWiring ConnectCommands(const Database& database, const std::vector<CommandSet>& sets,
                              const ActionTable& actions, PageHost* pages = nullptr);

} // namespace kestrin
