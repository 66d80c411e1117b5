#pragma once

// The main window's hooks for the window tests: no splash and no last
// database, so that a test starts from the database it gives.

#include "mainwindow/ui/kestrin_form.h"

namespace kestrin {

inline KestrinFormHooks QuietHooks()
{
    KestrinFormHooks hooks = DefaultKestrinFormHooks();
    hooks.ShowSplash = [](QWidget*) {};
    hooks.LoadLastDatabase = [] { return false; };
    return hooks;
}

} // namespace kestrin
