/*
 * Runs the window shared by the note, source and repository lists. The base constructor builds the
 * widgets, the subclass adds its detail labels, and Finish then attaches the rows to the list. On
 * each show FormShow collects the rows through RefreshList and selects PresetID. A selection
 * change goes through SelectionChanged, which sets chosen and chosenId, tells the subclass, loads
 * the details and updates the evidence window if it is open. Commands that change the store end in
 * RefreshList, which finds records by id because row numbers do not survive a new collection or
 * sort.
 */
#include "pickers/ui/evidence_pick_dlg.h"

#include "model/command_result.h"
#include "model/database.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/link_at_caret.h"
#include "model/ui/list_view_setup.h"
#include "pickers/ui/evidence_dlg.h"
#include "pickers/ui/picker_placement.h"
#include "text/text_tables.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>

namespace kestrin {

namespace {

// Unused records are drawn bold purple on pink.
constexpr RgbColour HiliteText{127, 0, 127};
// Background hands out a pointer to this constant, so it must keep static storage and not become a
// local.
constexpr RgbColour HiliteBackground{255, 240, 255};
constexpr RgbColour PlainText{0, 0, 0};

// Qt makes buttons in a dialog auto-default, which lets whichever has the focus take over as
// default button. Turning that off keeps "Use Selected" as the default set in the constructor.
QPushButton* MakeEvidenceButton(QWidget* parent, const QString& text, const QString& name,
                                const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TEvidencePickDlg::TEvidencePickDlg(Database& database, EvidencePickerKind kind, const Names& names,
                                   QWidget* parent)
    : QDialog(parent), database(database), rows(kind), names(names)
{
    setObjectName(names.Form);
    setWindowTitle(names.Caption);
    const QString prefix = names.Prefix;

    auto* layout = new QVBoxLayout(this);
    groupBox = new QGroupBox(names.Group, this);
    auto* groupLayout = new QVBoxLayout(groupBox);
    detailGrid = new QGridLayout;
    groupLayout->addLayout(detailGrid);

    splitter = new QSplitter(Qt::Vertical, groupBox);
    splitter->setObjectName("Splitter1");
    splitter->setChildrenCollapsible(false);
    pane = new QTextEdit(splitter);
    pane->setObjectName(prefix + "DetailRichEdit");
    pane->setReadOnly(true);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setStyleSheet("QTextEdit { background-color: rgb(234,233,232); }");
    // Panes designed lower than 58 may shrink to 50, the others stop at 58: a PaneHeight of 57
    // gives 50, one of 58 gives 58. The list below uses the same limit.
    pane->setMinimumHeight(names.PaneHeight < 58 ? 50 : 58);
    list = new QTableView(splitter);
    list->setObjectName(names.ListName);
    list->setMinimumHeight(names.PaneHeight < 58 ? 50 : 58);
    splitter->addWidget(pane);
    splitter->addWidget(list);
    // QSplitter treats these as shares of the height it really has, so 200 for the list is a
    // proportion and not a fixed size.
    splitter->setSizes({names.PaneHeight, 200});
    groupLayout->addWidget(splitter, 1);

    auto* buttonRow = new QHBoxLayout;
    evidenceButton = MakeEvidenceButton(groupBox, names.EvidenceLabel, "EvidenceButton", {});
    countLabel = new QLabel(groupBox);
    countLabel->setObjectName("CountLabel");
    countLabel->setStyleSheet("color: grey");
    newButton = MakeEvidenceButton(groupBox, tr("&New"), prefix + "NewSpeedButton", {});
    deleteButton = MakeEvidenceButton(groupBox, tr("&Delete"), prefix + "DeleteSpeedButton", {});
    cleanupButton = MakeEvidenceButton(groupBox, tr("&Cleanup"), prefix + "CleanupSpeedButton", {});
    editButton = MakeEvidenceButton(groupBox, tr("&Edit"), prefix + "EditSpeedButton", {});
    buttonRow->addWidget(evidenceButton);
    buttonRow->addWidget(countLabel);
    buttonRow->addStretch(1);
    for (QPushButton* b : {newButton, deleteButton, cleanupButton, editButton})
        buttonRow->addWidget(b);
    groupLayout->addLayout(buttonRow);
    layout->addWidget(groupBox, 1);

    auto* bottom = new QHBoxLayout;
    noUseBtn = MakeEvidenceButton(this, tr("Use None"), "NoUseBtn", {});
    useBtn = MakeEvidenceButton(this, tr("Use Selected"), "UseBtn", {});
    cancelBtn = MakeEvidenceButton(this, tr("Cancel"), "CancelBtn", {});
    useBtn->setDefault(true);
    bottom->addStretch(1);
    bottom->addWidget(noUseBtn);
    bottom->addWidget(useBtn);
    bottom->addWidget(cancelBtn);
    layout->addLayout(bottom);

    SetupPickerList(*list);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->horizontalHeader()->setSectionsClickable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    listMenu = new QMenu(list);
    QAction* hilite = listMenu->addAction(names.Hilite);
    hilite->setObjectName("HiliteUnused");
    QAction* remHilite = listMenu->addAction(tr("Remove highlighting"));
    remHilite->setObjectName("RemHilite");
    connect(hilite, &QAction::triggered, this, &TEvidencePickDlg::HiliteUnusedClick);
    connect(remHilite, &QAction::triggered, this, &TEvidencePickDlg::RemHiliteClick);
    // For a scroll area Qt reports the click in viewport coordinates, so the viewport and not the
    // list must map it to the screen; otherwise the menu would be off by the header's height.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { listMenu->popup(list->viewport()->mapToGlobal(at)); });
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TEvidencePickDlg::ColumnClick);
    // Inside the constructor the plain name database means the parameter, which these lambdas do
    // not capture; this->database reaches the member, which is still valid when the signal fires.
    connect(list, &QTableView::doubleClicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { EditSpeedButtonClick(); }); });

