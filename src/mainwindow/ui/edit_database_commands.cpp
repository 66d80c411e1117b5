/*
 * Carries out the buttons that add, delete and link people and families, and moves a person
 * through the clipboard. The handlers that change the database commit the pages first, so that
 * pending edits are in the store, then run a command on it and bring up the records that command
 * returns, but only if it reports a change. An id of 0 means no record throughout. Choosing a
 * partner goes through one picker helper, which is handed as a callback to the new-partner command
 * and to the family wizard.
 */
#include "mainwindow/ui/edit_database_commands.h"

#include "dialogs/ui/family_wizard_dlg.h"
#include "mainwindow/command_followups.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/record_commands.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "model/database.h"
#include "model/person_clip.h"
#include "pickers/ui/pick_list_of_people_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace kestrin {

namespace {

// Both users of the picker here, the new-partner button and the family wizard, pass this as its
// Mode.
constexpr int ChoosePartnerMode = 2;

QString PersonClipMimeFormat()
{
    // The length is passed along, so the name need not end in a null character.
    return QString::fromUtf8(PersonClipMimeType.data(),
                             static_cast<qsizetype>(PersonClipMimeType.size()));
}

} // namespace

// The options are held by reference: they must outlive this object, and a changed setting takes
// effect at the next command.
EditDatabaseCommands::EditDatabaseCommands(const CommandContext& context,
                                           const KestrinFormState& options)
    : CommandController(context), options(options)
{
}

CommandTable EditDatabaseCommands::Commands()
{
    using C = EditDatabaseCommands;
    // Both Add Person buttons share a handler, since either one starts from the current person.
    // The Add Family buttons need two, because each presets the wizard with a different first
    // person.
    return {
        {"CopyPersonToClip", EnableRule::NeedsPersonPage, Run(&C::CopyPersonToClipClick)},
        {"PastePersonFromClip", EnableRule::Own, Run(&C::PastePersonFromClipClick)},
        PageButton("PersAddPersonSpeedButton", Run(&C::PersAddPersonSpeedButtonClick)),
        PageButton("FamAddPersonSpeedButton", Run(&C::PersAddPersonSpeedButtonClick)),
        PageButton("DeletePersonSpeedButton", Run(&C::DeletePersonSpeedButtonClick)),
        PageButton("PersAddFamilySpeedButton", Run(&C::PersAddFamilySpeedButtonClick)),
        PageButton("FamAddFamilySpeedButton", Run(&C::FamAddFamilySpeedButtonClick)),
        PageButton("NewPartnerSpeedButton", Run(&C::NewPartnerSpeedButtonClick)),
        PageButton("DissolveFamilySpeedButton", Run(&C::DissolveFamilySpeedButtonClick)),
    };
}

RecordId EditDatabaseCommands::ChoosePersonInPicker(int mode)
{
    auto& picker = context.Windows.Get<TPickListOfPeopleDlg>();
    // Set before every run, as the dialog comes from the window factory and may have been used
    // elsewhere with another mode.
    picker.Mode = mode;
    // Accepting with nobody chosen counts as cancelling; it also keeps begin() below from being
    // read on an empty selection.
    if (picker.exec() != QDialog::Accepted || picker.Selection.empty())
        return 0;
    return picker.Selection.begin()->first;
}

void EditDatabaseCommands::PersAddPersonSpeedButtonClick()
{
    PageHost& pages = context.Pages;
    Database& data = context.Data;
    pages.StopFirstRunBlink();
    pages.CommitPages();
    const RecordId added = AddNewPersonCommand(data, data.CurrentPersonId(),
                                               options.CarryOverSurnames, options.SNFormat);
    if (added != 0)
        pages.BringUpPerson(added);
}

void EditDatabaseCommands::DeletePersonSpeedButtonClick()
{
    PageHost& pages = context.Pages;
    Database& data = context.Data;
    pages.CommitPages();
    const RecordCommandOutcome outcome =
        DeletePersonCommand(data, data.CurrentPersonId(), data.CurrentFamilyId());
    // Edits committed above stay in the store even when nobody was deleted.
    if (!outcome.Changed)
        return;
    // Must come before ShowFamilyPage below, which reads the current family back from the
    // database.
    data.SetCurrentFamily(outcome.FamilyId);
    pages.PurgeHistory();
    // Without a successor the person page comes up empty.
    pages.BringUpPerson(outcome.PersonId);
    // Neither page may keep anything of the removed records.
    pages.ShowFamilyPage(data.CurrentFamilyId());
}

