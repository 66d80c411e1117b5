/*
 * Lets the user choose the interface language and puts a language file's texts on the windows. A
 * click in the submenu stores the new name and closes the main window for a restart, while
 * ApplyLanguage() lays the file over the windows that exist. FormSectionsPass() is the shared path
 * for that, for templates and for tests, and after an Apply pass it keeps a copy of the file. The
 * handler set in ConnectWindows() uses that copy on windows made later. ConnectControls() has to
 * come before the menu methods, which look up their actions in the table it stores.
 */
#include "mainwindow/ui/language_commands.h"

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/evidence_editors.h"
#include "language/language_list.h"
#include "mainwindow/display_preferences.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/window_factory.h"
#include "mainwindow/ui/window_registry.h"
#include "model/build_info.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/ui/form_sections.h"
#include "text/ui/translate_assist_dlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>

namespace kestrin {

namespace {

// A menu caption shows '&' only when doubled.
QString MenuCaption(std::string_view text)
{
    // "Bed & Board" becomes "Bed && Board", which the menu draws with one '&'; a single one would
    // mark a shortcut key instead.
    return ToQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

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
        // Matches object names at any depth and takes every field that has the name; a window
        // without one is passed over.
        for (QWidget* field : window.findChildren<QWidget*>(QLatin1String(name)))
            EnableAutotext(field);
    }
}

} // namespace

LanguageCommands::LanguageCommands(const CommandContext& context, const LanguageSettings& state,
                                   std::function<void()> makeAbout,
                                   std::function<void()> reapplyTexts)
    : CommandController(context), state(state), makeAbout(std::move(makeAbout)),
      reapplyTexts(std::move(reapplyTexts))
{
}

void LanguageCommands::ConnectControls(const ActionTable& table)
{
    actions = table;
}

CommandTable LanguageCommands::Commands()
{
    QAction* english = actions(QStringLiteral("EnglishDefault"));
    return {
        {"EnglishDefault", EnableRule::Own, [this, english] { LanguageSubMenuClick(english); }}};
}

void LanguageCommands::ConnectWindows()
{
    Database& database = context.Data;
    const EditorOptions& options = context.Windows.Options();
    // Holds references to the database and the options, so both have to outlive this hook.
    context.Windows.Created = [&database, &options](QWidget& window) {
        HandEvidenceEditor(window, database, options);
    };
    SetWindowMadeHandler([this](QWidget& window) {
        EnableLowerAutotexts(window);
        // Tested when a window is made, not when the handler is set: before the first Apply pass
        // there is no copy, and the window keeps the texts it was built with.
        if (appliedForms)
            ProcessFormSection(*appliedForms, LanguageFileMode::Apply, window);
    });
}

// ---- The Languages submenu ----------------------------------------------------

void LanguageCommands::BuildLanguagesMenu()
{
    QMenu* menu = actions(QStringLiteral("LanguagesMenu"))->menu();
    // Just the items made here earlier are removed, so a rebuild gives no duplicates, and
    // EnglishDefault, which is not in this list, stays.
    for (QAction* item : languageItems) {
        menu->removeAction(item);
        delete item;
    }
    languageItems.clear();
    const bool any = !state.LanguageFiles.Empty();
    menu->menuAction()->setVisible(any);
    actions(QStringLiteral("LanguagesSeparator"))->setVisible(any);
    for (std::size_t i = 0; i < state.LanguageFiles.Size(); ++i) {
        const std::string& name = state.LanguageFiles[i].Name;
        auto* item = new QAction(MenuCaption(name), menu);
        item->setCheckable(true);
        // The index is a position in LanguageFiles, so the menu must be built again whenever that
        // list changes.
        item->setProperty("languageIndex", static_cast<int>(i));
        // The plain name is kept apart from the caption, whose doubled '&' would spoil comparisons
        // with DispLanguage.
        item->setProperty("languageName", ToQString(name));
        connect(item, &QAction::triggered, this, [this, item] { LanguageSubMenuClick(item); });
        menu->addAction(item);
        languageItems.push_back(item);
    }
}

void LanguageCommands::CheckLanguageMenuItem(const std::string& languageName)
{
    const QString name = ToQString(languageName);
    bool found = false;
    QAction* english = actions(QStringLiteral("EnglishDefault"));
    english->setChecked(false);
    for (QAction* item : languageItems) {
        // At most one item is ticked: if two carry the same name, the first gets the tick. With no
        // match, as for a language that is not installed, the English item is ticked below.
        const bool match = !found && item->property("languageName").toString() == name;
        item->setChecked(match);
        found = found || match;
    }
    if (!found)
        english->setChecked(true);
}

