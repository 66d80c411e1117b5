#pragma once

// "List of Events": every dated fact and name of the database with its
// owner and date, and a summary of the selected one. After OK (Display or
// a double-click), SelectedRecord is the chosen fact or, for a naming, the
// name, and SelectedCode its event code (-1 and null when none).

#include "pickers/pick_list_of_events_logic.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTableView;
class QTextEdit;

namespace kestrin {

class Database;

class TPickListOfEventsDlg : public QDialog, protected PickerRowSource
{
    Q_OBJECT

  public:
    explicit TPickListOfEventsDlg(Database& database, QWidget* parent = nullptr);
    ~TPickListOfEventsDlg() override;

    RecordRef SelectedRecord;
    int SelectedCode = -1;

    const EventRows& Rows() const { return rows; }
    QTableView* List() const { return list; }
    QTextEdit* Summary() const { return pane; }
    void ColumnClick(int column);
    void EventsListViewDblClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    size_t RowCount() const override { return rows.Size(); }
    int ColumnCount() const override { return 3; }
    std::string Cell(size_t row, int column) const override;
    RgbColour Foreground(size_t row, int column) const override;
    QString Caption(int column) const override;
    bool RightAligned(int column) const override { return column == EventDateColumn; }

    void SelectionChanged();

    Database& database;
    EventRows rows;
    std::unique_ptr<PickerListModel> model;
    QTableView* list = nullptr;
    QTextEdit* pane = nullptr;
    QLabel* countLabel = nullptr;
};

} // namespace kestrin
