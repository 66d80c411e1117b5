#pragma once

// Asks for one whole number: a person id, a family id or a number of
// generations. The caller sets Mode, shows the window modally and reads
// Number after OK.

#include <QDialog>

#include <memory>

namespace Ui {
class TNumberDlg;
}

namespace kestrin {

class TNumberDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TNumberDlg(QWidget* parent = nullptr);
    ~TNumberDlg() override;

    // 1 person id, 2 family id, 3 number of generations, else a generic id.
    int Mode = 0;
    // The number entered, set by OK: 0 for an empty box.
    int Number = 0;

    void FormShow();

  public slots:
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TNumberDlg> ui;
};

} // namespace kestrin
