/*
 * Supplies the repository-specific parts of a shared pick dialog: column captions, a small grid of
 * details, a notes pane and the step that edits or adds a record. The constructor hands the base
 * its texts, adds the detail fields, and calls Finish and WindowMade after they exist. ShowDetails
 * and ClearDetails cover the same widgets, so a field added to one belongs in the other as well.
 */
#include "pickers/ui/pick_repositories_dlg.h"

#include "model/database.h"
#include "model/ui/window_made.h"
#include "richtext/ui/rich_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace kestrin {

TPickRepositoriesDlg::TPickRepositoriesDlg(Database& database, QWidget* parent)
    : TEvidencePickDlg(database, EvidencePickerKind::Repositories,
                       {"PickRepositoriesDlg", "R_", "R_HoldersListView",
                        tr("List of Repositories"), tr("Selected Repository"),
                        tr("Highlight unused repositories"), tr("Holder of..."), 2011, 430, 58,
                        false},
                       parent)
{
    name = AddDetail(0, 0, tr("Name:"), "R_Name");
    name->setToolTip(tr("Name of repository"));
    abbrev = AddDetail(0, 1, tr("Code:"), "R_Abbrev");
    abbrev->setToolTip(tr("Name Abbreviation"));
    id = AddDetail(1, 1, tr("ID:"), "R_ID");
    id->setToolTip(tr("Repository ID"));
    // The address can take more than one line, so the value label made here is hidden and the text
    // box below shows the address instead.
    auto* addressCaption = AddDetail(1, 0, tr("Address:"), "R_AddressCaptionValue");
    addressCaption->hide();
    address = new QPlainTextEdit(this);
    address->setObjectName("R_Address");
    address->setReadOnly(true);
    address->setFrameShape(QFrame::NoFrame);
    // Room for two lines and 8 pixels more: a line spacing of 15 gives a limit of 38 pixels, and a
    // longer address scrolls.
    address->setMaximumHeight(2 * address->fontMetrics().lineSpacing() + 8);
    address->setStyleSheet("QPlainTextEdit { background: palette(window); }");
    DetailGrid().addWidget(address, 1, 1);
    pane->setToolTip(tr("Notes about selected repository"));
    List()->setToolTip(tr("List of available repositories"));
    Finish();
    WindowMade(*this);
}

TPickRepositoriesDlg::~TPickRepositoriesDlg()
{
    // Runs while this class's overrides are still in force; from a base destructor, a virtual call
    // such as ColumnCount would no longer reach them.
    WriteSettings();
}

QString TPickRepositoriesDlg::Caption(int column) const
{
    return column == 0 ? tr("ID") : tr("Name of Repository");
}

void TPickRepositoriesDlg::SetChosen(const RecordRef& record)
{
    Chosen = record.As<GenHolder>();
}

void TPickRepositoriesDlg::ShowDetails(const RecordRef& record)
{
    const EvidenceDetails details = HolderDetails(*record.As<GenHolder>());
    name->setText(QString::fromStdString(details.Name));
    abbrev->setText(QString::fromStdString(details.Abbreviation));
    address->setPlainText(QString::fromStdString(details.Address));
    address->moveCursor(QTextCursor::Start);
    id->setText(QString::fromStdString(details.Id));
    LoadMarkupIntoRichEdit(pane, details.Text);
}

void TPickRepositoriesDlg::ClearDetails()
{
    name->clear();
    abbrev->clear();
    address->clear();
    id->clear();
    pane->clear();
}

// Edits a copy, so a cancelled editor leaves the stored record as it was. A null holder means a
// new record: a blank one is given newId and inserted once the editor returns true. An existing
// record is not written here; the editor receives both the copy and the stored record. Returns
// false when no editor is set or the editor returns false.
bool TPickRepositoriesDlg::EditRecord(const RecordRef& stored, RecordId newId)
{
    if (!OpenEditor)
        return false;
    const auto* holder = stored.As<GenHolder>();
    GenHolder edited = holder != nullptr ? *holder : GenHolder{};
    if (holder == nullptr)
        edited.ID = newId;
    if (!OpenEditor(*this, edited, holder))
        return false;
    if (holder == nullptr) {
        EditScope scope(database);
        scope.Store().InsertRepository(edited);
    }
    return true;
}

} // namespace kestrin
