/*
 * Shows groups of similar place names and passes the rows the user selects to the replace dialog
 * for merging. Each show and each Refresh goes through Rebuild, which computes the groups anew
 * from the store with the current Threshold. A click on a column header switches between group
 * order and alphabetic order, and the caption and the shading follow AlphabeticOrder. After an
 * accepted merge the groups are computed again. The window's placement is read in the constructor
 * and written in the destructor.
 */
#include "pickers/ui/merge_place_dlg.h"

#include "model/command_result.h"
#include "model/database.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/window_made.h"
#include "pickers/ui/picker_placement.h"
#include "pickers/ui/replace_place_dlg.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrin {

namespace {

// Reading and writing share this one layout, so both use the same names and defaults.
const ListFormLayout& MergeFormLayout()
{
    static const ListFormLayout layout{"MergePlaceForm", 457, 523, 410, {"SimColW0"}, {420}};
    return layout;
}

} // namespace

TMergePlaceDlg::TMergePlaceDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database)
{
    setObjectName("MergePlaceDlg");
    setWindowTitle(tr("Merge Place Names"));
    auto* layout = new QVBoxLayout(this);
    groupBox = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(groupBox);
    list = new QTableView(groupBox);
    list->setObjectName("SimilarPlacesListView");
    groupLayout->addWidget(list, 1);
    auto* note = new QLabel(
        tr("ONLY <u>similar</u> places are shown. Places<br><u>not</u> similar to any other are "
           "not shown."),
        groupBox);
    groupLayout->addWidget(note);
    layout->addWidget(groupBox, 1);

    auto* similarity = new QHBoxLayout;
    similarity->addWidget(new QLabel(tr("Low"), this));
    const std::pair<const char*, int> buttons[] = {
        {"Match0", 0}, {"Match25", 25}, {"Match50", 50}, {"Match75", 75}, {"Match100", 100}};
    for (const auto& [name, tag] : buttons) {
        auto* button = new QRadioButton(this);
        button->setObjectName(name);
        // The signal also fires for the button that goes off, hence the check of on. The new
        // threshold has no effect on the list until it is rebuilt. tag is copied by an init
        // capture because a structured binding cannot be captured by name before C++20.
        connect(button, &QRadioButton::toggled, this, [this, tag = tag](bool on) {
            if (on)
                Threshold = PlaceThresholdForTag(tag);
        });
        similarity->addWidget(button);
        matchButtons.push_back(button);
    }
    matchButtons.front()->setToolTip(tr("Low similarity"));
    matchButtons.back()->setToolTip(tr("High similarity"));
    // This must come after the connections above: checking the button fires toggled, which sets
    // the starting Threshold for tag 50.
    matchButtons[2]->setChecked(true);
    similarity->addWidget(new QLabel(tr("High"), this));
    similarity->addStretch(1);
    refreshButton = new QPushButton(tr("&Refresh list"), this);
    refreshButton->setObjectName("RefreshButton");
    refreshButton->setToolTip(tr("Refresh list of place names"));
    mergeButton = new QPushButton(tr("&Merge selected..."), this);
    mergeButton->setObjectName("MergeButton");
    mergeButton->setToolTip(tr("Merge selected place names"));
    doneBtn = new QPushButton(tr("Done"), this);
    doneBtn->setObjectName("DoneBtn");
    for (QPushButton* b : {refreshButton, mergeButton, doneBtn}) {
        b->setAutoDefault(false);
        similarity->addWidget(b);
    }
    layout->addLayout(similarity);

    auto* selectAll = new QAction(tr("Select &All"), this);
    selectAll->setObjectName("EditSelectAll1");
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The action is in no menu; adding it to the window is what makes Ctrl+A work.
    addAction(selectAll);
    connect(selectAll, &QAction::triggered, this, &TMergePlaceDlg::EditSelectAll1Execute);

    model = std::make_unique<PickerListModel>(static_cast<const PickerRowSource&>(*this));
    list->setModel(model.get());
    SetupPickerList(*list);
    ShareListWidth(*list, {0});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The slot takes no argument, so the column number is dropped and either header switches the
    // order.
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TMergePlaceDlg::ColumnClick);
    connect(refreshButton, &QPushButton::clicked, this, &TMergePlaceDlg::RefreshButtonClick);
    connect(mergeButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { MergeButtonClick(); }); });
    connect(doneBtn, &QPushButton::clicked, this, &QDialog::reject);

    const PlacementContext context = PlacementFor(this);
    // Design sizes at 96 pixels per inch: at 144 the minimum width is 410 * 144 / 96 = 615 and the
    // maximum 750 * 144 / 96 = 1125.
    setMinimumSize(410 * context.PixelsPerInch / 96, 250 * context.PixelsPerInch / 96);
    setMaximumWidth(750 * context.PixelsPerInch / 96);
    const IniFile file = OpenSettingsFile();
    ApplyListPlacement(*this, list, ReadListFormSettings(file, MergeFormLayout(), context));
    WindowMade(*this);
}

