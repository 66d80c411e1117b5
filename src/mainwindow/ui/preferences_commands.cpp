/*
 * Opens the preferences, the help topics and several small windows, and starts the outside
 * programs the options name. Commands() binds the names to the handlers, which for the most part
 * pass a topic, a path or a dialog on. Preferences1Click does more: it lends the options to the
 * dialog, takes them back after OK, settles the surname format and reports to the main window
 * through optionsShown. options is a reference to state held elsewhere, so what is changed here is
 * in force there at once.
 */
#include "mainwindow/ui/preferences_commands.h"

#include "dialogs/ui/date_calc_dlg.h"
#include "dialogs/ui/file_properties_dlg.h"
#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "mainwindow/command_followups.h"
#include "mainwindow/display_preferences.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/preferences_copy.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/window_factory.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/display_texts.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "reports/framework/ui/copy_text_clip_dlg.h"

#include <QCheckBox>

namespace kestrin {

namespace {

constexpr int MainWindowHelpTopic = 1000;
constexpr int GettingStartedTopic = 4006;
constexpr int HintsTipsTopic = 4007;

} // namespace

PreferencesCommands::PreferencesCommands(const CommandContext& context, KestrinFormState& options,
                                         std::function<void(bool changed)> optionsShown,
                                         std::function<void()> showAbout)
    : CommandController(context), options(options), optionsShown(std::move(optionsShown)),
      showAbout(std::move(showAbout))
{
}

// Defined here because deleting dateCalc needs the complete TDateCalcDlg, which the header merely
// declares.
PreferencesCommands::~PreferencesCommands() = default;

CommandTable PreferencesCommands::Commands()
{
    using C = PreferencesCommands;
    // The two calculator names share one handler. CopyText2Clip needs a record page in front,
    // since it summarises the record shown there.
    return {
        {"HelpContents1", EnableRule::Own, Run(&C::HelpContents1Click)},
        {"GettingStarted1", EnableRule::Own, Run(&C::GettingStarted1Click)},
        {"HintsTipsQuestions1", EnableRule::Own, Run(&C::HintsTipsQuestions1Click)},
        {"ReferenceManual1", EnableRule::Own, Run(&C::ReferenceManual1Click)},
        {"About1", EnableRule::Own, Run(&C::About1Click)},
        {"Preferences1", EnableRule::Own, Run(&C::Preferences1Click)},
        {"CharacterMap1", EnableRule::Own, Run(&C::CharacterMap1Click)},
        {"CopyText2Clip", EnableRule::NeedsRecordPage, Run(&C::CopyText2ClipClick)},
        {"AgeDateCalculator", EnableRule::Own, Run(&C::AgeDateCalculatorClick)},
        {"DateCalcToolButton", EnableRule::Own, Run(&C::AgeDateCalculatorClick)},
        {"Properties", EnableRule::Own, Run(&C::PropertiesClick)},
    };
}

// After the dialog: the backup reminder's count, the surname appearance, the
// Tools menu and the hover hints.
void PreferencesCommands::Preferences1Click()
{
    auto& preferences = context.Windows.Get<TPreferencesDlg>();
    // NoHints is kept in the hint window's check box, so it is copied into the dialog here and
    // written back after OK.
    QCheckBox* noHints = context.Windows.Get<THintDlg>().NoShowCheckBox();
    preferences.Options = PreferencesOptionsOf(options);
    preferences.Options.NoHints = noHints->isChecked();
    preferences.PageIndex = GeneralPage;
    const bool accepted = preferences.exec() == QDialog::Accepted;
    if (accepted) {
        preferences.StoreToolsMenuItems();
        TakePreferencesOptions(options, preferences.Options);
        noHints->setChecked(preferences.Options.NoHints);
        // Applied with the surname format still in force, so the person id setting takes effect
        // whatever is decided about surnames below.
        ApplyDisplaySettings(context.Data, context.Data.Display().SurnameFormat,
                             options.ShowPersonIDs);
        // Works with options.BackupFreq, so it has to follow the taking over of the options.
        options.BackupCnt =
            RebasedBackupCount(options.BackupFreq, options.BackupCnt, context.Data.Time().Now());

        // options still holds the old format and the dialog the new one. The step may take the new
        // format outright or carry a question; Yes both takes the format and converts the
        // surnames, and another answer leaves take as the step set it.
        const SurnameAppearanceStep step = SurnameAppearanceChange(
            options.SNFormat, preferences.SNFormat, !context.Data.Store().People.empty());
        bool take = step.TakeNew;
        bool convert = false;
        if (step.QuestionKind != 0 && context.Data.Services().Messages().ShowMessageBox(
                                          step.Question, step.QuestionKind) == MrYes) {
            take = true;
            convert = true;
        }
        // The new format is put in force before the conversion below, which gets it through the
        // dialog's options.
        if (take) {
            options.SNFormat = preferences.SNFormat;
            ApplyDisplaySettings(context.Data, options.SNFormat, options.ShowPersonIDs);
        }
        if (convert) {
            preferences.Options.SNFormat = options.SNFormat;
            preferences.ReformatAllSurnames();
        }
    }
    // Called after Cancel too, with false, and before the pages are shown again.
    if (optionsShown)
        optionsShown(accepted);
    // In every case both pages are shown again with the options in force.
    context.Pages.CommitPages();
    // The commit above has to come first: reshowing fills the fields from the store and would drop
    // what was typed.
    context.Pages.ReshowPages();
}

void PreferencesCommands::HelpContents1Click()
{
    // The relative browsers ask for their own topics once they exist.
    ShowContextHelp(MainWindowHelpTopic, context.Data.Services());
}

void PreferencesCommands::GettingStarted1Click()
{
    ShowContextHelp(GettingStartedTopic, context.Data.Services());
}

void PreferencesCommands::HintsTipsQuestions1Click()
{
    ShowContextHelp(HintsTipsTopic, context.Data.Services());
}

void PreferencesCommands::ReferenceManual1Click()
{
    // Without a path in the options the command does nothing.
    if (!options.ManualPath.empty())
        context.Data.Services().Launcher().OpenFile(options.ManualPath);
}

void PreferencesCommands::About1Click()
{
    // The callback may be empty, and calling an empty std::function would throw.
    if (showAbout)
        showAbout();
}

void PreferencesCommands::CharacterMap1Click()
{
    if (!options.CharMapPath.empty())
        context.Data.Services().Launcher().StartProgram(options.CharMapPath, {});
}

void PreferencesCommands::AgeDateCalculatorClick()
{
    // Built at the first use and kept for later ones, so OnThisDayAvailable is passed on just that
    // once.
    if (!dateCalc)
        dateCalc =
            std::make_unique<TDateCalcDlg>(options.OnThisDayAvailable, context.Data.Services(),
                                           context.Windows.Options(), &context.Owner);
    dateCalc->exec();
}

void PreferencesCommands::PropertiesClick()
{
    // Made anew for each call, unlike the calculator, and gone when the command ends.
    TFilePropertiesDlg dialog(context.Data, context.Windows.Options(), &context.Owner);
    dialog.exec();
}

// The plain-text summary of the record on the page in front, put on the
// clipboard.
void PreferencesCommands::CopyText2ClipClick()
{
    // Stores the typed fields first, so the summary includes them.
    context.Pages.CommitPages();
    const Database& data = context.Data;
    int kind = CopyTextNothing;
    RecordId id = 0;
    // With neither page in front, kind stays CopyTextNothing and id stays 0, and the command is
    // run with these.
    if (context.Pages.PageInFront() == PersonPageTag) {
        kind = CopyTextPerson;
        id = data.CurrentPersonId();
    } else if (context.Pages.PageInFront() == FamilyPageTag) {
        kind = CopyTextFamily;
        id = data.CurrentFamilyId();
    }
    RunCopyTextCommand(context.Windows.Get<TCopyTextClipDlg>(), &context.Data, kind, id);
}

} // namespace kestrin
