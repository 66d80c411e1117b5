#pragma once

// "Name Details": edits one name of a person. The caller fills Edited and,
// after OK, stores Edited itself; the editor writes nothing into the store.

#include "dialogs/ui/record_editor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class NameEditDlg;
}

namespace kestrin {

class TNameEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TNameEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TNameEditDlg() override;

    GenName Edited;
    // The surname appearance preference (0 upper, 1 initial capital, 2 as
    // entered).
    int SNFormat = 0;
    // The surnames the surname box offers, shared with the main window's
    // surname box: read at every show, written when the box is left.
    std::vector<std::string>* SharedSurnames = nullptr;
    // Told after the shared surnames were written.
    std::function<void()> SurnamesChanged;

    const GenName& WorkingCopy() const { return Working; }
    Ui::NameEditDlg& Form() { return *ui_; }

    void TypeComboBoxSelect(int index);
    void SuretyComboBoxSelect(int index);
    void DisplayAsComboBoxSelect(int index);
    void DateEditSpeedButtonClick();
    void BirthDateSpeedButtonClick();
    void SurnameLUComboExit();
    void P_NoteSpeedButtonClick();
    void P_SourceSpeedButtonClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool KeyHook(QWidget& sender, QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowWorkingCopy();
    void ShowDate(int margin);
    void ShowEvidence();

    std::unique_ptr<Ui::NameEditDlg> ui_;
    GenName Working;
    GenDate BirthDate;
};

} // namespace kestrin
