#pragma once

// Preferences, the Help menu and the small windows of the other menus: the
// age and date calculator, the character map, the database's properties and
// Copy Text.

#include "mainwindow/ui/command_controller.h"

#include <memory>

namespace kestrin {

struct KestrinFormState;
class TDateCalcDlg;

class PreferencesCommands : public CommandController
{
    Q_OBJECT

  public:
    // options: the main window's options, which Preferences changes;
    // optionsShown: the main window takes the options in force (true after
    // OK in Preferences); showAbout: the about box.
    PreferencesCommands(const CommandContext& context, KestrinFormState& options,
                        std::function<void(bool changed)> optionsShown,
                        std::function<void()> showAbout);
    ~PreferencesCommands() override;

    CommandTable Commands() override;

    void Preferences1Click();
    void HelpContents1Click();
    void GettingStarted1Click();
    void HintsTipsQuestions1Click();
    void ReferenceManual1Click();
    void About1Click();
    void CharacterMap1Click();
    void AgeDateCalculatorClick();
    // File > Properties: the database's header in the properties editor.
    void PropertiesClick();
    void CopyText2ClipClick();

  private:
    KestrinFormState& options;
    std::function<void(bool changed)> optionsShown;
    std::function<void()> showAbout;
    std::unique_ptr<TDateCalcDlg> dateCalc;
};

} // namespace kestrin
