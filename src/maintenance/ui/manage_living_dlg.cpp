/*
 * Carries out one of three bulk actions on the people of a database: making the living private,
 * clearing privacy or tagging the dead. The row chosen in the action list sets the tip and the
 * enabled controls, and later decides which path ExecuteChoice takes. Clearing asks once and then
 * edits directly. The other two classify the people by the limits and boxes, hand the marks to the
 * people picker and change only those it returns. The progress window and the picker come through
 * Hooks, which the owner fills in after construction.
 */
#include "maintenance/ui/manage_living_dlg.h"

#include "model/clock.h"
#include "model/command_result.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "ui_manage_living_dlg.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kestrin {

namespace {

constexpr int ManageLivingHelpTopic = 5006;
constexpr int ItemHeight = 25;

// The action list: rows 25 pixels high, each text 2 pixels from the left
// and centred in its row.
class ActionDelegate final : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A font line of 15 pixels gives 23, so the row stays at 25; a line of 20 pixels raises it to
    // 28.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Never lower than a line of the font with a little room.
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(ItemHeight, option.fontMetrics.height() + 8)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        // The painter is shared by the rows of the list, so the pen set for this one is put back
        // afterwards.
        painter->save();
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TManageLivingDlg::TManageLivingDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::ManageLivingDlg>())
{
    ui_->setupUi(this);
    Ui::ManageLivingDlg& f = *ui_;
    // The order has to match the Action enum, because row numbers are compared with its values
    // directly.
    f.ManageChoice->addItems({QStringLiteral("Privatise \"Living\""),
                              QStringLiteral("Clear all privacy"),
                              QStringLiteral("Tag \"deceased\"")});
    // The view does not take ownership of a delegate, so the list is made its parent. It is set
    // before the minimum height is worked out below, as the row height measured there comes from
    // its sizeHint.
    f.ManageChoice->setItemDelegate(new ActionDelegate(f.ManageChoice));
    // The window is never smaller than its controls need.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    // The three actions are always in sight.
    f.ManageChoice->setMinimumHeight(f.ManageChoice->count() * f.ManageChoice->sizeHintForRow(0) +
                                     2 * f.ManageChoice->frameWidth());
    // A spin box cuts a value to its current range, so the ranges go in before the start values.
    // With Qt's usual range of 0 to 99, a value of 110 set first would end as 99.
    f.BirthSpinEdit->setRange(LivingLimits::BirthMin, LivingLimits::BirthMax);
    f.UnionSpinEdit->setRange(LivingLimits::UnionMin, LivingLimits::UnionMax);
    f.DescSpinEdit->setRange(LivingLimits::DescMin, LivingLimits::DescMax);
    const LivingLimits start;
    f.BirthSpinEdit->setValue(start.BirthYears);
    f.UnionSpinEdit->setValue(start.UnionYears);
    f.DescSpinEdit->setValue(start.DescGenerations);
    f.HonorDeadCheckBox->setToolTip(QStringLiteral(
        "People with a user-defined fact of \"Dead\"\nor \"Deceased\" will be presumed dead"));
    f.HonorLiveCheckBox->setToolTip(QStringLiteral(
        "People with a user-defined fact of \"Alive\"\nor \"Living\" will be presumed alive"));
    f.KeepPrivCheckBox->setToolTip(
        QStringLiteral("Do not clear privacy of people\nalready marked as \"private\""));
    f.BirthLabel->setToolTip(
        QStringLiteral("Years after the person's\nbirth (or a partner's birth)"));
    f.UnionLabel->setToolTip(QStringLiteral("Years after the person's\nmarriage (or divorce)"));
    connect(f.ManageChoice, &QListWidget::currentRowChanged, this,
            &TManageLivingDlg::ActionOptionClick);
    connect(f.ExecuteBtn, &QPushButton::clicked, this, &TManageLivingDlg::ExecuteBtnClick);
    // Done closes with OK, as Esc does.
    connect(f.DoneBtn, &QPushButton::clicked, this, &QDialog::accept);
    WindowMade(*this);
}

TManageLivingDlg::~TManageLivingDlg() = default;

// Read from the controls at the moment of the call, so a run uses what the boxes show then.
LivingLimits TManageLivingDlg::Limits() const
{
    LivingLimits limits;
    limits.BirthYears = ui_->BirthSpinEdit->value();
    limits.UnionYears = ui_->UnionSpinEdit->value();
    limits.DescGenerations = ui_->DescSpinEdit->value();
    return limits;
}