void LanguageCommands::LanguageSubMenuClick(QAction* item)
{
    // The tick itself cannot be asked, as the click has already toggled it, so the answer comes
    // from DispLanguage. English counts as ticked when no item bears that name.
    const bool wasTicked =
        item == actions(QStringLiteral("EnglishDefault"))
            ? !std::any_of(languageItems.begin(), languageItems.end(),
                           [this](QAction* a) {
                               return a->property("languageName").toString() ==
                                      ToQString(state.DispLanguage);
                           })
            : item->property("languageName").toString() == ToQString(state.DispLanguage);
    // A click toggles the tick; the menu shows the language in use until the
    // change is confirmed.
    CheckLanguageMenuItem(state.DispLanguage);
    if (wasTicked)
        return;
    if (context.Data.Services().Messages().ShowMessageBox(GetMsgStr("MUN_LANGUAGE_CHANGE"),
                                                          MkConfirm) != MrYes)
        return;
    // The old name is kept because a refused close has to undo the change; the new name and the
    // restart flag are both in place before close() runs.
    const std::string previous = state.DispLanguage;
    const int index = item->property("languageIndex").toInt();
    state.DispLanguage =
        index < 0 ? std::string(DefaultLanguageName) : state.LanguageFiles[index].Name;
    state.RestartOnClose = true;
    if (!context.Owner.close()) {
        // Closing was cancelled: no restart later, and the language stays.
        state.RestartOnClose = false;
        state.DispLanguage = previous;
    }
}

// ---- Applying a language file -------------------------------------------------

void LanguageCommands::ApplyLanguage()
{
    SetShowMissingTranslations(false);
    WaitCursorGuard wait(context.Data.Services().Cursor());
    // A file that cannot be applied is skipped: the program starts in the
    // texts it has, and the user is told why.
    const LanguageFileResult result = ApplyDisplayLanguage(
        state.DispLanguage, state.LanguageFiles,
        [this](IniFile& file, LanguageFileMode mode) { FormSectionsPass(file, mode, false); });
    if (!result.Ok && !result.Message.empty())
        context.Data.Services().Messages().ShowMessageBox(result.Message, MkWarning);
}

// Every window of the program, for the template.
void LanguageCommands::MakeEveryWindow()
{
    makeAbout();
    for (const RegisteredWindow& window : RegisteredWindows())
        window.Make(context.Windows);
}

void LanguageCommands::FormSectionsPass(IniFile& file, LanguageFileMode mode, bool everyWindow)
{
    // Goes before the list is gathered, so that the windows just made are in it.
    if (everyWindow)
        MakeEveryWindow();
    std::vector<QWidget*> windows{&context.Owner};
    for (QWidget* window : context.Windows.All())
        windows.push_back(window);
    // Windows made elsewhere that are still about (an open dialog's own
    // windows) change with the rest.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window already listed is left out, so that it is not processed a second time.
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    ProcessFormSections(file, mode, windows);
    if (mode == LanguageFileMode::Apply) {
        // Kept for the windows made later.
        appliedForms = std::make_shared<IniFile>();
        // Copied through its text, since the file belongs to the caller and may be gone when a
        // later window needs it. The new object replaces the copy of an earlier pass.
        appliedForms->LoadFromText(file.ToText());
    }
}

void LanguageCommands::TranslationAssistantKey()
{
    state.DispLanguage = std::string(DefaultLanguageName);
    if (QAction* languages = actions(QStringLiteral("LanguagesMenu")))
        languages->setVisible(false);
    if (QAction* separator = actions(QStringLiteral("LanguagesSeparator")))
        separator->setVisible(false);
    TTranslateAssistDlg& assistant = context.Windows.Get<TTranslateAssistDlg>();
    assistant.ProgramVersion = MajorMinorVersion(std::string(ProgramVersion));
    const QAction* english = actions(QStringLiteral("EnglishDefault"));
    assistant.EnglishInUse = english == nullptr || english->isChecked();
    // The two passes differ in their last argument: a template covers every window, made now if
    // need be, while a test touches those already there.
    assistant.TemplateSections = [this](IniFile& file, LanguageFileMode mode) {
        FormSectionsPass(file, mode, true);
    };
    assistant.TestSections = [this](IniFile& file, LanguageFileMode mode) {
        FormSectionsPass(file, mode, false);
    };
    const int result = assistant.exec();
    // After a test the program runs on and the windows take their texts again; a revert asks for a
    // restart. Any other result needs nothing more.
    if (result == TTranslateAssistDlg::TestedResult) {
        reapplyTexts();
    } else if (result == TTranslateAssistDlg::RevertResult) {
        state.RestartOnClose = true;
        context.Owner.close();
    }
}

} // namespace kestrin
