#pragma once

// The rules of the windows' language-file sections: one section per window,
// keys "Window.Property" and "Window.Control.Property" with list entries as
// "Window.Control.Items[i]", "Window.ControlColumns.Items[i].Caption" and
// "Window.Control.Pages.[i].Caption". Some texts are never translated: they
// are names, numbers, data, or set by the program itself.

#include <string>
#include <string_view>

namespace kestrin {

// Texts that read as a whole number (with an optional sign, decimal or
// hexadecimal with "$" or "0x") are not translated.
bool IsWholeNumberText(std::string_view text);

// True when the entry of that key with that (encoded) value is neither
// written to a template nor applied.
bool IsUntranslatableEntry(std::string_view key, std::string_view value);

// The section of a window: its object name without the class prefix "T"
// ("TKestrinForm" -> "KestrinForm").
std::string FormSectionName(std::string_view objectName);

} // namespace kestrin
