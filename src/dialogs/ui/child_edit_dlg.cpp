/*
 * Edits one parent-child link through a pointer the caller sets before showing. Showing the dialog
 * copies the link's note and source ids into members and keeps a snapshot of the link; the pickers
 * work on those members, so Cancel leaves the link as it was. OK writes relations and ids into the
 * link, then compares it with the snapshot to decide whether the database counts as modified. The
 * relation lists are filled lazily, on the first show after LanguageChanged is set.
 */
#include "dialogs/ui/child_edit_dlg.h"

#include "dialogs/child_order_logic.h"
#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/ui/font_text_measurer.h"
#include "pickers/pick_list_of_people_logic.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "ui_child_edit_dlg.h"

namespace kestrin {

namespace {

constexpr int ChildEditHelpTopic = 3006;

void SetLabelColour(QLabel& label, const RgbColour& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(colour.Red, colour.Green, colour.Blue));
    label.setPalette(palette);
}

} // namespace

TChildEditDlg::TChildEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, "EditChildForm", ChildEditHelpTopic, false, parent),
      ui_(std::make_unique<Ui::ChildEditDlg>())
{
    ui_->setupUi(this);
    Ui::ChildEditDlg& f = *ui_;
    connect(f.Relation1ComboBox, &QComboBox::activated, this,
            &TChildEditDlg::Relation1ComboBoxSelect);
    connect(f.Relation2ComboBox, &QComboBox::activated, this,
            &TChildEditDlg::Relation2ComboBoxSelect);
    connect(f.ChildNoteSpeedButton, &QPushButton::clicked, this,
            &TChildEditDlg::ChildNoteSpeedButtonClick);
    connect(f.ChildSourceSpeedButton, &QPushButton::clicked, this,
            &TChildEditDlg::ChildSourceSpeedButtonClick);
    connect(f.OKBtn, &QPushButton::clicked, this, &TChildEditDlg::OKBtnClick);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    // Fixed only after adjustSize() has fitted the window to its contents.
    setFixedSize(size());
    // Makes the first show fill the relation lists, which are still empty here.
    LanguageChanged = true;
    ReadSettings();
    WindowMade(*this);
}

TChildEditDlg::~TChildEditDlg()
{
    WriteSettings();
}

void TChildEditDlg::showEvent(QShowEvent* event)
{
    Ui::ChildEditDlg& f = *ui_;
    if (LanguageChanged) {
        FillCodeList(*f.Relation1ComboBox, Relations());
        FillCodeList(*f.Relation2ComboBox, Relations());
        // Each relation is read whole in any language and font (the
        // window's fixed size grows for them as it is shown).
        for (QComboBox* relation : {f.Relation1ComboBox, f.Relation2ComboBox}) {
            relation->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // (a character more: text is measured in fractions of a pixel)
            relation->setMinimumWidth(relation->sizeHint().width() +
                                      relation->fontMetrics().averageCharWidth());
        }
        LanguageChanged = false;
    }
    f.Relation1ComboBox->setToolTip(
        ToQString(Relations().Hint(f.Relation1ComboBox->currentIndex())));
    f.Relation2ComboBox->setToolTip(
        ToQString(Relations().Hint(f.Relation2ComboBox->currentIndex())));
    // The base class gets the event even when Edited is null, so the window still appears, just
    // without a link's data.
    RecordEditor::showEvent(event);
    if (Edited == nullptr)
        return;
    const GenChild& link = *Edited;
    ShowPerson(*f.ChildNameLabel, link.PersonID, false);
    ShowPerson(*f.Parent1NameLabel, link.Parent1Relation.ParentID, true);
    ShowPerson(*f.Parent2NameLabel, link.Parent2Relation.ParentID, true);
    const RecordStore& store = Data().Store();
    // A relation can be chosen only for a parent found in the store; with an unknown parent the
    // box stays disabled but still shows the link's type.
    f.Relation1ComboBox->setEnabled(FindPersonById(store.People, link.Parent1Relation.ParentID) !=
                                    nullptr);
    f.Relation2ComboBox->setEnabled(FindPersonById(store.People, link.Parent2Relation.ParentID) !=
                                    nullptr);
    SelectCode(*f.Relation1ComboBox, Relations(), link.Parent1Relation.Type);
    SelectCode(*f.Relation2ComboBox, Relations(), link.Parent2Relation.Type);
    NoteID = link.NoteID;
    SourceID = link.SourceID;
    ShowEvidence();
    f.ChildGroupBox->setTitle(
        ToQString(GetGeneralStr("STR_PERSONID") + ":" + std::to_string(link.PersonID)));
    // Must be taken before OK writes into the link, since OKBtnClick compares against this copy.
    ShownLink = link;
    f.Relation1ComboBox->setFocus();
}

