#pragma once

// The pages' "Edit Database" buttons and the person clipboard: adding and
// deleting people, adding (through the family wizard) and dissolving
// families, a family's new partner, and Copy Person and Paste Person. The
// store's side is in mainwindow/record_commands.h; here the pages are
// committed before and the records brought up after.

#include "mainwindow/ui/command_controller.h"

#include "model/records.h"

namespace kestrin {

struct KestrinFormState;

class EditDatabaseCommands : public CommandController
{
    Q_OBJECT

  public:
    // options: the main window's options in force (surname format, carried
    // over surnames, intersex support).
    EditDatabaseCommands(const CommandContext& context, const KestrinFormState& options);

    CommandTable Commands() override;

    void PersAddPersonSpeedButtonClick();
    void DeletePersonSpeedButtonClick();
    void DissolveFamilySpeedButtonClick();
    void NewPartnerSpeedButtonClick();
    void PersAddFamilySpeedButtonClick();
    void FamAddFamilySpeedButtonClick();
    // The family wizard preset with the two people (0: none); after Finish
    // the new family is made and shown.
    void AddNewFamily(RecordId firstPersonId, RecordId secondPersonId);
    void CopyPersonToClipClick();
    void PastePersonFromClipClick();

  private:
    // The lowest id chosen in the person picker in the mode; 0 for none.
    RecordId ChoosePersonInPicker(int mode);

    const KestrinFormState& options;
};

} // namespace kestrin
