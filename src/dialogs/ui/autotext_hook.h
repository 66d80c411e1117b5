#pragma once

// The autotext key service of every text field: F3 replaces the word at the
// caret by the autotext of that shortcut, Ctrl+F3 opens the Preferences on
// their Autotexts page. The Preferences dialog owns the list and installs it
// here while it exists; before that, and after, the keys do nothing.
//
// Only plain QLineEdit, QComboBox (its line edit), QPlainTextEdit and QTextEdit
// fields expand: a field of a class derived from them does not (such fields
// have keys of their own). The key always goes on to the field afterwards.

#include <functional>

class QKeyEvent;
class QWidget;

namespace kestrin {

class AutotextList;

// list: the autotexts F3 looks up (null: none). openAutotextsPage: what
// Ctrl+F3 does.
void InstallAutotexts(const AutotextList* list, std::function<void()> openAutotextsPage);
// Removes the installation of that list (a later one stays).
void UninstallAutotexts(const AutotextList* list);

// What a field's key-down does with autotexts; any key other than F3 and
// Ctrl+F3 is ignored.
void AutotextKeyDown(QWidget* field, const QKeyEvent& event);

// Makes the field call AutotextKeyDown on each key press. A line edit of a
// combo box is hooked through its combo box, which receives the keys. Safe
// to call more than once.
void EnableAutotext(QWidget* field);

} // namespace kestrin
