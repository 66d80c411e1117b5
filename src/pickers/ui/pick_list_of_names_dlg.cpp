#include "pickers/ui/pick_list_of_names_dlg.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "text/formatter.h"
#include "ui_pick_list_of_names_dlg.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>

namespace kestrin {

namespace {

constexpr int HelpTopic = 2006;

} // namespace

TPickListOfNamesDlg::TPickListOfNamesDlg(const Database& database, QWidget* parent)
    : PickListDialog(parent, HelpTopic), database(database),
      form(std::make_unique<Ui::TPickListOfNamesDlg>())
{
    form->setupUi(this);
    Wire({form->NameListView, form->NameFilterComboBox, form->NameFilterEdit,
          form->ApplyFilterButton, form->FilterIndicatorLabel, form->OKBtn, form->CancelBtn,
          nullptr});
    WatchRecords(database);
    const double scale = logicalDpiX() / 96.0;
    setMinimumSize(static_cast<int>(460 * scale), static_cast<int>(180 * scale));
    form->NameListView->setSelectionMode(QAbstractItemView::SingleSelection);

    UserIDPopupMenu = new QMenu(this);
    UserIDPopupMenu->setObjectName("UserIDPopupMenu");
    ShowUserIDcolumn1 = UserIDPopupMenu->addAction(tr("Show User ID column"));
    ShowUserIDcolumn1->setObjectName("ShowUserIDcolumn1");
    ShowUserIDcolumn1->setCheckable(true);
    connect(ShowUserIDcolumn1, &QAction::triggered, this,
            &TPickListOfNamesDlg::ShowUserIDcolumn1Click);
    connect(form->NameListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                UserIDPopupMenu->popup(form->NameListView->viewport()->mapToGlobal(at));
            });

    connect(form->OKBtn, &QPushButton::clicked, this, &TPickListOfNamesDlg::OKBtnClick);
    connect(form->NameListView, &QAbstractItemView::doubleClicked, this,
            &TPickListOfNamesDlg::NameListViewDblClick);

    sort.SortColumnIndex = NamePickerRows::IdColumn;
    IniFile file = OpenSettingsFile();
    settings = ReadNamePickerSettings(file, Placement());
    if (settings.MigratedNameColumn)
        UpdateSettingsFile(file);
    ApplyPlacement(settings);
    ShowUserIDcolumn1->setChecked(settings.ColumnWidths[NamePickerRows::UserIdColumn] != 0);
    WindowMade(*this);
}

TPickListOfNamesDlg::~TPickListOfNamesDlg()
{
    rows.Clear();
    KeepPlacement(settings);
    IniFile file = OpenSettingsFile();
    WriteNamePickerSettings(file, settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

void TPickListOfNamesDlg::FormShow()
{
    WaitCursorGuard wait;
    Chosen = nullptr;
    RunGuarded([&] {
        rows.Build(database.Store(), RecordsRevision());
        rows.Sort(sort.SortColumnIndex, sort.SortAscending);
    });
    ResetRows();
    ResetFilterRow();
    if (LanguageChanged)
        model->headerDataChanged(Qt::Horizontal, 0, NamePickerRows::ColumnCount - 1);
    LanguageChanged = false;
    form->CancelBtn->setFocus();
}

void TPickListOfNamesDlg::FormClose()
{
    rows.Clear();
    model->Reset();
}

size_t TPickListOfNamesDlg::FilterRows(int kind)
{
    rows.Filter(filter, kind);
    return rows.Count();
}

RgbColour TPickListOfNamesDlg::Foreground(size_t row, int column) const
{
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

void TPickListOfNamesDlg::OKBtnClick()
{
    const std::vector<size_t> selected = SelectedRows();
    Chosen = selected.empty() ? nullptr : rows.Row(selected.front()).Name;
    accept();
}

void TPickListOfNamesDlg::NameListViewDblClick()
{
    const std::vector<size_t> selected = SelectedRows();
    if (selected.empty())
        return;
    Chosen = rows.Row(selected.front()).Name;
    accept();
}

void TPickListOfNamesDlg::CancelBtnClick()
{
    Chosen = nullptr;
    reject();
}

void TPickListOfNamesDlg::ShowUserIDcolumn1Click()
{
    ToggleSwitchedColumn(NamePickerRows::UserIdColumn, UserIdSwitchWidth,
                         settings.ColumnWidths[NamePickerRows::UserIdColumn], ShowUserIDcolumn1);
}

} // namespace kestrin
