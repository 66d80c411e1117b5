/*
 * Opens the ancestor, descendant and close-relative browsers and the immediate-family pop-up for
 * the person on the page, then brings up whoever is chosen. A click handler fetches its window
 * from the window factory and sets the person to start from; RunBrowser or PickRelative does the
 * rest. Both call a ConnectBrowser overload before showing the window, because the window reaches
 * the pages and the controller through hooks filled there. The same window object may be used
 * again, so filled hooks are kept and the last choice is cleared before a modal run.
 */
#include "mainwindow/ui/browser_commands.h"

#include "mainwindow/person_page_view.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/query_animation_form.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "model/database.h"
#include "pickers/ui/ancestor_list_dlg.h"
#include "pickers/ui/descendant_list_dlg.h"
#include "pickers/ui/pick_closest_dlg.h"
#include "pickers/ui/pick_immediate.h"

#include <QWidget>

namespace kestrin {

namespace {

// A hook that is already set is kept, so this can run before every opening. The lambdas hold the
// page host and the controller by reference, so both must outlive any call of the hooks; reopen is
// copied because the parameter is gone by then.
template <class Browser>
void ConnectCommon(BrowserCommands& commands, PageHost& pages, Browser& browser,
                   void (BrowserCommands::*reopen)())
{
    if (!browser.GoToRecord)
        browser.GoToRecord = [&pages](const RecordRef& record) { return pages.GoToRecord(record); };
    if (!browser.Reopen)
        browser.Reopen = [&commands, reopen] { (commands.*reopen)(); };
}

} // namespace

BrowserCommands::BrowserCommands(const CommandContext& context) : CommandController(context) {}

CommandTable BrowserCommands::Commands()
{
    using C = BrowserCommands;
    return {
        {"Ancestors1", EnableRule::Own, Run(&C::AncestorsSpeedButtonClick)},
        {"Descendants1", EnableRule::Own, Run(&C::DescendantsSpeedButtonClick)},
        {"CloseRelatives1", EnableRule::Own, Run(&C::CloseRelSpeedButtonClick)},
        Submenu("Pedigree1", EnableRule::PersonPageMenu),
        PageButton("SiblingPickBtn", Run(&C::SiblingPickBtnClick)),
        PageButton("PartnerPickBtn", Run(&C::PartnerPickBtnClick)),
        PageButton("OffspringPickBtn", Run(&C::OffspringPickBtnClick)),
        PageButton("AncestorsSpeedButton", Run(&C::AncestorsSpeedButtonClick)),
        PageButton("DescendantsSpeedButton", Run(&C::DescendantsSpeedButtonClick)),
        PageButton("CloseRelSpeedButton", Run(&C::CloseRelSpeedButtonClick)),
    };
}

void BrowserCommands::ConnectBrowser(TAncestorListDlg& browser)
{
    ConnectCommon(*this, context.Pages, browser, &BrowserCommands::AncestorsSpeedButtonClick);
}

void BrowserCommands::ConnectBrowser(TDescendantListDlg& browser)
{
    ConnectCommon(*this, context.Pages, browser, &BrowserCommands::DescendantsSpeedButtonClick);
    // HideWorking is set together with ShowWorking, so one test covers both. The form is fetched
    // when a hook runs, not while connecting.
    if (!browser.ShowWorking) {
        WindowFactory& factory = context.Windows;
        browser.ShowWorking = [&factory] { factory.Get<TQueryAnimationForm>().ShowWorking(3); };
        browser.HideWorking = [&factory] { factory.Get<TQueryAnimationForm>().HideWorking(); };
    }
}

void BrowserCommands::ConnectBrowser(TPickClosestDlg& browser)
{
    ConnectCommon(*this, context.Pages, browser, &BrowserCommands::CloseRelSpeedButtonClick);
}

void BrowserCommands::ConnectBrowser(TPickImmediate& pick)
{
    if (pick.Anchor)
        return;
    QWidget& owner = context.Owner;
    pick.Anchor = [&owner](int mode) -> std::pair<QWidget*, QWidget*> {
        static constexpr const char* buttons[3][2] = {{"SiblingPickBtn", "SiblingSpeedButton"},
                                                      {"PartnerPickBtn", "PartnerSpeedButton"},
                                                      {"OffspringPickBtn", "OffspringSpeedButton"}};
        // Keeps the index inside the three rows above; any other mode gives two nulls. Mode 1, for
        // example, looks up PartnerPickBtn and PartnerSpeedButton, and findChild gives null for a
        // name the owner does not have.
        if (mode < 0 || mode > 2)
            return {nullptr, nullptr};
        return {owner.findChild<QWidget*>(QLatin1String(buttons[mode][0])),
                owner.findChild<QWidget*>(QLatin1String(buttons[mode][1]))};
    };
}

void BrowserCommands::PickRelative(int mode)
{
    const PersonPageLists& lists = context.Pages.PersonLists();
    TPickImmediate& pick = context.Windows.Get<TPickImmediate>();
    ConnectBrowser(pick);
    pick.Mode = mode;
    pick.PersonId = lists.PersonId;
    if (mode == 0)
        pick.Relatives = lists.Siblings;
    else if (mode == 1)
        pick.Relatives = lists.PartnerFamilies;
    else
        pick.Relatives = lists.Offspring;
    // Clears what an earlier run may have left, so that an accepted pop-up without a choice is not
    // taken for the old one.
    pick.ChosenPerson = nullptr;
    if (pick.exec() != QDialog::Accepted || pick.ChosenPerson == nullptr)
        return;
    // The id is copied before the pages are committed, and ChosenPerson is not read after that. A
    // person who is not in the store ends the pick before the pages are touched.
    const RecordId id = pick.ChosenPerson->ID;
    if (FindPersonById(context.Data.Store().People, id) == nullptr)
        return;
    context.Pages.CommitPages();
    context.Pages.GoToPerson(id, false);
}

void BrowserCommands::SiblingPickBtnClick()
{
    PickRelative(0);
}

void BrowserCommands::PartnerPickBtnClick()
{
    PickRelative(1);
}

void BrowserCommands::OffspringPickBtnClick()
{
    PickRelative(2);
}

// In browse mode the call returns as soon as the window is shown, and the GoToRecord hook answers
// later choices. Otherwise it waits for the dialog and goes to the chosen person itself.
template <class Browser> void BrowserCommands::RunBrowser(Browser& browser)
{
    ConnectBrowser(browser);
    if (browser.BrowseMode) {
        // show() does nothing on a window that is already visible; closing it first makes it open
        // again with the base person just set.
        if (browser.isVisible())
            browser.close();
        browser.show();
        return;
    }
    browser.ChosenPerson = nullptr;
    if (browser.exec() != QDialog::Accepted || browser.ChosenPerson == nullptr)
        return;
    const RecordId id = browser.ChosenPerson->ID;
    if (FindPersonById(context.Data.Store().People, id) == nullptr)
        return;
    context.Pages.GoToPerson(id, true);
}

void BrowserCommands::AncestorsSpeedButtonClick()
{
    // The pages are committed before the browser is set up, so that it works on the data as last
    // typed in.
    context.Pages.CommitPages();
    TAncestorListDlg& browser = context.Windows.Get<TAncestorListDlg>();
    browser.BasePerson = context.Data.CurrentPersonId();
    RunBrowser(browser);
}

void BrowserCommands::DescendantsSpeedButtonClick()
{
    context.Pages.CommitPages();
    TDescendantListDlg& browser = context.Windows.Get<TDescendantListDlg>();
    browser.BasePerson = context.Data.CurrentPersonId();
    RunBrowser(browser);
}

void BrowserCommands::CloseRelSpeedButtonClick()
{
    context.Pages.CommitPages();
    TPickClosestDlg& browser = context.Windows.Get<TPickClosestDlg>();
    // This browser takes the person record where the other two take an id; it is null when the
    // current id is not in the store.
    browser.BasePerson =
        FindPersonById(context.Data.Store().People, context.Data.CurrentPersonId());
    RunBrowser(browser);
}

} // namespace kestrin
