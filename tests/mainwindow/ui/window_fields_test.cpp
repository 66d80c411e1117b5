// Every registered window, opened at its default size on the sample database
// with the DejaVu fonts of a desktop and its contents filled as a user has
// them, has room for the whole text of each label, button, check box and
// column caption it shows, keeps every control inside it, shares each list's
// width among its columns, and opens on the screen, centred on its owner. A
// list cuts no cell and shows at least four rows while its window could give
// it the room, no two labels run together, every character shown has a font
// that draws it, and no empty progress bar waits in view. A fault is listed
// by window and widget so it can be found in the form. ctest runs this on a
// real X server (xvfb-run) at the desktop's default font size and one step
// larger. Every text field the user types words into expands
// autotexts with F3.

#include "dialogs/autotext.h"
#include "dialogs/ui/autotext_hook.h"
#include "maintenance/ui/person_merge_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/window_registry.h"
#include "model/database.h"
#include "model/ui/button_style.h"
#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/sample_database.h"
#include "support/test_helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

QString WidgetName(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString(widget.metaObject()->className())
                                         : widget.objectName();
}

// The widest line of a caption as drawn (the & of a shortcut key is not).
int CaptionWidth(const QWidget& widget, QString text)
{
    text.replace(QRegularExpression("&(.)"), "\\1");
    const QFontMetrics metrics(widget.font());
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Labels, check boxes and radio buttons lay out to their size hint; one
// narrower than its hint cuts its text. A push or tool button's hint has a
// style minimum, so its text is measured against the room inside its frame,
// with half a character clear on either side so it touches neither.
// Word-wrapped and rich-text labels flow into their room.
int NeededWidth(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()))
            return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
        qobject_cast<const QRadioButton*>(&widget) != nullptr)
        return static_cast<const QAbstractButton&>(widget).text().isEmpty()
                   ? 0
                   : widget.sizeHint().width();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return 0;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QSize text(CaptionWidth(*combo, combo->currentText()), combo->fontMetrics().height());
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (button->text().isEmpty() ||
            (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
             !tool->icon().isNull()))
            return 0;
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int clearance = button->fontMetrics().averageCharWidth() / 2;
        return CaptionWidth(*button, button->text()) + icon + 2 * (frame + clearance);
    }
    return 0;
}

// The header over a list's columns (a table has one beside its rows too).
const QHeaderView* ColumnHeader(const QAbstractItemView& view)
{
    for (const QHeaderView* header : view.findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
        if (header->orientation() == Qt::Horizontal)
            return header;
    return nullptr;
}

// The captions of a list's columns that are narrower than their text; the
// last column is stretched or scrolled, so only a caption cut short counts.
void CutCaptions(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    const QHeaderView* table = ColumnHeader(view);
    if (table == nullptr || !table->isVisibleTo(view.window()) ||
        table->orientation() != Qt::Horizontal || table->model() == nullptr)
        return;
    const QFontMetrics metrics(table->font());
    const int margin = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
    for (int logical = 0; logical < table->count(); ++logical) {
        if (table->isSectionHidden(logical) || table->sectionSize(logical) == 0)
            continue;
        const QString caption =
            table->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const int needed = metrics.horizontalAdvance(caption) + margin;
        if (!caption.isEmpty() && table->sectionSize(logical) < needed)
            found << QString("%1: column \"%2\" of %3 (%4 of %5 px)")
                         .arg(where, caption, WidgetName(view))
                         .arg(table->sectionSize(logical))
                         .arg(needed);
    }
}

// A label or button lower than its lines of text cuts them from below; a
// word-wrapped label needs the height of its text at its width.
int NeededHeight(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return 0;
        if (label->wordWrap())
            return label->heightForWidth(label->width());
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return 0;
        return label->fontMetrics().height() * static_cast<int>(label->text().count('\n') + 1);
    }
    if (qobject_cast<const QComboBox*>(&widget) != nullptr)
        return widget.fontMetrics().height();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty() ? 0 : button->fontMetrics().height();
    return 0;
}

