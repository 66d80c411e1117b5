/*
 * Lets the user enter a single date or a start and end pair and hands the result back in Edited.
 * Both halves run through the same private code, which works on an element of parts_: index 0 is
 * the start, index 1 the end. A show fills the controls from Edited, and from then on the boxes
 * hold the entry as plain text. OK validates that text and only then builds a new Edited, so a
 * refused or cancelled entry leaves it alone. The caller must therefore fill Edited before the
 * show, or call LoadControls again after changing it.
 */
#include "dialogs/ui/date_edit_dlg.h"

#include "dialogs/editor_options.h"
#include "dialogs/ui/calendar_dlg.h"
#include "model/code_tables.h"
#include "model/database.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/services.h"
#include "text/text_tables.h"

#include "model/ui/qt_text.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "ui_date_edit_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace kestrin {

namespace {

constexpr int DateEditHelpTopic = 3003;
// Window heights at 96 dpi with and without the end group. UpdateRangeLayout scales them and
// measures the position of the buttons from them.
constexpr int RangeHeight = 325;
constexpr int SingleHeight = 203;

} // namespace

TDateEditDlg::TDateEditDlg(const Services& services, const EditorOptions& options, QWidget* parent)
    : QDialog(parent), services_(services), options_(options),
      ui_(std::make_unique<Ui::DateEditDlg>())
{
    ui_->setupUi(this);
    // Placed in pixels for 96 dpi, as the sizes in code below are.
    ScaleDesignedForm(*this);
    setWindowFlags(windowFlags() | ::Qt::MSWindowsFixedSizeDialogHint);

    Ui::DateEditDlg& f = *ui_;
    // The values follow the order of the members of PartControls. The three edits share one type
    // and so do the three labels, so a swapped pair would compile and put, say, the month in the
    // day box. The button groups and menus are children of the dialog, which deletes them.
    parts_[0] = {f.StartDateGroupBox,    f.StartDayLabeledEdit,  f.StartMonthLabeledEdit,
                 f.StartYearLabeledEdit, f.StartDayLabel,        f.StartMonthLabel,
                 f.StartYearLabel,       new QButtonGroup(this), f.StartCalendarComboBox,
                 new QMenu(this)};
    parts_[1] = {f.EndDateGroupBox,    f.EndDayLabeledEdit,    f.EndMonthLabeledEdit,
                 f.EndYearLabeledEdit, f.EndDayLabel,          f.EndMonthLabel,
                 f.EndYearLabel,       new QButtonGroup(this), f.EndCalendarComboBox,
                 new QMenu(this)};
    parts_[0].MonthMenu->setObjectName("StartMonthPopupMenu");
    parts_[1].MonthMenu->setObjectName("EndMonthPopupMenu");
    // The column becomes the button's id, and that id is the modifier code ShowPart selects by and
    // EntryOf reads back. The buttons must therefore stand in code order, 0 to 4.
    const std::array<std::array<QRadioButton*, 5>, 2> radios{{
        {f.StartModifierRadioButton0, f.StartModifierRadioButton1, f.StartModifierRadioButton2,
         f.StartModifierRadioButton3, f.StartModifierRadioButton4},
        {f.EndModifierRadioButton0, f.EndModifierRadioButton1, f.EndModifierRadioButton2,
         f.EndModifierRadioButton3, f.EndModifierRadioButton4},
    }};

    // Pasted text passes the validator, typed text the key filter.
    const QRegularExpression digits("[0-9]*");
    for (size_t i = 0; i < parts_.size(); ++i) {
        PartControls& part = parts_[i];
        for (int id = 0; id < 5; ++id)
            part.Modifier->addButton(radios[i][static_cast<size_t>(id)], id);
        // The pattern also matches an empty text, so a box can be left blank; whether that makes a
        // valid date is decided on OK.
        for (QLineEdit* edit : {part.Day, part.Month, part.Year}) {
            edit->setValidator(new QRegularExpressionValidator(digits, edit));
            edit->installEventFilter(this);
        }
        // The lambda keeps a reference to an element of parts_. That holds because the array is a
        // member of fixed size; a container that moves its elements would leave the reference
        // dangling. Qt sends this signal only while the edit's context menu policy is
        // CustomContextMenu.
        connect(part.Month, &QLineEdit::customContextMenuRequested, this,
                [&part](const QPoint& at) { part.MonthMenu->popup(part.Month->mapToGlobal(at)); });
    }
    // The activated signal comes from a choice by the user, not from setCurrentIndex. Loading a
    // date therefore does not reach these handlers, and LoadControls has to build the month menus
    // itself.
    connect(f.StartCalendarComboBox, &QComboBox::activated, this,
            &TDateEditDlg::StartCalendarComboBoxSelect);
    connect(f.EndCalendarComboBox, &QComboBox::activated, this,
            &TDateEditDlg::EndCalendarComboBoxSelect);
    connect(f.StartClearButton, &QPushButton::clicked, this, &TDateEditDlg::StartClearButtonClick);
    connect(f.EndClearButton, &QPushButton::clicked, this, &TDateEditDlg::EndClearButtonClick);
    connect(f.StartCalendarSpeedButton, &QToolButton::clicked, this,
            &TDateEditDlg::StartCalendarSpeedButtonClick);
    connect(f.EndCalendarSpeedButton, &QToolButton::clicked, this,
            &TDateEditDlg::EndCalendarSpeedButtonClick);
    // Connected to clicked, not toggled: setChecked in LoadControls must not count as the user
    // touching the box.
    connect(f.DateRangeCheckBox, &QCheckBox::clicked, this, &TDateEditDlg::DateRangeCheckBoxClick);
    connect(f.OKBtn, &QPushButton::clicked, this, &TDateEditDlg::OKBtnClick);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    // Placed now as well as at each show, so the window is right before it is
    // first shown (a picture of it, a size taken from it).
    ApplyDateOrder();
    WindowMade(*this);
}

