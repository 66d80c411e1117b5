#pragma once

// The relative browsers (ancestors, descendants, close relatives) from the
// person page's buttons and the View menu, and the immediate-family picks of
// the person page's sibling, partner and offspring buttons. A browser in
// browse mode stays open beside the main window; otherwise the person chosen
// with OK comes up.

#include "mainwindow/ui/command_controller.h"

namespace kestrin {

class TAncestorListDlg;
class TDescendantListDlg;
class TPickClosestDlg;
class TPickImmediate;

class BrowserCommands : public CommandController
{
    Q_OBJECT

  public:
    explicit BrowserCommands(const CommandContext& context);

    CommandTable Commands() override;

    // Also called by the browsers when their browse mode changes.
    void AncestorsSpeedButtonClick();
    void DescendantsSpeedButtonClick();
    void CloseRelSpeedButtonClick();
    void SiblingPickBtnClick();
    void PartnerPickBtnClick();
    void OffspringPickBtnClick();

  private:
    void PickRelative(int mode);
    template <class Browser> void RunBrowser(Browser& browser);
    // The browsers' hooks: showing a chosen record, reopening after a change
    // of mode, the working animation, and the buttons the immediate-family
    // pop-up drops down from.
    void ConnectBrowser(TAncestorListDlg& browser);
    void ConnectBrowser(TDescendantListDlg& browser);
    void ConnectBrowser(TPickClosestDlg& browser);
    void ConnectBrowser(TPickImmediate& pick);
};

} // namespace kestrin
