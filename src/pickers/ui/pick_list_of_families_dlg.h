#pragma once

// The window from which families are chosen: a caller sets Mode, shows it
// modally and, after OK, reads Selection. Made once and kept for the run;
// showing it does not empty Selection (OK, double-click and Cancel do).

#include "model/database.h"
#include "pickers/pick_list_of_families_logic.h"
#include "pickers/ui/pick_list_dialog.h"

#include <map>
#include <memory>

class QAction;
class QMenu;

namespace Ui {
class TPickListOfFamiliesDlg;
}

namespace kestrin {

class TPickListOfFamiliesDlg : public PickListDialog
{
    Q_OBJECT

  public:
    TPickListOfFamiliesDlg(const Database& database, QWidget* parent = nullptr);
    ~TPickListOfFamiliesDlg() override;

    int Mode = 0;
    std::map<RecordId, const GenFamily*> Selection;

    Ui::TPickListOfFamiliesDlg& Form() { return *form; }
    const FamilyPickerRows& Rows() const { return rows; }

    void FormShow() override;
    void FormClose() override;
    void Splitter1Moved() { ScrollSelectionIntoView(); }
    void OKBtnClick();
    void CancelBtnClick() override;
    void FamilyListViewDblClick();
    void FamilyListViewSelectItem();
    void EditSelectAll1Execute();
    void ShowUserIDcolumn1Click();
    void Showchildren1Click();

  protected:
  private:
    size_t RowCount() const override { return rows.Count(); }
    int ColumnCount() const override { return FamilyPickerRows::ColumnCount; }
    std::string Cell(size_t row, int column) const override { return rows.CellText(row, column); }
    RgbColour Foreground(size_t row, int column) const override
    {
        return FamilyPickerRows::TextColour(rows.Row(row), column);
    }
    bool Bold(size_t row, int column) const override
    {
        return FamilyPickerRows::IsBold(rows.Row(row), column);
    }
    QString Caption(int column) const override;
    bool RightAligned(int column) const override
    {
        return column == FamilyPickerRows::MarriedColumn;
    }

    size_t FilterRows(int kind) override;
    void ClearRows() override { rows.Forget(); }
    size_t TotalRows() const override { return database.Store().Families.size(); }
    void SortRows(int column, bool ascending) override { rows.Sort(column, ascending); }
    void RowsReset() override;
    void ShowSummary();

    const Database& database;
    std::unique_ptr<Ui::TPickListOfFamiliesDlg> form;
    FamilyPickerRows rows;
    PickerSettings settings;
    QMenu* UserIDPopupMenu = nullptr;
    QAction* ShowUserIDcolumn1 = nullptr;
    QMenu* ShowKidsPopupMenu1 = nullptr;
    QAction* Showchildren1 = nullptr;
    QAction* EditSelectAll1 = nullptr;
};

} // namespace kestrin