// Defined here because the unique_ptr members need the complete types of the form and the
// calendar, which the header only declares.
TDateEditDlg::~TDateEditDlg() = default;

void TDateEditDlg::FormCreate()
{
    LanguageChanged = true;
}

// Made on first use and then kept, so later picks reuse the same window.
TCalendarDlg& TDateEditDlg::Calendar()
{
    if (!calendar_)
        calendar_ = std::make_unique<TCalendarDlg>(services_, this);
    return *calendar_;
}

QMenu& TDateEditDlg::MonthMenu(bool end)
{
    return *parts_[end ? 1 : 0].MonthMenu;
}

// Only greys the box. A range already in Edited is still loaded and shown as a range.
void TDateEditDlg::SetRangeAllowed(bool allowed)
{
    ui_->DateRangeCheckBox->setEnabled(allowed);
}

// The checked modifier stays as it is, and OK still reads it from the disabled group.
void TDateEditDlg::SetModifierAllowed(bool allowed)
{
    ui_->StartModifierRadioGroup->setEnabled(allowed);
}

// A code without a button is ignored. Disabling a choice does not uncheck it, and ShowPart can
// still select it when the loaded date holds that modifier.
void TDateEditDlg::SetModifierChoiceEnabled(int code, bool enabled)
{
    for (PartControls& part : parts_) {
        if (QAbstractButton* button = part.Modifier->button(code))
            button->setEnabled(enabled);
    }
}

// Multiplies before dividing so that the fraction of the scale is not lost: at 120 dpi, 203
// becomes 24360 / 96 = 253, while 120 / 96 first would give 1 and leave 203 unscaled.
int TDateEditDlg::Scaled(int pixels96) const
{
    return pixels96 * logicalDpiY() / 96;
}

// The order matters: the lists must be filled before LoadControls selects in them, and the flags
// are reset for each show because one dialog can be shown many times. ShownDate is the copy that
// OK compares with after Edited has been overwritten.
void TDateEditDlg::showEvent(QShowEvent* event)
{
    if (LanguageChanged)
        FirstShowInitialisation();
    ApplyDateOrder();
    LoadControls();
    ShownDate = Edited;
    rangeBoxTouched_ = false;
    dateChanged_ = false;
    QDialog::showEvent(event);
    FormActivate();
}

