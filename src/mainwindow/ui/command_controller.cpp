#include "mainwindow/ui/command_controller.h"

#include <QAction>
#include <QWidget>

namespace kestrin {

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
        connect(action, &QAction::triggered, this, command);
        wired.insert(action);
    }
}

} // namespace kestrin
