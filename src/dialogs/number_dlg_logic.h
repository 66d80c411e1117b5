#pragma once

// The number prompt: what it shows for each of its modes and how it reads
// the number typed.

#include <string>
#include <string_view>

namespace kestrin {

enum NumberDlgMode : int {
    NumberPersonId = 1,
    NumberFamilyId = 2,
    NumberGenerations = 3, // any other mode asks for a generic id
};

// Sizes are pixels at 96 dpi; texts are keys of the message table.
struct NumberDlgLayout
{
    std::string_view CaptionKey;
    std::string_view LabelKey;
    std::string_view EditHintKey;
    int EditLeft = 101;
    int EditWidth = 80;
    int LabelWidth = 92;
    int WindowHeight = 125;
    bool TipShown = false;
    std::string_view TipKey; // empty when the tip line is hidden
};

NumberDlgLayout NumberDlgModeLayout(int mode);

// The box's text as a whole number: 0 when it is empty, holds anything but
// the digits 0 to 9, or is too large for a record id (no id reaches it, so
// it finds nothing instead of wrapping round to another record).
int ReadNumberEntry(std::string_view text);

} // namespace kestrin
