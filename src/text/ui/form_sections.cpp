/*
 * Builds a list of keyed getter and setter pairs for the texts of a Qt window, then runs that list
 * against one section of a language file. Collector takes the window's own texts first and then
 * those of its named descendants, and CollectFormTexts hands the result to ProcessFormSection.
 * There the getter supplies the present text, which is either written out under its key or
 * compared with the file's value and replaced through the setter. The closures hold guarded
 * pointers, so a pair may outlive its control: it then reads as empty and ignores new text.
 */
#include "text/ui/form_sections.h"

#include "language/form_translation.h"
#include "model/ini_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace kestrin {

namespace {

constexpr const char* AssistantName = "TTranslateAssistDlg";

std::string Std(const QString& text)
{
    return text.toStdString();
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

class Collector
{
  public:
    // The key prefix comes from the same FormSectionName call that ProcessFormSection uses for the
    // section, so the two must change together.
    Collector(QWidget& window)
        : window_(window), section_(FormSectionName(Std(window.objectName())))
    {
    }

    // Moves the list out and leaves the collector empty, so it is called once, after the walk.
    std::vector<FormText> Take() { return std::move(texts_); }

    void Window()
    {
        // QPointer turns null when the widget is destroyed; a plain pointer captured here would
        // dangle.
        QPointer<QWidget> w(&window_);
        Add(
            section_ + ".Caption", true, [w] { return w ? w->windowTitle() : QString(); },
            [w](const QString& text) {
                if (w)
                    w->setWindowTitle(text);
            });
        Hint(section_, &window_);
    }

    void Object(QObject& object)
    {
        const QString name = object.objectName();
        // Without a name there is no key to file a text under. The "qt_" names belong to helper
        // children that Qt makes inside its own controls.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            return;
        // findChildren also descends into dialogs parented to this window; their controls are
        // dropped here, as they belong to another section.
        if (&object == &window_ || OwnerWindow(object) != &window_)
            return;
        // With section "Main" and a control "OkBtn" the prefix is "Main.OkBtn", and its caption
        // key becomes "Main.OkBtn.Caption".
        const std::string prefix = section_ + "." + Std(name);
        // QAction is not a QWidget, so it has to be handled before the widget cast below turns it
        // away.
        if (auto* action = qobject_cast<QAction*>(&object)) {
            ActionTexts(prefix, *action);
            return;
        }
        auto* widget = qobject_cast<QWidget*>(&object);
        if (widget == nullptr)
            return;
        // A control may take part in both steps: a combo box gets its items here and its hint from
        // Properties.
        Entries(prefix, *widget);
        Properties(prefix, *widget);
    }

  private:
    // The window an object belongs to: menus (windows of their own) and
    // actions count for the window that holds them; a dialog made with this
    // window as parent is a window of its own.
    static const QWidget* OwnerWindow(const QObject& object)
    {
        // For an action in a menu the walk passes the action and the menu, then asks the first
        // other widget for its window. An object with no such ancestor gives null and so matches
        // no window.
        for (const QObject* at = &object; at != nullptr; at = at->parent()) {
            const auto* widget = qobject_cast<const QWidget*>(at);
            if (widget != nullptr && qobject_cast<const QMenu*>(widget) == nullptr)
                return widget->window();
        }
        return nullptr;
    }

    void Add(std::string key, bool filter, std::function<QString()> get,
             std::function<void(const QString&)> set)
    {
        texts_.push_back({std::move(key), filter, std::move(get), std::move(set)});
    }

    // Binds a const text getter of a widget to a guarded pointer; W must be the class that the
    // member pointer belongs to.
    template <class W> static std::function<QString()> Getter(W* widget, QString (W::*get)() const)
    {
        QPointer<W> w(widget);
        return [w, get] { return w ? ((*w).*get)() : QString(); };
    }

    void Hint(const std::string& prefix, QWidget* widget)
    {
        // Tooltips render markup by themselves when the text looks like it, which is why the
        // setter goes through SafeMarkup.
        QPointer<QWidget> w(widget);
        Add(prefix + ".Hint", true, Getter<QWidget>(widget, &QWidget::toolTip),
            [w](const QString& text) {
                if (w)
                    w->setToolTip(SafeMarkup(text));
            });
    }

    void ActionTexts(const std::string& prefix, QAction& action)
    {
        // Actions captioned with their own name are the window's internal
        // key bindings.
        if (action.text() == action.objectName() || action.isSeparator())
            return;
        QPointer<QAction> a(&action);
        Add(
            prefix + ".Caption", true, [a] { return a ? a->text() : QString(); },
            [a](const QString& text) {
                if (a)
                    a->setText(text);
            });
        // When no tooltip was set, Qt derives one from the caption: "&Copy" gives "Copy", which
        // equals plain, so no hint entry is made. Such a tooltip goes on following the caption
        // after translation, while an explicit one would stay fixed.
        QString plain = action.text();
        plain.remove(QLatin1Char('&'));
        if (action.toolTip() != plain) {
            Add(
                prefix + ".Hint", true, [a] { return a ? a->toolTip() : QString(); },
                [a](const QString& text) {
                    if (a)
                        a->setToolTip(SafeMarkup(text));
                });
        }
    }

    void Entries(const std::string& prefix, QWidget& widget)
    {
        // Comparing meta objects matches the exact class only. A subclass such as QFontComboBox
        // gets no list entries, although the casts in Properties do accept subclasses.
        const QMetaObject* kind = widget.metaObject();
        if (kind == &QComboBox::staticMetaObject) {
            QPointer<QComboBox> box(static_cast<QComboBox*>(&widget));
            // One pair for each item present now. The captured index is checked again at every
            // use, because the list may have shrunk since.
            for (int i = 0; i < box->count(); ++i) {
                Add(
                    prefix + ".Items[" + std::to_string(i) + "]", true,
                    [box, i] { return box && i < box->count() ? box->itemText(i) : QString(); },
                    [box, i](const QString& text) {
                        if (box && i < box->count())
                            box->setItemText(i, text);
                    });
            }
        } else if (kind == &QListWidget::staticMetaObject) {
            QPointer<QListWidget> list(static_cast<QListWidget*>(&widget));
            for (int i = 0; i < list->count(); ++i) {
                // The false flag makes ProcessFormSection handle these items without asking
                // IsUntranslatableEntry.
                Add(
                    prefix + ".Items[" + std::to_string(i) + "]", false,
                    [list, i] {
                        return list && i < list->count() ? list->item(i)->text() : QString();
                    },
                    [list, i](const QString& text) {
                        if (list && i < list->count())
                            list->item(i)->setText(text);
                    });
            }
        } else if (kind == &QTreeWidget::staticMetaObject) {
            QPointer<QTreeWidget> tree(static_cast<QTreeWidget*>(&widget));
            for (int i = 0; i < tree->columnCount(); ++i) {
                Add(
                    prefix + "Columns.Items[" + std::to_string(i) + "].Caption", true,
                    [tree, i] { return tree ? tree->headerItem()->text(i) : QString(); },
                    [tree, i](const QString& text) {
                        if (tree && i < tree->columnCount())
                            tree->headerItem()->setText(i, text);
                    });
            }
        } else if (kind == &QTabWidget::staticMetaObject) {
            QPointer<QTabWidget> tabs(static_cast<QTabWidget*>(&widget));
            for (int i = 0; i < tabs->count(); ++i) {
                // This key does have a dot before the bracket, as in
                // "Main.Tabs.Pages.[0].Caption", unlike the item keys above.
                Add(
                    prefix + ".Pages.[" + std::to_string(i) + "].Caption", false,
                    [tabs, i] { return tabs && i < tabs->count() ? tabs->tabText(i) : QString(); },
                    [tabs, i](const QString& text) {
                        if (tabs && i < tabs->count())
                            tabs->setTabText(i, text);
                    });
            }
        } else if (kind == &QPlainTextEdit::staticMetaObject &&
                   static_cast<QPlainTextEdit&>(widget).isReadOnly()) {
            // Only a read-only box gets here; the content of an editable one is not collected.
            QPointer<QPlainTextEdit> memo(static_cast<QPlainTextEdit*>(&widget));
            // In a plain text document each block is one line, so block numbers serve as line
            // numbers in the keys.
            const int lines = memo->document()->blockCount();
            for (int i = 0; i < lines; ++i) {
                Add(
                    prefix + ".Lines[" + std::to_string(i) + "]", true,
                    [memo, i] {
                        return memo ? memo->document()->findBlockByNumber(i).text() : QString();
                    },
                    [memo, i](const QString& text) {
                        if (!memo || i >= memo->document()->blockCount())
                            return;
                        // The whole text is split, changed in one line and set again, so every
                        // other line keeps its present content, including translations set just
                        // before.
                        QStringList all = memo->toPlainText().split(QLatin1Char('\n'));
                        // A line break inside the translation would add a line and shift the
                        // numbers of those after it, so "A\nB" goes in as "A B".
                        all[i] = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
                        memo->setPlainText(all.join(QLatin1Char('\n')));
                    });
            }
        }
    }

    // The first matching class decides the caption. Widgets of other classes fall through to the
    // hint alone, while menus and tool buttons with a default action return before it.
    void Properties(const std::string& prefix, QWidget& widget)
    {
        if (auto* label = qobject_cast<QLabel*>(&widget)) {
            QPointer<QLabel> l(label);
            Add(prefix + ".Caption", true, Getter<QLabel>(label, &QLabel::text),
                [l](const QString& text) {
                    if (!l)
                        return;
                    // A label shows markup only where its design has some,
                    // and then only line breaks from a translation.
                    if (l->textFormat() == Qt::RichText ||
                        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
                        l->setTextFormat(Qt::RichText);
                        l->setText(SafeMarkup(text));
                    } else {
                        // Set before the text, so that a "<" in the translation is never read as
                        // markup, not even for a moment.
                        l->setTextFormat(Qt::PlainText);
                        l->setText(text);
                    }
                });
        } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            auto* tool = qobject_cast<QToolButton*>(button);
            if (tool == nullptr || tool->defaultAction() == nullptr) {
                QPointer<QAbstractButton> b(button);
                Add(prefix + ".Caption", true,
                    Getter<QAbstractButton>(button, &QAbstractButton::text),
                    [b](const QString& text) {
                        if (b)
                            b->setText(text);
                    });
            } else {
                return; // its action holds its texts
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
            QPointer<QGroupBox> g(group);
            Add(prefix + ".Caption", true, Getter<QGroupBox>(group, &QGroupBox::title),
                [g](const QString& text) {
                    if (g)
                        g->setTitle(text);
                });
        } else if (auto* menu = qobject_cast<QMenu*>(&widget)) {
            QPointer<QMenu> m(menu);
            Add(prefix + ".Caption", true, Getter<QMenu>(menu, &QMenu::title),
                [m](const QString& text) {
                    if (m)
                        m->setTitle(text);
                });
            return;
        }
        Hint(prefix, &widget);
    }

    QWidget& window_;
    std::string section_;
    std::vector<FormText> texts_;
};

} // namespace

QString SafeMarkup(const QString& text)
{
    // Tags for emphasis, paragraphs and colour only: no images, links,
    // tables or style sheets with addresses.
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    // The pattern is anchored at both ends, so one foreign attribute rejects the whole tag. The
    // characters for style leave out parentheses and slashes, hence a value with "url(...)" does
    // not match.
    static const QRegularExpression allowed(
        QStringLiteral(
            R"re(^</?(b|i|u|p|span|br)(\s+(align="(left|center|right)"|style="[#0-9a-zA-Z:;., -]*"))*\s*/?>$)re"),
        QRegularExpression::CaseInsensitiveOption);
    // Character references stay as they are.
    static const QRegularExpression reference(QStringLiteral("&amp;(#?[0-9A-Za-z]+;)"));
    // The ampersand must go first, or those of the new "&lt;" and "&gt;" would be escaped again.
    // "a & b &lt; c" becomes "a &amp; b &amp;lt; c", and the last step restores the reference: "a
    // &amp; b &lt; c".
    const auto escaped = [](QString part) {
        part.replace(QLatin1Char('&'), QLatin1String("&amp;"))
            .replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('>'), QLatin1String("&gt;"));
        return part.replace(reference, QStringLiteral("&\\1"));
    };
    // Without a "<" there is no markup to look at.
    if (!text.contains(QLatin1Char('<')))
        return text;
    QString safe;
    // End of the last tag handled. For "x<b>y" the loop escapes "x", keeps the tag and moves this
    // to 4, and the tail "y" is added after the loop.
    qsizetype at = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        safe += escaped(text.mid(at, match.capturedStart() - at));
        const QString found = match.captured();
        safe += allowed.match(found).hasMatch() ? found : escaped(found);
        at = match.capturedEnd();
    }
    safe += escaped(text.mid(at));
    // Markup shows a line break in the source as a mere blank. Texts without "<" returned earlier
    // and keep theirs.
    safe.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return safe;
}

std::vector<FormText> CollectFormTexts(QWidget& window)
{
    Collector collector(window);
    collector.Window();
    // The search is recursive and returns a list of its own. The pairs capture no reference to the
    // collector, so they stay usable after it is gone.
    for (QObject* object : window.findChildren<QObject*>())
        collector.Object(*object);
    return collector.Take();
}

void ProcessFormSection(IniFile& file, LanguageFileMode mode, QWidget& window)
{
    if (mode == LanguageFileMode::Release || window.objectName().isEmpty() ||
        window.objectName().compare(QLatin1String(AssistantName), Qt::CaseInsensitive) == 0)
        return;
    const std::string section = FormSectionName(Std(window.objectName()));
    const bool showMissing = ShowMissingTranslations();
    for (const FormText& text : CollectFormTexts(window)) {
        // Needed in both modes: the filter judges the encoded present text, and applying compares
        // against it.
        const QString current = text.Get();
        const std::string encoded = EncodeLanguageText(Std(current));
        if (text.EntryFilter && IsUntranslatableEntry(text.Key, encoded))
            continue;
        if (mode == LanguageFileMode::Write) {
            file.WriteString(section, text.Key, encoded);
            continue;
        }
        // The marker is passed as the fallback value. When it comes back, the text is skipped,
        // unless missing translations are to be shown; then the marker takes the same path as a
        // translation and appears in the control.
        const std::string read =
            DecodeLanguageText(ReadLanguageValue(file, section, text.Key, FormSectionsMarker));
        if (read == FormSectionsMarker && !showMissing)
            continue;
        // For a control showing " Name " and the value "Name" the comparison below finds no
        // change, so the blanks survive. An empty translation differs from any text that is not
        // blank and clears it.
        const QString translated = Q(StripLanguageComment(read));
        // The file keeps no blanks at either end: a text it gives back
        // unchanged is left as it is.
        if (translated != current.trimmed())
            text.Set(translated);
    }
}

void ProcessFormSections(IniFile& file, LanguageFileMode mode, const std::vector<QWidget*>& windows)
{
    for (QWidget* window : windows) {
        if (window != nullptr)
            ProcessFormSection(file, mode, *window);
    }
}

} // namespace kestrin
