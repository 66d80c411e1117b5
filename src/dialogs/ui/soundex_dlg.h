#pragma once

// The soundex calculator: eight phonetic codes of a surname side by side.
// The caller sets Surname and shows the window modally.

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TSoundexDlg;
}

namespace kestrin {

class Services;

class TSoundexDlg final : public QDialog
{
    Q_OBJECT

  public:
    // F1 opens the help through the services (not copied; they must outlive
    // the window).
    explicit TSoundexDlg(const Services& services, QWidget* parent = nullptr);
    ~TSoundexDlg() override;

    // Put into the box when the window is shown.
    std::string Surname;

    void FormShow();

  public slots:
    void CalcBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TSoundexDlg> ui;
};

} // namespace kestrin
