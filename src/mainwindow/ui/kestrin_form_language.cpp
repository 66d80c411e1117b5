// The windows' part of the language files and the translation assistant.

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/evidence_editors.h"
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

namespace {

// Text fields of windows below the editors' layer, which cannot reach the
// autotexts themselves: the pickers' name filters, the places filter and
// replace box, the place fields and custom title of the report options, the
// search, replace and user id tools, and the editors' find and replace box.
void EnableLowerAutotexts(QWidget& window)
{
    static const char* const fields[] = {"PeopleFilterEdit", "FamilyFilterEdit", "NameFilterEdit",
                                         "PlaceFilterEdit",  "ReplaceComboBox",  "PlaceEdit",
                                         "ReportTitleEdit",  "FindComboBox",     "WithComboBox",
                                         "WithoutComboBox",  "PersonFormatEdit", "FamilyFormatEdit",
                                         "FindEdit",         "ReplaceEdit"};
    for (const char* name : fields) {
        for (QWidget* field : window.findChildren<QWidget*>(QLatin1String(name)))
            EnableAutotext(field);
    }
}

} // namespace

void TKestrinForm::ConnectLanguage()
{
    Windows().Created = [this](QWidget& window) { HandEvidenceEditor(window, database_); };
    // Every window, whoever makes it, shows the language applied last and
    // has its autotexts.
    SetWindowMadeHandler([this](QWidget& window) {
        EnableLowerAutotexts(window);
        if (appliedForms_)
            ProcessFormSection(*appliedForms_, LanguageFileMode::Apply, window);
    });
}

// Every window of the program, for the template.
void TKestrinForm::MakeEveryWindow()
{
    About();
    for (const RegisteredWindow& window : RegisteredWindows())
        window.Make(Windows());
}

void TKestrinForm::FormSectionsPass(IniFile& file, LanguageFileMode mode, bool everyWindow)
{
    if (everyWindow)
        MakeEveryWindow();
    std::vector<QWidget*> windows{this};
    for (QWidget* window : Windows().All())
        windows.push_back(window);
    // Windows made elsewhere that are still about (an open dialog's own
    // windows) change with the rest.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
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

void TKestrinForm::ReapplyLanguage()
{
    // The code-table lists of these windows are rebuilt at their next show.
    if (Windows().Made<TDateEditDlg>())
        Windows().Get<TDateEditDlg>().LanguageChanged = true;
    if (Windows().Made<TGlobalReplaceDlg>())
        Windows().Get<TGlobalReplaceDlg>().LanguageChanged = true;
    if (Windows().Made<TPrivateStripWizard>())
        Windows().Get<TPrivateStripWizard>().SetLanguageChanged();
    // The texts again; the open database, and whatever was not saved of it,
    // stays as it is.
    ApplyFormTexts();
    UpdateCaption();
    ShowPersonPage(database_.CurrentPersonId());
    ShowFamilyPage(database_.CurrentFamilyId());
}

} // namespace kestrin
