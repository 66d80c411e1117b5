/*
 * Finds the word at an edit control's caret that reads as a link, and opens either the selected
 * text or that word. A call first sorts the control into a kind, then takes a snapshot of its
 * text, caret and selection, which the later steps read instead of the widget. The word search
 * counts in code points while Qt counts in UTF-16 units, so offsets are converted on the way in
 * and again on the way back.
 */
#include "model/ui/link_at_caret.h"

#include "model/file_utils.h"
#include "model/opener.h"
#include "text/str_utils.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <string>

namespace kestrin {

namespace {

enum class EditKind { None, Line, Text, PlainText };

// Exactly the plain edit classes: controls derived from them (browsers,
// combo box editors) handle links their own way.
EditKind KindOf(const QWidget* control)
{
    if (!control)
        return EditKind::None;
    // className() names the control's own class, where a qobject_cast would accept derived classes
    // too. The static casts further down rely on this answer.
    const QByteArray name = control->metaObject()->className();
    if (name == "QLineEdit")
        return EditKind::Line;
    if (name == "QTextEdit")
        return EditKind::Text;
    if (name == "QPlainTextEdit")
        return EditKind::PlainText;
    return EditKind::None;
}

struct EditState
{
    QString Text;
    int Caret = 0;
    QString Selection;
};

EditState StateOf(const QWidget* control, EditKind kind)
{
    EditState state;
    QTextCursor cursor;
    switch (kind) {
    case EditKind::Line: {
        const auto* edit = static_cast<const QLineEdit*>(control);
        state.Text = edit->text();
        state.Caret = edit->cursorPosition();
        state.Selection = edit->selectedText();
        return state;
    }
    case EditKind::Text:
        state.Text = static_cast<const QTextEdit*>(control)->toPlainText();
        cursor = static_cast<const QTextEdit*>(control)->textCursor();
        break;
    case EditKind::PlainText:
        state.Text = static_cast<const QPlainTextEdit*>(control)->toPlainText();
        cursor = static_cast<const QPlainTextEdit*>(control)->textCursor();
        break;
    case EditKind::None:
        return state;
    }
    state.Caret = cursor.position();
    // Paragraph separators of a selection read as line feeds.
    state.Selection = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return state;
}

// Character (code point) offsets of the engine <-> UTF-16 offsets of Qt.
int CodePointsBefore(const QString& text, int utf16Offset)
{
    // A surrogate pair counts once: with a pair at offsets 1 and 2, UTF-16 offset 3 gives 2.
    return static_cast<int>(text.left(utf16Offset).toUcs4().size());
}

int Utf16Offset(const QString& text, int codePoints)
{
    int offset = 0;
    // The way back: 2 code points over that same text step 1 unit and then 2, giving 3. The size
    // checks stop at the end of the text and count a high surrogate in last place as one unit.
    for (int i = 0; i < codePoints && offset < text.size(); ++i)
        offset += (text.at(offset).isHighSurrogate() && offset + 1 < text.size()) ? 2 : 1;
    return offset;
}

void Select(QWidget* control, EditKind kind, int start, int length)
{
    if (kind == EditKind::Line) {
        static_cast<QLineEdit*>(control)->setSelection(start, length);
        return;
    }
    const auto select = [&](auto* edit) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(start);
        // KeepAnchor holds the other end at start; a plain setPosition would move both ends and
        // select nothing.
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    };
    if (kind == EditKind::Text)
        select(static_cast<QTextEdit*>(control));
    else if (kind == EditKind::PlainText)
        select(static_cast<QPlainTextEdit*>(control));
}

} // namespace

int GetLinkAtCaret(const QWidget* control, QString& link)
{
    const EditKind kind = KindOf(control);
    if (kind == EditKind::None)
        return -1;
    const EditState state = StateOf(control, kind);
    std::string word;
    const int start =
        GetLinkAtCaret(state.Text.toStdString(), CodePointsBefore(state.Text, state.Caret), word);
    if (start < 0)
        return -1;
    // Written only on success, so the caller's string is unchanged when -1 is returned.
    link = QString::fromStdString(word);
    return Utf16Offset(state.Text, start);
}

void OpenLinkAtCaret(QWidget* control, Opener& opener)
{
    const EditKind kind = KindOf(control);
    if (kind == EditKind::None)
        return;
    const EditState state = StateOf(control, kind);
    QString link = state.Selection.trimmed();
    if (link.isEmpty()) {
        const int start = GetLinkAtCaret(control, link);
        // Both numbers are UTF-16 units here: start was converted back and QString::size() counts
        // them already.
        if (start >= 0)
            Select(control, kind, start, static_cast<int>(link.size()));
    }
    if (!link.isEmpty())
        OpenLink(link.toStdString(), opener);
}

} // namespace kestrin
