#pragma once

// The splash window: a white, borderless picture window with the program's
// legal text, version and fixed text, shown at the first start of the main
// window. A click anywhere on it closes it, and so does the main window's
// timer through CloseSplash.

#include <QDialog>

#include <memory>

namespace Ui {
class TSplashDlg;
}

namespace kestrin {

class TVersionAwareAbout;

class TSplashDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The texts come from the about box, which must outlive the splash.
    explicit TSplashDlg(const TVersionAwareAbout& about, QWidget* parent = nullptr);
    ~TSplashDlg() override;

    void FormShow();

  public slots:
    void CloseSplash();
    void AnywhereClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::unique_ptr<Ui::TSplashDlg> ui;
    const TVersionAwareAbout& about_;
};

} // namespace kestrin
