/*
 * Sets up row heights, column widths, selection colours and the tag icon for item views. Column
 * widths come in two ways: a single pass that widens columns to their captions, or a WidthSharer
 * object that stays with the list as its child. The sharer fits the columns when the viewport is
 * shown or resized and, through queued calls, when the model's rows change. It is stored under an
 * object name, by which later calls find it to replace it or run it again.
 */
#include "model/ui/list_view_setup.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QTableView>

#include <algorithm>
#include <set>
#include <utility>

namespace kestrin {

void SetOneLineRows(QTableView& list, int padding)
{
    list.verticalHeader()->hide();
    list.verticalHeader()->setDefaultSectionSize(list.fontMetrics().height() + padding);
}

void KeepRowsToOneLine(QTableView& list)
{
    list.setWordWrap(false);
    list.setTextElideMode(Qt::ElideRight);
}

void FitListColumns(QTableView& list)
{
    KeepRowsToOneLine(list);
    QHeaderView* header = list.horizontalHeader();
    header->setStretchLastSection(true);
    for (int column = 0; column < header->count(); ++column) {
        // Resizing a zero-width column to its caption would bring it back into view, so it is
        // passed over like a hidden one.
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
            continue;
        const int caption = header->sectionSizeHint(column);
        if (header->sectionSize(column) < caption)
            header->resizeSection(column, caption);
    }
}

namespace {

// Rows measured at most for a column's width: a list may hold a million.
constexpr int MeasuredRows = 50;

} // namespace

// The width a column's cells need, from the rows in sight (at most
// MeasuredRows of them).
int ListCellsWidth(const QAbstractItemView& list, int column)
{
    const QAbstractItemModel* model = list.model();
    if (model == nullptr)
        return 0;
    const int rows = model->rowCount(list.rootIndex());
    // Short lists leave the measuring to the view; only longer ones are sampled by hand below.
    if (rows <= MeasuredRows)
        return list.sizeHintForColumn(column);
    // indexAt() gives row -1 where no cell lies, which counts as the first row here.
    const int first = std::max(0, list.indexAt(QPoint(1, 1)).row());
    int last = list.indexAt(QPoint(1, list.viewport()->height() - 1)).row();
    // No row at the bottom edge means the rows end above it or none were found, so a full sample
    // is assumed and then cut to the model.
    if (last < first)
        last = first + MeasuredRows - 1;
    // With 1000 rows and rows 200 to 229 in sight, the sample is 200 to 229. With first at 980 and
    // nothing at the bottom edge, last becomes 1029 and is cut to 999.
    last = std::min({last, rows - 1, first + MeasuredRows - 1});
    int widest = 0;
    for (int row = first; row <= last; ++row)
        widest = std::max(
            widest, list.sizeHintForIndex(model->index(row, column, list.rootIndex())).width());
    return widest + 1; // the grid line
}

namespace {

// Works on the base view class, which has no header accessor, by searching the direct children.
// Returns null for a view without a horizontal header, and the callers check for that.
QHeaderView* ColumnHeader(QAbstractItemView& list)
{
    for (QHeaderView* header : list.findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
        if (header->orientation() == Qt::Horizontal)
            return header;
    return nullptr;
}

// Keeps a list's columns across its width (ShareListWidth).
class WidthSharer final : public QObject
{
  public:
    WidthSharer(QAbstractItemView& list, std::vector<int> roomColumns)
        : QObject(&list), list_(list), roomColumns_(std::move(roomColumns))
    {
        setObjectName(QStringLiteral("WidthSharer"));
        // Size changes of the viewport are what matter, since its width is the room the columns
        // share.
        list.viewport()->installEventFilter(this);
        if (QHeaderView* header = ColumnHeader(list))
            connect(header, &QHeaderView::sectionResized, this, [this](int column) {
                // Resizes made by Fit() itself must not count as given widths, or columns could
                // grow but never shrink again. A resize outside Fit() is recorded, whether dragged
                // or set by code.
                if (!fitting_)
                    userSized_.insert(column);
            });
    }

    // Gives the fixed columns what they need first, then divides the remaining width among the
    // room columns. Does nothing while a fit is running.
    void Fit()
    {
        // A hidden list would measure every one of its rows, which may be
        // a million: it is fitted when it is shown.
        QHeaderView* header = ColumnHeader(list_);
        if (header == nullptr || fitting_ || !list_.isVisible())
            return;
        // Set before the first header change, because sectionResized arrives during the calls
        // below and a resize can also bring the viewport's Resize event back here. Each way out
        // must clear it, or no later fit would run.
        fitting_ = true;
        WatchModel();
        // A stretched last section would be resized by the header itself, against the widths
        // worked out here.
        header->setStretchLastSection(false);
        std::vector<int> rooms;
        int others = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
                continue;
            if (std::find(roomColumns_.begin(), roomColumns_.end(), column) != roomColumns_.end()) {
                rooms.push_back(column);
                continue;
            }
            // Never narrower than its cells and caption; a wider width the
            // user gave it stays, one that earlier rows needed does not.
            const int given = userSized_.count(column) != 0 ? header->sectionSize(column) : 0;
            const int needed =
                std::max({ListCellsWidth(list_, column), header->sectionSizeHint(column), given});
            header->resizeSection(column, needed);
            others += needed;
        }
        // Can be negative when the other columns alone are wider than the viewport; the room
        // columns then fall back to their caption widths.
        int left = list_.viewport()->width() - others;
        // When every room column's cells fit, each has them whole and the
        // last takes what remains.
        int wanted = 0;
        for (const int column : rooms)
            wanted += std::max(ListCellsWidth(list_, column), header->sectionSizeHint(column));
        if (wanted <= left) {
            for (size_t i = 0; i < rooms.size(); ++i) {
                const int column = rooms[i];
                const int width = i + 1 < rooms.size() ? std::max(ListCellsWidth(list_, column),
                                                                  header->sectionSizeHint(column))
                                                       : left;
                header->resizeSection(column, width);
                left -= width;
            }
            fitting_ = false;
            return;
        }
        // Else each has a share of the room by what its cells need.
        const int room = left;
        for (size_t i = 0; i < rooms.size(); ++i) {
            const int column = rooms[i];
            const int need =
                std::max(ListCellsWidth(list_, column), header->sectionSizeHint(column));
            // With 300 pixels of room and needs of 100 and 300, the first column gets 300 * 100 /
            // 400 = 75 and the last the remaining 225. The product is taken in long long so that
            // it cannot overflow an int, and the last column absorbs the rounding.
            const int share =
                i + 1 < rooms.size()
                    ? static_cast<int>(static_cast<long long>(room) * need / std::max(1, wanted))
                    : left;
            // A caption wider than the share wins, and the excess comes off what is left for the
            // last column. If that one is held at its caption too, the columns together exceed the
            // viewport.
            const int width = std::max(share, header->sectionSizeHint(column));
            header->resizeSection(column, width);
            left -= width;
        }
        fitting_ = false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == list_.viewport() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Fit();
        // The event is only observed; returning true would keep it from the viewport.
        return false;
    }

  private:
    // The rows change when the model is reset, filled or replaced.
    void WatchModel()
    {
        QAbstractItemModel* model = list_.model();
        // Called on each fit, so an unchanged model must not be connected a second time.
        if (model == watched_)
            return;
        for (const QMetaObject::Connection& connection : connections_)
            disconnect(connection);
        connections_.clear();
        watched_ = model;
        if (model == nullptr)
            return;
        const auto refit = [this] {
            // Queued so that the fit runs after the model has finished its change and the view has
            // handled the signal. Calls still waiting are dropped if the sharer is deleted.
            QMetaObject::invokeMethod(
                this, [this] { Fit(); }, Qt::QueuedConnection);
        };
        connections_ = {connect(model, &QAbstractItemModel::modelReset, this, refit),
                        connect(model, &QAbstractItemModel::rowsInserted, this, refit),
                        connect(model, &QAbstractItemModel::rowsRemoved, this, refit),
                        connect(model, &QAbstractItemModel::layoutChanged, this, refit)};
    }

    QAbstractItemView& list_;
    std::vector<int> roomColumns_;
    // Becomes null when the model is destroyed, so a new model at the same address is not taken
    // for the old one.
    QPointer<QAbstractItemModel> watched_;
    std::vector<QMetaObject::Connection> connections_;
    std::set<int> userSized_; // columns the user dragged to a width
    bool fitting_ = false;
};

} // namespace

// A second call replaces the earlier sharer, and with it the widths recorded as given by the user.
void ShareListWidth(QAbstractItemView& list, std::vector<int> roomColumns)
{
    // The class has no meta-object of its own: it is found by its name.
    delete list.findChild<QObject*>(QStringLiteral("WidthSharer"), Qt::FindDirectChildrenOnly);
    (new WidthSharer(list, std::move(roomColumns)))->Fit();
}

void RefitListWidth(QAbstractItemView& list)
{
    // The cast relies on the name being used for WidthSharer objects alone.
    if (auto* sharer =
            list.findChild<QObject*>(QStringLiteral("WidthSharer"), Qt::FindDirectChildrenOnly))
        static_cast<WidthSharer*>(sharer)->Fit();
}

void KeepSelectionVisible(QAbstractItemView& list)
{
    QPalette palette = list.palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list.setPalette(palette);
}

void ScrollToSelection(QAbstractItemView& list)
{
    // selectedRows() reports only rows selected across all their columns. The list needs a model,
    // as without one it has no selection model.
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    if (!selected.isEmpty())
        list.scrollTo(selected.front());
}

QIcon PaintTagMarker(int width)
{
    QPixmap pixmap(width, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 40, 40));
    painter.setPen(Qt::NoPen);
    // With width 16 the body runs from x 1 to 11 and the tip is at (15, 6).
    painter.drawPolygon(QPolygon({QPoint(1, 1), QPoint(width - 5, 1), QPoint(width - 1, 6),
                                  QPoint(width - 5, 11), QPoint(1, 11)}));
    return QIcon(pixmap);
}

} // namespace kestrin
