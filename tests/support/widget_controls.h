#pragma once

// Finding a window's controls by the names its form gives them, for the
// window tests.

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

namespace kestrin {

// The named child control of the window; the test stops when it is missing.
template <class W> W* Control(QWidget& window, const char* name)
{
    auto* control = window.findChild<W*>(name);
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

// Runs what a click on the named button runs, also while the button is
// disabled (as the window's command keys do).
inline void Press(QWidget& window, const char* name)
{
    emit Control<QAbstractButton>(window, name)->clicked(false);
}

inline QLineEdit* Edit(QWidget& window, const char* name)
{
    return Control<QLineEdit>(window, name);
}

} // namespace kestrin
