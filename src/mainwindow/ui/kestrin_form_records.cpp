// The "Edit Database" buttons of the two pages: adding and deleting people,
// adding and dissolving families, and changing a family's partner. The
// store's side is in record_commands; here the pages are committed before
// and the records brought up after.

#include "dialogs/ui/family_wizard_dlg.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/record_commands.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "pickers/ui/pick_list_of_people_dlg.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace kestrin {

namespace {

// Button handlers commit the pages, run a command on the database and act on its result. An id of
// 0 or an outcome without Changed ends the handler with the pages left alone. Otherwise the
// resulting record is usually brought to the front by BringUpPerson or BringUpFamily, which set
// the current record, switch page and tab, and add to the history. People are chosen in the shared
// picker and new families in the wizard.
constexpr int ChoosePartnerMode = 2;

// The main window's form is included by one file only; the page stack is
// found by its name.
QStackedWidget* PageStackOf(QWidget* form)
{
    return form->findChild<QStackedWidget*>(QStringLiteral("PageStack"));
}

} // namespace

void TKestrinForm::ConnectRecordCommands()
{
    OnPersonClick("DeletePersonSpeedButton", &TKestrinForm::DeletePersonSpeedButtonClick);
    OnPersonClick("PersAddFamilySpeedButton", &TKestrinForm::PersAddFamilySpeedButtonClick);
    OnFamilyClick("FamAddFamilySpeedButton", &TKestrinForm::FamAddFamilySpeedButtonClick);
    OnFamilyClick("NewPartnerSpeedButton", &TKestrinForm::NewPartnerSpeedButtonClick);
    OnFamilyClick("DissolveFamilySpeedButton", &TKestrinForm::DissolveFamilySpeedButtonClick);
}

void TKestrinForm::BringUpPerson(RecordId personId)
{
    // An id the store doesn't hold changes nothing: current person, page, tab and history stay as
    // they were.
    if (FindPersonById(database_.Store().People, personId) == nullptr)
        return;
    database_.SetCurrentPerson(personId);
    PageStackOf(this)->setCurrentWidget(personPage_);
    PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
    tag_ = PersonPageTag;
    UpdateMenuState();
    ShowPersonPage(personId);
    AddPersonToHistory(personId);
}

// There is no lookup in the store here. With an id of 0 the family page still comes to the front,
// and ShowFamilyPage leaves its status text empty.
void TKestrinForm::BringUpFamily(RecordId familyId)
{
    database_.SetCurrentFamily(familyId);
    PageStackOf(this)->setCurrentWidget(familyPage_);
    FamilyControl<QTabWidget>("PageControl_Family")->setCurrentIndex(0);
    tag_ = FamilyPageTag;
    UpdateMenuState();
    ShowFamilyPage(familyId);
    AddFamilyToHistory(familyId);
}

RecordId TKestrinForm::ChoosePersonInPicker(int mode)
{
    auto& picker = Windows().Get<TPickListOfPeopleDlg>();
    picker.Mode = mode;
    // Cancel and an accepted but empty selection both give 0. If several people are selected, only
    // the first entry counts.
    if (picker.exec() != QDialog::Accepted || picker.Selection.empty())
        return 0;
    return picker.Selection.begin()->first;
}

void TKestrinForm::PersAddPersonSpeedButtonClick()
{
    StopFirstRunBlink();
    CommitPages();
    // The current person is passed along with the surname settings, as the starting point for the
    // new one.
    const RecordId added = AddNewPersonCommand(database_, database_.CurrentPersonId(),
                                               state_.CarryOverSurnames, state_.SNFormat);
    if (added != 0)
        BringUpPerson(added);
}

void TKestrinForm::DeletePersonSpeedButtonClick()
{
    CommitPages();
    // Both current ids go in, and the outcome names the person and the family to be current
    // afterwards.
    const RecordCommandOutcome outcome =
        DeletePersonCommand(database_, database_.CurrentPersonId(), database_.CurrentFamilyId());
    if (!outcome.Changed)
        return;
    database_.SetCurrentFamily(outcome.FamilyId);
    // The history is purged before BringUpPerson adds the next entry to it.
    PurgeHistory();
    // Without a successor the person page comes up empty.
    BringUpPerson(outcome.PersonId);
    // Neither page may keep anything of the removed records.
    ShowFamilyPage(database_.CurrentFamilyId());
}

void TKestrinForm::DissolveFamilySpeedButtonClick()
{
    CommitPages();
    const RecordCommandOutcome outcome =
        DissolveFamilyCommand(database_, database_.CurrentFamilyId());
    if (!outcome.Changed)
        return;
    PurgeHistory();
    BringUpFamily(outcome.FamilyId);
    // The person page is filled again behind the family page, without coming to the front.
    ShowPersonPage(database_.CurrentPersonId());
}

void TKestrinForm::NewPartnerSpeedButtonClick()
{
    CommitPages();
    const RecordId familyId = database_.CurrentFamilyId();
    // The picker is passed as a function, so the command decides whether and when it opens. A
    // result of 0 means that nobody was chosen.
    const RecordCommandOutcome outcome = NewPartnerCommand(
        database_, familyId, [this] { return ChoosePersonInPicker(ChoosePartnerMode); });
    if (outcome.Changed)
        ShowFamilyPage(familyId);
}

void TKestrinForm::PersAddFamilySpeedButtonClick()
{
    AddNewFamily(database_.CurrentPersonId(), 0);
}

void TKestrinForm::FamAddFamilySpeedButtonClick()
{
    const GenFamily* family =
        FindFamilyById(database_.Store().Families, database_.CurrentFamilyId());
    // Without a current family the wizard starts with no first person, since 0 stands for an empty
    // place.
    AddNewFamily(family ? family->PrimeID : 0, 0);
}

void TKestrinForm::AddNewFamily(RecordId firstPersonId, RecordId secondPersonId)
{
    CommitFamilyPage(database_.CurrentFamilyId());
    CommitPersonPage(database_.CurrentPersonId());
    auto& wizard = Windows().Get<TFamilyWizardDlg>();
    // The callback is installed on first use only, but the two ids below are set on every run,
    // because the wizard is kept and would still hold those of the last one.
    if (!wizard.ChoosePerson)
        wizard.ChoosePerson = [this] { return ChoosePersonInPicker(ChoosePartnerMode); };
    wizard.FirstPersonID = firstPersonId;
    wizard.SecondPersonID = secondPersonId;
    if (wizard.exec() != QDialog::Accepted)
        return;
    // The ids are read back from the wizard and not taken from the arguments, so a choice made in
    // the dialog counts.
    const RecordId family =
        AddNewFamilyCommand(database_, wizard.FirstPersonID, wizard.SecondPersonID);
    if (family != 0)
        BringUpFamily(family);
}

} // namespace kestrin
