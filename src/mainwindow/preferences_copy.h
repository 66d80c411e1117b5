#pragma once

// The main window's options to and from the Preferences dialog's copy of
// them. The hint window's "Don't show me this again" lives in that window;
// the caller copies it beside these.

#include "dialogs/preferences_options.h"
#include "mainwindow/kestrin_form_state.h"

namespace kestrin {

PreferencesOptions PreferencesOptionsOf(const KestrinFormState& state);

// Takes back what the dialog edits; SNFormat is left alone (a change of
// appearance is asked for and applied by the caller).
void TakePreferencesOptions(KestrinFormState& state, const PreferencesOptions& options);

} // namespace kestrin
