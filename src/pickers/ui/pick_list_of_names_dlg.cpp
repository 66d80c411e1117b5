/*
 * Offers the database's name records in a list from which a single one is picked, and leaves it in
 * Chosen. It rests on PickListOf as the family picker does, but has no summary pane. Each FormShow
 * forgets the last choice, builds the rows and sorts them, and Choose later turns the picked row
 * number into a record. Column widths and placement live in settings between the constructor and
 * the destructor.
 */
#include "pickers/ui/pick_list_of_names_dlg.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "text/formatter.h"
#include "ui_pick_list_of_names_dlg.h"

#include <QAction>
#include <QItemSelectionModel>

namespace kestrin {

namespace {

constexpr int NameListHelpTopic = 2006;

} // namespace

TPickListOfNamesDlg::TPickListOfNamesDlg(const Database& database, QWidget* parent)
    : PickListOf(database, parent, NameListHelpTopic), database(database),
      form(std::make_unique<Ui::TPickListOfNamesDlg>())
{
    form->setupUi(this);
    // The null stands where the family picker passes its summary pane. setupUi has to run first,
    // because it sets the widget pointers used here.
    Wire({form->NameListView,
          form->NameFilterComboBox,
          form->NameFilterEdit,
          form->ApplyFilterButton,
          form->FilterIndicatorLabel,
          form->OKBtn,
          form->CancelBtn,
          nullptr,
          {NamePickerRows::SurnameColumn, NamePickerRows::GivenColumn}});
    WatchRecords(database);
    SetMinimumSize96(460, 180);
    // Choose takes only the first row it is given, so the list must not let several be selected.
    form->NameListView->setSelectionMode(QAbstractItemView::SingleSelection);

    UserIDPopupMenu = AddListMenu("UserIDPopupMenu");
    ShowUserIDcolumn1 =
        AddColumnSwitch(UserIDPopupMenu, tr("Show User ID column"), "ShowUserIDcolumn1");
    connect(ShowUserIDcolumn1, &QAction::triggered, this,
            &TPickListOfNamesDlg::ShowUserIDcolumn1Click);

    sort.SortColumnIndex = NamePickerRows::IdColumn;
    IniFile file = OpenSettingsFile();
    settings = ReadNamePickerSettings(file, Placement());
    // Reading may set MigratedNameColumn, and the file is then written back at once instead of
    // waiting for the destructor. This is why the file is not const here.
    if (settings.MigratedNameColumn)
        UpdateSettingsFile(file);
    ApplyPlacement(settings);
    // Width 0 stands for a hidden column. setChecked does not emit triggered, so the click handler
    // does not run and the stored width stays as it was read.
    ShowUserIDcolumn1->setChecked(settings.ColumnWidths[NamePickerRows::UserIdColumn] != 0);
    WindowMade(*this);
}

// The form is still alive in this body, so its placement can be copied into settings before they
// are written.
TPickListOfNamesDlg::~TPickListOfNamesDlg()
{
    rows.Clear();
    KeepPlacement(settings);
    StoreSettings(WriteNamePickerSettings, settings);
}

void TPickListOfNamesDlg::FormShow()
{
    WaitCursorGuard wait(database.Services().Cursor());
    // Cleared before the rows are built, so a showing that ends without a choice cannot hand back
    // the name from the time before.
    Chosen = nullptr;
    RunGuarded([&] {
        rows.Build(database.Store(), RecordsRevision());
        rows.Sort(sort.SortColumnIndex, sort.SortAscending);
    });
    FinishShow();
}

RgbColour TPickListOfNamesDlg::Foreground(size_t row, int column) const
{
    // Only the ID cell has a colour of its own; the other columns of a row share one text colour.
    if (column == NamePickerRows::IdColumn)
        return NamePickerRows::IdColour(rows.Row(row));
    return NamePickerRows::TextColour(rows.Row(row));
}

QString TPickListOfNamesDlg::Caption(int column) const
{
    switch (column) {
    case NamePickerRows::IdColumn:
        return tr("PID");
    case NamePickerRows::SurnameColumn:
        return tr("Surname");
    case NamePickerRows::GivenColumn:
        return tr("Given");
    case NamePickerRows::FamiliarColumn:
        return tr("Familiar");
    case NamePickerRows::TitleColumn:
        return tr("Title");
    case NamePickerRows::SuffixColumn:
        return tr("Suffix");
    case NamePickerRows::TypeColumn:
        return tr("Type");
    case NamePickerRows::UserIdColumn:
        return QString::fromStdString(FormatStr(TextTable::General, "STR_USERID"));
    default:
        return {};
    }
}

// Row numbers refer to the current sort order, so they must be resolved before the rows are sorted
// or rebuilt. For example, {4} gives the name in row 4, and an empty list gives null.
void TPickListOfNamesDlg::Choose(const std::vector<size_t>& chosen)
{
    Chosen = chosen.empty() ? nullptr : rows.Row(chosen.front()).Name;
}

void TPickListOfNamesDlg::ShowUserIDcolumn1Click()
{
    ToggleSwitchedColumn(NamePickerRows::UserIdColumn, UserIdSwitchWidth,
                         settings.ColumnWidths[NamePickerRows::UserIdColumn], ShowUserIDcolumn1);
}

} // namespace kestrin
