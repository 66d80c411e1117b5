#pragma once

// How the main window's lists sort when a column header is clicked: the
// facts lists of both pages, the names list and the family's children.
// Texts compare with only A-Z folded, dates by their sort values; a second
// click on the same column reverses the order. Sorting changes only the
// rows' order, never the store's.

#include "mainwindow/page_view_common.h"
#include "mainwindow/person_page_view.h"
#include "model/family_lists.h"

#include <algorithm>
#include <vector>

namespace kestrin {

// The facts lists' "Date" column and the names list's.
inline constexpr int FactDateColumn = 1;
inline constexpr int NameDateColumn = 5;

// A header click on column: the direction turns ascending for a new column
// and reverses for the last sorted one, which column then becomes.
void SortColumnClick(int column, int& lastColumn, bool& ascending);

// Order of two facts rows by column ("Fact", "Date", "Place/Detail"):
// negative, 0 or positive. Rows without a fact have the date sort value 0.
int CompareFactItems(const FactRow& a, const FactRow& b, int column, bool ascending);
// Order of two names rows by column ("Name", "Familiar", "Title",
// "Suffix", "Type", "Date").
int CompareNameItems(const NameRow& a, const NameRow& b, int column, bool ascending);
// Order of two children by column: 0 the preferred name, 1 birth, 2 death,
// 3 the relation word to the first parent, 4 the order number; any other
// column leaves every child equal.
int CompareChildItems(const ChildInfo& a, const ChildInfo& b, int column, bool ascending);

// Sorts rows in place by a three-way comparator; rows that compare equal
// keep their order.
template <class Row, class Compare> void StableSortRows(std::vector<Row>& rows, Compare compare)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return compare(a, b) < 0; });
}

} // namespace kestrin
