// The windows' part of the language files and the translation assistant.

#include "dialogs/ui/calendar_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/evidence_editors.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/ui/family_wizard_dlg.h"
#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "dialogs/ui/soundex_dlg.h"
#include "dialogs/ui/string_dlg.h"
#include "exchange/ui/append_gedcom_dlg.h"
#include "exchange/ui/csv_wizard_dlg.h"
#include "exchange/ui/find_gedcom_dlg.h"
#include "exchange/ui/ged_select_export_dlg.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/query_animation_form.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/build_info.h"
#include "model/ini_file.h"
#include "pickers/ui/ancestor_list_dlg.h"
#include "pickers/ui/descendant_list_dlg.h"
#include "pickers/ui/pick_closest_dlg.h"
#include "pickers/ui/pick_immediate.h"
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "pickers/ui/pick_list_of_names_dlg.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"
#include "reports/framework/ui/copy_text_clip_dlg.h"
#include "text/ui/form_sections.h"
#include "text/ui/translate_assist_dlg.h"

#include <QAction>
#include <QMenu>

namespace kestrin {

void TKestrinForm::ConnectLanguage()
{
    // A window made after a language was applied shows it too.
    Windows().Created = [this](QWidget& window) {
        HandEvidenceEditor(window, database_);
        if (appliedForms_)
            ProcessFormSection(*appliedForms_, LanguageFileMode::Apply, window);
    };
}

// Every window the main window makes, for the template.
void TKestrinForm::MakeEveryWindow()
{
    WindowFactory& w = Windows();
    w.Get<TSimpleProgressDlg>();
    w.Get<TQueryAnimationForm>();
    w.Get<TDateEditDlg>();
    w.Get<TFactEditDlg>();
    w.Get<TNumberDlg>();
    w.Get<TStringDlg>();
    w.Get<TSoundexDlg>();
    w.Get<THintDlg>();
    w.Get<TPreferencesDlg>();
    w.Get<TAncestorListDlg>();
    w.Get<TDescendantListDlg>();
    w.Get<TPickClosestDlg>();
    w.Get<TPickImmediate>();
    w.Get<TPickListOfNotesDlg>();
    w.Get<TPickListOfSourcesDlg>();
    w.Get<TPickRepositoriesDlg>();
    w.Get<TAppendGedcomDlg>();
    w.Get<TCalendarDlg>();
    w.Get<TFamilyWizardDlg>();
    w.Get<TPickListOfPeopleDlg>();
    w.Get<TPickListOfFamiliesDlg>();
    w.Get<TPickListOfNamesDlg>();
    w.Get<TCSVWizardDlg>();
    w.Get<TFindGEDCOMDlg>();
    w.Get<TGEDSelectExportDlg>();
    w.Get<TCopyTextClipDlg>();
    About();
}

void TKestrinForm::FormSectionsPass(IniFile& file, LanguageFileMode mode, bool everyWindow)
{
    if (everyWindow)
        MakeEveryWindow();
    std::vector<QWidget*> windows{this};
    for (QWidget* window : Windows().All())
        windows.push_back(window);
    ProcessFormSections(file, mode, windows);
    if (mode == LanguageFileMode::Apply) {
        // Kept for the windows made later.
        appliedForms_ = std::make_shared<IniFile>();
        appliedForms_->LoadFromText(file.ToText());
    }
}

void TKestrinForm::TranslationAssistantKey()
{
    state_.DispLanguage = std::string(DefaultLanguageName);
    if (QAction* languages = ActionNamed(QStringLiteral("LanguagesMenu")))
        languages->setVisible(false);
    if (QAction* separator = ActionNamed(QStringLiteral("LanguagesSeparator")))
        separator->setVisible(false);
    TTranslateAssistDlg& assistant = Windows().Get<TTranslateAssistDlg>();
    assistant.ProgramVersion = MajorMinorVersion(std::string(ProgramVersion));
    const QAction* english = ActionNamed(QStringLiteral("EnglishDefault"));
    assistant.EnglishInUse = english == nullptr || english->isChecked();
    assistant.TemplateSections = [this](IniFile& file, LanguageFileMode mode) {
        FormSectionsPass(file, mode, true);
    };
    assistant.TestSections = [this](IniFile& file, LanguageFileMode mode) {
        FormSectionsPass(file, mode, false);
    };
    const int result = assistant.exec();
    if (result == TTranslateAssistDlg::TestedResult) {
        ReapplyLanguage();
    } else if (result == TTranslateAssistDlg::RevertResult) {
        state_.RestartOnClose = true;
        close();
    }
}

} // namespace kestrin
