#pragma once

// The text prompt: its caption and prompt for each mode, and whether the
// autotext shortcut may open the Preferences from it.

#include <string_view>

namespace kestrin {

enum StringDlgMode : int {
    StringSchemeName = 1,      // "Save As..." of the report colour schemes
    StringReportName = 2,      // "Save As..." of the custom report definitions
    StringUserFact = 3,        // a user-defined fact type
    StringApplicationName = 4, // display name of a Tools menu program
    StringSurnameException = 5,
};

// Keys of the message table.
struct StringDlgTexts
{
    std::string_view CaptionKey;
    std::string_view PromptKey;
    // 1 when Ctrl+F3 may open the Preferences on their Autotexts page; 0 in
    // the modes that are themselves opened from the Preferences.
    int Tag = 0;
};

StringDlgTexts StringDlgModeTexts(int mode);

} // namespace kestrin
