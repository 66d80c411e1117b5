#pragma once

// "Audit Report Options": the thresholds and switches of the data audit.
// The values live in the window from start-up, read from the settings file,
// to exit, when they are written back; Cancel brings back what the window
// showed when it opened.

#include "reports/framework/report_options.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class TAuditRptDialog;
}

namespace kestrin {

class Database;
class Services;

class TAuditRptDialog final : public QDialog
{
    Q_OBJECT

  public:
    explicit TAuditRptDialog(Database& database, QWidget* parent = nullptr);
    ~TAuditRptDialog() override;

    // The values as the controls hold them.
    AuditThresholds Thresholds() const;
    void SetThresholds(const AuditThresholds& values);

    void SetAuditDefaults();
    void LoadAuditOptions();
    void SaveAuditOptions() const;
    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::unique_ptr<Ui::TAuditRptDialog> ui;
    const Services& services_;
    std::array<QLineEdit*, AuditThresholdCount> edits_{};
    std::array<QCheckBox*, AuditSwitchCount> boxes_{};
    AuditThresholds shown_;
};

} // namespace kestrin
