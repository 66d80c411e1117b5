/*
 * Lists the records that use a piece of evidence, or a set of place facts, and jumps to one on a
 * double-click. The dialog is its own row source: the model reads text back through Cell and
 * Caption, so each change to rows is followed by a model reset. Rows are filled when the window is
 * shown and dropped when it is hidden. The kind, id, place facts and jump members are read at
 * those moments, so they must be set before showing.
 */
#include "pickers/ui/evidence_dlg.h"

#include "model/database.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "pickers/evidence_picker_logic.h"
#include "pickers/ui/picker_placement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kestrin {

TEvidenceDlg::TEvidenceDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database)
{
    setObjectName("EvidenceDlg");
    setWindowTitle(tr("List of Evidence Associations"));
    // The first caption stays as it is; the other two are starting texts that SetCaptions replaces
    // on each show.
    captions[0] = tr("Item");
    captions[1] = tr("PID/FID");
    captions[2] = tr("Reference");

    auto* layout = new QVBoxLayout(this);
    groupBox = new QGroupBox(tr("Evidence is used by..."), this);
    groupBox->setObjectName("SelectedEvidenceGroupBox");
    auto* groupLayout = new QVBoxLayout(groupBox);
    list = new QTableView(groupBox);
    list->setObjectName("Evidence_ListView");
    groupLayout->addWidget(list);
    layout->addWidget(groupBox, 1);
    auto* bottom = new QHBoxLayout;
    jumpLabel = new QLabel(tr("Double-click on an item to jump directly to its record"), this);
    jumpLabel->setObjectName("JumpLabel");
    jumpLabel->setWordWrap(true);
    jumpLabel->setStyleSheet("color: grey");
    closeBtn = new QPushButton(tr("Close"), this);
    closeBtn->setObjectName("CloseBtn");
    closeBtn->setDefault(true);
    bottom->addWidget(jumpLabel, 1);
    bottom->addWidget(closeBtn);
    layout->addLayout(bottom);

    model = std::make_unique<PickerListModel>(static_cast<const PickerRowSource&>(*this));
    list->setModel(model.get());
    SetupPickerList(*list);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows stay in the order they were filled, so header clicks are turned off.
    list->horizontalHeader()->setSectionsClickable(false);
    ShareListWidth(*list, {2});
    connect(list, &QTableView::doubleClicked, this, &TEvidenceDlg::Evidence_ListViewDblClick);
    connect(closeBtn, &QPushButton::clicked, this, &TEvidenceDlg::CloseBtnClick);

    // The minimum is given for 96 pixels per inch and scaled: at 144 it becomes 420 by 240.
    // Multiplying before dividing keeps the integer division from losing the fraction.
    const int ppi = PlacementFor(this).PixelsPerInch;
    setMinimumSize(280 * ppi / 96, 160 * ppi / 96);
    setMaximumWidth(750);
    // The size limits are set first, so they are in force when the saved placement is applied.
    ReadSettings();
    WindowMade(*this);
}

TEvidenceDlg::~TEvidenceDlg()
{
    // The list is a child widget and still exists here, so its placement can be read before the
    // base class destroys it.
    WriteSettings();
}

// The row must be below rows.size(). Any column other than 0 and 1 gives the reference.
std::string TEvidenceDlg::Cell(size_t row, int column) const
{
    const EvidenceRow& r = rows[row];
    return column == 0 ? r.Item : (column == 1 ? r.IdText : r.Reference);
}

QString TEvidenceDlg::Caption(int column) const
{
    return column >= 0 && column < 3 ? captions[column] : QString();
}

void TEvidenceDlg::SetCaptions()
{
    // The qualifier is needed because this method hides the free function of the same name.
    const EvidenceCaptions c = kestrin::SetCaptions(EvidenceKind, EvidenceId, !PlaceFacts.empty());
    setWindowTitle(ToQString(c.Window));
    list->setToolTip(ToQString(c.Window));
    groupBox->setTitle(ToQString(c.Group));
    captions[1] = ToQString(c.IdColumn);
    captions[2] = ToQString(c.ReferenceColumn);
    // The view asks Caption again only when told that the header changed.
    model->headerDataChanged(Qt::Horizontal, 0, 2);
}

// New rows are added after those already present, so Refresh and showEvent clear the list first to
// avoid duplicates. Place evidence is looked up by PlaceFacts, every other kind by its kind and
// id.
void TEvidenceDlg::FillList()
{
    WaitCursorGuard wait(database.Services().Cursor());
    std::vector<EvidenceRow> added =
        EvidenceKind == PlaceEvidence
            ? FillPlaceEvidenceRows(database.Store(), PlaceFacts)
            : FillEvidenceRows(database.Store(), database.Display(), EvidenceKind, EvidenceId);
    if (rows.empty())
        rows = std::move(added);
    else
        rows.insert(rows.end(), std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
    model->Reset();
}

void TEvidenceDlg::ClearRows()
{
    rows.clear();
    model->Reset();
}

void TEvidenceDlg::Refresh()
{
    ClearRows();
    SetCaptions();
    FillList();
}

void TEvidenceDlg::Evidence_ListViewDblClick()
{
    // Jumping needs both an owner window to close and a callback to open the record; without
    // either, a double-click does nothing.
    if (JumpOwner == nullptr || !GoToRecord)
        return;
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const size_t row = static_cast<size_t>(selected.front().row());
    if (row >= rows.size() || rows[row].Record.Empty())
        return;
    // Both windows close only after the jump succeeds, so a refused jump leaves the list open for
    // another try.
    if (!GoToRecord(rows[row].Record))
        return;
    QDialog* owner = JumpOwner;
    owner->close();
    close();
}

void TEvidenceDlg::CloseBtnClick()
{
    close();
}

// Captions, hint and help topic are worked out afresh on every show, since the same dialog can be
// shown again for another kind of evidence. The hint appears only when there is an owner to jump
// from.
void TEvidenceDlg::showEvent(QShowEvent* event)
{
    SetCaptions();
    jumpLabel->setVisible(JumpOwner != nullptr);
    helpTopic = EvidenceHelpTopic(EvidenceKind);
    ClearRows();
    FillList();
    QDialog::showEvent(event);
}

void TEvidenceDlg::hideEvent(QHideEvent* event)
{
    // No rows read from the store are kept while the window is hidden; the next show reads them
    // again.
    ClearRows();
    QDialog::hideEvent(event);
}

void TEvidenceDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ShowContextHelp(helpTopic, database.Services());
        return;
    // Enter closes the window whichever widget has passed the key up, and does not jump to the
    // selected row.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        close();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TEvidenceDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The base class handles the resize first; then the selected row is brought back into view, as
    // a shorter list could hide it.
    ScrollToSelection(*list);
}

void TEvidenceDlg::ReadSettings()
{
    const IniFile file = OpenSettingsFile();
    ApplyListPlacement(*this, list,
                       ReadListFormSettings(file, EvidenceListLayout(), PlacementFor(this)));
}

void TEvidenceDlg::WriteSettings()
{
    PickerSettings settings;
    KeepListPlacement(*this, list, 3, settings);
    // The file is opened anew instead of being kept since ReadSettings, so the placement goes into
    // its current contents.
    IniFile file = OpenSettingsFile();
    WriteListFormSettings(file, EvidenceListLayout(), settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

} // namespace kestrin
