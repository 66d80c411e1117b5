/*
 * Fills or empties a text pane and then moves the caret to the start, so that a long summary shows
 * from its top.
 */
#include "pickers/ui/picker_detail.h"

#include "richtext/ui/rtf_reader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace kestrin {

void ClearPickerDetail(QTextEdit* pane)
{
    pane->clear();
    pane->moveCursor(QTextCursor::Start);
}

void ShowPickerDetail(QTextEdit* pane, std::string_view rtf)
{
    ReadRtfIntoDocument(rtf, *pane->document());
    pane->moveCursor(QTextCursor::Start);
}

} // namespace kestrin
