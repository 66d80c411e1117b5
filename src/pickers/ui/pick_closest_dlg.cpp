/*
 * Lists the close relatives of one person and lets the user choose one of them. Showing the window
 * runs FormShow, which takes the id from BasePerson, measures the text columns and fills the
 * model, so BasePerson has to be set before that. The delegate paints the rows straight from the
 * model's list, using offsets_ by reference. The OK button and a double-click read the person id
 * of the current row and pass it to Choose. Hiding the window empties the model again.
 */
#include "pickers/ui/pick_closest_dlg.h"

#include "model/progress.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/qt_text.h"
#include "pickers/pick_list_of_people_logic.h"

#include "model/ui/window_made.h"
#include "ui_pick_closest_dlg.h"

#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace kestrin {

namespace {

constexpr int RowHeight = 16;

QColor ToClosestListColour(const RgbColour& colour)
{
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// Draws a row's label and name at the columns measured for the list's font.
class CloseRelativeDelegate final : public QStyledItemDelegate
{
  public:
    CloseRelativeDelegate(const Database& db, const CloseRelativesModel& model,
                          const CloseRelativeOffsets& offsets, QObject* parent)
        : QStyledItemDelegate(parent), db_(db), model_(model), offsets_(offsets)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The delegate reads the row from the list itself, not through data(), so it checks the
        // row number against the list's size.
        const auto& rows = model_.List().Rows;
        if (index.row() < 0 || static_cast<size_t>(index.row()) >= rows.size())
            return;
        const FontTextMeasurer measurer(option.fontMetrics);
        const CloseRelativeRowText text =
            CloseRelativeRowLayout(db_.Store(), db_.Display(), rows[index.row()], offsets_,
                                   model_.List().NoParentsShown, measurer);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        // Both text rectangles are as wide as the row but start further right: in a row 200 wide a
        // name at 80 would run to 280. The clip cuts it off at the row's edge, and restore lifts
        // the clip again.
        painter->setClipRect(option.rect);
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // On a selected row both texts take the palette's highlighted colour, so that they stand
        // out from the highlight; otherwise the label is black and the name has the colour for the
        // sex.
        const QColor labelColour =
            selected ? option.palette.highlightedText().color() : QColor(Qt::black);
        const QColor nameColour = selected ? option.palette.highlightedText().color()
                                           : ToClosestListColour(SexColour(text.BirthSex));
        const int top = option.rect.top() + 1;
        const int height = option.rect.height() - 1;
        const int left = option.rect.left();
        painter->setPen(labelColour);
        painter->drawText(QRect(left + text.LabelX, top, option.rect.width(), height),
                          Qt::AlignLeft | Qt::AlignTop, ToQString(text.Label));
        painter->setPen(nameColour);
        painter->drawText(QRect(left + text.NameX, top, option.rect.width(), height),
                          Qt::AlignLeft | Qt::AlignTop, ToQString(text.Name));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height is fixed and does not follow the font.
        return QSize(option.rect.width(), RowHeight);
    }

  private:
    const Database& db_;
    const CloseRelativesModel& model_;
    const CloseRelativeOffsets& offsets_;
};

} // namespace

// ---- The model ----------------------------------------------------------------

CloseRelativesModel::CloseRelativesModel(const RecordStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store)
{
}

void CloseRelativesModel::SetList(CloseRelativesList list)
{
    // The view is told before and after the exchange, so it forgets the selection and current row
    // that belonged to the old list.
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

int CloseRelativesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.Rows.size());
}

QVariant CloseRelativesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<size_t>(index.row()) >= list_.Rows.size())
        return {};
    const CloseRelativeRow& row = list_.Rows[index.row()];
    // Only the person id is served here; other roles get an empty value, and the delegate takes
    // the texts from List().
    if (role == Qt::UserRole)
        return QVariant::fromValue<quint32>(row.PersonId);
    return {};
}

// ---- The window ---------------------------------------------------------------

