/*
 * Edits the rich text and date of one note in a private copy. Showing the window loads Edited into
 * Working and its markup into the text control; OK turns the control's content back into markup,
 * compares, and either writes the stored note or marks the database modified. Hiding the window
 * empties the control.
 */
#include "dialogs/ui/note_edit_dlg.h"

#include "dialogs/editor_rules.h"
#include "dialogs/ui/rich_text_editor.h"
#include "richtext/ui/rich_edit.h"

#include "model/command_result.h"
#include "model/ui/window_made.h"
#include "ui_note_edit_dlg.h"

namespace kestrin {

namespace {

constexpr int NoteEditHelpTopic = 3004;
constexpr int NoteEditDefaultWidth = 545;
constexpr int NoteEditDefaultHeight = 375;
constexpr int NoteEditMinWidth = 500;
constexpr int NoteEditMinHeight = 200;
constexpr int NoteEditMaxWidth = 800;

} // namespace

TNoteEditDlg::TNoteEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, "EditNoteForm", NoteEditHelpTopic, true, parent),
      ui_(std::make_unique<Ui::TNoteEditDlg>())
{
    ui_->setupUi(this);
    Ui::TNoteEditDlg& f = *ui_;
    // Needs the text control and tool bar layout that setupUi has made.
    tools_ =
        new RichTextEditor(database.Services(), *this, *f.NoteDetailRichEdit, *f.ToolBarLayout);
    setMinimumSize(Scaled(NoteEditMinWidth), Scaled(NoteEditMinHeight));
    setMaximumWidth(Scaled(NoteEditMaxWidth));
    resize(Scaled(NoteEditDefaultWidth), Scaled(NoteEditDefaultHeight));
    connect(f.OkButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(Data(), [this] { OkButtonClick(); }); });
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.DateEditSpeedButton, &QPushButton::clicked, this,
            &TNoteEditDlg::DateEditSpeedButtonClick);
    HookKeys(*f.NoteDetailRichEdit);
    KeepHeight();
    ReadSettings();
    WindowMade(*this);
}

TNoteEditDlg::~TNoteEditDlg()
{
    WriteSettings();
}

void TNoteEditDlg::showEvent(QShowEvent* event)
{
    Working = Edited;
    ShowWorkingCopy();
    RecordEditor::showEvent(event);
    ui_->NoteDetailRichEdit->setFocus();
    tools_->EnableTextTools(true);
}

void TNoteEditDlg::hideEvent(QHideEvent* event)
{
    // Safe for the text because OkButtonClick reads the control before accept hides the window,
    // and the next show loads it again.
    ui_->NoteDetailRichEdit->clear();
    tools_->CloseTools();
    RecordEditor::hideEvent(event);
}

void TNoteEditDlg::ShowWorkingCopy()
{
    Ui::TNoteEditDlg& f = *ui_;
    LoadMarkupIntoRichEdit(f.NoteDetailRichEdit, Working.Detail);
    ShowDateText(*f.DateEdit, Working.Date, false);
    f.NoteGroupBox->setTitle(IdCaption(Working.ID));
}

void TNoteEditDlg::DateEditSpeedButtonClick()
{
    EditSingleDate(Working.Date);
    ShowDateText(*ui_->DateEdit, Working.Date, false);
}

bool TNoteEditDlg::IsChanged() const
{
    // Sees a date change at once, but typed text only after OkButtonClick has put it into Working.
    return NoteIsChanged(Working, Edited);
}

void TNoteEditDlg::OkButtonClick()
{
    Working.Detail = RichEditToMarkup(ui_->NoteDetailRichEdit);
    if (IsChanged()) {
        // A new note has no stored record; the caller inserts it.
        if (Stored == nullptr) {
            MarkModified();
        } else {
            // The whole note is replaced, and the scope ends before the window closes.
            EditScope scope(Data());
            scope.Edit(*Stored) = Working;
        }
    }
    Edited = Working;
    accept();
}

} // namespace kestrin
