/*
 * Turns a monarch, a day, a month and a year of the reign into a calendar date. The lists of
 * monarchs, days and years are filled once at construction, the months at a show while
 * LanguageChanged is set. A change in one of the lists runs AnyValueChange, which converts the
 * whole selection again and leaves the outcome in ResultDate, unset when the conversion fails. OK
 * accepts the dialog only while ResultDate is set, so a caller can read it after acceptance.
 */
#include "dialogs/ui/regnal_date_dlg.h"

#include "dialogs/regnal_dates.h"
#include "model/calendar.h"
#include "model/code_tables.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "ui_regnal_date_dlg.h"

#include <QKeyEvent>
#include <QPixmap>

namespace kestrin {

namespace {

constexpr int RegnalDateHelpTopic = 3025;
constexpr int FormHeight = 232;
constexpr int WidthWithPictures = 240;
constexpr int WidthWithoutPictures = 234;
constexpr int ListWidthWithPictures = 147;
constexpr int ListWidthWithoutPictures = 193;

} // namespace

TRegnalDateDlg::TRegnalDateDlg(const Services& services, QWidget* parent)
    : QDialog(parent), services_(services), ui_(std::make_unique<Ui::RegnalDateDlg>())
{
    ui_->setupUi(this);
    // Placed in pixels for 96 dpi; sizes in code below are scaled alike.
    ScaleDesignedForm(*this);
    setWindowFlags((windowFlags() | ::Qt::MSWindowsFixedSizeDialogHint) &
                   ~::Qt::WindowContextHelpButtonHint);
    // The lists are filled before the connections below are made, so filling them does not start a
    // conversion while some lists are still empty.
    FormCreate();
    Ui::RegnalDateDlg& f = *ui_;
    for (QComboBox* list : {f.MonarchComboBox, f.DayComboBox, f.MonthComboBox, f.YearComboBox})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { AnyValueChange(); });
    connect(f.OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    WindowMade(*this);
}

// Defined here because deleting the form needs its complete type, which the generated ui header
// provides.
TRegnalDateDlg::~TRegnalDateDlg() = default;

void TRegnalDateDlg::FormCreate()
{
    Ui::RegnalDateDlg& f = *ui_;
    const QSignalBlocker blockMonarchs(f.MonarchComboBox);
    const QSignalBlocker blockDays(f.DayComboBox);
    const QSignalBlocker blockYears(f.YearComboBox);
    LanguageChanged = true;
    // The row of the list is later used as an index into ReignTable, so Index must match the
    // position in the table and ascend from 0.
    for (const ReignRow& row : ReignTable)
        f.MonarchComboBox->insertItem(row.Index, ToQString(row.Name));
    f.MonarchComboBox->setCurrentIndex(0);
    ShowReign(0);
    // The list holds 31 days whichever month is selected.
    for (int day = 1; day <= 31; ++day)
        f.DayComboBox->addItem(QString::number(day));
    for (int year = 1; year <= MaxRegnalYear; ++year)
        f.YearComboBox->addItem(QString::number(year));
    f.DayComboBox->setCurrentIndex(0);
    f.YearComboBox->setCurrentIndex(0);
    ResultDate = GenDate{};
    ShowPictures = false;
    // Only the height is fixed here; the width depends on ShowPictures and is set at each show.
    setFixedHeight(ScaleToWidget(*this, FormHeight));
}

void TRegnalDateDlg::showEvent(QShowEvent* event)
{
    Ui::RegnalDateDlg& f = *ui_;
    if (LanguageChanged) {
        // Clearing and refilling would otherwise signal index changes and run conversions on a
        // half-filled list. The call of AnyValueChange below does the work once instead.
        const QSignalBlocker block(f.MonthComboBox);
        f.MonthComboBox->clear();
        for (int32_t month = 1; month <= 12; ++month)
            f.MonthComboBox->addItem(ToQString(GetMonthAbbrev(0, month, codes::CalendarGregorian)));
        f.MonthComboBox->setCurrentIndex(0);
        LanguageChanged = false;
    }
    // Done at each show, so a ShowPictures value set beforehand takes effect, as does the picture
    // that AnyValueChange loads next.
    UpdatePictureLayout();
    AnyValueChange();
    QDialog::showEvent(event);
}

void TRegnalDateDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == ::Qt::Key_F1) {
        ShowContextHelp(RegnalDateHelpTopic, services_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRegnalDateDlg::ShowReign(int row)
{
    Ui::RegnalDateDlg& f = *ui_;
    // A combo box without a selection reports row -1; the texts of the previous monarch are then
    // cleared.
    if (row < 0 || row >= static_cast<int>(ReignTable.size())) {
        f.ReignLabel->clear();
        f.CommentLabel->clear();
        f.MonarchImage->setToolTip({});
        return;
    }
    const ReignRow& reign = ReignTable[static_cast<size_t>(row)];
    f.ReignLabel->setText(ToQString(ReignText(reign)));
    f.CommentLabel->setText(ToQString(reign.Comment));
    f.MonarchImage->setToolTip(ToQString(reign.Hint));
}

void TRegnalDateDlg::UpdatePictureLayout()
{
    Ui::RegnalDateDlg& f = *ui_;
    const int listWidth =
        ScaleToWidget(*this, ShowPictures ? ListWidthWithPictures : ListWidthWithoutPictures);
    // The width must be fixed before the panel is moved, because the panel's position is computed
    // from width(). At 96 dpi with pictures, a panel 80 wide would start at 240 - 80 - 4 = 156.
    setFixedWidth(ScaleToWidget(*this, ShowPictures ? WidthWithPictures : WidthWithoutPictures));
    for (QWidget* w : {static_cast<QWidget*>(f.MonarchComboBox),
                       static_cast<QWidget*>(f.ReignLabel), static_cast<QWidget*>(f.CommentLabel)})
        w->resize(listWidth, w->height());
    f.PixPanel->move(width() - f.PixPanel->width() - ScaleToWidget(*this, 4), f.PixPanel->y());
    f.PixPanel->setVisible(ShowPictures);
    f.MonarchImage->setVisible(ShowPictures);
}

void TRegnalDateDlg::AnyValueChange()
{
    Ui::RegnalDateDlg& f = *ui_;
    // Cleared first, so a failed conversion leaves no date from the previous selection for OK to
    // accept.
    ResultDate = GenDate{};
    const int row = f.MonarchComboBox->currentIndex();
    ShowReign(row);
    // List indices count from 0, days, months and years from 1: indices 14, 2 and 0 stand for day
    // 15, month 3, year 1. The monarch is passed as the plain row.
    const RegnalResult result = ConvertRegnalSelection(row, f.DayComboBox->currentIndex() + 1,
                                                       f.MonthComboBox->currentIndex() + 1,
                                                       f.YearComboBox->currentIndex() + 1);
    // The text is shown in both cases; on an error it appears in red.
    f.CalendarDate->setText(ToQString(result.Text));
    QPalette palette = f.CalendarDate->palette();
    palette.setColor(QPalette::Text, result.Error ? QColor(::Qt::red) : QColor(::Qt::black));
    f.CalendarDate->setPalette(palette);
    if (!result.Error)
        ResultDate = result.Date;
    if (ShowPictures && row >= 0)
        LoadPicture(row);
}

void TRegnalDateDlg::LoadPicture(int row)
{
    Ui::RegnalDateDlg& f = *ui_;
    // Cleared before the lookup, so a monarch without a picture shows an empty image and not the
    // previous portrait.
    f.MonarchImage->clear();
    if (row < 0 || row >= static_cast<int>(ReignTable.size()))
        return;
    const QString key = ToQString(ReignTable[static_cast<size_t>(row)].PictureKey);
    const QPixmap picture(QStringLiteral(":/images/monarchs/%1.jpg").arg(key));
    if (picture.isNull())
        return;
    // Scaled to fit inside the image with its proportions kept, so one side may stay shorter than
    // the label.
    f.MonarchImage->setPixmap(
        picture.scaled(f.MonarchImage->size(), ::Qt::KeepAspectRatio, ::Qt::SmoothTransformation));
}

void TRegnalDateDlg::OKBtnClick()
{
    // Without a valid date the message appears and the dialog stays open for another choice.
    if (ResultDate.IsSet()) {
        accept();
        return;
    }
    services_.Messages().ShowMessageBox("Please select a valid date", MkError);
}

} // namespace kestrin
