/*
 * Runs a dialog that starts on a page for choosing two people and moves to a result page telling
 * what their family group would be. The person ids are the shared state: the browse and clear
 * buttons change them, and each press of Next passes them with the store to
 * DecideFamilyWizardNext, which names the page and supplies its text. The notebook's current page
 * in turn decides which of Back, Next and Finish are enabled, so UpdateButtons has to follow each
 * change of page. The database is only read here.
 */
#include "dialogs/ui/family_wizard_dlg.h"

#include "dialogs/family_wizard.h"
#include "model/access.h"
#include "model/display_names.h"
#include "model/file_utils.h"
#include "model/ui/window_made.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "richtext/ui/rtf_pane.h"
#include "richtext/ui/rtf_reader.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "ui_family_wizard_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kestrin {

namespace {

constexpr int FamilyWizardHelpTopic = 3022;
// The person picker's mode for choosing a partner.
constexpr int ChoosePartnerMode = 2;

// The default case takes every code outside the three named ones, so an unexpected value still
// gets a readable brown.
QColor BirthSexFontColour(int birthSex)
{
    switch (birthSex) {
    case BirthSexCode::Male:
        return QColor(0, 0, 255);
    case BirthSexCode::Female:
        return QColor(255, 0, 0);
    case BirthSexCode::Intersex:
        return QColor(0, 176, 0);
    default:
        return QColor(153, 102, 0);
    }
}

void SetIcon(QLabel* label, const QIcon& icon)
{
    // An icon may yield a picture smaller than the 32 by 32 asked for, so the label takes the size
    // of what came back. With no picture at all the label keeps the size from the form.
    const QPixmap picture = icon.pixmap(32, 32);
    label->setPixmap(picture);
    if (!picture.isNull())
        label->setFixedSize(picture.size());
}

// The fixed texts of the two pages without Finish: a sentence, an empty line
// and a bold line.
std::string FixedPageRtf(std::string_view first, std::string_view bold)
{
    // Both texts go through TextToRtf before they are joined, so that only the markup added here
    // acts as RTF. For "A" and "B" the body is A\line \line {\b B}, and the braces keep the bold
    // from running past the second text.
    return FamilyWizardRtf(TextToRtf(first) + "\\line \\line {\\b " + TextToRtf(bold) + "}");
}

} // namespace

