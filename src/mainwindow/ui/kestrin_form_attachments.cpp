// The Attachments tabs of the two pages: filling the lists, the preview and
// thumbnail, and an attachment shown on its owner's page (the tabs' commands
// are in attachment_commands.cpp).

#include "mainwindow/attachment_lists.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/attachments_tab.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/file_utils.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "model/record_store.h"
#include "text/text_tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QTabWidget>
#include <QTableView>

namespace kestrin {

// Ties the attachments tab of each page to the open database and keeps its picture in step with
// the list. A new selection reaches AttachListViewSelectItem through SelectionChanged, which shows
// or clears the picture and refreshes the buttons; a change of page tab shows the picture again.
// Both tabs are made together on the first call of Attachments, so the picture, selection and
// accessor functions need that call before them. Only the two functions that fill the lists put up
// with tabs that are still null.
void TKestrinForm::ConnectAttachments()
{
    for (AttachmentsTab* tab : {&Attachments(false), &Attachments(true)}) {
        // The folder is handed over as a function and worked out at each call, so it follows
        // database_ when another file is opened.
        tab->SetDatabaseFolder([this] { return database_.FilePath().parent_path(); });
        tab->SetWaitCursor([this]() -> WaitCursor& { return database_.Services().Cursor(); });
        const bool family = tab->IsFamily();
        connect(tab, &AttachmentsTab::SelectionChanged, this, [this, family] {
            family ? F_AttachListViewSelectItem() : P_AttachListViewSelectItem();
        });
        auto* tabs = (family ? FamilyControl<QTabWidget>("PageControl_Family")
                             : PersonControl<QTabWidget>("PageControl_Personal"));
        connect(tabs, &QTabWidget::currentChanged, this,
                [this, family] { family ? ShowFamilyPicture() : ShowPersonPicture(); });
    }
}

// The tabs are made on first use: the attachment commands connect to them
// before the pages are connected.
AttachmentsTab& TKestrinForm::Attachments(bool family)
{
    // One pointer stands for both tabs here, so the two have to go on being made together.
    if (personAttachments_ == nullptr) {
        personAttachments_ = new AttachmentsTab(personPage_, false);
        familyAttachments_ = new AttachmentsTab(familyPage_, true);
    }
    return family ? *familyAttachments_ : *personAttachments_;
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
    // Showing a person before the tabs exist fills nothing and does not create them.
    if (personAttachments_ == nullptr)
        return;
    personAttachments_->Fill(database_, personId, selectTagged);
}

void TKestrinForm::ShowFamilyAttachments(RecordId familyId, bool selectTagged)
{
    if (familyAttachments_ == nullptr)
        return;
    familyAttachments_->Fill(database_, familyId, selectTagged);
}

void TKestrinForm::ShowPersonPicture()
{
    // The option says hide, so it is turned round for ShowPicture, and it is read anew at each
    // showing.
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

// The result is true only after the owner's page, its attachments tab and the attachment have all
// been brought up. ReferenceID is looked up among families or people according to the flag alone,
// so the flag must match the attachment's kind.
bool TKestrinForm::ShowAttachmentOnPage(const GenAttach* attachment, bool family)
{
    if (attachment == nullptr)
        return false;
    const RecordStore& store = database_.Store();
    const RecordId owner = attachment->ReferenceID;
    if (family) {
        const GenFamily* found = FindFamilyById(store.Families, owner);
        // GoToRecord runs before the tab is touched; if it fails, the tab in front and the
        // selection stay as they were.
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

} // namespace kestrin
