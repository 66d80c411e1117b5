/*
 * Collects the criteria for a search for duplicates; the controls are the only store of the
 * values, and Options copies them out on request. Each of the birth and death rows has a tick box
 * that tints its panel and enables the rest of the row through UpdateRow. The two day fields share
 * one menu of preset tolerances, which acts on the field that has the focus.
 */
#include "reports/framework/ui/duplicates_dlg.h"

#include "model/database.h"
#include "model/file_utils.h"
#include "model/ui/window_made.h"
#include "reports/framework/ui/digit_only_filter.h"
#include "text/text_tables.h"
#include "ui_duplicates_dlg.h"

#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

namespace kestrin {

namespace {

constexpr int DuplicatesHelpTopic = 3029;
const QColor TickedRowColour(211, 231, 211);

// The untinted colour comes from the style's standard palette, because the panel's own palette may
// still hold the ticked colour from an earlier call.
void Tint(QFrame* panel, bool ticked)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window,
                     ticked ? TickedRowColour
                            : panel->style()->standardPalette().color(QPalette::Window));
    panel->setPalette(palette);
}

// Hints keep their line breaks; "<br>" hints show as rich text.
QString HintText(std::string_view key, bool msg)
{
    const std::string text = msg ? GetMsgStr(key) : GetGeneralStr(key);
    return QString::fromStdString(text);
}

} // namespace

TDuplicatesDlg::TDuplicatesDlg(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDuplicatesDlg>()), services_(database.Services())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // These states are set before the signals are connected, so the handlers do not run for them;
    // the calls at the end of the constructor bring the rows into line.
    ui->CBMatchGiven->setChecked(true);
    ui->BirthCheckBox->setChecked(true);
    ui->BirthSpinEdit->setValue(3650);
    ui->DeathSpinEdit->setValue(0);
    ui->RBSndSurname->setChecked(true);
    ui->RBParentSurname->setChecked(true);
    Tint(ui->NamesPanel, true);
    for (QWidget* edit :
         {static_cast<QWidget*>(ui->BirthSpinEdit), static_cast<QWidget*>(ui->DeathSpinEdit),
          static_cast<QWidget*>(ui->LimitIDEdit)})
        DigitOnlyFilter::Install(edit);

    presetMenu_ = new QMenu(this);
    for (const DuplicatePreset& preset : DuplicatePresets) {
        const int days = preset.Days;
        // The caption is passed with its length because a string view need not end in a null
        // character. The lambda holds its own copy of the days, as the loop variable is gone when
        // the action is triggered.
        presetMenu_->addAction(
            QString::fromUtf8(preset.Caption.data(), static_cast<int>(preset.Caption.size())), this,
            [this, days] { PresetItemClick(days); });
    }
    for (QSpinBox* spin : {ui->BirthSpinEdit, ui->DeathSpinEdit}) {
        // Qt sends this signal only under the CustomContextMenu policy, so the form has to give
        // both spin boxes that policy.
        connect(spin, &QWidget::customContextMenuRequested, this, [this, spin](const QPoint& at) {
            // The menu does not know which box opened it. Moving the focus there first is what
            // lets PresetItemClick pick the right one.
            spin->setFocus();
            presetMenu_->popup(spin->mapToGlobal(at));
        });
    }
    connect(ui->BirthCheckBox, &QCheckBox::toggled, this, &TDuplicatesDlg::BirthCheckBoxClick);
    connect(ui->DeathCheckBox, &QCheckBox::toggled, this, &TDuplicatesDlg::DeathCheckBoxClick);
    connect(ui->CBMatchGiven, &QCheckBox::toggled, this, &TDuplicatesDlg::CBMatchGivenClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    UpdateRow(ui->BirthPanel, true);
    UpdateRow(ui->DeathPanel, false);
    CBMatchGivenClick();
    WindowMade(*this);
}

TDuplicatesDlg::~TDuplicatesDlg() = default;

