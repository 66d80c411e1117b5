/*
 * Translates a row source's answers into what a Qt table view asks for, cell by cell and role by
 * role. The model keeps only a reference to the source, so the source must outlive it, and a
 * change to the source's rows has to be followed by Reset. The sex glyphs are painted once and
 * shared by all models. SetupPickerList prepares the view separately and does not touch the model.
 */
#include "pickers/ui/picker_list_model.h"

#include "model/ui/list_view_setup.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QTableView>

namespace kestrin {

namespace {

QColor ToQColor(RgbColour colour)
{
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// The glyphs of the birth sexes, 13 x 12 pixels: an olive question mark,
// a blue male sign, a red female sign, a green combined sign.
const QPixmap& SexGlyph(int sex)
{
    // Painted at the first call and then kept; pixmaps need the GUI application, so that call must
    // come after it exists. The position in symbols is the sex code: code 1 draws the blue male
    // sign, and a new code needs its entry at the matching place.
    static const std::vector<QPixmap> glyphs = [] {
        struct Glyph
        {
            QChar Symbol;
            QColor Colour;
        };
        const Glyph symbols[] = {{QChar('?'), QColor(128, 128, 0)},
                                 {QChar(0x2642), QColor(0, 0, 255)},
                                 {QChar(0x2640), QColor(255, 0, 0)},
                                 {QChar(0x26A5), QColor(0, 176, 0)}};
        std::vector<QPixmap> made;
        for (const Glyph& g : symbols) {
            QPixmap pixmap(13, 12);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            QFont font = painter.font();
            font.setPixelSize(11);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(g.Colour);
            painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(g.Symbol));
            made.push_back(pixmap);
        }
        return made;
    }();
    // Codes below 0 or above Intersex fall back to the Unknown glyph. With four glyphs this keeps
    // the index in range as long as Intersex is not above 3.
    return glyphs[sex >= 0 && sex <= BirthSexCode::Intersex ? sex : BirthSexCode::Unknown];
}

} // namespace

PickerListModel::PickerListModel(const PickerRowSource& source, QObject* parent)
    : QAbstractTableModel(parent), source(source)
{
}

int PickerListModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: a valid parent asks for the rows beneath a cell, and the answer 0
    // keeps the table flat.
    return parent.isValid() ? 0 : static_cast<int>(source.RowCount());
}

int PickerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : source.ColumnCount();
}

QVariant PickerListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the present count because the source may shrink before the view
    // is told. With 5 rows left, row 5 gets an empty value instead of reaching the source.
    if (!index.isValid() || static_cast<size_t>(index.row()) >= source.RowCount())
        return {};
    const size_t row = static_cast<size_t>(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(source.Cell(row, column));
    case Qt::DecorationRole:
        if (column == 0 && source.Glyph(row) >= 0)
            return SexGlyph(source.Glyph(row));
        return {};
    case Qt::ForegroundRole:
        if (!source.Coloured())
            return {};
        return QBrush(ToQColor(source.Foreground(row, column)));
    case Qt::BackgroundRole:
        // Shading goes before the row's own background: a row that has both is drawn in
        // ShadedRowColour.
        if (source.Shaded(row))
            return QBrush(ToQColor(ShadedRowColour));
        if (const RgbColour* colour = source.Background(row))
            return QBrush(ToQColor(*colour));
        return {};
    case Qt::FontRole:
        if (source.Bold(row, column)) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        return source.RightAligned(column) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                           : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PickerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return source.Caption(section);
    if (role == Qt::TextAlignmentRole && source.RightAligned(section))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void PickerListModel::Reset()
{
    // Nothing is rebuilt between the two calls, as the rows live in the source. A reset makes
    // attached views drop their selection and current cell, so a caller that wants them kept must
    // restore them afterwards.
    beginResetModel();
    endResetModel();
}

void SetupPickerList(QTableView& list)
{
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setShowGrid(true);
    SetOneLineRows(list, 4);
}

} // namespace kestrin
