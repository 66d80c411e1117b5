#pragma once

// The note, source and repository lists sit below the record editors, which
// open those lists from their buttons; whoever makes a list hands it its
// editor through here.

class QWidget;

namespace kestrin {

class Database;
struct EditorOptions;

// Gives a note, source or repository list its editor; any other window is
// left as it is. The editors follow the options (not copied; they must
// outlive the window).
void HandEvidenceEditor(QWidget& window, Database& database, const EditorOptions& options);

} // namespace kestrin
