/*
 * Connects the Reports, TreePad and Web Pages menus to the code that makes the output, and lends
 * that code the windows it asks with. Commands() walks the menus and binds the named items to
 * ReportsMenuClick or WebMenuClick. Report items go to the dispatcher, which Reports() builds at
 * first use; web items go through windows.WebPages, set by the constructor. The hooks fetch shared
 * dialogs from the window factory, and the pickers' Selection carries the chosen records from one
 * hook to the next. ConnectControls has to run before Commands() and Reports(), which find the
 * menus through the stored actions.
 */
#include "mainwindow/ui/report_commands.h"

#include "dialogs/string_dlg_logic.h"
#include "dialogs/ui/calendar_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "dialogs/ui/string_dlg.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/report_generators.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/window_factory.h"
#include "model/database.h"
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "reports/framework/ui/audit_rpt_dialog.h"
#include "reports/framework/ui/custom_report_dlg.h"
#include "reports/framework/ui/duplicates_dlg.h"
#include "reports/framework/ui/report_dispatcher.h"
#include "reports/framework/ui/report_fonts.h"
#include "reports/framework/ui/report_selection_dlgs.h"
#include "reports/framework/ui/report_template_form.h"
#include "text/text_tables.h"
#include "web/ui/web_menu_controller.h"
#include "web/ui/web_template_dlg.h"
#include "web/web_settings.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <string>
#include <string_view>
#include <utility>

