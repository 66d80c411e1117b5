/*
 * Supplies the number prompt's layout for a mode and turns the typed text into a number, with 0
 * standing for every entry it cannot use.
 */
#include "dialogs/number_dlg_logic.h"

#include <limits>

namespace kestrin {

NumberDlgLayout NumberDlgModeLayout(int mode)
{
    NumberDlgLayout layout;
    // Set before the switch as the shared hint; the generations mode replaces it.
    layout.EditHintKey = "CAP_NUMREQ_SPECIFIC";
    switch (mode) {
    case NumberPersonId:
        layout.CaptionKey = "CAP_NUMREQ_PERSON";
        layout.LabelKey = "CAP_NUMREQ_PID";
        break;
    case NumberFamilyId:
        layout.CaptionKey = "CAP_NUMREQ_FAMILY";
        layout.LabelKey = "CAP_NUMREQ_FID";
        break;
    case NumberGenerations:
        layout.CaptionKey = "CAP_NUMREQ_REPGENS";
        layout.LabelKey = "CAP_NUMREQ_GENS";
        layout.EditHintKey = "CAP_NUMREQ_MAXGENS";
        layout.EditLeft = 111;
        layout.EditWidth = 70;
        layout.LabelWidth = 102;
        layout.WindowHeight = 136;
        layout.TipShown = true;
        layout.TipKey = "CAP_NUMREQ_EMPTY";
        break;
    default:
        layout.CaptionKey = "CAP_NUMREQ_ID";
        layout.LabelKey = "CAP_NUMREQ_GENERICID";
        break;
    }
    return layout;
}

int ReadNumberEntry(std::string_view text)
{
    if (text.empty())
        return 0;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the wider value cannot overflow however long the text is.
        // 2147483647 is accepted, while 2147483648 gives 0 at its tenth digit.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}

} // namespace kestrin