    if (names.PaneLinks) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* paneMenu = new QMenu(pane);
        QAction* open = paneMenu->addAction(tr("Open link to file/website/email"));
        open->setObjectName("Openlink");
        connect(open, &QAction::triggered, this, &TEvidencePickDlg::OpenlinkClick);
        // A right click first moves the caret to the word under the mouse.
        connect(pane, &QWidget::customContextMenuRequested, this, [this, paneMenu](QPoint at) {
            pane->setTextCursor(pane->cursorForPosition(at));
            paneMenu->popup(pane->viewport()->mapToGlobal(at));
        });
    } else {
        // Without this QTextEdit would show its own built-in menu on a right click.
        pane->setContextMenuPolicy(Qt::NoContextMenu);
    }

    connect(newButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { NewSpeedButtonClick(); }); });
    connect(editButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { EditSpeedButtonClick(); }); });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        RunCatchingOutOfMemory(this->database, [this] { DeleteSpeedButtonClick(); });
    });
    connect(cleanupButton, &QPushButton::clicked, this, [this] {
        RunCatchingOutOfMemory(this->database, [this] { CleanupSpeedButtonClick(); });
    });
    connect(evidenceButton, &QPushButton::clicked, this, &TEvidencePickDlg::EvidenceButtonClick);
    connect(noUseBtn, &QPushButton::clicked, this, [this] { done(MrNo); });
    // done() hides the window and makes exec() return this code, which is how the caller tells the
    // three buttons apart.
    connect(useBtn, &QPushButton::clicked, this, [this] { done(MrYes); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(MrCancel); });

    // The evidence window has two owners, this unique_ptr and its Qt parent. That works because
    // members are destroyed before the QDialog base deletes its children, and a destroyed child
    // takes itself off its parent's list.
    evidence = std::make_unique<TEvidenceDlg>(database, this);
    // GoToRecord is looked up at the time of the jump, so a caller may set it after construction;
    // until then a jump reports false.
    evidence->GoToRecord = [this](const RecordRef& record) {
        return GoToRecord ? GoToRecord(record) : false;
    };

    // Sizes are designed for 96 pixels per inch. Multiplying first keeps the fraction in integer
    // arithmetic: at 120 the width is 480 * 120 / 96 = 600, while 120 / 96 alone would round down
    // to 1.
    const int ppi = PlacementFor(this).PixelsPerInch;
    setMinimumSize(480 * ppi / 96, names.MinHeight * ppi / 96);
}

// Defined here and not in the header because deleting the evidence window through its unique_ptr
// needs the full type, which the header only declares.
TEvidencePickDlg::~TEvidencePickDlg() = default;

