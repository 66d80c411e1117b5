#pragma once

// A MessageSink for tests: records every box and answers from a script.

#include "model/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace kestrin {

class ScriptedMessages final : public MessageSink
{
  public:
    struct Shown
    {
        std::string Text;
        int Kind = 0;             // 0 for a check-box question
        CheckBoxMessage Question; // filled for a check-box question
        ButtonsMessage Buttons;   // filled for a question with relabelled buttons
    };

    ScriptedMessages() = default;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The next boxes answer these codes in turn; once they are used up every
    // box answers DefaultAnswer (by default the box's Escape button).
    void Answer(int result) { answers_.push_back(result); }
    // The next check-box question also leaves its check box in this state.
    void AnswerCheckBox(int result, bool checked);
    int DefaultAnswer = -1; // -1: Escape (Cancel, else No, else OK)

    const std::vector<Shown>& Messages() const { return shown_; }
    // The text of the last box, or "" when none was shown.
    std::string LastText() const { return shown_.empty() ? std::string() : shown_.back().Text; }
    void Clear() { shown_.clear(); }

    int ShowMessageBox(std::string_view text, int kind) override;
    int ShowMessageWithCheckBox(const CheckBoxMessage& message, bool& checked) override;
    // Kind -1 among Messages().
    int ShowMessageWithButtons(const ButtonsMessage& message) override;

    // The code Escape gives for a box of the kind.
    static int EscapeResult(int kind);

  private:
    int NextAnswer(int escapeResult);

    std::deque<int> answers_;
    std::deque<bool> checkStates_;
    std::vector<Shown> shown_;
};

} // namespace kestrin