// Shows a person's name in the colour of the birth sex, shortened to the label's width, with the
// full name as tool tip. A person not in the store gives an empty label, or the "undefined" text
// when undefinedWhenMissing is set, as it is for the parents.
void TChildEditDlg::ShowPerson(QLabel& label, RecordId personId, bool undefinedWhenMissing)
{
    const RecordStore& store = Data().Store();
    const GenPerson* person = FindPersonById(store.People, personId);
    std::string name;
    if (person != nullptr)
        name = GetPersonName(&store.Names, personId, Data().Display());
    else if (undefinedWhenMissing)
        name = GetGeneralStr("STR_UNDEFINED");
    const FontTextMeasurer measurer(label.fontMetrics());
    // A label not yet laid out may be narrower than its minimum width, so the larger of the two
    // counts.
    const int width = std::max(label.width(), label.minimumWidth());
    label.setText(
        ToQString(measurer.TextWidth(name) > width ? FitTextToWidth(name, measurer, width) : name));
    label.setToolTip(ToQString(name));
    SetLabelColour(label, SexColour(person != nullptr ? person->BirthSex : -1));
}

void TChildEditDlg::ShowEvidence()
{
    // An id whose record is no longer in the store looks the same as having no note or source.
    const RecordStore& store = Data().Store();
    ShowEvidenceLook(*ui_->ChildNoteSpeedButton, NoteID != 0 && store.Notes.Contains(NoteID));
    ShowEvidenceLook(*ui_->ChildSourceSpeedButton,
                     SourceID != 0 && store.Sources.Contains(SourceID));
}

void TChildEditDlg::Relation1ComboBoxSelect(int index)
{
    ui_->Relation1ComboBox->setToolTip(ToQString(Relations().Hint(index)));
}

void TChildEditDlg::Relation2ComboBoxSelect(int index)
{
    ui_->Relation2ComboBox->setToolTip(ToQString(Relations().Hint(index)));
}

void TChildEditDlg::ChildNoteSpeedButtonClick()
{
    if (Edited == nullptr)
        return;
    // Works on the id held by the dialog and not on the link, which changes only on OK.
    PickNote(NoteID);
    ShowEvidence();
}

void TChildEditDlg::ChildSourceSpeedButtonClick()
{
    if (Edited == nullptr)
        return;
    PickSource(SourceID);
    ShowEvidence();
}

void TChildEditDlg::OKBtnClick()
{
    if (Edited != nullptr) {
        // The list index is stored as the relation type. A box without a selection reports -1,
        // which becomes 0, the first relation.
        WriteChildLink(Data(), *Edited, std::max(0, ui_->Relation1ComboBox->currentIndex()),
                       std::max(0, ui_->Relation2ComboBox->currentIndex()), NoteID, SourceID);
        // Compared after the write, so pressing OK without a real change does not mark the
        // database modified.
        if (ChildLinkIsChanged(*Edited, ShownLink))
            MarkModified();
    }
    accept();
}

} // namespace kestrin
