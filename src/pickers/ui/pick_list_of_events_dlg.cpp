/*
 * Lists the database's events in a table above a read-only summary pane and leaves the chosen
 * event in SelectedRecord and SelectedCode. Showing the window rebuilds the rows from the store,
 * and the table then draws its text, colours and captions from the PickerRowSource overrides.
 * Selecting a row fills both results and the summary at once, so OK has only to close the window,
 * while Cancel and Escape must empty them again. Whenever the rows are built, sorted or cleared,
 * model->Reset() has to follow so that the table does not go on showing the old ones. Hiding drops
 * the rows but keeps the results for the caller.
 */
#include "pickers/ui/pick_list_of_events_dlg.h"

#include "model/database.h"
#include "model/display_texts.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/window_made.h"
#include "pickers/ui/picker_placement.h"
#include "richtext/ui/rich_edit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Shared by the constructor, which reads the settings, and the destructor, which writes them, so
// both use the same section and key names. The three names and three numbers in braces go with the
// three columns: a further column also needs a change to ColumnCount() and to the 3 in the
// destructor.
const ListFormLayout& EventFormLayout()
{
    static const ListFormLayout layout{
        "PickEventForm", 453, 595, 460, {"EvtColW0", "EvtColW1", "EvtColW2"}, {100, 310, 110}};
    return layout;
}

} // namespace

