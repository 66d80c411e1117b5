/*
 * Turns clicks on the person page into moves: to another person, along the relatives the page
 * lists, or over to a family on the family page. Commands() binds the command names to the
 * handlers and ConnectControls listens to the tab control. The moves to a person commit the
 * current person first, while the typed fields still belong to that person, and then hand the new
 * id to the page host. The relative buttons carry the id they lead to, and this id is checked
 * against the store before it is used. The moves to a family set the current family before they
 * switch pages.
 */
#include "mainwindow/ui/person_page_commands.h"

#include "dialogs/ui/number_dlg.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "model/database.h"

#include <QGuiApplication>
#include <QTabWidget>

#include <iterator>

namespace kestrin {

namespace {

// Uses the modifier state Qt recorded with the last events, so within a click handler it tells
// whether Shift was down for that click.
bool ShiftHeld()
{
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace

PersonPageCommands::PersonPageCommands(const CommandContext& context, PersonPage& person,
                                       FamilyPage& family)
    : CommandController(context), person(person), family(family)
{
}

CommandTable PersonPageCommands::Commands()
{
    using C = PersonPageCommands;
    // The first three names lead to one handler. The first two carry EnableRule::Own, while the
    // other rows are built by PageButton.
    CommandTable table = {
        {"FamilyPageItem", EnableRule::Own, Run(&C::FamilySwitchSpeedButtonClick)},
        {"FamilyPageToolButton", EnableRule::Own, Run(&C::FamilySwitchSpeedButtonClick)},
        PageButton("FamilySwitchSpeedButton", Run(&C::FamilySwitchSpeedButtonClick)),
        PageButton("FirstPersonSpeedButton", Run(&C::FirstPersonSpeedButtonClick)),
        PageButton("PrevPersonSpeedButton", Run(&C::PrevPersonSpeedButtonClick)),
        PageButton("NextPersonSpeedButton", Run(&C::NextPersonSpeedButtonClick)),
        PageButton("LastPersonSpeedButton", Run(&C::LastPersonSpeedButtonClick)),
        PageButton("NumPersonSpeedButton", Run(&C::NumPersonSpeedButtonClick)),
        PageButton("FatherSpeedButton", Run(&C::FatherSpeedButtonClick)),
        PageButton("MotherSpeedButton", Run(&C::MotherSpeedButtonClick)),
        PageButton("PartnerSpeedButton", Run(&C::PartnerSpeedButtonClick)),
        PageButton("SiblingSpeedButton", Run(&C::SiblingSpeedButtonClick)),
        PageButton("OffspringSpeedButton", Run(&C::OffspringSpeedButtonClick)),
        PageButton("ParentSiblingSpeedButton", Run(&C::ParentSiblingSpeedButtonClick)),
        PageButton("PartnerChildrenSpeedButton", Run(&C::PartnerChildrenSpeedButtonClick)),
    };
    // The Prev and Next rows are generated: four kinds of relative in two directions add eight
    // rows to the fifteen above.
    AddRelativeSteps(table);
    return table;
}

void PersonPageCommands::ConnectControls(const ActionTable& /*actions*/)
{
    // currentChanged arrives when the tab has already switched, which is why PersonTabChanged has
    // to bring the old tab back before it can commit.
    connect(PageChild<QTabWidget>(person, "PageControl_Personal"), &QTabWidget::currentChanged,
            this, &PersonPageCommands::PersonTabChanged);
}

// ---- Going to a person --------------------------------------------------------

void PersonPageCommands::GoToPerson(RecordId personId)
{
    context.Pages.GoToPerson(personId, false);
}

void PersonPageCommands::FirstPersonSpeedButtonClick()
{
    const PERSONMAP& people = context.Data.Store().People;
    // The empty test comes first because begin() of an empty map must not be dereferenced. When
    // the first person is already shown the click ends here, without a commit.
    if (people.empty() || people.begin()->first == context.Data.CurrentPersonId())
        return;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToPerson(people.begin()->first);
}

void PersonPageCommands::LastPersonSpeedButtonClick()
{
    const PERSONMAP& people = context.Data.Store().People;
    if (people.empty())
        return;
    // std::prev needs at least one entry before end(), which the check above ensures.
    const RecordId last = std::prev(people.end())->first;
    if (last == context.Data.CurrentPersonId())
        return;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToPerson(last);
}

void PersonPageCommands::PrevPersonSpeedButtonClick()
{
    const GenPerson* target =
        PreviousPerson(context.Data.Store().People, context.Data.CurrentPersonId());
    if (target == nullptr)
        return;
    // The target is reduced to its id before the commit writes to the store, so the pointer is not
    // needed afterwards.
    const RecordId id = target->ID;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToPerson(id);
}

void PersonPageCommands::NextPersonSpeedButtonClick()
{
    const GenPerson* target =
        NextPerson(context.Data.Store().People, context.Data.CurrentPersonId());
    if (target == nullptr)
        return;
    const RecordId id = target->ID;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToPerson(id);
}

void PersonPageCommands::NumPersonSpeedButtonClick()
{
    TNumberDlg& prompt = context.Windows.Get<TNumberDlg>();
    prompt.Mode = 1;
    // Zero and negative numbers are refused before the cast to RecordId. A number that belongs to
    // no person ends the command below, still before the commit.
    if (prompt.exec() != QDialog::Accepted || prompt.Number <= 0)
        return;
    const auto id = static_cast<RecordId>(prompt.Number);
    if (FindPersonById(context.Data.Store().People, id) == nullptr)
        return;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToPerson(id);
}

// ---- The relatives ----------------------------------------------------------

void PersonPageCommands::AddRelativeSteps(CommandTable& table)
{
    // One row per kind of relative: its two buttons, the page's index member, how to count its
    // list and the page method that shows a position. The member pointers let StepRelative serve
    // the four kinds alike.
    struct Steps
    {
        const char* Prev;
        const char* Next;
        int PersonPage::*Index;
        std::size_t (*Count)(const PersonPageLists&);
        void (PersonPage::*Show)(int);
    };
    const Steps relatives[] = {
        {"ParentsPrevBtn", "ParentsNextBtn", &PersonPage::ParentsIndex,
         [](const PersonPageLists& lists) { return lists.ParentFamilies.size(); },
         &PersonPage::ShowParentsChoice},
        {"PartnerPrevBtn", "PartnerNextBtn", &PersonPage::PartnerIndex,
         [](const PersonPageLists& lists) { return lists.PartnerFamilies.size(); },
         &PersonPage::ShowPartnerChoice},
        {"SiblingPrevBtn", "SiblingNextBtn", &PersonPage::SiblingIndex,
         [](const PersonPageLists& lists) { return lists.Siblings.size(); },
         &PersonPage::ShowSiblingChoice},
        {"OffspringPrevBtn", "OffspringNextBtn", &PersonPage::OffspringIndex,
         [](const PersonPageLists& lists) { return lists.Offspring.size(); },
         &PersonPage::ShowOffspringChoice},
    };
    for (const Steps& steps : relatives) {
        for (const int step : {-1, 1}) {
            // The closure outlives this method, so it copies the row and the step; a reference
            // into the local array would dangle. The list is counted at the click, so the limit
            // fits the person shown then.
            table.push_back(PageButton(step < 0 ? steps.Prev : steps.Next, [this, steps, step] {
                StepRelative(person.*steps.Index, steps.Count(person.Lists()), step, steps.Show);
            }));
        }
    }
}

void PersonPageCommands::StepRelative(int& index, std::size_t count, int step,
                                      void (PersonPage::*show)(int))
{
    // Positions run from 0 to count - 1 and do not wrap. With three siblings and index 2, Next
    // gives 3 and is ignored; with index 0, Prev gives -1 and is ignored. An empty list refuses
    // both directions.
    const int target = index + step;
    if (target < 0 || static_cast<std::size_t>(target) >= count)
        return;
    // index refers to the page's own member, so the page already holds the new position when show
    // runs.
    index = target;
    (person.*show)(index);
}

// The person a relative button holds, looked up again.
void PersonPageCommands::GoToHeldPerson(const char* button)
{
    // An id of 0 means the button holds nobody, and an id the store does not have is dropped
    // without a move. The commit is left to the callers, which do it before they come here.
    const RecordId id = HeldId(PageChild<QWidget>(person, button));
    if (id != 0 && FindPersonById(context.Data.Store().People, id) != nullptr)
        GoToPerson(id);
}

void PersonPageCommands::FatherSpeedButtonClick()
{
    // The commit comes before the Shift test, so both ways start from stored fields. With Shift
    // the click acts as ParentSiblingSpeedButton and leads to a family; without it, to the person
    // held.
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    if (ShiftHeld())
        ParentSiblingSpeedButtonClick();
    else
        GoToHeldPerson("FatherSpeedButton");
}

void PersonPageCommands::MotherSpeedButtonClick()
{
    // Shift takes the same way as on the father's button, since one held family id serves both.
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    if (ShiftHeld())
        ParentSiblingSpeedButtonClick();
    else
        GoToHeldPerson("MotherSpeedButton");
}

void PersonPageCommands::PartnerSpeedButtonClick()
{
    // Shift leads to the family PartnerChildrenSpeedButton holds, where the current person may be
    // made the prime.
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    if (ShiftHeld())
        PartnerChildrenSpeedButtonClick();
    else
        GoToHeldPerson("PartnerSpeedButton");
}

void PersonPageCommands::SiblingSpeedButtonClick()
{
    // There is no Shift way here, so an empty button can end the command before the commit.
    if (HeldId(PageChild<QWidget>(person, "SiblingSpeedButton")) == 0)
        return;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToHeldPerson("SiblingSpeedButton");
}

void PersonPageCommands::OffspringSpeedButtonClick()
{
    if (HeldId(PageChild<QWidget>(person, "OffspringSpeedButton")) == 0)
        return;
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    GoToHeldPerson("OffspringSpeedButton");
}

// ---- Over to the family page --------------------------------------------------

void PersonPageCommands::ShowFamilyOfPerson(RecordId familyId)
{
    // The family must be current before the switch, because the handler called next adds the
    // current family's id to the history.
    context.Data.SetCurrentFamily(familyId);
    FamilySwitchSpeedButtonClick();
}

void PersonPageCommands::FamilySwitchSpeedButtonClick()
{
    // Commits both pages, brings the family page up and shows it.
    context.Pages.ShowFamilyPanel();
    // The family page opens on its first tab, whichever tab was left open there.
    PageChild<QTabWidget>(family, "PageControl_Family")->setCurrentIndex(0);
    context.Pages.AddFamilyToHistory(context.Data.CurrentFamilyId());
}

void PersonPageCommands::ParentSiblingSpeedButtonClick()
{
    Database& database = context.Data;
    context.Pages.CommitPersonPage(database.CurrentPersonId());
    // Read after the commit, so this is what the button holds once the typed fields are stored.
    // Without a stored family the person page stays in front.
    const RecordId familyId = HeldId(PageChild<QWidget>(person, "ParentSiblingSpeedButton"));
    if (familyId == 0 || FindFamilyById(database.Store().Families, familyId) == nullptr)
        return;
    ShowFamilyOfPerson(familyId);
}

void PersonPageCommands::PartnerChildrenSpeedButtonClick()
{
    Database& database = context.Data;
    context.Pages.CommitPersonPage(database.CurrentPersonId());
    const RecordId familyId = HeldId(PageChild<QWidget>(person, "PartnerChildrenSpeedButton"));
    const GenFamily* shown = FindFamilyById(database.Store().Families, familyId);
    if (familyId == 0 || shown == nullptr)
        return;
    const RecordId personId = database.CurrentPersonId();
    // With PrimeID 7 and PartnerID 12, coming from person 12 passes 12 and 7 to SetFamilyPartners,
    // so 12 becomes the prime; coming from person 7 changes nothing. The first test also leaves
    // alone a family that names one person in both places.
    if (shown->PrimeID != personId && shown->PartnerID == personId) {
        // The person one came from becomes the family's prime; the store's
        // order of partners is not a change the user made.
        EditScope scope(database, EditScope::Housekeeping);
        // Looked up again through the scope, because shown is a pointer to const and the change
        // has to be made on the scope's store.
        GenFamily* stored = FindFamilyById(scope.Store().Families, familyId);
        scope.Store().SetFamilyPartners(*stored, stored->PartnerID, stored->PrimeID);
    }
    // The edit scope has closed by now, so the family page comes up after the swap is complete.
    ShowFamilyOfPerson(familyId);
}

// ---- The person page's tabs ---------------------------------------------------

void PersonPageCommands::PersonTabChanged(int index)
{
    auto* tabs = PageChild<QTabWidget>(person, "PageControl_Personal");
    // The signal gives the new index alone, so tabIndex remembers the tab that was in front before
    // it.
    const int left = tabIndex;
    tabIndex = index;
    if (left != index && tabs->widget(left) != PageChild<QWidget>(person, "P_AttachTabSheet")) {
        // The commit reads the tab being left: it is put back for a moment.
        const QSignalBlocker blocker(tabs);
        // With the signals blocked these two switches do not enter this slot again. Going from tab
        // 0 to tab 2, the control is set to 0, the page is committed and reshown, and the control
        // returns to 2.
        tabs->setCurrentIndex(left);
        PageControl_PersonalChanging();
        tabs->setCurrentIndex(index);
    }
    PageControl_PersonalChange();
}

void PersonPageCommands::PageControl_PersonalChanging()
{
    // Showing the page again after the commit makes it display what the store now holds instead of
    // what was typed.
    context.Pages.CommitPersonPage(context.Data.CurrentPersonId());
    context.Pages.ShowPersonPage(context.Data.CurrentPersonId());
}

void PersonPageCommands::PageControl_PersonalChange()
{
    // Runs with the new tab in front. The names list is filled afresh when its tab comes up, so it
    // also shows names changed while another tab was open.
    auto* tabs = PageChild<QTabWidget>(person, "PageControl_Personal");
    if (tabs->currentWidget() == PageChild<QWidget>(person, "P_AttachTabSheet"))
        PageChild<QWidget>(person, "P_AttachListView")->setFocus();
    else if (tabs->currentWidget() == PageChild<QWidget>(person, "P_NameTabSheet"))
        person.FillNamesList(context.Data.CurrentPersonId());
}

} // namespace kestrin
