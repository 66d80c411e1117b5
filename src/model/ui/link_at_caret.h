#pragma once

// The link under the caret of an edit control, and opening it.

#include <QString>

class QWidget;

namespace kestrin {

class Opener;

// For a QLineEdit, QTextEdit or QPlainTextEdit (exactly these classes): the
// start of the word under the caret with the word in link, else -1.
int GetLinkAtCaret(const QWidget* control, QString& link);

// Opens the control's selection, or else the word under the caret (which it
// selects), when it is a web or e-mail address or a local file that cannot
// run. Other controls and other words open nothing.
void OpenLinkAtCaret(QWidget* control, Opener& opener);

} // namespace kestrin
