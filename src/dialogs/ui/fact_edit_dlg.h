#pragma once

// "Fact Details": edits one personal or family fact. The caller fills
// Edited (type -1, the owner and the family bit for a new fact) and, for a
// fact of the store, points Stored at it; after OK, Edited holds the fact
// and a changed stored fact has been written back. A new fact is inserted
// by the caller.

#include "dialogs/fact_edit_logic.h"
#include "dialogs/ui/record_editor.h"
#include "dialogs/user_fact_types.h"

#include <memory>

class QMenu;

namespace Ui {
class FactEditDlg;
}

namespace kestrin {

class TFactEditDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TFactEditDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TFactEditDlg() override;

    GenFact Edited;
    // The stored fact that Edited was copied from, or null for a new fact.
    const GenFact* Stored = nullptr;

    // The copy the controls edit (read by the hover tips of the evidence
    // buttons).
    const GenFact& WorkingCopy() const { return Working; }

    // The user type names offered in the type box; collected again at every
    // load of the database.
    const UserFactTypeList& UserTypes() const { return userTypes_.List(); }
    void CollectUserFactTypes() { userTypes_.Collect(); }

    Ui::FactEditDlg& Form() { return *ui_; }
    QMenu& QuickPickPopupMenu() { return *quickPick_; }

    // The handlers, named after their control and event.
    void FactComboBoxSelect(int index);
    void QuickPickSpeedButtonClick();
    void QuickPickItemClick(int type);
    void UserTypeLUAccept(const QString& entry);
    void SuretyComboBoxSelect(int index);
    void PlaceBrowseSpeedButtonClick();
    void DateEditSpeedButtonClick();
    void FactNoteSpeedButtonClick();
    void FactSourceSpeedButtonClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool KeyHook(QWidget& sender, QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsFamily() const { return Working.IsFamilyFact(); }
    bool ShowsUserType() const;
    void FillFactTypeList();
    void BuildQuickPickMenu();
    void ShowWorkingCopy();
    void SetUndatedState(int32_t type);
    void SetUserTypeMode(bool on);
    void FormResize();
    void ShowEvidence();
    // Asks before a place or date the fact has is dropped for a type that
    // has none; false when the user cancels the OK.
    bool SettleUndatedPlaceAndDate();
    void StoreEdit(bool changed);

    std::unique_ptr<Ui::FactEditDlg> ui_;
    QMenu* quickPick_ = nullptr;
    GenFact Working;
    DatabaseUserFactTypes userTypes_;
    bool undatedShown_ = false;
};

} // namespace kestrin
