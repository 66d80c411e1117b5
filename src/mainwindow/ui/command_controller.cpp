/*
 * Joins the controllers' command tables to the main window's menu items, tool buttons and page
 * buttons. ConnectCommands first counts how often each name is claimed and then wires the names
 * claimed once, so the order of the tables cannot decide who wins. Its result tells the form which
 * items are wired, which follow an enable rule and which wait for a window. The base class
 * supplies empty defaults, so a controller overrides just what it needs.
 */
#include "mainwindow/ui/command_controller.h"

#include "mainwindow/ui/page_host.h"
#include "model/command_result.h"
#include "model/database.h"
#include "model/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QWidget>

#include <map>
#include <string_view>

namespace kestrin {

namespace {

// Runs the command of a menu item. A command that runs out of memory has
// changed nothing by the time it unwinds to here: the user is told, and the
// program goes on. The database's messages are looked up when the command
// runs: they may be handed in after the wiring.
void Connect(const Database& database, QAction* action, QObject* receiver,
             std::function<void()> command)
{
    // The receiver is the connection's context object: when it is destroyed, Qt drops the
    // connection and the command can no longer run.
    QObject::connect(
        action, &QAction::triggered, receiver,
        [&database, command = std::move(command)] { RunCatchingOutOfMemory(database, command); });
}

} // namespace

void ShowNotYetAvailable(MessageSink& messages, const QString& command)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("kestrin::TKestrinForm", text);
    };
    QString caption = command.isEmpty() ? tr("This command") : command;
    // Removes an ampersand that no other one follows. "&Open" becomes "Open", and "A && B" loses
    // its second ampersand and becomes "A & B".
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QString text = tr("\"%1\" is not available in this version of Kestrin yet.").arg(caption);
    messages.ShowMessageBox(text.toStdString(), MkInformation);
}

// The owner widget becomes the QObject parent and deletes the controller. The context is copied,
// but its members are references, so what they name must outlive the controller.
CommandController::CommandController(const CommandContext& context)
    : QObject(&context.Owner), context(context)
{
}

void CommandController::ConnectControls(const ActionTable& /*actions*/) {}

CommandTable CommandController::Commands()
{
    return {};
}

CommandWiring ConnectCommands(const Database& database, const std::vector<CommandSet>& sets,
                              const ActionTable& actions, PageHost* pages)
{
    struct Claim
    {
        const Command* Item;
        QObject* Receiver;
        int Count;
    };
    // The keys are views into the Action strings of sets, so sets must stay unchanged while the
    // map is used. The map also puts the faults in name order.
    std::map<std::string_view, Claim> claims;
    for (const CommandSet& set : sets) {
        for (const Command& command : set.Commands) {
            // try_emplace keeps the first claim and leaves it alone on later ones, while the count
            // goes up each time. A name found in two tables ends with 2 and becomes a fault below.
            ++claims.try_emplace(command.Action, Claim{&command, set.Receiver, 0})
                  .first->second.Count;
        }
    }
    CommandWiring wiring;
    for (const auto& [name, claim] : claims) {
        const QString item = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        const bool onPage = claim.Item->OnPage;
        QAction* action = onPage ? nullptr : actions(item);
        if (claim.Count > 1) {
            wiring.Faults << QStringLiteral("%1: claimed %2 times").arg(item).arg(claim.Count);
        } else if (onPage) {
            // Without a page host the button is passed over and no fault is noted.
            if (pages != nullptr)
                pages->OnPageButton(claim.Item->Action.c_str(), claim.Receiver, claim.Item->Run);
        } else if (action == nullptr) {
            wiring.Faults << QStringLiteral("%1: no such item").arg(item);
        } else {
            const Command& command = *claim.Item;
            if (command.Run) {
                Connect(database, action, claim.Receiver, command.Run);
                wiring.Wired.insert(action);
            }
            if (command.Enabled != EnableRule::Own)
                wiring.Ruled.push_back({action, command.Enabled});
            if (command.Window != nullptr) {
                // The rule is tried on a default menu state: a value means that the rule decides
                // there, no value that it leaves the item alone.
                const bool ruled = command.Enabled.Enabled(MenuStateInput{}).has_value();
                wiring.WaitingForWindows.push_back({action, command.Window, ruled});
            }
        }
    }
    return wiring;
}

} // namespace kestrin