void EditDatabaseCommands::DissolveFamilySpeedButtonClick()
{
    PageHost& pages = context.Pages;
    Database& data = context.Data;
    pages.CommitPages();
    const RecordCommandOutcome outcome = DissolveFamilyCommand(data, data.CurrentFamilyId());
    if (!outcome.Changed)
        return;
    pages.PurgeHistory();
    // The reverse of deleting a person: the family is brought up, and the person page is redrawn
    // for the same current person because it may still show the dissolved family.
    pages.BringUpFamily(outcome.FamilyId);
    pages.ShowPersonPage(data.CurrentPersonId());
}

void EditDatabaseCommands::NewPartnerSpeedButtonClick()
{
    context.Pages.CommitPages();
    const RecordId familyId = context.Data.CurrentFamilyId();
    // The picker goes in as a callback, so the command decides whether and when the user is asked.
    // A cancelled picker hands it 0.
    const RecordCommandOutcome outcome = NewPartnerCommand(
        context.Data, familyId, [this] { return ChoosePersonInPicker(ChoosePartnerMode); });
    if (outcome.Changed)
        context.Pages.ShowFamilyPage(familyId);
}

void EditDatabaseCommands::PersAddFamilySpeedButtonClick()
{
    AddNewFamily(context.Data.CurrentPersonId(), 0);
}

void EditDatabaseCommands::FamAddFamilySpeedButtonClick()
{
    // The family page presets the family's PrimeID. Without a current family the wizard starts
    // with 0 and 0, both places open.
    const GenFamily* family =
        FindFamilyById(context.Data.Store().Families, context.Data.CurrentFamilyId());
    AddNewFamily(family ? family->PrimeID : 0, 0);
}

void EditDatabaseCommands::AddNewFamily(RecordId firstPersonId, RecordId secondPersonId)
{
    context.Pages.CommitPages();
    auto& wizard = context.Windows.Get<TFamilyWizardDlg>();
    // Installed once and kept by the wizard. The callback captures this object, which must
    // therefore still exist whenever the wizard asks for a person.
    if (!wizard.ChoosePerson)
        wizard.ChoosePerson = [this] { return ChoosePersonInPicker(ChoosePartnerMode); };
    wizard.FirstPersonID = firstPersonId;
    wizard.SecondPersonID = secondPersonId;
    if (wizard.exec() != QDialog::Accepted)
        return;
    // The ids are read back from the wizard rather than from the arguments, so that people chosen
    // in it count.
    const RecordId family =
        AddNewFamilyCommand(context.Data, wizard.FirstPersonID, wizard.SecondPersonID);
    if (family != 0)
        context.Pages.BringUpFamily(family);
}

// One person with the records it uses travels between databases on the
// clipboard in the program's own MIME type.
void EditDatabaseCommands::CopyPersonToClipClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    context.Pages.CommitPages();
    const std::string clip = WritePersonClip(context.Data.Store(), context.Data.CurrentPersonId());
    if (clip.empty())
        return;
    // What the clipboard holds in other formats stays there.
    auto data = std::make_unique<QMimeData>();
    // The old contents must be copied before setMimeData below replaces them.
    if (const QMimeData* present = clipboard->mimeData()) {
        for (const QString& format : present->formats())
            data->setData(format, present->data(format));
    }
    // Set after the copying loop, so that a person clip already on the clipboard is overwritten by
    // the new one.
    data->setData(PersonClipMimeFormat(),
                  QByteArray(clip.data(), static_cast<qsizetype>(clip.size())));
    // The clipboard takes ownership of the data, hence release().
    clipboard->setMimeData(data.release());
}

void EditDatabaseCommands::PastePersonFromClipClick()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasFormat(PersonClipMimeFormat()))
        return;
    // Keeps the bytes alive while PastePersonClip reads them through a string_view.
    const QByteArray bytes = data->data(PersonClipMimeFormat());
    context.Pages.CommitPages();
    const RecordId pasted = PastePersonClip(
        context.Data, std::string_view(bytes.constData(), bytes.size()), options.SupportIntersex);
    if (pasted != 0)
        context.Pages.BringUpPerson(pasted);
}

} // namespace kestrin
