#pragma once

// "List of Notes": every note of the database, to look at, create, edit and
// delete, and in pick mode to choose one. After Yes, Chosen is the note
// selected (null when none was).

#include "pickers/ui/evidence_pick_dlg.h"

namespace kestrin {

class TPickListOfNotesDlg : public TEvidencePickDlg
{
    Q_OBJECT
  public:
    explicit TPickListOfNotesDlg(Database& database, QWidget* parent = nullptr);
    ~TPickListOfNotesDlg() override;

    const GenNote* Chosen = nullptr;
    RecordEditorOpener<GenNote> OpenEditor;

  private:
    int ColumnCount() const override { return 2; }
    QString Caption(int column) const override;
    void SetChosen(const RecordRef& record) override;
    void ShowDetails(const RecordRef& record) override;
    void ClearDetails() override;
    bool EditRecord(const RecordRef& stored, RecordId newId) override;

    QLabel* date = nullptr;
    QLabel* id = nullptr;
};

} // namespace kestrin
