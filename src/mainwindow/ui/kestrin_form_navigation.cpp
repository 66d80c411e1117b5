// Moving between people and families: the person page's navigation panel,
// the history with Back and Forward, the home person and the bookmarks.

#include "dialogs/ui/number_dlg.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/qt_text.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

#include <iterator>

namespace kestrin {

namespace {

// Reads Shift when it is called, not from an event, so the parameterless click handlers can tell a
// plain click from a Shift click whether a button, a menu item or a key started them. FormKeyDown
// depends on this: for Shift+F2 it just calls NavBackToolButtonClick, which finds the key still
// down.
bool ShiftHeld()
{
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace

// Has to run before the first BuildBookmarkMenus, which does nothing while bookmarksPopup_ is
// null. The caller gets back in wired the actions connected through on; the View menu and the page
// buttons are not added to it.
void TKestrinForm::ConnectNavigation(std::set<QAction*>& wired)
{
    // The inner lambda copies handler, so the connection outlives this function, and it drops the
    // checked flag that triggered sends. Each name must belong to an existing action: the
    // assertion checks that in debug builds only.
    auto on = [&](const char* name, void (TKestrinForm::*handler)()) {
        QAction* action = ActionNamed(QLatin1String(name));
        Q_ASSERT(action != nullptr);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        wired.insert(action);
    };
    on("NavBackToolButton", &TKestrinForm::NavBackToolButtonClick);
    on("MenuBackItem", &TKestrinForm::NavBackToolButtonClick);
    on("NavFwdToolButton", &TKestrinForm::NavFwdToolButtonClick);
    on("MenuForwardItem", &TKestrinForm::NavFwdToolButtonClick);
    on("MenuClearHistory", &TKestrinForm::MenuClearHistoryClick);
    on("HomePersonToolButton", &TKestrinForm::MenuHomePersonItemClick);
    on("MenuHomePersonItem", &TKestrinForm::MenuHomePersonItemClick);
    on("MenuSetHomePerson", &TKestrinForm::MenuSetHomePersonClick);
    on("AddaBookmark1", &TKestrinForm::AddaBookmark1Click);
    on("BookmarkToolButton", &TKestrinForm::BookmarkToolButtonClick);
    on("JumpToBookmark", &TKestrinForm::BookmarkToolButtonClick);
    // Only the opening of the menu matters here: its bookmark items are rebuilt just before they
    // can be seen.
    if (QAction* view = ActionNamed(QStringLiteral("View1")); view && view->menu())
        connect(view->menu(), &QMenu::aboutToShow, this, &TKestrinForm::ViewMenuClick);

    bookmarksPopup_ = new QMenu(this);
    bookmarksPopup_->setObjectName(QStringLiteral("BookmarksPopupMenu"));
    emptyBookmarksPopup_ = new QMenu(this);
    emptyBookmarksPopup_->setObjectName(QStringLiteral("EmptyBMPopupMenu"));
    // One disabled item gives the pop-up something to show when there are no bookmarks.
    // BuildBookmarkMenus leaves this menu alone.
    emptyBookmarksPopup_->addAction(QStringLiteral("<empty>"))->setEnabled(false);

    OnPersonClick("FirstPersonSpeedButton", &TKestrinForm::FirstPersonSpeedButtonClick);
    OnPersonClick("PrevPersonSpeedButton", &TKestrinForm::PrevPersonSpeedButtonClick);
    OnPersonClick("NextPersonSpeedButton", &TKestrinForm::NextPersonSpeedButtonClick);
    OnPersonClick("LastPersonSpeedButton", &TKestrinForm::LastPersonSpeedButtonClick);
    OnPersonClick("NumPersonSpeedButton", &TKestrinForm::NumPersonSpeedButtonClick);
    OnPersonClick("ParentsPrevBtn", &TKestrinForm::ParentsPrevBtnClick);
    OnPersonClick("ParentsNextBtn", &TKestrinForm::ParentsNextBtnClick);
    OnPersonClick("PartnerPrevBtn", &TKestrinForm::PartnerPrevBtnClick);
    OnPersonClick("PartnerNextBtn", &TKestrinForm::PartnerNextBtnClick);
    OnPersonClick("SiblingPrevBtn", &TKestrinForm::SiblingPrevBtnClick);
    OnPersonClick("SiblingNextBtn", &TKestrinForm::SiblingNextBtnClick);
    OnPersonClick("OffspringPrevBtn", &TKestrinForm::OffspringPrevBtnClick);
    OnPersonClick("OffspringNextBtn", &TKestrinForm::OffspringNextBtnClick);
    OnPersonClick("FatherSpeedButton", &TKestrinForm::FatherSpeedButtonClick);
    OnPersonClick("MotherSpeedButton", &TKestrinForm::MotherSpeedButtonClick);
    OnPersonClick("PartnerSpeedButton", &TKestrinForm::PartnerSpeedButtonClick);
    OnPersonClick("SiblingSpeedButton", &TKestrinForm::SiblingSpeedButtonClick);
    OnPersonClick("OffspringSpeedButton", &TKestrinForm::OffspringSpeedButtonClick);
    OnPersonClick("ParentSiblingSpeedButton", &TKestrinForm::ParentSiblingSpeedButtonClick);
    OnPersonClick("PartnerChildrenSpeedButton", &TKestrinForm::PartnerChildrenSpeedButtonClick);
    // currentChanged comes after the tab has already changed, which is why PersonTabChanged has to
    // go back to the tab left before it can commit it.
    connect(PersonControl<QTabWidget>("PageControl_Personal"), &QTabWidget::currentChanged, this,
            &TKestrinForm::PersonTabChanged);
}

// ---- Going to a person --------------------------------------------------------

void TKestrinForm::GoToPerson(RecordId personId)
{
    // Nothing is committed here. A caller that wants the edits on the page kept must call
    // CommitPersonPage first, while the person being left is still the current one.
    database_.SetCurrentPerson(personId);
    ShowPersonPage(personId);
    AddPersonToHistory(personId);
}

// With no people, or with the first person already shown, it returns before the commit, so neither
// the page nor the history is touched.
void TKestrinForm::FirstPersonSpeedButtonClick()
{
    const PERSONMAP& people = database_.Store().People;
    if (people.empty() || people.begin()->first == database_.CurrentPersonId())
        return;
    CommitPersonPage(database_.CurrentPersonId());
    GoToPerson(people.begin()->first);
}

void TKestrinForm::LastPersonSpeedButtonClick()
{
    const PERSONMAP& people = database_.Store().People;
    if (people.empty())
        return;
    // std::prev on the end of an empty map is undefined, so the test for an empty map must stay
    // above this line.
    const RecordId last = std::prev(people.end())->first;
    if (last == database_.CurrentPersonId())
        return;
    CommitPersonPage(database_.CurrentPersonId());
    GoToPerson(last);
}

void TKestrinForm::PrevPersonSpeedButtonClick()
{
    // A null target means there is nobody to step to; the click then ends without a commit or a
    // history entry.
    const GenPerson* target = PreviousPerson(database_.Store().People, database_.CurrentPersonId());
    if (target == nullptr)
        return;
    // The id is copied out before the commit writes to the store, so target is not read after
    // that.
    const RecordId id = target->ID;
    CommitPersonPage(database_.CurrentPersonId());
    GoToPerson(id);
}

void TKestrinForm::NextPersonSpeedButtonClick()
{
    const GenPerson* target = NextPerson(database_.Store().People, database_.CurrentPersonId());
    if (target == nullptr)
        return;
    const RecordId id = target->ID;
    CommitPersonPage(database_.CurrentPersonId());
    GoToPerson(id);
}

// Zero and negative numbers are refused before the cast, and a number without a person ends before
// the commit, leaving the page as it was. The number of the person already shown is accepted: the
// page is committed and shown again.
void TKestrinForm::NumPersonSpeedButtonClick()
{
    TNumberDlg& prompt = Windows().Get<TNumberDlg>();
    prompt.Mode = 1;
    if (prompt.exec() != QDialog::Accepted || prompt.Number <= 0)
        return;
    const auto id = static_cast<RecordId>(prompt.Number);
    if (FindPersonById(database_.Store().People, id) == nullptr)
        return;
    CommitPersonPage(database_.CurrentPersonId());
    GoToPerson(id);
}

// ---- The relatives ----------------------------------------------------------

void TKestrinForm::StepRelative(int& index, std::size_t count, int step,
                                void (PersonPage::*show)(int))
{
    // Range check for the arrow buttons, which stop at both ends and do not wrap. With three
    // entries, index 2 and step 1 give 3, which is refused; index 0 and step -1 give -1, refused
    // before the cast to an unsigned type. With no entries every step is refused.
    const int target = index + step;
    if (target < 0 || static_cast<std::size_t>(target) >= count)
        return;
    // index refers to the page's own field, so the page remembers the choice; it changes only once
    // the target is known to be in range.
    index = target;
    (personPage_->*show)(index);
}

// The index, the list and the Show method passed must all belong to the same kind of relative, or
// the range check would use the wrong count. The arrows only change which relative is displayed:
// the current person stays, so there is no commit and no history entry.
void TKestrinForm::ParentsPrevBtnClick()
{
    StepRelative(personPage_->ParentsIndex, personPage_->Lists().ParentFamilies.size(), -1,
                 &PersonPage::ShowParentsChoice);
}

void TKestrinForm::ParentsNextBtnClick()
{
    StepRelative(personPage_->ParentsIndex, personPage_->Lists().ParentFamilies.size(), 1,
                 &PersonPage::ShowParentsChoice);
}

void TKestrinForm::PartnerPrevBtnClick()
{
    StepRelative(personPage_->PartnerIndex, personPage_->Lists().PartnerFamilies.size(), -1,
                 &PersonPage::ShowPartnerChoice);
}

void TKestrinForm::PartnerNextBtnClick()
{
    StepRelative(personPage_->PartnerIndex, personPage_->Lists().PartnerFamilies.size(), 1,
                 &PersonPage::ShowPartnerChoice);
}

void TKestrinForm::SiblingPrevBtnClick()
{
    StepRelative(personPage_->SiblingIndex, personPage_->Lists().Siblings.size(), -1,
                 &PersonPage::ShowSiblingChoice);
}

void TKestrinForm::SiblingNextBtnClick()
{
    StepRelative(personPage_->SiblingIndex, personPage_->Lists().Siblings.size(), 1,
                 &PersonPage::ShowSiblingChoice);
}

void TKestrinForm::OffspringPrevBtnClick()
{
    StepRelative(personPage_->OffspringIndex, personPage_->Lists().Offspring.size(), -1,
                 &PersonPage::ShowOffspringChoice);
}

void TKestrinForm::OffspringNextBtnClick()
{
    StepRelative(personPage_->OffspringIndex, personPage_->Lists().Offspring.size(), 1,
                 &PersonPage::ShowOffspringChoice);
}

// The person a relative button holds, looked up again.
void TKestrinForm::GoToHeldPerson(const char* button)
{
    // The callers commit the page first, so the id is read from the button after that. 0 means the
    // button holds nobody; an id that is no longer in the store also ends without a move.
    const RecordId id = HeldId(PersonControl<QWidget>(button));
    if (id != 0 && FindPersonById(database_.Store().People, id) != nullptr)
        GoToPerson(id);
}

// With Shift the click leads to the family page of the parents instead of the father. The page is
// committed first in either case, even when the button holds nobody.
void TKestrinForm::FatherSpeedButtonClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    if (ShiftHeld())
        ParentSiblingSpeedButtonClick();
    else
        GoToHeldPerson("FatherSpeedButton");
}

// With Shift it ends at the same family as FatherSpeedButtonClick, because both hand over to
// ParentSiblingSpeedButtonClick.
void TKestrinForm::MotherSpeedButtonClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    if (ShiftHeld())
        ParentSiblingSpeedButtonClick();
    else
        GoToHeldPerson("MotherSpeedButton");
}

// With Shift it opens the family shared with the partner, through PartnerChildrenSpeedButtonClick,
// which may also swap that family's partners.
void TKestrinForm::PartnerSpeedButtonClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    if (ShiftHeld())
        PartnerChildrenSpeedButtonClick();
    else
        GoToHeldPerson("PartnerSpeedButton");
}

