/*
 * Shows a person and the ancestors before them as a chart of buttons and lets the user choose one
 * or make one the new base. BuildChart turns BasePerson into chart_ and stores each person's id in
 * the button itself through ShowButton; clicks, recaptioning and painting later read that id back
 * from the button. A property on each button links it to its chart slot, with -1 for the base.
 * Rerooting only sets BasePerson and builds the chart again. The layout is fixed in height and
 * stretches in width, so resizeEvent places the boxes from design measurements.
 */
#include "pickers/ui/ancestor_list_dlg.h"

#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/progress.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/held_id.h"
#include "model/ui/qt_text.h"
#include "pickers/pick_list_of_people_logic.h"

#include "model/ui/window_made.h"
#include "ui_ancestor_list_dlg.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace kestrin {

namespace {

constexpr int DesignWidth = 519;
constexpr int DesignHeight = 467;
// Slots run generation by generation: 2 + 4 + 8 = 14 come before the last one, which therefore
// starts at slot 14.
constexpr int FirstOfLastGeneration = 14;
constexpr const char* EmptyCaption = " - - -";
constexpr const char* ChartIndexProperty = "kestrinChartIndex";

int ChartIndexOf(const QObject* button)
{
    return button->property(ChartIndexProperty).toInt();
}

QColor ToAncestorListColour(const RgbColour& colour)
{
    return QColor(colour.Red, colour.Green, colour.Blue);
}

} // namespace

TAncestorListDlg::TAncestorListDlg(Database& db, QWidget* parent)
    : RelativeBrowser(db, parent, "AncestorListDlg", "PickAncForm",
                      BrowserDefaults{DesignWidth, DesignHeight, 480, false}, 2002),
      ui_(std::make_unique<Ui::TAncestorListDlg>())
{
    // The size and position set up by the base class are noted before setupUi, which can apply the
    // form's own geometry, and are put back afterwards.
    const QSize placed = size();
    const QPoint at = pos();
    ui_->setupUi(this);
    // The tip keeps its whole line in a larger font (Cancel is well to its
    // right).
    ui_->TipLabel->resize(ui_->TipLabel->size().expandedTo(ui_->TipLabel->sizeHint()));
    setMinimumSize(480, DesignHeight);
    setMaximumSize(700, DesignHeight);
    // Only the width is taken over from the placed size: 900 becomes 700 and 300 becomes 480. The
    // height is the same in the minimum and the maximum, so it cannot change.
    resize(std::clamp(placed.width(), 480, 700), DesignHeight);
    move(at);
    ApplyModeToBox(ui_->BrowseModeCheckBox);

    QPalette panel = ui_->Panel->palette();
    panel.setColor(QPalette::Window, QColor(234, 233, 232));
    ui_->Panel->setPalette(panel);
    // The panel is a plain widget of the form; the filter lets eventFilter draw the brackets on
    // it.
    ui_->Panel->installEventFilter(this);

    promotePopup_ = new QMenu(this);
    promotePopup_->setObjectName(QStringLiteral("PromotePopup"));
    QAction* promote = promotePopup_->addAction(QStringLiteral("Promote to \"base person\""));
    promote->setObjectName(QStringLiteral("Promotetobase"));
    connect(promote, &QAction::triggered, this, &TAncestorListDlg::PromotetobaseClick);

    // The base must be marked explicitly, because a missing property reads as 0 and would pass for
    // the first ancestor slot.
    ui_->Base->setProperty(ChartIndexProperty, -1);
    QFont bold = ui_->Base->font();
    bold.setBold(true);
    ui_->Base->setFont(bold);
    std::vector<QAbstractButton*> all{ui_->Base};
    for (QToolButton* button : ui_->Panel->findChildren<QToolButton*>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QLatin1String("Anc")))
            continue;
        bool ok = false;
        // The slot is the two characters after "Anc", so "Anc05" goes to slot 5. BuildChart and
        // FitCaptions use buttons_ without a null test, so the form must supply a button for every
        // slot.
        const int index = name.mid(3, 2).toInt(&ok);
        if (!ok || index < 0 || index >= AncestorChartSlots)
            continue;
        button->setProperty(ChartIndexProperty, index);
        buttons_[index] = button;
        all.push_back(button);
    }
    for (QAbstractButton* button : all) {
        auto* tool = static_cast<QToolButton*>(button);
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tool, &QToolButton::clicked, this, [this, tool] { AncestorButtonClick(tool); });
        connect(tool, &QWidget::customContextMenuRequested, this, [this, tool](const QPoint& at) {
            // exec returns only when the menu has closed, so popupButton_ is set just while
            // PromotetobaseClick can need it.
            popupButton_ = tool;
            promotePopup_->exec(tool->mapToGlobal(at));
            popupButton_ = nullptr;
        });
    }
    connect(ui_->BrowseModeCheckBox, &QCheckBox::clicked, this,
            &TAncestorListDlg::BrowseModeCheckBoxClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TAncestorListDlg::CancelBtnClick);
    WindowMade(*this);
}

