/*
 * Checks and normalises a shortcut and its text in a small modal dialog. A key filter on the
 * shortcut box sorts typed characters as they arrive, and OK then upper-cases the whole shortcut
 * and closes only if both boxes hold text. The two accessors hand out the live line edits, so
 * callers read the result from the widgets while the dialog still exists.
 */
#include "dialogs/ui/autotext_edit_dlg.h"

#include "model/message_box.h"
#include "model/services.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "ui_autotext_edit_dlg.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace kestrin {

namespace {

constexpr int DialogHeight = 132;
constexpr int AutotextEditMinWidth = 220;
constexpr int AutotextEditMaxWidth = 600;

} // namespace

TAutotextEditDlg::TAutotextEditDlg(const Services& services, QWidget* parent)
    : QDialog(parent), services(services), ui(std::make_unique<Ui::TAutotextEditDlg>())
{
    ui->setupUi(this);
    // Resizable in width only.
    const int height = ScaleToScreen(DialogHeight, this);
    setMinimumSize(ScaleToScreen(AutotextEditMinWidth, this), height);
    // The upper limit is 600 unscaled pixels unless the scaled minimum is larger: at a scale of
    // three, 220 becomes 660 and both limits are 660, so the minimum cannot exceed the maximum.
    setMaximumSize(std::max(AutotextEditMaxWidth, ScaleToScreen(AutotextEditMinWidth, this)),
                   height);
    ui->ShortcutEdit->installEventFilter(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TAutotextEditDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TAutotextEditDlg::reject);
    WindowMade(*this);
}

TAutotextEditDlg::~TAutotextEditDlg() = default;

QLineEdit* TAutotextEditDlg::ShortcutEdit() const
{
    return ui->ShortcutEdit;
}

QLineEdit* TAutotextEditDlg::AutotextEdit() const
{
    return ui->AutotextEdit;
}

void TAutotextEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TAutotextEditDlg::FormShow()
{
    if (parentWidget() != nullptr) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    ui->ShortcutEdit->setFocus();
}

void TAutotextEditDlg::OKBtnClick()
{
    // Covers text that did not arrive as a key press, such as what the caller filled in.
    ui->ShortcutEdit->setText(
        QString::fromStdString(ToUpperText(ui->ShortcutEdit->text().toStdString())));
    if (!ui->ShortcutEdit->text().isEmpty() && !ui->AutotextEdit->text().isEmpty()) {
        accept();
        return;
    }
    services.Messages().ShowMessageBox(GetMsgStr("MSG_EMPTYAUTOTEXT"), MkError);
}

// ShortcutEditKeyPress: letters and digits (letters in upper case) and
// backspace; any other typed character is dropped with a beep. Keys that type
// nothing (arrows, Delete, shortcuts) pass.
bool TAutotextEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->ShortcutEdit || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Backspace carries a control character as its text, so it is let through by key code.
    if (typed.size() != 1 || key->key() == Qt::Key_Backspace || !typed[0].isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
        return QDialog::eventFilter(watched, event);
    const char16_t c = typed[0].unicode();
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) {
        QApplication::beep();
        return true;
    }
    if (c >= 'a' && c <= 'z') {
        // insert() replaces a selection as typing would; returning true then keeps the small
        // letter itself out.
        ui->ShortcutEdit->insert(QString(QChar(c - 'a' + 'A')));
        return true;
    }
    return false;
}

} // namespace kestrin
