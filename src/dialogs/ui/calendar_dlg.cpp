/*
 * Offers a month calendar whose chosen day, confirmed by OK or by activating it, is copied to
 * Year, Month and Day just before the dialog accepts.
 */
#include "dialogs/ui/calendar_dlg.h"

#include "model/clock.h"
#include "model/services.h"

#include "model/ui/window_made.h"
#include "ui_calendar_dlg.h"

#include <QDate>

namespace kestrin {

TCalendarDlg::TCalendarDlg(const Services& services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CalendarDlg>())
{
    ui_->setupUi(this);
    const DateVal today = services.Time().Today();
    ui_->MonthCalendar->setSelectedDate(QDate(today.Year, today.Month, today.Day));
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TCalendarDlg::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->MonthCalendar, &QCalendarWidget::activated, this, &TCalendarDlg::OKBtnClick);
    WindowMade(*this);
}

TCalendarDlg::~TCalendarDlg() = default;

void TCalendarDlg::ClearPick()
{
    Year = 0;
    Month = 0;
    Day = 0;
}

void TCalendarDlg::StorePick()
{
    const QDate date = ui_->MonthCalendar->selectedDate();
    // The fields are unsigned and 0 stands for no pick, so a year below 1 is not stored and they
    // keep their zeros.
    if (!date.isValid() || date.year() < 1)
        return;
    Year = static_cast<uint16_t>(date.year());
    Month = static_cast<uint16_t>(date.month());
    Day = static_cast<uint16_t>(date.day());
}

void TCalendarDlg::showEvent(QShowEvent* event)
{
    // Cleared at each show, so that Cancel cannot leave the pick of an earlier use behind.
    ClearPick();
    QDialog::showEvent(event);
}

void TCalendarDlg::OKBtnClick()
{
    StorePick();
    accept();
}

} // namespace kestrin
