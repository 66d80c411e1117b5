#pragma once

// A small modal message window: the backup reminder (kind 0) or the
// attachments hint (kind 1), the latter with a "Don't show me this again"
// box kept in the settings file.

#include <QDialog>

#include <memory>

class QCheckBox;

namespace Ui {
class THintDlg;
}

namespace kestrin {

class THintDlg final : public QDialog
{
    Q_OBJECT

  public:
    // Reads the state of the check box from the settings file.
    explicit THintDlg(QWidget* parent = nullptr);
    // Writes it back.
    ~THintDlg() override;

    // 0 backup reminder, 1 attachments hint; set by the caller before
    // showing.
    int HintKind = 0;

    // Also read and set by the Preferences.
    QCheckBox* NoShowCheckBox() const;

    void FormShow();
    void LoadSettings();
    void SaveSettings();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::THintDlg> ui;
};

} // namespace kestrin
