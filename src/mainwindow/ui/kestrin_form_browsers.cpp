// The relative browsers reach this window through hooks: showing a chosen
// person, reopening after a change of mode, the working animation, and the
// pick buttons the immediate-family pop-up drops down from.

#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/query_animation_form.h"
#include "pickers/ui/ancestor_list_dlg.h"
#include "pickers/ui/descendant_list_dlg.h"
#include "pickers/ui/pick_closest_dlg.h"
#include "pickers/ui/pick_immediate.h"

namespace kestrin {

namespace {

// Fills the hooks through which the relative browsers call back into the main window.
// ConnectCommon serves the three list dialogs, and Reopen runs the same click handler that belongs
// to the browser's button. Hooks are filled only while empty, so a browser can be connected again
// without losing what it has. The lambdas refer to the form itself, so it must outlive their use.
template <class Browser>
void ConnectCommon(TKestrinForm& form, Browser& browser, void (TKestrinForm::*reopen)())
{
    if (!browser.GoToRecord)
        browser.GoToRecord = [&form](const RecordRef& record) { return form.GoToRecord(record); };
    if (!browser.Reopen)
        browser.Reopen = [&form, reopen] { (form.*reopen)(); };
}

} // namespace

void TKestrinForm::ConnectBrowser(TAncestorListDlg& browser)
{
    ConnectCommon(*this, browser, &TKestrinForm::AncestorsSpeedButtonClick);
}

void TKestrinForm::ConnectBrowser(TDescendantListDlg& browser)
{
    ConnectCommon(*this, browser, &TKestrinForm::DescendantsSpeedButtonClick);
    // ShowWorking is tested for both, so the two hooks have to be set as a pair.
    if (!browser.ShowWorking) {
        browser.ShowWorking = [this] { Windows().Get<TQueryAnimationForm>().ShowWorking(3); };
        browser.HideWorking = [this] { Windows().Get<TQueryAnimationForm>().HideWorking(); };
    }
}

void TKestrinForm::ConnectBrowser(TPickClosestDlg& browser)
{
    ConnectCommon(*this, browser, &TKestrinForm::CloseRelSpeedButtonClick);
}

void TKestrinForm::ConnectBrowser(TPickImmediate& pick)
{
    if (pick.Anchor)
        return;
    pick.Anchor = [this](int mode) -> std::pair<QWidget*, QWidget*> {
        static constexpr const char* buttons[3][2] = {{"SiblingPickBtn", "SiblingSpeedButton"},
                                                      {"PartnerPickBtn", "PartnerSpeedButton"},
                                                      {"OffspringPickBtn", "OffspringSpeedButton"}};
        // The mode indexes the table, so it is checked first: 1 gives the two partner buttons,
        // while -1 or 3 gives a pair of nulls.
        if (mode < 0 || mode > 2)
            return {nullptr, nullptr};
        return {PersonControl<QWidget>(buttons[mode][0]), PersonControl<QWidget>(buttons[mode][1])};
    };
}

} // namespace kestrin
