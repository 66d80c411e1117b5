#pragma once

// Rich text in edit controls. A stored text carries the inline markup of
// text/markup.h; an edit control shows it with its formatting and gives it
// back as markup. A read-only control shows RTF fragments inside one fixed
// document whose colour table matches WrapInColour.

#include <string>
#include <string_view>

class QTextEdit;

namespace kestrin {

// The fixed document around a fragment: one font at 8 points, colours 1 to 4
// red, blue, brown and green.
std::string RichEditRtfDocument(std::string_view fragment);

// Replaces the control's content with the fragment inside the fixed document.
void ShowRtfInRichEdit(QTextEdit* control, std::string_view fragment);

// Shows a stored text for editing: <b> </b> <i> </i> <u> </u> (any case)
// become formatting and <hr> a line of 24 "="; every other mark ("<br>",
// "<p>", entities) shows as typed. Text outside the tags has no style.
void LoadMarkupIntoRichEdit(QTextEdit* control, std::string_view text);

// The control's content as a stored text: a tag wherever bold, italic or
// underline switches, tags left open closed at the end (</u>, then </i>,
// then </b>), line breaks as single line feeds.
std::string RichEditToMarkup(const QTextEdit* control);

} // namespace kestrin
