#pragma once

// The main window's options that the record editors and the date editor
// follow. The main window owns them, writes them when its settings are read
// and when the preferences change them, and hands them to the editors, which
// read them at every show.

namespace kestrin {

struct EditorOptions
{
    // The order of day, month and year: 0 day first, 1 month first, 2 year
    // first.
    int DateOption = 0;
    // Evidence buttons of linked notes and sources carry a bullet glyph.
    bool EvidBullets = false;
    // The person page's sibling list includes half siblings.
    bool HalfSiblings = false;
};

} // namespace kestrin
