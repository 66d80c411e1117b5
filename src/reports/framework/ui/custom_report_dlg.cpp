/*
 * Lets the user put together a table report from catalogue lists and keeps named definitions of
 * such reports. The catalogue items carry the column id and caption in item data, AddColumn turns
 * them into rows of the selection list, and Definition reads those rows back from top to bottom.
 * Record type and layout are held in members that SetRecordType and SetLayout keep in step with
 * the radio buttons. The type decides which columns are on offer, the layout how many may be
 * added. Choosing a saved definition replays it through the same setters, and the updating_ flag
 * keeps such changes from being taken for the user's own ticks.
 */
#include "reports/framework/ui/custom_report_dlg.h"

#include "model/database.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/ui/window_made.h"
#include "reports/framework/custom_report_catalogue.h"
#include "reports/framework/ui/scheme_box.h"
#include "reports/framework/ui/window_position.h"
#include "text/formatter.h"
#include "text/text_tables.h"
#include "ui_custom_report_dlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace kestrin {

namespace {

constexpr int CustomReportHelpTopic = 3028;
constexpr int IdRole = Qt::UserRole;
// The next role, PartRole + 1, is in use too: it holds the caption a column is given when it is
// added to the selection.
constexpr int PartRole = Qt::UserRole + 1;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TCustomReportDlg::TCustomReportDlg(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TCustomReportDlg>()), services_(database.Services())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (QWidget* group :
         {static_cast<QWidget*>(ui->TypeRadioGroup), static_cast<QWidget*>(ui->LayoutRadioGroup)})
        group->setStyleSheet(QStringLiteral("QGroupBox::title { color: darkred; }"));
    // The add and remove handlers look at which list has the focus. A button that took the focus
    // when clicked would leave them with no list to act on.
    for (QWidget* button : {ui->SpBtn_Add, ui->SpBtn_Remove, ui->SpBtn_RemoveAll})
        button->setFocusPolicy(Qt::NoFocus);
    ui->SelectionListView->setDragDropMode(QAbstractItemView::InternalMove);
    ui->SelectionListView->setDefaultDropAction(Qt::MoveAction);
    ui->SelectionListView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed);
    ui->FactsListView->setColumnCount(2);
    for (QTreeWidget* list : {ui->NamesListView, ui->FactsListView, ui->OtherListView}) {
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { SpBtn_AddClick(); });
    }
    // The starting states are set before the signals are connected, so none of the handlers below
    // runs for them.
    ui->PersonalRadioButton->setChecked(true);
    ui->PortraitRadioButton->setChecked(true);
    ui->AllRadioButton->setChecked(true);
    ui->SelectButton->setEnabled(false);
    ui->DefnDeleteButton->setEnabled(false);

    // The clicked signal comes from the user's click and not from setChecked, so the setters can
    // check these buttons themselves without being called again.
    connect(ui->PersonalRadioButton, &QRadioButton::clicked, this, [this] { SetRecordType(0); });
    connect(ui->FamilyRadioButton, &QRadioButton::clicked, this, [this] { SetRecordType(1); });
    connect(ui->PortraitRadioButton, &QRadioButton::clicked, this, [this] { SetLayout(0); });
    connect(ui->LandscapeRadioButton, &QRadioButton::clicked, this, [this] { SetLayout(1); });
    // Here toggled is used, so a click on "Selected" while it is already checked changes nothing
    // and does not clear the records chosen so far.
    connect(ui->AllRadioButton, &QRadioButton::toggled, this, [this](bool all) {
        ui->SelectButton->setEnabled(!all);
        // Entering "Selected" starts a new choice of records.
        if (!all && Hooks.ClearSelection)
            Hooks.ClearSelection(recordType_);
    });
    connect(ui->SelectButton, &QPushButton::clicked, this, [this] {
        if (Hooks.ShowPicker)
            Hooks.ShowPicker(recordType_);
    });
    connect(ui->SpBtn_Add, &QPushButton::clicked, this, &TCustomReportDlg::SpBtn_AddClick);
    connect(ui->SpBtn_Remove, &QPushButton::clicked, this, &TCustomReportDlg::SpBtn_RemoveClick);
    connect(ui->SpBtn_RemoveAll, &QPushButton::clicked, this,
            &TCustomReportDlg::SpBtn_RemoveAllClick);
    connect(ui->SelectionListView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { SelectionListViewChange(item); });
    // Room for a definition's name of some length, whatever the font.
    ui->DefnComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->DefnComboBox->setMinimumContentsLength(16);
    // The activated signal is sent for the user's choice only. Code that sets the current index,
    // as FillDefinitionBox does, must call DefnComboBoxSelect itself if the definition is to be
    // applied.
    connect(ui->DefnComboBox, &QComboBox::activated, this, &TCustomReportDlg::DefnComboBoxSelect);
    connect(ui->DefnRevertButton, &QPushButton::clicked, this,
            &TCustomReportDlg::DefnComboBoxSelect);
    connect(ui->DefnSaveAsButton, &QPushButton::clicked, this,
            &TCustomReportDlg::DefnSaveAsButtonClick);
    connect(ui->DefnDeleteButton, &QPushButton::clicked, this,
            &TCustomReportDlg::DefnDeleteButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TCustomReportDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    const IniFile file = OpenSettingsFile();
    Definitions.Load(file);
    FillDefinitionBox();
    // The default state for people is built first. A preferred definition above index 0 is then
    // laid over it, and parts it lacks keep these defaults; index 0 needs no further step.
    FillColumnCatalogue(0);
    SetDefaultColumns(0);
    if (Definitions.PreferredIndex > 0)
        DefnComboBoxSelect();
    LoadWindowPosition(*this, file, CustomReptFormSection);
    WindowMade(*this);
}

