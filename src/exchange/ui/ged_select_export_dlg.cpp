/*
 * Turns the state of a form's buttons, check boxes and spin boxes, plus the people held by a
 * picker the caller supplies, into one GedcomSelectionOptions value. The constructor connects the
 * signals and sets the fixed texts and ranges; each show then refreshes the enabled controls and
 * the count. The picked people stay in the picker until Export copies their ids, so the caller
 * sets Picker before the show and reads Selection after the dialog was accepted.
 */
#include "exchange/ui/ged_select_export_dlg.h"

#include "model/file_utils.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "text/formatter.h"
#include "ui_ged_select_export_dlg.h"

#include <QKeyEvent>

namespace kestrin {

namespace {

constexpr int SelectExportHelpTopic = 5001;
// The people picker's mode for choosing the people of an export.
constexpr int PickForExportMode = 12;

} // namespace

TGEDSelectExportDlg::TGEDSelectExportDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database), ui(std::make_unique<Ui::TGEDSelectExportDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->RB_PersonAndFamily, &QRadioButton::toggled, this,
            &TGEDSelectExportDlg::RB_PersonAndFamilyClick);
    connect(ui->RB_PersonOnly, &QRadioButton::toggled, this,
            &TGEDSelectExportDlg::RB_PersonOnlyClick);
    connect(ui->SelectButton, &QPushButton::clicked, this, &TGEDSelectExportDlg::SelectButtonClick);
    connect(ui->ExportBtn, &QPushButton::clicked, this, &TGEDSelectExportDlg::ExportBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    WindowMade(*this);
}

TGEDSelectExportDlg::~TGEDSelectExportDlg() = default;

void TGEDSelectExportDlg::FormCreate()
{
    ui->LabelTip->setText(
        tr("1 generation = parent, child\n2 generations = grandparent, grandchild, etc."));
    QPalette grey = ui->LabelTip->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    ui->LabelTip->setPalette(grey);
    // The spin boxes enforce the limits, so Options returns 0 to 10 generations in each direction
    // and does no check of its own.
    ui->SpinEdit_Ancestors->setRange(0, 10);
    ui->SpinEdit_Descendants->setRange(0, 10);
}

void TGEDSelectExportDlg::showEvent(QShowEvent* event)
{
    // Runs at each show, not once in the constructor, because Picker is set after construction and
    // its selection can change between shows.
    FormShow();
    QDialog::showEvent(event);
}

void TGEDSelectExportDlg::FormShow()
{
    RB_PersonOnlyClick();
    // The count the picker holds now, which is what Export sends.
    ShowCount();
}

void TGEDSelectExportDlg::ShowCount()
{
    // No picker counts as zero people, in line with the empty list Options returns then.
    ui->NumSelectedLabel->setText(
        ToQString(FormatStr(TextTable::Msg, "MSG_NUMSELECT",
                            Picker != nullptr ? static_cast<int>(Picker->Selection.size()) : 0)));
}

void TGEDSelectExportDlg::RB_PersonAndFamilyClick()
{
    // Both buttons share one routine that reads RB_PersonOnly itself, so the order in which the
    // two toggled signals arrive does not matter.
    RB_PersonOnlyClick();
}

void TGEDSelectExportDlg::RB_PersonOnlyClick()
{
    // Disabling keeps the controls' values, and Options copies them whichever button is checked.
    const bool on = ui->RB_PersonOnly->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(ui->ExtrasGroupBox), static_cast<QWidget*>(ui->CB_WithAncestors),
          static_cast<QWidget*>(ui->CB_WithDescendants),
          static_cast<QWidget*>(ui->SpinEdit_Ancestors),
          static_cast<QWidget*>(ui->SpinEdit_Descendants), static_cast<QWidget*>(ui->LabelAnc),
          static_cast<QWidget*>(ui->LabelDesc)})
        control->setEnabled(on);
}

void TGEDSelectExportDlg::SelectButtonClick()
{
    if (Picker == nullptr)
        return;
    // Earlier picks are dropped first, so the new selection is whatever the picker holds when exec
    // returns.
    Picker->Selection.clear();
    Picker->Mode = PickForExportMode;
    Picker->exec();
    ShowCount();
}

GedcomSelectionOptions TGEDSelectExportDlg::Options() const
{
    GedcomSelectionOptions options;
    options.PersonAndFamily = ui->RB_PersonAndFamily->isChecked();
    options.WithAncestors = ui->CB_WithAncestors->isChecked();
    options.AncestorGenerations = ui->SpinEdit_Ancestors->value();
    options.WithDescendants = ui->CB_WithDescendants->isChecked();
    options.DescendantGenerations = ui->SpinEdit_Descendants->value();
    options.WithEvidence = ui->CB_WithEvidence->isChecked();
    if (Picker != nullptr) {
        for (const auto& [id, person] : Picker->Selection)
            options.SelectedPeople.push_back(id);
    }
    return options;
}

void TGEDSelectExportDlg::ExportBtnClick()
{
    // Has to come before accept, which hands control back to the caller. Cancel goes straight to
    // reject and leaves Selection as it was.
    Selection = Options();
    accept();
}

void TGEDSelectExportDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // Zero means no topic yet: the first F1 stores the dialog's own, and later presses reuse
        // it.
        if (helpContext == 0)
            helpContext = SelectExportHelpTopic;
        ShowContextHelp(helpContext, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
