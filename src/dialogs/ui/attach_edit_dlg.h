#pragma once

// "Attachment Details": edits the detail text and the source of one
// attachment and shows its file name, type and folder. The caller fills
// Edited, shows the editor modally and, after OK, copies Edited back into
// its record when Changed() says so (the editor has then marked the
// database modified).

#include "dialogs/ui/record_editor.h"
#include "model/records.h"

#include <memory>

namespace Ui {
class TAttachEditDlg;
}

namespace kestrin {

class TAttachEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TAttachEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TAttachEditDlg() override;

    GenAttach Edited;

    // The copy the controls edit (read by the hover tips of the source
    // button).
    const GenAttach& WorkingCopy() const { return Working; }
    // The last OK found the attachment changed.
    bool Changed() const { return changed_; }
    bool IsChanged() const;

    Ui::TAttachEditDlg& Form() { return *ui_; }

    void AttachSourceSpeedButtonClick();
    void PickPersonButtonClick();
    void EditSelectAll1Execute();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsFamily() const { return Working.IsFamilyAttachment(); }
    void ShowWorkingCopy();
    void FormResize();
    void ShowEvidence();

    std::unique_ptr<Ui::TAttachEditDlg> ui_;
    GenAttach Working;
    bool changed_ = false;
};

} // namespace kestrin
