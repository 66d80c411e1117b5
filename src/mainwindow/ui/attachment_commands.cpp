/*
 * Carries out the button and double-click commands for the attachment tabs of the person and
 * family pages, and fills the CommandWindows slots that open the list, multiple-attachment and
 * locator dialogs. Most commands come as a pair of thin handlers that pass the person tab (false)
 * or the family tab (true) to one shared method. That method takes the selected record from the
 * tab, asks the user where needed, changes the store and then brings the tab's rows, picture or
 * buttons up to date. Records are identified by their address in the store, so the row pointers
 * must be handled with the store's changes in mind.
 */
#include "mainwindow/ui/attachment_commands.h"

#include "dialogs/ui/attach_edit_dlg.h"
#include "mainwindow/attachment_lists.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/attachments_tab.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/window_factory.h"
#include "model/database.h"
#include "model/file_dialogs.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/record_store.h"
#include "pickers/ui/attach_locate_dlg.h"
#include "pickers/ui/multi_attach_dlg.h"
#include "pickers/ui/pick_list_of_attach_dlg.h"
#include "text/formatter.h"
#include "text/text_tables.h"

namespace kestrin {

// Both hideThumbnails and windows are kept as references, so the caller's objects must outlive
// this one; in return a later change of the preference is seen without being passed again.
AttachmentCommands::AttachmentCommands(const CommandContext& context, const bool& hideThumbnails,
                                       CommandWindows& windows,
                                       std::function<void()> multipleAttachments)
    : CommandController(context), hideThumbnails(hideThumbnails), windows(windows),
      multipleAttachments(std::move(multipleAttachments))
{
    // Runs last because the registered functions capture this and use the members. They read the
    // member multipleAttachments, not the parameter of the same name, which has been moved from by
    // now.
    RegisterWindows();
}

CommandTable AttachmentCommands::Commands()
{
    using C = AttachmentCommands;
    // Open, Detach, Cleanup and Edit have a handler for each page, while both Add buttons share
    // one handler and both Tag buttons another. Those two find out from the page in front which
    // owner is meant.
    return {
        PageButton("P_AttachOpenSpeedButton", Run(&C::P_AttachListViewDblClick)),
        PageButton("F_AttachOpenSpeedButton", Run(&C::F_AttachListViewDblClick)),
        PageButton("P_AttachDetachSpeedButton", Run(&C::P_AttachDetachSpeedButtonClick)),
        PageButton("F_AttachDetachSpeedButton", Run(&C::F_AttachDetachSpeedButtonClick)),
        PageButton("P_AttachCleanupSpeedButton", Run(&C::P_AttachCleanupSpeedButtonClick)),
        PageButton("F_AttachCleanupSpeedButton", Run(&C::F_AttachCleanupSpeedButtonClick)),
        PageButton("P_AttachEditSpeedButton", Run(&C::P_AttachEditSpeedButtonClick)),
        PageButton("F_AttachEditSpeedButton", Run(&C::F_AttachEditSpeedButtonClick)),
        PageButton("P_AttachAddSpeedButton", Run(&C::PF_LoadFileAttachmentClick)),
        PageButton("F_AttachAddSpeedButton", Run(&C::PF_LoadFileAttachmentClick)),
        PageButton("P_AttachTagSpeedButton", Run(&C::PF_TagPix4ReportClick)),
        PageButton("F_AttachTagSpeedButton", Run(&C::PF_TagPix4ReportClick)),
    };
}

void AttachmentCommands::ConnectControls(const ActionTable& /*actions*/)
{
    // Double-clicks end in the same handlers as the Open buttons, so the check for runnable files
    // applies to both ways in.
    connect(&context.Pages.Attachments(false), &AttachmentsTab::OpenRequested, this,
            &AttachmentCommands::P_AttachListViewDblClick);
    connect(&context.Pages.Attachments(true), &AttachmentsTab::OpenRequested, this,
            &AttachmentCommands::F_AttachListViewDblClick);
}

void AttachmentCommands::RegisterWindows()
{
    windows.AttachmentsList = [this] {
        TPickListOfAttachDlg& list = context.Windows.Get<TPickListOfAttachDlg>();
        // The callbacks are set only while EditAttachment is empty, so a dialog that already has
        // them keeps them when it is opened again.
        if (!list.EditAttachment) {
            list.EditAttachment = [this](const GenAttach& attachment, bool family) {
                return EditListedAttachment(attachment, family);
            };
            list.ShowMultiAttach = [this] {
                // An empty std::function throws when called, so the button does nothing if no
                // command was given.
                if (multipleAttachments)
                    multipleAttachments();
            };
        }
        AttachmentChoice choice;
        // Chosen and IsFamily are filled in even when the dialog was cancelled; callers must look
        // at Ok first.
        choice.Ok = list.exec() == QDialog::Accepted;
        choice.Chosen = list.SelectedAttachment;
        choice.IsFamily = list.SelectedIsFamily;
        return choice;
    };
    windows.MultipleAttachments = [this] {
        TMultiAttachDlg& window = context.Windows.Get<TMultiAttachDlg>();
        if (!window.EditPendingFile) {
            window.EditPendingFile = [this](GenAttach& pending) {
                TAttachEditDlg& editor = context.Windows.Get<TAttachEditDlg>();
                // The editor works on a copy. The pending entry is overwritten only after an
                // accepted edit, so a cancel leaves it as it was. Nothing is written to the store
                // here.
                editor.Edited = pending;
                if (editor.exec() != QDialog::Accepted)
                    return false;
                pending = editor.Edited;
                return true;
            };
        }
        context.Pages.CommitPages();
        window.exec();
    };
    windows.AttachmentLocator = [this] {
        context.Pages.CommitPages();
        TSimpleProgressDlg progress(&context.Owner);
        TAttachLocateDlg& locator = context.Windows.Get<TAttachLocateDlg>();
        // The progress window lives on this stack frame, so the locator's pointer to it is cleared
        // again before the function returns and the window is destroyed.
        locator.ProgressWindow = &progress;
        locator.exec();
        locator.ProgressWindow = nullptr;
    };
}

// Gives null when the page in front is neither the person nor the family page; callers must test
// for it.
AttachmentsTab* AttachmentCommands::TabInFront()
{
    const int page = context.Pages.PageInFront();
    if (page == PersonPageTag)
        return &context.Pages.Attachments(false);
    if (page == FamilyPageTag)
        return &context.Pages.Attachments(true);
    return nullptr;
}

// ---- Open, Detach, Cleanup and Edit ------------------------------------------

void AttachmentCommands::OpenAttachment(AttachmentsTab& tab)
{
    const GenAttach* selected = tab.Selected();
    if (selected == nullptr)
        return;
    const std::filesystem::path path = tab.Model().FileOf(*selected);
    // A missing file ends the command, a runnable one goes on only after a Yes, and any other is
    // opened at once. Closing the question box in another way counts as a refusal.
    switch (CheckFileToOpen(path)) {
    case OpenCheck::Missing:
        // Failures are not reported: there is nothing to hand over.
        return;
    case OpenCheck::Runnable:
        if (context.Data.Services().Messages().ShowMessageBox(
                FormatStr(TextTable::Msg, "MUN_QRYOPENRUNNABLE", FileNamePart(selected->Filename)),
                MkConfirm) != MrYes)
            return;
        break;
    case OpenCheck::Open:
        break;
    }
    context.Data.Services().Launcher().OpenFile(path);
}

void AttachmentCommands::P_AttachListViewDblClick()
{
    OpenAttachment(context.Pages.Attachments(false));
}

void AttachmentCommands::F_AttachListViewDblClick()
{
    OpenAttachment(context.Pages.Attachments(true));
}

void AttachmentCommands::DetachAttachment(AttachmentsTab& tab)
{
    const GenAttach* selected = tab.Selected();
    if (selected == nullptr)
        return;
    const std::string question =
        FormatStr(TextTable::Msg, "MUN_QRYDETACH", FileNamePart(selected->Filename));
    // Only a Yes detaches: a box closed any other way keeps the attachment.
    if (context.Data.Services().Messages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    // The picture goes first, then the row, then the record. The model holds plain pointers into
    // the store and reads through them whenever the view paints, so a row must not outlast its
    // record.
    tab.ClearPicture();
    tab.Model().Remove(selected);
    // RemoveAttachments takes a group of records, as Cleanup needs, so the single one is wrapped
    // in an array of one.
    const GenAttach* const removed[] = {selected};
    RemoveAttachments(context.Data, removed);
    tab.UpdateButtons();
}

void AttachmentCommands::P_AttachDetachSpeedButtonClick()
{
    DetachAttachment(context.Pages.Attachments(false));
}

void AttachmentCommands::F_AttachDetachSpeedButtonClick()
{
    DetachAttachment(context.Pages.Attachments(true));
}

void AttachmentCommands::CleanupAttachments(AttachmentsTab& tab)
{
    // The result is a vector of its own, not a view of the model's rows, so it stays intact while
    // rows are removed below. Stored names are judged against the folder that holds the database
    // file.
    const std::vector<const GenAttach*> gone =
        CleanupCandidates(tab.Model().Rows(), context.Data.FilePath().parent_path());
    if (gone.empty())
        return;
    if (context.Data.Services().Messages().ShowMessageBox(
            FormatStr(TextTable::Msg, "MUN_QRYCLEANUP", static_cast<int>(gone.size())),
            MkConfirm) != MrYes)
        return;
    tab.ClearPicture();
    // Each row is looked up by its pointer, not by a remembered index, so earlier removals cannot
    // make a later one hit the wrong row. As in Detach, all rows leave the model before the
    // records leave the store.
    for (auto row = gone.rbegin(); row != gone.rend(); ++row)
        tab.Model().Remove(*row);
    RemoveAttachments(context.Data, gone);
    // Unlike Detach, the picture is loaded again, because the selected row may be one of those
    // that stayed.
    tab.ShowPicture(!hideThumbnails);
    tab.UpdateButtons();
}

void AttachmentCommands::P_AttachCleanupSpeedButtonClick()
{
    CleanupAttachments(context.Pages.Attachments(false));
}

void AttachmentCommands::F_AttachCleanupSpeedButtonClick()
{
    CleanupAttachments(context.Pages.Attachments(true));
}

void AttachmentCommands::EditAttachment(AttachmentsTab& tab)
{
    const GenAttach* selected = tab.Selected();
    if (selected == nullptr)
        return;
    TAttachEditDlg& editor = context.Windows.Get<TAttachEditDlg>();
    editor.Edited = *selected;
    // The flag in the copy is made to agree with the tab before the editor opens, whatever the
    // stored record says. The cast brings the inverted mask back to 16 bits, since ~ works on at
    // least an int.
    if (tab.IsFamily())
        editor.Edited.Flags |= GenAttach::FamilyAttachFlag;
    else
        editor.Edited.Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
    if (editor.exec() != QDialog::Accepted)
        return;
    if (editor.Changed()) {
        // The scope ends with this block, before the list is refilled below.
        EditScope scope(context.Data);
        ATTACHMULTIMAP& container =
            tab.IsFamily() ? scope.Store().FamilyAttachments : scope.Store().PersonalAttachments;
        // The entry is found by the record's address; if the container no longer has it, nothing
        // is updated.
        if (auto entry = container.FindEntry(selected); entry != container.end())
            scope.Store().UpdateRecord(entry->second, editor.Edited);
    }
    // An accepted edit refills the list even if nothing changed. The refill drops the selection,
    // so the row is selected again afterwards.
    tab.Fill(context.Data,
             tab.IsFamily() ? context.Data.CurrentFamilyId() : context.Data.CurrentPersonId(),
             false);
    tab.Select(selected);
}

void AttachmentCommands::P_AttachEditSpeedButtonClick()
{
    EditAttachment(context.Pages.Attachments(false));
}

void AttachmentCommands::F_AttachEditSpeedButtonClick()
{
    EditAttachment(context.Pages.Attachments(true));
}

// Edits a record chosen in the attachments list dialog, whose owner need not be the one shown on a
// page. The address of attachment is the search key for both the store and the tab, so the caller
// must pass the stored record itself and not a copy. Returns false only when the editor was
// cancelled; an accepted edit without changes still gives true.
bool AttachmentCommands::EditListedAttachment(const GenAttach& attachment, bool family)
{
    TAttachEditDlg& editor = context.Windows.Get<TAttachEditDlg>();
    editor.Edited = attachment;
    if (family)
        editor.Edited.Flags |= GenAttach::FamilyAttachFlag;
    else
        editor.Edited.Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
    if (editor.exec() != QDialog::Accepted)
        return false;
    if (editor.Changed()) {
        EditScope scope(context.Data);
        ATTACHMULTIMAP& container =
            family ? scope.Store().FamilyAttachments : scope.Store().PersonalAttachments;
        if (auto entry = container.FindEntry(&attachment); entry != container.end())
            scope.Store().UpdateRecord(entry->second, editor.Edited);
    }
    // The owner's page shows its attachments: refill it and select the row.
    AttachmentsTab& tab =
        family ? context.Pages.Attachments(true) : context.Pages.Attachments(false);
    const int pageTag = family ? FamilyPageTag : PersonPageTag;
    // TabActive only tells which sheet the page has chosen, so the page itself must also be in
    // front before a refill is worth doing.
    if (context.Pages.PageInFront() == pageTag && tab.TabActive()) {
        tab.Fill(context.Data,
                 family ? context.Data.CurrentFamilyId() : context.Data.CurrentPersonId(), false);
        // Select falls back to row 0 for an unlisted record. Without this test, editing another
        // owner's attachment would select an unrelated row here.
        if (tab.Model().RowOf(&attachment) >= 0)
            tab.Select(&attachment);
    }
    return true;
}

// ---- Add ---------------------------------------------------------------------

void AttachmentCommands::PF_LoadFileAttachmentClick()
{
    FileDialogRequest request;
    request.Filter = "All files (*.*)|*.*";
    const auto chosen = context.Data.Services().Dialogs().Ask(request);
    if (!chosen)
        return;
    // The page decides both the owner and the kind of attachment; on any other page the chosen
    // file is dropped.
    const int page = context.Pages.PageInFront();
    if (page == PersonPageTag)
        AddAttachmentFile(*chosen, context.Data.CurrentPersonId(), false);
    else if (page == FamilyPageTag)
        AddAttachmentFile(*chosen, context.Data.CurrentFamilyId(), true);
}

void AttachmentCommands::AddAttachmentFile(const std::filesystem::path& path, RecordId ownerId,
                                           bool family)
{
    // The record goes into the store whether or not its tab is showing; only the new row below
    // depends on that. A null result means there is no record to list.
    const GenAttach* added = family ? kestrin::AddFamilyAttachmentFile(context.Data, path, ownerId)
                                    : kestrin::AddPersonAttachmentFile(context.Data, path, ownerId);
    AttachmentsTab& tab = context.Pages.Attachments(family);
    if (added != nullptr &&
        context.Pages.PageInFront() == (family ? FamilyPageTag : PersonPageTag) && tab.TabActive())
        tab.Model().Append(added);
}

// ---- Tag for reports -------------------------------------------------------

void AttachmentCommands::PF_TagPix4ReportClick()
{
    AttachmentsTab* tab = TabInFront();
    if (tab == nullptr)
        return;
    // The call is given all rows as well as the selected one, so markers on other rows may change
    // too. That is why both tag results refresh the whole list rather than one row.
    switch (ToggleReportTag(context.Data, tab->Model().Rows(), tab->Selected())) {
    case TagResult::NotAPicture:
        context.Data.Services().Messages().ShowMessageBox(GetErrStr("ERR_NOTBITMAP_STR"),
                                                          MkWarning);
        break;
    case TagResult::Tagged:
    case TagResult::Untagged:
        tab->Model().RefreshAll();
        break;
    case TagResult::Nothing:
        break;
    }
}

} // namespace kestrin
