/*
 * Limits a left or top coordinate by the primary screen's full width or height through
 * ClampToScreen, and returns it unchanged when there is no valid screen.
 */
#include "model/ui/screen_clamp.h"

#include "model/file_utils.h"

#include <QGuiApplication>
#include <QScreen>

namespace kestrin {

namespace {

QRect PrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

int ClampLeftToScreen(int left)
{
    const QRect screen = PrimaryScreen();
    return screen.isValid() ? ClampToScreen(left, screen.width()) : left;
}

int ClampTopToScreen(int top)
{
    const QRect screen = PrimaryScreen();
    return screen.isValid() ? ClampToScreen(top, screen.height()) : top;
}

} // namespace kestrin