// FormCreate runs in here and sets both ids to 0, so a caller who wants people preset must assign
// them after construction and before the show.
TFamilyWizardDlg::TFamilyWizardDlg(const Database& database, QWidget* parent)
    : QDialog(parent), database(database), ui(std::make_unique<Ui::TFamilyWizardDlg>())
{
    ui->setupUi(this);
    connect(ui->SelectionClear1Btn, &QPushButton::clicked, this,
            &TFamilyWizardDlg::SelectionClear1BtnClick);
    connect(ui->SelectionClear2Btn, &QPushButton::clicked, this,
            &TFamilyWizardDlg::SelectionClear2BtnClick);
    connect(ui->SelectionBrowse1Btn, &QPushButton::clicked, this,
            &TFamilyWizardDlg::SelectionBrowse1BtnClick);
    connect(ui->SelectionBrowse2Btn, &QPushButton::clicked, this,
            &TFamilyWizardDlg::SelectionBrowse2BtnClick);
    connect(ui->BackBtn, &QPushButton::clicked, this, &TFamilyWizardDlg::BackBtnClick);
    connect(ui->NextBtn, &QPushButton::clicked, this, &TFamilyWizardDlg::NextBtnClick);
    connect(ui->FinishBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel leaves the ids as last chosen, so a caller must go by the dialog's result and not by
    // the ids alone.
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (RtfPane* pane :
         {ui->SelectionRTFLabel, ui->AllOkRTFLabel, ui->OnePartnerRTFLabel, ui->DuplicateRTFLabel,
          ui->BadDateRTFLabel, ui->NobodyRTFLabel, ui->PartnersSameRTFLabel}) {
        // The panes serve as labels: they stay out of the tab order, and their unfilled viewports
        // let the dialog's background show through.
        pane->setFocusPolicy(Qt::NoFocus);
        pane->viewport()->setAutoFillBackground(false);
    }
    FormCreate();
    WindowMade(*this);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TFamilyWizardDlg::~TFamilyWizardDlg() = default;

void TFamilyWizardDlg::FormCreate()
{
    FirstPersonID = 0;
    SecondPersonID = 0;
    const QStyle* style = this->style();
    const QIcon warning = style->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon error = style->standardIcon(QStyle::SP_MessageBoxCritical);
    for (QLabel* image : {ui->OnePartnerImage, ui->DuplicateImage, ui->BadDateImage})
        SetIcon(image, warning);
    for (QLabel* image : {ui->NobodyImage, ui->PartnersSameImage})
        SetIcon(image, error);
    SetIcon(ui->AllOkImage, style->standardIcon(QStyle::SP_DialogApplyButton));
    // The pages' texts are longer than the original's small fixed window
    // allowed for in some fonts.
    setFixedSize(sizeHint().expandedTo(QSize(440, 300)));
}

void TFamilyWizardDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Each show begins at the selection page but keeps the ids, so people preset by the caller or left
// from an earlier show appear in the fields. The texts of the nobody and same-person pages never
// vary and are loaded here; the other result pages get theirs in NextBtnClick.
void TFamilyWizardDlg::FormShow()
{
    ShowPage(SelectionPage);
    ShowRtf(ui->SelectionRTFLabel, FamilyWizardRtf(GetMsgStr("RTF_SELECTION")));
    ShowRtf(ui->NobodyRTFLabel,
            FixedPageRtf("You have not selected any partners for the family group.",
                         "At least one person must be chosen."));
    ShowRtf(ui->PartnersSameRTFLabel,
            FixedPageRtf("You have chosen the same person for both partners.",
                         "The partners must be different people."));
    // Comes after ShowPage, whose page it reads, and before setFocus, because a disabled button
    // cannot take the focus.
    UpdateButtons();
    ShowPersonInEdit(ui->SelectionPerson1Edit, FirstPersonID);
    ShowPersonInEdit(ui->SelectionPerson2Edit, SecondPersonID);
    ui->NextBtn->setFocus();
}

int TFamilyWizardDlg::PageIndex() const
{
    return ui->Notebook->currentIndex();
}

void TFamilyWizardDlg::ShowPage(int page)
{
    ui->Notebook->setCurrentIndex(page);
}

void TFamilyWizardDlg::ShowRtf(RtfPane* pane, const std::string& rtf)
{
    ReadRtfIntoDocument(rtf, *pane->document());
}

void TFamilyWizardDlg::ShowPersonInEdit(QLineEdit* edit, RecordId personId)
{
    const RecordStore& store = database.Store();
    // The record is needed only for the colour. When the id has no record, code 0 is used for it.
    const GenPerson* person = FindPersonById(store.People, personId);
    edit->setText(personId == 0 ? QString()
                                : QString::fromStdString(
                                      GetPersonName(&store.Names, personId, database.Display())));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, BirthSexFontColour(person ? person->BirthSex : 0));
    edit->setPalette(palette);
}

// A ChoosePerson set by the caller replaces the built-in picker entirely. Otherwise one picker is
// created on first use as a child of the wizard, found again by findChild later, and destroyed
// with the wizard.
RecordId TFamilyWizardDlg::PickPartner()
{
    if (ChoosePerson)
        return ChoosePerson();
    auto* picker = findChild<TPickListOfPeopleDlg*>();
    if (picker == nullptr)
        picker = new TPickListOfPeopleDlg(database, this);
    picker->Mode = ChoosePartnerMode;
    if (picker->exec() != QDialog::Accepted || picker->Selection.empty())
        return 0;
    return picker->Selection.begin()->first;
}

void TFamilyWizardDlg::Browse(RecordId& place, QLineEdit* edit)
{
    // 0 means that the picker was cancelled or nothing was selected, and the person chosen before
    // then stays. Emptying a field is left to the clear buttons.
    const RecordId chosen = PickPartner();
    if (chosen == 0)
        return;
    place = chosen;
    ShowPersonInEdit(edit, place);
}

void TFamilyWizardDlg::SelectionBrowse1BtnClick()
{
    Browse(FirstPersonID, ui->SelectionPerson1Edit);
}

void TFamilyWizardDlg::SelectionBrowse2BtnClick()
{
    Browse(SecondPersonID, ui->SelectionPerson2Edit);
}

void TFamilyWizardDlg::SelectionClear1BtnClick()
{
    FirstPersonID = 0;
    ShowPersonInEdit(ui->SelectionPerson1Edit, 0);
}

void TFamilyWizardDlg::SelectionClear2BtnClick()
{
    SecondPersonID = 0;
    ShowPersonInEdit(ui->SelectionPerson2Edit, 0);
}

// Goes straight to the selection page from whichever result page is showing. The ids and the
// fields were not touched by Next, so nothing has to be filled again.
void TFamilyWizardDlg::BackBtnClick()
{
    ShowPage(SelectionPage);
    UpdateButtons();
}

void TFamilyWizardDlg::NextBtnClick()
{
    // Decided afresh at each press, since the user may have gone back and changed a partner.
    const FamilyWizardNext next =
        DecideFamilyWizardNext(database.Store(), FirstPersonID, SecondPersonID);
    RtfPane* pane = nullptr;
    switch (next.Page) {
    case AllOkayPage:
        pane = ui->AllOkRTFLabel;
        break;
    case OnePartnerPage:
        pane = ui->OnePartnerRTFLabel;
        break;
    case DuplicateFamilyPage:
        pane = ui->DuplicateRTFLabel;
        break;
    case BadDatePage:
        pane = ui->BadDateRTFLabel;
        break;
    // The remaining pages have fixed text loaded by FormShow, so pane stays null and next.Rtf is
    // not used.
    default:
        break;
    }
    if (pane != nullptr)
        ShowRtf(pane, next.Rtf);
    ShowPage(next.Page);
    UpdateButtons();
}

void TFamilyWizardDlg::UpdateButtons()
{
    const FamilyWizardButtons buttons = FamilyWizardButtonsFor(PageIndex());
    ui->BackBtn->setEnabled(buttons.Back);
    ui->NextBtn->setEnabled(buttons.Next);
    ui->FinishBtn->setEnabled(buttons.Finish);
}

void TFamilyWizardDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // A help topic of 0 means none is set yet, and the wizard's own topic is then stored for
        // this and later presses. F1 ends here, while other keys go on to QDialog, which handles
        // Escape and Enter.
        if (helpContext == 0)
            helpContext = FamilyWizardHelpTopic;
        ShowContextHelp(helpContext, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
