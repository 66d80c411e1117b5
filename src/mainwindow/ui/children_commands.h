#pragma once

// The family page's children list: bringing up a child, and adding, editing,
// removing and ordering children (the list's buttons, its pop-up menu and
// the Edit menu's "Order Children").

#include "mainwindow/ui/command_controller.h"

class QMenu;

namespace kestrin {

class FamilyPage;

class ChildrenCommands : public CommandController
{
    Q_OBJECT

  public:
    // strictChildChecks: the preference, read when a child is added.
    ChildrenCommands(const CommandContext& context, const bool& strictChildChecks,
                     FamilyPage& family);

    // Also the children list's buttons, double click and pop-up menu.
    void ConnectControls(const ActionTable& actions) override;
    CommandTable Commands() override;

    void F_ChildListViewDblClick();
    void KidsListPopupMenuPopup();
    void F_EditChildSpeedButtonClick();
    void F_RemoveChildSpeedButtonClick();
    // Checks the child against the family (with the walks of the strict
    // checks when they are on) before the child editor adds the link.
    void F_AddChildSpeedButtonClick();
    void OrderChildrenClick();

  private:
    const bool& strictChildChecks;
    FamilyPage& family;
    QMenu* kidsPopup = nullptr;
};

} // namespace kestrin
