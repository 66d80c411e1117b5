#pragma once

// "Strip Private Information": a two-page wizard that chooses what is
// stripped from private people and their partner families, and runs the
// strip. Its choices are kept in the settings section StripPrivateForm;
// what it stripped on the open database (the withheld note, whether
// anything was stripped) lasts until another database is opened.

#include "maintenance/strip_private.h"
#include "model/database.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <set>

namespace Ui {
class PrivateStripWizard;
}

namespace kestrin {

// What the main window lends the wizard.
struct PrivateStripHooks
{
    // The main window's backup and Manage Living commands.
    std::function<void()> Backup;
    std::function<void()> ManageLiving;
    // The surname appearance (0 upper case, 1 initial capital, 2 as entered).
    std::function<int()> SurnameCase;
};

class TPrivateStripWizard : public QDialog
{
    Q_OBJECT
  public:
    TPrivateStripWizard(Database& database, QWidget* parent = nullptr);
    ~TPrivateStripWizard() override;

    PrivateStripHooks Hooks;

    // The strip run with the choices shown; the settings are written after it.
    StripResult StripPrivateData();
    bool IsStripped() const { return state_.Stripped; }
    RecordId WithheldNoteId() const { return state_.WithheldNoteId; }
    void ResetStripState();
    // The next show fills the fact list in the language then in use.
    void SetLanguageChanged() { languageChanged_ = true; }

    // The choices as the controls hold them.
    StripOptions Options() const;
    void LoadStripSettings();
    void SaveStripSettings() const;
    void ShowFactSelection();
    void UpdateWizardButtons();

    void BackBtnClick();
    void NextBtnClick();
    void RB_StripSelectClick();
    void AddFactTypes(const std::set<int32_t>& codes);
    void Clear_SBClick();
    void CancelBtnClick();

    Ui::PrivateStripWizard& Form() { return *ui_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Cancel, Esc and the close box forget the changes made in the wizard.
    void reject() override;

  private:
    void FillFactList();

    Database& database_;
    std::unique_ptr<Ui::PrivateStripWizard> ui_;
    StripState state_;
    std::set<int32_t> stripFactTypes_;
    bool languageChanged_ = true;
};

} // namespace kestrin
