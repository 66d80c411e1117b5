/*
 * Gives each of three kinds of pick list a callback that runs the matching editor modally on a
 * copy of the record and writes the copy back only after OK.
 */
#include "dialogs/ui/evidence_editors.h"

#include "dialogs/ui/holder_edit_dlg.h"
#include "dialogs/ui/note_edit_dlg.h"
#include "dialogs/ui/source_edit_dlg.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"

namespace kestrin {

namespace {

template <class Editor, class Record>
RecordEditorOpener<Record> EditorOn(Database& database, const EditorOptions& options)
{
    // Database and options are captured by reference, so both must outlive the list that keeps the
    // callback. A new editor is built for each call, so nothing carries over from one record to
    // the next.
    return [&database, &options](QWidget& owner, Record& edited, const Record* stored) {
        Editor editor(database, options, &owner);
        editor.Edited = edited;
        editor.Stored = stored;
        if (editor.exec() != QDialog::Accepted)
            return false;
        edited = editor.Edited;
        return true;
    };
}

} // namespace

void HandEvidenceEditor(QWidget& window, Database& database, const EditorOptions& options)
{
    if (auto* notes = qobject_cast<TPickListOfNotesDlg*>(&window))
        notes->OpenEditor = EditorOn<TNoteEditDlg, GenNote>(database, options);
    else if (auto* sources = qobject_cast<TPickListOfSourcesDlg*>(&window))
        sources->OpenEditor = EditorOn<TSourceEditDlg, GenSource>(database, options);
    else if (auto* holders = qobject_cast<TPickRepositoriesDlg*>(&window))
        holders->OpenEditor = EditorOn<THolderEditDlg, GenHolder>(database, options);
}

} // namespace kestrin