namespace kestrin {

namespace {

constexpr int GenerationsPromptMode = 3;

// The items and submenus of the Reports and Web Pages menus that the open
// database and the page in front enable; the dispatcher's UpdateSenders sets
// the other report items.
const std::pair<std::string_view, EnableRule> ReportMenuRules[] = {
    {"Reports1", EnableRule::NeedsPeople},
    {"WebPages1", EnableRule::NeedsPeople},
    {"PersonalIndex1", EnableRule::WithPeople},
    {"FamilyIndex1", EnableRule::WithPeople},
    {"ListofNames1", EnableRule::WithPeople},
    {"ChronologyCharts1", EnableRule::WithPeople},
    {"MiscellaneousReports1", EnableRule::WithPeople},
    {"ResearchReports1", EnableRule::WithPeople},
    {"PersonalSummary1", EnableRule::NeedsPage},
    {"FamilyGroupSheet1", EnableRule::NeedsPage},
    {"PersonalPages1", EnableRule::NeedsPage},
    {"ListofRelatives1", EnableRule::PersonPageReport},
    {"DescendantChart1", EnableRule::PersonPageReport},
    {"ProgenyChart1", EnableRule::PersonPageReport},
    {"AhnentafelChart1", EnableRule::PersonPageReport},
    {"PS_Current", EnableRule::CurrentPerson},
    {"WebCurrentPers1", EnableRule::CurrentPerson},
    {"FGS_Current", EnableRule::CurrentFamily},
    {"PersoninHistory1", EnableRule::NeedsOnThisDay},
};

// A name without a row gets Own. For a submenu, Commands() takes that as having no rule and makes
// no entry for it.
EnableRule ReportMenuRule(const std::string& name)
{
    for (const auto& [item, rule] : ReportMenuRules) {
        if (item == name)
            return rule;
    }
    return EnableRule::Own;
}

// Serves both pickers, whose selections are keyed by record id. The ids come out in the order the
// selection is walked.
template <class Map> std::vector<RecordId> IdsOf(const Map& selection)
{
    std::vector<RecordId> ids;
    ids.reserve(selection.size());
    for (const auto& entry : selection)
        ids.push_back(entry.first);
    return ids;
}

} // namespace

ReportCommands::ReportCommands(const CommandContext& context, CommandWindows& windows,
                               std::function<HistoricalEvents()> historicalFacts)
    : CommandController(context), windows(windows), historicalFacts(std::move(historicalFacts))
{
    // The callbacks put into windows here and in RegisterWebPages capture this object, so they may
    // be called just as long as it lives.
    windows.ReportSetup = [this] { ReportSetup().exec(); };
    // this->context names the member; plain context would mean the constructor's parameter, which
    // the closure does not capture.
    windows.WebPageSetup = [this] { this->context.Windows.Get<TWebTemplateDlg>().exec(); };
    RegisterWebPages();
}

ReportCommands::~ReportCommands() = default;

void ReportCommands::ConnectControls(const ActionTable& table)
{
    // Kept because Commands() and Reports() look up the menu items by name later.
    actions = table;
}

// The items of the Reports, TreePad and Web Pages menus, submenus included,
// are the dispatchers' commands: the table holds every one the form has
// there, and "On This Day..." of the Export As menu.
CommandTable ReportCommands::Commands()
{
    CommandTable table;
    // The outer lambda may capture by reference because it is used within this call alone. The
    // closure stored in the table lives on, so it copies the handler and the action pointer.
    const auto add = [&](QAction* action, void (ReportCommands::*handler)(QAction*)) {
        // The web items wait for the web pages' command.
        WindowCheck window = nullptr;
        if (handler == &ReportCommands::WebMenuClick)
            window = Registered<&CommandWindows::WebPages>;
        const std::string name = action->objectName().toStdString();
        table.push_back({name, ReportMenuRule(name),
                         [this, handler, action] { (this->*handler)(action); }, window});
    };
    const auto addSubmenu = [&](const QMenu* menu) {
        const std::string name = menu->objectName().toStdString();
        if (const EnableRule rule = ReportMenuRule(name); rule != EnableRule::Own)
            table.push_back(Submenu(name, rule));
    };
    // A std::function and not auto, because the lambda calls itself by name for nested submenus.
    // The handler is passed down unchanged, so an item at whatever depth gets the handler of its
    // top menu.
    std::function<void(QMenu*, void(ReportCommands::*)(QAction*))> addAll =
        [&](QMenu* menu, void (ReportCommands::*handler)(QAction*)) {
            addSubmenu(menu);
            for (QAction* action : menu->actions()) {
                // Separators and actions without an object name are passed over, since the name is
                // the key of a table entry.
                if (action->menu())
                    addAll(action->menu(), handler);
                else if (!action->isSeparator() && !action->objectName().isEmpty())
                    add(action, handler);
            }
        };
    const auto menu = [&](const char* name) {
        // An unknown name and an item without a menu both give null, which the loops below skip.
        QAction* item = actions(QLatin1String(name));
        return item ? item->menu() : nullptr;
    };
    for (const char* name : {"Reports1", "Treepad1"}) {
        if (QMenu* reports = menu(name))
            addAll(reports, &ReportCommands::ReportsMenuClick);
    }
    if (QAction* onThisDay = actions(QStringLiteral("ExportasOnThisDay1")))
        add(onThisDay, &ReportCommands::ReportsMenuClick);
    if (QMenu* web = menu("WebPages1"))
        addAll(web, &ReportCommands::WebMenuClick);
    return table;
}

void ReportCommands::RegisterWebPages()
{
    // Hooks and controller are made for each run, so nothing is carried over from one to the next.
    // data and factory refer to objects from the context, not to locals of this closure.
    windows.WebPages = [this](const std::string& itemName) {
        WebMenuHooks hooks;
        Database& data = context.Data;
        WindowFactory& factory = context.Windows;
        hooks.CurrentPerson = [&data] { return data.CurrentPersonId(); };
        hooks.ChoosePeople = [&factory] {
            auto& picker = factory.Get<TPickListOfPeopleDlg>();
            // The reports use this picker too. Its selection is cleared before the choice and
            // again once the ids are copied, so neither side finds the other's records. Cancel
            // returns an empty list.
            picker.Selection.clear();
            picker.Mode = 5; // several people, "Make Pages"
            std::vector<RecordId> chosen;
            if (picker.exec() == QDialog::Accepted) {
                for (const auto& [id, person] : picker.Selection)
                    chosen.push_back(id);
            }
            picker.Selection.clear();
            return chosen;
        };
        hooks.ProgressWindow = [&factory]() -> Progress& {
            return factory.Get<TSimpleProgressDlg>();
        };
        hooks.DatabaseFolder = [&data] { return data.FilePath().parent_path(); };
        // Saving names a database after its file; until then it is untitled.
        hooks.DatabaseName = [&data] {
            // stem() drops the folder and the last extension, so trees/oakfield.ged gives
            // oakfield.
            return data.FilePath().empty() ? GetGeneralStr("STR_UNTITLED")
                                           : data.FilePath().stem().string();
        };
        hooks.Display = [&data] { return data.Display(); };
        WebMenuController(data.Store(), data.Services(), std::move(hooks)).Run(itemName);
    };
}

// The windows the dispatcher works with, as closures that fetch the dialog when called. Picking
// takes two calls: ShowPeoplePicker tells whether the window ended with OK, and PeopleSelection
// then reads the ids from the same dialog. The picker's selection is not cleared on showing, so
// what SetPeopleSelection put there is still present when the window opens. Families work the same
// way.
ReportWindowHooks ReportCommands::ReportHooks()
{
    ReportWindowHooks hooks;
    hooks.CommitPages = [this] { context.Pages.CommitPages(); };
    hooks.ShowPeoplePicker = [this](int mode) {
        auto& picker = context.Windows.Get<TPickListOfPeopleDlg>();
        picker.Mode = mode;
        return picker.exec() == QDialog::Accepted;
    };
    hooks.ShowFamilyPicker = [this](int mode) {
        auto& picker = context.Windows.Get<TPickListOfFamiliesDlg>();
        picker.Mode = mode;
        return picker.exec() == QDialog::Accepted;
    };
    hooks.PeopleSelection = [this] {
        return IdsOf(context.Windows.Get<TPickListOfPeopleDlg>().Selection);
    };
    hooks.FamilySelection = [this] {
        return IdsOf(context.Windows.Get<TPickListOfFamiliesDlg>().Selection);
    };
    hooks.SetPeopleSelection = [this](std::vector<RecordId> ids) {
        auto& selection = context.Windows.Get<TPickListOfPeopleDlg>().Selection;
        selection.clear();
        // Ids that the store does not have are left out. The hint places an entry at the end,
        // which is quick for ascending ids; ids in another order still land in their proper place.
        for (const RecordId id : ids) {
            if (const GenPerson* person = context.Data.Store().People.Find(id))
                selection.emplace_hint(selection.end(), id, person);
        }
    };
    hooks.SetFamilySelection = [this](std::vector<RecordId> ids) {
        auto& selection = context.Windows.Get<TPickListOfFamiliesDlg>().Selection;
        selection.clear();
        for (const RecordId id : ids) {
            if (const GenFamily* family = context.Data.Store().Families.Find(id))
                selection.emplace_hint(selection.end(), id, family);
        }
    };
    // An empty result tells Cancel apart from a number, so a value left in the prompt from an
    // earlier showing is not taken for an answer.
    hooks.AskGenerations = [this]() -> std::optional<int> {
        TNumberDlg& prompt = context.Windows.Get<TNumberDlg>();
        prompt.Mode = GenerationsPromptMode;
        if (prompt.exec() != QDialog::Accepted)
            return std::nullopt;
        return prompt.Number;
    };
    // The settings are read at the call, so a viewer changed in Preferences counts for the next
    // report although the dispatcher stays the same.
    hooks.Viewer = [this] {
        const PreferencesSettings& settings = context.Windows.Get<TPreferencesDlg>().Settings();
        return ReportViewerSettings{settings.ViewApp, settings.AutoMode};
    };
    hooks.ReportProgress = [this]() -> Progress& {
        return context.Windows.Get<TSimpleProgressDlg>();
    };
    // The source of the events may be unset. An empty list is returned then, because calling an
    // empty std::function would throw.
    hooks.HistoricalFacts = [this] {
        return historicalFacts ? historicalFacts() : HistoricalEvents();
    };
    return hooks;
}

// The windows that the option dialogs open for themselves. In contrast to ReportHooks(), these let
// a dialog clear the people selection and ask whether it is empty, without handing out the ids.
ReportPromptHooks ReportCommands::ReportPromptWindows()
{
    ReportPromptHooks hooks;
    hooks.ClearPeopleSelection = [this] {
        context.Windows.Get<TPickListOfPeopleDlg>().Selection.clear();
    };
    hooks.ShowPeoplePicker = [this](int mode) {
        auto& picker = context.Windows.Get<TPickListOfPeopleDlg>();
        picker.Mode = mode;
        return picker.exec() == QDialog::Accepted;
    };
    hooks.PeopleSelectionEmpty = [this] {
        return context.Windows.Get<TPickListOfPeopleDlg>().Selection.empty();
    };
    hooks.PickYear = [this] {
        TCalendarDlg& calendar = context.Windows.Get<TCalendarDlg>();
        // A year of 0 stands for a cancelled calendar.
        return calendar.exec() == QDialog::Accepted ? int{calendar.Year} : 0;
    };
    hooks.EditDateWindow =
        [this](const GenDate& date) -> std::optional<std::pair<GenDate, std::string>> {
        TDateEditDlg& editor = context.Windows.Get<TDateEditDlg>();
        editor.Edited = date;
        editor.SetRangeAllowed(true);
        // Only exact, before and after make a date window.
        std::vector<QRadioButton*> vague;
        // The editor is shared with other uses, so the buttons switched off here are remembered in
        // vague. A name that the editor does not have is passed over.
        for (const char* name : {"StartModifierRadioButton1", "StartModifierRadioButton4",
                                 "EndModifierRadioButton1", "EndModifierRadioButton4"}) {
            if (auto* button = editor.findChild<QRadioButton*>(QLatin1String(name))) {
                button->setEnabled(false);
                vague.push_back(button);
            }
        }
        const bool accepted = editor.exec() == QDialog::Accepted;
        // Done before the test for Cancel, so both ways out leave the editor with these buttons
        // enabled.
        for (QRadioButton* button : vague)
            button->setEnabled(true);
        if (!accepted)
            return std::nullopt;
        return std::make_pair(editor.Edited, editor.Edited.GetText());
    };
    return hooks;
}

void ReportCommands::RegisterReportPrompts(ReportDispatcher& reports)
{
    QtReportUi& ui = reports.Ui();
    const ReportPromptHooks hooks = ReportPromptWindows();
    // Each option dialog, shown modally; after OK its result goes to the
    // generator as the run's options.
    const auto add = [&]<class Dialog>(int reportId, auto result) {
        // The prompt is kept by the report window code and run later, so it copies hooks and
        // result; references to them would dangle once this method returns.
        ui.RegisterPrompt(reportId, [this, hooks, result](ReportArgs& args) {
            auto& dialog = context.Windows.Get<Dialog>();
            // Compiled in just for dialog types that have a Hooks member. The others are shown
            // without being given windows.
            if constexpr (requires { dialog.Hooks; })
                dialog.Hooks = hooks;
            // On Cancel args keeps the options it came with, and false reports the cancel.
            if (dialog.exec() != QDialog::Accepted)
                return false;
            args.Options = result(dialog);
            return true;
        });
    };
    // The dialog type appears in no argument and cannot be deduced, so operator() is called by
    // name with it. The number is the report id under which the prompt is registered, and the
    // lambda picks the part of the dialog that becomes the options.
    add.operator()<TFactChoiceDlg>(19, [](TFactChoiceDlg& d) { return d.Choice; });
    add.operator()<TTimeLineDlg>(20, [](TTimeLineDlg& d) { return d.Options(); });
    add.operator()<TAuditRptDialog>(28, [](TAuditRptDialog& d) { return d.Thresholds(); });
    add.operator()<TDuplicatesDlg>(41, [](TDuplicatesDlg& d) { return d.Options(); });
    add.operator()<TDigestOptionDlg>(42, [](TDigestOptionDlg& d) { return d.Options(); });
    add.operator()<TWh3OptionsDlg>(44, [](TWh3OptionsDlg& d) { return d.Values; });

    // The custom report's designer also chooses the records.
    ui.RegisterPrompt(CustomReportId, [this](ReportArgs& args) {
        auto& designer = context.Windows.Get<TCustomReportDlg>();
        designer.Hooks.ClearSelection = [this](int type) {
            // Type 1 means families and other values mean people, here and in ShowPicker below.
            // The two hooks have to agree, or one picker would be cleared and the other shown.
            if (type == 1)
                context.Windows.Get<TPickListOfFamiliesDlg>().Selection.clear();
            else
                context.Windows.Get<TPickListOfPeopleDlg>().Selection.clear();
        };
        designer.Hooks.ShowPicker = [this](int type) {
            if (type == 1) {
                auto& picker = context.Windows.Get<TPickListOfFamiliesDlg>();
                picker.Mode = FamilyPickerReportMode;
                return picker.exec() == QDialog::Accepted;
            }
            auto& picker = context.Windows.Get<TPickListOfPeopleDlg>();
            picker.Mode = PeoplePickerReportMode;
            return picker.exec() == QDialog::Accepted;
        };
        designer.Hooks.AskDefinitionName =
            [this](const std::string& preset) -> std::optional<std::string> {
            // This dialog also asks for scheme names, in another mode, so mode and text are both
            // set before it opens.
            TStringDlg& prompt = context.Windows.Get<TStringDlg>();
            prompt.Mode = StringReportName;
            prompt.StringEdit()->setText(QString::fromStdString(preset));
            if (prompt.exec() != QDialog::Accepted)
                return std::nullopt;
            return prompt.StringEdit()->text().toStdString();
        };
        if (designer.exec() != QDialog::Accepted)
            return false;
        // The whole definition travels as the options, with its record type and layout copied into
        // args as well. Whether the report covers all records is asked of the designer itself.
        const CustomReportDefinition definition = designer.Definition();
        args.RecordType = definition.RecordType;
        args.Layout = definition.Layout;
        args.AllRecords = designer.AllRecords();
        args.Options = definition;
        return true;
    });
}

// Returns the one dispatcher, built at the first report command and kept from then on. The
// building also registers the prompts and the menu items, so it must run after ConnectControls has
// stored the actions.
ReportDispatcher& ReportCommands::Reports()
{
    if (!dispatcher) {
        // Generators and report settings are handed to the dispatcher's constructor, so they are
        // made ready before it.
        RegisterBuiltInReportGenerators(generators);
        // The schemes are applied as the program starts.
        ReportSetup();
        dispatcher = std::make_unique<ReportDispatcher>(context.Data, ReportHooks(), generators,
                                                        reportSettings);
        // Needs the finished dispatcher, because the prompts are registered with its Ui().
        RegisterReportPrompts(*dispatcher);
        // Only the program's own items run reports.
        std::function<void(QMenu*)> registerAll = [&](QMenu* menu) {
            // Goes down through the submenus as Commands() does, but keeps the items that
            // FindReportCommand knows, where Commands() takes those with a name.
            for (QAction* action : menu->actions()) {
                if (action->menu())
                    registerAll(action->menu());
                else if (FindReportCommand(action->objectName().toStdString(),
                                           ReportSenderKind::MenuItem))
                    dispatcher->RegisterSender(action);
            }
        };
        for (const char* name : {"Reports1", "Treepad1"}) {
            if (QAction* menu = actions(QLatin1String(name)); menu && menu->menu())
                registerAll(menu->menu());
        }
        dispatcher->RegisterSender(actions(QStringLiteral("ExportasOnThisDay1")));
    }
    return *dispatcher;
}

// Makes the setup form once and returns the same one afterwards. The ReportSetup command opens it,
// while Reports() calls this just to have the form built and ignores the result.
TReportTemplateForm& ReportCommands::ReportSetup()
{
    if (!reportSetup) {
        ReportSetupHooks hooks;
        hooks.AskSchemeName = [this](const std::string& preset) -> std::optional<std::string> {
            // The prompt starts with preset as its text. Cancel gives an empty optional, which
            // differs from an accepted empty text.
            TStringDlg& prompt = context.Windows.Get<TStringDlg>();
            prompt.Mode = StringSchemeName;
            prompt.StringEdit()->setText(QString::fromStdString(preset));
            if (prompt.exec() != QDialog::Accepted)
                return std::nullopt;
            return prompt.StringEdit()->text().toStdString();
        };
        reportSetup = std::make_unique<TReportTemplateForm>(context.Data, &context.Owner,
                                                            reportSettings, std::move(hooks));
    }
    return *reportSetup;
}

void ReportCommands::UpdateSenders()
{
    // Tests the pointer and does not call Reports(), so that updating the menus does not build the
    // dispatcher. Before the first report there are no registered senders to update.
    if (dispatcher)
        dispatcher->UpdateSenders();
}

void ReportCommands::ReportsMenuClick(QAction* item)
{
    // The first report clicked also builds the dispatcher, through Reports().
    Reports().DispatchReportCommand(item);
}

void ReportCommands::WebMenuClick(QAction* item)
{
    // An empty callback leads to a message and not to a call, which would throw. item may be null
    // on this path, so its text is asked for with care.
    if (!windows.WebPages) {
        ShowNotYetAvailable(context.Data.Services().Messages(), item ? item->text() : QString());
        return;
    }
    // Stores the typed fields first, because the web pages are made from the store.
    context.Pages.CommitPages();
    windows.WebPages(item->objectName().toStdString());
}

} // namespace kestrin
