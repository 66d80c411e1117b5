/*
 * Fills and drives the window for choosing people on top of PickListOf, which is given the form's
 * widgets through Wire. Each show rebuilds the rows for the current Mode, sorts them with the kept
 * sort and sets the two switchable columns to their stored widths. Selecting a single row shows
 * that person's summary in the detail pane, and Choose turns the chosen rows into Selection. The
 * settings are read in the constructor and written in the destructor, with a width of 0 marking a
 * switched column as hidden.
 */
#include "pickers/ui/pick_list_of_people_dlg.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "pickers/ui/picker_detail.h"
#include "text/formatter.h"
#include "ui_pick_list_of_people_dlg.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>

namespace kestrin {

namespace {

constexpr int PeopleListHelpTopic = 2004;

} // namespace

TPickListOfPeopleDlg::TPickListOfPeopleDlg(const Database& database, QWidget* parent)
    : PickListOf(database, parent, PeopleListHelpTopic), database(database),
      form(std::make_unique<Ui::TPickListOfPeopleDlg>())
{
    form->setupUi(this);
    Wire({form->PeopleListView,
          form->PeopleFilterComboBox,
          form->PeopleFilterEdit,
          form->ApplyFilterButton,
          form->FilterIndicatorLabel,
          form->OKBtn,
          form->CancelBtn,
          form->ContextRichEdit,
          {PeoplePickerRows::NameColumn}});
    WatchRecords(database);
    SetMinimumSize96(460, 200);

    ColumnsPopupMenu = AddListMenu("ColumnsPopupMenu");
    ShowUserIDcolumn1 =
        AddColumnSwitch(ColumnsPopupMenu, tr("Show User ID column"), "ShowUserIDcolumn1");
    ShowPrivacyColumn1 =
        AddColumnSwitch(ColumnsPopupMenu, tr("Show Privacy column"), "ShowPrivacyColumn1");
    // Bound to triggered, which setChecked does not emit, so the check marks set in ReadSettings
    // do not toggle the columns. With toggled they would.
    connect(ShowUserIDcolumn1, &QAction::triggered, this,
            &TPickListOfPeopleDlg::ShowUserIDcolumn1Click);
    connect(ShowPrivacyColumn1, &QAction::triggered, this,
            &TPickListOfPeopleDlg::ShowPrivacyColumn1Click);

    AddSelectAll();

    connect(form->Splitter1, &QSplitter::splitterMoved, this,
            &TPickListOfPeopleDlg::Splitter1Moved);
    connect(form->PeopleListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPickListOfPeopleDlg::PeopleListViewSelectItem);
    // A Fixed section cannot be dragged by the user; only code can change the width of column 0.
    form->PeopleListView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);

    // The default sort is by id. The stored column replaces it only when StickySort is on,
    // although WriteSettings stores the current column either way.
    sort.SortColumnIndex = PeoplePickerRows::IdColumn;
    ReadSettings();
    if (settings.StickySort)
        sort.SortColumnIndex = settings.SortColumn;
    WindowMade(*this);
}

TPickListOfPeopleDlg::~TPickListOfPeopleDlg()
{
    rows.Clear();
    WriteSettings();
}

// Needs both switch actions to exist already, since it sets their check marks from the stored
// widths: 0 leaves a switch off, any other width turns it on.
void TPickListOfPeopleDlg::ReadSettings()
{
    const IniFile file = OpenSettingsFile();
    settings = ReadPeoplePickerSettings(file, Placement());
    ApplyPlacement(settings);
    ShowUserIDcolumn1->setChecked(settings.ColumnWidths[PeoplePickerRows::UserIdColumn] != 0);
    ShowPrivacyColumn1->setChecked(settings.ColumnWidths[PeoplePickerRows::PrivateColumn] != 0);
}

// The two switched widths are set aside before KeepPlacement and put back after it. A 0 has to
// survive this, because ReadSettings and FormShow take it to mean that the column is hidden.
void TPickListOfPeopleDlg::WriteSettings()
{
    // The switched columns keep their switch widths, not a dragged width.
    const int userId = settings.ColumnWidths[PeoplePickerRows::UserIdColumn];
    const int privacy = settings.ColumnWidths[PeoplePickerRows::PrivateColumn];
    KeepPlacement(settings);
    settings.ColumnWidths[PeoplePickerRows::UserIdColumn] = userId;
    settings.ColumnWidths[PeoplePickerRows::PrivateColumn] = privacy;
    settings.SortColumn = sort.SortColumnIndex;
    StoreSettings(WritePeoplePickerSettings, settings);
}

