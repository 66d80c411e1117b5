#pragma once

// "Merge People": a reference person (the record that survives) and a
// secondary person side by side, each with names, personal facts and
// relatives; names and facts of either are copied into the merged data
// between them, edited or removed there, and the merge replaces the
// reference's names and facts by them and, when asked, folds the secondary
// into the reference and deletes it.

#include "maintenance/person_merge.h"
#include "model/database.h"

#include <QDialog>

#include <functional>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrin {

class RtfPane;

class TPersonMergeDlg : public QDialog
{
    Q_OBJECT

  public:
    TPersonMergeDlg(Database& database, QWidget* parent = nullptr);
    ~TPersonMergeDlg() override;

    // The people picker in a mode: the chosen person's id, 0 when cancelled
    // or nothing was chosen.
    std::function<RecordId(int mode)> PickPerson;
    // The name and fact editors on a copy: true when the user pressed OK.
    std::function<bool(GenName& name)> EditName;
    std::function<bool(GenFact& fact)> EditFact;

    RecordId ReferenceId() const { return referenceId_; }
    RecordId SecondaryId() const { return secondaryId_; }
    const MergedData& Merged() const { return merged_; }

    void FormShow();
    void RefSelectBtnClick();
    void DupSelectBtnClick();
    // copyAll: Shift was down at the click.
    void RefCopyBtnClick(bool copyAll);
    void DupCopyBtnClick();
    void MergeBtnClick();
    void EditNameMIClick();
    void RemoveNameMIClick();
    void RemoveallnamesMIClick();
    void EditFactMIClick();
    void RemoveFactMIClick();
    void RemoveallfactsMIClick();
    // Ticks or unticks every row of a side list.
    void SetAllChecked(QTreeWidget* list, bool checked);
    // Sorts a list by a column, ascending.
    void AnyLVColumnClick(QTreeWidget* list, int column);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Side
    {
        QFrame* Panel = nullptr;
        QPushButton* SelectBtn = nullptr;
        QLabel* PidLabel = nullptr;
        RtfPane* NamesRE = nullptr;
        QTreeWidget* NamesLV = nullptr;
        QTreeWidget* FactsLV = nullptr;
        RtfPane* FactsRE = nullptr;
        RtfPane* ParentRE = nullptr;
        RtfPane* PartnerRE = nullptr;
        RtfPane* KidsRE = nullptr;
    };

    void BuildControls();
    QFrame* BuildSide(Side& side, const QString& prefix, const QString& title, const QString& hint);
    QFrame* BuildMerged();
    QTreeWidget* NewList(const QString& name, const QStringList& columns, bool checkable);
    void ConnectDetails(QTreeWidget* list, RtfPane* pane, bool names);
    // Each copy button is enabled while its side has a ticked row to copy
    // (the secondary's only once a reference is chosen).
    void UpdateCopyButtons();
    void ClearMergedData();
    void ClearSide(Side& side);
    void FillSide(Side& side, const GenPerson& person);
    void ShowPid(QLabel* label, const GenPerson* person);
    void ShowBirthParents(RecordId personId, RtfPane* pane);
    void ShowPartners(RecordId personId, RtfPane* pane);
    void ShowChildren(RecordId personId, RtfPane* pane);
    // Copies the ticked rows of a side, or all of them, into the merged data.
    void CopySideToMerged(Side& side, bool copyAll);
    template <class R> void CopyToMerged(QTreeWidget* source, QTreeWidget* target, bool copyAll);
    void RefreshMergedRows();
    // The merged data's pop-up menus, for names and facts alike.
    template <class R>
    void EditMerged(QTreeWidget* list, RtfPane* pane, const std::function<bool(R&)>& edit);
    template <class R> void RemoveMerged(QTreeWidget* list, RtfPane* pane);
    void RemoveAllMerged(QTreeWidget* list, RtfPane* pane, std::string_view questionKey,
                         void (MergedData::*removeAll)());
    const GenPerson* Person(RecordId id) const;
    void LoadMergeFormSettings();
    void SaveMergeFormSettings() const;

    Database& database_;
    RecordId referenceId_ = 0;
    RecordId secondaryId_ = 0;
    MergedData merged_;

    Side ref_;
    Side dup_;
    QFrame* mergedPanel_ = nullptr;
    QLabel* mergePidLabel_ = nullptr;
    RtfPane* mergeNamesRE_ = nullptr;
    QTreeWidget* mergeNamesLV_ = nullptr;
    QTreeWidget* mergeFactsLV_ = nullptr;
    RtfPane* mergeFactsRE_ = nullptr;
    QPushButton* refCopyBtn_ = nullptr;
    QPushButton* dupCopyBtn_ = nullptr;
    QCheckBox* copyEvidCB_ = nullptr;
    QCheckBox* deleteDupCB_ = nullptr;
};

// The fragment the names pane shows for a name; the facts pane's for a fact.
std::string MergeNameDetailsRtf(const RecordStore& store, const GenName& name);
std::string MergeFactDetailsRtf(const GenFact& fact);

} // namespace kestrin
