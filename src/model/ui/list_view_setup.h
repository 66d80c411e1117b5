#pragma once

// Settings the windows' record lists share.

#include <QIcon>

#include <vector>

class QAbstractItemView;
class QTableView;

namespace kestrin {

// Hides the row numbers and makes every row one line of the list's font high,
// with padding pixels to spare.
void SetOneLineRows(QTableView& list, int padding);

// Cells keep to one line; a text longer than its column is elided.
void KeepRowsToOneLine(QTableView& list);

// Lists use the width they are given: rows keep to one line, no column is
// narrower than its caption (hidden, zero-width columns stay hidden) and the
// last column takes the room left. For lists whose widths are not saved;
// call after the model and the design widths are set.
void FitListColumns(QTableView& list);

// The width a column's cells need, from the rows in sight (at most fifty of
// them: a list may hold a million).
int ListCellsWidth(const QAbstractItemView& list, int column);

// Lists share their width among their columns, now and whenever the list
// changes size or its rows change: every shown column other than the room
// columns is at least as wide as its shown cells and its caption need (a
// wider width given it stays), and the room
// columns (texts of any length: names, summaries, places) share what the
// others leave, at least their captions wide; so no strip stays empty and no
// column is pushed out of view. Hidden and zero-width columns stay so.
void ShareListWidth(QAbstractItemView& list, std::vector<int> roomColumns);

// Runs the sharing of ShareListWidth once more (after a column is shown or
// hidden, say); nothing for a list without it.
void RefitListWidth(QAbstractItemView& list);

// The selection keeps its active colours while the list has no focus.
void KeepSelectionVisible(QAbstractItemView& list);

// Brings the first selected row into view (after a resize, say).
void ScrollToSelection(QAbstractItemView& list);

// The red arrow that marks a row tagged for reports: width pixels wide
// (the point at the right edge), 12 high.
QIcon PaintTagMarker(int width);

} // namespace kestrin
