/*
 * Prints messages to standard error for runs without windows, builds the text of internal failure
 * reports, and works out where a dialog goes over its form. ReportModuleError hands its text to
 * whichever sink the caller passes, so the same report can end in a window or on standard error.
 */
#include "model/message_box.h"

#include <cstdio>
#include <string>

namespace kestrin {

namespace {

// The messages of a run without windows (the default Services, tools without
// a screen).
class StdErrMessageSink final : public MessageSink
{
  public:
    int ShowMessageBox(std::string_view text, int /*kind*/) override
    {
        // The view need not end in a null character, so its length goes in as the precision, which
        // printf expects as an int.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        return MrCancel;
    }

    int ShowMessageWithCheckBox(const CheckBoxMessage& message, bool& /*checked*/) override
    {
        std::fprintf(stderr, "%s\n", message.Text.c_str());
        return MrCancel;
    }

    int ShowMessageWithButtons(const ButtonsMessage& message) override
    {
        std::fprintf(stderr, "%s\n", message.Text.c_str());
        return MrCancel;
    }
};

} // namespace

MessageSink& StandardErrorMessages()
{
    static StdErrMessageSink sink;
    return sink;
}

std::string ModuleErrorText(std::string_view moduleName, int errorCode, int errorType)
{
    // These texts stay in English on purpose: they go to the developers.
    const std::string module(moduleName);
    const std::string code = std::to_string(errorCode);
    switch (errorType) {
    case 1:
        return "Memory error -\n   Module: " + module + "\n   Error code: " + code;
    case 2:
        return "TList error -\n   Module: " + module + "\n   Error code: " + code;
    // Any other type leaves the error code out of the text.
    default:
        return "General error in module " + module;
    }
}

int ReportModuleError(MessageSink& messages, std::string_view moduleName, int errorCode,
                      int errorType)
{
    return messages.ShowMessageBox(ModuleErrorText(moduleName, errorCode, errorType), MkError);
}

DialogPosition CalcDialogPosition(const DialogGeometry& g)
{
    // Integer division truncates toward zero, as the placement rule wants.
    DialogPosition pos;
    if (g.FormWidth > g.DialogWidth)
        pos.Left = g.FormLeft + (g.FormWidth - g.DialogWidth) / 2;
    else
        pos.Left = g.FormLeft + g.FrameOffset;
    // Tested on the first placement's result. With FormLeft 100, FormWidth 800 and DialogWidth
    // 260, Left is 100 + 540 / 2 = 370; on a screen 600 wide, 370 + 260 = 630 runs over, so Left
    // becomes 340 / 2 = 170.
    if (g.ScreenWidth < pos.Left + g.DialogWidth)
        pos.Left = (g.ScreenWidth - g.DialogWidth) / 2;

    if (g.FormHeight > g.DialogHeight)
        pos.Top = g.FormTop + (g.FormHeight - g.DialogHeight) / 2;
    else
        pos.Top = g.FormTop + g.FrameOffset;
    if (g.ScreenHeight < pos.Top + g.DialogHeight)
        pos.Top = (g.ScreenHeight - g.DialogHeight) / 2;
    return pos;
}

} // namespace kestrin
