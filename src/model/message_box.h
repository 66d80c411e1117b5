#pragma once

// Message boxes as the engine sees them. The engine never shows a window: it
// hands the text and the kind of box to the program's MessageSink, which the
// windows implement with real dialogs and tests implement with a script.

#include <string>
#include <string_view>

namespace kestrin {

// Kinds of ShowMessageBox.
enum MessageKind : int {
    MkConfirm = 1,         // Confirm: Yes, No
    MkWarning = 2,         // Warning: OK
    MkInformation = 3,     // Information: OK
    MkError = 4,           // Error: OK, after the information sound
    MkConfirmCancel = 5,   // Confirm: Yes, No, Cancel
    MkWarningQuestion = 6, // Warning: Yes, No
};

// Modal-result codes returned by the boxes.
enum ModalResult : int {
    MrNone = 0,
    MrOk = 1,
    MrCancel = 2,
    MrAbort = 3,
    MrRetry = 4,
    MrIgnore = 5,
    MrYes = 6,
    MrNo = 7,
};

// Dialog types of ShowMessageWithCheckBox (icon and standard caption).
enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Button set of ShowMessageWithCheckBox.
enum MessageButton : unsigned {
    MbYes = 0x01,
    MbNo = 0x02,
    MbOk = 0x04,
    MbCancel = 0x08,
    MbAbort = 0x10,
    MbRetry = 0x20,
    MbIgnore = 0x40,
};

// The question with a check box under its text.
struct CheckBoxMessage
{
    std::string Text;
    std::string Caption; // empty: the dialog type's standard caption
    DialogType Type = DialogType::Confirmation;
    unsigned Buttons = MbYes | MbNo;
    std::string CheckCaption;
    std::string Hint;
    int DefaultResult = MrYes;
};

// A question whose Yes, No and Cancel buttons carry other captions.
struct ButtonsMessage
{
    std::string Text;
    std::string Caption;
    std::string YesCaption;
    std::string NoCaption;
    std::string CancelCaption;
    // The button that comes first in the tab order and has the focus.
    int FirstResult = MrCancel;
};

class MessageSink
{
  public:
    virtual ~MessageSink() = default;

    // Shows text as a modal box of kind 1 to 6 and returns the button pressed:
    // 1, 3, 4, 5, 6 or 7; anything else (closed without a button) is 2.
    virtual int ShowMessageBox(std::string_view text, int kind) = 0;

    // Shows the question; checked is the check box's state in and out.
    // Returns the modal result, or 0 when no dialog could be shown (checked
    // is then left unchanged).
    virtual int ShowMessageWithCheckBox(const CheckBoxMessage& message, bool& checked) = 0;

    // Shows the question with its three buttons, centred on the main window.
    // Returns MrYes, MrNo or MrCancel; 2 (MrCancel) when closed without one.
    virtual int ShowMessageWithButtons(const ButtonsMessage& message) = 0;
};

// Writes each text to standard error and answers 2, as if the box were
// closed without a button; keeps no state.
MessageSink& StandardErrorMessages();

// The fixed, untranslated text of an internal failure report: type 1 a failed
// allocation, type 2 a failed list operation, any other a general error.
std::string ModuleErrorText(std::string_view moduleName, int errorCode, int errorType);

// Shows ModuleErrorText as an error box (kind 4) and returns its result. The
// caller abandons the operation afterwards.
int ReportModuleError(MessageSink& messages, std::string_view moduleName, int errorCode,
                      int errorType);

// Placement of a message dialog over a window, in screen pixels.
struct DialogGeometry
{
    int FormLeft = 0, FormTop = 0, FormWidth = 0, FormHeight = 0;
    int DialogWidth = 260, DialogHeight = 160;
    int ScreenWidth = 0, ScreenHeight = 0;
    // Twice the border height plus the caption height of a window.
    int FrameOffset = 0;
};

struct DialogPosition
{
    int Left = 0;
    int Top = 0;
};

// Centred over the form when the form is larger than the dialog, otherwise at
// the form's corner plus the frame offset; centred on the screen in a
// direction where it would run past the screen's edge. The result may be
// negative when the dialog is larger than the screen.
DialogPosition CalcDialogPosition(const DialogGeometry& geometry);

} // namespace kestrin
