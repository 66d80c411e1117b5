#pragma once

// A controller owns the commands of one menu area of the main window. It
// sees only its context (the open database, the window factory, the pages'
// host and the owner widget), connects its own items of the action table
// and keeps the windows its commands open. The main window makes its
// controllers in one list (kestrin_form_controllers.cpp); adding a menu area is
// adding a controller there.

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <set>

class QAction;
class QWidget;

namespace kestrin {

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

// Tells the user that a command (by its caption) is not available in this
// version yet.
void ShowNotYetAvailable(MessageSink& messages, const QString& command);

class CommandController : public QObject
{
    Q_OBJECT

  public:
    explicit CommandController(const CommandContext& context);

    // Connects the items this controller answers and adds each to wired; an
    // item wired already is left to its first owner.
    virtual void ConnectActions(const ActionTable& actions, std::set<QAction*>& wired) = 0;

  protected:
    // Each named item's trigger runs the command.
    void On(const ActionTable& actions, std::set<QAction*>& wired,
            std::initializer_list<const char*> names, std::function<void()> command);

    const CommandContext context;
};

} // namespace kestrin
