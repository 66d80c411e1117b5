#pragma once

// The Reports, TreePad and Web Pages menus and "On This Day...": each report
// and export item goes to the report dispatcher, which this controller makes
// with the pickers, prompts and option dialogs it asks for; each web item
// goes to the web pages' command. Also the report set-up window.

#include "mainwindow/ui/command_controller.h"
#include "reports/framework/report_context.h"
#include "reports/framework/report_settings.h"

#include <memory>
#include <span>

namespace kestrin {

struct CommandWindows;
struct GenFact;
struct ReportPromptHooks;
struct ReportWindowHooks;
class ReportDispatcher;
class TReportTemplateForm;

class ReportCommands : public CommandController
{
    Q_OBJECT

  public:
    using HistoricalEvents = std::span<const std::unique_ptr<GenFact>>;

    // windows: the report set-up and web pages commands are registered there;
    // historicalFacts: the events that person timelines mix in.
    ReportCommands(const CommandContext& context, CommandWindows& windows,
                   std::function<HistoricalEvents()> historicalFacts);
    ~ReportCommands() override;

    void ConnectControls(const ActionTable& actions) override;
    CommandTable Commands() override;

    // The dispatcher with the report and export items registered, made on
    // first use (after ConnectControls).
    ReportDispatcher& Reports();
    // The report items' states by the open database, once the dispatcher is
    // made.
    void UpdateSenders();
    void ReportsMenuClick(QAction* item);
    void WebMenuClick(QAction* item);
    // The settings Report Setup changes and every report run copies.
    const ReportSettings& Settings() const { return reportSettings; }

  private:
    TReportTemplateForm& ReportSetup();
    ReportWindowHooks ReportHooks();
    ReportPromptHooks ReportPromptWindows();
    void RegisterReportPrompts(ReportDispatcher& reports);
    void RegisterWebPages();

    CommandWindows& windows;
    std::function<HistoricalEvents()> historicalFacts;
    ActionTable actions;
    // Before the dispatcher and the windows, which use them while they live.
    ReportGeneratorRegistry generators;
    ReportSettings reportSettings;
    std::unique_ptr<ReportDispatcher> dispatcher;
    std::unique_ptr<TReportTemplateForm> reportSetup;
};

} // namespace kestrin
