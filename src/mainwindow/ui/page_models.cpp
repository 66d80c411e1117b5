/*
 * Supplies the tables of the person and family pages with texts, evidence dots, colours and
 * alignment, and handles dragging within the facts list. The facts, names and timeline models look
 * up a prepared row and answer by role; an empty QVariant leaves the view to its default. The
 * children model reads the page's own list and builds a row on request, so each refill of that
 * list must run between BeginRefill and EndRefill. A drop on the facts list only emits a signal
 * with the target row and moves nothing itself. Selection is translated to and from fact pointers,
 * which the rows borrow.
 */
#include "mainwindow/ui/page_models.h"

#include "text/text_tables.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>

namespace kestrin {

namespace {

QVariant RightAligned()
{
    return QVariant::fromValue(int(Qt::AlignRight | Qt::AlignVCenter));
}

QVariant Header(const std::vector<QString>& captions, int section, Qt::Orientation orientation,
                int role)
{
    // With five captions, sections 0 to 4 give a text and section 5 gives an empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        static_cast<size_t>(section) >= captions.size())
        return {};
    return captions[section];
}

QPixmap Dot(const QColor& colour, int size, int diameter)
{
    QPixmap pixmap(size, size);
    // A new pixmap starts with undefined contents; the transparent fill also lets the row's
    // background show around the dot.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Centres the dot: in a 12-pixel square a diameter of 6 starts at 3, and a diameter of 8 at 2.
    const int offset = (size - diameter) / 2;
    painter.drawEllipse(offset, offset, diameter, diameter);
    return pixmap;
}

} // namespace

QColor ToQColor(const Rgb& colour)
{
    return QColor(colour.R, colour.G, colour.B);
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

QIcon EvidenceMarkIcon()
{
    // Made on the first call and then shared. A pixmap needs the running GUI application, so it
    // cannot be built during static initialisation.
    static const QIcon icon(Dot(ToQColor(EvidenceColour), 12, 6));
    return icon;
}

QIcon EvidenceBulletIcon()
{
    static const QIcon icon(Dot(ToQColor(EvidenceColour), 12, 8));
    return icon;
}

QPixmap MakeEmptyDatabaseMark(const QString& text)
{
    // ShowsEmptyMark tests for a null picture, so an empty text makes the facts list draw nothing.
    if (text.isEmpty())
        return {};
    QFont font("Arial", 24, QFont::Bold);
    const QFontMetrics metrics(font);
    // Flags of 0 let line breaks count in the measurement, and the drawing flags below honour them
    // too, so the text fits the pixmap.
    const QSize size = metrics.size(0, text);
    if (size.isEmpty())
        return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(QColor(232, 232, 232));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
    return pixmap;
}

// ---- Facts ------------------------------------------------------------------

FactsModel::FactsModel(QObject* parent) : RowsModel({"Fact", "Date", "Place/Detail"}, parent) {}

QVariant FactsModel::data(const QModelIndex& index, int role) const
{
    const FactRow* row = Row(index.row());
    if (row == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return ToQString(row->FactText);
        case 1:
            return ToQString(row->Date);
        case 2:
            return ToQString(row->PlaceDetail);
        }
        return {};
    case Qt::DecorationRole:
        return index.column() == 0 && row->EvidenceMark ? EvidenceMarkIcon() : QVariant();
    case Qt::ForegroundRole:
        // Depends on the row alone, so all columns of a user-defined fact take the colour.
        return row->UserDefined ? QVariant(ToQColor(UserDefinedFactColour)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? RightAligned() : QVariant();
    }
    return {};
}

Qt::ItemFlags FactsModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the ground outside the rows, which may take a drop. A valid row
    // gains dragging but not dropping.
    const Qt::ItemFlags plain = RowsModel<FactRow>::flags(index);
    return index.isValid() ? plain | Qt::ItemIsDragEnabled : plain | Qt::ItemIsDropEnabled;
}

std::vector<GenFact*> FactsModel::FactOrder() const
{
    std::vector<GenFact*> order;
    order.reserve(Rows().size());
    // The rows borrow the store's facts; the order goes back into the store.
    for (const FactRow& row : Rows())
        order.push_back(const_cast<GenFact*>(row.Fact));
    return order;
}

// ---- Names ------------------------------------------------------------------

NamesModel::NamesModel(QObject* parent)
    : RowsModel({"Name", "Familiar", "Title", "Suffix", "Type", "Date"}, parent)
{
}

QVariant NamesModel::data(const QModelIndex& index, int role) const
{
    const NameRow* row = Row(index.row());
    if (row == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // The order must match the captions given to the constructor, and the bound of 6 must
        // match the array: column 4 reads Type, column 5 Date.
        const std::string* texts[] = {&row->Text,   &row->Familiar, &row->Title,
                                      &row->Suffix, &row->Type,     &row->Date};
        return index.column() >= 0 && index.column() < 6 ? ToQString(*texts[index.column()])
                                                         : QVariant();
    }
    case Qt::DecorationRole:
        return index.column() == 0 && row->EvidenceMark ? EvidenceMarkIcon() : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 5 ? RightAligned() : QVariant();
    }
    return {};
}