QString ShownText(QWidget& widget)
{
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentText();
    return qobject_cast<QAbstractButton*>(&widget)->text();
}

// The text a label, button or list shows in itself, or empty.
QString ShownWidgetText(QWidget& widget)
{
    if (qobject_cast<QLabel*>(&widget) != nullptr ||
        qobject_cast<QAbstractButton*>(&widget) != nullptr)
        return ShownText(widget);
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentText();
    if (auto* view = qobject_cast<QAbstractItemView*>(&widget); view != nullptr && view->model()) {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
                texts << view->model()->index(row, column, view->rootIndex()).data().toString();
        return texts.join(' ');
    }
    return {};
}

// Lists of so few items are choices to be seen at once, not scrolled.
constexpr int ShortListRows = 8;

// Contents of a scroll area (a list's editors, a scrolled page) are reached
// by scrolling, so they may lie beyond what holds them.
bool Scrolled(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* inner = &widget; inner != &window && inner->parentWidget() != nullptr;
         inner = inner->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(inner->parentWidget());
        if (area != nullptr && area->viewport() == inner)
            return true;
    }
    return false;
}

// The list's columns fill its width: no empty strip after the last, no
// column pushed out of view, and no column cutting its cells while the last
// one has room to spare for them.
void CheckColumns(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    const QHeaderView* header = ColumnHeader(view);
    if (header == nullptr || !header->isVisibleTo(view.window()) ||
        header->orientation() != Qt::Horizontal || header->model() == nullptr ||
        header->count() == 0)
        return;
    std::vector<int> shown; // logical indexes in visual order
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && header->sectionSize(logical) > 0)
            shown.push_back(logical);
    }
    if (shown.empty())
        return;
    const QString name = WidgetName(view);
    const int room = view.viewport()->width();
    const int used = header->length();
    const int slack = 2;
    if (used < room - slack)
        found << QString("%1: the columns of %2 leave %3 px of its %4 px empty")
                     .arg(where, name)
                     .arg(room - used)
                     .arg(room);
    if (used > room + slack) {
        QStringList out;
        for (const int logical : shown)
            if (header->sectionViewportPosition(logical) + header->sectionSize(logical) > room)
                out << header->model()->headerData(logical, Qt::Horizontal).toString();
        found << QString("%1: the columns of %2 run %3 px past its %4 px, \"%5\" out of view")
                     .arg(where, name)
                     .arg(used - room)
                     .arg(room)
                     .arg(out.join("\", \""));
    }
    if (view.model() == nullptr || view.model()->rowCount(view.rootIndex()) == 0)
        return;
    const int last = shown.back();
    const QFontMetrics metrics(header->font());
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const auto needed = [&](int logical) {
        const QString caption = header->model()->headerData(logical, Qt::Horizontal).toString();
        return std::max(view.sizeHintForColumn(logical),
                        metrics.horizontalAdvance(caption) + margin);
    };
    const int spare = header->sectionSize(last) - needed(last);
    for (const int logical : shown) {
        if (logical == last)
            continue;
        const int short_ = view.sizeHintForColumn(logical) - header->sectionSize(logical);
        if (short_ > slack && spare >= short_)
            found << QString("%1: column \"%2\" of %3 cuts its cells by %4 px while \"%5\" "
                             "has %6 px to spare")
                         .arg(where,
                              header->model()->headerData(logical, Qt::Horizontal).toString(), name)
                         .arg(short_)
                         .arg(header->model()->headerData(last, Qt::Horizontal).toString())
                         .arg(spare);
    }
}

