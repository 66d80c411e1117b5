#include "dialogs/ui/autotext_hook.h"

#include "dialogs/autotext.h"
#include "dialogs/ui/string_dlg.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>
#include <utility>

namespace kestrin {

namespace {

struct Installed
{
    const AutotextList* List = nullptr;
    std::function<void()> OpenPage;
};

Installed& Service()
{
    static Installed service;
    return service;
}

bool IsExactly(const QObject* object, const QMetaObject& kind)
{
    return object->metaObject() == &kind;
}

// Characters (code points) in the first offset UTF-16 units of text.
int CharsBefore(QStringView text, qsizetype offset)
{
    int count = 0;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

// The UTF-16 offset of the character with that index.
qsizetype OffsetOfChar(QStringView text, int chars)
{
    qsizetype i = 0;
    for (int n = 0; n < chars && i < text.size(); ++n) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return i;
}

// The expansion of a line of text at a UTF-16 position, in UTF-16 units.
struct LineExpansion
{
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Replacement;
};

std::optional<LineExpansion> ExpandLine(const AutotextList& list, const QString& line,
                                        qsizetype position)
{
    const auto found = FindAutotextExpansion(list, line.toStdString(), CharsBefore(line, position));
    if (!found)
        return std::nullopt;
    const qsizetype start = OffsetOfChar(line, found->Start);
    // The word is ASCII letters and digits: one unit per character.
    return LineExpansion{start, found->Length, QString::fromStdString(found->Replacement)};
}

void ExpandLineEdit(const AutotextList& list, QLineEdit& edit)
{
    const qsizetype position =
        edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const auto expansion = ExpandLine(list, edit.text(), position);
    if (!expansion)
        return;
    edit.setSelection(static_cast<int>(expansion->Start), static_cast<int>(expansion->Length));
    edit.insert(expansion->Replacement);
}

// A multi-line field: no word spans a line break, so only the caret's
// paragraph is looked at, whatever the size of the whole text.
template <class Edit> void ExpandTextEdit(const AutotextList& list, Edit& edit)
{
    QTextCursor cursor = edit.textCursor();
    const int selectionStart = cursor.selectionStart();
    const QTextBlock block = edit.document()->findBlock(selectionStart);
    if (!block.isValid())
        return;
    const auto expansion = ExpandLine(list, block.text(), selectionStart - block.position());
    if (!expansion)
        return;
    const int start = block.position() + static_cast<int>(expansion->Start);
    cursor.setPosition(start);
    cursor.setPosition(start + static_cast<int>(expansion->Length), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.insertPlainText(expansion->Replacement);
}

void Expand(const AutotextList& list, QWidget& field)
{
    if (IsExactly(&field, QLineEdit::staticMetaObject)) {
        ExpandLineEdit(list, static_cast<QLineEdit&>(field));
    } else if (IsExactly(&field, QComboBox::staticMetaObject)) {
        QLineEdit* edit = static_cast<QComboBox&>(field).lineEdit();
        if (edit != nullptr)
            ExpandLineEdit(list, *edit);
    } else if (IsExactly(&field, QPlainTextEdit::staticMetaObject)) {
        ExpandTextEdit(list, static_cast<QPlainTextEdit&>(field));
    } else if (IsExactly(&field, QTextEdit::staticMetaObject)) {
        ExpandTextEdit(list, static_cast<QTextEdit&>(field));
    }
}

// The text prompt is itself opened from the Preferences in some modes; it
// says through its Tag whether Ctrl+F3 may open them over it.
bool MayOpenPreferencesFrom(const QWidget& field)
{
    const auto* prompt = qobject_cast<const TStringDlg*>(field.window());
    if (prompt == nullptr || !IsExactly(&field, QLineEdit::staticMetaObject))
        return true;
    return prompt->Tag() != 0;
}

constexpr const char* FilterName = "AutotextFilter";

class AutotextFilter final : public QObject
{
  public:
    explicit AutotextFilter(QObject* field) : QObject(field) { setObjectName(FilterName); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
            AutotextKeyDown(static_cast<QWidget*>(watched), static_cast<QKeyEvent&>(*event));
        return false;
    }
};

} // namespace

void InstallAutotexts(const AutotextList* list, std::function<void()> openAutotextsPage)
{
    Service() = {list, std::move(openAutotextsPage)};
}

void UninstallAutotexts(const AutotextList* list)
{
    if (Service().List == list)
        Service() = {};
}

void AutotextKeyDown(QWidget* field, const QKeyEvent& event)
{
    const Installed& service = Service();
    if (field == nullptr || service.List == nullptr || event.key() != Qt::Key_F3)
        return;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        Expand(*service.List, *field);
    } else if ((modifiers & Qt::ControlModifier) != 0) {
        if (MayOpenPreferencesFrom(*field) && service.OpenPage) {
            // A copy: the page may be shown again from a field of its own.
            const std::function<void()> open = service.OpenPage;
            open();
        }
    }
}

void EnableAutotext(QWidget* field)
{
    if (field == nullptr)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(field->parentWidget());
        combo != nullptr && combo->lineEdit() == field)
        field = combo;
    if (field->findChild<QObject*>(QLatin1String(FilterName), Qt::FindDirectChildrenOnly) !=
        nullptr)
        return;
    field->installEventFilter(new AutotextFilter(field));
}

} // namespace kestrin
