/*
 * Turns the family page's button clicks and tab changes into commits, navigation and redisplay.
 * Commands() binds button names to click methods, and ConnectControls() hooks the tab widget. A
 * family-to-family button looks up a record in the store or in the page's own lists and passes it
 * to StepToFamily(), which commits the page before the current family moves. Buttons that show a
 * person go through GoToFamilyButtonPerson(), which reads the person's id off the button. The
 * current family id lives in the Database and is the starting point for previous and next, while
 * the child position is kept in the page.
 */
#include "mainwindow/ui/family_page_commands.h"

#include "dialogs/ui/number_dlg.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "model/database.h"
#include "model/display_texts.h"

#include <QAbstractButton>
#include <QTabWidget>

namespace kestrin {

FamilyPageCommands::FamilyPageCommands(const CommandContext& context, FamilyPage& family)
    : CommandController(context), family(family)
{
}

CommandTable FamilyPageCommands::Commands()
{
    using C = FamilyPageCommands;
    CommandTable table = {
        PageButton("PersonSwitchSpeedButton", Run(&C::PersonSwitchSpeedButtonClick)),
        PageButton("FirstFamilySpeedButton", Run(&C::FirstFamilySpeedButtonClick)),
        PageButton("PrevFamilySpeedButton", Run(&C::PrevFamilySpeedButtonClick)),
        PageButton("NextFamilySpeedButton", Run(&C::NextFamilySpeedButtonClick)),
        PageButton("LastFamilySpeedButton", Run(&C::LastFamilySpeedButtonClick)),
        PageButton("NumFamilySpeedButton", Run(&C::NumFamilySpeedButtonClick)),
        PageButton("FirstPrimeFamilySpeedButton", Run(&C::FirstPrimeFamilySpeedButtonClick)),
        PageButton("PrevPrimeFamilySpeedButton", Run(&C::PrevPrimeFamilySpeedButtonClick)),
        PageButton("NextPrimeFamilySpeedButton", Run(&C::NextPrimeFamilySpeedButtonClick)),
        PageButton("LastPrimeFamilySpeedButton", Run(&C::LastPrimeFamilySpeedButtonClick)),
        PageButton("FirstPartnerFamilySpeedButton", Run(&C::FirstPartnerFamilySpeedButtonClick)),
        PageButton("PrevPartnerFamilySpeedButton", Run(&C::PrevPartnerFamilySpeedButtonClick)),
        PageButton("NextPartnerFamilySpeedButton", Run(&C::NextPartnerFamilySpeedButtonClick)),
        PageButton("LastPartnerFamilySpeedButton", Run(&C::LastPartnerFamilySpeedButtonClick)),
        PageButton("F_ExchangeSpeedButton", Run(&C::F_ExchangeSpeedButtonClick)),
        PageButton("F_ChildPrevBtn", Run(&C::F_ChildPrevBtnClick)),
        PageButton("F_ChildNextBtn", Run(&C::F_ChildNextBtnClick)),
    };
    // These seven buttons share one handler, which needs to know who was clicked, so each lambda
    // carries its own button. The same names are listed again in
    // F_PrimePartner_ParentSpeedButtonClick(): a name added only here would commit the page but
    // bring up nobody.
    for (const char* name :
         {"PrimeSpeedButton", "F_PartnerSpeedButton", "ChildSpeedButton", "PrimeFatherSpeedButton",
          "PrimeMotherSpeedButton", "F_PartnerFatherSpeedButton", "F_PartnerMotherSpeedButton"}) {
        // Looked up while the table is built, so the page's widgets must exist before Commands()
        // is called.
        QAbstractButton* button = PageChild<QAbstractButton>(family, name);
        table.push_back(
            PageButton(name, [this, button] { F_PrimePartner_ParentSpeedButtonClick(button); }));
    }
    return table;
}

void FamilyPageCommands::ConnectControls(const ActionTable& /*actions*/)
{
    auto* tabs = PageChild<QTabWidget>(family, "PageControl_Family");
    // QTabWidget sends this signal once the new tab is already current, so the two steps run one
    // after the other from here: first the commit of the fields, then the focus on the new tab.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        PageControl_FamilyChanging();
        PageControl_FamilyChange(index);
    });
}

