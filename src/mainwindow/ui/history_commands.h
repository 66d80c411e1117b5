#pragma once

// The history of the records shown, with Back and Forward, the home person
// and the bookmarks (the View menu's, the tool button's pop-up and Ctrl+K).

#include "mainwindow/bookmark_list.h"
#include "mainwindow/navigation_history.h"
#include "mainwindow/ui/command_controller.h"
#include "model/records.h"

#include <cstdint>

class QMenu;

namespace kestrin {

class FamilyPage;
class PersonPage;

class HistoryCommands : public CommandController
{
    Q_OBJECT

  public:
    // history and homePersonId: the form's, which the commands move;
    // bookmarkLimit: the preference, read when a bookmark is added.
    HistoryCommands(const CommandContext& context, NavigationHistory& history,
                    RecordId& homePersonId, const int32_t& bookmarkLimit, PersonPage& person,
                    FamilyPage& family);

    void ConnectControls(const ActionTable& actions) override;
    CommandTable Commands() override;

    void AddPersonToHistory(RecordId personId);
    void AddFamilyToHistory(RecordId familyId);
    void PurgeHistory();
    void StartHistory(RecordId personId);
    // Back, Forward, Home and Clear History by the history.
    void UpdateNavigationControls();
    void ForgetBookmarksAndHistory(); // the pages were emptied
    const BookmarkList& Bookmarks() const { return bookmarks; }
    // Brings up the record an entry names ("P12", "F3"), if still stored.
    void dfsMRUBookmarksMRUItemClick(const std::string& entry);
    void RefreshBookmarksMenu();
    void AddaBookmark1Click();

    void NavBackToolButtonClick();
    void NavFwdToolButtonClick();
    void MenuClearHistoryClick();
    void MenuHomePersonItemClick();
    void MenuSetHomePersonClick();
    void BookmarkToolButtonClick();

  private:
    std::string dfsMRUBookmarksGetDisplayName(const std::string& entry) const;
    void BuildBookmarkMenus();

    NavigationHistory& history;
    RecordId& homePersonId;
    const int32_t& bookmarkLimit;
    PersonPage& person;
    FamilyPage& family;
    ActionTable actions;
    BookmarkList bookmarks;
    QMenu* bookmarksPopup = nullptr;
    QMenu* emptyBookmarksPopup = nullptr;
};

} // namespace kestrin
