/*
 * Links the windows to the report runner. A registered menu item or button is looked up as a
 * command by its object name and kind, tested with CanRun, and handed to the runner. During a run
 * the runner reaches the windows through QtReportUi, which answers from the hooks and from the
 * prompts registered by report id. A hook that was not set gives a neutral answer, such as an
 * empty list or a refusal. Senders must be registered first, and they drop out of the set when
 * they are destroyed.
 */
#include "reports/framework/ui/report_dispatcher.h"

#include "model/file_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QWidget>

namespace kestrin {

// ---- QtReportUi -------------------------------------------------------------

std::optional<std::filesystem::path> QtReportUi::AskSaveFile(const ReportSaveDialog& dialog)
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Save;
    request.Filter = dialog.Filter;
    request.DefaultExtension = dialog.DefaultExtension;
    request.InitialPath = dialog.FileName;
    request.ConfirmOverwrite = true;
    auto chosen = services_.Dialogs().Ask(request);
    // An empty path counts as a cancelled dialog, so the caller never gets a file name of no
    // length.
    if (!chosen || chosen->empty())
        return std::nullopt;
    return WithDefaultExtension(*chosen, dialog.DefaultExtension);
}

void QtReportUi::ProcessEvents()
{
    QApplication::processEvents();
}

void QtReportUi::CommitPages()
{
    // Calling an empty std::function throws std::bad_function_call, so each hook is tested before
    // its call.
    if (hooks_.CommitPages)
        hooks_.CommitPages();
}

bool QtReportUi::ShowPeoplePicker(int mode)
{
    // Without a picker the answer is false, the same as a dialog left without OK.
    return hooks_.ShowPeoplePicker && hooks_.ShowPeoplePicker(mode);
}

bool QtReportUi::ShowFamilyPicker(int mode)
{
    return hooks_.ShowFamilyPicker && hooks_.ShowFamilyPicker(mode);
}

std::vector<RecordId> QtReportUi::PeopleSelection() const
{
    return hooks_.PeopleSelection ? hooks_.PeopleSelection() : std::vector<RecordId>{};
}

std::vector<RecordId> QtReportUi::FamilySelection() const
{
    return hooks_.FamilySelection ? hooks_.FamilySelection() : std::vector<RecordId>{};
}

void QtReportUi::SetPeopleSelection(std::vector<RecordId> ids)
{
    if (hooks_.SetPeopleSelection)
        hooks_.SetPeopleSelection(std::move(ids));
}

void QtReportUi::SetFamilySelection(std::vector<RecordId> ids)
{
    if (hooks_.SetFamilySelection)
        hooks_.SetFamilySelection(std::move(ids));
}

std::optional<int> QtReportUi::AskGenerations()
{
    return hooks_.AskGenerations ? hooks_.AskGenerations() : std::nullopt;
}

bool QtReportUi::ShowPrompt(int reportId, ReportArgs& args)
{
    // Uses find rather than operator[], which would insert an empty prompt that HasPrompt would
    // then count as registered.
    const auto found = prompts_.find(reportId);
    return found != prompts_.end() && found->second(args);
}

ReportViewerSettings QtReportUi::Viewer() const
{
    return hooks_.Viewer ? hooks_.Viewer() : ReportViewerSettings{};
}

Progress& QtReportUi::ReportProgress()
{
    // The fallback is a member and not a local, because the returned reference must stay valid
    // after the call.
    return hooks_.ReportProgress ? hooks_.ReportProgress() : noProgress_;
}

std::span<const std::unique_ptr<GenFact>> QtReportUi::HistoricalFacts() const
{
    return hooks_.HistoricalFacts ? hooks_.HistoricalFacts()
                                  : std::span<const std::unique_ptr<GenFact>>();
}

// ---- ReportDispatcher -------------------------------------------------------

namespace {

// The reports whose prompt is an option dialog of their own.
bool NeedsOptionDialog(int reportId)
{
    switch (reportId) {
    case 19:
    case 20:
    case 28:
    case 40:
    case 41:
    case 42:
    case 44:
        return true;
    default:
        return false;
    }
}

} // namespace

// ui_ is declared before runner_ in the class and so is built first; the runner receives a
// reference to it.
ReportDispatcher::ReportDispatcher(Database& database, ReportWindowHooks hooks,
                                   ReportGeneratorRegistry& generators,
                                   const ReportSettings& settings)
    : ui_(std::move(hooks), database.Services()), generators_(generators),
      runner_(database, ui_, generators, settings)
{
}

ReportDispatcher::~ReportDispatcher() = default;

bool ReportDispatcher::CanRun(const ReportCommand& command) const
{
    if (!runner_.CanRun(command))
        return false;
    // A prompted command with id 19 is refused until a prompt is registered for 19; with id 21 the
    // runner's own check decides alone.
    return command.Run != ReportRunKind::Prompt || !NeedsOptionDialog(command.Id) ||
           ui_.HasPrompt(command.Id);
}

ReportSenderKind ReportDispatcher::KindOf(const QObject* sender)
{
    if (qobject_cast<const QAction*>(sender) != nullptr)
        return ReportSenderKind::MenuItem;
    if (qobject_cast<const QAbstractButton*>(sender) != nullptr)
        return ReportSenderKind::Button;
    return ReportSenderKind::Other;
}

void ReportDispatcher::RegisterSender(QObject* sender)
{
    if (sender == nullptr)
        return;
    // A second registration of the same object inserts nothing and so adds no second connection.
    // When destroyed is emitted the derived parts of the sender are already gone, so the pointer
    // serves only as a key for erase.
    if (senders_.insert(sender).second)
        connect(sender, &QObject::destroyed, this, [this, sender] { senders_.erase(sender); });
    UpdateSender(sender);
}

void ReportDispatcher::UpdateSenders()
{
    // The cast is legal because RegisterSender took these objects as non-const pointers.
    for (const QObject* sender : senders_)
        UpdateSender(const_cast<QObject*>(sender));
}

void ReportDispatcher::UpdateSender(QObject* sender)
{
    // A name that matches no command gives null, and such a sender is disabled as well.
    const ReportCommand* command =
        FindReportCommand(sender->objectName().toStdString(), KindOf(sender));
    // Only ever disables: whether a runnable command is enabled is the
    // owner's business (the page in front, an empty database).
    if (command != nullptr && CanRun(*command))
        return;
    if (auto* action = qobject_cast<QAction*>(sender))
        action->setEnabled(false);
    else if (auto* button = qobject_cast<QAbstractButton*>(sender))
        button->setEnabled(false);
}

void ReportDispatcher::DispatchReportCommand(QObject* sender)
{
    // ProcessEvents can deliver clicks in the middle of a run, so a command arriving then is
    // dropped here.
    if (sender == nullptr || senders_.count(sender) == 0 || runner_.Running())
        return;
    const ReportCommand* command =
        FindReportCommand(sender->objectName().toStdString(), KindOf(sender));
    // Tested again at the click, since prompts and generators may have changed since the sender
    // was last updated.
    if (command == nullptr || !CanRun(*command))
        return;
    runner_.Dispatch(*command);
}

} // namespace kestrin
