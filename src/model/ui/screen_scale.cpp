#include "model/ui/screen_scale.h"

#include "model/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kestrin {

int ScaleToScreen(int pixels, const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    if (dpi <= 0)
        return pixels;
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

int ScaleToWidget(const QWidget& widget, int pixels96)
{
    return pixels96 * widget.logicalDpiY() / 96;
}

QRect OwnerArea(const QWidget* parent)
{
    // An owner that is not shown yet has no place of its own (a new window
    // sits at 0,0 at its smallest size).
    if (const QWidget* owner = PlacementOwner(parent))
        return owner->frameGeometry();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {};
}

void CentreOnWindow(QWidget& window, const QWidget* owner)
{
    QRect area;
    if (const QWidget* shown = PlacementOwner(owner))
        area = shown->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

} // namespace kestrin
