#include "pickers/ui/pick_list_of_notes_dlg.h"

#include "dialogs/ui/note_edit_dlg.h"
#include "model/database.h"
#include "reports/framework/ui/rich_edit.h"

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
}

TPickListOfNotesDlg::~TPickListOfNotesDlg()
{
    WriteSettings();
}

QString TPickListOfNotesDlg::Caption(int column) const
{
    return column == 0 ? tr("ID") : tr("Detail");
}

void TPickListOfNotesDlg::SetChosen(const void* record)
{
    Chosen = static_cast<const GenNote*>(record);
}

void TPickListOfNotesDlg::ShowDetails(const void* record)
{
    const EvidenceDetails details = NoteDetails(*static_cast<const GenNote*>(record));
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

bool TPickListOfNotesDlg::EditRecord(const void* stored, RecordId newId)
{
    TNoteEditDlg editor(database, this);
    const auto* note = static_cast<const GenNote*>(stored);
    if (note != nullptr) {
        editor.Edited = *note;
        editor.Stored = note;
    } else {
        editor.Edited = GenNote{};
        editor.Edited.ID = newId;
    }
    if (editor.exec() != QDialog::Accepted)
        return false;
    if (note == nullptr) {
        EditScope scope(database);
        scope.Store().InsertNote(editor.Edited);
    }
    return true;
}

} // namespace kestrin
