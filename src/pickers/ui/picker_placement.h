#pragma once

// Where a list window places itself when the settings file says nothing:
// centred on the main window (the window its parent belongs to), kept on
// the screen; and applying or keeping a placement with column widths.

#include "pickers/picker_settings.h"

class QTableView;
class QWidget;

namespace kestrin {

PlacementContext PlacementFor(const QWidget* window);
// The same for a window whose parent is parent, before it is made.
PlacementContext PlacementUnder(const QWidget* parent);

// Size, position and column widths (0 hides a column).
void ApplyListPlacement(QWidget& window, QTableView* list, const PickerSettings& settings);
// The same read back; columnCount columns.
void KeepListPlacement(const QWidget& window, const QTableView* list, int columnCount,
                       PickerSettings& settings);

} // namespace kestrin