TPickListOfEventsDlg::TPickListOfEventsDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database)
{
    setObjectName("PickListOfEventsDlg");
    setWindowTitle(tr("List of Events"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Select an event"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* splitter = new QSplitter(Qt::Vertical, group);
    splitter->setObjectName("Splitter1");
    splitter->setHandleWidth(4);
    splitter->setChildrenCollapsible(false);
    list = new QTableView(splitter);
    list->setObjectName("EventsListView");
    list->setToolTip(tr("List of events"));
    list->setMinimumHeight(50);
    pane = new QTextEdit(splitter);
    pane->setObjectName("ContextRichEdit");
    pane->setReadOnly(true);
    pane->setToolTip(tr("Summary of the selected event"));
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setStyleSheet("QTextEdit { background-color: rgb(234,233,232); }");
    pane->setMinimumHeight(45);
    splitter->addWidget(list);
    splitter->addWidget(pane);
    splitter->setSizes({250, 100});
    groupLayout->addWidget(splitter);
    layout->addWidget(group, 1);

    auto* bottom = new QHBoxLayout;
    countLabel = new QLabel(this);
    countLabel->setObjectName("EventCountLabel");
    auto* display = new QPushButton(tr("Display"), this);
    display->setObjectName("DisplayBtn");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("CancelBtn");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the
    // list would then click one of them.
    for (QPushButton* b : {display, cancel})
        b->setAutoDefault(false);
    bottom->addWidget(countLabel);
    bottom->addStretch(1);
    bottom->addWidget(display);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    // PickerRowSource is a protected base, so the conversion has to be made here, inside the
    // class; make_unique could not do it from outside.
    model = std::make_unique<PickerListModel>(static_cast<const PickerRowSource&>(*this));
    list->setModel(model.get());
    SetupPickerList(*list);
    ShareListWidth(*list, {1});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->horizontalHeader()->setSectionsClickable(true);
    // The selection model comes into being with setModel, so this connection cannot be made any
    // earlier.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPickListOfEventsDlg::SelectionChanged);
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TPickListOfEventsDlg::ColumnClick);
    connect(list, &QTableView::doubleClicked, this, &TPickListOfEventsDlg::EventsListViewDblClick);
    connect(display, &QPushButton::clicked, this, &QDialog::accept);
    // By now a selected row has already filled the results, so they are emptied before the dialog
    // closes.
    connect(cancel, &QPushButton::clicked, this, [this] {
        SelectedRecord = {};
        SelectedCode = -1;
        reject();
    });

    const PlacementContext context = PlacementFor(this);
    // The minimum is given for 96 pixels per inch and scaled to the screen: at 120 it becomes 575
    // by 250.
    setMinimumSize(460 * context.PixelsPerInch / 96, 200 * context.PixelsPerInch / 96);
    const IniFile file = OpenSettingsFile();
    ApplyListPlacement(*this, list, ReadListFormSettings(file, EventFormLayout(), context));
    WindowMade(*this);
}

// The list can still be asked for its column widths here, because Qt deletes child widgets in the
// base destructor, after this body has run.
TPickListOfEventsDlg::~TPickListOfEventsDlg()
{
    PickerSettings settings;
    KeepListPlacement(*this, list, 3, settings);
    IniFile file = OpenSettingsFile();
    WriteListFormSettings(file, EventFormLayout(), settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

// The row must be below rows.Size(). The date is the default case, so a column number other than
// the type's and the owner's also gives the date.
std::string TPickListOfEventsDlg::Cell(size_t row, int column) const
{
    const ChronoEntry& entry = rows.At(row);
    switch (column) {
    case EventTypeColumn:
        return EventTypeText(entry);
    case EventOwnerColumn:
        return EventOwnerText(entry, database.Display());
    default:
        return EventDateText(entry);
    }
}

RgbColour TPickListOfEventsDlg::Foreground(size_t row, int column) const
{
    return EventCellColour(rows.At(row), column);
}

QString TPickListOfEventsDlg::Caption(int column) const
{
    switch (column) {
    case EventTypeColumn:
        return tr("Event");
    case EventOwnerColumn:
        return tr("Person/Family");
    default:
        return tr("Date");
    }
}

// After sorting, a row number stands for another event, so the selection and the summary are
// dropped rather than left on whatever moved into that place. The inner block ends the wait cursor
// before the table is refreshed.
void TPickListOfEventsDlg::ColumnClick(int column)
{
    {
        WaitCursorGuard wait(database.Services().Cursor());
        rows.Sort(column);
    }
    model->Reset();
    list->clearSelection();
    pane->clear();
}

void TPickListOfEventsDlg::SelectionChanged()
{
    // Emptied first, so that the early return below leaves no result behind.
    SelectedRecord = {};
    SelectedCode = -1;
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // The rows change before the model is reset, so a selection signal can arrive with a row
    // number that is out of date. With the rows just cleared, row 0 fails the test because 0 >= 0,
    // and At() is not called.
    if (selected.isEmpty() || static_cast<size_t>(selected.front().row()) >= rows.Size()) {
        pane->clear();
        return;
    }
    const ChronoEntry& entry = rows.At(static_cast<size_t>(selected.front().row()));
    SelectedCode = entry.Code;
    SelectedRecord = EventRecord(entry);
    // The summary is laid out for the pane's font and its width at the moment of selection.
    const FontTextMeasurer measurer(pane->fontMetrics());
    ShowRtfInRichEdit(pane, EventSummaryRtf(database.Store(), database.Display(), entry, &measurer,
                                            pane->viewport()->width()));
}

// A double-click can end with nothing selected, for instance when Ctrl is held, and must not then
// count as OK.
void TPickListOfEventsDlg::EventsListViewDblClick()
{
    if (!list->selectionModel()->selectedRows().isEmpty())
        accept();
}

void TPickListOfEventsDlg::showEvent(QShowEvent* event)
{
    {
        WaitCursorGuard wait(database.Services().Cursor());
        rows.Build(database.Store(), database.Display());
    }
    countLabel->setText(QString::fromStdString(EventCountLabel(rows.Size())));
    model->Reset();
    list->clearSelection();
    pane->clear();
    SelectedRecord = {};
    SelectedCode = -1;
    QDialog::showEvent(event);
}

void TPickListOfEventsDlg::hideEvent(QHideEvent* event)
{
    // The results stay: they belong to the store, not to the list.
    const RecordRef record = SelectedRecord;
    // Resetting the model can lead to SelectionChanged, which blanks both results, so they are
    // copied first and put back afterwards. QDialog hides itself before exec() returns, so the
    // caller reads them after this has run.
    const int code = SelectedCode;
    rows.Clear();
    model->Reset();
    pane->clear();
    SelectedRecord = record;
    SelectedCode = code;
    QDialog::hideEvent(event);
}

void TPickListOfEventsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(2015, database.Services());
        return;
    }
    // The base class turns Escape into reject() without passing through the Cancel button's
    // handler, so the results are emptied here as well.
    if (event->key() == Qt::Key_Escape) {
        SelectedRecord = {};
        SelectedCode = -1;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
