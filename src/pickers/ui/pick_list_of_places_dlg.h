#pragma once

// "List of Places": every place text of the facts with the number of facts
// that use it, optionally filtered by a caseless pattern. The fact editor
// picks one with Use (ChosenPlace, emptied at every show); the main
// window's places command shows it as a list (ShowAsList) to rename a place
// in every fact (Edit) and to see where it is used (References...).

#include "model/go_to_kinds.h"
#include "pickers/place_list.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kestrin {

class Database;
class TEvidenceDlg;

class TPickListOfPlacesDlg : public QDialog, protected PickerRowSource
{
    Q_OBJECT

  public:
    explicit TPickListOfPlacesDlg(Database& database, QWidget* parent = nullptr);
    ~TPickListOfPlacesDlg() override;

    bool ListOnly = false;
    std::string ChosenPlace;
    bool LanguageChanged = true;
    // Shows a record on the main window, for jumps from the evidence-use list.
    GoToRecordHook GoToRecord;

    // List mode around a modal show: "Done", no Use.
    void ShowAsList();

    // The rows shown (the filter's share of every place).
    size_t PlaceCount() const { return shown.size(); }
    const PlaceRow& Place(size_t row) const { return places[shown[row]]; }
    // The selected row; null when none.
    const PlaceRow* SelectedPlace() const { return selected; }
    TEvidenceDlg& EvidenceList() { return *evidence; }
    QTableView* List() const { return list; }

    void ApplyFilterButtonClick();
    void PlaceFilterComboBoxSelect(int index);
    void UseBtnClick();
    void EditSpeedButtonClick();
    void ReferencesButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    size_t RowCount() const override { return shown.size(); }
    int ColumnCount() const override { return 2; }
    std::string Cell(size_t row, int column) const override;
    RgbColour Foreground(size_t, int) const override { return {0, 0, 0}; }
    QString Caption(int column) const override;
    bool RightAligned(int column) const override { return column == 1; }

    // Builds every row from the store, then applies the filter.
    bool BuildPlaceList();
    // Shows the rows the current filter keeps; false when its pattern did
    // not compile (every place is shown then).
    bool ApplyFilter();
    void SelectionChanged();
    void RefreshEvidence();
    void UpdateFilterHint();

    Database& database;
    std::vector<PlaceRow> places;
    std::vector<size_t> shown;
    const PlaceRow* selected = nullptr;
    PlaceFilter filter;
    std::unique_ptr<PickerListModel> model;
    std::unique_ptr<TEvidenceDlg> evidence;
    QTableView* list = nullptr;
    QComboBox* filterCombo = nullptr;
    QLineEdit* filterEdit = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* referencesButton = nullptr;
    QPushButton* useBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    QLabel* countLabel = nullptr;
};

} // namespace kestrin
