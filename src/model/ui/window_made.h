#pragma once

// Every window of the program says so once it is made, whoever makes it (the
// window factory, a command, another dialog with a local window), so that
// what applies to all windows (the language in use) reaches each one. The
// handler is set once by the main window; with none set nothing happens.

#include <functional>

class QWidget;

namespace kestrin {

using WindowMadeHandler = std::function<void(QWidget&)>;

void SetWindowMadeHandler(WindowMadeHandler handler);

// Called at the end of a window's constructor, when its controls hold their
// design texts.
void WindowMade(QWidget& window);

} // namespace kestrin