void TDateEditDlg::FirstShowInitialisation()
{
    const CodeTable& calendars = Calendars();
    const CodeTable& modifiers = DateModifiers();
    for (PartControls& part : parts_) {
        part.CalendarBox->clear();
        // Elsewhere the index of the box is used as the calendar code. Qt appends an item whose
        // index lies past the end, so the two agree only if the rows come in rising order from 0
        // without gaps.
        for (const CodeRow& row : calendars.Rows())
            part.CalendarBox->insertItem(row.Code, ToQString(row.String));
        part.CalendarBox->setCurrentIndex(0);
        part.CalendarBox->setToolTip(ToQString(calendars.Hint(0)));
        part.Month->setToolTip(ToQString(GetMsgStr("HINT_MONTHEDIT")));
        for (QAbstractButton* button : part.Modifier->buttons()) {
            const int code = part.Modifier->id(button);
            button->setText(ToQString(modifiers.Label(code)));
            button->setToolTip(ToQString(modifiers.Hint(code)));
        }
        part.Modifier->button(0)->setChecked(true);
    }
    LanguageChanged = false;
}

// Places the three boxes and captions of both parts from left to right in the order of the options
// and chains the tab order the same way. It starts from the designed positions each time, so
// repeated calls do not add up.
void TDateEditDlg::ApplyDateOrder()
{
    const DateBoxLayout layout = DateBoxOrder(options_.DateOption);
    for (PartControls& part : parts_) {
        QWidget* previous = nullptr;
        // A box moves right of its place when the caption before it is wider
        // than its room (a larger font, a longer translation), so captions
        // never run together.
        int nextFree = 0;
        for (size_t i = 0; i < layout.Order.size(); ++i) {
            QLineEdit* edit = part.Day;
            QLabel* label = part.DayLabel;
            if (layout.Order[i] == DateBox::Month) {
                edit = part.Month;
                label = part.MonthLabel;
            } else if (layout.Order[i] == DateBox::Year) {
                edit = part.Year;
                label = part.YearLabel;
            }
            // Example at 96 dpi: a box at 10, 30 wide, whose caption needs 45, sets nextFree to 10
            // + 45 + 4 = 59. A next box designed at 50 then moves to 59, while one designed at 70
            // stays there.
            const int left = std::max(Scaled(layout.Left[i]), nextFree);
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text()) + 2;
            edit->move(left, edit->y());
            label->setGeometry(left, label->y(), std::max(label->width(), textWidth),
                               label->height());
            nextFree = left + std::max(edit->width(), textWidth) + Scaled(4);
            if (previous != nullptr)
                setTabOrder(previous, edit);
            previous = edit;
        }
    }
}

// Focus goes to the leftmost start box, which depends on the date order and so cannot be fixed in
// the form.
void TDateEditDlg::FormActivate()
{
    const DateBox first = DateBoxOrder(options_.DateOption).Order[0];
    QLineEdit* edit = first == DateBox::Year    ? parts_[0].Year
                      : first == DateBox::Month ? parts_[0].Month
                                                : parts_[0].Day;
    edit->setFocus(::Qt::ActiveWindowFocusReason);
}

void TDateEditDlg::ShowPart(PartControls& part, const DateVal& value)
{
    const DatePartEntry entry = EntryOfPart(value);
    part.Day->setText(ToQString(entry.Day));
    part.Month->setText(ToQString(entry.Month));
    part.Year->setText(ToQString(entry.Year));
    // A modifier code that has no button falls back to button 0, so one button ends up checked
    // whatever the date holds.
    if (QAbstractButton* button = part.Modifier->button(entry.Modifier))
        button->setChecked(true);
    else
        part.Modifier->button(0)->setChecked(true);
    // An unknown calendar code shows as calendar 0, and OK would then store 0, since EntryOf reads
    // the box.
    const bool known = Calendars().IsValidCode(entry.Calendar);
    part.CalendarBox->setCurrentIndex(known ? entry.Calendar : 0);
    part.CalendarBox->setToolTip(ToQString(Calendars().Hint(part.CalendarBox->currentIndex())));
}

void TDateEditDlg::LoadControls()
{
    ShowPart(parts_[0], Edited.StartDate);
    ShowPart(parts_[1], Edited.EndDate);
    // A dual date shows as a range.
    ui_->DateRangeCheckBox->setChecked(Edited.Type != GenDate::Single);
    UpdateRangeLayout();
    BuildStartMonthMenu(Edited.StartDate.Calendar);
    BuildEndMonthMenu(Edited.EndDate.Calendar);
}

