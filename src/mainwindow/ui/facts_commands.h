#pragma once

// The facts lists of both pages (new, edit, delete, the drag that reorders
// them, copy and paste from their pop-up menus), the person's timeline, and
// the note and source buttons of both pages.

#include "mainwindow/ui/command_controller.h"
#include "model/database.h"
#include "model/records.h"

class QMenu;

namespace kestrin {

class FamilyPage;
class PersonPage;

// What the fact commands keep in the form: the preference for evidence
// bullets, read when an evidence button is shown, and the facts Copy puts
// aside for Paste (ReferenceID 0: nothing copied).
struct FactsSettings
{
    const bool& EvidBullets;
    GenFact& CopiedPersonFact;
    GenFact& CopiedFamilyFact;
};

class FactsCommands : public CommandController
{
    Q_OBJECT

  public:
    FactsCommands(const CommandContext& context, const FactsSettings& state, PersonPage& person,
                  FamilyPage& family);

    // The pages' fact, note and source buttons.
    CommandTable Commands() override;
    // The pages' lists and pop-up menus.
    void ConnectControls(const ActionTable& actions) override;

    void P_NewFactSpeedButtonClick();
    void P_EditFactSpeedButtonClick();
    void P_DeleteFactSpeedButtonClick();
    void F_NewFactSpeedButtonClick();
    void F_EditFactSpeedButtonClick();
    void F_DeleteFactSpeedButtonClick();
    void P_FactsListViewEndDrag();
    void F_FactsListViewEndDrag();
    // tag 1: the person's facts list, 2: the family's.
    void FactsListPopupMenuPopup(int tag);
    void CopyfactClick(int tag);
    void PastefactClick(int tag);
    void P_TimelineListViewDblClick();
    void P_NoteSpeedButtonClick();
    void P_SourceSpeedButtonClick();
    void F_NoteSpeedButtonClick();
    void F_SourceSpeedButtonClick();

  private:
    void PickPersonEvidence(bool note);
    void PickFamilyEvidence(bool note);

    const FactsSettings state;
    PersonPage& person;
    FamilyPage& family;
    QMenu* popups[2] = {};
    Subscription copiedFactsSubscription;
};

} // namespace kestrin