// How much wider and higher the window could be on its screen (the
// offscreen platform's screen is no desktop's). A maximum size set on the
// window counts for nothing: it is what keeps the room from its contents.
QSize WindowRoom(const QWidget& window)
{
    if (QGuiApplication::platformName() == "offscreen" || window.isMaximized() ||
        window.isFullScreen() || window.screen() == nullptr)
        return {};
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    return {std::max(0, screen.width() - frame.width()),
            std::max(0, screen.height() - frame.height())};
}

// The width the panes beside the widget (in a splitter or a row of a
// layout) hold beyond what they ask for.
int RoomBeside(const QWidget& widget)
{
    int room = 0;
    const QWidget* window = widget.window();
    for (const QWidget* inner = &widget; inner != window; inner = inner->parentWidget()) {
        const QWidget* holder = inner->parentWidget();
        std::vector<const QWidget*> beside;
        if (const auto* splitter = qobject_cast<const QSplitter*>(holder)) {
            if (splitter->orientation() != Qt::Horizontal)
                continue;
            for (int i = 0; i < splitter->count(); ++i)
                beside.push_back(splitter->widget(i));
        } else if (const auto* row = qobject_cast<const QHBoxLayout*>(holder->layout());
                   row != nullptr && row->indexOf(inner) >= 0) {
            for (int i = 0; i < row->count(); ++i)
                if (const QWidget* item = row->itemAt(i)->widget())
                    beside.push_back(item);
        }
        for (const QWidget* pane : beside)
            if (pane != inner && pane->isVisibleTo(window))
                room += std::max(0, pane->width() -
                                        std::max(pane->sizeHint().width(), pane->minimumWidth()));
    }
    return room;
}

// The width the cells of a column need in the rows in sight (a list of a
// million rows is measured where the user looks).
int ShownCellsWidth(const QAbstractItemView& view, int column)
{
    const QAbstractItemModel& model = *view.model();
    int widest = 0;
    for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model.index(row, column, view.rootIndex());
        const QRect place = view.visualRect(index);
        if (place.bottom() < 0)
            continue;
        if (place.top() > view.viewport()->height())
            break;
        widest = std::max(widest, view.sizeHintForIndex(index).width());
    }
    return widest;
}

// A list cuts no cell, and scrolls no cell out of sideways, while its window
// could be wider, the panes beside it could give it room or another of its
// columns has room to spare; cells longer than all of that may be cut.
void CheckCutCells(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    // Qt's own lists (a calendar's days) are sized by Qt.
    if (view.model() == nullptr || view.model()->rowCount(view.rootIndex()) == 0 ||
        view.objectName().startsWith("qt_"))
        return;
    const QHeaderView* header = ColumnHeader(view);
    if (header != nullptr && header->model() == nullptr)
        header = nullptr;
    struct Column
    {
        QString caption;
        int short_ = 0;
        int spare = 0;
    };
    std::vector<Column> columns;
    const int slack = 2;
    if (header == nullptr) {
        // Without captions the whole width is one: its text is cut at the
        // edge or scrolled out sideways.
        // A list that flows its items into columns scrolls sideways by design.
        const auto* list = qobject_cast<const QListView*>(&view);
        if (list != nullptr && (list->viewMode() != QListView::ListMode || list->isWrapping()))
            return;
        // A sideways scroll bar in sight hides the ends of the texts.
        const QScrollBar& sideways = *view.horizontalScrollBar();
        int short_ = sideways.isVisibleTo(view.window()) && sideways.maximum() > 0
                         ? std::max(sideways.maximum(), slack + 1)
                         : 0;
        if (view.model()->columnCount(view.rootIndex()) == 1)
            short_ = std::max(short_, ShownCellsWidth(view, 0) - view.viewport()->width());
        columns.push_back({{}, short_, 0});
    } else {
        const QFontMetrics metrics(header->font());
        const int margin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            const int size = header->sectionSize(logical);
            if (header->isSectionHidden(logical) || size == 0)
                continue;
            // A hidden header's captions take no room.
            const QString caption =
                header->isVisibleTo(view.window())
                    ? header->model()->headerData(logical, Qt::Horizontal).toString()
                    : QString();
            const int cells = ShownCellsWidth(view, logical);
            const int needed = std::max(
                cells, caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption) + margin);
            columns.push_back({caption, cells - size, std::max(0, size - needed)});
        }
    }
    const int grow = WindowRoom(*view.window()).width();
    const int beside = RoomBeside(view);
    const int enough = 3 * view.fontMetrics().averageCharWidth();
    for (const Column& column : columns) {
        if (column.short_ <= slack)
            continue;
        int spare = 0;
        for (const Column& other : columns)
            if (&other != &column)
                spare += other.spare;
        const int room = grow + beside + spare;
        if (room >= std::min(column.short_, enough))
            found << QString("%1: %2 of %3 cuts its cells by %4 px while its window could be "
                             "%5 px wider, the panes beside it could give %6 px and its other "
                             "columns have %7 px to spare")
                         .arg(where,
                              column.caption.isEmpty()
                                  ? QString("the text")
                                  : QString("column \"%1\"").arg(column.caption),
                              WidgetName(view))
                         .arg(column.short_)
                         .arg(grow)
                         .arg(beside)
                         .arg(spare);
    }
}

