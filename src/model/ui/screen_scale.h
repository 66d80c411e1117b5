#pragma once

// Window sizes given for a 96 dpi screen, scaled to the screen's own
// logical dots per inch.

class QWidget;

namespace kestrin {

// pixels * dpi / 96 for the screen the widget is on (the primary screen when
// it has none yet), rounded to the nearest pixel.
int ScaleToScreen(int pixels, const QWidget* widget = nullptr);

// Moves window so that it is centred on owner (on the primary screen when
// owner is null).
void CentreOnWindow(QWidget& window, const QWidget* owner);

} // namespace kestrin
