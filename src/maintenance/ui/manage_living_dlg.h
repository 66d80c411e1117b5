#pragma once

// "Manage \"Living\" and \"Deceased\"": privatise the people presumed
// living, clear all privacy, or tag the people presumed dead with a
// "Deceased" fact. The limits and boxes keep their values from one show to
// the next until the program ends; nothing is kept in the settings file.

#include "maintenance/living.h"
#include "model/database.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class ManageLivingDlg;
}

namespace kestrin {

class Progress;

// What the main window lends the dialog.
struct ManageLivingHooks
{
    // The shared progress window.
    std::function<Progress&()> ProgressWindow;
    // The people picker in mode 11 or 15, listing by the marks; the ids
    // chosen, or nothing when it was cancelled.
    std::function<std::optional<std::vector<RecordId>>(int mode, std::vector<char> marks)>
        ChoosePeople;
};

class TManageLivingDlg : public QDialog
{
    Q_OBJECT
  public:
    enum Action { PrivatiseLiving = 0, ClearPrivacy = 1, TagDead = 2 };

    TManageLivingDlg(Database& database, QWidget* parent = nullptr);
    ~TManageLivingDlg() override;

    ManageLivingHooks Hooks;

    LivingLimits Limits() const;
    LivingOptions Options() const;

    void ActionOptionClick();
    void ExecuteBtnClick();

    Ui::ManageLivingDlg& Form() { return *ui_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void EnablePanelControls(QWidget* panel, bool enabled);
    void ExecuteChoice();
    void ClearAllPrivacyAction();
    void ClassifyAndApply(LivingMode mode);

    Database& database_;
    std::unique_ptr<Ui::ManageLivingDlg> ui_;
};

} // namespace kestrin
