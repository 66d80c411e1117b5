/*
 * Edits a source through a working copy. Showing the window copies Edited into Working and from
 * there into the controls. The date and repository buttons change Working at once, while the text
 * fields are read back only on OK. OK then compares Working with Edited, updates the store if a
 * stored source has changed, and copies Working to Edited. Cancel leaves Edited and the store as
 * they were.
 */
#include "dialogs/ui/source_edit_dlg.h"
#include "model/command_result.h"
#include "model/ui/qt_text.h"

#include "dialogs/editor_rules.h"
#include "dialogs/ui/rich_text_editor.h"
#include "model/ui/held_id.h"
#include "richtext/ui/rich_edit.h"

#include "model/ui/window_made.h"
#include "ui_source_edit_dlg.h"

#include <QFocusEvent>
#include <QTimer>

namespace kestrin {

namespace {

constexpr int SourceEditHelpTopic = 3005;
constexpr int SourceEditDefaultWidth = 550;
constexpr int SourceEditDefaultHeight = 320;
constexpr int SourceEditMinWidth = 510;
constexpr int SourceEditMinHeight = 220;
constexpr int SourceEditMaxWidth = 800;

} // namespace

TSourceEditDlg::TSourceEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, "EditSrceForm", SourceEditHelpTopic, true, parent),
      ui_(std::make_unique<Ui::TSourceEditDlg>())
{
    ui_->setupUi(this);
    Ui::TSourceEditDlg& f = *ui_;
    tools_ =
        new RichTextEditor(database.Services(), *this, *f.SourceDetailRichEdit, *f.ToolBarLayout);
    // The link button works on whichever field has the focus, not just the large text. The toolbar
    // buttons take no focus, so a click on one does not alter the answer.
    tools_->LinkTarget = [this] { return focusWidget(); };
    f.LocationEdit->setToolTip(tr("Location within the source (eg page or record number).\n"
                                  "Also \"identifiers\" such as publisher, ISBN, etc."));
    setMinimumSize(Scaled(SourceEditMinWidth), Scaled(SourceEditMinHeight));
    setMaximumWidth(Scaled(SourceEditMaxWidth));
    resize(Scaled(SourceEditDefaultWidth), Scaled(SourceEditDefaultHeight));
    connect(f.OkBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(Data(), [this] { OkBtnClick(); }); });
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.DateEditSpeedButton, &QPushButton::clicked, this,
            &TSourceEditDlg::DateEditSpeedButtonClick);
    connect(f.HolderSpeedButton, &QPushButton::clicked, this,
            &TSourceEditDlg::HolderSpeedButtonClick);
    // Only the single-line fields are filtered here; RichTextEditor filters the large text itself.
    for (QLineEdit* field : {f.TitleEdit, f.LocationEdit, f.AuthorEdit}) {
        HookKeys(*field);
        field->installEventFilter(this);
    }
    HookKeys(*f.SourceDetailRichEdit);
    KeepHeight();
    ReadSettings();
    WindowMade(*this);
}

TSourceEditDlg::~TSourceEditDlg()
{
    // The controls still exist at this point, since members are destroyed after the destructor's
    // body.
    WriteSettings();
}

void TSourceEditDlg::showEvent(QShowEvent* event)
{
    // Starting again from Edited drops whatever a cancelled session left in Working.
    Working = Edited;
    ShowWorkingCopy();
    RecordEditor::showEvent(event);
    ui_->TitleEdit->setFocus();
    tools_->EnableLinkOnly();
    // Once the window has taken the focus, which would select the whole
    // title: the caret goes to its start with nothing selected.
    QTimer::singleShot(0, this, [this] {
        ui_->TitleEdit->setCursorPosition(0);
        ui_->TitleEdit->deselect();
    });
}

// Accepting the dialog hides it and so empties the text, which is why OkBtnClick reads the text
// before it calls accept.
void TSourceEditDlg::hideEvent(QHideEvent* event)
{
    ui_->SourceDetailRichEdit->clear();
    tools_->CloseTools();
    RecordEditor::hideEvent(event);
}

// Entering a single-line field leaves only the link button on, and leaving it turns that off too.
// When the focus moves on to the large text, this FocusOut comes first and the FocusIn there
// enables all the text tools again.
bool TSourceEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    const Ui::TSourceEditDlg& f = *ui_;
    if (watched == f.TitleEdit || watched == f.LocationEdit || watched == f.AuthorEdit) {
        if (event->type() == QEvent::FocusIn) {
            tools_->EnableLinkOnly();
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != ::Qt::ActiveWindowFocusReason && reason != ::Qt::PopupFocusReason)
                tools_->EnableTextTools(false);
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

void TSourceEditDlg::ShowWorkingCopy()
{
    Ui::TSourceEditDlg& f = *ui_;
    LoadMarkupIntoRichEdit(f.SourceDetailRichEdit, Working.Detail);
    ShowDateText(*f.DateEdit, Working.Date, false);
    f.SourceGroupBox->setTitle(IdCaption(Working.ID));
    f.TitleEdit->setText(ToQString(Working.SourceTitle));
    f.LocationEdit->setText(ToQString(Working.SourceLocation));
    f.AuthorEdit->setText(ToQString(Working.SourceAuthor));
    ShowHolder();
}

void TSourceEditDlg::ShowHolder()
{
    // ID 0 means no repository. An ID without a record, say 7 when the store has no repository 7,
    // also looks unlinked, but stays in Working and on the button.
    const bool linked =
        Working.HolderID != 0 && Data().Store().Repositories.Find(Working.HolderID) != nullptr;
    ShowEvidenceLook(*ui_->HolderSpeedButton, linked);
    SetHeldId(ui_->HolderSpeedButton, Working.HolderID); // for the hover tip
}

void TSourceEditDlg::DateEditSpeedButtonClick()
{
    EditSingleDate(Working.Date);
    ShowDateText(*ui_->DateEdit, Working.Date, false);
}

void TSourceEditDlg::HolderSpeedButtonClick()
{
    PickRepository(Working.HolderID);
    ShowHolder();
}

// Typed text counts only after OkBtnClick has copied it into Working; before that, only date and
// repository changes show up here.
bool TSourceEditDlg::IsChanged() const
{
    return SourceIsChanged(Working, Edited);
}

void TSourceEditDlg::OkBtnClick()
{
    Ui::TSourceEditDlg& f = *ui_;
    Working.SourceTitle = FromQString(f.TitleEdit->text());
    Working.SourceLocation = FromQString(f.LocationEdit->text());
    Working.SourceAuthor = FromQString(f.AuthorEdit->text());
    Working.Detail = RichEditToMarkup(f.SourceDetailRichEdit);
    if (IsChanged()) {
        // A new source has no record to update, so the data is just marked as modified and the
        // caller inserts it.
        if (Stored == nullptr) {
            MarkModified();
        } else {
            EditScope scope(Data());
            // Stored is a pointer to const, so the writable record is looked up by ID within the
            // edit scope. If it is no longer there, no update is made.
            if (GenSource* target = scope.Store().Sources.Find(Stored->ID))
                scope.Store().UpdateRecord(*target, Working);
        }
    }
    // Must follow the comparison, as IsChanged would find no difference afterwards, and come
    // before accept, so that the caller finds the result.
    Edited = Working;
    accept();
}

} // namespace kestrin
