#pragma once

// The window from which people are chosen. A caller sets Mode, shows it
// modally and, after OK, reads Selection. The window is made once and kept
// for the program's run: the sort, the filter text and Selection survive
// between shows; the rows are rebuilt at every show.

#include "model/database.h"
#include "pickers/pick_list_of_people_logic.h"
#include "pickers/ui/pick_list_dialog.h"

#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace Ui {
class TPickListOfPeopleDlg;
}

namespace kestrin {

class TPickListOfPeopleDlg : public PickListOf<PeoplePickerRows>
{
    Q_OBJECT

  public:
    TPickListOfPeopleDlg(const Database& database, QWidget* parent = nullptr);
    ~TPickListOfPeopleDlg() override;

    int Mode = 0;
    // Modes 11 and 15 list by these marks of the living and deceased check
    // (by person id, 1 presumed dead); the caller sets them before showing.
    std::vector<char> PresumedDead;
    // The people chosen, by id; the pointers are borrowed from the store.
    std::map<RecordId, const GenPerson*> Selection;

    Ui::TPickListOfPeopleDlg& Form() { return *form; }

    void FormShow() override;
    void Splitter1Moved() { ScrollSelectionIntoView(); }
    void PeopleListViewSelectItem();
    void ShowUserIDcolumn1Click();
    void ShowPrivacyColumn1Click();

  private:
    RgbColour Foreground(size_t row, int column) const override;
    bool Shaded(size_t row) const override { return rows.IsShaded(rows.Row(row)); }
    int Glyph(size_t row) const override { return rows.Row(row).Person->BirthSex; }
    QString Caption(int column) const override;
    bool RightAligned(int column) const override;
    size_t TotalRows() const override { return database.Store().People.size(); }
    void RowsReset() override;
    void Choose(const std::vector<size_t>& chosen) override;

    void ReadSettings();
    void WriteSettings();

    const Database& database;
    std::unique_ptr<Ui::TPickListOfPeopleDlg> form;
    PickerSettings settings;
    QMenu* ColumnsPopupMenu = nullptr;
    QAction* ShowUserIDcolumn1 = nullptr;
    QAction* ShowPrivacyColumn1 = nullptr;
};

} // namespace kestrin
