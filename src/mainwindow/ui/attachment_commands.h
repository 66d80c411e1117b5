#pragma once

// The commands of the pages' Attachments tabs (Open, Detach, Cleanup, Edit,
// Add and Tag for reports) and the attachment windows of the View and Tools
// menus: the attachments list, multiple attachment and the locator.

#include "mainwindow/ui/command_controller.h"

#include "model/records.h"

#include <filesystem>

namespace kestrin {

class AttachmentsTab;
struct CommandWindows;
struct GenAttach;

class AttachmentCommands : public CommandController
{
    Q_OBJECT

  public:
    // hideThumbnails: the preference, read when a picture is shown; windows: where the attachment
    // windows are registered; multipleAttachments: the Tools command that
    // the attachments list's button runs.
    AttachmentCommands(const CommandContext& context, const bool& hideThumbnails,
                       CommandWindows& windows, std::function<void()> multipleAttachments);

    // The tabs' buttons.
    CommandTable Commands() override;
    // The open request of the tabs' lists.
    void ConnectControls(const ActionTable& actions) override;

    void P_AttachListViewDblClick();
    void F_AttachListViewDblClick();
    void P_AttachCleanupSpeedButtonClick();
    void F_AttachCleanupSpeedButtonClick();
    void P_AttachDetachSpeedButtonClick();
    void F_AttachDetachSpeedButtonClick();
    void P_AttachEditSpeedButtonClick();
    void F_AttachEditSpeedButtonClick();
    void PF_LoadFileAttachmentClick();
    void PF_TagPix4ReportClick();
    // Attaches a file to the person or family; the owner's tab lists it when
    // it is shown.
    void AddAttachmentFile(const std::filesystem::path& path, RecordId ownerId, bool family);

  private:
    void RegisterWindows();
    void OpenAttachment(AttachmentsTab& tab);
    void DetachAttachment(AttachmentsTab& tab);
    void CleanupAttachments(AttachmentsTab& tab);
    void EditAttachment(AttachmentsTab& tab);
    bool EditListedAttachment(const GenAttach& attachment, bool family);
    // The tab of the page in front, if it has one.
    AttachmentsTab* TabInFront();

    const bool& hideThumbnails;
    CommandWindows& windows;
    std::function<void()> multipleAttachments;
};

} // namespace kestrin
