#pragma once

// The family page of the main window: one family of the open database, with
// the couple and their parents, the user id to type into, the facts, the
// children (a virtual list), the navigation buttons and a status bar.
// ShowFamilyPage fills it from the store, CommitFamilyPage carries the typed
// user id back.

#include "mainwindow/family_page_view.h"
#include "mainwindow/ui/page_widgets.h"
#include "model/database.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

namespace Ui {
class FamilyPage;
}

class QAbstractButton;
class QLabel;

namespace kestrin {

class FactsModel;
class ChildrenModel;

class FamilyPage final : public QWidget, public PageContext
{
    Q_OBJECT
  public:
    explicit FamilyPage(Database& db, QWidget* parent = nullptr);
    ~FamilyPage() override;

    void SetEmptyDatabaseMark(const QPixmap* mark);

    void ShowFamilyPage(RecordId familyId);
    void CommitFamilyPage(RecordId familyId);
    void ShowFamilyIdAndEvidence(RecordId familyId);
    void ShowFamilyCouple(RecordId familyId);
    void ShowFamilyFacts(RecordId familyId);
    void ShowFamilyStatusBar(RecordId familyId);
    void ShowFamilyChildButton(int index);
    void UpdateFamilyNavButtons(RecordId familyId);
    void UpdateFamilyFactButtons();
    void UpdateChildButtons();

    // The person page's button state for FamAddFamilySpeedButton: enabled
    // while the store holds a person.
    void SetFamAddFamilyEnabled(bool enabled);

    RecordId ShownFamilyId() const { return shownId_; }
    bool ShowEmptyMark() const { return showEmptyMark_; }
    bool AddBookmarkEnabled() const { return addBookmark_; }
    const FamilyPageLists& Lists() const { return lists_; }
    ChildrenModel& Children() { return *children_; }
    int CurrentChildIndex = 0;

    // The fact of the one selected row of the facts list, else null.
    const GenFact* SelectedFact() const;
    // Selects the row of that fact (row 0 when it is not listed), scrolled
    // into view, and gives the list the focus.
    void SelectFact(const GenFact* fact);

    Ui::FamilyPage& Form() { return *ui_; }

    // Header clicks: the rows sorted by the column, the store unchanged.
    void F_FactsListViewColumnClick(int column);
    void F_ChildListViewColumnClick(int column);
    // The selected facts row dropped before another row (-1: at the end).
    void DropFactRow(int beforeRow);
    std::vector<GenFact*> ShownFactOrder() const;
    // The children list's selection changed: the child button follows.
    void F_ChildListViewSelectItem();
    // The entry of the one selected child row, else null.
    const ChildInfo* SelectedChild() const;
    int SelectedChildRow() const;
    // Selects the child row (clamped to the list), scrolled into view.
    void SelectChildRow(int row);
    // Selects the row of the link; row 0 when it is not listed.
    void SelectChildLink(const GenChild* link);
    // The children in a new order (the order dialog's), shown again from
    // the first child.
    void SetChildOrder(const ChildInfoList& children);

  signals:
    // The page was filled (also when it followed a change of the store by
    // itself): the main window updates what depends on it.
    void Shown();

  public slots:
    // The user id box changed by the user (never by a fill).
    void MainPageDataChanged();

  private:
    void SetCoupleSide(const CoupleSide& side, QWidget* box, QAbstractButton* go,
                       QAbstractButton* father, QAbstractButton* mother);
    void DatabaseChanged(const ChangeNotice& notice);

    Database& db_;
    std::unique_ptr<Ui::FamilyPage> ui_;
    FactsModel* facts_;
    ChildrenModel* children_;
    QLabel* panels_[5] = {};

    QPixmap ownMark_;
    const QPixmap* mark_ = nullptr;

    FamilyPageLists lists_;
    RecordId shownId_ = 0;
    bool showEmptyMark_ = false;
    bool addBookmark_ = false;
    Subscription subscription_;
};

} // namespace kestrin