TCustomReportDlg::~TCustomReportDlg()
{
    // The settings file is opened again here, not kept from the constructor, and both the
    // definitions and the window position go into it before the one update.
    IniFile file = OpenSettingsFile();
    Definitions.Save(file);
    SaveWindowPosition(*this, file, CustomReptFormSection);
    UpdateSettingsFile(file); // nothing to be done about a failure at exit
}

// The box must list the entries in the order of Definitions, because its current index is later
// used directly as PreferredIndex and as the argument of ValueOf.
void TCustomReportDlg::FillDefinitionBox()
{
    ui->DefnComboBox->clear();
    for (const std::string& name : Definitions.EntryNames())
        ui->DefnComboBox->addItem(Q(name));
    ui->DefnComboBox->setCurrentIndex(Definitions.PreferredIndex);
    ui->DefnDeleteButton->setEnabled(Definitions.CanDelete());
}

CustomReportDefinition TCustomReportDlg::Definition() const
{
    CustomReportDefinition definition;
    definition.Title = ui->ReportTitleEdit->text().toStdString();
    definition.RecordType = recordType_;
    definition.Layout = layout_;
    // The order of the rows is the order of the columns, so a drag in the list is all that
    // reordering takes. The caption is the text as edited in place, and the tick marks the sort
    // column.
    for (int i = 0; i < ui->SelectionListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->SelectionListView->topLevelItem(i);
        definition.Columns.push_back({static_cast<uint16_t>(item->data(0, IdRole).toUInt()),
                                      item->text(0).toStdString(),
                                      item->checkState(0) == Qt::Checked});
    }
    return definition;
}

bool TCustomReportDlg::AllRecords() const
{
    return ui->AllRadioButton->isChecked();
}

int TCustomReportDlg::RecordType() const
{
    return recordType_;
}

