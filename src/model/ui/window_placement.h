#pragma once

// Windows open wholly on a screen. Saved places come from other screen
// layouts (a monitor unplugged, a lower resolution) and default places are
// worked out from owners that may not be shown yet, so every window is
// checked once more when it is shown.

#include <QRect>

#include <span>

class QApplication;
class QWidget;

namespace kestrin {

// Where a window of frame `wanted` goes:
// 1. a place that touches no screen is not reused: the window is centred on
//    centreOn (on home when centreOn is empty);
// 2. it then goes on the screen that holds most of it (home when none does),
//    no larger than that screen's area;
// 3. and is moved, keeping its size, until all four edges are on it.
// home is the area of the screen that holds the main window.
QRect FitOnScreens(const QRect& wanted, std::span<const QRect> screens, const QRect& home,
                   const QRect& centreOn);

// The window a new window is placed against: the nearest shown window among
// parent's window and its owners, else the program's main window when it
// is shown, else null.
const QWidget* PlacementOwner(const QWidget* parent);

// Moves (and if need be shrinks) a top-level window so that it lies wholly
// on a screen, by FitOnScreens with the screens' available areas, the main
// window's screen and PlacementOwner of its parent.
void KeepOnScreen(QWidget& window);

// Raises a window's minimum width and height (or its fixed width or height)
// to what its layout needs, when it was smaller; a shown window keeps its
// centre as it grows.
void KeepLayoutRoom(QWidget& window);

// Widens a resizable window (not the main window) as far as its screen
// allows so that its shown lists and one-line fields show their texts whole,
// and heightens it so that each list shows at least its first four rows; a
// shown window keeps its centre as it grows.
void GiveContentsRoom(QWidget& window);

// Marks a window given no saved place as one centred on its owner: its size
// is final only once it is shown (its layout, the font), so the screen
// keeper centres it again on PlacementOwner of its parent at its next show.
void CentreWhenShown(QWidget& window);

// Runs the centring of CentreWhenShown, KeepLayoutRoom, GiveContentsRoom and
// KeepOnScreen on every window of the program as it is shown (not on menus,
// tips or other pop-ups). Owned by app.
void InstallScreenKeeper(QApplication& app);

} // namespace kestrin