// A list of four rows or more shows at least four of them while its window
// could be higher.
void CheckShownRows(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    if (view.model() == nullptr)
        return;
    const int rows = view.model()->rowCount(view.rootIndex());
    const auto* list = qobject_cast<const QListView*>(&view);
    if (rows == 0 || (list != nullptr && list->viewMode() != QListView::ListMode))
        return;
    const int wanted = std::min(rows, 4);
    const int rowHeight = view.visualRect(view.model()->index(0, 0, view.rootIndex())).height();
    if (rowHeight <= 0)
        return;
    const int shown = view.viewport()->height();
    const int missing = wanted * rowHeight - shown;
    const int grow = WindowRoom(*view.window()).height();
    if (missing > 0 && grow >= missing)
        found << QString("%1: %2 shows %3 of its %4 rows while its window could be %5 px higher")
                     .arg(where, WidgetName(view))
                     .arg(static_cast<double>(shown) / rowHeight, 0, 'f', 1)
                     .arg(rows)
                     .arg(grow);
}

// The rectangle a plain one-line label draws its text in, in the window.
QRect LabelText(const QLabel& label)
{
    const QRect inside = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                       -label.margin(), -label.margin());
    const QRect text = label.style()->itemTextRect(label.fontMetrics(), inside, label.alignment(),
                                                   label.isEnabled(), label.text());
    return text.translated(label.mapTo(label.window(), QPoint(0, 0)));
}

// Two labels on one line keep a gap between their texts.
void CheckTouchingLabels(QWidget& window, const QString& where, QStringList& found)
{
    std::vector<std::pair<const QLabel*, QRect>> texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().trimmed().isEmpty() ||
            label->wordWrap() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()) || label->text().contains('\n'))
            continue;
        texts.emplace_back(label, LabelText(*label));
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const auto& [left, leftText] =
                texts[a].second.left() <= texts[b].second.left() ? texts[a] : texts[b];
            const auto& [right, rightText] =
                texts[a].second.left() <= texts[b].second.left() ? texts[b] : texts[a];
            const bool sameLine =
                leftText.top() < rightText.bottom() && rightText.top() < leftText.bottom();
            const int gap = rightText.left() - leftText.right() - 1;
            const int needed = std::max(2, left->fontMetrics().horizontalAdvance(' ') / 2);
            if (sameLine && gap < needed)
                found << QString("%1: %2 \"%3\" and %4 \"%5\" run together (%6 px apart)")
                             .arg(where, WidgetName(*left), left->text(), WidgetName(*right),
                                  right->text())
                             .arg(gap);
        }
}

