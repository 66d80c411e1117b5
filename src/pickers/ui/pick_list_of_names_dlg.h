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

class TPickListOfNamesDlg : public PickListOf<NamePickerRows>
{
    Q_OBJECT

  public:
    TPickListOfNamesDlg(const Database& database, QWidget* parent = nullptr);
    ~TPickListOfNamesDlg() override;

    // The chosen name record, borrowed from the store; null when none.
    const GenName* Chosen = nullptr;

    Ui::TPickListOfNamesDlg& Form() { return *form; }

    void FormShow() override;
    void ShowUserIDcolumn1Click();

  private:
    RgbColour Foreground(size_t row, int column) const override;
    bool Bold(size_t row, int column) const override
    {
        return column == NamePickerRows::IdColumn && NamePickerRows::IdBold(rows.Row(row));
    }
    QString Caption(int column) const override;
    size_t TotalRows() const override { return database.Store().Names.size(); }
    void Choose(const std::vector<size_t>& chosen) override;

    const Database& database;
    std::unique_ptr<Ui::TPickListOfNamesDlg> form;
    PickerSettings settings;
    QMenu* UserIDPopupMenu = nullptr;
    QAction* ShowUserIDcolumn1 = nullptr;
};

} // namespace kestrin