// Each detail column takes two grid columns, caption and value, so column 1 lands in grid columns
// 2 and 3. Only the value column stretches, which keeps captions tight. The group box owns both
// labels; the subclass keeps the returned one to fill in.
QLabel* TEvidencePickDlg::AddDetail(int row, int column, const QString& caption, const char* name)
{
    auto* title = new QLabel(caption, groupBox);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* value = new QLabel(groupBox);
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detailGrid->addWidget(title, row, column * 2);
    detailGrid->addWidget(value, row, column * 2 + 1);
    detailGrid->setColumnStretch(column * 2 + 1, 1);
    return value;
}

SortState& TEvidencePickDlg::Sort()
{
    // One sort state per kind of list, kept for the program's run.
    static std::array<SortState, 3> states;
    // The kind's enum value is the index, so a further kind needs a larger array. The reference
    // lets a click in one window carry over to the next collection for the same kind.
    return states[static_cast<size_t>(rows.Kind())];
}

// For a repository the evidence list shows the sources it holds, for the other two kinds what uses
// the record.
int TEvidencePickDlg::EvidenceKindOfPicker() const
{
    switch (rows.Kind()) {
    case EvidencePickerKind::Notes:
        return NoteEvidence;
    case EvidencePickerKind::Sources:
        return SourceEvidence;
    case EvidencePickerKind::Repositories:
        return HolderEvidence;
    }
    return NoEvidenceKind;
}

// exec() blocks until the window closes, so the lines after it put the pick-mode buttons back and
// the same object can serve both modes. ListOnly is not reset here because hideEvent has already
// done so.
void TEvidencePickDlg::ShowAsList(RecordId presetId)
{
    useBtn->hide();
    noUseBtn->hide();
    cancelBtn->setText(QString::fromStdString(GetGeneralStr("STR_DONE")));
    ListOnly = true;
    PresetID = presetId;
    exec();
    useBtn->show();
    noUseBtn->show();
    cancelBtn->setText(QString::fromStdString(GetGeneralStr("STR_CANCEL")));
}

// ---- Rows -------------------------------------------------------------------

bool TEvidencePickDlg::Highlighted(size_t row) const
{
    // Looked up by id and not by row, so the highlighting stays with its records when the list is
    // sorted or collected again.
    return !UnusedIds.empty() && UnusedIds.contains(rows.IdAt(row));
}

RgbColour TEvidencePickDlg::Foreground(size_t row, int) const
{
    return Highlighted(row) ? HiliteText : PlainText;
}

bool TEvidencePickDlg::Bold(size_t row, int) const
{
    return Highlighted(row);
}

const RgbColour* TEvidencePickDlg::Background(size_t row) const
{
    return Highlighted(row) ? &HiliteBackground : nullptr;
}

// The model exists only after Finish, so a subclass must not call this earlier in its constructor.
void TEvidencePickDlg::ResetRows()
{
    model->Reset();
}

// Collects the rows again and selects the given id. A model reset drops Qt's selection without a
// selectionChanged signal, so chosen is emptied by hand. Since nothing is selected by then,
// selecting even the same record counts as a change and reloads its details after an edit. If the
// id is not in the list, no signal comes and the details keep their old text, so callers that
// select nothing clear them as well.
void TEvidencePickDlg::RefreshList(RecordId id)
{
    {
        WaitCursorGuard wait(database.Services().Cursor());
        rows.Collect(database.Store(), Sort());
        model->Reset();
    }
    list->clearSelection();
    chosen = {};
    chosenId = 0;
    SetChosen({});
    // Cancel takes the focus first as a fallback; SelectRecord moves it to the list only when it
    // finds the row.
    cancelBtn->setFocus();
    SelectRecord(id);
    // Set here as well as in SelectionChanged, which does not run when no row was selected.
    const bool selected = !chosen.Empty();
    deleteButton->setEnabled(selected);
    editButton->setEnabled(selected);
    evidenceButton->setEnabled(selected);
}

