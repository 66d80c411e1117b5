#include "mainwindow/ui/command_controller.h"

#include "mainwindow/kestrin_form_logic.h"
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
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QString text = tr("\"%1\" is not available in this version of Kestrin yet.").arg(caption);
    messages.ShowMessageBox(text.toStdString(), MkInformation);
}

CommandController::CommandController(const CommandContext& context)
    : QObject(&context.Owner), context(context)
{
}

void CommandController::ConnectControls(const ActionTable& /*actions*/) {}

CommandTable CommandController::Commands()
{
    return {};
}

void CommandController::ConnectActions(const ActionTable& actions, std::set<QAction*>& wired)
{
    ConnectControls(actions);
    for (Command& command : Commands()) {
        QAction* action = actions(QString::fromStdString(command.Action));
        if (action == nullptr || !wired.insert(action).second)
            continue;
        Connect(context.Data, action, this, std::move(command.Run));
    }
}

CommandWiring ConnectCommands(const Database& database, const std::vector<CommandSet>& sets,
                              const ActionTable& actions)
{
    struct Claim
    {
        const Command* Item;
        QObject* Receiver;
        int Count;
    };
    std::map<std::string_view, Claim> claims;
    for (const CommandSet& set : sets) {
        for (const Command& command : set.Commands) {
            ++claims.try_emplace(command.Action, Claim{&command, set.Receiver, 0})
                  .first->second.Count;
        }
    }
    CommandWiring wiring;
    for (const auto& [name, claim] : claims) {
        const QString item = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        QAction* action = actions(item);
        if (claim.Count > 1) {
            wiring.Faults << QStringLiteral("%1: claimed %2 times").arg(item).arg(claim.Count);
        } else if (action == nullptr) {
            wiring.Faults << QStringLiteral("%1: no such item").arg(item);
        } else if ((claim.Item->Enabled == EnableRule::MenuRules) !=
                   IsMenuStateItem(claim.Item->Action)) {
            wiring.Faults
                << QStringLiteral("%1: enable rule differs from the menu rules").arg(item);
        } else {
            Connect(database, action, claim.Receiver, claim.Item->Run);
            wiring.Wired.insert(action);
            if (claim.Item->Window != nullptr)
                wiring.WaitingForWindows.push_back({action, claim.Item->Window});
        }
    }
    return wiring;
}

} // namespace kestrin
