#pragma once

// Window sizes given for a 96 dpi screen, scaled to the screen's own
// logical dots per inch.

#include <QRect>

class QWidget;

namespace kestrin {

// pixels * dpi / 96 for the screen the widget is on (the primary screen when
// it has none yet), rounded to the nearest pixel.
int ScaleToScreen(int pixels, const QWidget* widget = nullptr);

// pixels96 * the widget's logical dpi / 96, rounded down: the sizes the
// attachment windows keep.
int ScaleToWidget(const QWidget& widget, int pixels96);

// A form placed by hand in pixels for 96 dpi (no layout) at the widget's
// logical dpi, as such forms are scaled: the form's size and the place and
// size of every control that no layout places, with their explicit minimum
// and maximum sizes. The fonts grow with the dpi by themselves.
void ScaleDesignedForm(QWidget& form);

// The frame of PlacementOwner(parent): the nearest shown window that owns
// parent, or the main window; the primary screen's work area when there is
// none (an empty rectangle when there is no screen either).
QRect OwnerArea(const QWidget* parent);

// Moves window so that it is centred on PlacementOwner(owner) (on the
// primary screen when there is none).
void CentreOnWindow(QWidget& window, const QWidget* owner);

} // namespace kestrin