void TCustomReportDlg::FormShow()
{
    // The flag starts out true, so the first showing does this work as well. Later showings leave
    // the title and the lists alone until the language changes again.
    if (!LanguageChanged)
        return;
    ui->LayoutRadioGroup->setToolTip(
        Q(FormatStr(TextTable::Msg, "MSG_COLCNT_HINT", PortraitMaxColumns, LandscapeMaxColumns)));
    FillColumnCatalogue(recordType_);
    ui->ReportTitleEdit->setText(Q(DefaultCustomTitle(recordType_)));
    LanguageChanged = false;
}

void TCustomReportDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TCustomReportDlg::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(CustomReportHelpTopic, services_);
        return;
    }
    // Ctrl is ruled out because AltGr arrives as Ctrl+Alt on Windows. Alt+Right adds, Alt+Left
    // removes and Alt+Shift+Left removes all; other combinations go on to QDialog.
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
        const bool shift = (mods & Qt::ShiftModifier) != 0;
        if (event->key() == Qt::Key_Left && !shift) {
            SpBtn_RemoveClick();
            return;
        }
        if (event->key() == Qt::Key_Right && !shift) {
            SpBtn_AddClick();
            return;
        }
        if (event->key() == Qt::Key_Left && shift) {
            SpBtn_RemoveAllClick();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Rebuilds the three lists for one record type. What SpBtn_AddClick needs later is stored in each
// item, so adding a column does not have to look into the catalogue again.
void TCustomReportDlg::FillColumnCatalogue(int recordType)
{
    const std::pair<QTreeWidget*, CataloguePart> lists[] = {
        {ui->NamesListView, CataloguePart::Names},
        {ui->FactsListView, CataloguePart::Facts},
        {ui->OtherListView, CataloguePart::Other}};
    for (const auto& [list, part] : lists) {
        list->clear();
        for (const ColumnCatalogueEntry& entry : ColumnCatalogue(recordType, part)) {
            auto* item = new QTreeWidgetItem(list);
            item->setText(
                0, Q(part == CataloguePart::Facts ? CatalogueFactCaption(entry) : entry.Caption));
            if (part == CataloguePart::Facts)
                item->setText(1, Q(ColumnDescriptorText(entry.Descriptor)));
            item->setData(0, IdRole, entry.ColumnId);
            item->setData(0, PartRole, static_cast<int>(part));
            item->setData(0, PartRole + 1, Q(AddedColumnCaption(entry, part)));
        }
        // Each list is as wide as its longest entry: none is cut or scrolled
        // sideways.
        QHeaderView& header = *list->header();
        // Adds up the column widths after fitting them to their contents. With columns of 120 and
        // 60, a frame of 1 and a scroll bar of 17, the minimum width becomes 180 + 2 + 17 = 199.
        int width = 0;
        for (int column = 0; column < list->columnCount(); ++column) {
            list->resizeColumnToContents(column);
            width += header.sectionSize(column);
        }
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setMinimumWidth(width + 2 * list->frameWidth() +
                              list->verticalScrollBar()->sizeHint().width());
    }
}

void TCustomReportDlg::AddColumn(const CustomReportColumn& column)
{
    // The item is in the tree from its construction, so each setter below can send itemChanged.
    // Unguarded, adding a ticked column would untick the others through SelectionListViewChange.
    // The old value is put back at the end, not false, so that guarded calls can be nested.
    const bool wasUpdating = std::exchange(updating_, true);
    auto* item = new QTreeWidgetItem(ui->SelectionListView);
    item->setText(0, Q(column.Caption));
    item->setData(0, IdRole, column.ColumnId);
    // Rows can be dragged but not dropped onto, so a move lands between rows. A row dropped into
    // another would become its child and be missed by the loops over top-level items.
    item->setFlags(
        (item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled) &
        ~Qt::ItemIsDropEnabled);
    item->setCheckState(0, column.Sort ? Qt::Checked : Qt::Unchecked);
    updating_ = wasUpdating;
}

void TCustomReportDlg::SetDefaultColumns(int recordType)
{
    ui->SelectionListView->clear();
    for (const CustomReportColumn& column : DefaultCustomColumns(recordType))
        AddColumn(column);
}

void TCustomReportDlg::SetRecordType(int recordType)
{
    const bool wasUpdating = std::exchange(updating_, true);
    (recordType == 1 ? ui->FamilyRadioButton : ui->PersonalRadioButton)->setChecked(true);
    updating_ = wasUpdating;
    // The button is set even when the type stays the same, but the method stops here then, so the
    // chosen columns and the title survive a click on the current type. A real change replaces
    // both with the defaults of the new type.
    if (recordType == recordType_)
        return;
    recordType_ = recordType;
    FillColumnCatalogue(recordType);
    SetDefaultColumns(recordType);
    ui->ReportTitleEdit->setText(Q(DefaultCustomTitle(recordType)));
}

void TCustomReportDlg::SetLayout(int layout)
{
    (layout == 1 ? ui->LandscapeRadioButton : ui->PortraitRadioButton)->setChecked(true);
    layout_ = layout;
    MaxColumns = layout == 1 ? LandscapeMaxColumns : PortraitMaxColumns;
    // Columns beyond the new limit are dropped from the end: ten landscape columns lose their last
    // three on a switch to portrait, and switching back does not return them. A taken item belongs
    // to the caller, hence the delete.
    while (ui->SelectionListView->topLevelItemCount() > MaxColumns)
        delete ui->SelectionListView->takeTopLevelItem(ui->SelectionListView->topLevelItemCount() -
                                                       1);
}

void TCustomReportDlg::SpBtn_AddClick()
{
    if (ui->SelectionListView->topLevelItemCount() >= MaxColumns) {
        std::string text = GetMsgStr("MSG_MAXCOLMNS");
        // In portrait the message also says how many more columns landscape would allow, 10 - 7 =
        // 3.
        if (layout_ == 0)
            text += "\n\n" + FormatStr(TextTable::Msg, "MSG_PLUSMORECOLMNS",
                                       LandscapeMaxColumns - PortraitMaxColumns);
        services_.Messages().ShowMessageBox(text, MkInformation);
        return;
    }
    // The source is the catalogue list with the focus. If something else has it, the cast gives
    // null or another tree, which matches none of the three lists, and nothing is added.
    auto* list = qobject_cast<QTreeWidget*>(focusWidget());
    if (list != ui->NamesListView && list != ui->FactsListView && list != ui->OtherListView)
        return;
    const QTreeWidgetItem* item = list->currentItem();
    // A list can have a current item that is not selected, so both are checked before adding.
    if (item == nullptr || !item->isSelected())
        return;
    // The new column goes to the end, unticked. There is no check for duplicates, so the same
    // column can be added more than once.
    AddColumn({static_cast<uint16_t>(item->data(0, IdRole).toUInt()),
               item->data(0, PartRole + 1).toString().toStdString(), false});
}

void TCustomReportDlg::SpBtn_RemoveClick()
{
    QTreeWidget* list = ui->SelectionListView;
    if (focusWidget() != list || list->currentItem() == nullptr)
        return;
    const int row = list->indexOfTopLevelItem(list->currentItem());
    delete list->takeTopLevelItem(row);
    // The row that moved up into the gap becomes current, so repeated removals work down the list:
    // after row 2 of five is removed, the former row 3 is current as row 2.
    if (row < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(row));
}

void TCustomReportDlg::SpBtn_RemoveAllClick()
{
    ui->SelectionListView->clear();
}

// Keeps at most one column ticked as the sort column. Unticking returns early, so a report may
// have no sort column at all. Unticking the others sends this signal again, which updating_ stops.
void TCustomReportDlg::SelectionListViewChange(QTreeWidgetItem* item)
{
    if (updating_ || item->checkState(0) != Qt::Checked)
        return;
    const bool wasUpdating = std::exchange(updating_, true);
    for (int i = 0; i < ui->SelectionListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = ui->SelectionListView->topLevelItem(i);
        if (other != item)
            other->setCheckState(0, Qt::Unchecked);
    }
    updating_ = wasUpdating;
}

// Applies the definition shown in the box. It also serves the Revert button, which throws away
// unsaved changes by applying the same entry again, and runs after a deletion.
void TCustomReportDlg::DefnComboBoxSelect()
{
    const int index = ui->DefnComboBox->currentIndex();
    if (index < 0)
        return;
    Definitions.PreferredIndex = index;
    ui->DefnDeleteButton->setEnabled(ui->DefnComboBox->currentText() !=
                                     QLatin1String(DefaultSchemeName.data()));
    // Entry 0 is the built-in default and has no stored value to read. Title and columns are set
    // explicitly because SetRecordType does nothing further when the type is already 0.
    if (index == 0) {
        SetRecordType(0);
        SetLayout(0);
        ui->ReportTitleEdit->setText(Q(DefaultCustomTitle(0)));
        SetDefaultColumns(0);
        return;
    }
    const CustomReportValue value = ReadCustomReportValue(Definitions.ValueOf(index));
    // The type has to come first, since changing it replaces the title and the columns, which are
    // then overwritten below. Parts the stored value lacks are left as they are, and a type or
    // layout other than 1 counts as 0.
    if (value.HasType)
        SetRecordType(value.Definition.RecordType == 1 ? 1 : 0);
    if (value.HasLayout)
        SetLayout(value.Definition.Layout == 1 ? 1 : 0);
    if (value.HasTitle)
        ui->ReportTitleEdit->setText(Q(value.Definition.Title));
    if (value.HasColumns) {
        ui->SelectionListView->clear();
        for (const CustomReportColumn& column : value.Definition.Columns)
            AddColumn(column);
    }
}

void TCustomReportDlg::DefnSaveAsButtonClick()
{
    if (!Hooks.AskDefinitionName)
        return;
    // The prompt starts empty for the default scheme and otherwise with the current name, so that
    // saving over the same definition needs no typing.
    const std::optional<std::string> name = Hooks.AskDefinitionName(
        ShowsDefaultScheme(*ui->DefnComboBox) ? std::string()
                                              : ui->DefnComboBox->currentText().toStdString());
    if (!name)
        return;
    MessageSink& messages = services_.Messages();
    // The callback puts the question about an existing name to the user, and any answer but Yes
    // counts as a refusal.
    const SchemeSaveResult result = Definitions.SaveAs(*name, Definition(), [&messages] {
        return messages.ShowMessageBox(GetMsgStr("MSG_DEFN_EXIST"), MkConfirm) == MrYes;
    });
    ShowSchemeSaveResult(result, *name, Definitions.PreferredIndex, *ui->DefnComboBox,
                         *ui->DefnDeleteButton, messages);
}

void TCustomReportDlg::DefnDeleteButtonClick()
{
    std::string question = GetMsgStr("MSG_DEFN_DEL");
    // The name goes in quotes on a line of its own and the question mark follows it, so a
    // definition called Births ends the question with "Births"?
    if (ui->DefnComboBox->currentIndex() >= 0)
        question += "\n\"" + ui->DefnComboBox->currentText().toStdString() + "\"";
    question += "?";
    if (services_.Messages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    if (!Definitions.DeleteSelected())
        return;
    // Refilling the box selects the new preferred entry without sending activated, so the
    // definition is applied by the explicit call that follows.
    FillDefinitionBox();
    DefnComboBoxSelect();
}

void TCustomReportDlg::OKBtnClick()
{
    // A report without columns would hold nothing.
    if (ui->SelectionListView->topLevelItemCount() == 0) {
        services_.Messages().ShowMessageBox(GetMsgStr("MSG_CSTMRPT_NOCOLS"), MkError);
        return;
    }
    accept();
}

} // namespace kestrin