void TEvidencePickDlg::SelectRecord(RecordId id)
{
    const std::optional<size_t> row = rows.RowOf(id);
    if (!row)
        return;
    const QModelIndex index = model->index(static_cast<int>(*row), 0);
    // The Rows flag matters: SelectionChanged asks for selectedRows(), which reports only rows
    // selected across all their columns.
    list->selectionModel()->select(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Moves the current cell too, so that the arrow keys go on from this row; NoUpdate leaves the
    // selection just made alone.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->setFocus();
    list->scrollTo(index);
}

void TEvidencePickDlg::SelectionChanged()
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // With nothing selected the row becomes the row count, one past the last: in a list of 5 it is
    // 5, fails both range checks below and leaves chosen empty and chosenId 0.
    const size_t row =
        selected.isEmpty() ? rows.Size() : static_cast<size_t>(selected.front().row());
    chosen = row < rows.Size() ? rows.RecordAt(row) : RecordRef{};
    chosenId = row < rows.Size() ? rows.IdAt(row) : 0;
    SetChosen(chosen);
    if (!chosen.Empty())
        ShowDetails(chosen);
    else
        ClearDetails();
    deleteButton->setEnabled(!chosen.Empty());
    editButton->setEnabled(!chosen.Empty());
    evidenceButton->setEnabled(!chosen.Empty());
    // An open evidence window follows only to another record; when the selection becomes empty it
    // keeps showing the last one.
    if (!chosen.Empty() && evidence->isVisible()) {
        FollowSelection();
        evidence->Refresh();
    }
}

void TEvidencePickDlg::FollowSelection()
{
    evidence->EvidenceKind = EvidenceKindOfPicker();
    evidence->EvidenceId = chosenId;
    // Place facts belong to another kind of evidence and are never set by this window, so none may
    // be left over.
    evidence->PlaceFacts.clear();
}

// Sorts the rows already held instead of collecting them again. The chosen record is copied first,
// since chosen is emptied along with the selection, and is then looked up at its new row and
// selected again.
void TEvidencePickDlg::ColumnClick(int column)
{
    Sort().ColumnClick(column);
    const RecordRef keep = chosen;
    {
        WaitCursorGuard wait(database.Services().Cursor());
        rows.Sort(Sort());
    }
    model->Reset();
    chosen = {};
    chosenId = 0;
    SetChosen({});
    if (!keep.Empty())
        for (size_t i = 0; i < rows.Size(); ++i)
            if (rows.RecordAt(i) == keep) {
                SelectRecord(rows.IdAt(i));
                break;
            }
}

void TEvidencePickDlg::UpdateCountLabel()
{
    // Counts the records in the store, not the rows, so the label does not depend on the list
    // having been collected.
    countLabel->setText(QString::fromStdString(EvidenceCountLabel(rows.Kind(), [&] {
        switch (rows.Kind()) {
        case EvidencePickerKind::Notes:
            return database.Store().Notes.size();
        case EvidencePickerKind::Sources:
            return database.Store().Sources.size();
        case EvidencePickerKind::Repositories:
            return database.Store().Repositories.size();
        }
        // Written as size_t{0} because every return in a lambda without a declared type must have
        // the same type.
        return size_t{0};
    }())));
}

// ---- Commands ---------------------------------------------------------------

void TEvidencePickDlg::NewSpeedButtonClick()
{
    if (database.Services().Messages().ShowMessageBox(NewQuestion(rows.Kind()), MkConfirm) == MrNo)
        return;
    // Worked out before the editor opens, because the same id is needed afterwards to select the
    // new row.
    const RecordId id = NextEvidenceId(database.Store(), rows.Kind());
    // The record goes into the store only when the editor returns OK, so a
    // cancelled New leaves the store and the modified flag as they were.
    if (EditRecord({}, id))
        RefreshList(id);
    UpdateCountLabel();
}

void TEvidencePickDlg::EditSpeedButtonClick()
{
    if (chosen.Empty())
        return;
    // An edit can move the record in the sort order, so it is found again by id.
    const RecordId id = chosenId;
    if (EditRecord(chosen, 0))
        RefreshList(id);
}

void TEvidencePickDlg::DeleteSpeedButtonClick()
{
    if (chosen.Empty())
        return;
    if (database.Services().Messages().ShowMessageBox(DeleteQuestion(rows.Kind(), chosen),
                                                      MkConfirm) == MrNo)
        return;
    DeleteEvidenceRecord(database, rows.Kind(), chosenId);
    // The record is gone from the store, so chosen and the subclass's copy are emptied before
    // anything can use them.
    chosen = {};
    chosenId = 0;
    SetChosen({});
    RefreshList(0);
    // RefreshList(0) selects nothing, so SelectionChanged does not clear the deleted record's
    // details.
    ClearDetails();
    UpdateCountLabel();
}

