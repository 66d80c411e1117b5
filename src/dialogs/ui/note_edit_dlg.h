#pragma once

// "Note Details": edits one note's text and date. The caller fills Edited
// and, for a note of the store, points Stored at it; after OK, Edited holds
// the note and a changed stored note has been written back. A new note is
// inserted by the caller.

#include "dialogs/ui/record_editor.h"

#include <memory>

namespace Ui {
class TNoteEditDlg;
}

namespace kestrin {

class RichTextEditor;

class TNoteEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TNoteEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TNoteEditDlg() override;

    GenNote Edited;
    const GenNote* Stored = nullptr;

    const GenNote& WorkingCopy() const { return Working; }
    Ui::TNoteEditDlg& Form() { return *ui_; }
    RichTextEditor& TextTools() { return *tools_; }

    void OkButtonClick();
    void DateEditSpeedButtonClick();
    bool IsChanged() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ShowWorkingCopy();

    std::unique_ptr<Ui::TNoteEditDlg> ui_;
    RichTextEditor* tools_ = nullptr;
    GenNote Working;
};

} // namespace kestrin
