#pragma once

// "Date Details": the one dialog in which every date is typed. The caller
// copies a date into Edited, enables or disables the range box, shows the
// dialog modally and reads Edited back; only a valid OK writes it.

#include "dialogs/date_edit_logic.h"
#include "model/gen_date.h"

#include <QDialog>

#include <array>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace Ui {
class DateEditDlg;
}

namespace kestrin {

class Database;
class Services;
class TCalendarDlg;
struct EditorOptions;

class TDateEditDlg : public QDialog
{
    Q_OBJECT
  public:
    // The boxes follow the options' order of day, month and year at every
    // show (not copied; they must outlive the window).
    TDateEditDlg(const Services& services, const EditorOptions& options, QWidget* parent = nullptr);
    ~TDateEditDlg() override;

    GenDate Edited;
    // Edited as it was shown; OK compares the new date with it.
    GenDate ShownDate;
    // Set again after a change of language: the next show rebuilds the
    // translated lists.
    bool LanguageChanged = true;
    // The database that OK marks modified when the date changed. Record
    // editors leave it null: their own OK counts a changed date as a change
    // of the record, and a cancelled record edit changes nothing. Search and
    // report options leave it null too.
    Database* ModifiedTarget = nullptr;

    // True after an OK that stored a date with another sort value.
    bool DateChanged() const { return dateChanged_; }

    // Whether the user may switch between a single date and a range; a
    // caller that takes single dates only turns it off.
    void SetRangeAllowed(bool allowed);
    // The date calculator keeps the modifier at exact while it shows the
    // dialog.
    void SetModifierAllowed(bool allowed);
    // Enables or disables one modifier choice (a DateModifiers code) of both
    // the start and the end; the search offers only Exact, Before and After.
    void SetModifierChoiceEnabled(int code, bool enabled);

    Ui::DateEditDlg& Form() { return *ui_; }
    TCalendarDlg& Calendar();
    QMenu& MonthMenu(bool end);

    void UpdateRangeLayout();
    void LoadControls();
    void BuildStartMonthMenu(int calendar);
    void BuildEndMonthMenu(int calendar);

    // The handlers, named after their control and event.
    void DateRangeCheckBoxClick();
    void StartCalendarComboBoxSelect();
    void EndCalendarComboBoxSelect();
    void StartClearButtonClick();
    void EndClearButtonClick();
    void StartCalendarSpeedButtonClick();
    void EndCalendarSpeedButtonClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct PartControls
    {
        QGroupBox* Group = nullptr;
        QLineEdit* Day = nullptr;
        QLineEdit* Month = nullptr;
        QLineEdit* Year = nullptr;
        QLabel* DayLabel = nullptr;
        QLabel* MonthLabel = nullptr;
        QLabel* YearLabel = nullptr;
        QButtonGroup* Modifier = nullptr;
        QComboBox* CalendarBox = nullptr;
        QMenu* MonthMenu = nullptr;
    };

    void FormCreate();
    void FirstShowInitialisation();
    void ApplyDateOrder();
    void FormActivate();
    void ShowPart(PartControls& part, const DateVal& value);
    DatePartEntry EntryOf(const PartControls& part) const;
    void CalendarSelect(PartControls& part);
    void CalendarPick(PartControls& part);
    void ClearPart(PartControls& part);
    void BuildMonthMenu(PartControls& part, int calendar);
    void MonthMenuItemClick(PartControls& part, int position);
    QLineEdit* FieldEdit(DateField field) const;
    int Scaled(int pixels96) const;

    const Services& services_;
    const EditorOptions& options_;
    std::unique_ptr<Ui::DateEditDlg> ui_;
    std::array<PartControls, 2> parts_;
    std::unique_ptr<TCalendarDlg> calendar_;
    bool rangeBoxTouched_ = false;
    bool dateChanged_ = false;
};

} // namespace kestrin