// Whether some font the program can use draws the character.
bool Drawn(const QFont& font, char32_t character)
{
    static std::map<char32_t, bool> known;
    if (QFontMetrics(font).inFontUcs4(character))
        return true;
    if (const auto seen = known.find(character); seen != known.end())
        return seen->second;
    bool drawn = false;
    for (const QString& family : QFontDatabase::families())
        if (QFontMetrics(QFont(family)).inFontUcs4(character)) {
            drawn = true;
            break;
        }
    known[character] = drawn;
    return drawn;
}

// The characters of the text that no installed font draws (a box is shown).
QString Undrawn(const QFont& font, const QString& text)
{
    QStringList missing;
    for (const char32_t character : text.toUcs4())
        if (character > 0x7e && !QChar::isSpace(character) && !Drawn(font, character))
            missing
                << QString("U+%1").arg(static_cast<uint>(character), 4, 16, QChar('0')).toUpper();
    return missing.join(", ");
}

void CheckShownWidgets(QWidget& window, const QString& where, std::set<QString>& seen,
                       QStringList& found)
{
    const auto add = [&](const QString& line) {
        if (seen.insert(line).second)
            found << line;
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow())
            continue;
        const int needed = NeededWidth(*widget);
        if (widget->width() < needed)
            add(QString("%1: %2 \"%3\" (%4 of %5 px)")
                    .arg(where, WidgetName(*widget), ShownText(*widget))
                    .arg(widget->width())
                    .arg(needed));
        const int neededHeight = NeededHeight(*widget);
        if (widget->height() < neededHeight)
            add(QString("%1: %2 \"%3\" cut from below (%4 of %5 px high)")
                    .arg(where, WidgetName(*widget), ShownText(*widget))
                    .arg(widget->height())
                    .arg(neededHeight));
        // A text pane without a scroll bar shows its whole text.
        if (auto* pane = qobject_cast<QTextEdit*>(widget);
            pane != nullptr && pane->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            !pane->toPlainText().isEmpty()) {
            const int textHeight = static_cast<int>(pane->document()->size().height());
            if (pane->viewport()->height() < textHeight)
                add(QString("%1: %2 \"%3\" cut from below (%4 of %5 px high)")
                        .arg(where, WidgetName(*widget), pane->toPlainText().left(40))
                        .arg(pane->viewport()->height())
                        .arg(textHeight));
        }
        const QRect place = widget->geometry();
        const QWidget* holder = widget->parentWidget();
        if (!place.isEmpty() && !holder->rect().contains(place) && !Scrolled(*widget, window))
            add(QString("%1: %2 lies outside %3 (%4,%5 %6x%7 in %8x%9)")
                    .arg(where, WidgetName(*widget), WidgetName(*holder))
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height())
                    .arg(holder->width())
                    .arg(holder->height()));
        // A short list of choices shows every one of them.
        if (auto* choices = qobject_cast<QListView*>(widget);
            choices != nullptr && choices->model() != nullptr &&
            choices->model()->rowCount(choices->rootIndex()) <= ShortListRows &&
            choices->verticalScrollBar()->maximum() > 0)
            add(QString("%1: %2 shows part of its %3 items")
                    .arg(where, WidgetName(*widget))
                    .arg(choices->model()->rowCount(choices->rootIndex())));
        if (const QString shown = ShownWidgetText(*widget); !shown.isEmpty())
            if (const QString missing = Undrawn(widget->font(), shown); !missing.isEmpty())
                add(QString("%1: %2 \"%3\" shows %4, which no installed font draws")
                        .arg(where, WidgetName(*widget), shown, missing));
        // A field cuts its text while its window could be wider.
        if (auto* field = qobject_cast<QLineEdit*>(widget);
            field != nullptr && !field->text().isEmpty() &&
            qobject_cast<QComboBox*>(field->parentWidget()) == nullptr &&
            qobject_cast<QAbstractSpinBox*>(field->parentWidget()) == nullptr) {
            QStyleOptionFrame option;
            option.initFrom(field);
            const int frame =
                field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QMargins margins = field->textMargins();
            const int room = field->width() - 2 * frame - 4 - margins.left() - margins.right();
            const int short_ = field->fontMetrics().horizontalAdvance(field->text()) - room;
            const int grow = WindowRoom(window).width();
            if (short_ > 2 && grow >= std::min(short_, 3 * field->fontMetrics().averageCharWidth()))
                add(QString("%1: %2 cuts \"%3\" by %4 px while its window could be %5 px wider")
                        .arg(where, WidgetName(*widget), field->text())
                        .arg(short_)
                        .arg(grow));
        }
        // An empty progress bar looks like a text field (a busy bar moves).
        if (auto* bar = qobject_cast<QProgressBar*>(widget);
            bar != nullptr && (!bar->isTextVisible() || bar->text().isEmpty()) &&
            bar->minimum() < bar->maximum() && bar->value() <= bar->minimum())
            add(QString("%1: %2 shows an empty progress bar while nothing runs")
                    .arg(where, WidgetName(*widget)));
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            QStringList lines;
            CutCaptions(*view, where, lines);
            CheckColumns(*view, where, lines);
            CheckCutCells(*view, where, lines);
            CheckShownRows(*view, where, lines);
            for (const QString& line : lines)
                add(line);
        }
    }
    QStringList lines;
    CheckTouchingLabels(window, where, lines);
    for (const QString& line : lines)
        add(line);
}

