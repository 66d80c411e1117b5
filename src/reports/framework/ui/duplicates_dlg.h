#pragma once

// "Duplicate Matching Options": how the possible-duplicates report matches
// people. The choices stay as the user left them for the run of the program;
// the report takes them as DuplicateMatchOptions.

#include "reports/framework/report_options.h"

#include <QDialog>

#include <memory>

class QFrame;
class QMenu;
class QSpinBox;

namespace Ui {
class TDuplicatesDlg;
}

namespace kestrin {

class Database;
class Services;

class TDuplicatesDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TDuplicatesDlg(Database& database, QWidget* parent = nullptr);
    ~TDuplicatesDlg() override;

    DuplicateMatchOptions Options() const;

    void FormShow();
    void BirthCheckBoxClick();
    void DeathCheckBoxClick();
    void CBMatchGivenClick();
    // A preset of the right-click menu: into the spin edit with the focus.
    void PresetItemClick(int days);
    QMenu& PresetMenu() { return *presetMenu_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UpdateRow(QFrame* panel, bool ticked);

    std::unique_ptr<Ui::TDuplicatesDlg> ui;
    const Services& services_;
    QMenu* presetMenu_ = nullptr;
};

} // namespace kestrin
