#include "model/ui/window_placement.h"

#include "model/ui/list_view_setup.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace kestrin {

namespace {

long long Area(const QRect& rect)
{
    return rect.isValid() ? static_cast<long long>(rect.width()) * rect.height() : 0;
}

// The shown main window of the program, if any.
const QWidget* MainWindow()
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(widget) != nullptr && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QRect ScreenAreaOf(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

constexpr const char* CentreProperty = "kestrinCentreWhenShown";

// Centres a window marked by CentreWhenShown on its owner.
void CentreIfMarked(QWidget& window)
{
    if (!window.property(CentreProperty).toBool())
        return;
    const QWidget* owner = PlacementOwner(window.parentWidget());
    if (owner == nullptr || owner == &window)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    window.move(frame.topLeft());
}

// Runs KeepOnScreen on windows as they are shown: QEvent::Show reaches a
// window before it is mapped, so the move is never seen.
class ScreenKeeper final : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && event->spontaneous() && watched->isWidgetType())
            KeepLeastSize(*static_cast<QWidget*>(watched));
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        widget->setProperty(CorrectionsProperty, 0);
        if (!widget->isWindow() || widget->isMaximized() || widget->isFullScreen())
            return false;
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
            return false;
        // A dialog that was given no place is centred by Qt with a guess of
        // its frame, before its own show handler may size it: it is
        // centred here on its final size.
        if (qobject_cast<QDialog*>(widget) != nullptr && !widget->testAttribute(Qt::WA_Moved))
            CentreWhenShown(*widget);
        CentreIfMarked(*widget);
        KeepOnScreen(*widget);
        // Some windows place or size themselves in their own show handler,
        // which runs after this: they are checked again once the show is done.
        QPointer<QWidget> shown(widget);
        QTimer::singleShot(0, widget, [shown] {
            if (shown && shown->isVisible() && !shown->isMaximized() && !shown->isFullScreen()) {
                CentreIfMarked(*shown);
                shown->setProperty(CentreProperty, false);
                KeepLayoutRoom(*shown);
                GiveContentsRoom(*shown);
                KeepOnScreen(*shown);
            }
        });
        return false;
    }

  private:
    // The X server reports each size a window was given, and reports come
    // late when the machine is busy: a window grown to its layout's needs
    // after it was made (a larger font, a fixed-size layout) was set back to
    // its earlier, smaller size by the report of it, its controls squeezed
    // until the next report came. Qt takes such a size even below the
    // window's minimum, which is what its layout needs: it is restored at
    // once. A few times per show only, so that a window manager that insists
    // on a smaller size is not fought without end.
    void KeepLeastSize(QWidget& widget)
    {
        if (!widget.isWindow() || !widget.isVisible() || widget.isMaximized() ||
            widget.isFullScreen())
            return;
        const QSize least = widget.size().expandedTo(widget.minimumSize());
        const int corrections = widget.property(CorrectionsProperty).toInt();
        if (least == widget.size() || corrections >= MaxCorrections)
            return;
        widget.setProperty(CorrectionsProperty, corrections + 1);
        widget.resize(least);
    }

    static constexpr const char* CorrectionsProperty = "kestrinLeastSizeCorrections";
    static constexpr int MaxCorrections = 8;
};

} // namespace

QRect FitOnScreens(const QRect& wanted, std::span<const QRect> screens, const QRect& home,
                   const QRect& centreOn)
{
    QRect frame = wanted;
    const bool seen = std::any_of(screens.begin(), screens.end(),
                                  [&](const QRect& screen) { return screen.intersects(frame); });
    if (!seen)
        frame.moveCenter((centreOn.isValid() ? centreOn : home).center());

    QRect screen = home;
    long long best = 0;
    for (const QRect& candidate : screens) {
        const long long shared = Area(candidate.intersected(frame));
        if (shared > best) {
            best = shared;
            screen = candidate;
        }
    }
    if (!screen.isValid())
        return frame;

    frame.setWidth(std::min(frame.width(), screen.width()));
    frame.setHeight(std::min(frame.height(), screen.height()));
    const int left = std::clamp(frame.left(), screen.left(), screen.right() - frame.width() + 1);
    const int top = std::clamp(frame.top(), screen.top(), screen.bottom() - frame.height() + 1);
    frame.moveTopLeft({left, top});
    return frame;
}

const QWidget* PlacementOwner(const QWidget* parent)
{
    for (const QWidget* owner = parent != nullptr ? parent->window() : nullptr; owner != nullptr;
         owner = owner->parentWidget() != nullptr ? owner->parentWidget()->window() : nullptr) {
        if (owner->isVisible())
            return owner;
    }
    return MainWindow();
}

void KeepOnScreen(QWidget& window)
{
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QWidget* main = MainWindow();
    const QRect home = ScreenAreaOf(main != nullptr ? main : &window);
    const QWidget* owner = PlacementOwner(window.parentWidget());
    const QRect centreOn = owner != nullptr && owner != &window ? owner->frameGeometry() : QRect();

    // The frame is what must fit; the client area keeps its offset in it.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QRect fitted = FitOnScreens(frame, screens, home, centreOn);
    if (fitted == frame)
        return;
    const int extraWidth = frame.width() - client.width();
    const int extraHeight = frame.height() - client.height();
    if (fitted.size() != frame.size())
        window.resize(fitted.width() - extraWidth, fitted.height() - extraHeight);
    window.move(fitted.topLeft());
}

