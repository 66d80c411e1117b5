/*
 * Runs the window side of a pick list whose rows come from a derived class through the
 * PickerRowSource and row virtuals. A derived constructor calls Wire once after its setupUi; the
 * other methods rely on the controls and the model set there. Each show goes through FormShow and
 * each hide through FormClose. Filtering and column sorting change the rows inside RunGuarded and
 * then call ResetRows, which brings the view back in step. A choice is handed to Choose as row
 * numbers, so it has to be made while the rows still exist.
 */
#include "pickers/ui/pick_list_dialog.h"

#include "language/code_translation.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/list_view_setup.h"
#include "pickers/ui/picker_placement.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <new>

namespace kestrin {

// The services are held by reference and have to outlive the dialog, while the threshold below is
// copied once, at construction.
PickListDialog::PickListDialog(const Database& database, QWidget* parent, int helpTopic)
    : QDialog(parent), services(database.Services()), helpTopic(helpTopic)
{
    filter.SimilarThreshold = database.Display().JaroWinklerThreshold;
}

PickListDialog::~PickListDialog() = default;

void PickListDialog::Wire(const Controls& controls)
{
    ui = controls;
    // The cast is made here because PickerRowSource is a protected base: make_unique, being
    // outside the class, could not convert the dialog itself.
    model = std::make_unique<PickerListModel>(static_cast<const PickerRowSource&>(*this));
    ui.List->setModel(model.get());
    SetupPickerList(*ui.List);
    ui.List->horizontalHeader()->setSectionsClickable(true);
    ui.List->horizontalHeader()->setHighlightSections(false);
    if (!ui.RoomColumns.empty())
        ShareListWidth(*ui.List, ui.RoomColumns);
    // The list takes most of the height, the pane under it the rest.
    if (auto* split = qobject_cast<QSplitter*>(ui.List->parentWidget())) {
        split->setStretchFactor(split->indexOf(ui.List), 3);
        // The other pane's index is 1 minus the list's, 1 for a list at 0 and 0 for a list at 1,
        // so the splitter must hold exactly two widgets.
        split->setStretchFactor(1 - split->indexOf(ui.List), 1);
    }
    connect(ui.List->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PickListDialog::ColumnClick);
    connect(ui.ApplyFilterButton, &QPushButton::clicked, this,
            &PickListDialog::ApplyFilterButtonClick);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // ResetFilterRow and ApplyFilterButtonClick can move the drop-down without starting a filter
    // run.
    connect(ui.FilterComboBox, &QComboBox::activated, this, &PickListDialog::FilterComboBoxSelect);
    // The filter kinds are never cut, and a surname has room: the window
    // grows for them instead.
    ui.FilterComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui.FilterComboBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    ui.FilterEdit->setMinimumWidth(ui.FilterEdit->fontMetrics().averageCharWidth() * 14);
    connect(ui.OKBtn, &QPushButton::clicked, this, &PickListDialog::OKBtnClick);
    connect(ui.CancelBtn, &QPushButton::clicked, this, &PickListDialog::CancelBtnClick);
    connect(ui.List, &QAbstractItemView::doubleClicked, this, &PickListDialog::ListViewDblClick);
    // Enter never closes the window: no button takes it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The filter reaches only the widgets that exist now; one created after Wire needs its own
    // installEventFilter to share the keyboard rules.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->installEventFilter(this);
}

void PickListDialog::SetMinimumSize96(int width, int height)
{
    // At 120 dots per inch the scale is 1.25, so 400 by 300 becomes 500 by 375; fractions are cut
    // off.
    const double scale = logicalDpiX() / 96.0;
    setMinimumSize(static_cast<int>(width * scale), static_cast<int>(height * scale));
}

QMenu* PickListDialog::AddListMenu(const char* name)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    // The signal comes only while the list's context menu policy is Qt::CustomContextMenu. For a
    // scrolling view its point is in viewport coordinates, hence the mapping through the viewport.
    connect(ui.List, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(ui.List->viewport()->mapToGlobal(at)); });
    return menu;
}

QAction* PickListDialog::AddColumnSwitch(QMenu* menu, const QString& text, const char* name)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    item->setCheckable(true);
    return item;
}

void PickListDialog::AddSelectAll()
{
    auto* item = new QAction(tr("Select &All"), this);
    item->setObjectName("EditSelectAll1");
    item->setShortcut(QKeySequence::SelectAll);
    item->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the dialog itself lets its shortcut work across the window without a
    // menu that shows it.
    addAction(item);
    connect(item, &QAction::triggered, this, &PickListDialog::EditSelectAll1Execute);
}

void PickListDialog::OKBtnClick()
{
    // Choose has to come before accept: accept hides the window, hideEvent runs FormClose, and
    // PickListOf drops its rows there. With nothing selected the window is accepted with an empty
    // choice.
    Choose(SelectedRows());
    accept();
}

