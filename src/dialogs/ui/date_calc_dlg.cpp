/*
 * Combines date arithmetic with calendar conversion. Three groups of day, month and year boxes
 * stand for start plus age gives end, and each calculation button derives one group from the other
 * two. Independently, ConvertDate holds the date being converted: today at first, later what the
 * date editor or the regnal converter returns, passed through DateFollowUp, which refreshes the
 * calendar displays. When onThisDay_ is set, the same refresh loads the lists for that Gregorian
 * day into a pane. The window position and RegnalPix are read in the constructor and written in
 * the destructor.
 */
#include "dialogs/ui/date_calc_dlg.h"

#include "richtext/ui/rich_edit.h"

#include "dialogs/date_edit_logic.h"
#include "dialogs/editor_options.h"
#include "dialogs/ui/calendar_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/regnal_date_dlg.h"
#include "model/clock.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_clamp.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "text/text_tables.h"
#include "ui_date_calc_dlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTextBrowser>

#include <algorithm>
#include <vector>

namespace kestrin {

namespace {

constexpr int DateCalcHelpTopic = 3014;
constexpr std::string_view Section = "DateCalcForm";
constexpr int FormWidth = 516;
constexpr int DateCalcMinHeight = 365;
constexpr int HeightWithPane = 481;
constexpr int HeightWithoutPane = 371;
// Distance from the window's bottom edge to the top of the Done button, in design pixels.
constexpr int ButtonMargin = 36;
constexpr int PaneBottomGap = 45;

// Shows the day's lists in the pane: a bold heading per non-empty list, then
// its entries, as RTF through the windows' one RTF reader.
void ShowDayLists(QTextBrowser& pane, const OnThisDayLists& lists)
{
    ShowRtfInRichEdit(&pane, OnThisDayRtf(lists));
    // Inserting text can leave the cursor at the end; this scrolls the pane back to its first
    // heading.
    pane.moveCursor(QTextCursor::Start);
}

} // namespace

TDateCalcDlg::TDateCalcDlg(bool onThisDay, const Services& services, const EditorOptions& options,
                           QWidget* parent)
    : QDialog(parent), services_(services), options_(options),
      ui_(std::make_unique<Ui::DateCalcDlg>()), onThisDay_(onThisDay)
{
    ui_->setupUi(this);
    // Placed in pixels for 96 dpi; sizes in code below are scaled alike.
    ScaleDesignedForm(*this);
    setWindowFlags(windowFlags() & ~::Qt::WindowContextHelpButtonHint);
    Ui::DateCalcDlg& f = *ui_;
    start_ = {f.StartDayLabeledEdit, f.StartMonthLabeledEdit, f.StartYearLabeledEdit};
    end_ = {f.EndDayLabeledEdit, f.EndMonthLabeledEdit, f.EndYearLabeledEdit};
    age_ = {f.AgeDayLabeledEdit, f.AgeMonthLabeledEdit, f.AgeYearLabeledEdit};

    // Signed numbers only: a sum may take away more than it adds.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
    // The pattern also matches an empty box and a lone minus sign, so reading the boxes has to
    // cope with both.
    for (const DateFields* group : {&start_, &end_, &age_})
        for (QLineEdit* edit : {group->Day, group->Month, group->Year})
            edit->setValidator(digits);
    // Key events reach the focused child before the dialog, so the Alt shortcuts have to be caught
    // on the children. Widgets created later, such as the sub-dialogs, are not covered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    connect(f.StartClearButton, &QPushButton::clicked, this, [this] { StartClearButtonClick(); });
    connect(f.EndClearButton, &QPushButton::clicked, this, [this] { EndClearButtonClick(); });
    connect(f.AgeClearButton, &QPushButton::clicked, this, [this] { AgeClearButtonClick(); });
    connect(f.StartCalendarSpeedButton, &QToolButton::clicked, this,
            [this] { StartCalendarSpeedButtonClick(); });
    connect(f.EndCalendarSpeedButton, &QToolButton::clicked, this,
            [this] { EndCalendarSpeedButtonClick(); });
    connect(f.StartCalcButton, &QPushButton::clicked, this, [this] { StartCalcButtonClick(); });
    connect(f.EndCalcButton, &QPushButton::clicked, this, [this] { EndCalcButtonClick(); });
    connect(f.AgeCalcButton, &QPushButton::clicked, this, [this] { AgeCalcButtonClick(); });
    connect(f.DateCalcButton, &QPushButton::clicked, this, [this] { DateCalcButtonClick(); });
    connect(f.RegnalButton, &QPushButton::clicked, this, [this] { RegnalButtonClick(); });
    connect(f.DoneBtn, &QPushButton::clicked, this, &QDialog::reject);

    LoadSettings();
    ApplyLayout();
    // Gives the first show a date to convert. UpdateSortValue() follows because StartDate was set
    // directly.
    ConvertDate.StartDate = services_.Time().Today();
    ConvertDate.UpdateSortValue();
    WindowMade(*this);
}

TDateCalcDlg::~TDateCalcDlg()
{
    SaveSettings();
}

// Built on first use and kept for later ones, like the two dialogs below. Each has this window as
// parent and is also held by a smart pointer; the pointer deletes it first, which takes it off the
// parent's child list, so it is not deleted twice.
TDateEditDlg& TDateCalcDlg::DateEditor()
{
    if (!dateEditor_)
        dateEditor_ = std::make_unique<TDateEditDlg>(services_, options_, this);
    return *dateEditor_;
}

TRegnalDateDlg& TDateCalcDlg::RegnalConverter()
{
    if (!regnal_)
        regnal_ = std::make_unique<TRegnalDateDlg>(services_, this);
    return *regnal_;
}

TCalendarDlg& TDateCalcDlg::Calendar()
{
    if (!calendar_)
        calendar_ = std::make_unique<TCalendarDlg>(services_, this);
    return *calendar_;
}

void TDateCalcDlg::LoadSettings()
{
    const IniFile settings = OpenSettingsFile();
    int left = 0;
    int top = 0;
    // The default position centres the window on its owner: with an unscaled owner at 100 and 1000
    // wide, left is 100 + (1000 - 516) / 2 = 342. Without an owner it is the origin. Stored values
    // take precedence, and both are clamped to the screen.
    if (const QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        left = frame.left() + (frame.width() - ScaleToWidget(*this, FormWidth)) / 2;
        top = frame.top() + (frame.height() - ScaleToWidget(*this, HeightWithPane)) / 2;
    }
    left = ClampLeftToScreen(settings.ReadInteger(Section, "Left", left));
    top = ClampTopToScreen(settings.ReadInteger(Section, "Top", top));
    move(left, top);
    // Without a stored position the window is centred when shown, once its real size is known.
    if (!settings.ValueExists(Section, "Left"))
        CentreWhenShown(*this);
    RegnalPix = settings.ReadBool(Section, "RegnalPix", false);
}

void TDateCalcDlg::SaveSettings()
{
    IniFile settings = OpenSettingsFile();
    settings.WriteInteger(Section, "Left", x());
    settings.WriteInteger(Section, "Top", y());
    settings.WriteBool(Section, "RegnalPix", RegnalPix);
    UpdateSettingsFile(settings); // a failure here is of no consequence
}

void TDateCalcDlg::ApplyLayout()
{
    Ui::DateCalcDlg& f = *ui_;
    setMinimumHeight(ScaleToWidget(*this, DateCalcMinHeight));
    f.OTDLabel->setVisible(onThisDay_);
    f.OTDRichEdit->setVisible(onThisDay_);
    if (onThisDay_) {
        // With the pane, the width is fixed and the height can grow without limit from the size
        // that holds the pane. This replaces the lower minimum set above.
        setMinimumHeight(ScaleToWidget(*this, HeightWithPane));
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumWidth(ScaleToWidget(*this, FormWidth));
        setMaximumWidth(ScaleToWidget(*this, FormWidth));
        resize(ScaleToWidget(*this, FormWidth), ScaleToWidget(*this, HeightWithPane));
    } else {
        setFixedSize(ScaleToWidget(*this, FormWidth), ScaleToWidget(*this, HeightWithoutPane));
    }
}

// Keeps the Done button at the bottom and gives the pane the height that is left. At an unscaled
// height of 481 the button starts at 445 and the pane ends at 436, which leaves a gap of 9. The
// pane keeps at least 40, however low the window is.
void TDateCalcDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Ui::DateCalcDlg& f = *ui_;
    f.DoneBtn->move(f.DoneBtn->x(), height() - ScaleToWidget(*this, ButtonMargin));
    if (onThisDay_)
        f.OTDRichEdit->resize(
            f.OTDRichEdit->width(),
            std::max(ScaleToWidget(*this, 40),
                     height() - f.OTDRichEdit->y() - ScaleToWidget(*this, PaneBottomGap)));
}

