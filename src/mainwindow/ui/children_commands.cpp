/*
 * Adds, edits, removes and orders the children of the current family, started from the children
 * list's buttons, double click and pop-up menu and from the menu item. The handlers read the
 * selected row from the family page, change the child links inside an EditScope and then show the
 * page again, because its list still reflects the old links. Ordering is the exception: it hands
 * the new order to the family page. Adding is the long path: pick a person, check them against the
 * family in stages, edit a link held outside the store, and insert it last.
 */
#include "mainwindow/ui/children_commands.h"

#include "dialogs/child_order_logic.h"
#include "dialogs/ui/child_edit_dlg.h"
#include "dialogs/ui/order_kids_dlg.h"
#include "mainwindow/add_child_check.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/query_animation_form.h"
#include "mainwindow/ui/window_factory.h"
#include "model/access.h"
#include "model/anc_desc.h"
#include "model/command_result.h"
#include "model/database.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTableView>

namespace kestrin {

namespace {

// Handed to the ancestor and descendant walks as a callback, so that the windows can paint and
// take input, such as an abort, while a walk holds the window thread.
void ProcessWindowEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

// The preference is held by reference, so a change made after construction counts at the next
// added child. The bool and the family page must outlive this controller.
ChildrenCommands::ChildrenCommands(const CommandContext& context, const bool& strictChildChecks,
                                   FamilyPage& family)
    : CommandController(context), strictChildChecks(strictChildChecks), family(family)
{
}

CommandTable ChildrenCommands::Commands()
{
    using C = ChildrenCommands;
    return {
        {"OrderChildren", EnableRule::NeedsFamilyPage, Run(&C::OrderChildrenClick)},
        PageButton("F_EditChildSpeedButton", Run(&C::F_EditChildSpeedButtonClick)),
        PageButton("F_RemoveChildSpeedButton", Run(&C::F_RemoveChildSpeedButtonClick)),
        PageButton("F_AddChildSpeedButton", Run(&C::F_AddChildSpeedButtonClick)),
    };
}

void ChildrenCommands::ConnectControls(const ActionTable& /*actions*/)
{
    auto* children = PageChild<QTableView>(family, "F_ChildListView");
    // This signal does not pass through the command table, so it is wrapped here against running
    // out of memory, as ConnectCommands does for menu items. The pop-up's actions below are
    // wrapped for the same reason.
    connect(children, &QAbstractItemView::doubleClicked, this, [this] {
        RunCatchingOutOfMemory(context.Data, [this] { F_ChildListViewDblClick(); });
    });
    // The owner window is the menu's parent and deletes it. The object names given to the actions
    // are what KidsListPopupMenuPopup searches for, so the two places must agree.
    kidsPopup = new QMenu(&context.Owner);
    kidsPopup->setObjectName(QStringLiteral("KidsListPopupMenu"));
    const struct
    {
        const char* Name;
        const char* Caption;
        void (ChildrenCommands::*Handler)();
    } items[] = {
        {"OrderKidsPopup", "Order children...", &ChildrenCommands::OrderChildrenClick},
        {"Editchild", "Edit child...", &ChildrenCommands::F_EditChildSpeedButtonClick},
        {"Removechild", "Remove child...", &ChildrenCommands::F_RemoveChildSpeedButtonClick}};
    for (const auto& item : items) {
        QAction* action = kidsPopup->addAction(tr(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        // Copied out of the array, which is gone by the time the action is triggered.
        const auto handler = item.Handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            RunCatchingOutOfMemory(context.Data, [&] { (this->*handler)(); });
        });
    }
    connect(kidsPopup, &QMenu::aboutToShow, this, &ChildrenCommands::KidsListPopupMenuPopup);
    children->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(children, &QWidget::customContextMenuRequested, this,
            [this, children](const QPoint& at) {
                // A scroll area reports the click in coordinates of its viewport, so the viewport
                // does the mapping to the screen.
                kidsPopup->exec(children->viewport()->mapToGlobal(at));
            });
}

void ChildrenCommands::F_ChildListViewDblClick()
{
    const ChildInfo* entry = family.SelectedChild();
    if (entry != nullptr && entry->Person != nullptr)
        context.Pages.BringUpPerson(entry->Person->ID);
}

void ChildrenCommands::KidsListPopupMenuPopup()
{
    // A row below 0 means that no child is selected. Ordering needs no selection, so its item is
    // left alone.
    const bool selected = family.SelectedChildRow() >= 0;
    for (const char* name : {"Editchild", "Removechild"})
        kidsPopup->findChild<QAction*>(QLatin1String(name))->setEnabled(selected);
}

void ChildrenCommands::F_EditChildSpeedButtonClick()
{
    const ChildInfo* entry = family.SelectedChild();
    if (entry == nullptr || entry->Link == nullptr)
        return;
    // Remembered before the page is shown again, so that the same row can be selected afterwards.
    const int row = family.SelectedChildRow();
    TChildEditDlg& editor = context.Windows.Get<TChildEditDlg>();
    {
        // The editor writes the link through a scope of its own; this empty
        // one only hands out the stored link for it.
        EditScope scope(context.Data, EditScope::Housekeeping);
        // The page holds a const pointer to the link, and the editor needs one it can write
        // through. The family's links are searched for the one at the same address, which gives
        // the stored link itself and not merely an equal one.
        for (auto& [key, link] : scope.Store().ChildLinks.Range(entry->Link->FamilyID)) {
            if (&link == entry->Link)
                editor.Edited = &link;
        }
    }
    // No stored link matched. This test relies on Edited being null beforehand, which is why it is
    // reset after every run of the editor in these commands.
    if (editor.Edited == nullptr)
        return;
    editor.exec();
    editor.Edited = nullptr;
    context.Pages.ShowFamilyPage(context.Data.CurrentFamilyId());
    family.SelectChildRow(row);
}

void ChildrenCommands::F_RemoveChildSpeedButtonClick()
{
    const ChildInfo* entry = family.SelectedChild();
    if (entry == nullptr || entry->Link == nullptr)
        return;
    // The name is for the question alone. A missing or empty one is replaced by a general text, so
    // that the question never has a gap.
    std::string name =
        entry->Name != nullptr
            ? entry->Name->GetText(name_options::Familiar | name_options::TitleSuffix)
            : std::string();
    if (name.empty())
        name = GetMsgStr("MUN_SELKID");
    const std::string question = FormatStr(TextTable::Msg, "MUN_QRYKIDDEL", name);
    if (context.Data.Services().Messages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    {
        // The inner block ends the edit before the page is read again. DeleteChildLink gets just
        // the table of links, so the child's own record stays in the database.
        EditScope scope(context.Data);
        DeleteChildLink(scope.Store().ChildLinks, entry->Link);
    }
    context.Pages.ShowFamilyPage(context.Data.CurrentFamilyId());
}

void ChildrenCommands::F_AddChildSpeedButtonClick()
{
    Database& database = context.Data;
    const RecordId familyId = database.CurrentFamilyId();
    if (familyId == 0 || FindFamilyById(database.Store().Families, familyId) == nullptr)
        return;
    // What was typed on the family page is stored first, so that the checks below compare the
    // child with the current family data.
    context.Pages.CommitFamilyPage(familyId);
    TPickListOfPeopleDlg& picker = context.Windows.Get<TPickListOfPeopleDlg>();
    picker.Mode = 1;
    if (picker.exec() != QDialog::Accepted || picker.Selection.empty())
        return;
    // One child is added at a time: the first entry of the selection counts and any others are
    // ignored.
    const RecordId childId = picker.Selection.begin()->first;
    if (FindPersonById(database.Store().People, childId) == nullptr)
        return;

    AddChildCheck check(database, familyId, childId);
    MessageSink& messages = database.Services().Messages();
    // True means that the adding must stop. Refuse shows an error and stops, Ask stops unless the
    // answer is Yes, and Pass goes on without a message.
    auto refusedOrDeclined = [&messages](const ChildVerdict& verdict) {
        if (verdict.Verdict == ChildVerdict::Refuse) {
            messages.ShowMessageBox(verdict.Message, MkError);
            return true;
        }
        return verdict.Verdict == ChildVerdict::Ask &&
               messages.ShowMessageBox(verdict.Message, MkConfirm) != MrYes;
    };
    if (refusedOrDeclined(check.BeforeWalks(family.Lists().Children)))
        return;

    // An abort left over from an earlier operation would end the walks at once, so the flag is
    // cleared before them and again on each way out of them.
    SetAnimationAborted(false);
    if (strictChildChecks) {
        TQueryAnimationForm* working = nullptr;
        if (check.NeedsWorkingWindow()) {
            working = &context.Windows.Get<TQueryAnimationForm>();
            working->ShowWorking(1);
        }
        auto hide = [working] {
            if (working != nullptr)
                working->HideWorking();
        };
        const ChildVerdict ancestors = check.AncestorWalks(ProcessWindowEvents);
        // Any verdict but Pass ends the adding here, without the descendant walks. The working
        // window is hidden first so that it does not stand beside the message.
        if (ancestors.Verdict != ChildVerdict::Pass) {
            hide();
            refusedOrDeclined(ancestors);
            SetAnimationAborted(false);
            return;
        }
        const ChildVerdict descendants = check.DescendantWalks(ProcessWindowEvents);
        hide();
        // The second question is reached just when the first one lets the child through, so one
        // refusal does not bring up two messages.
        const bool stop =
            refusedOrDeclined(descendants) || refusedOrDeclined(check.UnfinishedWalks());
        SetAnimationAborted(false);
        if (stop)
            return;
    }
    SetAnimationAborted(false);

    TChildEditDlg& editor = context.Windows.Get<TChildEditDlg>();
    // The editor works on a local link, so cancelling leaves the store as it was. Edited must be
    // cleared before this function returns, or it would point to a link that no longer exists.
    GenChild link = check.Link();
    editor.Edited = &link;
    const bool accepted = editor.exec() == QDialog::Accepted;
    editor.Edited = nullptr;
    if (!accepted)
        return;
    const GenChild* added = nullptr;
    {
        EditScope scope(database);
        added = scope.Store().InsertChildLink(link);
    }
    // A null result means that the link was not inserted; the user is told and the page stays as
    // it is.
    if (added == nullptr) {
        messages.ShowMessageBox(ModuleErrorText("KestrinForm", 4, 1), MkError);
        return;
    }
    // The page is filled first, because the new link can be selected only once its row is in the
    // list.
    context.Pages.ShowFamilyPage(familyId);
    context.Pages.GoToRecord({ChildLinkRecord, added});
    family.SelectChildLink(added);
}

void ChildrenCommands::OrderChildrenClick()
{
    TOrderKidsDlg& dialog = context.Windows.Get<TOrderKidsDlg>();
    // The dialog gets a copy of the list, so the family page keeps its order unless OK is pressed.
    dialog.Children() = family.Lists().Children;
    if (dialog.exec() != QDialog::Accepted)
        return;
    family.SetChildOrder(dialog.Children());
}

} // namespace kestrin