// ---- Bringing up records ----------------------------------------------------

void FamilyPageCommands::StepToFamily(const GenFamily* shown)
{
    // Callers may pass the result of a lookup unchecked: a null record leaves the page, the
    // current family and the history as they were.
    if (shown == nullptr)
        return;
    // The id is taken out first; the pointer is not read again once the commit has had its chance
    // to change the store.
    const RecordId id = shown->ID;
    // The commit goes by the current family id, which the next line replaces. With family 5 shown
    // and 8 chosen, 5 is committed, then 8 becomes current, is shown and enters the history.
    context.Pages.CommitFamilyPage(context.Data.CurrentFamilyId());
    context.Data.SetCurrentFamily(id);
    context.Pages.ShowFamilyPage(id);
    context.Pages.AddFamilyToHistory(id);
}

void FamilyPageCommands::PersonSwitchSpeedButtonClick()
{
    // Edits are committed before the person page comes up, so that it shows data that already
    // includes them.
    context.Pages.CommitPages();
    context.Pages.BringUpPerson(context.Data.CurrentPersonId());
}

void FamilyPageCommands::FirstFamilySpeedButtonClick()
{
    StepToFamily(FirstFamily(context.Data.Store().Families));
}

void FamilyPageCommands::PrevFamilySpeedButtonClick()
{
    // The position is worked out from the current id at each click, so no index has to be kept in
    // step when families are added or removed.
    StepToFamily(PreviousFamily(context.Data.Store().Families, context.Data.CurrentFamilyId()));
}

void FamilyPageCommands::NextFamilySpeedButtonClick()
{
    StepToFamily(NextFamily(context.Data.Store().Families, context.Data.CurrentFamilyId()));
}

void FamilyPageCommands::LastFamilySpeedButtonClick()
{
    StepToFamily(LastFamily(context.Data.Store().Families));
}

void FamilyPageCommands::NumFamilySpeedButtonClick()
{
    TNumberDlg& prompt = context.Windows.Get<TNumberDlg>();
    prompt.Mode = 2;
    // A cancelled dialog, zero and negative numbers end here, which also keeps a negative number
    // out of the conversion to RecordId below.
    if (prompt.exec() != QDialog::Accepted || prompt.Number <= 0)
        return;
    // A number that belongs to no stored family gives null, and StepToFamily() then does nothing:
    // entering 12 without a family 12 leaves the page as it is.
    StepToFamily(
        FindFamilyById(context.Data.Store().Families, static_cast<RecordId>(prompt.Number)));
}

void FamilyPageCommands::FirstPrimeFamilySpeedButtonClick()
{
    // The four prime buttons walk the list the page holds for the person it shows as prime, not
    // the whole store; previous and next find their place in it by the current family id.
    StepToFamily(FirstListRecord(family.Lists().PrimeFamilies));
}

void FamilyPageCommands::PrevPrimeFamilySpeedButtonClick()
{
    StepToFamily(PreviousListRecord(family.Lists().PrimeFamilies, context.Data.CurrentFamilyId()));
}

void FamilyPageCommands::NextPrimeFamilySpeedButtonClick()
{
    StepToFamily(NextListRecord(family.Lists().PrimeFamilies, context.Data.CurrentFamilyId()));
}

void FamilyPageCommands::LastPrimeFamilySpeedButtonClick()
{
    StepToFamily(LastListRecord(family.Lists().PrimeFamilies));
}

void FamilyPageCommands::FirstPartnerFamilySpeedButtonClick()
{
    // The partner buttons work like the prime ones, over the page's PartnerFamilies list.
    StepToFamily(FirstListRecord(family.Lists().PartnerFamilies));
}

void FamilyPageCommands::PrevPartnerFamilySpeedButtonClick()
{
    StepToFamily(
        PreviousListRecord(family.Lists().PartnerFamilies, context.Data.CurrentFamilyId()));
}

void FamilyPageCommands::NextPartnerFamilySpeedButtonClick()
{
    StepToFamily(NextListRecord(family.Lists().PartnerFamilies, context.Data.CurrentFamilyId()));
}

