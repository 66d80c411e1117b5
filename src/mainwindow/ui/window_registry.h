#pragma once

// Every window class of the program, by class name, with how to make one
// through the main window's factory. The translation template makes each
// listed window to write its section; a test checks that every window class
// of the sources is listed here.

#include "mainwindow/ui/window_factory.h"

#include <functional>
#include <vector>

namespace kestrin {

struct RegisteredWindow
{
    const char* ClassName;
    // Makes the window (or finds the one made already) and returns it.
    std::function<QWidget&(WindowFactory&)> Make;
};

// In the order the template writes them; the main window is first.
const std::vector<RegisteredWindow>& RegisteredWindows();

} // namespace kestrin
