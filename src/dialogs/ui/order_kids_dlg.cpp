/*
 * Lets the user put a family's children in order, by hand or by birth. The list lives in order_,
 * which does the sorting and moving; the table model only reads it through a reference, so a
 * change shows correctly only after RefreshList. A move button takes the selected row, hands it to
 * order_, and Moved redraws the table and selects the row number that order_ gives back. Showing
 * the window sorts the list by its stored order and clears the changed mark. The database is
 * written only on OK; Cancel closes the window without writing.
 */
#include "dialogs/ui/order_kids_dlg.h"

#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/file_utils.h"
#include "pickers/pick_list_of_people_logic.h"

#include "model/ui/list_view_setup.h"
#include "model/ui/window_made.h"
#include "ui_order_kids_dlg.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>

namespace kestrin {

namespace {

constexpr int OrderKidsHelpTopic = 3020;
// Sizes are in pixels at 96 dpi and scaled by the constructor: at 144 dpi the minimum width
// becomes 436 * 144 / 96 = 654.
constexpr int OrderKidsMinWidth = 436;
constexpr int OrderKidsMaxWidth = 750;
constexpr int OrderKidsMinHeight = 196;

} // namespace

// The children as rows; their texts are made when the view asks.
class KidsListModel final : public QAbstractTableModel
{
  public:
    // Both arguments are kept by reference, so the list can be filled or reordered after the model
    // is made without telling the model where it is.
    KidsListModel(const RecordStore& store, const ChildInfoList& children, QObject* parent)
        : QAbstractTableModel(parent), store_(store), children_(children)
    {
    }
    void Refresh()
    {
        // A full reset, because a sort or a move to the top shifts many rows at once. It also
        // drops the view's selection, so a caller that wants one must select again afterwards.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The rows have no children of their own, so a valid parent gets 0.
        return parent.isValid() ? 0 : static_cast<int>(children_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const captions[] = {"#", "Child", "Born", "Died"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
            return {};
        return QString::fromLatin1(captions[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ChildInfo& entry = children_[index.row()];
        // An entry without a link or a person still takes up a row but shows blank cells, which
        // keeps row numbers equal to positions in the list.
        if (entry.Link == nullptr || entry.Person == nullptr)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0:
                // The number is the position in the list as it stands now, not a stored order
                // number: row 0 shows 1, also after a move.
                return index.row() + 1;
            case 1:
                return QString::fromStdString(
                    GetPersonNameStyled(&store_.Names, entry.Person->ID,
                                        name_options::Familiar | name_options::TitleSuffix));
            case 2:
                return QString::fromStdString(entry.BirthDate.GetText());
            case 3:
                return QString::fromStdString(entry.DeathDate.GetText());
            }
            return {};
        case Qt::ForegroundRole:
            if (index.column() == 1) {
                const RgbColour colour = SexColour(entry.BirthSex);
                return QColor(colour.Red, colour.Green, colour.Blue);
            }
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return index.column() >= 2 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                       : QVariant();
        }
        return {};
    }

  private:
    const RecordStore& store_;
    const ChildInfoList& children_;
};

TOrderKidsDlg::TOrderKidsDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::OrderKidsDlg>())
{
    ui_->setupUi(this);
    const int dpi = logicalDpiY();
    // A change of these limits has to keep the multiplication before the division, as the division
    // drops the fraction.
    setMinimumWidth(OrderKidsMinWidth * dpi / 96);
    setMaximumWidth(OrderKidsMaxWidth * dpi / 96);
    setMinimumHeight(OrderKidsMinHeight * dpi / 96);

    model_ = new KidsListModel(database_.Store(), order_.Children, this);
    QTableView* view = ui_->KidsListView;
    view->setModel(model_);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->horizontalHeader()->setMinimumSectionSize(25);
    const int widths[] = {30, 200, 90, 90};
    for (int column = 0; column < 4; ++column)
        view->setColumnWidth(column, widths[column]);
    ShareListWidth(*view, {1});

    Ui::OrderKidsDlg& f = *ui_;
    connect(f.BirthSpeedButton, &QPushButton::clicked, this, &TOrderKidsDlg::BirthSpeedButtonClick);
    connect(f.FirstSpeedButton, &QPushButton::clicked, this, &TOrderKidsDlg::FirstSpeedButtonClick);
    connect(f.UpSpeedButton, &QPushButton::clicked, this, &TOrderKidsDlg::UpSpeedButtonClick);
    connect(f.DownSpeedButton, &QPushButton::clicked, this, &TOrderKidsDlg::DownSpeedButtonClick);
    connect(f.LastSpeedButton, &QPushButton::clicked, this, &TOrderKidsDlg::LastSpeedButtonClick);
    connect(f.OkBtn, &QPushButton::clicked, this, &TOrderKidsDlg::OkBtnClick);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // setModel gave the view a new selection model, so this connection must come after it.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TOrderKidsDlg::UpdateMoveButtons);
    WindowMade(*this);
}

TOrderKidsDlg::~TOrderKidsDlg() = default;

void TOrderKidsDlg::showEvent(QShowEvent* event)
{
    order_.SortByOrder();
    RefreshList();
    UpdateMoveButtons();
    // Cleared after the sort, so that Changed() tells only of what happens once the window is up.
    order_.ResetChanged();
    if (parentWidget() != nullptr) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        // Centres the window on its owner: an owner at left 100 and 1000 wide puts a 436 wide
        // dialog at 100 + 564 / 2 = 382.
        move(owner.left() + (owner.width() - width()) / 2,
             owner.top() + (owner.height() - height()) / 2);
    }
    QDialog::showEvent(event);
}

void TOrderKidsDlg::RefreshList()
{
    // Cleared before the reset so that selectionChanged is sent and the move buttons turn grey;
    // the reset alone would drop the selection without that signal.
    ui_->KidsListView->selectionModel()->clearSelection();
    model_->Refresh();
}

int TOrderKidsDlg::SelectedRow() const
{
    const QModelIndexList rows = ui_->KidsListView->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

void TOrderKidsDlg::SelectRow(int row)
{
    // A row outside the list is ignored and the selection stays as it was.
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    QItemSelectionModel* selection = ui_->KidsListView->selectionModel();
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current cell follows for the keyboard; NoUpdate keeps this call from changing the
    // selection just made.
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    ui_->KidsListView->scrollTo(index);
}

void TOrderKidsDlg::UpdateMoveButtons()
{
    // Only the selection counts, not where the row is: on the first row Up stays enabled too, and
    // order_ decides what such a move does.
    const bool one = SelectedRow() >= 0;
    Ui::OrderKidsDlg& f = *ui_;
    for (QPushButton* button :
         {f.FirstSpeedButton, f.UpSpeedButton, f.DownSpeedButton, f.LastSpeedButton})
        button->setEnabled(one);
    f.BirthSpeedButton->setEnabled(true);
}

void TOrderKidsDlg::Moved(int row)
{
    // The order matters: RefreshList clears the selection, so the row is selected after it.
    RefreshList();
    SelectRow(row);
}

void TOrderKidsDlg::BirthSpeedButtonClick()
{
    order_.SortByBirth();
    // The sort may carry the selected child to any row, so no row is selected afterwards.
    RefreshList();
    UpdateMoveButtons();
}

void TOrderKidsDlg::FirstSpeedButtonClick()
{
    const int row = SelectedRow();
    if (row >= 0)
        Moved(order_.MakeFirst(row));
}

void TOrderKidsDlg::UpSpeedButtonClick()
{
    const int row = SelectedRow();
    if (row >= 0)
        Moved(order_.MoveUp(row));
}

void TOrderKidsDlg::DownSpeedButtonClick()
{
    const int row = SelectedRow();
    if (row >= 0)
        Moved(order_.MoveDown(row));
}

void TOrderKidsDlg::LastSpeedButtonClick()
{
    const int row = SelectedRow();
    if (row >= 0)
        Moved(order_.MakeLast(row));
}

void TOrderKidsDlg::OkBtnClick()
{
    // Written before the dialog closes, so the links already hold the new order when the caller's
    // exec returns.
    order_.WriteOrder(database_);
    accept();
}

void TOrderKidsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(OrderKidsHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
