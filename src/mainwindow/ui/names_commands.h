#pragma once

// The person page's Names tab (new, edit, delete a name) and its surname
// box, whose surnames the name editor offers too.

#include "mainwindow/ui/command_controller.h"

namespace kestrin {

class PersonPage;
class TNameEditDlg;
struct KestrinFormState;

class NamesCommands : public CommandController
{
    Q_OBJECT

  public:
    NamesCommands(const CommandContext& context, KestrinFormState& state, PersonPage& person);

    // The Names tab's buttons.
    CommandTable Commands() override;
    // The Names tab's list and the surname box's keys.
    void ConnectControls(const ActionTable& actions) override;

    void N_NewSpeedButtonClick();
    void N_EditSpeedButtonClick();
    void N_DeleteSpeedButtonClick();
    // Leaving the surname box puts the surname in its appearance.
    void SurnameLUComboExit();

  private:
    // The name editor with the surname preference and the shared surnames.
    TNameEditDlg& NameEditor();

    KestrinFormState& state;
    PersonPage& person;
};

} // namespace kestrin