// ---- Timeline ---------------------------------------------------------------

TimelineModel::TimelineModel(QObject* parent)
    : RowsModel({"Event", "Date", "Summary", "Age"}, parent)
{
}

QVariant TimelineModel::data(const QModelIndex& index, int role) const
{
    const TimelineRow* found = Row(index.row());
    if (found == nullptr)
        return {};
    const TimelineRow& row = *found;
    switch (role) {
    case Qt::DisplayRole: {
        // Same order as the captions, so column 1 reads Date, the one that is right-aligned below.
        const std::string* texts[] = {&row.Event, &row.Date, &row.Summary, &row.Age};
        return index.column() >= 0 && index.column() < 4 ? ToQString(*texts[index.column()])
                                                         : QVariant();
    }
    case Qt::ForegroundRole:
        return row.Historical ? QVariant(ToQColor(HistoricalEventColour)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? RightAligned() : QVariant();
    }
    return {};
}

// ---- Children ---------------------------------------------------------------

ChildrenModel::ChildrenModel(const RecordStore& store, const ChildInfoList& children,
                             QObject* parent)
    : QAbstractTableModel(parent), store_(store), children_(children)
{
}

void ChildrenModel::BeginRefill()
{
    // Must come before the first change to the page's list: the model holds a reference to it, so
    // rowCount follows a change at once.
    beginResetModel();
}

void ChildrenModel::EndRefill()
{
    // Forgets the cached row before the reset is announced, since views may ask for data right
    // away. Otherwise row 2 of the previous family could be shown as row 2 of the new one.
    cachedRow_ = -1;
    cached_ = {};
    endResetModel();
}

const ChildRow& ChildrenModel::RowAt(int row) const
{
    // Asking for the five texts of one row builds it once. The returned reference points into the
    // cache, so its contents change when another row is asked for. Rows 0, 1, 0 in turn count as
    // three rows made.
    if (row != cachedRow_) {
        cached_ = MakeChildRow(store_, children_, row);
        cachedRow_ = row;
        ++rowsMade_;
    }
    return cached_;
}

int ChildrenModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(children_.size());
}

int ChildrenModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ChildrenModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the list's present size before MakeChildRow is given it.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const ChildRow& row = RowAt(index.row());
        const std::string* texts[] = {&row.Child, &row.Born, &row.Died, &row.Relationship,
                                      &row.Ordinal};
        return index.column() >= 0 && index.column() < 5 ? ToQString(*texts[index.column()])
                                                         : QVariant();
    }
    case Qt::DecorationRole:
        return index.column() == 0 && RowAt(index.row()).EvidenceMark ? EvidenceMarkIcon()
                                                                      : QVariant();
    case Qt::ForegroundRole:
        // Columns after the first are black whatever the row holds, so this answer needs no row to
        // be built. The first takes the child's colour when Present is set, else the view's
        // default.
        if (index.column() != 0)
            return QColor(Qt::black);
        return RowAt(index.row()).Present ? QVariant(ToQColor(RowAt(index.row()).ChildColour))
                                          : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 1 || index.column() == 2 ? RightAligned() : QVariant();
    }
    return {};
}