TPickClosestDlg::TPickClosestDlg(Database& db, QWidget* parent)
    : RelativeBrowser(db, parent, "PickClosestDlg", "PickClosestForm",
                      BrowserDefaults{520, 331, 320, true}, 1006),
      ui_(std::make_unique<Ui::TPickClosestDlg>()),
      model_(new CloseRelativesModel(db.Store(), this))
{
    // Taken before setupUi, which applies the form's own geometry, and put back afterwards with at
    // least 320 by 180: a width of 300 becomes 320, while a height of 331 stays.
    const QSize placed = size();
    const QPoint at = pos();
    ui_->setupUi(this);
    setMinimumSize(320, 180);
    resize(std::max(placed.width(), 320), std::max(placed.height(), 180));
    move(at);
    ApplyModeToBox(ui_->BrowseModeCheckBox);
    ui_->ImmediateListBox->setModel(model_);
    ui_->ImmediateListBox->setItemDelegate(new CloseRelativeDelegate(db, *model_, offsets_, this));
    connect(ui_->ImmediateListBox, &QAbstractItemView::doubleClicked, this,
            &TPickClosestDlg::ImmediateListBoxDblClick);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TPickClosestDlg::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TPickClosestDlg::CancelBtnClick);
    // clicked is sent for the user's clicks and not when code sets the box, so ApplyModeToBox
    // cannot set off a mode change.
    connect(ui_->BrowseModeCheckBox, &QCheckBox::clicked, this,
            &TPickClosestDlg::BrowseModeCheckBoxClick);
    WindowMade(*this);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TPickClosestDlg::~TPickClosestDlg() = default;

void TPickClosestDlg::showEvent(QShowEvent* event)
{
    FormShow();
    RelativeBrowser::showEvent(event);
}

void TPickClosestDlg::hideEvent(QHideEvent* event)
{
    // Closing empties the list.
    model_->SetList({});
    RelativeBrowser::hideEvent(event);
}

void TPickClosestDlg::FormShow()
{
    WaitCursorGuard wait(db_.Services().Cursor());
    // Only the id is kept, 0 when there is no base person; the caption and the list are both built
    // from it.
    baseId_ = BasePerson ? BasePerson->ID : 0;
    const FontTextMeasurer measurer(ui_->ImmediateListBox->fontMetrics());
    // Measured with the list's own font at each showing. The delegate holds a reference to
    // offsets_, so the new values count from the next paint.
    offsets_ = MeasureCloseRelativeOffsets(measurer);

    const FontTextMeasurer captionMeasurer(ui_->ImmedGroupBox->fontMetrics());
    const std::string caption = CloseRelativesCaption(db_.Store(), db_.Display(), baseId_);
    ui_->ImmedGroupBox->setTitle(
        ToQString(FitTextToWidth(caption, captionMeasurer, ui_->ImmedGroupBox->width() - 20)));

    model_->SetList(BuildCloseRelativesList(db_.Store(), baseId_));
    // No row starts out chosen, so OK does nothing until the user picks one.
    ui_->ImmediateListBox->clearSelection();
    ui_->ImmediateListBox->setCurrentIndex({});
    ui_->CancelBtn->setFocus();
    // Forgets the choice of an earlier showing, so that cancelling does not leave it behind.
    ChosenPerson = nullptr;
}

void TPickClosestDlg::OKBtnClick()
{
    const QModelIndex current = ui_->ImmediateListBox->currentIndex();
    // A row can be current without being selected, for instance after it was deselected, so both
    // are tested.
    if (!current.isValid() || !ui_->ImmediateListBox->selectionModel()->isSelected(current))
        return;
    const RecordId personId = model_->List().Rows[current.row()].PersonId;
    if (personId == 0) {
        // The empty partner row: nothing to show.
        ChosenPerson = nullptr;
        if (!BrowseMode)
            accept();
        return;
    }
    Choose(personId);
}

void TPickClosestDlg::ImmediateListBoxDblClick()
{
    const QModelIndex current = ui_->ImmediateListBox->currentIndex();
    if (!current.isValid())
        return;
    const RecordId personId = model_->List().Rows[current.row()].PersonId;
    // Unlike OK, a double-click on the empty partner row neither closes the window nor touches
    // ChosenPerson.
    if (personId != 0)
        Choose(personId);
}

void TPickClosestDlg::CancelBtnClick()
{
    reject();
}

void TPickClosestDlg::BrowseModeCheckBoxClick()
{
    SwitchMode(ui_->BrowseModeCheckBox, "MSG_CLOSEMODECHNG");
}

} // namespace kestrin
