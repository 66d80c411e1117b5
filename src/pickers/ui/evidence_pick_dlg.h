#pragma once

// What the note, source and repository lists share: the list of every
// record of the kind with its sort state for the program's run, the detail
// area and text pane, New, Edit, Delete, Cleanup and highlighting of unused
// records, the evidence-use list that follows the selection, and the two
// modes:
// - list mode (ShowAsList, or ListOnly set by the caller): "Done" and no
//   Use buttons;
// - pick mode: PresetID is the record linked now; the list closes with
//   Yes (MrYes, "Use Selected": link Chosen), No (MrNo, "Use None") or
//   Cancel (MrCancel, keep the link).

#include "model/family_lists.h"
#include "model/go_to_kinds.h"
#include "pickers/evidence_picker_logic.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QTextEdit;

namespace kestrin {

class Database;
class TEvidenceDlg;

// Opens the editor of one record of a list on `edited` (a copy of `stored`,
// or a new record when stored is null); true after OK, with `edited` holding
// the record. The editors live in the window library above the lists and
// open the lists themselves, so whoever makes a list hands its editor in;
// without one, New and Edit do nothing.
template <class Record>
using RecordEditorOpener =
    std::function<bool(QWidget& owner, Record& edited, const Record* stored)>;

class TEvidencePickDlg : public QDialog, protected PickerRowSource
{
    Q_OBJECT

  public:
    ~TEvidencePickDlg() override;

    // The id of the record linked now (0 for none); the list selects it.
    RecordId PresetID = 0;
    // Opened as a plain list, without choosing; reset at every close.
    bool ListOnly = false;
    bool LanguageChanged = true;
    // Ids highlighted as used by nothing; empty: no highlighting.
    GENIDSET UnusedIds;
    // Shows a record on the main window, for jumps from the evidence-use list.
    GoToRecordHook GoToRecord;

    // List mode around a modal show, with the given record selected.
    void ShowAsList(RecordId presetId);

    TEvidenceDlg& EvidenceList() { return *evidence; }
    QTableView* List() const { return list; }
    QTextEdit* DetailPane() const { return pane; }
    QLabel* Count() const { return countLabel; }
    const EvidencePickerRows& Rows() const { return rows; }
    // The record of the selected row; null when none.
    const RecordRef& ChosenRecord() const { return chosen; }

    void NewSpeedButtonClick();
    void EditSpeedButtonClick();
    void DeleteSpeedButtonClick();
    void CleanupSpeedButtonClick();
    void EvidenceButtonClick();
    void HiliteUnusedClick();
    void RemHiliteClick();
    void OpenlinkClick();

  protected:
    struct Names
    {
        const char* Form;      // "PickListOfNotesDlg"
        const char* Prefix;    // "NB_"
        const char* ListName;  // "NB_NotesListView"
        QString Caption;       // "List of Notes"
        QString Group;         // "Selected Note"
        QString Hilite;        // "Highlight unused notes"
        QString EvidenceLabel; // "Evidence for..."
        int HelpTopic;
        int MinHeight;  // at 96 pixels per inch
        int PaneHeight; // the text pane above the list at design size
        bool PaneLinks; // the text pane opens links
    };
    TEvidencePickDlg(Database& database, EvidencePickerKind kind, const Names& names,
                     QWidget* parent);

    // The subclass fills the detail area above the text pane.
    QGridLayout& DetailGrid() { return *detailGrid; }
    QLabel* AddDetail(int row, int column, const QString& caption, const char* name);
    QMenu& ListMenu() { return *listMenu; }
    // Call at the end of the subclass constructor: attaches the rows to the
    // list and reads the settings; the room columns share the list's width
    // (ShareListWidth), the text after the id by default.
    void Finish(std::vector<int> roomColumns = {1});
    void ReadSettings();
    void WriteSettings();
    // Sets the typed Chosen of the subclass.
    virtual void SetChosen(const RecordRef& record) = 0;
    virtual void ShowDetails(const RecordRef& record) = 0;
    virtual void ClearDetails() = 0;
    // Opens the editor on a stored record (stored set) or on a new one with
    // the given id; true after OK. A new record is inserted here.
    virtual bool EditRecord(const RecordRef& stored, RecordId newId) = 0;
    virtual void FormShow();

    void RefreshList(RecordId id);
    void UpdateCountLabel();
    void ResetRows();

    Database& database;
    EvidencePickerRows rows;
    const Names names;
    QTextEdit* pane = nullptr;

  private:
    size_t RowCount() const override { return rows.Size(); }
    std::string Cell(size_t row, int column) const override { return rows.Cell(row, column); }
    RgbColour Foreground(size_t row, int column) const override;
    bool Bold(size_t row, int column) const override;
    const RgbColour* Background(size_t row) const override;

    SortState& Sort();
    int EvidenceKindOfPicker() const;
    void SelectionChanged();
    void ColumnClick(int column);
    void SelectRecord(RecordId id);
    void FollowSelection();
    bool Highlighted(size_t row) const;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::unique_ptr<PickerListModel> model;
    std::unique_ptr<TEvidenceDlg> evidence;
    RecordRef chosen;
    RecordId chosenId = 0;
    QGroupBox* groupBox = nullptr;
    QGridLayout* detailGrid = nullptr;
    QSplitter* splitter = nullptr;
    QTableView* list = nullptr;
    QMenu* listMenu = nullptr;
    QLabel* countLabel = nullptr;
    QPushButton* newButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* cleanupButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* evidenceButton = nullptr;
    QPushButton* noUseBtn = nullptr;
    QPushButton* useBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
};

} // namespace kestrin