void TKestrinForm::SiblingSpeedButtonClick()
{
    // Unlike the father, mother and partner buttons, an empty button is noticed before the commit,
    // so the click does nothing at all.
    if (HeldId(PersonControl<QWidget>("SiblingSpeedButton")) == 0)
        return;
    CommitPersonPage(database_.CurrentPersonId());
    GoToHeldPerson("SiblingSpeedButton");
}

void TKestrinForm::OffspringSpeedButtonClick()
{
    if (HeldId(PersonControl<QWidget>("OffspringSpeedButton")) == 0)
        return;
    CommitPersonPage(database_.CurrentPersonId());
    GoToHeldPerson("OffspringSpeedButton");
}

// The tab is changed while the old person is still current: the change runs PersonTabChanged,
// whose commit takes the current id. If the first tab is already in front, no signal comes and
// that commit does not happen.
void TKestrinForm::GoToPerson(RecordId personId, bool firstTab)
{
    if (firstTab)
        PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
    GoToPerson(personId);
}

const PersonPageLists& TKestrinForm::PersonLists() const
{
    return personPage_->Lists();
}

// ---- Over to the family page --------------------------------------------------

void TKestrinForm::ShowFamilyOfPerson(RecordId familyId)
{
    // FamilySwitchSpeedButtonClick takes no id and works on the current family, so that has to be
    // set first.
    database_.SetCurrentFamily(familyId);
    FamilySwitchSpeedButtonClick();
}

