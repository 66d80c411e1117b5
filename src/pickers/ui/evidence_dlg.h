#pragma once

// "List of Evidence Associations": what uses a note or source, which sources
// a repository holds, or which facts share a place. A picker shows it
// without a modal loop as a window of its own (it takes input while the
// picker is modal), refreshes it as its selection moves and closes it when
// it closes. With a JumpOwner set, a double-click shows the row's record on
// the main window and closes the owner and this list.

#include "model/go_to_kinds.h"
#include "pickers/evidence_list_logic.h"
#include "pickers/picker_settings.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace kestrin {

class Database;

class TEvidenceDlg : public QDialog, protected PickerRowSource
{
    Q_OBJECT

  public:
    explicit TEvidenceDlg(Database& database, QWidget* parent = nullptr);
    ~TEvidenceDlg() override;

    int EvidenceKind = NoEvidenceKind;
    RecordId EvidenceId = 0;
    // Kind 4: the facts that share one place text, held by the caller's list.
    std::vector<const GenFact*> PlaceFacts;
    // The list-mode picker that opened the list; null turns jumps off.
    QDialog* JumpOwner = nullptr;
    // Shows a record on the main window.
    GoToRecordHook GoToRecord;

    void SetCaptions();
    // Appends the rows of the current kind and id.
    void FillList();
    void ClearRows();
    // Clears, captions and fills again: how a picker follows its selection.
    void Refresh();

    const std::vector<EvidenceRow>& Rows() const { return rows; }
    QTableView* List() const { return list; }
    QGroupBox* GroupBox() const { return groupBox; }
    QLabel* Jump() const { return jumpLabel; }

    void Evidence_ListViewDblClick();
    void CloseBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    size_t RowCount() const override { return rows.size(); }
    int ColumnCount() const override { return 3; }
    std::string Cell(size_t row, int column) const override;
    RgbColour Foreground(size_t, int) const override { return {0, 0, 0}; }
    QString Caption(int column) const override;

    void ReadSettings();
    void WriteSettings();

    Database& database;
    std::vector<EvidenceRow> rows;
    std::unique_ptr<PickerListModel> model;
    QString captions[3];
    int helpTopic = 3010;
    QGroupBox* groupBox = nullptr;
    QTableView* list = nullptr;
    QLabel* jumpLabel = nullptr;
    QPushButton* closeBtn = nullptr;
};

} // namespace kestrin