TAncestorListDlg::~TAncestorListDlg() = default;

// -1 gives the base, and any other index outside the slots gives null.
QAbstractButton* TAncestorListDlg::Button(int chartIndex) const
{
    if (chartIndex == -1)
        return ui_->Base;
    return chartIndex >= 0 && chartIndex < AncestorChartSlots ? buttons_[chartIndex] : nullptr;
}

void TAncestorListDlg::showEvent(QShowEvent* event)
{
    // The chart is rebuilt at each show event, so a BasePerson set beforehand takes effect here.
    FormShow();
    RelativeBrowser::showEvent(event);
}

void TAncestorListDlg::FormShow()
{
    BuildChart();
}

void TAncestorListDlg::BuildChart()
{
    WaitCursorGuard wait(db_.Services().Cursor());
    chart_ = BuildAncestorChart(db_.Store(), BasePerson, db_.Services());
    ShowButton(ui_->Base, chart_.BasePersonId);
    for (int slot = 0; slot < AncestorChartSlots; ++slot)
        ShowButton(buttons_[slot], chart_.Slots[slot].PersonId);
    // A choice made in the chart before does not carry over to the new one.
    ChosenPerson = nullptr;
    ui_->Panel->update();
}

// Id 0 and an id with no record are treated alike: the button holds 0, is disabled and shows the
// dashes. Otherwise the caption is shortened to the button's present width less 8 pixels, so it
// must be redone whenever that width changes.
void TAncestorListDlg::ShowButton(QAbstractButton* button, RecordId personId)
{
    const GenPerson* person = personId ? db_.Store().People.Find(personId) : nullptr;
    SetHeldId(button, person ? person->ID : 0);
    button->setEnabled(person != nullptr);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText,
                     ToAncestorListColour(SexColour(person ? person->BirthSex : 0)));
    button->setPalette(palette);
    button->setToolTip(QString());
    if (person == nullptr) {
        button->setText(QString::fromLatin1(EmptyCaption));
        return;
    }
    const std::string name = GetPersonNameStyled(
        &db_.Store().Names, person->ID, db_.Display().NameOptions(name_options::PersonIdWhenShown));
    const FontTextMeasurer measurer(button->fontMetrics());
    button->setText(ToQString(FitTextToWidth(name, measurer, button->width() - 8)));
}

void TAncestorListDlg::FitCaptions()
{
    // The last generation keeps its width and its captions.
    ShowButton(ui_->Base, HeldId(ui_->Base));
    // The held ids are enough to redo the captions, so a resize does not build the chart again.
    for (int slot = 0; slot < FirstOfLastGeneration; ++slot)
        ShowButton(buttons_[slot], HeldId(buttons_[slot]));
}

void TAncestorListDlg::resizeEvent(QResizeEvent* event)
{
    RelativeBrowser::resizeEvent(event);
    // An event can arrive before setupUi has created the widgets.
    if (!ui_ || ui_->Base == nullptr)
        return;
    // Every box but the last generation's follows the width; those stay at
    // the right edge.
    const int extra = width() - DesignWidth;
    // extra runs from 480 - 519 = -39 to 700 - 519 = 181. At the widest, a third-generation box is
    // 169 + 181 = 350 wide and ends at 145 + 350 = 495, just short of the last generation at 315 +
    // 181 = 496.
    ui_->Panel->resize(495 + extra, 390);
    for (QAbstractButton* button : buttons_) {
        if (button == nullptr)
            continue;
        const int slot = ChartIndexOf(button);
        const int generation = AncestorSlotGeneration(slot);
        const int designLeft = generation == 1   ? 24
                               : generation == 2 ? 64
                               : generation == 3 ? 145
                                                 : 315;
        const int designWidth = generation == 3 ? 169 : generation == 4 ? 168 : 170;
        if (generation == 4)
            button->move(designLeft + extra, button->y());
        else
            button->resize(designWidth + extra, button->height());
    }
    ui_->Base->resize(170 + extra, ui_->Base->height());
    ui_->CancelBtn->move(428 + extra, ui_->CancelBtn->y());
    FitCaptions();
}

