#pragma once

// The list of every name record, from which one is chosen: after OK the
// caller reads Chosen. Made once and kept for the program's run.

#include "model/database.h"
#include "pickers/pick_list_of_names_logic.h"
#include "pickers/ui/pick_list_dialog.h"

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class TPickListOfNamesDlg;
}

namespace kestrin {

class TPickListOfNamesDlg : public PickListDialog
{
    Q_OBJECT

  public:
    TPickListOfNamesDlg(const Database& database, QWidget* parent = nullptr);
    ~TPickListOfNamesDlg() override;

    // The chosen name record, borrowed from the store; null when none.
    const GenName* Chosen = nullptr;

    Ui::TPickListOfNamesDlg& Form() { return *form; }
    const NamePickerRows& Rows() const { return rows; }

    void FormShow() override;
    void FormClose() override;
    void OKBtnClick();
    void CancelBtnClick() override;
    void NameListViewDblClick();
    void ShowUserIDcolumn1Click();

  protected:
  private:
    size_t RowCount() const override { return rows.Count(); }
    int ColumnCount() const override { return NamePickerRows::ColumnCount; }
    std::string Cell(size_t row, int column) const override { return rows.CellText(row, column); }
    RgbColour Foreground(size_t row, int column) const override;
    bool Bold(size_t row, int column) const override
    {
        return column == NamePickerRows::IdColumn && NamePickerRows::IdBold(rows.Row(row));
    }
    QString Caption(int column) const override;

    size_t FilterRows(int kind) override;
    void ClearRows() override { rows.Forget(); }
    size_t TotalRows() const override { return database.Store().Names.size(); }
    void SortRows(int column, bool ascending) override { rows.Sort(column, ascending); }

    const Database& database;
    std::unique_ptr<Ui::TPickListOfNamesDlg> form;
    NamePickerRows rows;
    PickerSettings settings;
    QMenu* UserIDPopupMenu = nullptr;
    QAction* ShowUserIDcolumn1 = nullptr;
};

} // namespace kestrin
