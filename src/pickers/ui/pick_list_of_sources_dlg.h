#pragma once

// "List of Sources": every source of the database, to look at, create, edit
// and delete, and in pick mode to choose one. After Yes, Chosen is the
// source selected (null when none was). A switch of the list's menu shows
// a column of repository ids.

#include "pickers/ui/evidence_pick_dlg.h"

namespace kestrin {

class TPickListOfSourcesDlg : public TEvidencePickDlg
{
    Q_OBJECT
  public:
    explicit TPickListOfSourcesDlg(Database& database, QWidget* parent = nullptr);
    ~TPickListOfSourcesDlg() override;

    const GenSource* Chosen = nullptr;
    RecordEditorOpener<GenSource> OpenEditor;
    // The width the repository-id column had when the window was made.
    int HolderIdColumnWidth = 0;

    bool HolderColumnShown() const { return holderColumnShown; }
    QLabel* ReposId() const { return reposId; }
    void ShowHolderIDcolumn1Click();

  private:
    int ColumnCount() const override { return holderColumnShown ? 6 : 5; }
    QString Caption(int column) const override;
    void SetChosen(const RecordRef& record) override;
    void ShowDetails(const RecordRef& record) override;
    void ClearDetails() override;
    bool EditRecord(const RecordRef& stored, RecordId newId) override;
    void ShowHolderId(const EvidenceDetails& details);

    bool holderColumnShown = false;
    QAction* holderSwitch = nullptr;
    QLabel* title = nullptr;
    QLabel* location = nullptr;
    QLabel* author = nullptr;
    QLabel* date = nullptr;
    QLabel* id = nullptr;
    QLabel* reposId = nullptr;
};

} // namespace kestrin
