/*
 * Lets the user pick one or more families and hands them over in Selection, keyed by ID. Most of
 * the window's behaviour comes from PickListOf: the constructor gives it the form's widgets
 * through Wire, and it works through the overrides here for captions, colours and the final
 * choice. Each FormShow builds the rows from the store and sorts them. A single selected row has
 * its summary shown in the lower pane, with or without children. Placement, column widths and the
 * children switch are read in the constructor and written back in the destructor.
 */
#include "pickers/ui/pick_list_of_families_dlg.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "pickers/ui/picker_detail.h"
#include "text/formatter.h"
#include "ui_pick_list_of_families_dlg.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSplitter>
#include <QTextCursor>

namespace kestrin {

namespace {

constexpr int FamilyListHelpTopic = 2005;

} // namespace

TPickListOfFamiliesDlg::TPickListOfFamiliesDlg(const Database& database, QWidget* parent)
    : PickListOf(database, parent, FamilyListHelpTopic), database(database),
      form(std::make_unique<Ui::TPickListOfFamiliesDlg>())
{
    // Must come first: the form's widget pointers, handed to Wire next, are not set until setupUi
    // has run.
    form->setupUi(this);
    Wire({form->FamilyListView,
          form->FamilyFilterComboBox,
          form->FamilyFilterEdit,
          form->ApplyFilterButton,
          form->FilterIndicatorLabel,
          form->OKBtn,
          form->CancelBtn,
          form->ContextRichEdit,
          {FamilyPickerRows::Partner1Column, FamilyPickerRows::Partner2Column}});
    SetMinimumSize96(460, 200);

    UserIDPopupMenu = AddListMenu("UserIDPopupMenu");
    ShowUserIDcolumn1 =
        AddColumnSwitch(UserIDPopupMenu, tr("Show User ID column"), "ShowUserIDcolumn1");
    connect(ShowUserIDcolumn1, &QAction::triggered, this,
            &TPickListOfFamiliesDlg::ShowUserIDcolumn1Click);

    ShowKidsPopupMenu1 = new QMenu(this);
    ShowKidsPopupMenu1->setObjectName("ShowKidsPopupMenu1");
    Showchildren1 = AddColumnSwitch(ShowKidsPopupMenu1, tr("Show children"), "Showchildren1");
    connect(Showchildren1, &QAction::triggered, this, &TPickListOfFamiliesDlg::Showchildren1Click);
    // Replaces the text pane's own context menu with the one made above. Scroll areas report the
    // position in viewport coordinates, hence the viewport's mapToGlobal rather than the pane's.
    form->ContextRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->ContextRichEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                ShowKidsPopupMenu1->popup(form->ContextRichEdit->viewport()->mapToGlobal(at));
            });

    AddSelectAll();

    connect(form->Splitter1, &QSplitter::splitterMoved, this,
            &TPickListOfFamiliesDlg::Splitter1Moved);
    // A view has no selection model until it has a model, so this has to stay after the list has
    // been set up.
    connect(form->FamilyListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPickListOfFamiliesDlg::FamilyListViewSelectItem);

    // FormShow sorts by this column after building the rows, so the first showing is in ID order.
    sort.SortColumnIndex = FamilyPickerRows::IdColumn;
    const IniFile file = OpenSettingsFile();
    settings = ReadFamilyPickerSettings(file, Placement());
    ApplyPlacement(settings);
    // A stored width of 0 means the column is hidden, so 0 leaves the switch off and 80, say,
    // turns it on. setChecked does not emit triggered, so neither click handler runs and the
    // column is not toggled while the window is being set up.
    ShowUserIDcolumn1->setChecked(settings.ColumnWidths[FamilyPickerRows::UserIdColumn] != 0);
    Showchildren1->setChecked(settings.ShowKids);
    WindowMade(*this);
}

// The settings read at construction are brought up to date and written as a whole. The children
// switch is copied only here, since clicking it does not touch the settings.
TPickListOfFamiliesDlg::~TPickListOfFamiliesDlg()
{
    rows.Clear();
    KeepPlacement(settings);
    settings.ShowKids = Showchildren1->isChecked();
    StoreSettings(WriteFamilyPickerSettings, settings);
}

// Mode is read on every showing, so the caller must set it beforehand. The rows have to be built
// and sorted before FinishShow, and if Build throws, the sort is skipped.
void TPickListOfFamiliesDlg::FormShow()
{
    WaitCursorGuard wait(database.Services().Cursor());
    ShowMode(FamilyPickerMode(Mode), form->FamilyListGroupBox);
    RunGuarded([&] {
        rows.Build(database.Store(), database.Display());
        rows.Sort(sort.SortColumnIndex, sort.SortAscending);
    });
    FinishShow();
}

QString TPickListOfFamiliesDlg::Caption(int column) const
{
    switch (column) {
    case FamilyPickerRows::IdColumn:
        return tr("FID");
    case FamilyPickerRows::Partner1Column:
        return tr("Partner 1");
    case FamilyPickerRows::Partner2Column:
        return tr("Partner 2");
    case FamilyPickerRows::MarriedColumn:
        return tr("Married");
    case FamilyPickerRows::UserIdColumn:
        return QString::fromStdString(FormatStr(TextTable::General, "STR_USERID"));
    default:
        return {};
    }
}

void TPickListOfFamiliesDlg::RowsReset()
{
    ClearPickerDetail(form->ContextRichEdit);
}

void TPickListOfFamiliesDlg::ShowSummary()
{
    const std::vector<size_t> selected = SelectedRows();
    // A summary describes one family, so the pane is emptied both when nothing is selected and
    // when, say, three rows are.
    if (selected.size() != 1) {
        ClearPickerDetail(form->ContextRichEdit);
        return;
    }
    ShowPickerDetail(form->ContextRichEdit, DetailPaneRtfDocument(FamilySummaryRtf(
                                                database.Store(), rows.Row(selected.front()),
                                                Showchildren1->isChecked())));
}

void TPickListOfFamiliesDlg::FamilyListViewSelectItem()
{
    ShowSummary();
}

// ShowSummary reads the switch itself, so building the summary again is enough to add or remove
// the children.
void TPickListOfFamiliesDlg::Showchildren1Click()
{
    ShowSummary();
}

// Replaces the earlier choice completely, and an empty list leaves Selection empty. The map is
// ordered by ID, so the order of the rows on screen is lost: families 12 and 5, chosen in that
// order, come out as 5, 12. The pointers are borrowed and do not keep the families alive.
void TPickListOfFamiliesDlg::Choose(const std::vector<size_t>& chosen)
{
    Selection.clear();
    for (size_t row : chosen) {
        const GenFamily* family = rows.Row(row).Family;
        Selection.emplace(family->ID, family);
    }
}

void TPickListOfFamiliesDlg::ShowUserIDcolumn1Click()
{
    ToggleSwitchedColumn(FamilyPickerRows::UserIdColumn, UserIdSwitchWidth,
                         settings.ColumnWidths[FamilyPickerRows::UserIdColumn], ShowUserIDcolumn1);
}

} // namespace kestrin