void FamilyPageCommands::LastPartnerFamilySpeedButtonClick()
{
    StepToFamily(LastListRecord(family.Lists().PartnerFamilies));
}

void FamilyPageCommands::F_ExchangeSpeedButtonClick()
{
    Database& database = context.Data;
    const RecordId familyId = database.CurrentFamilyId();
    const GenFamily* shown = FindFamilyById(database.Store().Families, familyId);
    // A PartnerID of 0 means there is no second person, so there is nothing to exchange.
    if (shown == nullptr || shown->PartnerID == 0)
        return;
    {
        // Which partner is shown first is no change of the data.
        EditScope scope(database, EditScope::Housekeeping);
        // The same id was found in the store just above, so the result is dereferenced without
        // another test.
        GenFamily& stored = *scope.Store().Families.Find(familyId);
        // The two ids are handed over in reverse: with PrimeID 3 and PartnerID 7 the call gets 7,
        // then 3.
        scope.Store().SetFamilyPartners(stored, stored.PartnerID, stored.PrimeID);
    }
    // Comes after the block, so the edit scope has ended before the page reads the family again.
    context.Pages.ShowFamilyPage(familyId);
}

void FamilyPageCommands::GoToFamilyButtonPerson(QObject* button)
{
    // The commit happens even when no person follows, that is, for a null button or one that holds
    // id 0.
    context.Pages.CommitFamilyPage(context.Data.CurrentFamilyId());
    const RecordId personId = button != nullptr ? HeldId(button) : 0;
    if (personId != 0)
        context.Pages.BringUpPerson(personId);
}

void FamilyPageCommands::F_PrimePartner_ParentSpeedButtonClick(QObject* sender)
{
    static const QStringList buttons = {"PrimeSpeedButton",          "F_PartnerSpeedButton",
                                        "ChildSpeedButton",          "PrimeFatherSpeedButton",
                                        "PrimeMotherSpeedButton",    "F_PartnerFatherSpeedButton",
                                        "F_PartnerMotherSpeedButton"};
    // A null sender fails the cast, and the name is then not read. A sender outside the list is
    // passed on as null, so the page is still committed but no person is brought up.
    const bool personButton =
        qobject_cast<QAbstractButton*>(sender) != nullptr && buttons.contains(sender->objectName());
    GoToFamilyButtonPerson(personButton ? sender : nullptr);
}

void FamilyPageCommands::F_ChildPrevBtnClick()
{
    // At index 0, or below it, there is no earlier child and the button shown stays.
    if (family.CurrentChildIndex <= 0)
        return;
    --family.CurrentChildIndex;
    family.ShowFamilyChildButton(family.CurrentChildIndex);
}

void FamilyPageCommands::F_ChildNextBtnClick()
{
    // Made an int so that an empty list gives count - 1 = -1 and the test below returns for index
    // 0. With three children, index 1 moves on to 2, and at 2 the test 2 >= 2 stops.
    const int count = static_cast<int>(family.Lists().Children.size());
    if (family.CurrentChildIndex >= count - 1)
        return;
    ++family.CurrentChildIndex;
    family.ShowFamilyChildButton(family.CurrentChildIndex);
}

void FamilyPageCommands::PageControl_FamilyChanging()
{
    context.Pages.CommitFamilyPage(context.Data.CurrentFamilyId());
}

void FamilyPageCommands::PageControl_FamilyChange(int index)
{
    auto* tabs = PageChild<QTabWidget>(family, "PageControl_Family");
    // The index can be -1 when no tab is left; widget() then gives null and there is nothing to
    // focus.
    QWidget* page = tabs->widget(index);
    if (page == nullptr)
        return;
    // This tab is known by its object name and may stand at any position. The facts tab is taken
    // to be index 0, so reordering the tabs would need a change below.
    if (page->objectName() == QLatin1String("F_AttachTabSheet")) {
        if (auto* list = page->findChild<QWidget*>(QStringLiteral("F_AttachListView")))
            list->setFocus();
    } else if (index == 0) {
        if (auto* box = page->findChild<QWidget*>(QStringLiteral("F_FactsGroupBox")))
            box->setFocus();
    }
}

} // namespace kestrin
