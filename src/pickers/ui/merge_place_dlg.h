#pragma once

// "Merge Place Names": the place texts that are spelled alike, in groups
// shaded in turn, and the merge of the selected ones into one text through
// the replace dialog. Only places similar to another are listed.

#include "pickers/place_list.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <memory>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kestrin {

class Database;
class Progress;

class TMergePlaceDlg : public QDialog, protected PickerRowSource
{
    Q_OBJECT

  public:
    explicit TMergePlaceDlg(Database& database, QWidget* parent = nullptr);
    ~TMergePlaceDlg() override;

    double Threshold = 0.89;
    int GroupCount = 0;
    bool AlphabeticOrder = false;
    // Shown while more than 100 texts are grouped; null shows nothing.
    Progress* GroupingProgress = nullptr;

    const std::vector<PlaceRow>& Rows() const { return rows; }
    QTableView* List() const { return list; }
    QGroupBox* GroupBox() const { return groupBox; }

    void RefreshButtonClick();
    void MergeButtonClick();
    void EditSelectAll1Execute();
    void ColumnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    size_t RowCount() const override { return rows.size(); }
    int ColumnCount() const override { return 2; }
    std::string Cell(size_t row, int column) const override;
    RgbColour Foreground(size_t, int) const override { return {0, 0, 0}; }
    bool Shaded(size_t row) const override;
    QString Caption(int column) const override;
    bool RightAligned(int column) const override { return column == 1; }

    void Rebuild();
    void ShowCaption();
    void EnableMergeControls(bool enabled);

    Database& database;
    std::vector<PlaceRow> rows;
    std::unique_ptr<PickerListModel> model;
    QGroupBox* groupBox = nullptr;
    QTableView* list = nullptr;
    std::vector<QRadioButton*> matchButtons;
    QPushButton* refreshButton = nullptr;
    QPushButton* mergeButton = nullptr;
    QPushButton* doneBtn = nullptr;
};

} // namespace kestrin
