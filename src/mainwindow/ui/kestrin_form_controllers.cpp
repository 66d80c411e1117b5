// The controllers of the main window's menu areas. A new menu area is one
// more controller made here; it connects its own items, so the form needs
// no handler of its commands.

#include "mainwindow/ui/attachment_commands.h"
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/edit_database_commands.h"
#include "mainwindow/ui/exchange_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/list_commands.h"
#include "mainwindow/ui/preferences_commands.h"
#include "mainwindow/ui/report_commands.h"
#include "mainwindow/ui/tools_commands.h"

namespace kestrin {

void TKestrinForm::RegisterControllers(std::set<QAction*>& wired)
{
    const CommandContext context{database_, *windows_, *this, *this};
    tools_ = new ToolsCommands(context, CommandWindowSlots,
                               [this] { return hooks_.IsStripped && hooks_.IsStripped(); });
    lists_ = new ListCommands(context, CommandWindowSlots);
    editDatabase_ = new EditDatabaseCommands(context, state_);
    exchange_ = new ExchangeCommands(context, state_);
    preferences_ = new PreferencesCommands(
        context, state_,
        [this](bool changed) {
            if (changed) {
                ApplyOptions();
                BuildToolsMenu();
                UpdateMenuState();
            }
            ApplyShowTooltips();
        },
        [this] {
            if (hooks_.ShowAbout)
                hooks_.ShowAbout(this);
        });
    browsers_ = new BrowserCommands(context);
    attachments_ = new AttachmentCommands(context, state_, CommandWindowSlots,
                                          [this] { tools_->MultipleAttachments1Click(); });
    reports_ = new ReportCommands(context, CommandWindowSlots, [this] {
        return HistoricalFacts ? ReportCommands::HistoricalEvents(*HistoricalFacts)
                               : ReportCommands::HistoricalEvents();
    });
    controllers_ = {tools_,       lists_,    editDatabase_, exchange_,
                    preferences_, browsers_, attachments_,  reports_};
    const ActionTable actions = [this](const QString& name) { return ActionNamed(name); };
    for (CommandController* controller : controllers_)
        controller->ConnectActions(actions, wired);
}

ReportDispatcher& TKestrinForm::Reports()
{
    return reports_->Reports();
}

} // namespace kestrin
