/*
 * Shows one of a small set of fixed messages with an OK button, laid out afresh at each show.
 * HintKind picks a layout record through HintLayoutForKind, and FormShow applies its texts, sizes
 * and pictures to the form. The check box state is separate from that: it is read from the
 * settings file on construction and written back on destruction, however the window was closed.
 */
#include "dialogs/ui/hint_dlg.h"

#include "dialogs/hint_dlg_logic.h"
#include "model/ini_file.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_hint_dlg.h"

#include <algorithm>

#include <QStyle>

namespace kestrin {

namespace {

// Below the white panel: the OK button's strip.
constexpr int ButtonStrip = 45;
// Room kept at the bottom of the white panel for the check box, when the layout shows it.
constexpr int CheckBoxStrip = 32;
constexpr int LabelTop = 12;

} // namespace

THintDlg::THintDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::THintDlg>())
{
    ui->setupUi(this);
    ui->BackupImage->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64));
    ui->GnrlHintImage->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    connect(ui->OKBtn, &QPushButton::clicked, this, &THintDlg::accept);
    LoadSettings();
    WindowMade(*this);
}

THintDlg::~THintDlg()
{
    // The form is still alive here, since members are destroyed after this body, so the check box
    // can be read.
    SaveSettings();
}

QCheckBox* THintDlg::NoShowCheckBox() const
{
    return ui->NoShowCheckBox;
}

void THintDlg::LoadSettings()
{
    const IniFile settings = OpenSettingsFile();
    ui->NoShowCheckBox->setChecked(settings.ReadInteger(HintSettingsSection, HintNoShowKey, 0) !=
                                   0);
}

void THintDlg::SaveSettings()
{
    // A settings file that cannot be written loses only this check box.
    IniFile settings = OpenSettingsFile();
    settings.WriteInteger(HintSettingsSection, HintNoShowKey,
                          ui->NoShowCheckBox->isChecked() ? 1 : 0);
    UpdateSettingsFile(settings);
}

void THintDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void THintDlg::FormShow()
{
    // A kind without a layout leaves the window as it was, apart from centring the button below.
    if (const std::optional<HintLayout> layout = HintLayoutForKind(HintKind)) {
        setWindowTitle(QString::fromStdString(GetMsgStr(layout->CaptionKey)));
        setFixedSize(layout->Width, layout->Height);
        // With a Height of 200, the panel is 155 high, the check box sits at 127, the label ends
        // at 123 and the button goes to 163.
        const int panelHeight = layout->Height - ButtonStrip;
        ui->HintPanel->setGeometry(0, 0, layout->Width, panelHeight);
        ui->NoShowCheckBox->setVisible(layout->NoShowShown);
        ui->NoShowCheckBox->move(layout->LabelLeft, panelHeight - CheckBoxStrip + 4);

        ui->HintLabel->setText(QString::fromStdString(GetMsgStr(layout->TextKey)));
        QFont font = ui->HintLabel->font();
        font.setBold(layout->Bold);
        font.setPointSize(layout->PointSize);
        ui->HintLabel->setFont(font);
        ui->HintLabel->setWordWrap(layout->WordWrap);
        ui->HintLabel->setAlignment(layout->Centred ? Qt::AlignCenter
                                                    : Qt::AlignLeft | Qt::AlignTop);
        const int labelBottom = panelHeight - (layout->NoShowShown ? CheckBoxStrip : LabelTop);
        // A label that does not wrap takes the room its lines need, up to
        // the window's edge.
        const int labelWidth =
            layout->WordWrap
                ? layout->LabelWidth
                : std::min(std::max(layout->LabelWidth, ui->HintLabel->sizeHint().width()),
                           layout->Width - layout->LabelLeft);
        ui->HintLabel->setGeometry(layout->LabelLeft, LabelTop, labelWidth, labelBottom - LabelTop);

        ui->BackupImage->setVisible(layout->BackupPicture);
        ui->GnrlHintImage->setVisible(!layout->BackupPicture);
        ui->OKBtn->move(ui->OKBtn->x(), layout->Height - ButtonStrip + 8);
    }
    // Runs after setFixedSize, so width() is already the new one.
    ui->OKBtn->move((width() - ui->OKBtn->width()) / 2, ui->OKBtn->y());
}

} // namespace kestrin
