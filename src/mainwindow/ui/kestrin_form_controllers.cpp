// The controllers of the main window's menu areas. A new menu area is one
// more controller made here; the form wires its table of commands with the
// others', so the form needs no handler of its commands.

#include "mainwindow/ui/attachment_commands.h"
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/children_commands.h"
#include "mainwindow/ui/database_file_commands.h"
#include "mainwindow/ui/edit_database_commands.h"
#include "mainwindow/ui/exchange_commands.h"
#include "mainwindow/ui/facts_commands.h"
#include "mainwindow/ui/family_page_commands.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/language_commands.h"
#include "mainwindow/ui/list_commands.h"
#include "mainwindow/ui/names_commands.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/person_page_commands.h"
#include "mainwindow/ui/preferences_commands.h"
#include "mainwindow/ui/report_commands.h"
#include "mainwindow/ui/tools_commands.h"

namespace kestrin {

// Builds the controllers of the menu areas and returns them in one list for the form to wire. They
// share one context, and the form's own abilities reach them as small functions that look up
// members and hooks when called, not when made. Those the form calls itself are also kept in
// members. The pages and windows_ must exist before this runs, since they are dereferenced here.
std::vector<CommandController*> TKestrinForm::MakeControllers()
{
    const CommandContext context{database_, *windows_, *this, *this};
    // The form keeps the controllers it calls itself; the others only answer
    // their items.
    tools_ = new ToolsCommands(context, CommandWindowSlots,
                               [this] { return hooks_.IsStripped && hooks_.IsStripped(); });
    // The lambda goes through the tools_ member at the time of the command.
    attachments_ = new AttachmentCommands(context, state_.HideThumbnails, CommandWindowSlots,
                                          [this] { tools_->MultipleAttachments1Click(); });
    // HistoricalFacts is looked at whenever the events are asked for; while it is not set, the
    // list is empty.
    reports_ = new ReportCommands(context, CommandWindowSlots, [this] {
        return HistoricalFacts ? ReportCommands::HistoricalEvents(*HistoricalFacts)
                               : ReportCommands::HistoricalEvents();
    });
    // The settings belong to the report controller, so this has to come after reports_ is made.
    personPage_->SetReportSettings(reports_->Settings());
    // Only changed options rebuild the Tools menu and the menu state, but the tooltips setting is
    // applied either way.
    const auto optionsShown = [this](bool changed) {
        if (changed) {
            ApplyOptions();
            BuildToolsMenu();
            UpdateMenuState();
        }
        ApplyShowTooltips();
    };
    const auto showAbout = [this] {
        if (hooks_.ShowAbout)
            hooks_.ShowAbout(this);
    };
    history_ = new HistoryCommands(context, state_.History, state_.HomePersonID, state_.Bookmarks,
                                   *personPage_, *familyPage_);
    // The frame gathers what the file commands need from the window, so they do not depend on the
    // form's class for it. It is moved into the controller below and must not be used after that.
    DatabaseFrame frame;
    frame.ClearPages = [this] { ClearPages(); };
    frame.ShowFirstRecords = [this](bool person, bool family) { ShowFirstRecords(person, family); };
    frame.UpdateCaption = [this] { UpdateCaption(); };
    frame.StartHistory = [this](RecordId personId) { history_->StartHistory(personId); };
    // Without the hook the answer is false, so the database counts as not stripped.
    frame.IsStripped = [this] { return hooks_.IsStripped && hooks_.IsStripped(); };
    frame.ResetStripState = [this] {
        if (hooks_.ResetStripState)
            hooks_.ResetStripState();
    };
    files_ = new DatabaseFileCommands(context, state_, *personPage_, std::move(frame));
    language_ = new LanguageCommands(
        context, {state_.DispLanguage, state_.LanguageFiles, state_.RestartOnClose},
        [this] { About(); }, [this] { ReapplyLanguage(); });
    // Six of these were made above and are kept in members; they must be listed as well, or the
    // caller would not receive them. The other ten are handed out through this list alone.
    return {
        new PersonPageCommands(context, *personPage_, *familyPage_),
        new FamilyPageCommands(context, *familyPage_),
        new FactsCommands(context,
                          {state_.EvidBullets, state_.CopiedPersonFact, state_.CopiedFamilyFact},
                          *personPage_, *familyPage_),
        new NamesCommands(context, state_, *personPage_),
        new ChildrenCommands(context, state_.StrictChildChecks, *familyPage_),
        history_,
        files_,
        language_,
        tools_,
        new ListCommands(context, CommandWindowSlots),
        new EditDatabaseCommands(context, state_),
        new ExchangeCommands(context, {state_.CsvNamesKept, state_.CsvBaseName, state_.CsvFolder}),
        new PreferencesCommands(context, state_, optionsShown, showAbout),
        new BrowserCommands(context),
        attachments_,
        reports_,
    };
}

ReportDispatcher& TKestrinForm::Reports()
{
    // reports_ is set in MakeControllers, so this may be called only after it.
    return reports_->Reports();
}

} // namespace kestrin
