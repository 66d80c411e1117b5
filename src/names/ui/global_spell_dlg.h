#pragma once

// "Global Spell Check": checks chosen fields of every record of chosen kinds
// in place. Fields holding a refused word are loaded into a checking edit
// and walked with the spelling dialog; corrected fields are written back.

#include "model/database.h"
#include "names/global_spell_check.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TGlobalSpellDlg;
}

namespace kestrin {

class TSpellChecker;

class TGlobalSpellDlg final : public QDialog, private GlobalSpellHost
{
    Q_OBJECT

  public:
    TGlobalSpellDlg(Database& database, TSpellChecker& speller, QWidget* parent = nullptr);
    ~TGlobalSpellDlg() override;

    // Asked at the end of a check: the main window shows its page again.
    std::function<void()> RefreshCurrentPage;
    const GlobalSpellChoices& Choices() const { return choices; }
    bool WasAborted() const { return aborted; }
    Ui::TGlobalSpellDlg& Form() { return *ui; }

    void FormShow();
    void SpellBtnClick();
    void OptionBtnClick();
    void ObjectsCheckListBoxClick();
    void FillAttributeList();
    void ShowFieldChecks();
    void StoreFieldChecks();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

  private:
    // The check's questions.
    void Step(std::string_view contextRtf) override;
    void ShowField(std::string_view label) override;
    bool Aborted() override;
    bool CheckField(std::string& text, bool markup) override;

    void CloseChecker();

    Database& database;
    TSpellChecker& speller;
    std::unique_ptr<Ui::TGlobalSpellDlg> ui;
    GlobalSpellChoices choices;
    int currentKind = static_cast<int>(FieldKind::Facts);
    bool aborted = false;
    bool running = false;
    bool filling = false;
    int helpContext = 0;
};

} // namespace kestrin