// Selection is emptied first, so a show that ends without Choose leaves no people from an earlier
// one. The rows are built before they are sorted, and the column widths are set before FinishShow.
void TPickListOfPeopleDlg::FormShow()
{
    WaitCursorGuard wait(database.Services().Cursor());
    Selection.clear();
    const PickerMode& mode = PeoplePickerMode(Mode);
    ShowMode(mode, form->PersonListGroupBox);
    RunGuarded([&] {
        rows.Build(database.Store(), database.Display(), mode.Listing, Mode == 1, PresumedDead,
                   RecordsRevision());
        rows.Sort(sort.SortColumnIndex, sort.SortAscending);
    });
    // A stored width of 0 hides the column and sets no width; a width of 60, say, shows it and
    // makes it 60 wide.
    for (int column : {PeoplePickerRows::UserIdColumn, PeoplePickerRows::PrivateColumn}) {
        const int width = settings.ColumnWidths[static_cast<size_t>(column)];
        form->PeopleListView->setColumnHidden(column, width == 0);
        if (width != 0)
            form->PeopleListView->setColumnWidth(column, width);
    }
    FinishShow();
}

// Only the name is coloured by sex; the other columns get a default RgbColour.
RgbColour TPickListOfPeopleDlg::Foreground(size_t row, int column) const
{
    if (column == PeoplePickerRows::NameColumn)
        return SexColour(rows.Row(row).Person->BirthSex);
    return {};
}

QString TPickListOfPeopleDlg::Caption(int column) const
{
    switch (column) {
    case PeoplePickerRows::IdColumn:
        return tr("PID");
    case PeoplePickerRows::NameColumn:
        return tr("Person");
    case PeoplePickerRows::BornColumn:
        return tr("Born");
    case PeoplePickerRows::DiedColumn:
        return tr("Died");
    case PeoplePickerRows::UserIdColumn:
        return tr("User ID");
    case PeoplePickerRows::PrivateColumn:
        return tr("Private");
    default:
        return {};
    }
}

bool TPickListOfPeopleDlg::RightAligned(int column) const
{
    return column == PeoplePickerRows::BornColumn || column == PeoplePickerRows::DiedColumn;
}

void TPickListOfPeopleDlg::RowsReset()
{
    ClearPickerDetail(form->ContextRichEdit);
}

// The pane describes one person, so it is cleared both when nothing is selected and when several
// rows are.
void TPickListOfPeopleDlg::PeopleListViewSelectItem()
{
    const std::vector<size_t> selected = SelectedRows();
    if (selected.size() != 1) {
        ClearPickerDetail(form->ContextRichEdit);
        return;
    }
    const GenPerson& person = *rows.Row(selected.front()).Person;
    ShowPickerDetail(form->ContextRichEdit,
                     DetailPaneRtfDocument(PersonSummaryRtf(database.Store(), person)));
}

// Replaces the earlier choice instead of adding to it. The map orders people by id and not by row:
// rows holding ids 7, 3 and 12 are read back as 3, 7, 12. An id that came twice would keep its
// first entry.
void TPickListOfPeopleDlg::Choose(const std::vector<size_t>& chosen)
{
    Selection.clear();
    for (size_t row : chosen) {
        const GenPerson* person = rows.Row(row).Person;
        Selection.emplace(person->ID, person);
    }
}

void TPickListOfPeopleDlg::ShowUserIDcolumn1Click()
{
    ToggleSwitchedColumn(PeoplePickerRows::UserIdColumn, UserIdSwitchWidth,
                         settings.ColumnWidths[PeoplePickerRows::UserIdColumn], ShowUserIDcolumn1);
}

void TPickListOfPeopleDlg::ShowPrivacyColumn1Click()
{
    ToggleSwitchedColumn(PeoplePickerRows::PrivateColumn, PrivacySwitchWidth,
                         settings.ColumnWidths[PeoplePickerRows::PrivateColumn],
                         ShowPrivacyColumn1);
}

} // namespace kestrin