TMergePlaceDlg::~TMergePlaceDlg()
{
    PickerSettings settings;
    // The child widgets are deleted only later, by the QWidget destructor, so the list can still
    // be measured here. The 1 keeps just the name column, matching the single column entry in the
    // layout.
    KeepListPlacement(*this, list, 1, settings);
    IniFile file = OpenSettingsFile();
    WriteListFormSettings(file, MergeFormLayout(), settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

std::string TMergePlaceDlg::Cell(size_t row, int column) const
{
    const PlaceRow& place = rows[row];
    // Trimmed for display only; the row itself, which the merge receives, keeps its text as it
    // was.
    return column == 0 ? Trim(place.Text) : std::to_string(place.Chain.size());
}

bool TMergePlaceDlg::Shaded(size_t row) const
{
    // Every second group is shaded: groups 0 and 2 are plain, 1 and 3 shaded. In alphabetic order
    // the members of a group need not be neighbours, so shading would mean nothing.
    return !AlphabeticOrder && rows[row].Group % 2 == 1;
}

QString TMergePlaceDlg::Caption(int column) const
{
    return column == 0 ? tr("Place Name") : tr("#");
}

void TMergePlaceDlg::ShowCaption()
{
    groupBox->setTitle(
        QString::fromStdString(MergeCaption(rows.size(), GroupCount, AlphabeticOrder)));
}

void TMergePlaceDlg::Rebuild()
{
    // The old rows leave the view before the build starts, so nothing stale can be drawn or
    // selected while it runs. Pointers into rows are invalid from here on.
    rows.clear();
    model->Reset();
    {
        WaitCursorGuard wait(database.Services().Cursor());
        rows = BuildSimilarPlaceGroups(database.Store(), Threshold, GroupingProgress, GroupCount);
    }
    model->Reset();
    list->clearSelection();
}

void TMergePlaceDlg::EnableMergeControls(bool enabled)
{
    // The list type is spelled out because the pointers have different widget types and none could
    // be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{refreshButton, doneBtn, mergeButton, list})
        w->setEnabled(enabled);
    for (QRadioButton* b : matchButtons)
        b->setEnabled(enabled);
}

void TMergePlaceDlg::RefreshButtonClick()
{
    // With the controls off, neither a second rebuild nor a merge can be started from them until
    // this one has finished.
    EnableMergeControls(false);
    Rebuild();
    EnableMergeControls(true);
    // New rows come in group order, so the flag is set back before the caption reads it.
    AlphabeticOrder = false;
    ShowCaption();
}

void TMergePlaceDlg::ColumnClick()
{
    AlphabeticOrder = !AlphabeticOrder;
    // The selection goes by row number, so it is cleared below; after sorting, the same numbers
    // would stand for other places.
    SortMergeRows(rows, AlphabeticOrder);
    ShowCaption();
    model->Reset();
    list->clearSelection();
}

void TMergePlaceDlg::EditSelectAll1Execute()
{
    list->selectAll();
}

void TMergePlaceDlg::MergeButtonClick()
{
    std::vector<int> selected;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        selected.push_back(index.row());
    // selectedRows() promises no order, so the rows are sorted to pass the places on as they stand
    // in the list.
    std::sort(selected.begin(), selected.end());
    if (selected.empty()) {
        database.Services().Messages().ShowMessageBox(GetMsgStr("MSG_NOSELECTION"), MkWarning);
        list->setFocus();
        return;
    }
    TReplacePlaceDlg replace(database, this);
    replace.ReplaceMode = TReplacePlaceDlg::MergeMode;
    // These pointers are borrowed from rows, which must not change while the dialog is open. The
    // modal exec() keeps the user from rebuilding or sorting the list meanwhile.
    for (int row : selected)
        replace.MergeSelection.push_back(&rows[static_cast<size_t>(row)]);
    // Cancelling leaves the rows and the selection as they were, so the user can adjust it and try
    // again.
    if (replace.exec() == QDialog::Accepted) {
        RefreshButtonClick();
        list->clearSelection();
    }
    list->setFocus();
}

void TMergePlaceDlg::showEvent(QShowEvent* event)
{
    // Set before ShowCaption, because a hidden window may still hold the alphabetic order from its
    // last use.
    AlphabeticOrder = false;
    Rebuild();
    ShowCaption();
    QDialog::showEvent(event);
}

void TMergePlaceDlg::hideEvent(QHideEvent* event)
{
    // The rows are built again at the next show, so none are kept while the store can change.
    rows.clear();
    model->Reset();
    QDialog::hideEvent(event);
}

void TMergePlaceDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(3027, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
