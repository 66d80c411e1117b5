/*
 * Ties the Back and Forward history, the home person and the bookmarks to their menus and tool
 * buttons. Back, Forward, Home and the bookmark items all end in dfsMRUBookmarksMRUItemClick(),
 * which checks that the record is still stored, commits the pages, brings it up and records the
 * visit. The history and the home person id belong to the caller and are held by reference; the
 * bookmark list is held here. Changes to the history are followed by UpdateNavigationControls(),
 * changes to the bookmarks by BuildBookmarkMenus(). Both need the action table that
 * ConnectControls() stores, and do nothing before that.
 */
#include "mainwindow/ui/history_commands.h"

#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/database.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/qt_text.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>

namespace kestrin {

namespace {

bool ShiftHeld()
{
    // This is the modifier state Qt knows at the moment of the call, so it has to be asked while
    // the click is being handled.
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

// The function returned keeps a reference to the store, so it must not be used after the store is
// gone; here it is made afresh for each call into the history. An entry that is neither a person
// nor a family counts as not existing.
EntryExists ExistsIn(const RecordStore& store)
{
    return [&store](const RecordEntry& entry) {
        if (entry.Type == RecordEntry::Kind::Person)
            return FindPersonById(store.People, entry.Id) != nullptr;
        if (entry.Type == RecordEntry::Kind::Family)
            return FindFamilyById(store.Families, entry.Id) != nullptr;
        return false;
    };
}

} // namespace

HistoryCommands::HistoryCommands(const CommandContext& context, NavigationHistory& history,
                                 RecordId& homePersonId, const int32_t& bookmarkLimit,
                                 PersonPage& person, FamilyPage& family)
    : CommandController(context), history(history), homePersonId(homePersonId),
      bookmarkLimit(bookmarkLimit), person(person), family(family)
{
    // Both pop-ups are children of the owner window, which deletes them.
    bookmarksPopup = new QMenu(&context.Owner);
    bookmarksPopup->setObjectName(QStringLiteral("BookmarksPopupMenu"));
    emptyBookmarksPopup = new QMenu(&context.Owner);
    emptyBookmarksPopup->setObjectName(QStringLiteral("EmptyBMPopupMenu"));
    // A disabled item can be seen but not chosen; BookmarkToolButtonClick() shows this menu while
    // there are no bookmarks.
    emptyBookmarksPopup->addAction(QStringLiteral("<empty>"))->setEnabled(false);
}

CommandTable HistoryCommands::Commands()
{
    using C = HistoryCommands;
    // A tool button and the menu item for the same command are separate actions bound to one
    // method, which is why UpdateNavigationControls() has to set the state of both.
    return {
        {"NavBackToolButton", EnableRule::Own, Run(&C::NavBackToolButtonClick)},
        {"MenuBackItem", EnableRule::Own, Run(&C::NavBackToolButtonClick)},
        {"NavFwdToolButton", EnableRule::Own, Run(&C::NavFwdToolButtonClick)},
        {"MenuForwardItem", EnableRule::Own, Run(&C::NavFwdToolButtonClick)},
        {"MenuClearHistory", EnableRule::Own, Run(&C::MenuClearHistoryClick)},
        {"HomePersonToolButton", EnableRule::Own, Run(&C::MenuHomePersonItemClick)},
        {"MenuHomePersonItem", EnableRule::Own, Run(&C::MenuHomePersonItemClick)},
        {"MenuSetHomePerson", EnableRule::NeedsPersonPage, Run(&C::MenuSetHomePersonClick)},
        {"AddaBookmark1", EnableRule::Own, Run(&C::AddaBookmark1Click)},
        {"BookmarkToolButton", EnableRule::Own, Run(&C::BookmarkToolButtonClick)},
        {"JumpToBookmark", EnableRule::Own, Run(&C::BookmarkToolButtonClick)},
    };
}

void HistoryCommands::ConnectControls(const ActionTable& table)
{
    // Until this assignment the table is empty, and the methods that look up actions test for that
    // first.
    actions = table;
    // The View menu shows the bookmarks' names as they are now.
    if (QAction* view = actions(QStringLiteral("View1")); view && view->menu())
        connect(view->menu(), &QMenu::aboutToShow, this, &HistoryCommands::BuildBookmarkMenus);
}

// ---- History ------------------------------------------------------------------

void HistoryCommands::AddPersonToHistory(RecordId personId)
{
    history.AddPersonToHistory(personId);
    UpdateNavigationControls();
}

void HistoryCommands::AddFamilyToHistory(RecordId familyId)
{
    history.AddFamilyToHistory(familyId);
    UpdateNavigationControls();
}

void HistoryCommands::PurgeHistory()
{
    // The test is built on the store as it is now, so call this after records were deleted, not
    // before.
    history.PurgeHistory(ExistsIn(context.Data.Store()));
    UpdateNavigationControls();
}

void HistoryCommands::StartHistory(RecordId personId)
{
    // The history's answer becomes the home person, and it need not be the personId passed in. The
    // assignment writes through the reference into the caller's variable.
    homePersonId = history.StartHistory(personId, ExistsIn(context.Data.Store()));
    UpdateNavigationControls();
}

void HistoryCommands::UpdateNavigationControls()
{
    // Before ConnectControls() there is nothing to enable. The history has been changed all the
    // same, and a later call brings the controls into line.
    if (!actions)
        return;
    const NavigationControls controls =
        history.Controls(!context.Data.Store().People.empty(), homePersonId);
    // Each flag is listed once per action that shows it; a new button for one of these commands
    // needs its own row here.
    const std::pair<const char*, bool> states[] = {
        {"NavBackToolButton", controls.Back},          {"MenuBackItem", controls.Back},
        {"NavFwdToolButton", controls.Forward},        {"MenuForwardItem", controls.Forward},
        {"HomePersonToolButton", controls.HomePerson}, {"MenuHomePersonItem", controls.HomePerson},
        {"MenuClearHistory", controls.ClearHistory}};
    for (const auto& [name, enabled] : states) {
        if (QAction* action = actions(QLatin1String(name)))
            action->setEnabled(enabled);
    }
}

void HistoryCommands::NavBackToolButtonClick()
{
    const auto entry = history.Back(ShiftHeld(), ExistsIn(context.Data.Store()));
    // Done before the entry is opened, because opening returns early for a record no longer stored
    // and would then leave the buttons in their old state.
    UpdateNavigationControls();
    if (entry)
        dfsMRUBookmarksMRUItemClick(*entry);
}

void HistoryCommands::NavFwdToolButtonClick()
{
    const auto entry = history.Forward(ShiftHeld(), ExistsIn(context.Data.Store()));
    UpdateNavigationControls();
    // An empty result means there is no entry to go to, and the page stays.
    if (entry)
        dfsMRUBookmarksMRUItemClick(*entry);
}

void HistoryCommands::MenuClearHistoryClick()
{
    const Database& database = context.Data;
    // The record now on screen is named for the history as it is cleared. Any page in front other
    // than the family page counts as the person page.
    const std::string shown = context.Pages.PageInFront() == FamilyPageTag
                                  ? FamilyEntry(database.CurrentFamilyId())
                                  : PersonEntry(database.CurrentPersonId());
    history.ClearHistory(shown, ExistsIn(database.Store()));
    UpdateNavigationControls();
}

void HistoryCommands::MenuHomePersonItemClick()
{
    const RecordId home = homePersonId;
    // 0 stands for no home person. The id may also outlive its person, since nothing here resets
    // it when that person is deleted, so the store is asked as well.
    if (home == 0 || FindPersonById(context.Data.Store().People, home) == nullptr)
        return;
    // Wrapped as an entry so that Home takes the same way as Back and the bookmarks, with commit
    // and history.
    dfsMRUBookmarksMRUItemClick(PersonEntry(home));
}

void HistoryCommands::MenuSetHomePersonClick()
{
    const RecordId shown = context.Data.CurrentPersonId();
    // Only a stored person can become home; otherwise the former home person stays.
    if (shown != 0 && FindPersonById(context.Data.Store().People, shown) != nullptr)
        homePersonId = shown;
    UpdateNavigationControls();
}

void HistoryCommands::dfsMRUBookmarksMRUItemClick(const std::string& entry)
{
    Database& database = context.Data;
    const RecordEntry read = ReadRecordEntry(entry);
    // Text that names no record reads as id 0 and is ignored. "P12" reads as a person with id 12.
    if (read.Id == 0)
        return;
    if (read.Type == RecordEntry::Kind::Person) {
        // Tested before the commit, so an outdated entry leaves the pages and the current person
        // untouched.
        if (FindPersonById(database.Store().People, read.Id) == nullptr)
            return;
        // The fields on screen belong to the person still current, so they are committed before
        // SetCurrentPerson() moves on. ShowPersonPanel() follows, since the panel shows whoever is
        // current by then.
        context.Pages.CommitPages();
        database.SetCurrentPerson(read.Id);
        context.Pages.ShowPersonPanel();
        PageChild<QTabWidget>(person, "PageControl_Personal")->setCurrentIndex(0);
        AddPersonToHistory(read.Id);
    } else if (read.Type == RecordEntry::Kind::Family) {
        if (FindFamilyById(database.Store().Families, read.Id) == nullptr)
            return;
        // The same order as for a person: commit, change the current family, then show the panel.
        context.Pages.CommitPages();
        database.SetCurrentFamily(read.Id);
        context.Pages.ShowFamilyPanel();
        PageChild<QTabWidget>(family, "PageControl_Family")->setCurrentIndex(0);
        AddFamilyToHistory(read.Id);
    }
}

// ---- Bookmarks ----------------------------------------------------------------

std::string HistoryCommands::dfsMRUBookmarksGetDisplayName(const std::string& entry) const
{
    // The font metrics are read at each call, so a changed window font takes effect the next time
    // the menus are built.
    return BookmarkDisplayName(context.Data.Store(), entry,
                               FontTextMeasurer(context.Owner.fontMetrics()));
}

void HistoryCommands::ForgetBookmarksAndHistory()
{
    // Emptied before the menus are rebuilt, so that no item for an old record remains in them.
    bookmarks.Clear();
    BuildBookmarkMenus();
    if (QAction* button = actions ? actions(QStringLiteral("BookmarkToolButton")) : nullptr)
        button->setVisible(false);
    history.EmptyHistory();
    UpdateNavigationControls();
}

void HistoryCommands::AddaBookmark1Click()
{
    const Database& database = context.Data;
    const int page = context.Pages.PageInFront();
    // The limit is a reference to the preference and is read here, so a changed preference applies
    // from the next bookmark added.
    bookmarks.SetLimit(bookmarkLimit);
    std::string entry;
    // An id of 0 means the page shows no record; the entry then stays empty and no bookmark is
    // added.
    if (page == PersonPageTag && database.CurrentPersonId() != 0)
        entry = PersonEntry(database.CurrentPersonId());
    else if (page == FamilyPageTag && database.CurrentFamilyId() != 0)
        entry = FamilyEntry(database.CurrentFamilyId());
    if (!entry.empty()) {
        bookmarks.Add(entry);
        // The button stays hidden until there is a first bookmark to offer;
        // ForgetBookmarksAndHistory() hides it again.
        if (QAction* button = actions ? actions(QStringLiteral("BookmarkToolButton")) : nullptr)
            button->setVisible(true);
    }
    BuildBookmarkMenus();
}

void HistoryCommands::RefreshBookmarksMenu()
{
    // The names may have changed: the captions are made again.
    if (!bookmarks.Empty())
        BuildBookmarkMenus();
}

// The "Go to Bookmark" and "Delete a Bookmark" submenus and the pop-up: one
// item per bookmark carrying its entry, captioned with its display name.
void HistoryCommands::BuildBookmarkMenus()
{
    QAction* goTo = actions ? actions(QStringLiteral("GoToBookmark1")) : nullptr;
    QAction* remove = actions ? actions(QStringLiteral("DeleteaBookmark1")) : nullptr;
    // Without both submenus nothing is rebuilt, and that includes the pop-up.
    if (goTo == nullptr || remove == nullptr || goTo->menu() == nullptr ||
        remove->menu() == nullptr)
        return;
    QMenu* goToMenu = goTo->menu();
    QMenu* removeMenu = remove->menu();
    // An item may be the sender of the click that rebuilds the menus: the
    // old items go once the click is handled.
    for (QMenu* menu : {goToMenu, removeMenu, bookmarksPopup}) {
        // actions() returns the list by value, so taking items out of the menu does not disturb
        // the loop.
        for (QAction* old : menu->actions()) {
            menu->removeAction(old);
            old->deleteLater();
        }
    }
    // Two bookmarks give two items in each of the three menus; the "Go to" menu also gets a
    // separator and the clearing item. The lambdas copy the entry, because the list it comes from
    // may change before the click.
    for (const std::string& entry : bookmarks.Entries()) {
        const QString caption = ToQString(dfsMRUBookmarksGetDisplayName(entry));
        const QVariant data = ToQString(entry);
        QAction* item = goToMenu->addAction(caption);
        item->setData(data);
        connect(item, &QAction::triggered, this,
                [this, entry] { dfsMRUBookmarksMRUItemClick(entry); });
        QAction* deleting = removeMenu->addAction(caption);
        deleting->setData(data);
        // The rebuild takes out the very item whose click is running. Its deferred deletion keeps
        // the item, and the entry captured with it, until control is back in the event loop.
        connect(deleting, &QAction::triggered, this, [this, entry] {
            bookmarks.Remove(entry);
            BuildBookmarkMenus();
        });
        QAction* popup = bookmarksPopup->addAction(caption);
        popup->setData(data);
        connect(popup, &QAction::triggered, this,
                [this, entry] { dfsMRUBookmarksMRUItemClick(entry); });
    }
    if (!bookmarks.Empty())
        goToMenu->addSeparator();
    QAction* clear = goToMenu->addAction(tr("&Clear all bookmarks"));
    // With no bookmarks this disabled item is all the "Go to" menu holds.
    clear->setEnabled(!bookmarks.Empty());
    connect(clear, &QAction::triggered, this, [this] {
        bookmarks.Clear();
        BuildBookmarkMenus();
    });
    remove->setEnabled(!bookmarks.Empty());
}

void HistoryCommands::BookmarkToolButtonClick()
{
    // Built again on each click, so the pop-up has the names as they are now.
    BuildBookmarkMenus();
    QMenu* menu = bookmarks.Empty() ? emptyBookmarksPopup : bookmarksPopup;
    QWidget* button = nullptr;
    if (QAction* action = actions ? actions(QStringLiteral("BookmarkToolButton")) : nullptr) {
        // An action can sit in several widgets, menus among them. The last visible one that is not
        // a menu becomes the anchor; if there is none, the owner window is used.
        for (QObject* object : action->associatedObjects()) {
            if (auto* widget = qobject_cast<QWidget*>(object);
                widget && widget->isVisible() && !qobject_cast<QMenu*>(widget))
                button = widget;
        }
    }
    QWidget& owner = context.Owner;
    // The menu opens 4 pixels in from the left, at the button's lower edge. Without a button it
    // opens at half the window's height, at 300 for a window 600 high.
    const QPoint at = button != nullptr ? button->mapToGlobal(QPoint(4, button->height()))
                                        : owner.mapToGlobal(QPoint(4, owner.height() / 2));
    menu->popup(at);
}

} // namespace kestrin