DuplicateMatchOptions TDuplicatesDlg::Options() const
{
    DuplicateMatchOptions options;
    // Sound-alike is what remains when neither of the other two buttons is checked.
    options.SurnameMatch = ui->RBExactSurname->isChecked() ? DuplicateMatchOptions::Exact
                           : ui->RBSimSurname->isChecked() ? DuplicateMatchOptions::Similar
                                                           : DuplicateMatchOptions::SoundAlike;
    options.MatchGiven = ui->CBMatchGiven->isChecked();
    options.InitialsGiven = ui->CBInitialsGiven->isChecked();
    options.BlankGiven = ui->CBBlankGiven->isChecked();
    options.GivenLevel = ui->GMTrackBar->value();
    options.MatchBirth = ui->BirthCheckBox->isChecked();
    // The days are filled in whether or not the birth row is ticked, so a reader has to look at
    // MatchBirth first; the death row works the same way.
    options.BirthDays = ClampDuplicateTolerance(ui->BirthSpinEdit->value());
    options.BlankBirth = ui->CBBlankBirth->isChecked();
    options.MatchDeath = ui->DeathCheckBox->isChecked();
    options.DeathDays = ClampDuplicateTolerance(ui->DeathSpinEdit->value());
    options.BlankDeath = ui->CBBlankDeath->isChecked();
    options.UserId = ui->CBUserID->isChecked();
    options.LimitId = ui->CBLimitID->isChecked();
    options.LimitIdText = ui->LimitIDEdit->text().toStdString();
    options.ParentMatch = ui->RBParentPID->isChecked() ? DuplicateMatchOptions::ParentPid
                                                       : DuplicateMatchOptions::ParentSurname;
    return options;
}

void TDuplicatesDlg::FormShow()
{
    const QString spinHint = HintText("HINT_SPINEDITS", true);
    ui->BirthSpinEdit->setToolTip(spinHint);
    ui->DeathSpinEdit->setToolTip(spinHint);
    ui->CBLimitID->setToolTip(HintText("HINT_UPPERIDS", true));
    QString levels = HintText("HTM_GIVENMATCH", true);
    // Rich text treats a line break as a space, so each one is turned into a tag: two levels on
    // two lines become one string with "<br>" between them.
    levels.replace('\n', QStringLiteral("<br>"));
    ui->GMTrackBar->setToolTip(levels);
    ui->GMScale->setToolTip(levels);
    UpdateRow(ui->BirthPanel, ui->BirthCheckBox->isChecked());
    UpdateRow(ui->DeathPanel, ui->DeathCheckBox->isChecked());
}

void TDuplicatesDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TDuplicatesDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(DuplicatesHelpTopic, services_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDuplicatesDlg::UpdateRow(QFrame* panel, bool ticked)
{
    Tint(panel, ticked);
    for (QWidget* control : panel->findChildren<QWidget*>()) {
        // Controls whose object name ends in "CheckBox" stay enabled, so that an unticked row can
        // be ticked again. The tick box of a new row needs a name with that ending, or unticking
        // would lock the row. The search goes through all levels of children, including the parts
        // inside a spin box.
        if (!control->objectName().endsWith(QLatin1String("CheckBox")))
            control->setEnabled(ticked);
    }
}

void TDuplicatesDlg::BirthCheckBoxClick()
{
    UpdateRow(ui->BirthPanel, ui->BirthCheckBox->isChecked());
}

void TDuplicatesDlg::DeathCheckBoxClick()
{
    UpdateRow(ui->DeathPanel, ui->DeathCheckBox->isChecked());
}

void TDuplicatesDlg::CBMatchGivenClick()
{
    const bool on = ui->CBMatchGiven->isChecked();
    // Disabling does not clear the ticks, so they are back in use when matching is switched on
    // again, and Options reports them in the meantime.
    ui->CBInitialsGiven->setEnabled(on);
    ui->CBBlankGiven->setEnabled(on);
}

void TDuplicatesDlg::PresetItemClick(int days)
{
    QWidget* focused = focusWidget();
    // The focus may be on the spin box or on the edit field inside it, so both are tested. When
    // neither box has the focus, the preset changes nothing.
    if (focused == ui->BirthSpinEdit || ui->BirthSpinEdit->isAncestorOf(focused))
        ui->BirthSpinEdit->setValue(days);
    else if (focused == ui->DeathSpinEdit || ui->DeathSpinEdit->isAncestorOf(focused))
        ui->DeathSpinEdit->setValue(days);
}

} // namespace kestrin
