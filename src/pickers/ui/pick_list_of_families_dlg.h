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

class TPickListOfFamiliesDlg : public PickListOf<FamilyPickerRows>
{
    Q_OBJECT

  public:
    TPickListOfFamiliesDlg(const Database& database, QWidget* parent = nullptr);
    ~TPickListOfFamiliesDlg() override;

    int Mode = 0;
    std::map<RecordId, const GenFamily*> Selection;

    Ui::TPickListOfFamiliesDlg& Form() { return *form; }

    void FormShow() override;
    void Splitter1Moved() { ScrollSelectionIntoView(); }
    void FamilyListViewSelectItem();
    void ShowUserIDcolumn1Click();
    void Showchildren1Click();

  private:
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
    size_t TotalRows() const override { return database.Store().Families.size(); }
    void RowsReset() override;
    void Choose(const std::vector<size_t>& chosen) override;
    void ShowSummary();

    const Database& database;
    std::unique_ptr<Ui::TPickListOfFamiliesDlg> form;
    PickerSettings settings;
    QMenu* UserIDPopupMenu = nullptr;
    QAction* ShowUserIDcolumn1 = nullptr;
    QMenu* ShowKidsPopupMenu1 = nullptr;
    QAction* Showchildren1 = nullptr;
};

} // namespace kestrin
