// The Attachments tabs of the two pages: filling the lists, the preview and
// thumbnail, and the commands Open, Detach, Cleanup, Edit, Add and Tag.

#include "dialogs/ui/attach_edit_dlg.h"
#include "mainwindow/attachment_lists.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/attachments_tab.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/tools_commands.h"
#include "model/access.h"
#include "model/file_dialogs.h"
#include "model/file_utils.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/record_store.h"
#include "pickers/ui/attach_locate_dlg.h"
#include "pickers/ui/multi_attach_dlg.h"
#include "pickers/ui/pick_list_of_attach_dlg.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QTabWidget>
#include <QTableView>

namespace kestrin {

void TKestrinForm::ConnectAttachments()
{
    personAttachments_ = new AttachmentsTab(personPage_, false);
    familyAttachments_ = new AttachmentsTab(familyPage_, true);
    for (AttachmentsTab* tab : {personAttachments_, familyAttachments_}) {
        tab->SetDatabaseFolder([this] { return database_.FilePath().parent_path(); });
        const bool family = tab->IsFamily();
        connect(tab, &AttachmentsTab::SelectionChanged, this, [this, family] {
            family ? F_AttachListViewSelectItem() : P_AttachListViewSelectItem();
        });
        connect(tab, &AttachmentsTab::OpenRequested, this, [this, family] {
            family ? F_AttachListViewDblClick() : P_AttachListViewDblClick();
        });
        auto* tabs = (family ? FamilyControl<QTabWidget>("PageControl_Family")
                             : PersonControl<QTabWidget>("PageControl_Personal"));
        connect(tabs, &QTabWidget::currentChanged, this,
                [this, family] { family ? ShowFamilyPicture() : ShowPersonPicture(); });
    }
    OnPersonClick("P_AttachOpenSpeedButton", &TKestrinForm::P_AttachListViewDblClick);
    OnFamilyClick("F_AttachOpenSpeedButton", &TKestrinForm::F_AttachListViewDblClick);
    OnPersonClick("P_AttachDetachSpeedButton", &TKestrinForm::P_AttachDetachSpeedButtonClick);
    OnFamilyClick("F_AttachDetachSpeedButton", &TKestrinForm::F_AttachDetachSpeedButtonClick);
    OnPersonClick("P_AttachCleanupSpeedButton", &TKestrinForm::P_AttachCleanupSpeedButtonClick);
    OnFamilyClick("F_AttachCleanupSpeedButton", &TKestrinForm::F_AttachCleanupSpeedButtonClick);
    OnPersonClick("P_AttachEditSpeedButton", &TKestrinForm::P_AttachEditSpeedButtonClick);
    OnFamilyClick("F_AttachEditSpeedButton", &TKestrinForm::F_AttachEditSpeedButtonClick);
    OnPersonClick("P_AttachAddSpeedButton", &TKestrinForm::PF_LoadFileAttachmentClick);
    OnFamilyClick("F_AttachAddSpeedButton", &TKestrinForm::PF_LoadFileAttachmentClick);
    OnPersonClick("P_AttachTagSpeedButton", &TKestrinForm::PF_TagPix4ReportClick);
    OnFamilyClick("F_AttachTagSpeedButton", &TKestrinForm::PF_TagPix4ReportClick);
    ConnectAttachmentTools();
}

void TKestrinForm::ConnectAttachmentTools()
{
    CommandWindowSlots.AttachmentsList = [this] {
        TPickListOfAttachDlg& list = Windows().Get<TPickListOfAttachDlg>();
        if (!list.EditAttachment) {
            list.EditAttachment = [this](const GenAttach& attachment, bool family) {
                return EditListedAttachment(attachment, family);
            };
            list.ShowMultiAttach = [this] { tools_->MultipleAttachments1Click(); };
        }
        AttachmentChoice choice;
        choice.Ok = list.exec() == QDialog::Accepted;
        choice.Chosen = list.SelectedAttachment;
        choice.IsFamily = list.SelectedIsFamily;
        return choice;
    };
    CommandWindowSlots.MultipleAttachments = [this] {
        TMultiAttachDlg& window = Windows().Get<TMultiAttachDlg>();
        if (!window.EditPendingFile) {
            window.EditPendingFile = [this](GenAttach& pending) {
                TAttachEditDlg& editor = Windows().Get<TAttachEditDlg>();
                editor.Edited = pending;
                if (editor.exec() != QDialog::Accepted)
                    return false;
                pending = editor.Edited;
                return true;
            };
        }
        CommitPages();
        window.exec();
    };
    CommandWindowSlots.AttachmentLocator = [this] {
        CommitPages();
        TSimpleProgressDlg progress(this);
        TAttachLocateDlg& locator = Windows().Get<TAttachLocateDlg>();
        locator.ProgressWindow = &progress;
        locator.exec();
        locator.ProgressWindow = nullptr;
    };
}

AttachmentsTab& TKestrinForm::PersonAttachments()
{
    return *personAttachments_;
}

AttachmentsTab& TKestrinForm::FamilyAttachments()
{
    return *familyAttachments_;
}

void TKestrinForm::ShowPersonAttachments(RecordId personId, bool selectTagged)
{
    if (personAttachments_ == nullptr)
        return;
    personAttachments_->Fill(database_.Store(), personId, selectTagged);
}

void TKestrinForm::ShowFamilyAttachments(RecordId familyId, bool selectTagged)
{
    if (familyAttachments_ == nullptr)
        return;
    familyAttachments_->Fill(database_.Store(), familyId, selectTagged);
}

void TKestrinForm::ShowPersonPicture()
{
    personAttachments_->ShowPicture(!state_.HideThumbnails);
}

void TKestrinForm::ShowFamilyPicture()
{
    familyAttachments_->ShowPicture(!state_.HideThumbnails);
}

void TKestrinForm::ClearPersonPicture()
{
    personAttachments_->ClearPicture();
}

void TKestrinForm::ClearFamilyPicture()
{
    familyAttachments_->ClearPicture();
}

// ---- Selection and hover ---------------------------------------------------

void TKestrinForm::AttachListViewSelectItem(AttachmentsTab& tab)
{
    if (tab.Selected() != nullptr)
        tab.ShowPicture(!state_.HideThumbnails);
    else
        tab.ClearPicture();
    tab.UpdateButtons();
}

void TKestrinForm::P_AttachListViewSelectItem()
{
    AttachListViewSelectItem(*personAttachments_);
}

void TKestrinForm::F_AttachListViewSelectItem()
{
    AttachListViewSelectItem(*familyAttachments_);
}

// ---- Open --------------------------------------------------------------------

void TKestrinForm::OpenAttachment(AttachmentsTab& tab)
{
    const GenAttach* selected = tab.Selected();
    if (selected == nullptr)
        return;
    const std::filesystem::path path = tab.Model().FileOf(*selected);
    switch (CheckFileToOpen(path)) {
    case OpenCheck::Missing:
        // Failures are not reported: there is nothing to hand over.
        return;
    case OpenCheck::Runnable:
        if (ShowMessageBox(
                FormatStr(TextTable::Msg, "MUN_QRYOPENRUNNABLE", FileNamePart(selected->Filename)),
                MkConfirm) != MrYes)
            return;
        break;
    case OpenCheck::Open:
        break;
    }
    ProgramOpener().OpenFile(path);
}

void TKestrinForm::P_AttachListViewDblClick()
{
    OpenAttachment(*personAttachments_);
}

void TKestrinForm::F_AttachListViewDblClick()
{
    OpenAttachment(*familyAttachments_);
}

// ---- Detach and Cleanup ------------------------------------------------------

void TKestrinForm::DetachAttachment(AttachmentsTab& tab)
{
    const GenAttach* selected = tab.Selected();
    if (selected == nullptr)
        return;
    const std::string question =
        FormatStr(TextTable::Msg, "MUN_QRYDETACH", FileNamePart(selected->Filename));
    // Only a Yes detaches: a box closed any other way keeps the attachment.
    if (ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    tab.ClearPicture();
    tab.Model().Remove(selected);
    const GenAttach* const removed[] = {selected};
    RemoveAttachments(database_, removed);
    tab.UpdateButtons();
}

void TKestrinForm::P_AttachDetachSpeedButtonClick()
{
    DetachAttachment(*personAttachments_);
}

void TKestrinForm::F_AttachDetachSpeedButtonClick()
{
    DetachAttachment(*familyAttachments_);
}

void TKestrinForm::CleanupAttachments(AttachmentsTab& tab)
{
    const std::vector<const GenAttach*> gone =
        CleanupCandidates(tab.Model().Rows(), database_.FilePath().parent_path());
    if (gone.empty())
        return;
    if (ShowMessageBox(FormatStr(TextTable::Msg, "MUN_QRYCLEANUP", static_cast<int>(gone.size())),
                       MkConfirm) != MrYes)
        return;
    tab.ClearPicture();
    for (auto row = gone.rbegin(); row != gone.rend(); ++row)
        tab.Model().Remove(*row);
    RemoveAttachments(database_, gone);
    tab.ShowPicture(!state_.HideThumbnails);
    tab.UpdateButtons();
}

void TKestrinForm::P_AttachCleanupSpeedButtonClick()
{
    CleanupAttachments(*personAttachments_);
}

void TKestrinForm::F_AttachCleanupSpeedButtonClick()
{
    CleanupAttachments(*familyAttachments_);
}

// ---- Edit ------------------------------------------------------------------

void TKestrinForm::EditAttachment(AttachmentsTab& tab)
{
    const GenAttach* selected = tab.Selected();
    if (selected == nullptr)
        return;
    TAttachEditDlg& editor = Windows().Get<TAttachEditDlg>();
    editor.Edited = *selected;
    if (tab.IsFamily())
        editor.Edited.Flags |= GenAttach::FamilyAttachFlag;
    else
        editor.Edited.Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
    if (editor.exec() != QDialog::Accepted)
        return;
    if (editor.Changed()) {
        EditScope scope(database_);
        ATTACHMULTIMAP& container =
            tab.IsFamily() ? scope.Store().FamilyAttachments : scope.Store().PersonalAttachments;
        if (auto entry = container.FindEntry(selected); entry != container.end())
            scope.Store().UpdateRecord(entry->second, editor.Edited);
    }
    if (tab.IsFamily())
        ShowFamilyAttachments(database_.CurrentFamilyId(), false);
    else
        ShowPersonAttachments(database_.CurrentPersonId(), false);
    tab.Select(selected);
}

void TKestrinForm::P_AttachEditSpeedButtonClick()
{
    EditAttachment(*personAttachments_);
}

void TKestrinForm::F_AttachEditSpeedButtonClick()
{
    EditAttachment(*familyAttachments_);
}

// ---- The attachment tools ----------------------------------------------------

bool TKestrinForm::EditListedAttachment(const GenAttach& attachment, bool family)
{
    TAttachEditDlg& editor = Windows().Get<TAttachEditDlg>();
    editor.Edited = attachment;
    if (family)
        editor.Edited.Flags |= GenAttach::FamilyAttachFlag;
    else
        editor.Edited.Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
    if (editor.exec() != QDialog::Accepted)
        return false;
    if (editor.Changed()) {
        EditScope scope(database_);
        ATTACHMULTIMAP& container =
            family ? scope.Store().FamilyAttachments : scope.Store().PersonalAttachments;
        if (auto entry = container.FindEntry(&attachment); entry != container.end())
            scope.Store().UpdateRecord(entry->second, editor.Edited);
    }
    // The owner's page shows its attachments: refill it and select the row.
    AttachmentsTab& tab = family ? *familyAttachments_ : *personAttachments_;
    const int pageTag = family ? FamilyPageTag : PersonPageTag;
    if (tag_ == pageTag && tab.TabActive()) {
        if (family)
            ShowFamilyAttachments(database_.CurrentFamilyId(), false);
        else
            ShowPersonAttachments(database_.CurrentPersonId(), false);
        if (tab.Model().RowOf(&attachment) >= 0)
            tab.Select(&attachment);
    }
    return true;
}

bool TKestrinForm::ShowAttachmentOnPage(const GenAttach* attachment, bool family)
{
    if (attachment == nullptr)
        return false;
    const RecordStore& store = database_.Store();
    const RecordId owner = attachment->ReferenceID;
    if (family) {
        const GenFamily* found = FindFamilyById(store.Families, owner);
        if (found == nullptr || !GoToRecord({FamilyRecord, found}))
            return false;
        auto* tabs = FamilyControl<QTabWidget>("PageControl_Family");
        tabs->setCurrentWidget(FamilyControl<QWidget>("F_AttachTabSheet"));
        familyAttachments_->Select(attachment);
        return true;
    }
    const GenPerson* found = FindPersonById(store.People, owner);
    if (found == nullptr || !GoToRecord({PersonRecord, found}))
        return false;
    auto* tabs = PersonControl<QTabWidget>("PageControl_Personal");
    tabs->setCurrentWidget(PersonControl<QWidget>("P_AttachTabSheet"));
    personAttachments_->Select(attachment);
    return true;
}

// ---- Add ---------------------------------------------------------------------

void TKestrinForm::PF_LoadFileAttachmentClick()
{
    FileDialogRequest request;
    request.Filter = "All files (*.*)|*.*";
    const auto chosen = ProgramFileDialogs().Ask(request);
    if (!chosen)
        return;
    if (tag_ == PersonPageTag)
        AddPersonAttachmentFile(*chosen, database_.CurrentPersonId());
    else if (tag_ == FamilyPageTag)
        AddFamilyAttachmentFile(*chosen, database_.CurrentFamilyId());
}

void TKestrinForm::AddPersonAttachmentFile(const std::filesystem::path& path, RecordId personId)
{
    const GenAttach* added = kestrin::AddPersonAttachmentFile(database_, path, personId);
    if (added != nullptr && tag_ == PersonPageTag && personAttachments_->TabActive())
        personAttachments_->Model().Append(added);
}

void TKestrinForm::AddFamilyAttachmentFile(const std::filesystem::path& path, RecordId familyId)
{
    const GenAttach* added = kestrin::AddFamilyAttachmentFile(database_, path, familyId);
    if (added != nullptr && tag_ == FamilyPageTag && familyAttachments_->TabActive())
        familyAttachments_->Model().Append(added);
}

// ---- Tag for reports -------------------------------------------------------

void TKestrinForm::PF_TagPix4ReportClick()
{
    AttachmentsTab* tab = tag_ == PersonPageTag   ? personAttachments_
                          : tag_ == FamilyPageTag ? familyAttachments_
                                                  : nullptr;
    if (tab == nullptr)
        return;
    switch (ToggleReportTag(database_, tab->Model().Rows(), tab->Selected())) {
    case TagResult::NotAPicture:
        ShowMessageBox(GetErrStr("ERR_NOTBITMAP_STR"), MkWarning);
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