void TEvidencePickDlg::CleanupSpeedButtonClick()
{
    if (database.Services().Messages().ShowMessageBox(CleanupQuestion(rows.Kind()), MkConfirm) ==
        MrNo)
        return;
    {
        WaitCursorGuard wait(database.Services().Cursor());
        DeleteUnusedRecords(database, rows.Kind());
    }
    // The highlighted ids belonged to the records just removed. The selection is dropped in every
    // case, even if the chosen record was in use and is still there.
    UnusedIds.clear();
    chosen = {};
    chosenId = 0;
    SetChosen({});
    RefreshList(0);
    ClearDetails();
    UpdateCountLabel();
}

void TEvidencePickDlg::EvidenceButtonClick()
{
    FollowSelection();
    if (evidence->isVisible()) {
        evidence->Refresh();
        return;
    }
    // Jumps are offered only in list mode, because a jump closes this window and would end a pick
    // without a choice. Repositories never offer them.
    evidence->JumpOwner =
        ListOnly && rows.Kind() != EvidencePickerKind::Repositories ? this : nullptr;
    evidence->show();
}

void TEvidencePickDlg::HiliteUnusedClick()
{
    {
        WaitCursorGuard wait(database.Services().Cursor());
        UnusedIds = CollectUnusedIds(database, rows.Kind());
    }
    // A repaint is enough: the colours and the bold face are worked out from UnusedIds on request,
    // and without a model reset the selection stays.
    list->viewport()->update();
}

void TEvidencePickDlg::RemHiliteClick()
{
    UnusedIds.clear();
    list->viewport()->update();
}

void TEvidencePickDlg::OpenlinkClick()
{
    OpenLinkAtCaret(pane, database.Services().Launcher());
}

// ---- Lifecycle --------------------------------------------------------------

void TEvidencePickDlg::FormShow()
{
    evidence->JumpOwner = nullptr;
    chosen = {};
    chosenId = 0;
    SetChosen({});
    // Must come before RefreshList, which loads the details of the preset record; the other way
    // round they would be wiped again.
    ClearDetails();
    UnusedIds.clear();
    RefreshList(PresetID);
    UpdateCountLabel();
    // With no people in the store, New and Cleanup stay off.
    const bool people = !database.Store().People.empty();
    newButton->setEnabled(people);
    cleanupButton->setEnabled(people);
    useBtn->setDefault(true);
}

void TEvidencePickDlg::showEvent(QShowEvent* event)
{
    // The rows are filled before the base class handles the event, so the window does not first
    // appear with an empty list.
    FormShow();
    QDialog::showEvent(event);
}

void TEvidencePickDlg::hideEvent(QHideEvent* event)
{
    // chosen is left alone here, and the silent model reset does not touch it either, so the
    // caller can still read ChosenRecord() after exec() returns.
    evidence->close();
    rows.Clear();
    model->Reset();
    ListOnly = false;
    QDialog::hideEvent(event);
}

void TEvidencePickDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(names.HelpTopic, database.Services());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // QDialog would end with its own reject code; this returns the same code as the Cancel
        // button.
        done(MrCancel);
        return;
    }
    // In list mode the Use button is hidden, so Enter cannot return MrYes there.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && useBtn->isVisible()) {
        done(MrYes);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEvidencePickDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ScrollToSelection(*list);
}

void TEvidencePickDlg::Finish(std::vector<int> roomColumns)
{
    // The rows' virtual functions answer only once the subclass is made.
    model = std::make_unique<PickerListModel>(static_cast<const PickerRowSource&>(*this));
    list->setModel(model.get());
    // setModel gives the list a new selection model, so connecting any earlier would miss its
    // signals.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TEvidencePickDlg::SelectionChanged);
    ReadSettings();
    ShareListWidth(*list, std::move(roomColumns));
}

void TEvidencePickDlg::ReadSettings()
{
    const IniFile file = OpenSettingsFile();
    ApplyListPlacement(
        *this, list,
        ReadListFormSettings(file, EvidencePickerLayout(rows.Kind()), PlacementFor(this)));
}

// Calls ColumnCount(), which this class leaves to the subclass. It therefore has to run while the
// subclass still exists, in its destructor at the latest, and not from this class's own
// destructor.
void TEvidencePickDlg::WriteSettings()
{
    PickerSettings settings;
    KeepListPlacement(*this, list, ColumnCount(), settings);
    IniFile file = OpenSettingsFile();
    WriteListFormSettings(file, EvidencePickerLayout(rows.Kind()), settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

} // namespace kestrin
