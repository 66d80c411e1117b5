/*
 * Shows one person's immediate relatives in a frameless pop-up and leaves the one picked in
 * ChosenPerson. Relatives, PersonId, Mode and Anchor have to be set before the window is shown,
 * because showEvent runs FormShow, which places the window, resets the model and forgets the last
 * choice. The model keeps no rows of its own but reads the dialog's fields on demand. The button
 * and the double-click both ask SelectedPerson which record is meant.
 */
#include "pickers/ui/pick_immediate.h"

#include "model/ui/font_text_measurer.h"
#include "model/ui/qt_text.h"
#include "pickers/pick_list_of_people_logic.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "ui_pick_immediate.h"

#include <QAbstractListModel>
#include <QPushButton>

namespace kestrin {

// The rows, each made when the view asks for it: the name fitted before its
// date part, in the person's sex colour.
class TPickImmediate::RowsModel final : public QAbstractListModel
{
  public:
    RowsModel(const Database& db, const TPickImmediate& owner)
        : QAbstractListModel(nullptr), db_(db), owner_(owner)
    {
    }

    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ImmediateRowCount(owner_.Relatives);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is worked out again for each role asked for, so a change to Relatives reaches
        // the screen only after Reset makes the view ask again.
        const ImmediateRow row = ImmediateFamilyRow(db_.Store(), db_.Display(), owner_.Relatives,
                                                    index.row(), owner_.PersonId);
        switch (role) {
        case Qt::DisplayRole: {
            const QWidget* list = owner_.ui_->NameListBox->viewport();
            const FontTextMeasurer measurer(list->fontMetrics());
            return ToQString(FitImmediateRowText(row, measurer, list->width()));
        }
        case Qt::ForegroundRole: {
            // A row that stands for no person takes the colour of sex 0.
            const RgbColour colour = SexColour(row.PersonId ? row.BirthSex : 0);
            return QColor(colour.Red, colour.Green, colour.Blue);
        }
        case Qt::UserRole:
            return QVariant::fromValue<quint32>(row.PersonId);
        case Qt::SizeHintRole:
            return QSize(0, 16);
        default:
            return {};
        }
    }

  private:
    const Database& db_;
    const TPickImmediate& owner_;
};

TPickImmediate::TPickImmediate(Database& db, QWidget* parent)
    : QDialog(parent), db_(db), ui_(std::make_unique<Ui::TPickImmediate>()),
      model_(new RowsModel(db, *this))
{
    model_->setParent(this);
    ui_->setupUi(this);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The click that closes the pop-up reaches nothing underneath.
    setAttribute(Qt::WA_NoMouseReplay);
    ui_->NameListBox->setModel(model_);
    ui_->CloseBtn->setShortcut(Qt::Key_Escape);
    connect(ui_->DisplayBtn, &QPushButton::clicked, this, &TPickImmediate::DisplayBtnClick);
    connect(ui_->CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->NameListBox, &QAbstractItemView::doubleClicked, this,
            &TPickImmediate::NameListBoxDblClick);
    WindowMade(*this);
}

// Defined here, where the Ui class is complete, because the unique_ptr has to delete it.
TPickImmediate::~TPickImmediate() = default;

void TPickImmediate::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TPickImmediate::FormShow()
{
    if (Anchor) {
        const auto [pick, beside] = Anchor(Mode);
        if (pick != nullptr && beside != nullptr) {
            // The pop-up overlaps the pick button by 4 pixels: a button 25 high with its top at y
            // 300 puts the pop-up's top at 321.
            const QPoint below = pick->mapToGlobal(QPoint(0, pick->height() - 4));
            const QPoint left = beside->mapToGlobal(QPoint(-4, 0));
            move(left.x(), below.y());
            resize(beside->width() + pick->width(), height());
        }
    }
    static constexpr const char* captions[] = {"MSG_SIBL_DISP", "MSG_PTNR_DISP", "MSG_KID_DISP"};
    // The range check comes before the array is indexed; a Mode of -1 or 3 takes the general
    // caption.
    const char* caption = Mode >= 0 && Mode <= 2 ? captions[Mode] : "MSG_PERS_DISP";
    ui_->DisplayBtn->setText(ToQString(GetMsgStr(caption)));
    model_->Reset();
    ui_->NameListBox->setCurrentIndex({});
    ui_->NameListBox->clearSelection();
    ui_->CloseBtn->setFocus();
    ChosenPerson = nullptr;
}

RecordId TPickImmediate::SelectedPerson() const
{
    const QModelIndex current = ui_->NameListBox->currentIndex();
    // A current row can stay current after it is deselected, so both states are checked.
    if (!current.isValid() || !ui_->NameListBox->selectionModel()->isSelected(current))
        return 0;
    return current.data(Qt::UserRole).value<quint32>();
}

void TPickImmediate::DisplayBtnClick()
{
    ChosenPerson = nullptr;
    const RecordId personId = SelectedPerson();
    // With nothing picked the window is still accepted, so the caller must expect a null
    // ChosenPerson after OK.
    if (personId != 0)
        ChosenPerson = db_.Store().People.Find(personId);
    accept();
}

void TPickImmediate::NameListBoxDblClick()
{
    const RecordId personId = SelectedPerson();
    // Unlike the button, a double-click on a row without a person leaves the window open.
    if (personId == 0)
        return;
    ChosenPerson = db_.Store().People.Find(personId);
    accept();
}

} // namespace kestrin
