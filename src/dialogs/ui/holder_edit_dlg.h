#pragma once

// "Repository Details": edits one repository. The caller fills Edited and,
// for a repository of the store, points Stored at it; after OK, Edited
// holds the repository and a changed stored one has been written back. A new
// repository is inserted by the caller.

#include "dialogs/ui/record_editor.h"

#include <memory>

class QMenu;

namespace Ui {
class THolderEditDlg;
}

namespace kestrin {

class THolderEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    THolderEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~THolderEditDlg() override;

    GenHolder Edited;
    const GenHolder* Stored = nullptr;
    // The user changed the text of a single-line field since the show.
    bool Changed = false;

    const GenHolder& WorkingCopy() const { return Working; }
    Ui::THolderEditDlg& Form() { return *ui_; }
    QMenu& LinkPopupMenu() { return *linkMenu_; }

    void OkButtonClick();
    void PickPersonButtonClick();
    void EditGadgetChange();
    bool IsChanged() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowWorkingCopy();
    void TakeFields();

    std::unique_ptr<Ui::THolderEditDlg> ui_;
    QMenu* linkMenu_ = nullptr;
    GenHolder Working;
};

} // namespace kestrin
