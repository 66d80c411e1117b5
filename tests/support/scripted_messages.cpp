/*
 * Replays queued codes as the answers to message boxes and records each box that was asked for.
 * The three Show methods draw on one answer queue, so a test queues codes in the order its boxes
 * will appear. Check-box states wait in a second queue, which only the check-box question takes
 * from.
 */
#include "support/scripted_messages.h"

namespace kestrin {

void ScriptedMessages::AnswerCheckBox(int result, bool checked)
{
    answers_.push_back(result);
    checkStates_.push_back(checked);
}

int ScriptedMessages::EscapeResult(int kind)
{
    switch (kind) {
    case MkConfirm:
    case MkWarningQuestion:
        return MrNo;
    case MkConfirmCancel:
        return MrCancel;
    default:
        return MrOk;
    }
}

// A queued code comes first, then DefaultAnswer, and escapeResult counts only while DefaultAnswer
// is -1.
int ScriptedMessages::NextAnswer(int escapeResult)
{
    if (answers_.empty())
        return DefaultAnswer == -1 ? escapeResult : DefaultAnswer;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

int ScriptedMessages::ShowMessageBox(std::string_view text, int kind)
{
    shown_.push_back({std::string(text), kind, {}, {}});
    const int answer = NextAnswer(EscapeResult(kind));
    // A real box only gives these codes; anything else is "closed".
    switch (answer) {
    case MrOk:
    case MrAbort:
    case MrRetry:
    case MrIgnore:
    case MrYes:
    case MrNo:
        return answer;
    default:
        return MrCancel;
    }
}

int ScriptedMessages::ShowMessageWithCheckBox(const CheckBoxMessage& message, bool& checked)
{
    shown_.push_back({message.Text, 0, message, {}});
    int escape = MrOk;
    if (message.Buttons & MbCancel)
        escape = MrCancel;
    else if (message.Buttons & MbNo)
        escape = MrNo;
    const int answer = NextAnswer(escape);
    // Without a queued state, checked keeps the caller's value.
    if (!checkStates_.empty()) {
        checked = checkStates_.front();
        checkStates_.pop_front();
    }
    return answer;
}

int ScriptedMessages::ShowMessageWithButtons(const ButtonsMessage& message)
{
    shown_.push_back({message.Text, -1, {}, message});
    const int answer = NextAnswer(MrCancel);
    // Codes other than Yes and No count as closing the box: a queued MrOk returns MrCancel.
    return answer == MrYes || answer == MrNo ? answer : MrCancel;
}

} // namespace kestrin