QVariant ChildrenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const std::vector<QString> captions = {"Child", "Born", "Died", "Relationship", "#"};
    return Header(captions, section, orientation, role);
}

// ---- Facts list with the empty mark -------------------------------------------

void FactsListView::SetEmptyMark(const QPixmap* mark, bool show)
{
    // Only the pointer is kept: the caller owns the picture and must keep it alive while it is set
    // here.
    mark_ = mark;
    show_ = show;
    viewport()->update();
}

void FactsListView::paintEvent(QPaintEvent* event)
{
    // Drawn before the base class paints, so the rows lie over the picture. The braces also end
    // this painter before the base class opens its own on the same viewport.
    if (ShowsEmptyMark()) {
        // Centred in the list below its header; the viewport starts below it.
        QPainter painter(viewport());
        // A list 400 wide with a picture 200 wide gives 98; a list narrower than the picture gives
        // 0.
        const int x = std::max(0, (width() - mark_->width() - 4) / 2);
        const int header = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
        // Reckoned from the top of the whole list, then shifted into the viewport when drawing.
        // With height 300, picture 40 and header 20, y is 140 and the picture is drawn at 120. The
        // lower bound keeps it from starting above the viewport.
        const int y = std::max(header, (height() - mark_->height() - header) / 2 + header);
        painter.drawPixmap(x, y - header, *mark_);
    }
    QTableView::paintEvent(event);
}

void FactsListView::startDrag(Qt::DropActions supportedActions)
{
    // The drop moves the row itself; nothing is taken from the source.
    QTableView::startDrag(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions);
    // The base call returns only when the drag is over, so a drop on this list emits RowDropped
    // before this signal.
    emit DragEnded();
}

void FactsListView::dragEnterEvent(QDragEnterEvent* event)
{
    // The source is null for a drag from another application, which is therefore refused. Any
    // facts list passes here; dropEvent tests for this very list.
    if (qobject_cast<FactsListView*>(event->source()) != nullptr)
        event->acceptProposedAction();
    else
        event->ignore();
}

void FactsListView::dragMoveEvent(QDragMoveEvent* event)
{
    // Deciding by source instead of calling the base class lets a drag hover over rows, although
    // their flags do not allow drops.
    if (qobject_cast<FactsListView*>(event->source()) != nullptr)
        event->acceptProposedAction();
    else
        event->ignore();
}

void FactsListView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    // A copy result keeps the base class from removing the dragged row, as it would after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Dropping on row 2 emits 2, meaning before that row; below the last row it emits -1. The
    // receiver does the reordering.
    emit RowDropped(target.isValid() ? target.row() : -1);
}

const GenFact* SelectedFactOf(const QAbstractItemView& view, const FactsModel& model)
{
    const QItemSelectionModel* selection = view.selectionModel();
    // A view has no selection model until a model is set on it.
    if (selection == nullptr)
        return nullptr;
    const QModelIndexList rows = selection->selectedRows();
    // None or several selected rows both count as no single fact.
    if (rows.size() != 1)
        return nullptr;
    const FactRow* row = model.Row(rows.front().row());
    return row != nullptr ? row->Fact : nullptr;
}

void SelectFactRow(QAbstractItemView& view, const FactsModel& model, const GenFact* fact)
{
    if (model.rowCount() == 0)
        return;
    // Stays 0 when no row holds the fact, which selects the first row; an empty list has already
    // returned without taking the focus.
    int found = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.Row(row)->Fact == fact) {
            found = row;
            break;
        }
    }
    const QModelIndex index = model.index(found, 0);
    view.setFocus();
    view.selectionModel()->select(index,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index, where keyboard movement starts, without disturbing the
    // selection just made.
    view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view.scrollTo(index);
}

} // namespace kestrin
