#pragma once

// "Define Autotext": one shortcut and its text. Callers fill both boxes,
// show the dialog modally and read both boxes after OK. The shortcut takes
// ASCII letters and digits only, in upper case.

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class TAutotextEditDlg;
}

namespace kestrin {

class Services;

class TAutotextEditDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TAutotextEditDlg(const Services& services, QWidget* parent = nullptr);
    ~TAutotextEditDlg() override;

    QLineEdit* ShortcutEdit() const;
    QLineEdit* AutotextEdit() const;

    void FormShow();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const Services& services;
    std::unique_ptr<Ui::TAutotextEditDlg> ui;
};

} // namespace kestrin
