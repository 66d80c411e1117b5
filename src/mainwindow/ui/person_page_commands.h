#pragma once

// The person page's navigation: through the people by id or number, through
// the relatives the page lists, to the people and families its buttons hold,
// over to the family page, and the change of its tabs.

#include "mainwindow/ui/command_controller.h"

#include "model/records.h"

#include <cstddef>

namespace kestrin {

class FamilyPage;
class PersonPage;

class PersonPageCommands : public CommandController
{
    Q_OBJECT

  public:
    PersonPageCommands(const CommandContext& context, PersonPage& person, FamilyPage& family);

    // The person page's tabs.
    void ConnectControls(const ActionTable& actions) override;
    CommandTable Commands() override;

    void FirstPersonSpeedButtonClick();
    void PrevPersonSpeedButtonClick();
    void NextPersonSpeedButtonClick();
    void LastPersonSpeedButtonClick();
    void NumPersonSpeedButtonClick();
    void FatherSpeedButtonClick();
    void MotherSpeedButtonClick();
    void PartnerSpeedButtonClick();
    void SiblingSpeedButtonClick();
    void OffspringSpeedButtonClick();
    void FamilySwitchSpeedButtonClick();
    void ParentSiblingSpeedButtonClick();
    void PartnerChildrenSpeedButtonClick();
    void PageControl_PersonalChanging();
    void PageControl_PersonalChange();

  private:
    // The relatives' Prev and Next buttons, which move the shown choice by
    // step.
    void AddRelativeSteps(CommandTable& table);
    void StepRelative(int& index, std::size_t count, int step, void (PersonPage::*show)(int));
    void GoToPerson(RecordId personId);
    void GoToHeldPerson(const char* button);
    void ShowFamilyOfPerson(RecordId familyId);
    void PersonTabChanged(int index);

    PersonPage& person;
    FamilyPage& family;
    int tabIndex = 0;
};

} // namespace kestrin
