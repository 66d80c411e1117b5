#pragma once

// The windows' side of running reports: the report and export menu items,
// the search dialog's "Report results" item and the relationship
// calculator's "Report..." button all call DispatchReportCommand with
// themselves. Only objects registered here run anything; the dispatcher
// finds the command by the object's name and hands it to the runner.
//
// The pickers, the generations prompt and the page commit belong to windows
// above this library; the main window hands them in as ReportWindowHooks.
// Option dialogs register as the prompt of their report ids.

#include "reports/framework/report_runner.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QAction;
class QWidget;

namespace kestrin {

struct ReportWindowHooks
{
    std::function<void()> CommitPages;
    // The people and family pickers: shown in a mode, true after OK.
    std::function<bool(int mode)> ShowPeoplePicker;
    std::function<bool(int mode)> ShowFamilyPicker;
    std::function<std::vector<RecordId>()> PeopleSelection;
    std::function<std::vector<RecordId>()> FamilySelection;
    std::function<void(std::vector<RecordId>)> SetPeopleSelection;
    std::function<void(std::vector<RecordId>)> SetFamilySelection;
    // The number prompt in its generations mode; nothing when cancelled.
    std::function<std::optional<int>()> AskGenerations;
    std::function<ReportViewerSettings()> Viewer;
    std::function<Progress&()> ReportProgress;
    // The main window's historical events, for the person timelines.
    std::function<std::span<const std::unique_ptr<GenFact>>()> HistoricalFacts;
};

// An option dialog of a report: shown modally, true after OK, its results
// stored in the arguments.
using ReportPrompt = std::function<bool(ReportArgs&)>;

class QtReportUi final : public ReportUi
{
  public:
    // services: the open database's, through which the save dialog is asked.
    QtReportUi(ReportWindowHooks hooks, const Services& services)
        : hooks_(std::move(hooks)), services_(services)
    {
    }

    void RegisterPrompt(int reportId, ReportPrompt prompt)
    {
        prompts_[reportId] = std::move(prompt);
    }
    bool HasPrompt(int reportId) const { return prompts_.count(reportId) != 0; }

    std::optional<std::filesystem::path> AskSaveFile(const ReportSaveDialog& dialog) override;
    void ProcessEvents() override;
    void CommitPages() override;
    bool ShowPeoplePicker(int mode) override;
    bool ShowFamilyPicker(int mode) override;
    std::vector<RecordId> PeopleSelection() const override;
    std::vector<RecordId> FamilySelection() const override;
    void SetPeopleSelection(std::vector<RecordId> ids) override;
    void SetFamilySelection(std::vector<RecordId> ids) override;
    std::optional<int> AskGenerations() override;
    bool ShowPrompt(int reportId, ReportArgs& args) override;
    ReportViewerSettings Viewer() const override;
    Progress& ReportProgress() override;
    std::span<const std::unique_ptr<GenFact>> HistoricalFacts() const override;

  private:
    ReportWindowHooks hooks_;
    const Services& services_;
    std::map<int, ReportPrompt> prompts_;
    NullProgress noProgress_;
};

class ReportDispatcher final : public QObject
{
    Q_OBJECT

  public:
    // The dispatcher is owned by its creator, as are the generators and the
    // settings, which must outlive it.
    ReportDispatcher(Database& database, ReportWindowHooks hooks,
                     ReportGeneratorRegistry& generators, const ReportSettings& settings);
    ~ReportDispatcher() override;

    // Lets an object run its command; an action or button whose report
    // cannot run yet (no generator, or no prompt for a prompted report) is
    // disabled.
    void RegisterSender(QObject* sender);
    // Disables again the registered senders that cannot run, after their
    // owner changed enabled states.
    void UpdateSenders();
    // Runs the command of a registered sender by its name; anything else
    // does nothing. Refused while another run lasts.
    void DispatchReportCommand(QObject* sender);

    QtReportUi& Ui() { return ui_; }
    // The generators the runs find their reports in; a window with a report
    // of its own registers it here while it lives.
    ReportGeneratorRegistry& Generators() { return generators_; }
    ReportRunner& Runner() { return runner_; }
    bool CanRun(const ReportCommand& command) const;

  private:
    static ReportSenderKind KindOf(const QObject* sender);
    void UpdateSender(QObject* sender);

    QtReportUi ui_;
    ReportGeneratorRegistry& generators_;
    ReportRunner runner_;
    std::set<const QObject*> senders_;
};

} // namespace kestrin