// The window lies wholly on its screen and, unless the screen's edge holds
// it back, centred on the window that owns it.
void CheckPlace(const QWidget& window, const QString& where, QStringList& found)
{
    const QRect frame = window.frameGeometry();
    const QRect screen = window.screen()->availableGeometry();
    if (!screen.contains(frame)) {
        found << QString("%1: off the screen (%2,%3 %4x%5 on %6x%7)")
                     .arg(where)
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(screen.width())
                     .arg(screen.height());
        return;
    }
    // A pop-up opens at the control it belongs to.
    const QWidget* owner = PlacementOwner(window.parentWidget());
    if (owner == nullptr || owner == &window || window.windowType() == Qt::Popup)
        return;
    const QPoint off = frame.center() - owner->frameGeometry().center();
    const int slack = 2;
    const bool heldX = frame.left() == screen.left() || frame.right() == screen.right();
    const bool heldY = frame.top() == screen.top() || frame.bottom() == screen.bottom();
    if ((std::abs(off.x()) > slack && !heldX) || (std::abs(off.y()) > slack && !heldY))
        found << QString("%1: %2 px right and %3 px down of the centre of %4")
                     .arg(where)
                     .arg(off.x())
                     .arg(off.y())
                     .arg(WidgetName(*owner));
}

// A plain text field the user types words into (derived classes have keys
// of their own; read-only fields take no typing).
bool TakesAutotexts(const QWidget& field)
{
    const QString kind = field.metaObject()->className();
    if (kind == "QLineEdit") {
        const auto& line = static_cast<const QLineEdit&>(field);
        return !line.isReadOnly() && line.validator() == nullptr && line.inputMask().isEmpty() &&
               qobject_cast<QComboBox*>(field.parentWidget()) == nullptr &&
               qobject_cast<QAbstractSpinBox*>(field.parentWidget()) == nullptr;
    }
    if (kind == "QComboBox")
        return static_cast<const QComboBox&>(field).isEditable();
    if (kind == "QTextEdit")
        return !static_cast<const QTextEdit&>(field).isReadOnly();
    if (kind == "QPlainTextEdit")
        return !static_cast<const QPlainTextEdit&>(field).isReadOnly();
    return false;
}

