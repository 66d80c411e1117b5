#pragma once

// The one table model of the pick lists: it holds no rows of its own and
// asks the picker's rows for the texts, colours, glyphs and fonts of the
// cells the view draws, so a list of a million opens at once.

#include "pickers/pick_list_of_people_logic.h"

#include <QAbstractTableModel>
#include <QString>

class QTableView;

#include <string>
#include <vector>

namespace kestrin {

// What a picker tells the model about its rows.
class PickerRowSource
{
  public:
    virtual ~PickerRowSource() = default;
    virtual size_t RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual std::string Cell(size_t row, int column) const = 0;
    virtual RgbColour Foreground(size_t row, int column) const = 0;
    // False where the cells take the view's own text colour.
    virtual bool Coloured() const { return true; }
    virtual bool Bold(size_t, int) const { return false; }
    virtual bool Shaded(size_t) const { return false; }
    // A background of the row's own (the shading aside); null for none.
    virtual const RgbColour* Background(size_t) const { return nullptr; }
    // The birth sex whose glyph column 0 shows; -1 for none.
    virtual int Glyph(size_t) const { return -1; }
    virtual QString Caption(int column) const = 0;
    virtual bool RightAligned(int) const { return false; }
};

class PickerListModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit PickerListModel(const PickerRowSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows changed (rebuilt, filtered or sorted): the view asks again.
    void Reset();

  private:
    const PickerRowSource& source;
};

// A pick list's view: whole read-only rows, a grid, no row numbers, rows one
// line high. The selection mode is left to the caller.
void SetupPickerList(QTableView& list);

} // namespace kestrin
