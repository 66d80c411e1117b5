#include "pickers/ui/pick_list_of_families_dlg.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "pickers/ui/picker_detail.h"
#include "text/formatter.h"
#include "ui_pick_list_of_families_dlg.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>

namespace kestrin {

namespace {

constexpr int HelpTopic = 2005;

} // namespace

TPickListOfFamiliesDlg::TPickListOfFamiliesDlg(const Database& database, QWidget* parent)
    : PickListDialog(parent, HelpTopic), database(database),
      form(std::make_unique<Ui::TPickListOfFamiliesDlg>())
{
    form->setupUi(this);
    Wire({form->FamilyListView, form->FamilyFilterComboBox, form->FamilyFilterEdit,
          form->ApplyFilterButton, form->FilterIndicatorLabel, form->OKBtn, form->CancelBtn,
          form->ContextRichEdit});
    const double scale = logicalDpiX() / 96.0;
    setMinimumSize(static_cast<int>(460 * scale), static_cast<int>(200 * scale));

    UserIDPopupMenu = new QMenu(this);
    UserIDPopupMenu->setObjectName("UserIDPopupMenu");
    ShowUserIDcolumn1 = UserIDPopupMenu->addAction(tr("Show User ID column"));
    ShowUserIDcolumn1->setObjectName("ShowUserIDcolumn1");
    ShowUserIDcolumn1->setCheckable(true);
    connect(ShowUserIDcolumn1, &QAction::triggered, this,
            &TPickListOfFamiliesDlg::ShowUserIDcolumn1Click);
    connect(form->FamilyListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                UserIDPopupMenu->popup(form->FamilyListView->viewport()->mapToGlobal(at));
            });

    ShowKidsPopupMenu1 = new QMenu(this);
    ShowKidsPopupMenu1->setObjectName("ShowKidsPopupMenu1");
    Showchildren1 = ShowKidsPopupMenu1->addAction(tr("Show children"));
    Showchildren1->setObjectName("Showchildren1");
    Showchildren1->setCheckable(true);
    connect(Showchildren1, &QAction::triggered, this, &TPickListOfFamiliesDlg::Showchildren1Click);
    form->ContextRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->ContextRichEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                ShowKidsPopupMenu1->popup(form->ContextRichEdit->viewport()->mapToGlobal(at));
            });

    EditSelectAll1 = new QAction(tr("Select &All"), this);
    EditSelectAll1->setObjectName("EditSelectAll1");
    EditSelectAll1->setShortcut(QKeySequence::SelectAll);
    addAction(EditSelectAll1);
    connect(EditSelectAll1, &QAction::triggered, this,
            &TPickListOfFamiliesDlg::EditSelectAll1Execute);

    connect(form->Splitter1, &QSplitter::splitterMoved, this,
            &TPickListOfFamiliesDlg::Splitter1Moved);
    connect(form->OKBtn, &QPushButton::clicked, this, &TPickListOfFamiliesDlg::OKBtnClick);
    connect(form->FamilyListView, &QAbstractItemView::doubleClicked, this,
            &TPickListOfFamiliesDlg::FamilyListViewDblClick);
    connect(form->FamilyListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPickListOfFamiliesDlg::FamilyListViewSelectItem);

    sort.SortColumnIndex = FamilyPickerRows::IdColumn;
    const IniFile file = OpenSettingsFile();
    settings = ReadFamilyPickerSettings(file, Placement());
    ApplyPlacement(settings);
    ShowUserIDcolumn1->setChecked(settings.ColumnWidths[FamilyPickerRows::UserIdColumn] != 0);
    Showchildren1->setChecked(settings.ShowKids);
    WindowMade(*this);
}

TPickListOfFamiliesDlg::~TPickListOfFamiliesDlg()
{
    rows.Clear();
    KeepPlacement(settings);
    settings.ShowKids = Showchildren1->isChecked();
    IniFile file = OpenSettingsFile();
    WriteFamilyPickerSettings(file, settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

void TPickListOfFamiliesDlg::FormShow()
{
    WaitCursorGuard wait;
    const PickerMode& mode = FamilyPickerMode(Mode);
    form->FamilyListGroupBox->setTitle(QString::fromStdString(mode.Caption()));
    form->OKBtn->setText(QString::fromStdString(mode.OkCaption()));
    form->FamilyListView->setSelectionMode(mode.Several ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
    RunGuarded([&] {
        rows.Build(database.Store());
        rows.Sort(sort.SortColumnIndex, sort.SortAscending);
    });
    ResetRows();
    ResetFilterRow();
    if (LanguageChanged)
        model->headerDataChanged(Qt::Horizontal, 0, FamilyPickerRows::ColumnCount - 1);
    LanguageChanged = false;
    form->CancelBtn->setFocus();
}

void TPickListOfFamiliesDlg::FormClose()
{
    rows.Clear();
    model->Reset();
}

size_t TPickListOfFamiliesDlg::FilterRows(int kind)
{
    rows.Filter(filter, kind);
    return rows.Count();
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

void TPickListOfFamiliesDlg::Showchildren1Click()
{
    ShowSummary();
}

void TPickListOfFamiliesDlg::OKBtnClick()
{
    Selection.clear();
    for (size_t row : SelectedRows()) {
        const GenFamily* family = rows.Row(row).Family;
        Selection.emplace(family->ID, family);
    }
    accept();
}

void TPickListOfFamiliesDlg::FamilyListViewDblClick()
{
    const std::vector<size_t> selected = SelectedRows();
    if (selected.size() != 1)
        return;
    const GenFamily* family = rows.Row(selected.front()).Family;
    Selection.clear();
    Selection.emplace(family->ID, family);
    accept();
}

void TPickListOfFamiliesDlg::CancelBtnClick()
{
    Selection.clear();
    reject();
}

void TPickListOfFamiliesDlg::EditSelectAll1Execute()
{
    if (form->FamilyListView->selectionMode() == QAbstractItemView::ExtendedSelection)
        form->FamilyListView->selectAll();
}

void TPickListOfFamiliesDlg::ShowUserIDcolumn1Click()
{
    ToggleSwitchedColumn(FamilyPickerRows::UserIdColumn, UserIdSwitchWidth,
                         settings.ColumnWidths[FamilyPickerRows::UserIdColumn], ShowUserIDcolumn1);
}

} // namespace kestrin
