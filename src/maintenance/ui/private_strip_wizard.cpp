/*
 * Gathers strip choices over the pages of a dialog and runs the strip with them on the open
 * database. The choices live in two places: the form's own buttons and boxes, and stripFactTypes_,
 * a set of fact codes that mirrors the ticks of the fact list. Options() joins the two into the
 * StripOptions that both the strip and the settings file take. Settings are read at construction
 * and whenever the dialog is rejected, and written before a strip and at destruction. The Strip
 * button only accepts the dialog; StripPrivateData() is a separate call for the code that shows
 * it.
 */
#include "maintenance/ui/private_strip_wizard.h"

#include "model/code_tables.h"
#include "model/fact_types.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_private_strip_wizard.h"

#include <QKeyEvent>

namespace kestrin {

namespace {

constexpr int PrivateStripHelpTopic = 5003;

const char* const IntroRtf =
    "This strips facts, evidence, attachments, etc. from people marked as private and from "
    "families in which they are a partner.\\line {\\cf1\\b There is no \"undo\".}";

} // namespace

TPrivateStripWizard::TPrivateStripWizard(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::PrivateStripWizard>())
{
    ui_->setupUi(this);
    Ui::PrivateStripWizard& f = *ui_;
    f.StripFacts_CLB->setWrapping(true);
    f.RTFLabelIntro->ShowRtf(IntroRtf);
    connect(f.BackBtn, &QPushButton::clicked, this, &TPrivateStripWizard::BackBtnClick);
    connect(f.NextBtn, &QPushButton::clicked, this, &TPrivateStripWizard::NextBtnClick);
    connect(f.StripBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.CancelBtn, &QPushButton::clicked, this, &TPrivateStripWizard::CancelBtnClick);
    connect(f.RB_StripAll, &QRadioButton::toggled, this, &TPrivateStripWizard::RB_StripSelectClick);
    connect(f.Birth_SB, &QToolButton::clicked, this,
            [this] { AddFactTypes(PrivacyBirthFactTypes); });
    connect(f.Death_SB, &QToolButton::clicked, this,
            [this] { AddFactTypes(PrivacyDeathFactTypes); });
    connect(f.ID_SB, &QToolButton::clicked, this, [this] { AddFactTypes(PrivacyIdFactTypes); });
    connect(f.Clear_SB, &QToolButton::clicked, this, &TPrivateStripWizard::Clear_SBClick);
    // StripFacts_CLBClickCheck: the ticks and the set move together.
    connect(f.StripFacts_CLB, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // FillFactList adds the rows in code order, so the row number is the fact code.
        const int32_t code = ui_->StripFacts_CLB->row(item);
        if (item->checkState() == Qt::Checked)
            stripFactTypes_.insert(code);
        else
            stripFactTypes_.erase(code);
    });
    // Hooks is looked up at the click, not now: it is a public member that can only be filled once
    // the constructor has returned.
    connect(f.BackupButton, &QPushButton::clicked, this, [this] {
        if (Hooks.Backup)
            Hooks.Backup();
    });
    connect(f.ManageButton, &QPushButton::clicked, this, [this] {
        if (Hooks.ManageLiving)
            Hooks.ManageLiving();
    });
    // The order counts: LoadStripSettings sets ticks on existing rows, so FillFactList has to add
    // them first.
    ResetStripState();
    FillFactList();
    LoadStripSettings();
    WindowMade(*this);
}

TPrivateStripWizard::~TPrivateStripWizard()
{
    // Options() reads the controls and calls Hooks.SurnameCase when set, so the database and
    // whatever that hook refers to must outlive the wizard.
    SaveStripSettings(); // failures at exit are ignored
}

void TPrivateStripWizard::ResetStripState()
{
    // Qualified because the plain name would find this member function, which takes no argument.
    kestrin::ResetStripState(state_);
}

