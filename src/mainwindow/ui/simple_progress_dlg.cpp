/*
 * Shows how far a long operation has got, on the same thread that draws the window. Start,
 * SetText, SetPosition and Finish are the engine's calls and pass through to the window. Start
 * must come first, since it sets the maximum against which later positions are checked. Abort only
 * raises a flag and hides the window, so the running operation has to poll Aborted and stop by
 * itself.
 */
#include "mainwindow/ui/simple_progress_dlg.h"

#include "model/ui/qt_text.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_simple_progress_dlg.h"

#include <QCoreApplication>

namespace kestrin {

namespace {

constexpr int HeightWithAbort = 125;
constexpr int HeightWithoutAbort = 97;

int Percent(int position, int maximum)
{
    // A maximum of 0 would divide by zero, so it counts as 0 percent.
    if (maximum <= 0)
        return 0;
    // Multiplied before dividing, in 64 bits so that a large position can't overflow: with a
    // maximum of 250, position 2 gives 0 and position 3 gives 1.
    return static_cast<int>(static_cast<long long>(position) * 100 / maximum);
}

} // namespace

TSimpleProgressDlg::TSimpleProgressDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSimpleProgressDlg>())
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    connect(ui->AbortBtn, &QPushButton::clicked, this, &TSimpleProgressDlg::AbortBtnClick);
    WindowMade(*this);
}

TSimpleProgressDlg::~TSimpleProgressDlg() = default;

void TSimpleProgressDlg::ShowProgress(std::string_view text, int maximum, bool withAbort)
{
    ui->AbortBtn->setText(QString::fromStdString(GetGeneralStr("STR_ABORT")));
    ui->AbortBtn->setVisible(withAbort);
    setFixedHeight(ScaleToScreen(withAbort ? HeightWithAbort : HeightWithoutAbort, this));
    ui->ProgressLabel->setText(ToQString(text));
    maximum_ = maximum > 0 ? maximum : 0;
    position_ = 0;
    shownPercent_ = 0;
    ui->ProgressBar->setRange(0, maximum_);
    ui->ProgressBar->setValue(0);
    aborted_ = false;
    if (!isVisible())
        CentreOnWindow(*this, parentWidget());
    show();
    raise();
    activateWindow();
    repaint();
}

void TSimpleProgressDlg::SetProgressText(std::string_view text)
{
    ui->ProgressLabel->setText(ToQString(text));
}

void TSimpleProgressDlg::SetProgressPosition(int position)
{
    if (position < 0 || position > maximum_)
        return;
    position_ = position;
    // Operations report every record; the bar is only touched when the
    // percentage it prints changes, since each change repaints it at once.
    const int percent = Percent(position, maximum_);
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        ui->ProgressBar->setValue(position);
    }
    // Runs even when the bar didn't move, so that a click on Abort gets through between two
    // percentages.
    ProcessPendingEvents();
}

void TSimpleProgressDlg::Start(std::string_view text, int maximum, bool canAbort)
{
    ShowProgress(text, maximum, canAbort);
}

void TSimpleProgressDlg::SetText(std::string_view text)
{
    SetProgressText(text);
    ProcessPendingEvents();
}

void TSimpleProgressDlg::SetPosition(int position)
{
    SetProgressPosition(position);
}

void TSimpleProgressDlg::Finish()
{
    hide();
}

void TSimpleProgressDlg::AbortBtnClick()
{
    aborted_ = true;
    hide();
}

void TSimpleProgressDlg::reject()
{
    // isHidden tells whether ShowProgress hid the button itself, whatever the state of the window.
    if (!ui->AbortBtn->isHidden())
        AbortBtnClick();
}

} // namespace kestrin
