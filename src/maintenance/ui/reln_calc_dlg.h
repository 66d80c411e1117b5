#pragma once

// "Relationship Calculator": a reference person, a possible relative chosen
// from a tree of everybody grouped by surname or through the people picker,
// the sentence that says how the two are related, their lines of descent
// from the common ancestor side by side, and the relationship report.

#include "maintenance/relationship_calc.h"
#include "model/database.h"
#include "model/go_to_kinds.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QTreeView;

namespace kestrin {

class ReportDispatcher;
class RtfPane;
class CalcPeopleModel;
class LinesOfDescentModel;

class TRelnCalcDlg : public QDialog
{
    Q_OBJECT

  public:
    TRelnCalcDlg(Database& database, QWidget* parent = nullptr);
    ~TRelnCalcDlg() override;

    // The reference person; the caller sets it before showing the window.
    void SetReference(const GenPerson* person);
    const GenPerson* Reference() const;
    const GenPerson* Relative() const;

    // The people picker in a mode: the chosen person's id, 0 when cancelled
    // or nothing was chosen.
    std::function<RecordId(int mode)> PickPerson;
    // The working animation around a calculation in a large store.
    std::function<void()> ShowWorking;
    std::function<void()> HideWorking;
    // Shows a record in the main window.
    GoToRecordHook GoToRecord;

    // "Report..." runs through the dispatcher (none: it stays disabled).
    void SetReportDispatcher(ReportDispatcher* dispatcher);

    void CurrentBrowseBtnClick();
    void PossibleBrowseBtnClick();
    void ExchangeSpeedButtonClick();
    void CalculateRelationship();
    void ClearCalcResult();
    // Selects the person's node in the tree (groups collapsed first).
    void SelectPersonNode(RecordId personId);

    const RelationshipCalculation& Calculation() const { return calculation_; }
    RelationshipReportInput ReportInput() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void ShowReferenceName();
    void TreeSelectionChanged();
    void TreeDoubleClicked();
    void ShowLinesOfDescent();
    void LoadCalcFormSettings();
    void SaveCalcFormSettings() const;

    Database& database_;
    RecordId referenceId_ = 0;
    RecordId relativeId_ = 0;
    RelationshipCalculation calculation_;
    QPointer<ReportDispatcher> reports_;

    QLineEdit* currentEdit_ = nullptr;
    QTreeView* tree_ = nullptr;
    RtfPane* sentence_ = nullptr;
    QTableView* lines_ = nullptr;
    QPushButton* reportBtn_ = nullptr;
    CalcPeopleModel* peopleModel_ = nullptr;
    LinesOfDescentModel* linesModel_ = nullptr;
    // Set while the window moves the tree's selection itself.
    bool selecting_ = false;
};

} // namespace kestrin
