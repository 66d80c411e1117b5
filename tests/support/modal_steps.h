#pragma once

// Steps a window test runs inside a modal window's own event loop.

#include <QDialog>
#include <QTimer>

#include <functional>

namespace kestrin {

// Runs the steps once the modal loop of the window has started.
inline void WhileModal(const std::function<void()>& steps)
{
    QTimer::singleShot(0, steps);
}

// Runs the steps in the modal loop of the window and closes it afterwards
// when they left it open (a failed check returns early).
inline void WhileModal(QDialog& window, const std::function<void()>& steps)
{
    QTimer::singleShot(0, [&window, steps] {
        steps();
        if (window.isVisible())
            window.done(-1);
    });
}

} // namespace kestrin
