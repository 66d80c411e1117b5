#include "model/ui/window_made.h"

#include <utility>

namespace kestrin {

namespace {

WindowMadeHandler& Handler()
{
    static WindowMadeHandler handler;
    return handler;
}

} // namespace

void SetWindowMadeHandler(WindowMadeHandler handler)
{
    Handler() = std::move(handler);
}

void WindowMade(QWidget& window)
{
    // A copy: the handler may make windows of its own.
    const WindowMadeHandler handler = Handler();
    if (handler)
        handler(window);
}

} // namespace kestrin
