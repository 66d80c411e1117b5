#pragma once

// "List of Repositories": every repository of the database, to look at,
// create, edit and delete, and in pick mode to choose one. After Yes,
// Chosen is the repository selected (null when none was). Its evidence
// button lists the sources a repository holds, without jumps.

#include "pickers/ui/evidence_pick_dlg.h"

class QPlainTextEdit;

namespace kestrin {

class TPickRepositoriesDlg : public TEvidencePickDlg
{
    Q_OBJECT
  public:
    explicit TPickRepositoriesDlg(Database& database, QWidget* parent = nullptr);
    ~TPickRepositoriesDlg() override;

    const GenHolder* Chosen = nullptr;
    RecordEditorOpener<GenHolder> OpenEditor;

  private:
    int ColumnCount() const override { return 2; }
    QString Caption(int column) const override;
    void SetChosen(const RecordRef& record) override;
    void ShowDetails(const RecordRef& record) override;
    void ClearDetails() override;
    bool EditRecord(const RecordRef& stored, RecordId newId) override;

    QLabel* name = nullptr;
    QLabel* abbrev = nullptr;
    QPlainTextEdit* address = nullptr;
    QLabel* id = nullptr;
};

} // namespace kestrin