// Puts the day, month and year boxes of both date groups in the order the options ask for. It runs
// at each show, so a changed option takes effect the next time the window opens. The age group is
// not reordered, but its captions are placed by the second loop too.
void TDateCalcDlg::ApplyDateOrder()
{
    const DateBoxLayout layout = DateBoxOrder(options_.DateOption);
    for (const DateFields* group : {&start_, &end_}) {
        QWidget* previous = nullptr;
        for (size_t i = 0; i < layout.Order.size(); ++i) {
            QLineEdit* edit = layout.Order[i] == DateBox::Year    ? group->Year
                              : layout.Order[i] == DateBox::Month ? group->Month
                                                                  : group->Day;
            // Only the horizontal position changes; the tab order is chained along so that Tab
            // follows the boxes from left to right.
            edit->move(ScaleToWidget(*this, layout.Left[i]), edit->y());
            if (previous != nullptr)
                setTabOrder(previous, edit);
            previous = edit;
        }
    }
    // Each caption starts over its box, or further right within it when the
    // caption before is wider than its own box: captions never run together.
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        std::vector<std::pair<QLineEdit*, QLabel*>> boxes;
        for (QLineEdit* edit : group->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            // Box and caption are paired by object name: StartDayLabeledEdit belongs to
            // StartDayLabel. Boxes without the suffix or without such a label are skipped.
            auto* caption = group->findChild<QLabel*>(
                edit->objectName().replace(QStringLiteral("LabeledEdit"), QStringLiteral("Label")));
            if (caption != nullptr && edit->objectName().endsWith(QStringLiteral("LabeledEdit")))
                boxes.emplace_back(edit, caption);
        }
        // The child list follows creation and not the screen, and the boxes may just have moved,
        // so they are sorted by position before the captions are laid out.
        std::sort(boxes.begin(), boxes.end(),
                  [](const auto& a, const auto& b) { return a.first->x() < b.first->x(); });
        // Right edge of the last caption placed. With boxes at 10 and 50, captions 60 wide and a
        // space of 4, the first caption starts at 10 and ends at 70, and the second starts at 74
        // instead of 50.
        int taken = 0;
        for (const auto& [edit, caption] : boxes) {
            const int width = caption->sizeHint().width();
            const int left =
                std::max(edit->x(), taken + caption->fontMetrics().horizontalAdvance(' '));
            caption->setGeometry(left, caption->y(), width, caption->height());
            taken = left + width;
        }
    }
}

