#pragma once

// The summary pane under a pick list: shows an RTF summary read-only through
// the windows' RTF reader, with the caret at the start.

#include <string_view>

class QTextEdit;

namespace kestrin {

void ShowPickerDetail(QTextEdit* pane, std::string_view rtf);
void ClearPickerDetail(QTextEdit* pane);

} // namespace kestrin
