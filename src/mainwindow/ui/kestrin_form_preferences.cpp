// The Preferences command of the main window and what it applies after the
// dialog: the backup reminder's count, the surname appearance, the Tools
// menu and the hover hints.

#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "mainwindow/command_followups.h"
#include "mainwindow/preferences_copy.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/clock.h"
#include "model/display_texts.h"
#include "model/message_box.h"

#include <QCheckBox>

namespace kestrin {

void TKestrinForm::Preferences1Click()
{
    auto& preferences = Windows().Get<TPreferencesDlg>();
    QCheckBox* noHints = Windows().Get<THintDlg>().NoShowCheckBox();
    preferences.Options = PreferencesOptionsOf(state_);
    preferences.Options.NoHints = noHints->isChecked();
    preferences.PageIndex = GeneralPage;
    if (preferences.exec() == QDialog::Accepted) {
        preferences.StoreToolsMenuItems();
        TakePreferencesOptions(state_, preferences.Options);
        noHints->setChecked(preferences.Options.NoHints);
        ProgramDisplaySettings().ShowPersonIds = state_.ShowPersonIDs;
        state_.BackupCnt =
            RebasedBackupCount(state_.BackupFreq, state_.BackupCnt, ProgramClock().Now());

        const SurnameAppearanceStep step = SurnameAppearanceChange(
            state_.SNFormat, preferences.SNFormat, !database_.Store().People.empty());
        bool take = step.TakeNew;
        bool convert = false;
        if (step.QuestionKind != 0 && ShowMessageBox(step.Question, step.QuestionKind) == MrYes) {
            take = true;
            convert = true;
        }
        if (take) {
            state_.SNFormat = preferences.SNFormat;
            ProgramDisplaySettings().SurnameFormat = state_.SNFormat;
        }
        if (convert) {
            preferences.Options.SNFormat = state_.SNFormat;
            preferences.ReformatAllSurnames();
        }
        ApplyOptions();
        BuildToolsMenu();
        UpdateMenuState();
    }
    // In every case both pages are shown again with the options in force.
    CommitPersonPage(database_.CurrentPersonId());
    ShowPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    ShowFamilyPage(database_.CurrentFamilyId());
    ApplyShowTooltips();
}

} // namespace kestrin
