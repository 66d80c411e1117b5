#pragma once

// "Source Details": edits one source's title, location, author, text, date
// and repository. The caller fills Edited and, for a source of the store,
// points Stored at it; after OK, Edited holds the source and a changed stored
// source has been written back. A new source is inserted by the caller.

#include "dialogs/ui/record_editor.h"

#include <memory>

namespace Ui {
class TSourceEditDlg;
}

namespace kestrin {

class RichTextEditor;

class TSourceEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TSourceEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TSourceEditDlg() override;

    GenSource Edited;
    const GenSource* Stored = nullptr;

    // The copy the controls edit (read by the repository button's hover tip).
    const GenSource& WorkingCopy() const { return Working; }
    Ui::TSourceEditDlg& Form() { return *ui_; }
    RichTextEditor& TextTools() { return *tools_; }

    void OkBtnClick();
    void DateEditSpeedButtonClick();
    void HolderSpeedButtonClick();
    bool IsChanged() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowWorkingCopy();
    void ShowHolder();

    std::unique_ptr<Ui::TSourceEditDlg> ui_;
    RichTextEditor* tools_ = nullptr;
    GenSource Working;
};

} // namespace kestrin