// The leftmost box in the current date order, which is where Alt+S and Alt+E put the focus.
QLineEdit* TDateCalcDlg::FirstField(const DateFields& fields) const
{
    switch (DateBoxOrder(options_.DateOption).Order[0]) {
    case DateBox::Year:
        return fields.Year;
    case DateBox::Month:
        return fields.Month;
    case DateBox::Day:
        break;
    }
    return fields.Day;
}

void TDateCalcDlg::showEvent(QShowEvent* event)
{
    ApplyDateOrder();
    // Year 0 means there is no date to convert, so the displays are emptied.
    if (ConvertDate.StartDate.Year != 0) {
        ShowConversions();
    } else {
        ClearConversions();
    }
    QDialog::showEvent(event);
}

void TDateCalcDlg::done(int result)
{
    // Accepting, rejecting and closing the dialog all pass through here, so the lists are released
    // however it ends. The next show loads them again through ShowConversions.
    ClearOnThisDayLists(lists_);
    QDialog::done(result);
}

void TDateCalcDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == ::Qt::Key_F1) {
        ShowContextHelp(DateCalcHelpTopic, services_);
        return;
    }
    if (FormShortCut(*event))
        return;
    QDialog::keyPressEvent(event);
}

// Handles the Alt shortcuts in two steps. Qt first sends a ShortcutOverride; accepting it makes
// the key arrive as an ordinary KeyPress instead of triggering a mnemonic. That KeyPress then runs
// FormShortCut.
bool TDateCalcDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ours = (key->modifiers() & ::Qt::AltModifier) &&
                          (key->key() == ::Qt::Key_A || key->key() == ::Qt::Key_S ||
                           key->key() == ::Qt::Key_E || key->key() == ::Qt::Key_R);
        if (ours && event->type() == QEvent::ShortcutOverride) {
            // Keep the group boxes' own mnemonics from taking these keys.
            event->accept();
            return true;
        }
        // Returning true ends the key's way here. Otherwise it could travel up to keyPressEvent
        // and run the shortcut a second time, opening the regnal converter twice for Alt+R.
        if (ours && FormShortCut(*key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TDateCalcDlg::FormShortCut(const QKeyEvent& event)
{
    if (!(event.modifiers() & ::Qt::AltModifier))
        return false;
    switch (event.key()) {
    case ::Qt::Key_A:
        ui_->AgeYearLabeledEdit->setFocus(::Qt::ShortcutFocusReason);
        return true;
    case ::Qt::Key_S:
        FirstField(start_)->setFocus(::Qt::ShortcutFocusReason);
        return true;
    case ::Qt::Key_E:
        FirstField(end_)->setFocus(::Qt::ShortcutFocusReason);
        return true;
    case ::Qt::Key_R:
        RegnalButtonClick();
        return true;
    default:
        return false;
    }
}

CalcParts TDateCalcDlg::Read(const DateFields& fields)
{
    return ReadCalcFields({fields.Year->text().toStdString(), fields.Month->text().toStdString(),
                           fields.Day->text().toStdString()});
}

void TDateCalcDlg::Write(const DateFields& fields, const CalcFieldTexts& texts)
{
    fields.Year->setText(ToQString(texts.Year));
    fields.Month->setText(ToQString(texts.Month));
    fields.Day->setText(ToQString(texts.Day));
}

void TDateCalcDlg::StartClearButtonClick()
{
    Write(start_, {});
}

void TDateCalcDlg::EndClearButtonClick()
{
    Write(end_, {});
}

void TDateCalcDlg::AgeClearButtonClick()
{
    Write(age_, {});
}

void TDateCalcDlg::CalendarPick(const DateFields& fields)
{
    TCalendarDlg& calendar = Calendar();
    calendar.ClearPick();
    // Year is still 0 after OK when the calendar had no usable day; the boxes then keep their
    // contents, as they do after Cancel.
    if (calendar.exec() != QDialog::Accepted || calendar.Year == 0)
        return;
    Write(fields, DateFieldTexts({calendar.Year, calendar.Month, calendar.Day}));
}

void TDateCalcDlg::StartCalendarSpeedButtonClick()
{
    CalendarPick(start_);
}

void TDateCalcDlg::EndCalendarSpeedButtonClick()
{
    CalendarPick(end_);
}

void TDateCalcDlg::StartCalcButtonClick()
{
    // Start is end minus age. A missing result means a month was out of range: the user is warned
    // and the start boxes stay as they were.
    const auto date = SubtractAge(Read(end_), Read(age_));
    if (!date) {
        services_.Messages().ShowMessageBox(CalcMonthOutOfRangeText(), MkWarning);
        return;
    }
    Write(start_, DateFieldTexts(*date));
}

void TDateCalcDlg::EndCalcButtonClick()
{
    const auto date = AddAge(Read(start_), Read(age_));
    if (!date) {
        services_.Messages().ShowMessageBox(CalcMonthOutOfRangeText(), MkWarning);
        return;
    }
    Write(end_, DateFieldTexts(*date));
}

void TDateCalcDlg::AgeCalcButtonClick()
{
    // The order matters: the difference runs from start to end, and the age boxes may show
    // negative numbers.
    const auto age = DateDifference(Read(start_), Read(end_));
    if (!age) {
        services_.Messages().ShowMessageBox(CalcMonthOutOfRangeText(), MkWarning);
        return;
    }
    Write(age_, AgeFieldTexts(*age));
}

void TDateCalcDlg::DateCalcButtonClick()
{
    TDateEditDlg& editor = DateEditor();
    // Only a single plain date can be converted, so ranges and modifiers are switched off before
    // the editor opens.
    editor.SetRangeAllowed(false);
    editor.SetModifierAllowed(false);
    // The editor works on its own Edited, so cancelling leaves ConvertDate and the displays
    // untouched.
    editor.Edited = ConvertDate;
    const int result = editor.exec();
    // The editor object is reused, so the modifier setting is put back whatever the result.
    editor.SetModifierAllowed(true);
    if (result == QDialog::Accepted)
        DateFollowUp(editor.Edited);
}

void TDateCalcDlg::RegnalButtonClick()
{
    TRegnalDateDlg& regnal = RegnalConverter();
    regnal.ShowPictures = RegnalPix;
    if (regnal.exec() == QDialog::Accepted)
        DateFollowUp(regnal.ResultDate);
}

// Common path for a date from either sub-dialog. The old results are cleared first, so a date that
// cannot be shown leaves empty displays and not those of the previous date. Message and display
// are decided separately: a date may bring a message and still be shown.
void TDateCalcDlg::DateFollowUp(const GenDate& date)
{
    ConvertDate = date;
    ClearConversions();
    const ConvertDateFollowUp followUp = PrepareConvertDate(ConvertDate);
    if (!followUp.MessageKey.empty())
        services_.Messages().ShowMessageBox(GetMsgStr(followUp.MessageKey), MkInformation);
    if (followUp.Show)
        ShowConversions();
}

void TDateCalcDlg::ClearConversions()
{
    Ui::DateCalcDlg& f = *ui_;
    for (QLineEdit* display :
         {f.JulianDayDisplay, f.GregorianDisplay, f.JulianDisplay, f.HebrewDisplay, f.IndianDisplay,
          f.CopticDisplay, f.IslamicDisplay, f.PersianDisplay, f.FrenchDisplay})
        display->clear();
    f.OTDRichEdit->clear();
}

void TDateCalcDlg::ShowConversions()
{
    Ui::DateCalcDlg& f = *ui_;
    const DateConversions shown = ComputeConversions(ConvertDate);
    f.JulianDayDisplay->setText(ToQString(shown.JulianDay));
    // The order must match that of shown.Calendars, because texts are assigned by index: 0 is
    // Gregorian and 7 is French. A new calendar has to be added at the same place in both, and to
    // ClearConversions.
    const std::array<QLineEdit*, 8> displays = {
        f.GregorianDisplay, f.JulianDisplay,  f.HebrewDisplay,  f.IndianDisplay,
        f.CopticDisplay,    f.IslamicDisplay, f.PersianDisplay, f.FrenchDisplay};
    for (size_t i = 0; i < displays.size(); ++i)
        displays[i]->setText(ToQString(shown.Calendars[i]));
    // Month 0 means the conversion gave no Gregorian day to look up.
    if (onThisDay_ && shown.GregorianMonth != 0)
        ShowOnThisDay(shown.GregorianMonth, shown.GregorianDay);
}

void TDateCalcDlg::ShowOnThisDay(int32_t month, int32_t day)
{
    // Fills lists_, which ShowDayLists then renders. If reading had a problem, its text takes the
    // place of the lists in the pane, so no message box interrupts the conversion.
    const OnThisDayRead read = LoadOnThisDayForDay(OnThisDayFilePath(), month, day, lists_);
    const std::string problem = OnThisDayReadProblem(read);
    if (!problem.empty()) {
        ui_->OTDRichEdit->setPlainText(ToQString(problem));
        return;
    }
    ShowDayLists(*ui_->OTDRichEdit, lists_);
}

} // namespace kestrin
