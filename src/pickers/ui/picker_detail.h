#pragma once

// The summary pane under a pick list: shows an RTF summary read-only, with
// the background of the detail panes and the caret at the start. Until the
// report framework's RTF reader is there, a small reader of the subset the
// summaries use fills the pane (groups, \b, \ul, \cfN with the colour table,
// \line, \par, \tab, \'XX, \uN and the escaped \ { }); the pickers call only
// this function.

#include <string_view>

class QTextEdit;

namespace kestrin {

void ShowPickerDetail(QTextEdit* pane, std::string_view rtf);
void ClearPickerDetail(QTextEdit* pane);

} // namespace kestrin