// Hiding the end group keeps its text, so unticking and ticking the box again brings the typed end
// date back. At 96 dpi the buttons sit at 325 - 35 = 290 for a range and at 203 - 35 = 168 for a
// single date.
void TDateEditDlg::UpdateRangeLayout()
{
    const bool range = ui_->DateRangeCheckBox->isChecked();
    const int height = Scaled(range ? RangeHeight : SingleHeight);
    ui_->EndDateGroupBox->setVisible(range);
    ui_->StartDateGroupBox->setTitle(
        ToQString(GetGeneralStr(range ? "STR_STARTDATE" : "STR_DATE")));
    ui_->StartDateGroupBox->setToolTip(
        ToQString(GetGeneralStr(range ? "STR_STARTDATERNGE" : "STR_SINGLEDATE")));
    const int buttonTop = height - Scaled(35);
    ui_->OKBtn->move(ui_->OKBtn->x(), buttonTop);
    ui_->CancelBtn->move(ui_->CancelBtn->x(), buttonTop);
    setFixedHeight(height);
}

void TDateEditDlg::BuildStartMonthMenu(int calendar)
{
    BuildMonthMenu(parts_[0], calendar);
}

void TDateEditDlg::BuildEndMonthMenu(int calendar)
{
    BuildMonthMenu(parts_[1], calendar);
}

// Clearing the menu deletes its old actions, and their connections go with them, so a rebuilt menu
// does not fire twice. The position of an item is the month number written to the box, and
// position 0 is the item that empties it.
void TDateEditDlg::BuildMonthMenu(PartControls& part, int calendar)
{
    part.MonthMenu->clear();
    const std::vector<std::string> items = MonthMenuItems(calendar);
    for (size_t position = 0; position < items.size(); ++position) {
        QAction* action = part.MonthMenu->addAction(ToQString(items[position]));
        const int month = static_cast<int>(position);
        connect(action, &QAction::triggered, this,
                [this, &part, month] { MonthMenuItemClick(part, month); });
    }
}

void TDateEditDlg::MonthMenuItemClick(PartControls& part, int position)
{
    part.Month->clear();
    if (position > 0)
        part.Month->setText(QString::number(position));
}

// The numbers already typed stay as they are: a change of calendar changes how they are read and
// does not convert them.
void TDateEditDlg::CalendarSelect(PartControls& part)
{
    const int calendar = part.CalendarBox->currentIndex();
    part.CalendarBox->setToolTip(ToQString(Calendars().Hint(calendar)));
    BuildMonthMenu(part, calendar);
}

// The modifier and the calendar are kept; only the three texts go.
void TDateEditDlg::ClearPart(PartControls& part)
{
    part.Day->clear();
    part.Month->clear();
    part.Year->clear();
}

void TDateEditDlg::StartCalendarComboBoxSelect()
{
    CalendarSelect(parts_[0]);
}

void TDateEditDlg::EndCalendarComboBoxSelect()
{
    CalendarSelect(parts_[1]);
}

void TDateEditDlg::StartClearButtonClick()
{
    ClearPart(parts_[0]);
}

void TDateEditDlg::EndClearButtonClick()
{
    ClearPart(parts_[1]);
}

void TDateEditDlg::DateRangeCheckBoxClick()
{
    // Stays set until the next show, even if a second click puts the box back. BuildEditedDate can
    // thus tell a box the user clicked from one that LoadControls ticked.
    rangeBoxTouched_ = true;
    UpdateRangeLayout();
}

void TDateEditDlg::StartCalendarSpeedButtonClick()
{
    CalendarPick(parts_[0]);
}

void TDateEditDlg::EndCalendarSpeedButtonClick()
{
    CalendarPick(parts_[1]);
}

// The result of exec is not used; a Year of 0 stands for no pick. The entry starts from the
// current boxes, and only its three texts are written back, so the modifier is untouched. A day
// that cannot be converted beeps and leaves the boxes unchanged.
void TDateEditDlg::CalendarPick(PartControls& part)
{
    TCalendarDlg& calendar = Calendar();
    calendar.exec();
    if (calendar.Year == 0)
        return;
    // The picked day is Gregorian; the part keeps its own calendar.
    DatePartEntry entry = EntryOf(part);
    if (!ConvertPickedDay(calendar.Year, calendar.Month, calendar.Day,
                          part.CalendarBox->currentIndex(), entry)) {
        QApplication::beep();
        return;
    }
    part.Day->setText(ToQString(entry.Day));
    part.Month->setText(ToQString(entry.Month));
    part.Year->setText(ToQString(entry.Year));
}

