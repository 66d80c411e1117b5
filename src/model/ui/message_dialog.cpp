/*
 * Builds message boxes whose buttons carry modal-result codes, places them over the owner window,
 * runs them and returns the code of the choice. A table ties each code to its flag, text and role,
 * and the code is stored on the button as a property, which later lookups and the final result
 * read back. Buttons must therefore be added before the default and the Escape button are chosen.
 * The sink's three entry points follow that order, and each position is worked out once the
 * contents are complete, because it depends on the dialog's size.
 */
#include "model/ui/message_dialog.h"

#include "text/str_utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <vector>

namespace kestrin {

namespace {

struct ButtonInfo
{
    unsigned Flag;
    int Code;
    const char* Text;
    QMessageBox::ButtonRole Role;
};

// AddResultButton() looks entries up by Code, and the check box message walks them by Flag in this
// order. A code without an entry here cannot become a button.
constexpr ButtonInfo buttonInfos[] = {
    {MbYes, MrYes, "&Yes", QMessageBox::YesRole},
    {MbNo, MrNo, "&No", QMessageBox::NoRole},
    {MbOk, MrOk, "OK", QMessageBox::AcceptRole},
    {MbCancel, MrCancel, "Cancel", QMessageBox::RejectRole},
    {MbAbort, MrAbort, "&Abort", QMessageBox::RejectRole},
    {MbRetry, MrRetry, "&Retry", QMessageBox::AcceptRole},
    {MbIgnore, MrIgnore, "&Ignore", QMessageBox::AcceptRole},
};

// Name of the dynamic property holding a button's result code. Reading it from a button without
// one gives 0.
const char* const resultProperty = "kestrinResult";

struct KindInfo
{
    QMessageBox::Icon Icon;
    const char* Caption;
    std::vector<int> Buttons;
};

KindInfo InfoOfKind(int kind)
{
    switch (kind) {
    case MkConfirm:
        return {QMessageBox::Question, "Confirm", {MrYes, MrNo}};
    case MkWarning:
        return {QMessageBox::Warning, "Warning", {MrOk}};
    case MkError:
        return {QMessageBox::Critical, "Error", {MrOk}};
    case MkConfirmCancel:
        return {QMessageBox::Question, "Confirm", {MrYes, MrNo, MrCancel}};
    case MkWarningQuestion:
        return {QMessageBox::Warning, "Warning", {MrYes, MrNo}};
    case MkInformation:
    default:
        return {QMessageBox::Information, "Information", {MrOk}};
    }
}

// The button lists stay empty because the message's own flags choose the buttons; only the icon
// and the fallback caption are used.
KindInfo InfoOfType(DialogType type)
{
    switch (type) {
    case DialogType::Warning:
        return {QMessageBox::Warning, "Warning", {}};
    case DialogType::Error:
        return {QMessageBox::Critical, "Error", {}};
    case DialogType::Information:
        return {QMessageBox::Information, "Information", {}};
    case DialogType::Confirmation:
        return {QMessageBox::Question, "Confirm", {}};
    case DialogType::Custom:
    default:
        return {QMessageBox::NoIcon, "", {}};
    }
}

// Twice the border height plus the caption height of the form's frame.
int FrameOffset(const QWidget* form)
{
    // With a frame at (100, 100) and the inner area at (104, 130), border is 4 and caption is 130
    // - 100 - 4 = 26, so the result is 34. The border width is taken from the left side only.
    const QRect frame = form->frameGeometry();
    const QRect inner = form->geometry();
    const int border = inner.left() - frame.left();
    const int caption = inner.top() - frame.top() - border;
    if (border > 0 || caption > 0)
        return 2 * border + caption;
    // Not decorated (yet, or on a platform without frames): the style's.
    const QStyle* style = form->style();
    return 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
           style->pixelMetric(QStyle::PM_TitleBarHeight);
}

QSize DialogSize(QWidget& dialog)
{
    // Style and layout are normally settled when a widget is shown. Both are forced here so that
    // the size hint of a dialog not yet shown reflects its text and buttons.
    dialog.ensurePolished();
    if (QLayout* layout = dialog.layout())
        layout->activate();
    const QSize hint = dialog.sizeHint();
    return hint.isValid() ? hint : QSize(260, 160);
}

} // namespace

MessageDialog::MessageDialog(QWidget* parent) : QMessageBox(parent)
{
    // Texts come from the database and from language files: never markup.
    setTextFormat(Qt::PlainText);
}

// Returns null and adds nothing when the code has no table entry. The dialog owns the button.
QPushButton* MessageDialog::AddResultButton(int code)
{
    for (const auto& info : buttonInfos) {
        if (info.Code != code)
            continue;
        QPushButton* button = addButton(QString::fromUtf8(info.Text), info.Role);
        button->setProperty(resultProperty, code);
        return button;
    }
    return nullptr;
}

QPushButton* MessageDialog::ResultButton(int code) const
{
    for (QAbstractButton* button : buttons())
        if (button->property(resultProperty).toInt() == code)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

// When no button has the code, the push buttons all lose their default state and the focus is not
// set.
void MessageDialog::SetDefaultResult(int code)
{
    QPushButton* chosen = ResultButton(code);
    for (QAbstractButton* button : buttons())
        if (auto* push = qobject_cast<QPushButton*>(button); push && push != chosen)
            push->setDefault(false);
    if (chosen) {
        setDefaultButton(chosen);
        chosen->setFocus();
    }
}

// Looks only at buttons already added. Without Cancel, No or OK, for instance with Abort and Retry
// alone, no Escape button is set here.
void MessageDialog::ChooseEscapeButton()
{
    for (int code : {MrCancel, MrNo, MrOk}) {
        if (QPushButton* button = ResultButton(code)) {
            setEscapeButton(button);
            return;
        }
    }
}

// In a box with OK alone, Escape presses OK and gives MrOk, while the close box gives MrCancel.
int MessageDialog::ResultCode() const
{
    // The flag is not reset anywhere, so a dialog object is good for one exec().
    if (closedWithoutButton_ || !clickedButton())
        return MrCancel;
    const int code = clickedButton()->property(resultProperty).toInt();
    switch (code) {
    case MrOk:
    case MrAbort:
    case MrRetry:
    case MrIgnore:
    case MrYes:
    case MrNo:
        return code;
    // Covers MrCancel itself as well as a button that carries no known code.
    default:
        return MrCancel;
    }
}

void MessageDialog::closeEvent(QCloseEvent* event)
{
    // QMessageBox would treat the close box as its Escape button (or refuse
    // to close without one); a close is "no button" here.
    closedWithoutButton_ = true;
    // Calls the QDialog handler directly, passing over the one in QMessageBox.
    QDialog::closeEvent(event);
}

std::unique_ptr<MessageDialog> CreateMessageDialog(const QString& text, int kind, QWidget* parent)
{
    const KindInfo info = InfoOfKind(kind);
    auto dialog = std::make_unique<MessageDialog>(parent);
    dialog->setIcon(info.Icon);
    dialog->setWindowTitle(QString::fromUtf8(info.Caption));
    dialog->setText(text);
    for (int code : info.Buttons)
        dialog->AddResultButton(code);
    // The kinds without an OK button all have Yes, so one of the two is found.
    dialog->SetDefaultResult(dialog->ResultButton(MrOk) ? MrOk : MrYes);
    dialog->ChooseEscapeButton();
    return dialog;
}

// Gathers the sizes of a sample dialog, the form and the screen, and leaves the rule itself to
// CalcDialogPosition(). Without a form, the primary screen stands in for it and the frame offset
// is 0.
void CalcMessageDialogPos(const QString& text, const QWidget* form, int& left, int& top)
{
    DialogGeometry g;
    {
        // Measured on a confirmation with OK and Cancel, whatever is shown.
        MessageDialog measure;
        measure.setIcon(QMessageBox::Question);
        measure.setText(text);
        measure.AddResultButton(MrOk);
        measure.AddResultButton(MrCancel);
        const QSize size = DialogSize(measure);
        g.DialogWidth = size.width();
        g.DialogHeight = size.height();
    }
    const QScreen* screen = form ? form->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    // The rule works in coordinates of the form's own screen.
    const QRect frame = form ? form->frameGeometry() : screenRect;
    // On a screen that starts at x 1920, a form at 2020 enters the rule as 100. A result of 300 is
    // turned back into 2220 below.
    g.FormLeft = frame.left() - screenRect.left();
    g.FormTop = frame.top() - screenRect.top();
    g.FormWidth = frame.width();
    g.FormHeight = frame.height();
    g.ScreenWidth = screenRect.width();
    g.ScreenHeight = screenRect.height();
    g.FrameOffset = form ? FrameOffset(form) : 0;
    const DialogPosition pos = CalcDialogPosition(g);
    left = pos.Left + screenRect.left();
    top = pos.Top + screenRect.top();
}

void PlaceMessageDialog(QWidget& dialog, const QString& text, const QWidget* form)
{
    int left = 0;
    int top = 0;
    CalcMessageDialogPos(text, form, left, top);
    const QScreen* screen = form ? form->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();
    const QSize size = DialogSize(dialog);
    const QRect frame = form ? form->frameGeometry() : screenRect;
    // Compared with the screen's own edge and not with 0, since a screen left of the primary one
    // has negative coordinates. The fallback centres with the real dialog's size, not that of the
    // sample, and each direction is decided separately.
    if (left < screenRect.left())
        left = frame.center().x() - size.width() / 2;
    if (top < screenRect.top())
        top = frame.center().y() - size.height() / 2;
    dialog.move(left, top);
}

QtMessageSink::QtMessageSink(QWidget* mainWindow)
    : InformationSound([] { QApplication::beep(); }), mainWindow_(mainWindow)
{
}

// The pointer turns null when the main window is destroyed, and the active window then takes over.
// The result can still be null if no window is active.
QWidget* QtMessageSink::Owner() const
{
    if (mainWindow_)
        return mainWindow_;
    return QApplication::activeWindow();
}

int QtMessageSink::ShowMessageBox(std::string_view text, int kind)
{
    // A string_view need not end in a zero byte, so the length is passed along.
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QWidget* owner = Owner();
    const auto dialog = CreateMessageDialog(qtext, kind, owner);
    PlaceMessageDialog(*dialog, qtext, owner);
    // Sounded before exec(), which blocks until the box is closed. An empty function is allowed
    // and means silence.
    if (kind == MkError && InformationSound)
        InformationSound();
    dialog->exec();
    return dialog->ResultCode();
}

int QtMessageSink::ShowMessageWithCheckBox(const CheckBoxMessage& message, bool& checked)
{
    const KindInfo info = InfoOfType(message.Type);
    QWidget* owner = Owner();
    MessageDialog dialog(owner);
    dialog.setIcon(info.Icon);
    dialog.setWindowTitle(QString::fromStdString(message.Caption.empty() ? std::string(info.Caption)
                                                                         : message.Caption));
    dialog.setText(QString::fromStdString(message.Text));
    // Buttons is a bit mask: MbYes and MbNo together add Yes and then No. Bits without a table
    // entry are ignored.
    for (const auto& button : buttonInfos)
        if (message.Buttons & button.Flag)
            dialog.AddResultButton(button.Code);
    // A message with no usable flag would otherwise offer nothing to press.
    if (dialog.buttons().isEmpty())
        dialog.AddResultButton(MrOk);
    dialog.ChooseEscapeButton();

    auto* checkBox = new QCheckBox(QString::fromStdString(message.CheckCaption), &dialog);
    checkBox->setChecked(checked);
    checkBox->setToolTip(QString::fromStdString(message.Hint));
    // A long hint needs time to be read.
    if (CharCount(message.Hint) > 150)
        checkBox->setToolTipDuration(10000);
    // Added before the size is measured below, so that the centring allows for its height.
    dialog.setCheckBox(checkBox);
    dialog.SetDefaultResult(message.DefaultResult);

    if (owner) {
        const QSize size = DialogSize(dialog);
        dialog.move(owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    dialog.exec();
    // Written back however the box was closed, so a cancelled message can change the caller's
    // value too.
    checked = checkBox->isChecked();
    return dialog.ResultCode();
}

int QtMessageSink::ShowMessageWithButtons(const ButtonsMessage& message)
{
    QWidget* owner = Owner();
    MessageDialog dialog(owner);
    dialog.setIcon(QMessageBox::Question);
    dialog.setWindowTitle(QString::fromStdString(message.Caption));
    dialog.setText(QString::fromStdString(message.Text));
    const std::pair<int, const std::string*> buttons[] = {{MrYes, &message.YesCaption},
                                                          {MrNo, &message.NoCaption},
                                                          {MrCancel, &message.CancelCaption}};
    // The pointer is used unchecked, which holds as long as these three codes stay in the button
    // table. The caller's caption replaces the table's text.
    for (const auto& [code, caption] : buttons)
        dialog.AddResultButton(code)->setText(QString::fromStdString(*caption));
    dialog.ChooseEscapeButton();
    // The first button in the tab order is the one that has the focus.
    QPushButton* first = dialog.ResultButton(message.FirstResult);
    if (first) {
        // Chains the others behind the first in their fixed order: with MrNo first, the order
        // becomes No, Yes, Cancel. An unknown FirstResult leaves the tab order as it was.
        QWidget* previous = first;
        for (const auto& [code, caption] : buttons) {
            QPushButton* button = dialog.ResultButton(code);
            if (button == first)
                continue;
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
    dialog.SetDefaultResult(message.FirstResult);
    if (owner) {
        const QSize size = DialogSize(dialog);
        dialog.move(owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    dialog.exec();
    return dialog.ResultCode();
}

} // namespace kestrin
