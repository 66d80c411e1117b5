#pragma once

// Small helpers the two pages share for their buttons and boxes.

#include "mainwindow/page_view_common.h"
#include "model/records.h"
#include "model/ui/held_id.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemModel;
class QAbstractItemView;
class QTableView;
class QLabel;
class QStatusBar;

namespace kestrin {

// What the pages ask of the main window; each may be left empty.
struct PageHooks
{
    std::function<void()> RefreshBookmarksMenu; // the bookmark menu's captions follow the names
    std::function<void()> AddAutoBookmark;      // bookmark the page just shown
    std::function<void(RecordId)> ShowAttachments;
};

// What the main window hands each page: its options, its list sort state
// and its hooks. The main window keeps the options and the sort state; a
// page reads them at each show.
class PageContext
{
  public:
    void SetSettings(const PageSettings& settings) { settings_ = settings; }
    void SetSortState(ListSortState* state)
    {
        sortState_ = state != nullptr ? state : &ownSortState_;
    }
    void SetHooks(PageHooks hooks) { hooks_ = std::move(hooks); }
    // Asks the main window to rebuild the bookmark menu's captions.
    void RefreshBookmarksMenu();

  protected:
    // What every page show does after the lists: the lists count as
    // unsorted, the bookmark menu is rebuilt and, when asked for, the page
    // is bookmarked.
    void ResetSortAndBookmark();
    void ShowAttachments(RecordId id);
    ListSortState& SortState() { return *sortState_; }

    PageSettings settings_;

  private:
    ListSortState ownSortState_;
    ListSortState* sortState_ = &ownSortState_;
    PageHooks hooks_;
};

// A page's control by its name; the pages' forms stay their own, so the
// commands that use a control find it by the name the form gives it.
template <class W> W* PageChild(const QWidget& page, const char* name)
{
    W* control = page.findChild<W*>(QLatin1String(name));
    Q_ASSERT(control != nullptr);
    return control;
}

// A relative button's caption: the whole text is kept and shortened with an
// ellipsis to the button's width less 8 pixels, again whenever it resizes.
void SetFittedCaption(QAbstractButton* button, const std::string& text);

// The text colour of a button, edit or combo box; unset leaves it alone.
void SetTextColour(QWidget* widget, const std::optional<Rgb>& colour);

// The evidence look of a note or source button.
void SetEvidenceLook(QAbstractButton* button, const EvidenceLook& look);
// The evidence look of the name detail labels.
void SetLabelEvidence(QLabel* label, const std::string& text, bool marked, RecordId heldId);

// A page's list: whole rows selected, read only, the given column widths;
// the room columns share the width the others leave (ShareListWidth).
void SetupPageList(QTableView* view, QAbstractItemModel* model, std::initializer_list<int> widths,
                   std::vector<int> roomColumns);
int SelectedRowCount(const QAbstractItemView* view);

// The five panels of a page's status bar (0 to 3 centred, 4 right-aligned).
void AddStatusPanels(QStatusBar* bar, QLabel* panels[5]);
void SetStatusPanels(QLabel* const panels[5], const StatusTexts& texts);

} // namespace kestrin
