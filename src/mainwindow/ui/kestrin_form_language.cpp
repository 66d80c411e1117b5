// Every window takes the texts of the language applied (language_commands.h
// applies the language files).

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/evidence_editors.h"
#include "maintenance/ui/find_dlg.h"
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/private_strip_wizard.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/window_registry.h"
#include "model/build_info.h"
#include "model/ini_file.h"
#include "model/ui/window_made.h"
#include "text/ui/form_sections.h"
#include "text/ui/translate_assist_dlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>

namespace kestrin {

void TKestrinForm::ReapplyLanguage()
{
    // The code-table lists of these windows are rebuilt at their next show.
    if (Windows().Made<TDateEditDlg>())
        Windows().Get<TDateEditDlg>().LanguageChanged = true;
    if (Windows().Made<TGlobalReplaceDlg>())
        Windows().Get<TGlobalReplaceDlg>().LanguageChanged = true;
    if (Windows().Made<TPrivateStripWizard>())
        Windows().Get<TPrivateStripWizard>().SetLanguageChanged();
    // The search window belongs to its command, made on first use as a
    // window of this one.
    for (TFindDlg* search : findChildren<TFindDlg*>())
        search->LanguageChanged = true;
    // The texts again; the open database, and whatever was not saved of it,
    // stays as it is.
    ApplyFormTexts();
    UpdateCaption();
    ShowPersonPage(database_.CurrentPersonId());
    ShowFamilyPage(database_.CurrentFamilyId());
}

} // namespace kestrin
