/*
 * Supplies the note side of the shared evidence picker. The constructor hands the base class a
 * layout of names, captions and sizes, adds the two detail labels and then calls Finish. From
 * there the overrides do the work, taking each record as a RecordRef and reading it as a GenNote
 * to fill the labels and the text pane, to set Chosen or to run the editor.
 */
#include "pickers/ui/pick_list_of_notes_dlg.h"

#include "model/database.h"
#include "model/ui/window_made.h"
#include "richtext/ui/rich_edit.h"

#include <QLabel>
#include <QTableView>
#include <QTextEdit>

namespace kestrin {

TPickListOfNotesDlg::TPickListOfNotesDlg(Database& database, QWidget* parent)
    : TEvidencePickDlg(database, EvidencePickerKind::Notes,
                       {"PickListOfNotesDlg", "NB_", "NB_NotesListView", tr("List of Notes"),
                        tr("Selected Note"), tr("Highlight unused notes"), tr("Evidence for..."),
                        2007, 400, 95, true},
                       parent)
{
    date = AddDetail(0, 0, tr("Date:"), "NB_Date");
    date->setToolTip(tr("Note date"));
    id = AddDetail(0, 1, tr("ID:"), "NB_ID");
    id->setToolTip(tr("Note ID"));
    pane->setToolTip(tr("Details of selected note"));
    List()->setToolTip(tr("List of available notes"));
    Finish();
    WindowMade(*this);
}

TPickListOfNotesDlg::~TPickListOfNotesDlg()
{
    WriteSettings();
}

QString TPickListOfNotesDlg::Caption(int column) const
{
    return column == 0 ? tr("ID") : tr("Detail");
}

void TPickListOfNotesDlg::SetChosen(const RecordRef& record)
{
    Chosen = record.As<GenNote>();
}

void TPickListOfNotesDlg::ShowDetails(const RecordRef& record)
{
    const EvidenceDetails details = NoteDetails(*record.As<GenNote>());
    date->setText(QString::fromStdString(details.Date));
    id->setText(QString::fromStdString(details.Id));
    LoadMarkupIntoRichEdit(pane, details.Text);
}

void TPickListOfNotesDlg::ClearDetails()
{
    date->clear();
    id->clear();
    pane->clear();
}

// Lets the editor work on a copy, so a refused edit leaves nothing to undo here. A null note means
// a new one, which takes newId before the editor opens.
bool TPickListOfNotesDlg::EditRecord(const RecordRef& stored, RecordId newId)
{
    if (!OpenEditor)
        return false;
    const auto* note = stored.As<GenNote>();
    GenNote edited = note != nullptr ? *note : GenNote{};
    if (note == nullptr)
        edited.ID = newId;
    if (!OpenEditor(*this, edited, note))
        return false;
    // Only a new note is inserted here, and the EditScope opens only once the editor has accepted.
    if (note == nullptr) {
        EditScope scope(database);
        scope.Store().InsertNote(edited);
    }
    return true;
}

} // namespace kestrin
