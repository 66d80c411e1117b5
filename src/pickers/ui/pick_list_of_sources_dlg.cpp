/*
 * Supplies the source side of the shared evidence picker, with six detail labels, a text pane and
 * an optional sixth column for repository ids. The base class calls the overrides with RecordRefs,
 * which are read as GenSource to fill the labels, set Chosen or run the editor. The flag
 * holderColumnShown decides how many columns ColumnCount reports, so each change of it must be
 * followed by a reset of the rows. Its first value comes from the stored column width.
 */
#include "pickers/ui/pick_list_of_sources_dlg.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/ui/window_made.h"
#include "richtext/ui/rich_edit.h"
#include "text/text_tables.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTextEdit>

namespace kestrin {

namespace {

// The Ignored policy makes the layout disregard the text's own width, so a long title cannot widen
// the window, and the minimum of 1 lets the label shrink with it.
void Elide(QLabel* label)
{
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

} // namespace

TPickListOfSourcesDlg::TPickListOfSourcesDlg(Database& database, QWidget* parent)
    : TEvidencePickDlg(database, EvidencePickerKind::Sources,
                       {"PickListOfSourcesDlg", "S_", "S_SourcesListView", tr("List of Sources"),
                        tr("Selected Source"), tr("Highlight unused sources"),
                        tr("Evidence for..."), 2008, 430, 95, true},
                       parent)
{
    title = AddDetail(0, 0, tr("Title:"), "S_Title");
    location = AddDetail(1, 0, tr("Location:"), "S_Location");
    author = AddDetail(2, 0, tr("Author:"), "S_Author");
    date = AddDetail(0, 1, tr("Date:"), "S_Date");
    date->setToolTip(tr("Source date"));
    id = AddDetail(1, 1, tr("ID:"), "S_ID");
    id->setToolTip(tr("Source ID"));
    reposId = AddDetail(2, 1, tr("Repos. ID:"), "S_ReposID");
    reposId->setToolTip(tr("Source's repository ID"));
    QFont bold = reposId->font();
    bold.setBold(true);
    reposId->setFont(bold);
    for (QLabel* label : {title, location, author, reposId})
        Elide(label);
    pane->setToolTip(tr("Details of selected source"));
    List()->setToolTip(tr("List of available sources"));

    holderSwitch = ListMenu().addAction(tr("Show Repository ID column"));
    holderSwitch->setObjectName("ShowHolderIDcolumn1");
    holderSwitch->setCheckable(true);
    connect(holderSwitch, &QAction::triggered, this,
            &TPickListOfSourcesDlg::ShowHolderIDcolumn1Click);

    const IniFile file = OpenSettingsFile();
    // Without a stored width the default of 0 leaves the column off and ColumnCount at 5; a stored
    // 80 would turn it on and give 6.
    HolderIdColumnWidth =
        file.ReadInteger(EvidencePickerLayout(rows.Kind()).Section, "SrcColW5", 0);
    holderColumnShown = HolderIdColumnWidth != 0;
    // setChecked does not emit triggered, so ShowHolderIDcolumn1Click does not run here and flip
    // the flag back.
    holderSwitch->setChecked(holderColumnShown);
    Finish({SourceTitleColumn, SourceDetailColumn});
    WindowMade(*this);
}

TPickListOfSourcesDlg::~TPickListOfSourcesDlg()
{
    WriteSettings();
}

QString TPickListOfSourcesDlg::Caption(int column) const
{
    switch (column) {
    case SourceIdColumn:
        return tr("ID");
    case SourceTitleColumn:
        return tr("Title");
    case SourceLocationColumn:
        return tr("Location");
    case SourceAuthorColumn:
        return tr("Author");
    case SourceDetailColumn:
        return tr("Detail");
    // The remaining column is the repository id, whose caption comes from the message table and
    // not from tr.
    default:
        return QString::fromStdString(GetMsgStr("CAP_HOLDERID"));
    }
}

// The flag is flipped before ResetRows, so that the reset works with the new column count. The
// width is set last because the column exists only after the reset, and it is the fixed switch
// width each time, not one dragged earlier.
void TPickListOfSourcesDlg::ShowHolderIDcolumn1Click()
{
    holderColumnShown = !holderColumnShown;
    holderSwitch->setChecked(holderColumnShown);
    ResetRows();
    if (holderColumnShown)
        List()->setColumnWidth(SourceHolderColumn, HolderIdSwitchWidth);
}

void TPickListOfSourcesDlg::SetChosen(const RecordRef& record)
{
    Chosen = record.As<GenSource>();
}

void TPickListOfSourcesDlg::ShowHolderId(const EvidenceDetails& details)
{
    reposId->setText(QString::fromStdString(details.HolderId));
    // The style is written in both cases, since a label left green by the previous source would
    // otherwise stay green for one that is not linked.
    reposId->setStyleSheet(details.HolderLinked ? "color: rgb(0,160,0)" : "");
}

// The record must hold a source: the result of As is dereferenced at once, while SetChosen and
// EditRecord accept null.
void TPickListOfSourcesDlg::ShowDetails(const RecordRef& record)
{
    const EvidenceDetails details = SourceDetails(*record.As<GenSource>());
    title->setText(QString::fromStdString(details.Title));
    location->setText(QString::fromStdString(details.Location));
    author->setText(QString::fromStdString(details.Author));
    date->setText(QString::fromStdString(details.Date));
    id->setText(QString::fromStdString(details.Id));
    ShowHolderId(details);
    LoadMarkupIntoRichEdit(pane, details.Text);
}

// The repository label shows "---" when there is no source to describe, while the other labels and
// the pane go blank.
void TPickListOfSourcesDlg::ClearDetails()
{
    for (QLabel* label : {title, location, author, date, id})
        label->clear();
    pane->clear();
    EvidenceDetails none;
    none.HolderId = "---";
    ShowHolderId(none);
}

// The editor gets a copy to change and the stored source beside it, null for a new one. False
// means that no editor is set or that it was not accepted, and in both cases nothing is inserted.
bool TPickListOfSourcesDlg::EditRecord(const RecordRef& stored, RecordId newId)
{
    if (!OpenEditor)
        return false;
    const auto* source = stored.As<GenSource>();
    GenSource edited = source != nullptr ? *source : GenSource{};
    // Only a new source takes newId; the copy of a stored one already carries its own.
    if (source == nullptr)
        edited.ID = newId;
    if (!OpenEditor(*this, edited, source))
        return false;
    // A stored source is not written back here; only a new one is inserted, inside an EditScope
    // that opens after the editor has closed.
    if (source == nullptr) {
        EditScope scope(database);
        scope.Store().InsertSource(edited);
    }
    return true;
}

} // namespace kestrin
