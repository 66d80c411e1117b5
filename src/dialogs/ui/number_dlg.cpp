#include "dialogs/ui/number_dlg.h"

#include "dialogs/number_dlg_logic.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_number_dlg.h"

#include <QApplication>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace kestrin {

namespace {

QString MsgText(std::string_view key)
{
    return QString::fromStdString(GetMsgStr(key));
}

// Where the buttons sit above the bottom edge, at 96 dpi.
constexpr int ButtonsFromBottom = 41;
constexpr int DesignWidth = 250;

} // namespace

TNumberDlg::TNumberDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TNumberDlg>())
{
    ui->setupUi(this);
    // Digits only, typed or pasted; anything else is refused with a beep.
    ui->NumberEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), ui->NumberEdit));
    connect(ui->NumberEdit, &QLineEdit::inputRejected, [] { QApplication::beep(); });
    connect(ui->OKBtn, &QPushButton::clicked, this, &TNumberDlg::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TNumberDlg::reject);
    WindowMade(*this);
}

TNumberDlg::~TNumberDlg() = default;

void TNumberDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TNumberDlg::FormShow()
{
    const NumberDlgLayout layout = NumberDlgModeLayout(Mode);
    setWindowTitle(MsgText(layout.CaptionKey));
    ui->NumberLabel->setText(MsgText(layout.LabelKey));
    ui->NumberEdit->setToolTip(MsgText(layout.EditHintKey));
    // The label keeps its width unless its text needs more (a larger font
    // than the sizes were made for, a longer translation); the box then
    // moves right by as much, so the label is never cut.
    const QRect label = ui->NumberLabel->geometry();
    const int labelWidth =
        std::max(ScaleToScreen(layout.LabelWidth, this), ui->NumberLabel->sizeHint().width());
    const int labelGap = ScaleToScreen(layout.EditLeft - layout.LabelWidth, this) - label.x();
    const int editLeft =
        std::max(ScaleToScreen(layout.EditLeft, this), label.x() + labelWidth + labelGap);
    const int editWidth = ScaleToScreen(layout.EditWidth, this);
    ui->NumberLabel->setGeometry(label.x(), label.y(), labelWidth, label.height());
    const QRect edit = ui->NumberEdit->geometry();
    ui->NumberEdit->setGeometry(editLeft, edit.y(), editWidth, edit.height());
    setFixedWidth(
        std::max(ScaleToScreen(DesignWidth, this), editLeft + editWidth + ScaleToScreen(12, this)));
    ui->TipLabel->setVisible(layout.TipShown);
    ui->TipLabel->setText(layout.TipShown ? MsgText(layout.TipKey) : QString());
    const int height = ScaleToScreen(layout.WindowHeight, this);
    setFixedHeight(height);
    const int buttonsTop = height - ScaleToScreen(ButtonsFromBottom, this);
    ui->OKBtn->move(ui->OKBtn->x(), buttonsTop);
    ui->CancelBtn->move(ui->CancelBtn->x(), buttonsTop);
    ui->NumberEdit->clear();
    ui->NumberEdit->setFocus();
}

void TNumberDlg::accept()
{
    Number = ReadNumberEntry(ui->NumberEdit->text().toStdString());
    QDialog::accept();
}

} // namespace kestrin
