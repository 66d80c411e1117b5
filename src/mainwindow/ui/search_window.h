#pragma once

// The main window's search command: the search window, made on first use,
// with the date editor, autotexts and report dispatcher of the windows above
// it.

namespace kestrin {

class TKestrinForm;

void RegisterSearchWindow(TKestrinForm& form);

} // namespace kestrin
