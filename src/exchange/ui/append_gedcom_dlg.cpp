/*
 * Asks a yes-or-no question beside a warning picture and hands the answer back as the dialog's
 * result. The constructor builds the form, wires the buttons and loads the picture once, while
 * default button and focus are set again at every show. The Help button and F1 both go through
 * helpContext_.
 */
#include "exchange/ui/append_gedcom_dlg.h"

#include "model/file_utils.h"
#include "model/services.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_append_gedcom_dlg.h"

#include <QKeyEvent>
#include <QStyle>

namespace kestrin {

namespace {

constexpr int AppendHelpTopic = 5001;

} // namespace

TAppendGedcomDlg::TAppendGedcomDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui(std::make_unique<Ui::TAppendGedcomDlg>())
{
    ui->setupUi(this);
    ScaleDesignedForm(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // done(Yes) makes exec() return 6 rather than QDialog::Accepted, which is 1, so a caller has
    // to compare with Yes.
    connect(ui->YesBtn, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(ui->NoBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, &TAppendGedcomDlg::HelpBtnClick);
    FormCreate();
    WindowMade(*this);
}

TAppendGedcomDlg::~TAppendGedcomDlg() = default;

void TAppendGedcomDlg::FormCreate()
{
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPixmap picture = icon.pixmap(size, size);
    if (!picture.isNull()) {
        ui->WarningImage->setPixmap(picture);
        // A pixmap counts device pixels and a widget logical ones: 64 pixels at ratio 2 need a
        // label of 32.
        ui->WarningImage->resize(picture.size() / picture.devicePixelRatio());
    }
}

void TAppendGedcomDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TAppendGedcomDlg::FormShow()
{
    ui->YesBtn->setDefault(false);
    ui->HelpBtn->setDefault(false);
    ui->NoBtn->setDefault(true);
    ui->NoBtn->setFocus();
    ui->HelpBtn->setToolTip(QString::fromStdString(GetMsgStr("MSG_SEE_GEDHELP")));
}

void TAppendGedcomDlg::HelpBtnClick()
{
    helpContext_ = AppendHelpTopic;
    ShowContextHelp(helpContext_, database_.Services());
}

void TAppendGedcomDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // 0 means no topic was set yet; one already set is kept.
        if (helpContext_ == 0)
            helpContext_ = AppendHelpTopic;
        ShowContextHelp(helpContext_, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
