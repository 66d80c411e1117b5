#include "model/ui/list_view_setup.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygon>
#include <QTableView>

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
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
            continue;
        const int caption = header->sectionSizeHint(column);
        if (header->sectionSize(column) < caption)
            header->resizeSection(column, caption);
    }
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
    painter.drawPolygon(QPolygon({QPoint(1, 1), QPoint(width - 5, 1), QPoint(width - 1, 6),
                                  QPoint(width - 5, 11), QPoint(1, 11)}));
    return QIcon(pixmap);
}

} // namespace kestrin
