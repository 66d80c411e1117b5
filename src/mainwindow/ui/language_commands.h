#pragma once

// The interface language: the Languages submenu, the language file applied
// to every window (also to those made later), and the translation assistant
// (Ctrl+Alt+Shift+F12).

#include "language/language_file.h"
#include "mainwindow/ui/command_controller.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrin {

class IniFile;
class LanguageList;

// The settings the language commands use: the language in use, which they
// change; the installed languages; and whether the program starts again
// when it closes, which a change of language asks for.
struct LanguageSettings
{
    std::string& DispLanguage;
    const LanguageList& LanguageFiles;
    bool& RestartOnClose;
};

class LanguageCommands : public CommandController
{
    Q_OBJECT

  public:
    // makeAbout: the about box made (it is one of every window);
    // reapplyTexts: every window takes the texts of the language applied.
    LanguageCommands(const CommandContext& context, const LanguageSettings& state,
                     std::function<void()> makeAbout, std::function<void()> reapplyTexts);

    void ConnectControls(const ActionTable& actions) override;
    CommandTable Commands() override;
    // Every window, whoever makes it, shows the language applied last.
    void ConnectWindows();

    void BuildLanguagesMenu();
    void CheckLanguageMenuItem(const std::string& languageName);
    void LanguageSubMenuClick(QAction* item);
    // The language file of the language in use over every window.
    void ApplyLanguage();
    void TranslationAssistantKey();

  private:
    void MakeEveryWindow();
    // The windows' sections of a language file over the main window and the
    // windows made (every window, made now, for a template).
    void FormSectionsPass(IniFile& file, LanguageFileMode mode, bool everyWindow);

    const LanguageSettings state;
    std::function<void()> makeAbout;
    std::function<void()> reapplyTexts;
    ActionTable actions;
    std::vector<QAction*> languageItems;
    std::shared_ptr<IniFile> appliedForms;
};

} // namespace kestrin
