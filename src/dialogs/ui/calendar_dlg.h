#pragma once

// "Calendar": a Gregorian month calendar to pick a day from. Year, Month
// and Day are 0 until the user presses OK; the calendar keeps the month it
// last showed from one use to the next.

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class CalendarDlg;
}

namespace kestrin {

class Services;

class TCalendarDlg : public QDialog
{
    Q_OBJECT
  public:
    // Opens on the services' today.
    explicit TCalendarDlg(const Services& services, QWidget* parent = nullptr);
    ~TCalendarDlg() override;

    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;

    Ui::CalendarDlg& Form() { return *ui_; }

    void ClearPick();
    void StorePick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void OKBtnClick();

    std::unique_ptr<Ui::CalendarDlg> ui_;
};

} // namespace kestrin
