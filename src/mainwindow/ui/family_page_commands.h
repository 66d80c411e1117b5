#pragma once

// The family page's navigation: through the families by id or number and
// through the families of the prime and the partner, exchanging the couple,
// going to the people its buttons show, the children's button and the change
// of its tabs.

#include "mainwindow/ui/command_controller.h"

namespace kestrin {

class FamilyPage;
struct GenFamily;

class FamilyPageCommands : public CommandController
{
    Q_OBJECT

  public:
    FamilyPageCommands(const CommandContext& context, FamilyPage& family);

    // The family page's buttons.
    CommandTable Commands() override;
    // The family page's tabs.
    void ConnectControls(const ActionTable& actions) override;

    // Commits the family page and shows the family, with a history entry;
    // nothing for null.
    void StepToFamily(const GenFamily* shown);
    void PersonSwitchSpeedButtonClick();
    void FirstFamilySpeedButtonClick();
    void PrevFamilySpeedButtonClick();
    void NextFamilySpeedButtonClick();
    void LastFamilySpeedButtonClick();
    void NumFamilySpeedButtonClick();
    void FirstPrimeFamilySpeedButtonClick();
    void PrevPrimeFamilySpeedButtonClick();
    void NextPrimeFamilySpeedButtonClick();
    void LastPrimeFamilySpeedButtonClick();
    void FirstPartnerFamilySpeedButtonClick();
    void PrevPartnerFamilySpeedButtonClick();
    void NextPartnerFamilySpeedButtonClick();
    void LastPartnerFamilySpeedButtonClick();
    void F_ExchangeSpeedButtonClick();
    // The prime, partner, child and parents' buttons bring up their person.
    void F_PrimePartner_ParentSpeedButtonClick(QObject* sender);
    void F_ChildPrevBtnClick();
    void F_ChildNextBtnClick();
    void PageControl_FamilyChanging();
    void PageControl_FamilyChange(int index);

  private:
    void GoToFamilyButtonPerson(QObject* button);

    FamilyPage& family;
};

} // namespace kestrin