DatePartEntry TDateEditDlg::EntryOf(const PartControls& part) const
{
    DatePartEntry entry;
    entry.Day = part.Day->text().toStdString();
    entry.Month = part.Month->text().toStdString();
    entry.Year = part.Year->text().toStdString();
    // Qt gives -1 for no checked button and for no selected item; both count as code 0 here.
    entry.Modifier = std::max(0, part.Modifier->checkedId());
    entry.Calendar = std::max(0, part.CalendarBox->currentIndex());
    return entry;
}

QLineEdit* TDateEditDlg::FieldEdit(DateField field) const
{
    switch (field) {
    case DateField::StartDay:
        return parts_[0].Day;
    case DateField::StartMonth:
        return parts_[0].Month;
    case DateField::StartYear:
        return parts_[0].Year;
    case DateField::EndDay:
        return parts_[1].Day;
    case DateField::EndMonth:
        return parts_[1].Month;
    case DateField::EndYear:
        return parts_[1].Year;
    case DateField::None:
        break;
    }
    // Null tells OKBtnClick to leave the focus where it is.
    return nullptr;
}

void TDateEditDlg::OKBtnClick()
{
    const bool range = ui_->DateRangeCheckBox->isChecked();
    const DatePartEntry start = EntryOf(parts_[0]);
    const DatePartEntry end = EntryOf(parts_[1]);
    // With a non-zero code the dialog stays open after the message, with the focus on the box at
    // fault and Edited not yet written.
    const DateEditCheck check = ValidateDateEdit(start, end, range);
    if (check.Code != 0) {
        services_.Messages().ShowMessageBox(check.Message, MkError);
        if (QLineEdit* edit = FieldEdit(check.Focus))
            edit->setFocus(::Qt::OtherFocusReason);
        return;
    }
    // The old Edited goes in as well as the typed values, so the result can depend on what was
    // shown. It is stored even when the comparison below finds no change.
    Edited = BuildEditedDate(Edited, start, end, range, rangeBoxTouched_);
    dateChanged_ = Edited != ShownDate;
    if (dateChanged_ && ModifiedTarget != nullptr)
        ModifiedTarget->SetModified(true);
    accept();
}

void TDateEditDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 carries no text, so eventFilter lets it pass to the edit, and it comes up to the dialog
    // from there.
    if (event->key() == ::Qt::Key_F1) {
        ShowContextHelp(DateEditHelpTopic, services_);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Filters the keys of the six boxes; true swallows the key, false hands it to the edit. For
// example 5 passes, the letter a beeps and is swallowed, and Enter in a day or month box moves to
// the next control.
bool TDateEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (copy, paste, undo) are left to the edit; the validator
    // keeps pasted text to digits.
    if (key->modifiers() & (::Qt::ControlModifier | ::Qt::AltModifier))
        return false;
    const bool enter = key->key() == ::Qt::Key_Return || key->key() == ::Qt::Key_Enter;
    const bool yearEdit = watched == parts_[0].Year || watched == parts_[1].Year;
    // Swallowing Enter here also keeps it from reaching the dialog, where it would press the
    // default button.
    if (enter && !yearEdit) {
        focusNextChild();
        return true;
    }
    const QString text = key->text();
    if (!enter && (text.isEmpty() || key->key() == ::Qt::Key_Backspace))
        return false;
    // isDigit also accepts the digits of other scripts, hence the limit to ASCII, which matches
    // the validator.
    if (!enter && text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128)
        return false;
    // Tab and Escape carry one unprintable character; they pass, so moving on and cancelling still
    // work from inside a box.
    if (!enter && text.size() == 1 && !text[0].isPrint())
        return false;
    // Printable characters other than digits end here, and so does Enter in a year box, which thus
    // does not press the default button.
    QApplication::beep();
    return true;
}

} // namespace kestrin
