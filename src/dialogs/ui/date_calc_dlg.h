#pragma once

// "Age and Date Calculator": an age from two dates, a date from a date and an
// age, and one date shown in eight calendars with the on-this-day pane. It
// works on the numbers typed and touches no database.

#include "dialogs/date_calculator.h"
#include "dialogs/on_this_day.h"
#include "model/gen_date.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLineEdit;

namespace Ui {
class DateCalcDlg;
}

namespace kestrin {

class TCalendarDlg;
class Services;
class TDateEditDlg;
struct EditorOptions;
class TRegnalDateDlg;

class TDateCalcDlg : public QDialog
{
    Q_OBJECT

  public:
    // onThisDay: whether the on-this-day data was found at start-up; it
    // decides the layout once.
    // The options and services are the main window's (not copied; they must
    // outlive the window).
    TDateCalcDlg(bool onThisDay, const Services& services, const EditorOptions& options,
                 QWidget* parent = nullptr);
    ~TDateCalcDlg() override;

    // The date of the "Date Calculator" group; today at first.
    GenDate ConvertDate;
    // The regnal converter shows the monarchs' pictures.
    bool RegnalPix = false;

    Ui::DateCalcDlg& Form() { return *ui_; }
    TDateEditDlg& DateEditor();
    TRegnalDateDlg& RegnalConverter();
    TCalendarDlg& Calendar();
    bool OnThisDay() const { return onThisDay_; }

    void StartClearButtonClick();
    void EndClearButtonClick();
    void AgeClearButtonClick();
    void StartCalendarSpeedButtonClick();
    void EndCalendarSpeedButtonClick();
    void StartCalcButtonClick();
    void EndCalcButtonClick();
    void AgeCalcButtonClick();
    void DateCalcButtonClick();
    void RegnalButtonClick();
    void ShowConversions();
    void ClearConversions();
    // Alt+A, Alt+S, Alt+E and Alt+R; true when the key was one of them.
    bool FormShortCut(const QKeyEvent& event);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    struct DateFields
    {
        QLineEdit* Day;
        QLineEdit* Month;
        QLineEdit* Year;
    };

    void LoadSettings();
    void SaveSettings();
    void ApplyLayout();
    void ApplyDateOrder();
    void DateFollowUp(const GenDate& date);
    void ShowOnThisDay(int32_t month, int32_t day);
    void CalendarPick(const DateFields& fields);
    QLineEdit* FirstField(const DateFields& fields) const;
    static CalcParts Read(const DateFields& fields);
    static void Write(const DateFields& fields, const CalcFieldTexts& texts);

    const Services& services_;
    const EditorOptions& options_;
    std::unique_ptr<Ui::DateCalcDlg> ui_;
    bool onThisDay_;
    DateFields start_{};
    DateFields end_{};
    DateFields age_{};
    OnThisDayLists lists_;
    std::unique_ptr<TDateEditDlg> dateEditor_;
    std::unique_ptr<TRegnalDateDlg> regnal_;
    std::unique_ptr<TCalendarDlg> calendar_;
};

} // namespace kestrin
