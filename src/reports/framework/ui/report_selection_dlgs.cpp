/*
 * Runs four option dialogs that gather what a report covers. Showing one calls its FormShow, the
 * radio buttons write codes into plain fields as they are clicked, and OK checks the choices and
 * accepts only if they pass. The fact and timeline dialogs start afresh at each showing, while the
 * digest and who/where/when dialogs keep their earlier choices and only empty the people
 * selection. That selection lives behind the hooks, not in the dialogs, so OK asks the hooks
 * whether anybody was picked.
 */
#include "reports/framework/ui/report_selection_dlgs.h"

#include "model/code_tables.h"
#include "model/database.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "ui_digest_option_dlg.h"
#include "ui_fact_choice_dlg.h"
#include "ui_time_line_dlg.h"
#include "ui_wh3_options_dlg.h"

#include <QKeyEvent>

namespace kestrin {

namespace {

// Both numbers go unchanged to the ShowPeoplePicker hook and must agree with the modes of the
// picker behind it.
constexpr int PeoplePickerSelectMode = 4;
constexpr int PeoplePickerBaseMode = 6;

QString Text(std::string_view key)
{
    return QString::fromStdString(GetMsgStr(key));
}

// F1 opens the dialog's help topic.
bool HelpKey(QKeyEvent* event, int topic, const Services& services)
{
    // False means the key was not used, and the caller must then pass it to QDialog, which handles
    // Escape and Enter.
    if (event->key() != Qt::Key_F1)
        return false;
    ShowContextHelp(topic, services);
    return true;
}

bool SelectionEmpty(const ReportPromptHooks& hooks)
{
    // A missing hook counts as an empty selection, so a report on selected people is refused
    // rather than run for nobody.
    return !hooks.PeopleSelectionEmpty || hooks.PeopleSelectionEmpty();
}

void ClearSelection(const ReportPromptHooks& hooks)
{
    if (hooks.ClearPeopleSelection)
        hooks.ClearPeopleSelection();
}

// Empties the selection before the picker opens and does not put it back on cancel. The picker's
// answer is ignored, because the OK handlers look at the selection itself.
void PickPeople(const ReportPromptHooks& hooks, int mode)
{
    ClearSelection(hooks);
    if (hooks.ShowPeoplePicker)
        hooks.ShowPeoplePicker(mode);
}

void Removal(QWidget* dialog)
{
    // Takes the context help button off the title bar. Changing window flags hides a visible
    // widget, so this belongs in the constructors, before the first showing.
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

} // namespace

bool PassOptionCheck(const std::optional<OptionCheckFailure>& failure, MessageSink& messages)
{
    if (!failure)
        return true;
    // The failure's Error flag picks the table its key is looked up in; the box is an error box
    // either way.
    messages.ShowMessageBox(failure->Error ? GetErrStr(failure->Key) : GetMsgStr(failure->Key),
                            MkError);
    return false;
}

// ---- TFactChoiceDlg ---------------------------------------------------------

TFactChoiceDlg::TFactChoiceDlg(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFactChoiceDlg>()), services_(database.Services())
{
    ui->setupUi(this);
    Removal(this);
    // clicked comes from the user and not from setChecked, so FormShow has to do the same refresh
    // itself. The order matters: FillFactList reads IsFamily and resets FactType, and
    // UpdatePlaceState then reads both.
    connect(ui->PersonalRadioButton, &QRadioButton::clicked, this, [this] {
        Choice.IsFamily = false;
        FillFactList();
        UpdatePlaceState();
    });
    connect(ui->FamilyRadioButton, &QRadioButton::clicked, this, [this] {
        Choice.IsFamily = true;
        FillFactList();
        UpdatePlaceState();
    });
    // activated is emitted only for a user's choice, so refilling the list does not run this. The
    // index can be stored as the fact code because FillFactList adds the entries in code order.
    connect(ui->FactComboBox, &QComboBox::activated, this, [this](int index) {
        Choice.FactType = index;
        const CodeTable& table = Choice.IsFamily ? FamilyFacts() : PersonalFacts();
        ui->FactComboBox->setToolTip(QString::fromStdString(table.Hint(index)));
        UpdatePlaceState();
    });
    connect(ui->OKBtn, &QPushButton::clicked, this, &TFactChoiceDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    WindowMade(*this);
}

TFactChoiceDlg::~TFactChoiceDlg() = default;

void TFactChoiceDlg::FormShow()
{
    setWindowTitle(Text("DLG_RPTFACT"));
    // Must come before the two calls at the end, which read Choice.
    Choice = SelectFact{};
    ui->PersonalRadioButton->setChecked(true);
    ui->PlaceEdit->clear();
    ui->AlphaRadioButton->setChecked(true);
    FillFactList();
    UpdatePlaceState();
}

void TFactChoiceDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFactChoiceDlg::keyPressEvent(QKeyEvent* event)
{
    if (!HelpKey(event, 3024, services_))
        QDialog::keyPressEvent(event);
}

void TFactChoiceDlg::FillFactList()
{
    ui->FactComboBox->clear();
    // -1 stands for no fact chosen, which OKBtnClick refuses. Changing between personal and family
    // facts thus always asks for a new choice, as the same code means another fact in the other
    // table.
    Choice.FactType = -1;
    ui->FactComboBox->setToolTip(Text("MSG_SELFACT"));
    const CodeTable& table = Choice.IsFamily ? FamilyFacts() : PersonalFacts();
    // Entries in code order, so that an entry's position is its code.
    for (int32_t code = 0; code < table.Size(); ++code)
        ui->FactComboBox->addItem(QString::fromStdString(table.Label(code)));
    // Adding the first item to an empty combo box selects it, so the selection is taken away again
    // to agree with FactType -1.
    ui->FactComboBox->setCurrentIndex(-1);
}

void TFactChoiceDlg::UpdatePlaceState()
{
    const FactPlaceState state = FactChoicePlaceState(Choice.IsFamily, Choice.FactType);
    ui->PlaceEdit->setEnabled(state.PlaceEnabled);
    // Emptied as well as disabled, because OKBtnClick reads the edit whether or not it is enabled.
    if (!state.PlaceEnabled)
        ui->PlaceEdit->clear();
    ui->PlaceGroup->setEnabled(state.PlaceEnabled);
    ui->PlaceTipLabel->setText(Text(state.TipKey));
    // Moves the choice to alphabetical order before the date button is disabled. A disabled button
    // can stay checked, and OKBtnClick would then still store order 2.
    if (!state.DateOrderEnabled && ui->DateRadioButton->isChecked())
        ui->AlphaRadioButton->setChecked(true);
    ui->DateRadioButton->setEnabled(state.DateOrderEnabled);
}

void TFactChoiceDlg::OKBtnClick()
{
    // Returns without accept, so the dialog stays open for a choice.
    if (Choice.FactType < 0) {
        services_.Messages().ShowMessageBox(GetMsgStr("MSG_FACTREQD"), MkError);
        return;
    }
    Choice.Place = ui->PlaceEdit->text().toStdString();
    // The order codes are 0 alphabetical, 1 numeric and 2 by date. With only NumericRadioButton
    // checked the first test fails, the second holds, and the result is 1.
    Choice.Order = ui->DateRadioButton->isChecked()      ? 2
                   : ui->NumericRadioButton->isChecked() ? 1
                                                         : 0;
    accept();
}

// ---- TTimeLineDlg -------------------------------------------------------------

TTimeLineDlg::TTimeLineDlg(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TTimeLineDlg>()), services_(database.Services())
{
    ui->setupUi(this);
    Removal(this);
    // The people codes are 0 for all, 1 for selected people and 2 for progeny; the order codes are
    // 0 birth, 1 death and 2 alphabetical.
    connect(ui->AllRadioButton, &QRadioButton::clicked, this, [this] { PeopleChoice(0); });
    connect(ui->SelectedRadioButton, &QRadioButton::clicked, this, [this] { PeopleChoice(1); });
    connect(ui->ProgenyRadioButton, &QRadioButton::clicked, this, [this] { PeopleChoice(2); });
    connect(ui->BirthRadioButton, &QRadioButton::clicked, this, [this] { Order = 0; });
    connect(ui->DeathRadioButton, &QRadioButton::clicked, this, [this] { Order = 1; });
    connect(ui->AlphaRadioButton, &QRadioButton::clicked, this, [this] { Order = 2; });
    connect(ui->SelectBtn, &QPushButton::clicked, this, &TTimeLineDlg::SelectBtnClick);
    connect(ui->StartCalendarBtn, &QPushButton::clicked, this, [this] { CalendarClick(true); });
    connect(ui->EndCalendarBtn, &QPushButton::clicked, this, [this] { CalendarClick(false); });
    connect(ui->OKBtn, &QPushButton::clicked, this, &TTimeLineDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui->AllRadioButton->setChecked(true);
    ui->BirthRadioButton->setChecked(true);
    // setChecked does not emit clicked, so the button states that depend on the choice are set by
    // hand.
    PeopleChoice(0);
    WindowMade(*this);
}

TTimeLineDlg::~TTimeLineDlg() = default;

// Keeps Who and the controls that depend on it in step. Progeny (2) disables the order group but
// leaves Order as it was, so Options still carries the last order chosen.
void TTimeLineDlg::PeopleChoice(int who)
{
    Who = who;
    ui->SelectBtn->setEnabled(who != 0);
    ui->SelectBtn->setToolTip(Text(who == 2 ? "CAP_PRGYTLREPORT" : "CAP_PERREPORT_1"));
    ui->OrderRadioGroup->setEnabled(who != 2);
}

// Clears everything, including the people selection, so the owner must read Options before showing
// the dialog again.
void TTimeLineDlg::FormShow()
{
    ui->AllRadioButton->setChecked(true);
    ui->BirthRadioButton->setChecked(true);
    Order = 0;
    PeopleChoice(0);
    ClearSelection(Hooks);
    ui->StartYearEdit->clear();
    ui->EndYearEdit->clear();
    ui->ColourCheckBox->setChecked(false);
    ui->LandscapeCheckBox->setChecked(false);
}

void TTimeLineDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TTimeLineDlg::keyPressEvent(QKeyEvent* event)
{
    if (!HelpKey(event, 3023, services_))
        QDialog::keyPressEvent(event);
}

void TTimeLineDlg::SelectBtnClick()
{
    if (Who != 0)
        PickPeople(Hooks, Who == 2 ? PeoplePickerBaseMode : PeoplePickerSelectMode);
}

void TTimeLineDlg::CalendarClick(bool start)
{
    // A missing calendar and a calendar closed without a choice both give 0, which leaves the
    // typed year as it is.
    const int year = Hooks.PickYear ? Hooks.PickYear() : 0;
    if (year != 0)
        (start ? ui->StartYearEdit : ui->EndYearEdit)->setText(QString::number(year));
}

// Combines the fields with the current state of the widgets. The years are passed on as typed,
// with no conversion here; OKBtnClick has this same value checked before it accepts.
TimelineOptions TTimeLineDlg::Options() const
{
    TimelineOptions options;
    options.Who = Who;
    options.Order = Order;
    options.StartYear = ui->StartYearEdit->text().toStdString();
    options.EndYear = ui->EndYearEdit->text().toStdString();
    options.ColourBySex = ui->ColourCheckBox->isChecked();
    options.Landscape = ui->LandscapeCheckBox->isChecked();
    return options;
}

void TTimeLineDlg::OKBtnClick()
{
    // On a failed check the message is shown and the dialog stays open with its entries intact.
    if (PassOptionCheck(CheckTimelineOptions(Options(), SelectionEmpty(Hooks)),
                        services_.Messages()))
        accept();
}

// ---- TDigestOptionDlg -------------------------------------------------------------

TDigestOptionDlg::TDigestOptionDlg(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDigestOptionDlg>()), services_(database.Services())
{
    ui->setupUi(this);
    Removal(this);
    // The starting state is set once here and not in FormShow, so the people and order choices
    // last from one showing to the next.
    ui->AllRadioButton->setChecked(true);
    ui->NumericRadioButton->setChecked(true);
    ui->SelectBtn->setEnabled(false);
    connect(ui->AllRadioButton, &QRadioButton::clicked, this, [this] {
        ui->SelectBtn->setEnabled(false);
        Who = 0;
    });
    // A click on this button empties the selection even when it was already checked, so people
    // picked earlier must be picked again.
    connect(ui->SelectedRadioButton, &QRadioButton::clicked, this, [this] {
        ui->SelectBtn->setEnabled(true);
        ClearSelection(Hooks);
        Who = 1;
    });
    connect(ui->NumericRadioButton, &QRadioButton::clicked, this, [this] { Order = 0; });
    connect(ui->AlphaRadioButton, &QRadioButton::clicked, this, [this] { Order = 1; });
    connect(ui->SelectBtn, &QPushButton::clicked, this,
            [this] { PickPeople(Hooks, PeoplePickerSelectMode); });
    connect(ui->OKBtn, &QPushButton::clicked, this, &TDigestOptionDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    WindowMade(*this);
}

TDigestOptionDlg::~TDigestOptionDlg() = default;

DigestOptions TDigestOptionDlg::Options() const
{
    // The values are matched by position and must follow the order of the fields in DigestOptions.
    return {Who, Order, ui->NonBdmCheckBox->isChecked()};
}

void TDigestOptionDlg::FormShow()
{
    // Who is left alone. If it is still 1 from the last showing, OK is refused until people are
    // picked again.
    ClearSelection(Hooks);
}

void TDigestOptionDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TDigestOptionDlg::keyPressEvent(QKeyEvent* event)
{
    if (!HelpKey(event, 3031, services_))
        QDialog::keyPressEvent(event);
}

void TDigestOptionDlg::OKBtnClick()
{
    if (Who == 1 && SelectionEmpty(Hooks)) {
        services_.Messages().ShowMessageBox(GetMsgStr("MSG_NOBODY_RPT"), MkError);
        return;
    }
    accept();
}

// ---- TWh3OptionsDlg -----------------------------------------------------------------

TWh3OptionsDlg::TWh3OptionsDlg(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TWh3OptionsDlg>()), services_(database.Services())
{
    ui->setupUi(this);
    Removal(this);
    // Matches the people choice to all until the user clicks; FormShow does not touch these two
    // controls later.
    ui->AllRadioButton->setChecked(true);
    ui->SelectBtn->setEnabled(false);
    connect(ui->AllRadioButton, &QRadioButton::clicked, this, [this] {
        ui->SelectBtn->setEnabled(false);
        Values.Who = 0;
    });
    connect(ui->SelectedRadioButton, &QRadioButton::clicked, this, [this] {
        ui->SelectBtn->setEnabled(true);
        ClearSelection(Hooks);
        Values.Who = 1;
    });
    connect(ui->SelectBtn, &QPushButton::clicked, this,
            [this] { PickPeople(Hooks, PeoplePickerSelectMode); });
    connect(ui->EditBtn, &QPushButton::clicked, this, &TWh3OptionsDlg::EditBtnClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TWh3OptionsDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    WindowMade(*this);
}

TWh3OptionsDlg::~TWh3OptionsDlg() = default;

void TWh3OptionsDlg::FormShow()
{
    // Only the first showing sets the empty date window and its "ignore dates" text. Later
    // showings keep the last edited date, even if the dialog was then cancelled.
    if (Values.FirstShow) {
        Values.EditedDate = GenDate{};
        Values.DateText = GetMsgStr("MSG_IGNORE_DATES");
        Values.FirstShow = false;
    }
    ShowDateText();
    ui->PlaceEdit->setText(QString::fromStdString(Trim(Values.Place)));
    ClearSelection(Hooks);
}

// Shortens the text to the width of the edit less 8 pixels, so an edit 200 wide gets text of at
// most 192. It starts from Values.DateText each time and never from the edit, so the full text is
// not lost, and the tool tip shows it whole.
void TWh3OptionsDlg::ShowDateText()
{
    const QString text = QString::fromStdString(Values.DateText);
    const QFontMetrics metrics(ui->DateEdit->font());
    ui->DateEdit->setText(metrics.elidedText(text, Qt::ElideRight, ui->DateEdit->width() - 8));
    ui->DateEdit->setToolTip(text);
}

void TWh3OptionsDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TWh3OptionsDlg::keyPressEvent(QKeyEvent* event)
{
    if (!HelpKey(event, 3033, services_))
        QDialog::keyPressEvent(event);
}

void TWh3OptionsDlg::EditBtnClick()
{
    if (!Hooks.EditDateWindow)
        return;
    // Takes the current window as its starting point. A cancelled edit returns nothing and leaves
    // both the date and its text unchanged.
    const auto edited = Hooks.EditDateWindow(Values.EditedDate);
    if (!edited)
        return;
    // The date and its text are replaced together, so that what is shown describes what is stored.
    Values.EditedDate = edited->first;
    Values.DateText = WhoWhereWhenDateText(edited->first, edited->second);
    ShowDateText();
}

void TWh3OptionsDlg::OKBtnClick()
{
    if (Values.Who == 1 && SelectionEmpty(Hooks)) {
        services_.Messages().ShowMessageBox(GetMsgStr("MSG_NOBODY_RPT"), MkError);
        return;
    }
    // Place and DateLimits are taken over only on OK. An edit followed by Cancel changes
    // EditedDate and DateText but leaves DateLimits at the last accepted window.
    Values.Place = Trim(ui->PlaceEdit->text().toStdString());
    Values.DateLimits = Values.EditedDate;
    accept();
}

} // namespace kestrin
