// The report and export commands of the main window: every item of the
// Reports and TreePad menus and "On This Day..." go to the report
// dispatcher, which hands it the pickers, the generations prompt and the
// pages' commit.

#include "dialogs/string_dlg_logic.h"
#include "dialogs/ui/calendar_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "dialogs/ui/string_dlg.h"
#include "mainwindow/report_generators.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "reports/framework/ui/audit_rpt_dialog.h"
#include "reports/framework/ui/custom_report_dlg.h"
#include "reports/framework/ui/duplicates_dlg.h"
#include "reports/framework/ui/report_dispatcher.h"
#include "reports/framework/ui/report_fonts.h"
#include "reports/framework/ui/report_selection_dlgs.h"
#include "reports/framework/ui/report_template_form.h"

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace kestrin {

namespace {

// Builds the report dispatcher on first use and connects it to the form's windows through function
// hooks. Reports() registers the generators, sets up the template form, creates the dispatcher,
// registers the option prompts and then the menu actions. A menu click goes through
// ReportsMenuClick to the dispatcher, and a prompt that returns false signals a cancelled dialog.
// The pickers keep their selection between calls, which is how one hook can show a picker and
// another read what was chosen.
constexpr int GenerationsPromptMode = 3;

// Takes the keys in the order of the map and returns them as a separate list, so clearing the
// picker later doesn't affect it.
template <class Map> std::vector<RecordId> IdsOf(const Map& selection)
{
    std::vector<RecordId> ids;
    ids.reserve(selection.size());
    for (const auto& entry : selection)
        ids.push_back(entry.first);
    return ids;
}

} // namespace

// Nothing is opened or read while the hooks are built: each one fetches its window when called.
// They capture the form, so they must not outlive it.
ReportWindowHooks TKestrinForm::ReportHooks()
{
    ReportWindowHooks hooks;
    hooks.CommitPages = [this] {
        CommitPersonPage(database_.CurrentPersonId());
        CommitFamilyPage(database_.CurrentFamilyId());
    };
    hooks.ShowPeoplePicker = [this](int mode) {
        auto& picker = Windows().Get<TPickListOfPeopleDlg>();
        // The mode is set before each showing because the picker is shared with other commands,
        // such as choosing a partner, that use another mode.
        picker.Mode = mode;
        return picker.exec() == QDialog::Accepted;
    };
    hooks.ShowFamilyPicker = [this](int mode) {
        auto& picker = Windows().Get<TPickListOfFamiliesDlg>();
        picker.Mode = mode;
        return picker.exec() == QDialog::Accepted;
    };
    hooks.PeopleSelection = [this] {
        return IdsOf(Windows().Get<TPickListOfPeopleDlg>().Selection);
    };
    hooks.FamilySelection = [this] {
        return IdsOf(Windows().Get<TPickListOfFamiliesDlg>().Selection);
    };
    hooks.SetPeopleSelection = [this](std::vector<RecordId> ids) {
        auto& selection = Windows().Get<TPickListOfPeopleDlg>().Selection;
        selection.clear();
        // Ids the store no longer holds are left out: from 4, 9 and 12 with 9 deleted, the
        // selection gets 4 and 12. The hint at the end makes insertion cheap for ascending ids;
        // another order still works, only slower.
        for (const RecordId id : ids) {
            if (const GenPerson* person = database_.Store().People.Find(id))
                selection.emplace_hint(selection.end(), id, person);
        }
    };
    hooks.SetFamilySelection = [this](std::vector<RecordId> ids) {
        auto& selection = Windows().Get<TPickListOfFamiliesDlg>().Selection;
        selection.clear();
        // As with people, each family is looked up first, so the selection never gets a null
        // record from here.
        for (const RecordId id : ids) {
            if (const GenFamily* family = database_.Store().Families.Find(id))
                selection.emplace_hint(selection.end(), id, family);
        }
    };
    // Cancel gives an empty optional, which keeps it apart from every number that can be entered,
    // 0 included.
    hooks.AskGenerations = [this]() -> std::optional<int> {
        TNumberDlg& prompt = Windows().Get<TNumberDlg>();
        prompt.Mode = GenerationsPromptMode;
        if (prompt.exec() != QDialog::Accepted)
            return std::nullopt;
        return prompt.Number;
    };
    hooks.Viewer = [this] {
        // The settings are read at each call, so a change in Preferences counts for the next
        // report without building the dispatcher again.
        const PreferencesSettings& settings = Windows().Get<TPreferencesDlg>().Settings();
        return ReportViewerSettings{settings.ViewApp, settings.AutoMode};
    };
    hooks.ReportProgress = [this]() -> Progress& { return Windows().Get<TSimpleProgressDlg>(); };
    hooks.HistoricalFacts = [this] {
        // A null HistoricalFacts gives an empty span. The span owns nothing, so it is usable only
        // while the list behind it exists and is not resized.
        return HistoricalFacts ? std::span<const std::unique_ptr<GenFact>>(*HistoricalFacts)
                               : std::span<const std::unique_ptr<GenFact>>();
    };
    return hooks;
}

ReportPromptHooks TKestrinForm::ReportPromptWindows()
{
    ReportPromptHooks hooks;
    hooks.ClearPeopleSelection = [this] {
        Windows().Get<TPickListOfPeopleDlg>().Selection.clear();
    };
    hooks.ShowPeoplePicker = [this](int mode) {
        auto& picker = Windows().Get<TPickListOfPeopleDlg>();
        picker.Mode = mode;
        return picker.exec() == QDialog::Accepted;
    };
    hooks.PeopleSelectionEmpty = [this] {
        return Windows().Get<TPickListOfPeopleDlg>().Selection.empty();
    };
    hooks.PickYear = [this] {
        TCalendarDlg& calendar = Windows().Get<TCalendarDlg>();
        // A cancelled calendar returns 0, so callers have to treat 0 as no year chosen.
        return calendar.exec() == QDialog::Accepted ? int{calendar.Year} : 0;
    };
    hooks.EditDateWindow =
        [this](const GenDate& date) -> std::optional<std::pair<GenDate, std::string>> {
        TDateEditDlg& editor = Windows().Get<TDateEditDlg>();
        editor.Edited = date;
        editor.SetRangeAllowed(true);
        // Only exact, before and after make a date window.
        std::vector<QRadioButton*> vague;
        for (const char* name : {"StartModifierRadioButton1", "StartModifierRadioButton4",
                                 "EndModifierRadioButton1", "EndModifierRadioButton4"}) {
            // A button that isn't found is skipped, and only those really disabled are remembered
            // for the restoring below.
            if (auto* button = editor.findChild<QRadioButton*>(QLatin1String(name))) {
                button->setEnabled(false);
                vague.push_back(button);
            }
        }
        const bool accepted = editor.exec() == QDialog::Accepted;
        // The date editor is shared with other uses, so the buttons are enabled again before the
        // result is looked at. Doing it after the test would leave them disabled once the user
        // cancels.
        for (QRadioButton* button : vague)
            button->setEnabled(true);
        if (!accepted)
            return std::nullopt;
        return std::make_pair(editor.Edited, editor.Edited.GetText());
    };
    return hooks;
}

void TKestrinForm::RegisterReportPrompts(ReportDispatcher& reports)
{
    QtReportUi& ui = reports.Ui();
    const ReportPromptHooks hooks = ReportPromptWindows();
    // Each option dialog, shown modally; after OK its result goes to the
    // generator as the run's options.
    const auto add = [&]<class Dialog>(int reportId, auto result) {
        // The hooks are captured by value because this prompt runs long after the local variable
        // is gone. The result function is kept the same way.
        ui.RegisterPrompt(reportId, [this, hooks, result](ReportArgs& args) {
            auto& dialog = Windows().Get<Dialog>();
            // Only dialogs that have a Hooks member get the hooks; for the others this line is
            // dropped at compile time. They are set before exec, so the dialog can use them while
            // it is open.
            if constexpr (requires { dialog.Hooks; })
                dialog.Hooks = hooks;
            if (dialog.exec() != QDialog::Accepted)
                return false;
            // Each dialog yields its own type of options, so the generator with this report id has
            // to expect the type returned here.
            args.Options = result(dialog);
            return true;
        });
    };
    // The dialog type can't be deduced from the arguments, so the lambda's call operator is named
    // outright. The number is the report id the prompt is registered under.
    add.operator()<TFactChoiceDlg>(19, [](TFactChoiceDlg& d) { return d.Choice; });
    add.operator()<TTimeLineDlg>(20, [](TTimeLineDlg& d) { return d.Options(); });
    add.operator()<TAuditRptDialog>(28, [](TAuditRptDialog& d) { return d.Thresholds(); });
    add.operator()<TDuplicatesDlg>(41, [](TDuplicatesDlg& d) { return d.Options(); });
    add.operator()<TDigestOptionDlg>(42, [](TDigestOptionDlg& d) { return d.Options(); });
    add.operator()<TWh3OptionsDlg>(44, [](TWh3OptionsDlg& d) { return d.Values; });

    // The custom report's designer also chooses the records.
    ui.RegisterPrompt(CustomReportId, [this](ReportArgs& args) {
        auto& designer = Windows().Get<TCustomReportDlg>();
        designer.Hooks.ClearSelection = [this](int type) {
            // Type 1 means families, and every other value falls to people. ShowPicker below
            // splits the same way, so the list that is cleared is also the one that is shown.
            if (type == 1)
                Windows().Get<TPickListOfFamiliesDlg>().Selection.clear();
            else
                Windows().Get<TPickListOfPeopleDlg>().Selection.clear();
        };
        designer.Hooks.ShowPicker = [this](int type) {
            if (type == 1) {
                auto& picker = Windows().Get<TPickListOfFamiliesDlg>();
                picker.Mode = FamilyPickerReportMode;
                return picker.exec() == QDialog::Accepted;
            }
            auto& picker = Windows().Get<TPickListOfPeopleDlg>();
            picker.Mode = PeoplePickerReportMode;
            return picker.exec() == QDialog::Accepted;
        };
        designer.Hooks.AskDefinitionName =
            [this](const std::string& preset) -> std::optional<std::string> {
            TStringDlg& prompt = Windows().Get<TStringDlg>();
            prompt.Mode = StringReportName;
            prompt.StringEdit()->setText(QString::fromStdString(preset));
            // Cancel gives no name at all, while OK on an empty field gives an empty string.
            if (prompt.exec() != QDialog::Accepted)
                return std::nullopt;
            return prompt.StringEdit()->text().toStdString();
        };
        if (designer.exec() != QDialog::Accepted)
            return false;
        const CustomReportDefinition definition = designer.Definition();
        // Record type and layout are copied into the arguments, and the whole definition also goes
        // along as the options. Whether all records are meant is asked of the designer itself.
        args.RecordType = definition.RecordType;
        args.Layout = definition.Layout;
        args.AllRecords = designer.AllRecords();
        args.Options = definition;
        return true;
    });
}

ReportDispatcher& TKestrinForm::Reports()
{
    if (!reports_) {
        // The static makes the generators register once for the whole program, even if another
        // form is created later.
        static const bool registered = [] {
            RegisterBuiltInReportGenerators(ProgramReportGenerators());
            return true;
        }();
        (void)registered;
        // The schemes are applied as the program starts.
        ReportSetup();
        reports_ = std::make_unique<ReportDispatcher>(database_, this, ReportHooks());
        // This has to follow the creation of the dispatcher, since the prompts are registered with
        // its user interface object.
        RegisterReportPrompts(*reports_);
        // Only the program's own items run reports.
        std::function<void(QMenu*)> registerAll = [&](QMenu* menu) {
            // Submenus are walked to any depth. An action that opens a submenu is never registered
            // itself, and a plain item only if its object name belongs to a known command.
            for (QAction* action : menu->actions()) {
                if (action->menu())
                    registerAll(action->menu());
                else if (FindReportCommand(action->objectName().toStdString(),
                                           ReportSenderKind::MenuItem))
                    reports_->RegisterSender(action);
            }
        };
        for (const char* name : {"Reports1", "Treepad1"}) {
            // A name without an action, or an action without a menu, is passed over.
            if (QAction* menu = ActionNamed(QLatin1String(name)); menu && menu->menu())
                registerAll(menu->menu());
        }
        // This item is registered by its name, without the command check that the menu items go
        // through.
        reports_->RegisterSender(ActionNamed(QStringLiteral("ExportasOnThisDay1")));
    }
    return *reports_;
}

TReportTemplateForm& TKestrinForm::ReportSetup()
{
    // The form is created once, on the first call, and kept for later ones. Reports() makes that
    // call before it creates the dispatcher.
    if (!reportSetup_) {
        ReportSetupHooks hooks;
        hooks.AskSchemeName = [this](const std::string& preset) -> std::optional<std::string> {
            TStringDlg& prompt = Windows().Get<TStringDlg>();
            // The string dialog also serves the custom report's name, so mode and text are set
            // before each showing.
            prompt.Mode = StringSchemeName;
            prompt.StringEdit()->setText(QString::fromStdString(preset));
            if (prompt.exec() != QDialog::Accepted)
                return std::nullopt;
            return prompt.StringEdit()->text().toStdString();
        };
        reportSetup_ =
            std::make_unique<TReportTemplateForm>(this, ProgramReportSettings(), std::move(hooks));
    }
    return *reportSetup_;
}

void TKestrinForm::ReportsMenuClick(QAction* item)
{
    // The first click also builds the dispatcher, through Reports().
    Reports().DispatchReportCommand(item);
}

} // namespace kestrin