void TKestrinForm::FamilySwitchSpeedButtonClick()
{
    // Commits both pages, brings the family page up and shows it.
    ShowFamilyPanel();
    FamilyControl<QTabWidget>("PageControl_Family")->setCurrentIndex(0);
    AddFamilyToHistory(database_.CurrentFamilyId());
}

void TKestrinForm::ParentSiblingSpeedButtonClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    const RecordId familyId = HeldId(PersonControl<QWidget>("ParentSiblingSpeedButton"));
    // A button without a family, or one whose family is gone from the store, leaves the person
    // page in front, already committed.
    if (familyId == 0 || FindFamilyById(database_.Store().Families, familyId) == nullptr)
        return;
    ShowFamilyOfPerson(familyId);
}

void TKestrinForm::PartnerChildrenSpeedButtonClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    const RecordId familyId = HeldId(PersonControl<QWidget>("PartnerChildrenSpeedButton"));
    const GenFamily* family = FindFamilyById(database_.Store().Families, familyId);
    if (familyId == 0 || family == nullptr)
        return;
    const RecordId personId = database_.CurrentPersonId();
    // For a family with prime 12 and partner 7, coming from person 7 swaps them to prime 7 and
    // partner 12; coming from 12 changes nothing. The first half of the test also prevents a swap
    // when both ids are the same person.
    if (family->PrimeID != personId && family->PartnerID == personId) {
        // The person one came from becomes the family's prime; the store's
        // order of partners is not a change the user made.
        EditScope scope(database_, EditScope::Housekeeping);
        // The family found above is const, so it is looked up again in the store the scope opens
        // for writing. The block ends the scope before the family page is shown.
        GenFamily* stored = FindFamilyById(scope.Store().Families, familyId);
        scope.Store().SetFamilyPartners(*stored, stored->PartnerID, stored->PrimeID);
    }
    ShowFamilyOfPerson(familyId);
}

