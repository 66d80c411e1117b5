#pragma once

// What the people, family and name pick lists share as windows: the filter
// row with its apply sequence, the column clicks, the keyboard (Enter moves
// on, Esc cancels, F1 opens help), OK, Cancel and the double-click, the
// column switches and their menu, Select All, the mode's texts and the
// settings placement. Each picker supplies its rows, what a choice of rows
// means and its own handlers.

#include "model/database.h"
#include "pickers/name_filter.h"
#include "pickers/picker_settings.h"
#include "pickers/picker_sort.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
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

    // OK chooses every selected row; Cancel (and Esc) chooses none; a
    // double-click chooses its row when it is the only one selected. Each
    // closes the window.
    void OKBtnClick();
    void CancelBtnClick();
    void ListViewDblClick();
    // Select All, where several rows may be chosen.
    void EditSelectAll1Execute();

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
        // The name columns, which share the list's width that the others
        // leave; the others are as wide as their shown cells need.
        std::vector<int> RoomColumns;
    };

    // The services are the open database's (messages, wait cursor, help),
    // and so is the line the "similar" filter draws.
    PickListDialog(const Database& database, QWidget* parent, int helpTopic);
    ~PickListDialog() override;

    // After setupUi: connects the shared controls and makes the model.
    void Wire(const Controls& controls);
    // The minimum size, given at 96 dots per inch.
    void SetMinimumSize96(int width, int height);
    // The pop-up menu of the list, where its column switches are.
    QMenu* AddListMenu(const char* name);
    // A checkable item of that menu.
    QAction* AddColumnSwitch(QMenu* menu, const QString& text, const char* name);
    // The Select All item (Ctrl+A).
    void AddSelectAll();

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
    // The records of these rows become the choice; none for no rows.
    virtual void Choose(const std::vector<size_t>& rows) = 0;

    // Runs a rebuild, filter or sort; when memory runs out the list is
    // emptied and the "Memory error" box names this window.
    void RunGuarded(const std::function<void()>& work);
    // After the splitter moved or the window was resized.
    void ScrollSelectionIntoView();

    // Show: the filter drop-down back to "Show all names" (rebuilt first when
    // the language changed) and the indicator for all rows.
    void ResetFilterRow();
    // The end of every show: the rows and the filter row reset, the captions
    // again after a change of language, the focus on Cancel.
    void FinishShow();
    // The group box's caption, the OK button's text and how many rows may
    // be selected, as the mode says.
    void ShowMode(const PickerMode& mode, QGroupBox* group);
    void RebuildFilterChoices();
    // The button: a text typed while every name is shown is looked for
    // as a full name, the kind the drop-down then shows.
    void ApplyFilterButtonClick();
    // The apply sequence with the kind the drop-down shows.
    void ApplyFilter();
    void FilterComboBoxSelect(int index);
    // The columns across the list's width (Controls::RoomColumns).
    void FitColumns();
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
    // Writes the settings with write; a settings file that cannot be written
    // is left as it is.
    static void StoreSettings(void (*write)(IniFile&, const PickerSettings&),
                              const PickerSettings& settings);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The rows are made at every show and dropped at every hide, and the
    // selected row stays in view when the window changes size.
    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    const Services& services;
    Controls ui;
    std::unique_ptr<PickerListModel> model;
    const Database* watched = nullptr;
    Subscription recordsWatch;
    uint64_t recordsRevision = 1;
    PickListNameFilter filter;
    SortState sort;
    int helpTopic;
};

// A pick list over one of the row tables of pickers/picker_rows.h, which
// gives the cells, filters and sorts; the rows are made at every show and
// dropped at every hide.
template <class Table> class PickListOf : public PickListDialog
{
  public:
    const Table& Rows() const { return rows; }
    void FormClose() override
    {
        rows.Clear();
        model->Reset();
    }

  protected:
    using PickListDialog::PickListDialog;

    size_t RowCount() const override { return rows.Count(); }
    int ColumnCount() const override { return Table::ColumnCount; }
    std::string Cell(size_t row, int column) const override { return rows.CellText(row, column); }
    size_t FilterRows(int kind) override
    {
        rows.Filter(filter, kind);
        return rows.Count();
    }
    void ClearRows() override { rows.Forget(); }
    void SortRows(int column, bool ascending) override { rows.Sort(column, ascending); }

    Table rows;
};

} // namespace kestrin
