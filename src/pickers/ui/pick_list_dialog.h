#pragma once

// What the people, family and name pick lists share as windows: the filter
// row with its apply sequence, the column clicks, the keyboard (Enter moves
// on, Esc cancels, F1 opens help), the column switches and the settings
// placement. Each picker supplies its rows and its own handlers.

#include "model/database.h"
#include "pickers/name_filter.h"
#include "pickers/picker_settings.h"
#include "pickers/picker_sort.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

namespace kestrin {

class PickListDialog : public QDialog, protected PickerRowSource
{
    Q_OBJECT

  public:
    // True at creation; the main window sets it after a change of language,
    // and the next show rebuilds the translated texts.
    bool LanguageChanged = true;

    PickerListModel& Model() { return *model; }

  protected:
    struct Controls
    {
        QTableView* List = nullptr;
        QComboBox* FilterComboBox = nullptr;
        QLineEdit* FilterEdit = nullptr;
        QPushButton* ApplyFilterButton = nullptr;
        QLabel* FilterIndicatorLabel = nullptr;
        QPushButton* OKBtn = nullptr;
        QPushButton* CancelBtn = nullptr;
        QTextEdit* Pane = nullptr; // null when the picker has none
    };

    PickListDialog(QWidget* parent, int helpTopic);
    ~PickListDialog() override;

    // After setupUi: connects the shared controls and makes the model.
    void Wire(const Controls& controls);

    // Listens to the database so that the rows' sort keys can be kept from
    // one show to the next while the records stay as they are.
    void WatchRecords(const Database& database);
    // A number that changes whenever the watched records may have changed;
    // 0 (keep nothing) while an edit is under way.
    uint64_t RecordsRevision() const;

    // Filters the rows with the kind and leaves them sorted; the row count.
    virtual size_t FilterRows(int kind) = 0;
    virtual size_t TotalRows() const = 0;
    virtual void SortRows(int column, bool ascending) = 0;
    // The rows were rebuilt, filtered or sorted: nothing is selected now.
    virtual void RowsReset() {}
    virtual void ClearRows() = 0;

    // Runs a rebuild, filter or sort; when memory runs out the list is
    // emptied and the "Memory error" box names this window.
    void RunGuarded(const std::function<void()>& work);
    // After the splitter moved or the window was resized.
    void ScrollSelectionIntoView();

    // Show: the filter drop-down back to "Show all names" (rebuilt first when
    // the language changed) and the indicator for all rows.
    void ResetFilterRow();
    void RebuildFilterChoices();
    void ApplyFilterButtonClick();
    void FilterComboBoxSelect(int index);
    void ColumnClick(int column);
    // Every selected row, in list order.
    std::vector<size_t> SelectedRows() const;
    void ResetRows();

    // A column switch: a shown column is hidden (width 0), a hidden one is
    // shown at the switch's width; the item's check mark follows.
    void ToggleSwitchedColumn(int column, int switchedOnWidth, int& width, QAction* item);

    PlacementContext Placement() const;
    void ApplyPlacement(const PickerSettings& settings);
    void KeepPlacement(PickerSettings& settings) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Esc and the cancel button.
    virtual void CancelBtnClick() = 0;
    // The rows are made at every show and dropped at every hide, and the
    // selected row stays in view when the window changes size.
    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    Controls ui;
    std::unique_ptr<PickerListModel> model;
    const Database* watched = nullptr;
    Subscription recordsWatch;
    uint64_t recordsRevision = 1;
    PickListNameFilter filter;
    SortState sort;
    int helpTopic;
};

} // namespace kestrin