// ---- The person page's tabs ---------------------------------------------------

void TKestrinForm::PersonTabChanged(int index)
{
    auto* tabs = PersonControl<QTabWidget>("PageControl_Personal");
    // The signal names only the new tab, so personTabIndex_ keeps the one shown before. Going from
    // tab 0 to tab 2, left is 0: tab 0 is put back, committed and replaced by tab 2 again. Leaving
    // the attachments tab skips this commit.
    const int left = personTabIndex_;
    personTabIndex_ = index;
    if (left != index && tabs->widget(left) != PersonControl<QWidget>("P_AttachTabSheet")) {
        // The commit reads the tab being left: it is put back for a moment.
        const QSignalBlocker blocker(tabs);
        // Without the blocker, these two index changes would emit currentChanged and enter this
        // slot again. It ends with the block, so signals are on again for
        // PageControl_PersonalChange.
        tabs->setCurrentIndex(left);
        PageControl_PersonalChanging();
        tabs->setCurrentIndex(index);
    }
    PageControl_PersonalChange();
}

void TKestrinForm::PageControl_PersonalChanging()
{
    CommitPersonPage(database_.CurrentPersonId());
    // Shown again from the store, so that the page displays what the commit has just written.
    ShowPersonPage(database_.CurrentPersonId());
}

