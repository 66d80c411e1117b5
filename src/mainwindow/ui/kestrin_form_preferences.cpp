// The Preferences command of the main window.

#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "mainwindow/preferences_copy.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/display_texts.h"

#include <QCheckBox>

namespace kestrin {

void TKestrinForm::Preferences1Click()
{
    auto& preferences = Windows().Get<TPreferencesDlg>();
    QCheckBox* noHints = Windows().Get<THintDlg>().NoShowCheckBox();
    preferences.Options = PreferencesOptionsOf(state_);
    preferences.Options.NoHints = noHints->isChecked();
    preferences.PageIndex = GeneralPage;
    if (preferences.exec() != QDialog::Accepted)
        return;

    preferences.StoreToolsMenuItems();
    TakePreferencesOptions(state_, preferences.Options);
    noHints->setChecked(preferences.Options.NoHints);
    ProgramDisplaySettings().ShowPersonIds = state_.ShowPersonIDs;
    BuildToolsMenu();
    ApplyShowTooltips();
    UpdateMenuState();
}

} // namespace kestrin
