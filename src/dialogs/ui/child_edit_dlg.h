#pragma once

// "Child Details": the relations of a child to the two parents of a family
// and the link's note and source. The caller points Edited at the link
// (stored, or new and not yet stored); OK writes into it. A null Edited
// makes the dialog inert.

#include "dialogs/ui/record_editor.h"

#include <memory>

namespace Ui {
class ChildEditDlg;
}

class QLabel;

namespace kestrin {

class TChildEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TChildEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TChildEditDlg() override;

    GenChild* Edited = nullptr;

    // The evidence ids held until OK (read by the hover tips).
    RecordId NoteID = 0;
    RecordId SourceID = 0;

    Ui::ChildEditDlg& Form() { return *ui_; }

    void Relation1ComboBoxSelect(int index);
    void Relation2ComboBoxSelect(int index);
    void ChildNoteSpeedButtonClick();
    void ChildSourceSpeedButtonClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowPerson(QLabel& label, RecordId personId, bool undefinedWhenMissing);
    void ShowEvidence();

    std::unique_ptr<Ui::ChildEditDlg> ui_;
    GenChild ShownLink;
};

} // namespace kestrin