void KeepLayoutRoom(QWidget& window)
{
    // A window without a layout places its controls itself; an explicit
    // minimum (or a fixed size) below what the layout needs would squeeze
    // captions in a longer language or a larger font.
    QLayout* layout = window.layout();
    if (layout == nullptr)
        return;
    const QSize least = layout->totalMinimumSize();
    const QSize needed = least.boundedTo(window.maximumSize());
    const QRect before = window.geometry();
    if (window.minimumWidth() != window.maximumWidth() && window.minimumWidth() < needed.width())
        window.setMinimumWidth(needed.width());
    if (window.minimumHeight() != window.maximumHeight() &&
        window.minimumHeight() < needed.height())
        window.setMinimumHeight(needed.height());
    // A fixed size made for a smaller font grows to what the controls need.
    if (window.minimumWidth() == window.maximumWidth() && window.width() < least.width())
        window.setFixedWidth(least.width());
    if (window.minimumHeight() == window.maximumHeight() && window.height() < least.height())
        window.setFixedHeight(least.height());
    // It grows about its centre, so a window centred on its owner stays so.
    if (window.isVisible() && window.size() != before.size())
        window.move(before.x() - (window.width() - before.width()) / 2,
                    before.y() - (window.height() - before.height()) / 2);
}

namespace {

// How much wider the list would have to be to show its cells whole (its
// sideways scrolling included).
int ListShortfall(const QAbstractItemView& list)
{
    const QAbstractItemModel* model = list.model();
    if (model == nullptr || model->rowCount(list.rootIndex()) == 0 ||
        list.objectName().startsWith(QLatin1String("qt_")))
        return 0;
    if (const auto* plain = qobject_cast<const QListView*>(&list);
        plain != nullptr && (plain->viewMode() != QListView::ListMode || plain->isWrapping()))
        return 0;
    int needed = 0;
    const QHeaderView* header = nullptr;
    for (const QHeaderView* child : list.findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
        if (child->orientation() == Qt::Horizontal)
            header = child;
    if (header == nullptr) {
        needed = ListCellsWidth(list, 0);
    } else {
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column) && header->sectionSize(column) > 0)
                needed += std::max(ListCellsWidth(list, column),
                                   header->isVisible() ? header->sectionSizeHint(column) : 0);
    }
    // A sideways scroll bar goes once the list is wide enough.
    const QScrollBar& sideways = *list.horizontalScrollBar();
    return std::max(needed - list.viewport()->width(), sideways.maximum()) +
           (sideways.isVisible() ? 1 : 0);
}

// How much wider a one-line field would have to be to show its text.
int FieldShortfall(const QLineEdit& field)
{
    if (field.text().isEmpty() || qobject_cast<const QComboBox*>(field.parentWidget()) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(field.parentWidget()) != nullptr)
        return 0;
    const QMargins margins = field.textMargins();
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
    const int room = field.width() - 2 * frame - 4 - margins.left() - margins.right();
    return field.fontMetrics().horizontalAdvance(field.text()) - room;
}

// The rows a list shows at least, when it has as many.
constexpr int LeastShownRows = 4;

// How much higher the list would have to be to show its first rows.
int RowsShortfall(const QAbstractItemView& list)
{
    const QAbstractItemModel* model = list.model();
    if (model == nullptr || model->rowCount(list.rootIndex()) == 0)
        return 0;
    if (const auto* plain = qobject_cast<const QListView*>(&list);
        plain != nullptr && plain->viewMode() != QListView::ListMode)
        return 0;
    const int rowHeight = list.visualRect(model->index(0, 0, list.rootIndex())).height();
    const int wanted = std::min(model->rowCount(list.rootIndex()), LeastShownRows);
    return rowHeight > 0 ? wanted * rowHeight - list.viewport()->height() : 0;
}

} // namespace

void GiveContentsRoom(QWidget& window)
{
    if (qobject_cast<QMainWindow*>(&window) != nullptr || window.isMaximized() ||
        window.isFullScreen())
        return;
    int wider = 0;
    int higher = 0;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* list = qobject_cast<const QAbstractItemView*>(widget)) {
            wider = std::max(wider, ListShortfall(*list));
            higher = std::max(higher, RowsShortfall(*list));
        } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            wider = std::max(wider, FieldShortfall(*field));
        }
    }
    const QRect screen = ScreenAreaOf(&window);
    const QRect frame = window.frameGeometry();
    wider = std::min(wider, screen.width() - frame.width());
    higher = std::min(higher, screen.height() - frame.height());
    if (window.minimumWidth() == window.maximumWidth())
        wider = 0;
    if (window.minimumHeight() == window.maximumHeight())
        higher = 0;
    if (wider <= 0 && higher <= 0)
        return;
    const QSize size = window.size() + QSize(std::max(0, wider), std::max(0, higher));
    window.setMaximumSize(window.maximumSize().expandedTo(size));
    const QRect before = window.geometry();
    window.resize(size);
    // It grows about its centre, as KeepLayoutRoom has it.
    window.move(before.x() - (window.width() - before.width()) / 2,
                before.y() - (window.height() - before.height()) / 2);
}

void CentreWhenShown(QWidget& window)
{
    window.setProperty(CentreProperty, true);
}

void InstallScreenKeeper(QApplication& app)
{
    app.installEventFilter(new ScreenKeeper(&app));
}

} // namespace kestrin