LivingOptions TManageLivingDlg::Options() const
{
    LivingOptions options;
    options.HonorDead = ui_->HonorDeadCheckBox->isChecked();
    options.HonorLive = ui_->HonorLiveCheckBox->isChecked();
    options.KeepPrivate = ui_->KeepPrivCheckBox->isChecked();
    return options;
}

void TManageLivingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui_->ManageChoice->setCurrentRow(PrivatiseLiving);
    // setCurrentRow signals only a change of row. When the first action is already current the
    // handler would not run, so it is called directly.
    ActionOptionClick();
}

void TManageLivingDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(ManageLivingHelpTopic, database_.Services());
        return;
    }
    // QDialog would answer Esc with reject; here it has to end with the same result as Done.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TManageLivingDlg::EnablePanelControls(QWidget* panel, bool enabled)
{
    // The search goes down through nested widgets too. The panel itself is left as it is.
    for (QWidget* control : panel->findChildren<QWidget*>())
        control->setEnabled(enabled);
}

void TManageLivingDlg::ActionOptionClick()
{
    const int action = ui_->ManageChoice->currentRow();
    const char* tip = "MSG_SETPRIV";
    // The starting values are those for privatising, which also serve when no row is current.
    // Clearing privacy turns both panels off; tagging the dead leaves the limits on and turns only
    // the options off.
    bool living = true;
    bool options = true;
    if (action == ClearPrivacy) {
        tip = "MSG_CLRPRIV";
        living = false;
        options = false;
    } else if (action == TagDead) {
        tip = "MSG_TAGDEAD";
        options = false;
    }
    EnablePanelControls(ui_->LivingPanel, living);
    EnablePanelControls(ui_->OptionsPanel, options);
    ui_->TipMemo->setPlainText(Q(Trim(GetMsgStr(tip))));
}

void TManageLivingDlg::ExecuteBtnClick()
{
    // The whole choice runs inside the guard, classification and picker included. Its result can
    // be dropped because nothing follows.
    RunCatchingOutOfMemory(database_, [this] { ExecuteChoice(); });
}

void TManageLivingDlg::ExecuteChoice()
{
    switch (ui_->ManageChoice->currentRow()) {
    case ClearPrivacy:
        ClearAllPrivacyAction();
        return;
    case TagDead:
        ClassifyAndApply(LivingMode::TagDeceased);
        return;
    // Covers the first row and also -1 for no current row, in step with the state
    // ActionOptionClick shows then.
    default:
        ClassifyAndApply(LivingMode::Privatise);
        return;
    }
}

void TManageLivingDlg::ClearAllPrivacyAction()
{
    // Any answer but Yes leaves before an edit is begun.
    if (database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_CLRPRIV") + "?", MkConfirm) !=
        MrYes)
        return;
    {
        EditScope scope(database_);
        ClearAllPrivacy(scope);
    }
    // With no people there was nothing to clear and the database stays unmodified. Otherwise it
    // counts as modified even if nobody was private.
    if (!database_.Store().People.empty())
        database_.SetModified(true);
}

void TManageLivingDlg::ClassifyAndApply(LivingMode mode)
{
    const bool privatise = mode == LivingMode::Privatise;
    MessageSink& messages = database_.Services().Messages();
    LivingClassification result;
    {
        // The inner block ends the wait cursor before a message or the picker appears.
        WaitCursorGuard wait(database_.Services().Cursor());
        // Stands in when no progress window was lent. It is declared outside the choice because
        // progress may refer to it until the classification ends.
        NullProgress quiet;
        Progress& progress = Hooks.ProgressWindow ? Hooks.ProgressWindow() : quiet;
        result = ClassifyPeople(database_.Store(), mode, Limits(), Options(), progress,
                                database_.Time());
    }
    // People not yet visited would count as living: after an abort nothing
    // is offered.
    if (!result.Complete) {
        messages.ShowMessageBox(GetMsgStr("MSG_LIVINGSTOPPED"), MkInformation);
        return;
    }
    // Without a picker nobody can confirm the list, so nothing is changed.
    if (!Hooks.ChoosePeople)
        return;
    // Two outcomes are kept apart: no value means the picker was cancelled and ends silently,
    // while an empty list was confirmed and gets a message. The marks are moved out, so
    // result.Marks must not be read after this.
    const std::optional<std::vector<RecordId>> chosen =
        Hooks.ChoosePeople(privatise ? 11 : 15, std::move(result.Marks));
    if (!chosen)
        return;
    if (chosen->empty()) {
        messages.ShowMessageBox(GetMsgStr(privatise ? "MSG_NONEPRIV" : "MSG_NONEDEAD"),
                                MkInformation);
        return;
    }
    ApplyLivingChoice(database_, mode, *chosen);
}

} // namespace kestrin
