#include "mainwindow/ui/command_controller.h"

#include "model/command_result.h"
#include "model/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QWidget>

namespace kestrin {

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

void CommandController::On(const ActionTable& actions, std::set<QAction*>& wired,
                           std::initializer_list<const char*> names, std::function<void()> command)
{
    for (const char* name : names) {
        QAction* action = actions(QLatin1String(name));
        if (action == nullptr || wired.count(action) != 0)
            continue;
        // A command that runs out of memory has changed nothing by the time
        // it unwinds to here: the user is told, and the program goes on.
        connect(action, &QAction::triggered, this, [command] { RunCatchingOutOfMemory(command); });
        wired.insert(action);
    }
}

} // namespace kestrin
