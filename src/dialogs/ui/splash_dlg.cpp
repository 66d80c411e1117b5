/*
 * Shows a borderless window that stays on top, with pictures, a subtitle and the texts of the
 * about box. Pictures and subtitle are set once in the constructor; the legal text, version and
 * fixed text are read at each show, so they may be filled in after construction. A mouse press and
 * the public slot both end in CloseSplash.
 */
#include "dialogs/ui/splash_dlg.h"

#include "dialogs/ui/version_aware_about.h"
#include "dialogs/version_aware_about_logic.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "ui_splash_dlg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace kestrin {

TSplashDlg::TSplashDlg(const TVersionAwareAbout& about, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::TSplashDlg>()), about_(about)
{
    ui->setupUi(this);
    // Scaling comes first, because the fixed size below is taken from the panel as scaled.
    ScaleDesignedForm(*this);
    // The bevelled panel fills the window.
    setFixedSize(ui->BevelPanel->size());
    // Without an application icon the style's computer icon stands in, so the picture is not left
    // blank.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    ui->LogoImage->setPixmap(icon.pixmap(64, 64));
    ui->BoysImage->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(64, 64));
    ui->SubTitleLabel->setText(ToQString(ProgramSubtitle()));
    WindowMade(*this);
}

TSplashDlg::~TSplashDlg() = default;

void TSplashDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TSplashDlg::FormShow()
{
    ui->CopyrightLabel->setText(
        QString::fromStdString(SplashCopyrightText(about_.LegalText, about_.Version)));
    ui->FreewareLabel->setText(QString::fromStdString(about_.FixedText));
    CentreOnWindow(*this, parentWidget());
}

void TSplashDlg::CloseSplash()
{
    hide();
    close();
}

void TSplashDlg::AnywhereClick()
{
    CloseSplash();
}

void TSplashDlg::mousePressEvent(QMouseEvent* event)
{
    // The labels and pictures leave their clicks to the window.
    event->accept();
    AnywhereClick();
}

} // namespace kestrin