void TAncestorListDlg::AncestorButtonClick(QAbstractButton* button)
{
    const int index = ChartIndexOf(button);
    const bool shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    // Shift does nothing special on the base, whose index is -1: it is already the root, so the
    // click goes on and chooses it.
    if (shift && index >= 0 && index < AncestorChartSlots) {
        Reroot(button);
        return;
    }
    ChosenPerson = nullptr;
    if (index < -1 || index >= AncestorChartSlots)
        return;
    const RecordId personId = HeldId(button);
    if (personId == 0)
        return;
    Choose(personId);
}

void TAncestorListDlg::Reroot(QAbstractButton* button)
{
    const RecordId personId = HeldId(button);
    // The record is looked up again because the button holds only an id, and a base without a
    // record would leave an empty chart.
    if (personId == 0 || db_.Store().People.Find(personId) == nullptr)
        return;
    BasePerson = personId;
    BuildChart();
}

void TAncestorListDlg::PromotetobaseClick()
{
    if (popupButton_ == nullptr)
        return;
    const int index = ChartIndexOf(popupButton_);
    // The base has the menu too, but its index of -1 makes the command do nothing there.
    if (index >= 0 && index < AncestorChartSlots)
        Reroot(popupButton_);
}

void TAncestorListDlg::BrowseModeCheckBoxClick()
{
    SwitchMode(ui_->BrowseModeCheckBox, "MSG_ANCMODECHNG");
}

void TAncestorListDlg::CancelBtnClick()
{
    reject();
}

bool TAncestorListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Panel && event->type() == QEvent::Paint) {
        PaintPanel();
        // Returning true keeps the panel from handling the paint event itself, which is why
        // PaintPanel fills the background first.
        return true;
    }
    return RelativeBrowser::eventFilter(watched, event);
}

// The brackets joining each child to its two parents, and the mark of a
// last-generation ancestor whose own parents are known.
void TAncestorListDlg::PaintPanel()
{
    QPainter painter(ui_->Panel);
    painter.fillRect(ui_->Panel->rect(), ui_->Panel->palette().color(QPalette::Window));
    painter.setPen(QPen(Qt::black, 1));
    struct Bracket
    {
        int X, X2, Y1, Y2;
    };
    // Design units within the panel (the links' box starts 15 below its top).
    static constexpr Bracket brackets[] = {
        {15, 30, 84, 276},    {55, 65, 36, 132},    {55, 65, 228, 324},   {135, 145, 11, 59},
        {135, 145, 107, 155}, {135, 145, 203, 251}, {135, 145, 299, 347},
    };
    // The first bracket, {15, 30, 84, 276}, has its arms at y 99 and 291. The x values hold at
    // every width, because resizeEvent stretches the base and first three generations without
    // moving their left edges.
    for (const Bracket& b : brackets) {
        const int top = b.Y1 + 15;
        const int bottom = b.Y2 + 15;
        painter.drawLine(b.X, top, b.X, bottom);
        painter.drawLine(b.X, top, b.X2, top);
        painter.drawLine(b.X, bottom, b.X2, bottom);
    }
    for (int slot = FirstOfLastGeneration; slot < AncestorChartSlots; ++slot) {
        if (!chart_.Slots[slot].MoreAncestors || HeldId(buttons_[slot]) == 0)
            continue;
        const QAbstractButton* button = buttons_[slot];
        // Measured from the button's current place, so the small triangle moves with the last
        // generation when the window is widened.
        const int x = button->geometry().right() + 2;
        const int y = button->y() + 8;
        const QPoint corner[] = {{x, y}, {x + 4, y + 2}, {x, y + 4}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(corner, 3);
    }
}

} // namespace kestrin
