/*
 * Converts pixel sizes designed for 96 dpi to the dpi in use, and places windows against their
 * owner. For positive values ScaleToScreen rounds to the nearest pixel, ScaleToWidget down and
 * ScaledUp up; ScaleDesignedForm rounds positions down and sizes up. OwnerArea and CentreOnWindow
 * both ask PlacementOwner for a shown window and fall back to the primary screen's work area.
 */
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

namespace {

// A size at the form's dpi, rounded up so that a line of text keeps its
// room.
int ScaledUp(const QWidget& form, int pixels96)
{
    // QWIDGETSIZE_MAX stands for no maximum, so it stays unscaled. Adding 95 rounds up: at 120
    // dpi, 21 gives (2520 + 95) / 96 = 27, where ScaleToWidget gives 26.
    return pixels96 >= QWIDGETSIZE_MAX ? pixels96 : (pixels96 * form.logicalDpiY() + 95) / 96;
}

QSize Scaled(const QWidget& form, QSize size)
{
    return {ScaledUp(form, size.width()), ScaledUp(form, size.height())};
}

} // namespace

void ScaleDesignedForm(QWidget& form)
{
    // Call this once per form: at any other dpi a second call would scale the scaled sizes again.
    if (ScaleToWidget(form, 96) == 96)
        return;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        const QWidget* holder = control->parentWidget();
        if (control->isWindow() || holder == nullptr || holder->layout() != nullptr)
            continue;
        control->setMinimumSize(Scaled(form, control->minimumSize()));
        // The maximum is raised before setGeometry, which keeps within it and would otherwise cut
        // the larger size.
        control->setMaximumSize(Scaled(form, control->maximumSize()));
        const QRect place = control->geometry();
        control->setGeometry(ScaleToWidget(form, place.x()), ScaleToWidget(form, place.y()),
                             ScaledUp(form, place.width()), ScaledUp(form, place.height()));
    }
    form.setMinimumSize(Scaled(form, form.minimumSize()));
    form.setMaximumSize(Scaled(form, form.maximumSize()));
    form.resize(Scaled(form, form.size()));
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
    // move places the frame's corner, so the whole frame is centred, title bar included, and not
    // just the client area.
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

} // namespace kestrin