void TPrivateStripWizard::FillFactList()
{
    QListWidget* list = ui_->StripFacts_CLB;
    // Without the blocker, unticking each new row would reach the itemChanged handler and erase
    // its code from stripFactTypes_, so a refill after a language change would lose the choices.
    const QSignalBlocker quiet(list);
    list->clear();
    const CodeTable& facts = PersonalFacts();
    // No code is skipped and the list must stay unsorted, or rows and codes would part.
    for (int32_t code = 0; code < facts.Size(); ++code) {
        auto* item = new QListWidgetItem(QString::fromStdString(facts.Label(code)), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TPrivateStripWizard::ShowFactSelection()
{
    QListWidget* list = ui_->StripFacts_CLB;
    const QSignalBlocker quiet(list);
    // Unticks as well as ticks. A code with no row shows nowhere but stays in the set, and so in
    // Options().
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(stripFactTypes_.contains(row) ? Qt::Checked : Qt::Unchecked);
}

StripOptions TPrivateStripWizard::Options() const
{
    const Ui::PrivateStripWizard& f = *ui_;
    StripOptions options;
    options.StripAll = f.RB_StripAll->isChecked();
    // Filled in even while StripAll is on and the list is greyed, so the choices still reach the
    // settings.
    options.FactTypes = stripFactTypes_;
    options.Attachments = f.CB_Attach->isChecked();
    options.Unions = f.CB_Marriage->isChecked();
    options.WithholdNames = f.NameStripCheckBox->isChecked();
    options.SurnameCase = Hooks.SurnameCase ? Hooks.SurnameCase() : 0;
    options.Exceptions = database_.Display().Exceptions;
    options.KeepUnusedEvidence = f.KeepUnusedCheckBox->isChecked();
    return options;
}

void TPrivateStripWizard::LoadStripSettings()
{
    const StripOptions options = kestrin::LoadStripSettings(OpenSettingsFile());
    Ui::PrivateStripWizard& f = *ui_;
    // An exclusive radio group ignores the unchecking of its checked button, so for a false
    // StripAll it is the second call that makes the switch.
    f.RB_StripAll->setChecked(options.StripAll);
    f.RB_StripSome->setChecked(!options.StripAll);
    f.NameStripCheckBox->setChecked(options.WithholdNames);
    f.CB_Attach->setChecked(options.Attachments);
    f.CB_Marriage->setChecked(options.Unions);
    f.KeepUnusedCheckBox->setChecked(options.KeepUnusedEvidence);
    stripFactTypes_ = options.FactTypes;
    ShowFactSelection();
    // Called outright, since toggled does not fire when the radio button already had the loaded
    // state.
    RB_StripSelectClick();
}

void TPrivateStripWizard::SaveStripSettings() const
{
    IniFile file = OpenSettingsFile();
    kestrin::SaveStripSettings(file, Options());
    UpdateSettingsFile(file);
}

StripResult TPrivateStripWizard::StripPrivateData()
{
    // The choices are kept first: memory that runs out for them then
    // leaves the data as it was, and none runs out for them after the strip.
    SaveStripSettings();
    StripResult result;
    {
        // The inner block ends the edit scope first and the wait cursor after it, both before the
        // result is returned.
        WaitCursorGuard wait(database_.Services().Cursor());
        EditScope scope(database_);
        result = kestrin::StripPrivateData(scope, Options(), state_);
    }
    return result;
}

void TPrivateStripWizard::UpdateWizardButtons()
{
    const bool first = ui_->Notebook1->currentIndex() == 0;
    ui_->BackBtn->setEnabled(!first);
    ui_->NextBtn->setEnabled(first);
    ui_->StripBtn->setEnabled(!first);
}

void TPrivateStripWizard::BackBtnClick()
{
    ui_->Notebook1->setCurrentIndex(std::max(0, ui_->Notebook1->currentIndex() - 1));
    UpdateWizardButtons();
}

void TPrivateStripWizard::NextBtnClick()
{
    // Clamped to the last page: with two pages, page 0 gives min(1, 1) = 1 and page 1 gives min(1,
    // 2) = 1.
    ui_->Notebook1->setCurrentIndex(
        std::min(ui_->Notebook1->count() - 1, ui_->Notebook1->currentIndex() + 1));
    UpdateWizardButtons();
}

void TPrivateStripWizard::RB_StripSelectClick()
{
    Ui::PrivateStripWizard& f = *ui_;
    const bool some = f.RB_StripSome->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(f.OptionsGroupBox), static_cast<QWidget*>(f.StripFacts_CLB),
          static_cast<QWidget*>(f.Birth_SB), static_cast<QWidget*>(f.Death_SB),
          static_cast<QWidget*>(f.ID_SB), static_cast<QWidget*>(f.Clear_SB),
          static_cast<QWidget*>(f.CB_Attach), static_cast<QWidget*>(f.CB_Marriage)})
        control->setEnabled(some);
}

void TPrivateStripWizard::AddFactTypes(const std::set<int32_t>& codes)
{
    // Adds to what is already ticked. The set changes first and the ticks are then drawn from it.
    stripFactTypes_.insert(codes.begin(), codes.end());
    ShowFactSelection();
}

void TPrivateStripWizard::Clear_SBClick()
{
    stripFactTypes_.clear();
    ShowFactSelection();
}

void TPrivateStripWizard::CancelBtnClick()
{
    reject();
}

void TPrivateStripWizard::reject()
{
    // Brings back the choices last saved. The destructor writes whatever the controls hold, so
    // without this reload cancelled changes would still end up in the settings.
    LoadStripSettings();
    QDialog::reject();
}

void TPrivateStripWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ui::PrivateStripWizard& f = *ui_;
    // The flag starts out true, so the first show refills the list too; the ticks come back from
    // stripFactTypes_.
    if (languageChanged_) {
        FillFactList();
        ShowFactSelection();
        languageChanged_ = false;
    }
    // Enter on a freshly opened wizard must cancel, not strip, so Strip gives up both default
    // roles and Cancel takes the default and the focus.
    f.StripBtn->setDefault(false);
    f.StripBtn->setAutoDefault(false);
    f.CancelBtn->setDefault(true);
    f.CancelBtn->setFocus();
    f.Notebook1->setCurrentIndex(0);
    UpdateWizardButtons();
    RB_StripSelectClick();
    f.NameStripCheckBox->setToolTip(QString::fromStdString(GetMsgStr("HINT_STRIPNAMES")));
}

void TPrivateStripWizard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(PrivateStripHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
