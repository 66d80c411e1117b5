#pragma once

// The list models of the person and family pages: facts, names, timeline
// and the children of a family, whose rows are made only when the view asks
// for them.

#include "mainwindow/family_page_view.h"
#include "mainwindow/page_view_common.h"
#include "mainwindow/person_page_view.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrin {

QColor ToQColor(const Rgb& colour);

// Image 0 of the narrow glyphs: a row whose note or source exists.
QIcon EvidenceMarkIcon();
// Image 2: the bullet of note and source buttons with evidence.
QIcon EvidenceBulletIcon();
// The "Empty Database" picture: the text in 24-point bold, light grey, on a
// transparent ground; a null picture for an empty text.
QPixmap MakeEmptyDatabaseMark(const QString& text);

QString ToQString(const std::string& text);

// A list model over rows made in advance (a person's facts or names are
// few): the rows, their texts by column and the column captions.
template <class R> class RowsModel : public QAbstractTableModel
{
  public:
    RowsModel(std::vector<QString> captions, QObject* parent)
        : QAbstractTableModel(parent), captions_(std::move(captions))
    {
    }

    void SetRows(std::vector<R> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const R* Row(int row) const
    {
        return row >= 0 && static_cast<size_t>(row) < rows_.size() ? &rows_[row] : nullptr;
    }
    const std::vector<R>& Rows() const { return rows_; }
    // Reorders the rows by a three-way comparator, equal rows keeping their
    // order; the selection follows its rows.
    template <class Compare> void SortRows(Compare compare)
    {
        emit this->layoutAboutToBeChanged();
        const QModelIndexList before = this->persistentIndexList();
        std::vector<std::pair<R, int>> tagged;
        tagged.reserve(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i)
            tagged.emplace_back(std::move(rows_[i]), static_cast<int>(i));
        std::stable_sort(tagged.begin(), tagged.end(), [&](const auto& a, const auto& b) {
            return compare(a.first, b.first) < 0;
        });
        std::vector<int> newRow(tagged.size());
        for (size_t i = 0; i < tagged.size(); ++i) {
            rows_[i] = std::move(tagged[i].first);
            newRow[tagged[i].second] = static_cast<int>(i);
        }
        QModelIndexList after;
        for (const QModelIndex& index : before)
            after.append(this->index(newRow[index.row()], index.column()));
        this->changePersistentIndexList(before, after);
        emit this->layoutChanged();
    }
    // Moves a row before another (to the end for -1 or past the end).
    void MoveRowBefore(int from, int before)
    {
        const int count = static_cast<int>(rows_.size());
        if (from < 0 || from >= count)
            return;
        if (before < 0 || before > count)
            before = count;
        if (before == from || before == from + 1)
            return;
        this->beginMoveRows({}, from, from, {}, before);
        R row = std::move(rows_[from]);
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + (before > from ? before - 1 : before), std::move(row));
        this->endMoveRows();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(captions_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= columnCount())
            return {};
        return captions_[section];
    }

  private:
    std::vector<QString> captions_;
    std::vector<R> rows_;
};

class FactsModel final : public RowsModel<FactRow>
{
  public:
    explicit FactsModel(QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The facts in the order of the rows.
    std::vector<GenFact*> FactOrder() const;
};

// The fact of the one selected row of a facts list, else null.
const GenFact* SelectedFactOf(const QAbstractItemView& view, const FactsModel& model);
// Selects the row of the fact (row 0 when it is not listed), scrolls it into
// view and focuses the list.
void SelectFactRow(QAbstractItemView& view, const FactsModel& model, const GenFact* fact);

class NamesModel final : public RowsModel<NameRow>
{
  public:
    explicit NamesModel(QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
};

// One row of the timeline: the record it comes from (none for a dated
// name) and its four texts.
struct TimelineRow
{
    const GenFact* Record = nullptr;
    bool Historical = false; // painted in silver
    std::string Event, Date, Summary, Age;
};

class TimelineModel final : public RowsModel<TimelineRow>
{
  public:
    explicit TimelineModel(QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
};

// The children of the shown family. It holds the page's list and makes a
// row's texts when the view asks for that row.
class ChildrenModel final : public QAbstractTableModel
{
    Q_OBJECT
  public:
    ChildrenModel(const RecordStore& store, const ChildInfoList& children,
                  QObject* parent = nullptr);
    // Around each refill of the list.
    void BeginRefill();
    void EndRefill();
    // How many rows were made so far (the view asks only for visible ones).
    int RowsMade() const { return rowsMade_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const ChildRow& RowAt(int row) const;

    const RecordStore& store_;
    const ChildInfoList& children_;
    // The last row made: the view asks for each column and role in turn.
    mutable int cachedRow_ = -1;
    mutable ChildRow cached_;
    mutable int rowsMade_ = 0;
};

// A facts list that draws the "Empty Database" picture under its rows while
// the store holds no people.
class FactsListView final : public QTableView
{
    Q_OBJECT
  public:
    using QTableView::QTableView;
    void SetEmptyMark(const QPixmap* mark, bool show);
    bool ShowsEmptyMark() const { return show_ && mark_ != nullptr && !mark_->isNull(); }

  signals:
    // A row of this list was dropped on it before the row (-1: after the
    // last row).
    void RowDropped(int beforeRow);
    // A drag that started on this list ended, dropped or cancelled.
    void DragEnded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    const QPixmap* mark_ = nullptr;
    bool show_ = false;
};

} // namespace kestrin