void TKestrinForm::PageControl_PersonalChange()
{
    // Works on the tab that is now in front. The tabs are compared as widgets, not by number, so
    // their order does not matter here.
    auto* tabs = PersonControl<QTabWidget>("PageControl_Personal");
    if (tabs->currentWidget() == PersonControl<QWidget>("P_AttachTabSheet"))
        PersonControl<QWidget>("P_AttachListView")->setFocus();
    else if (tabs->currentWidget() == PersonControl<QWidget>("P_NameTabSheet"))
        personPage_->FillNamesList(database_.CurrentPersonId());
}

// ---- History ------------------------------------------------------------------

namespace {

// The returned test holds a reference to the store, not a copy, so it must not outlive it; the
// callers here make a new one for each history call. An entry that is neither a person nor a
// family counts as not existing.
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

// Like the other history wrappers below, it refreshes the controls after the change, because their
// enabled states are worked out from the history.
void TKestrinForm::AddPersonToHistory(RecordId personId)
{
    state_.History.AddPersonToHistory(personId);
    UpdateNavigationControls();
}

void TKestrinForm::AddFamilyToHistory(RecordId familyId)
{
    state_.History.AddFamilyToHistory(familyId);
    UpdateNavigationControls();
}

// Call it after records have been removed: the test asks the store as it is at that moment.
void TKestrinForm::PurgeHistory()
{
    state_.History.PurgeHistory(ExistsIn(database_.Store()));
    UpdateNavigationControls();
}

void TKestrinForm::EmptyHistory()
{
    state_.History.EmptyHistory();
    UpdateNavigationControls();
}

void TKestrinForm::StartHistory(RecordId personId)
{
    // The home person is whatever StartHistory returns, and it is stored before the refresh
    // because the controls depend on it.
    state_.HomePersonID = state_.History.StartHistory(personId, ExistsIn(database_.Store()));
    UpdateNavigationControls();
}

void TKestrinForm::UpdateNavigationControls()
{
    const NavigationControls controls =
        state_.History.Controls(!database_.Store().People.empty(), state_.HomePersonID);
    const std::pair<const char*, bool> states[] = {
        {"NavBackToolButton", controls.Back},          {"MenuBackItem", controls.Back},
        {"NavFwdToolButton", controls.Forward},        {"MenuForwardItem", controls.Forward},
        {"HomePersonToolButton", controls.HomePerson}, {"MenuHomePersonItem", controls.HomePerson},
        {"MenuClearHistory", controls.ClearHistory}};
    for (const auto& [name, enabled] : states) {
        // A name without an action is skipped here, while ConnectNavigation asserts that it
        // exists.
        if (QAction* action = ActionNamed(QLatin1String(name)))
            action->setEnabled(enabled);
    }
}

void TKestrinForm::NavBackToolButtonClick()
{
    // Shift asks for the first entry instead of the previous one. The controls are refreshed even
    // when no entry comes back; an entry that does is opened the same way as a bookmark.
    const auto entry = state_.History.Back(ShiftHeld(), ExistsIn(database_.Store()));
    UpdateNavigationControls();
    if (entry)
        dfsMRUBookmarksMRUItemClick(*entry);
}

void TKestrinForm::NavFwdToolButtonClick()
{
    const auto entry = state_.History.Forward(ShiftHeld(), ExistsIn(database_.Store()));
    UpdateNavigationControls();
    if (entry)
        dfsMRUBookmarksMRUItemClick(*entry);
}

void TKestrinForm::MenuClearHistoryClick()
{
    // The entry of the page in front is handed to ClearHistory; any tag other than the family
    // page's counts as the person page.
    const std::string shown = tag_ == FamilyPageTag ? FamilyEntry(database_.CurrentFamilyId())
                                                    : PersonEntry(database_.CurrentPersonId());
    state_.History.ClearHistory(shown, ExistsIn(database_.Store()));
    UpdateNavigationControls();
}

void TKestrinForm::MenuHomePersonItemClick()
{
    const RecordId home = state_.HomePersonID;
    if (home == 0 || FindPersonById(database_.Store().People, home) == nullptr)
        return;
    // Going through the entry brings the person panel to the front even from the family page,
    // which GoToPerson alone does not do.
    dfsMRUBookmarksMRUItemClick(PersonEntry(home));
}

void TKestrinForm::MenuSetHomePersonClick()
{
    const RecordId shown = database_.CurrentPersonId();
    // The old home person stays when no existing person is current. The controls are refreshed in
    // both cases, since the home buttons depend on HomePersonID.
    if (shown != 0 && FindPersonById(database_.Store().People, shown) != nullptr)
        state_.HomePersonID = shown;
    UpdateNavigationControls();
}

// Common way in for bookmarks, Back, Forward and the home person. An entry that reads as id 0, or
// whose record is gone, is dropped before anything is committed, so a stale bookmark leaves the
// pages untouched.
void TKestrinForm::dfsMRUBookmarksMRUItemClick(const std::string& entry)
{
    const RecordEntry read = ReadRecordEntry(entry);
    if (read.Id == 0)
        return;
    if (read.Type == RecordEntry::Kind::Person) {
        if (FindPersonById(database_.Store().People, read.Id) == nullptr)
            return;
        // Both commits come before the current person changes: they use the current ids, and after
        // the change the edits on the page would be written under the new person's id.
        CommitPersonPage(database_.CurrentPersonId());
        CommitFamilyPage(database_.CurrentFamilyId());
        database_.SetCurrentPerson(read.Id);
        ShowPersonPanel();
        PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
        AddPersonToHistory(read.Id);
    } else if (read.Type == RecordEntry::Kind::Family) {
        if (FindFamilyById(database_.Store().Families, read.Id) == nullptr)
            return;
        CommitPersonPage(database_.CurrentPersonId());
        CommitFamilyPage(database_.CurrentFamilyId());
        database_.SetCurrentFamily(read.Id);
        ShowFamilyPanel();
        FamilyControl<QTabWidget>("PageControl_Family")->setCurrentIndex(0);
        AddFamilyToHistory(read.Id);
    }
}

// ---- Bookmarks ----------------------------------------------------------------

std::string TKestrinForm::dfsMRUBookmarksGetDisplayName(const std::string& entry) const
{
    return BookmarkDisplayName(database_.Store(), entry, FontTextMeasurer(fontMetrics()));
}

void TKestrinForm::ForgetBookmarksAndHistory()
{
    // The menus are rebuilt after the clearing so that no item keeps an old entry. The tool button
    // stays hidden until AddaBookmark1Click adds a bookmark. The home person is not reset here.
    bookmarks_.Clear();
    BuildBookmarkMenus();
    if (QAction* button = ActionNamed(QStringLiteral("BookmarkToolButton")))
        button->setVisible(false);
    EmptyHistory();
}

void TKestrinForm::AddaBookmark1Click()
{
    // Set again at each addition, so a changed limit takes effect with the next bookmark at the
    // latest.
    bookmarks_.SetLimit(state_.Bookmarks);
    std::string entry;
    if (tag_ == PersonPageTag && database_.CurrentPersonId() != 0)
        entry = PersonEntry(database_.CurrentPersonId());
    else if (tag_ == FamilyPageTag && database_.CurrentFamilyId() != 0)
        entry = FamilyEntry(database_.CurrentFamilyId());
    // The entry is still empty when the page in front has no current record; nothing is added
    // then, but the menus are rebuilt all the same.
    if (!entry.empty()) {
        bookmarks_.Add(entry);
        if (QAction* button = ActionNamed(QStringLiteral("BookmarkToolButton")))
            button->setVisible(true);
    }
    BuildBookmarkMenus();
}

void TKestrinForm::RefreshBookmarksMenu()
{
    // The names may have changed: the captions are made again.
    if (!bookmarks_.Empty())
        BuildBookmarkMenus();
}

void TKestrinForm::ViewMenuClick()
{
    // Done even without bookmarks, so that the clear item and the delete submenu are disabled as
    // needed.
    BuildBookmarkMenus();
}

// The "Go to Bookmark" and "Delete a Bookmark" submenus and the pop-up: one
// item per bookmark carrying its entry, captioned with its display name.
void TKestrinForm::BuildBookmarkMenus()
{
    QAction* goTo = ActionNamed(QStringLiteral("GoToBookmark1"));
    QAction* remove = ActionNamed(QStringLiteral("DeleteaBookmark1"));
    if (goTo == nullptr || remove == nullptr || goTo->menu() == nullptr ||
        remove->menu() == nullptr || bookmarksPopup_ == nullptr)
        return;
    QMenu* goToMenu = goTo->menu();
    QMenu* removeMenu = remove->menu();
    // An item may be the sender of the click that rebuilds the menus: the
    // old items go once the click is handled.
    for (QMenu* menu : {goToMenu, removeMenu, bookmarksPopup_}) {
        // actions() returns a copy of the list, so removing items during the loop is allowed.
        // removeAction only takes the item out of the menu; deleteLater destroys it once control
        // is back in the event loop.
        for (QAction* old : menu->actions()) {
            menu->removeAction(old);
            old->deleteLater();
        }
    }
    for (const std::string& entry : bookmarks_.Entries()) {
        const QString caption = ToQString(dfsMRUBookmarksGetDisplayName(entry));
        // The item carries the entry itself because the caption is only a display name, which can
        // change and need not be unique. The delete and pop-up handlers read the entry back from
        // here.
        const QVariant data = ToQString(entry);
        QAction* item = goToMenu->addAction(caption);
        item->setData(data);
        // entry is captured by value: a reference into the bookmark list would dangle once the
        // list changes.
        connect(item, &QAction::triggered, this,
                [this, entry] { dfsMRUBookmarksMRUItemClick(entry); });
        QAction* deleting = removeMenu->addAction(caption);
        deleting->setData(data);
        // Capturing the pointer is enough, since the item is the sender and so exists whenever
        // this runs.
        connect(deleting, &QAction::triggered, this,
                [this, deleting] { DeleteBookmarkItemClick(deleting); });
        QAction* popup = bookmarksPopup_->addAction(caption);
        popup->setData(data);
        connect(popup, &QAction::triggered, this, [this, popup] { BookmarkPopupItemClick(popup); });
    }
    if (!bookmarks_.Empty())
        goToMenu->addSeparator();
    // Made anew each time, because the loop above also removed the previous one.
    QAction* clear = goToMenu->addAction(tr("&Clear all bookmarks"));
    clear->setEnabled(!bookmarks_.Empty());
    // The tool button stays as it is; with no bookmarks left, a click on it opens the "<empty>"
    // pop-up.
    connect(clear, &QAction::triggered, this, [this] {
        bookmarks_.Clear();
        BuildBookmarkMenus();
    });
    remove->setEnabled(!bookmarks_.Empty());
}

void TKestrinForm::BookmarkPopupItemClick(QAction* item)
{
    dfsMRUBookmarksMRUItemClick(item->data().toString().toStdString());
}

void TKestrinForm::DeleteBookmarkItemClick(QAction* item)
{
    // The entry is read from the item before the rebuild takes that item out of its menu.
    bookmarks_.Remove(item->data().toString().toStdString());
    BuildBookmarkMenus();
}

// Also reached by Alt+Down through FormKeyDown, so the place of the pop-up is worked out from the
// button and not from the mouse.
void TKestrinForm::BookmarkToolButtonClick()
{
    BuildBookmarkMenus();
    QMenu* menu = bookmarks_.Empty() ? emptyBookmarksPopup_ : bookmarksPopup_;
    QWidget* button = nullptr;
    if (QAction* action = ActionNamed(QStringLiteral("BookmarkToolButton"))) {
        // The action can be attached to menus as well as to toolbar widgets; the last visible one
        // that is not a menu is used.
        for (QObject* object : action->associatedObjects()) {
            if (auto* widget = qobject_cast<QWidget*>(object);
                widget && widget->isVisible() && !qobject_cast<QMenu*>(widget))
                button = widget;
        }
    }
    // Under a button 24 pixels high the pop-up opens at its lower edge, 4 pixels in from the left.
    // With no visible button it opens at the window's left side, halfway down: at (4, 300) in a
    // window 600 high.
    const QPoint at = button != nullptr ? button->mapToGlobal(QPoint(4, button->height()))
                                        : mapToGlobal(QPoint(4, height() / 2));
    // popup returns at once, unlike exec; the choice arrives later through the items' triggered
    // connections.
    menu->popup(at);
}

} // namespace kestrin
