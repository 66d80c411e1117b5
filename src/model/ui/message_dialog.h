#pragma once

// Message boxes on QMessageBox: the program's MessageSink for the windows.

#include "model/message_box.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace kestrin {

// A QMessageBox that tells a close through the window's close box apart from
// its Escape button, and maps its buttons to modal-result codes.
class MessageDialog : public QMessageBox
{
    Q_OBJECT
  public:
    explicit MessageDialog(QWidget* parent = nullptr);

    // Adds a button that returns code (MrOk, MrYes ...).
    QPushButton* AddResultButton(int code);
    QPushButton* ResultButton(int code) const;
    // Makes the button of code the default and focused one, others not.
    void SetDefaultResult(int code);
    // Escape presses Cancel when present, otherwise No, otherwise OK.
    void ChooseEscapeButton();

    // After exec(): the code of the pressed button, 2 when the box was closed
    // without one.
    int ResultCode() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool closedWithoutButton_ = false;
};

// A message dialog of a ShowMessageBox kind (1 to 6); any other kind gives an
// information box with OK. The text is shown as plain text.
std::unique_ptr<MessageDialog> CreateMessageDialog(const QString& text, int kind, QWidget* parent);

// Where a message dialog showing text goes over form: centred over it, kept
// on the form's screen. Coordinates may be negative when the dialog is larger
// than the screen.
void CalcMessageDialogPos(const QString& text, const QWidget* form, int& left, int& top);

// Moves dialog to the position CalcMessageDialogPos gives over form. A
// negative coordinate is not applied: the dialog stays centred over the form
// in that direction.
void PlaceMessageDialog(QWidget& dialog, const QString& text, const QWidget* form);

class QtMessageSink final : public MessageSink
{
  public:
    // mainWindow: the window boxes are placed over; null places them over
    // the active window.
    explicit QtMessageSink(QWidget* mainWindow = nullptr);

    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    int ShowMessageBox(std::string_view text, int kind) override;
    int ShowMessageWithCheckBox(const CheckBoxMessage& message, bool& checked) override;
    int ShowMessageWithButtons(const ButtonsMessage& message) override;

    // Plays the information sound before an error box; tests replace it.
    std::function<void()> InformationSound;

  private:
    QWidget* Owner() const;

    QPointer<QWidget> mainWindow_;
};

} // namespace kestrin