void PickListDialog::CancelBtnClick()
{
    // An empty choice replaces one left from an earlier show.
    Choose({});
    reject();
}

void PickListDialog::ListViewDblClick()
{
    const std::vector<size_t> selected = SelectedRows();
    // With several rows selected, a double-click does not say which is meant and is ignored.
    if (selected.size() != 1)
        return;
    Choose(selected);
    accept();
}

void PickListDialog::EditSelectAll1Execute()
{
    if (ui.List->selectionMode() == QAbstractItemView::ExtendedSelection)
        ui.List->selectAll();
}

void PickListDialog::WatchRecords(const Database& database)
{
    watched = &database;
    recordsWatch = database.Subscribe([this](const ChangeNotice& notice) {
        // A notice that carries no changes leaves the number alone, so kept sort keys stay usable.
        // Counting starts at 1, which leaves 0 free to mean that nothing may be kept.
        if (notice.Everything || !notice.Changes.empty())
            ++recordsRevision;
    });
}

uint64_t PickListDialog::RecordsRevision() const
{
    // Inside an edit scope the records may differ from the last notice.
    if (watched == nullptr || watched->Store().AttachedChangeLog() != nullptr)
        return 0;
    return recordsRevision;
}

void PickListDialog::RebuildFilterChoices()
{
    // Clearing loses the chosen kind, so the caller has to set the index again, as ResetFilterRow
    // does.
    ui.FilterComboBox->clear();
    for (const FilterChoice& choice : FilterChoices())
        ui.FilterComboBox->addItem(QString::fromStdString(choice.Choice));
}

void PickListDialog::ResetFilterRow()
{
    // The count differs on the first show too, when the drop-down is still empty.
    if (LanguageChanged || ui.FilterComboBox->count() != FilterKindCount)
        RebuildFilterChoices();
    ui.FilterComboBox->setCurrentIndex(ShowAllNames);
    ui.FilterComboBox->setToolTip(QString::fromStdString(FilterChoices()[ShowAllNames].Hint));
    ui.FilterIndicatorLabel->setText(
        QString::fromStdString(FilterIndicatorText(false, model->rowCount(), TotalRows())));
}

void PickListDialog::FinishShow()
{
    // The rows go first because the filter row's indicator reports the model's row count.
    ResetRows();
    ResetFilterRow();
    if (LanguageChanged)
        model->headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
    // Cleared last, since both ResetFilterRow and the header update above depend on it.
    LanguageChanged = false;
    ui.CancelBtn->setFocus();
}

void PickListDialog::ShowMode(const PickerMode& mode, QGroupBox* group)
{
    group->setTitle(QString::fromStdString(mode.Caption()));
    ui.OKBtn->setText(QString::fromStdString(mode.OkCaption()));
    ui.List->setSelectionMode(mode.Several ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
}

void PickListDialog::ApplyFilterButtonClick()
{
    const int chosen = ui.FilterComboBox->currentIndex();
    const int kind = FilterKindForApply(chosen, ui.FilterEdit->text().toStdString());
    if (kind != chosen) {
        // The drop-down has to change before ApplyFilter runs, because ApplyFilter reads the kind
        // from it.
        ui.FilterComboBox->setCurrentIndex(kind);
        ui.FilterComboBox->setToolTip(
            QString::fromStdString(FilterChoices()[static_cast<size_t>(kind)].Hint));
    }
    ApplyFilter();
}

void PickListDialog::ApplyFilter()
{
    // The index is -1 when nothing is chosen in the drop-down; the clamp turns that into kind 0.
    const int kind = std::clamp(ui.FilterComboBox->currentIndex(), 0, FilterKindCount - 1);
    const std::string text = ui.FilterEdit->text().toStdString();
    // The selection goes while the old rows are still there, so a handler of the change never
    // looks up its row numbers in the filtered list.
    ui.List->clearSelection();
    FilterApplyResult result;
    RunGuarded([&] {
        WaitCursorGuard wait(services.Cursor());
        result = ApplyNameFilter(
            filter, text, kind, [this](int k) { return FilterRows(k); }, TotalRows());
    });
    // The view is brought up to date before the error box opens over it. When memory runs out,
    // result is never assigned and both of its texts stay empty.
    ResetRows();
    if (!result.ErrorText.empty())
        services.Messages().ShowMessageBox(result.ErrorText, MkError);
    if (result.IndicatorText.empty()) // memory ran out: the list is empty
        result.IndicatorText = FilterIndicatorText(false, 0, TotalRows());
    ui.FilterIndicatorLabel->setText(QString::fromStdString(result.IndicatorText));
}

void PickListDialog::FilterComboBoxSelect(int index)
{
    if (index >= 0 && index < FilterKindCount)
        ui.FilterComboBox->setToolTip(
            QString::fromStdString(FilterChoices()[static_cast<size_t>(index)].Hint));
    ApplyFilter();
}

void PickListDialog::ColumnClick(int column)
{
    // The sort state is updated first, as SortRows takes its column and direction from it.
    // ResetRows then drops the selection, since the old row numbers now stand for other records.
    sort.ColumnClick(column);
    RunGuarded([&] {
        WaitCursorGuard wait(services.Cursor());
        SortRows(sort.SortColumnIndex, sort.SortAscending);
    });
    ResetRows();
}

void PickListDialog::RunGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::bad_alloc&) {
        // Unwinding has already ended the wait cursor guard inside work. The rows are emptied and
        // the view reset before the box opens, so the list does not paint half-built rows behind
        // it. Other exceptions pass through to the caller.
        ClearRows();
        ResetRows();
        constexpr int MemoryErrorCode = 2;
        constexpr int MemoryErrorType = 1;
        services.Messages().ShowMessageBox(
            ModuleErrorText(objectName().toStdString(), MemoryErrorCode, MemoryErrorType), MkError);
    }
}