// Types a shortcut into the field and presses F3.
bool ExpandsAutotext(QWidget& field)
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(&field)) {
        combo->setEditText("qzx");
        combo->lineEdit()->end(false);
        QTest::keyClick(combo, Qt::Key_F3);
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        line->setText("qzx");
        line->end(false);
        QTest::keyClick(line, Qt::Key_F3);
        text = line->text();
    } else if (auto* rich = qobject_cast<QTextEdit*>(&field)) {
        rich->setPlainText("qzx");
        rich->moveCursor(QTextCursor::End);
        QTest::keyClick(rich->viewport(), Qt::Key_F3);
        text = rich->toPlainText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
        plain->setPlainText("qzx");
        plain->moveCursor(QTextCursor::End);
        QTest::keyClick(plain->viewport(), Qt::Key_F3);
        text = plain->toPlainText();
    }
    return text == "Expanded";
}

// The shown widgets of every page of the window's tab controls, and of its
// stacked pages (the main window's person and family pages, a wizard's
// steps) with their own tab controls: pages show one at a time.
// pictures: a folder for a picture of every tab page, or empty.
void CheckEveryPage(QWidget& window, const QString& where, std::set<QString>& seen,
                    QStringList& found, const QString& pictures)
{
    const auto checkTabs = [&] {
        CheckShownWidgets(window, where, seen, found);
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&window))
                continue;
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                CheckShownWidgets(window, where, seen, found);
                if (!pictures.isEmpty())
                    window.grab().save(QString("%1/%2-%3.png")
                                           .arg(pictures, where, tabs->widget(page)->objectName()));
            }
            tabs->setCurrentIndex(shown);
        }
    };
    checkTabs();
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
        if (!stack->isVisibleTo(&window) || qobject_cast<QTabWidget*>(stack->parentWidget()))
            continue;
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            QCoreApplication::processEvents();
            checkTabs();
        }
        stack->setCurrentIndex(shown);
    }
}

// The search window with the results of a search for text.
void FillSearch(QWidget& window, const QString& text)
{
    window.findChild<QComboBox*>("WithComboBox")->setEditText(text);
    window.findChild<QPushButton*>("NewSearchButton")->click();
    auto* results = window.findChild<QAbstractItemView*>("ResultsListView");
    if (results->model()->rowCount() > 0)
        results->setCurrentIndex(results->model()->index(0, 0));
}

// Merge People with the two people of the most facts chosen, every row of
// the reference's lists ticked.
void FillMerge(QWidget& window, const Database& db)
{
    std::vector<std::pair<size_t, RecordId>> people;
    for (const auto& [id, person] : db.Store().People)
        people.emplace_back(db.Store().PersonalFacts.Count(id), id);
    std::sort(people.rbegin(), people.rend());
    auto& merge = static_cast<TPersonMergeDlg&>(window);
    RecordId next = people.at(0).second;
    merge.PickPerson = [&next](int) { return next; };
    merge.RefSelectBtnClick();
    next = people.at(1).second;
    merge.DupSelectBtnClick();
    merge.PickPerson = {};
}

} // namespace

class WindowFieldsTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

  private slots:
    void init() { home_ = UseTempHome("kestrin-fields"); }
    void cleanup()
    {
        SetWindowMadeHandler({});
        fs::remove_all(home_);
    }

    void everyTextFieldExpandsAutotexts()
    {
        Database db;
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file);
        TKestrinForm owner(db, {file.string()}, QuietHooks());
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QVERIFY(db.CurrentPersonId() != 0);
        WindowFactory& factory = owner.Windows();
        AutotextList autotexts;
        autotexts.Append("QZX", "Expanded");
        QStringList found;
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            QWidget& window = registered.Make(factory);
            if (&window == &owner)
                continue;
            window.show();
            QCoreApplication::processEvents();
            InstallAutotexts(&autotexts, [] {});
            for (QWidget* field : window.findChildren<QWidget*>()) {
                if (!TakesAutotexts(*field) || !field->isVisibleTo(&window) || !field->isEnabled())
                    continue;
                if (!ExpandsAutotext(*field))
                    found << QString("%1.%2").arg(registered.ClassName, field->objectName());
            }
            UninstallAutotexts(&autotexts);
            window.hide();
        }
        factory.CloseAll();
        // Fields that take numbers, and the fields that define an autotext
        // (F3 there would replace the shortcut being defined).
        const QStringList exceptions = {
            "TAutotextEditDlg.ShortcutEdit", "TAutotextEditDlg.AutotextEdit",
            "TAuditRptDialog.YngmarEdit",    "TAuditRptDialog.OldmarEdit",
            "TAuditRptDialog.AgedifEdit",    "TAuditRptDialog.YngmumEdit",
            "TAuditRptDialog.OldmumEdit",    "TAuditRptDialog.FecmumEdit",
            "TAuditRptDialog.YngdadEdit",    "TAuditRptDialog.OlddadEdit",
            "TAuditRptDialog.FecdadEdit",    "TAuditRptDialog.CbspanEdit",
            "TAuditRptDialog.LtekidEdit",    "TAuditRptDialog.WedderEdit",
            "TAuditRptDialog.OldageEdit",    "TAuditRptDialog.VntlatEdit",
            "TDuplicatesDlg.LimitIDEdit",    "TTimeLineDlg.StartYearEdit",
            "TTimeLineDlg.EndYearEdit"};
        for (const QString& exception : exceptions)
            found.removeAll(exception);
        QVERIFY2(found.isEmpty(), qPrintable("without autotexts: " + found.join(", ")));
    }

    void noRegisteredWindowCutsItsTexts()
    {
        // ctest runs it on a real X server when it can, at two font sizes.
        if (QGuiApplication::platformName() == "offscreen" &&
            qEnvironmentVariableIsSet("KESTRIN_LAYOUT_ON_X"))
            QSKIP("checked on X by ui_window_layout_x11_*");
        // Windows are shown as the program shows them, in the font of a
        // Debian desktop (QT_FONT_DPI makes it a step larger).
        InstallScreenKeeper(*qApp);
        InstallButtonMargins(*qApp);
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Database db;
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file);
        TKestrinForm owner(db, {file.string()}, QuietHooks());
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QVERIFY(db.CurrentPersonId() != 0);
        WindowFactory& factory = owner.Windows();
        // With KESTRIN_SCREENSHOTS naming a folder, a picture of every
        // window as checked is written there.
        const QString pictures = qEnvironmentVariable("KESTRIN_SCREENSHOTS");
        if (!pictures.isEmpty())
            QDir().mkpath(pictures);
        const std::map<QString, std::function<void(QWidget&)>> fill = {
            {"TFindDlg", [](QWidget& window) { FillSearch(window, "Smith"); }},
            {"TPersonMergeDlg", [&db](QWidget& window) { FillMerge(window, db); }},
        };
        QStringList found;
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            // The main window is checked as it is, with its person and
            // family pages.
            QWidget& window = registered.Make(factory);
            window.show();
            QCoreApplication::processEvents();
            if (const auto filler = fill.find(registered.ClassName); filler != fill.end()) {
                filler->second(window);
                QCoreApplication::processEvents();
            }
            std::set<QString> seen;
            // The offscreen platform's screen (800 by 800) is no desktop's.
            if (QGuiApplication::platformName() != "offscreen")
                CheckPlace(window, registered.ClassName, found);
            CheckEveryPage(window, registered.ClassName, seen, found, pictures);
            if (!pictures.isEmpty())
                window.grab().save(pictures + "/" + registered.ClassName + ".png");
            if (&window != &owner)
                window.hide();
        }
        factory.CloseAll();
        for (const QString& line : found)
            qInfo().noquote() << line;
        QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join("\n")));
    }
};

KESTRIN_QTEST_MAIN(WindowFieldsTest)
#include "window_fields_test.moc"