void PickListDialog::ScrollSelectionIntoView()
{
    ScrollToSelection(*ui.List);
}

void PickListDialog::ResetRows()
{
    model->Reset();
    // The order matters to derived classes: RowsReset may count on a model that is already reset
    // and on an empty selection.
    ui.List->clearSelection();
    RowsReset();
    FitColumns();
}

void PickListDialog::FitColumns()
{
    RefitListWidth(*ui.List);
}

std::vector<size_t> PickListDialog::SelectedRows() const
{
    std::vector<size_t> rows;
    for (const QModelIndex& index : ui.List->selectionModel()->selectedRows())
        rows.push_back(static_cast<size_t>(index.row()));
    // Qt gives no promise of list order: clicking row 7 and then adding row 2 must still return 2,
    // 7.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PickListDialog::ToggleSwitchedColumn(int column, int switchedOnWidth, int& width,
                                          QAction* item)
{
    // The current width goes in as 0 for a hidden column and as the switch's width for a shown
    // one, whatever width the user dragged it to. With a switch width of 80, a hidden column comes
    // back as 80 and a shown one as 0.
    width =
        ToggleColumnWidth(ui.List->isColumnHidden(column) ? 0 : switchedOnWidth, switchedOnWidth);
    item->setChecked(width != 0);
    ui.List->setColumnHidden(column, width == 0);
    if (width != 0)
        ui.List->setColumnWidth(column, width);
    FitColumns();
}

PlacementContext PickListDialog::Placement() const
{
    return PlacementFor(this);
}

void PickListDialog::ApplyPlacement(const PickerSettings& settings)
{
    resize(settings.Width, settings.Height);
    move(settings.Left, settings.Top);
    for (size_t i = 0; i < settings.ColumnWidths.size(); ++i) {
        const int width = settings.ColumnWidths[i];
        // A stored width of 0 means hidden: 120, 0, 60 hides the middle column. KeepPlacement
        // writes the same form.
        ui.List->setColumnHidden(static_cast<int>(i), width == 0);
        if (width != 0)
            ui.List->setColumnWidth(static_cast<int>(i), width);
    }
}

void PickListDialog::KeepPlacement(PickerSettings& settings) const
{
    settings.Height = height();
    settings.Width = width();
    settings.Left = x();
    settings.Top = y();
    // The vector is sized to the column count first, so the loop can write each entry by index.
    settings.ColumnWidths.resize(static_cast<size_t>(ColumnCount()));
    for (int i = 0; i < ColumnCount(); ++i)
        settings.ColumnWidths[static_cast<size_t>(i)] =
            ui.List->isColumnHidden(i) ? 0 : ui.List->columnWidth(i);
}

void PickListDialog::StoreSettings(void (*write)(IniFile&, const PickerSettings&),
                                   const PickerSettings& settings)
{
    IniFile file = OpenSettingsFile();
    write(file, settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Children would otherwise use these keys themselves, so they are taken first and sent to the
    // dialog's handler; returning true keeps the child from seeing them. The parameter watched
    // hides the member of that name, which is the database.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_F1 || key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ShowContextHelp(helpTopic, services);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on to the next control and never closes the window.
        focusNextChild();
        return;
    case Qt::Key_Escape:
        // Esc goes through the Cancel handler rather than straight to QDialog, so that Choose gets
        // its empty list.
        CancelBtnClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void PickListDialog::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void PickListDialog::hideEvent(QHideEvent* event)
{
    // This runs on accept as well as on cancel, so nothing after it may count on the rows.
    FormClose();
    QDialog::hideEvent(event);
}

void PickListDialog::resizeEvent(QResizeEvent* event)
{
    // The columns are refitted before scrolling, so the selected row is brought into view in the
    // final layout.
    QDialog::resizeEvent(event);
    FitColumns();
    ScrollSelectionIntoView();
}

} // namespace kestrin
