/*
 * Edits one attachment: its memo text and its evidence source, with names from the people picker
 * inserted into the memo. Showing the dialog copies Edited into Working, and the display is built
 * from Working. Typed text stays in the memo widget until OK reads it into Working, compares the
 * two records and copies Working back. OK is the only step here that assigns Edited, so the caller
 * sets it before showing the dialog and reads it after accept.
 */
#include "dialogs/ui/attach_edit_dlg.h"
#include "model/ui/qt_text.h"

#include "dialogs/attach_edit_logic.h"
#include "dialogs/record_editor_settings.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "pickers/ui/pick_list_of_people_dlg.h"

#include "model/ui/window_made.h"
#include "ui_attach_edit_dlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QShortcut>

namespace kestrin {

namespace {

constexpr int AttachEditHelpTopic = 3007;
// Sizes before Scaled is applied. The height has a play of only 4 units, so the dialog grows
// mainly in width.
constexpr int AttachEditMinWidth = 342;
constexpr int AttachEditMaxWidth = 600;
constexpr int AttachEditMinHeight = 256;
constexpr int AttachEditMaxHeight = 260;
// The names selection of the people picker: several people, "Select".
constexpr int NamesPickerMode = 13;
constexpr std::string_view SectionName = "EditAtchForm";

} // namespace

TAttachEditDlg::TAttachEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, SectionName, AttachEditHelpTopic, false, parent),
      ui_(std::make_unique<Ui::TAttachEditDlg>())
{
    ui_->setupUi(this);
    setMinimumWidth(Scaled(AttachEditMinWidth));
    setMaximumWidth(Scaled(AttachEditMaxWidth));
    setMinimumHeight(Scaled(AttachEditMinHeight));
    setMaximumHeight(Scaled(AttachEditMaxHeight));
    resize(Scaled(AttachEditMinWidth), Scaled(AttachEditMinHeight));

    QFont small = ui_->FilenameMemo->font();
    // 85 percent of the form's font: 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    ui_->FilenameMemo->setFont(small);

    Ui::TAttachEditDlg& f = *ui_;
    connect(f.AttachSourceSpeedButton, &QPushButton::clicked, this,
            &TAttachEditDlg::AttachSourceSpeedButtonClick);
    connect(f.PickPersonButton, &QToolButton::clicked, this,
            &TAttachEditDlg::PickPersonButtonClick);
    connect(f.OKBtn, &QPushButton::clicked, this, &TAttachEditDlg::OKBtnClick);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // An action's shortcut works only once the action belongs to a widget; the window context then
    // makes it work from any field of the dialog.
    addAction(f.EditSelectAll1);
    f.EditSelectAll1->setShortcutContext(::Qt::WindowShortcut);
    connect(f.EditSelectAll1, &QAction::triggered, this, &TAttachEditDlg::EditSelectAll1Execute);

    // Alt+P works wherever the focus is, whether or not the button is
    // enabled.
    auto* pickKey = new QShortcut(QKeySequence(::Qt::ALT | ::Qt::Key_P), this);
    connect(pickKey, &QShortcut::activated, this, &TAttachEditDlg::PickPersonButtonClick);

    // Also how the memo's focus enables the person button.
    HookKeys(*f.AttachEditMemo);
    LanguageChanged = false;
    ReadSettings();
    WindowMade(*this);
}

TAttachEditDlg::~TAttachEditDlg()
{
    // Written on destruction, so the settings are kept whether the dialog was accepted or
    // cancelled.
    WriteSettings();
}

void TAttachEditDlg::showEvent(QShowEvent* event)
{
    // The copy must come before ShowWorkingCopy, which reads Working alone. It also drops what an
    // earlier, cancelled showing left there.
    Working = Edited;
    changed_ = false;
    ShowWorkingCopy();
    RecordEditor::showEvent(event);
    ui_->AttachEditMemo->setFocus();
    // setFocus sends no FocusIn when the memo already has the focus, so the button is enabled here
    // directly.
    ui_->PickPersonButton->setEnabled(true);
}

void TAttachEditDlg::ShowWorkingCopy()
{
    // The memo shows line breaks; a stored CR LF pair is one break too.
    ui_->AttachEditMemo->setPlainText(ToQString(DetailFromMemo(Working.Detail)));
    FormResize();
    QStringList lines;
    for (const std::string& line : AttachFileLines(Working))
        lines.append(ToQString(line));
    ui_->FilenameMemo->setText(lines.join('\n'));
    ShowEvidence();
}

void TAttachEditDlg::resizeEvent(QResizeEvent* event)
{
    RecordEditor::resizeEvent(event);
    FormResize();
}

// A resize event can arrive before showEvent has filled Working, so ShowWorkingCopy calls this
// again to get the caption of the right owner.
void TAttachEditDlg::FormResize()
{
    ui_->AttachGroupBox->setTitle(
        OwnerCaption(Working.ReferenceID, IsFamily(), *ui_->AttachGroupBox));
    ui_->AttachEditMemo->viewport()->update();
}

void TAttachEditDlg::ShowEvidence()
{
    const RecordStore& store = Data().Store();
    // An id that is no longer in the store counts as no evidence, just like 0.
    ShowEvidenceLook(*ui_->AttachSourceSpeedButton,
                     Working.SourceID != 0 && store.Sources.Contains(Working.SourceID));
}

void TAttachEditDlg::AttachSourceSpeedButtonClick()
{
    PickSource(Working.SourceID);
    ShowEvidence();
}

void TAttachEditDlg::PickPersonButtonClick()
{
    TPickListOfPeopleDlg picker(Data(), this);
    picker.Mode = NamesPickerMode;
    // Cancelling, or choosing nobody, leaves the memo and its selection as they were.
    if (picker.exec() != MrOk || picker.Selection.empty())
        return;
    QPlainTextEdit& memo = *ui_->AttachEditMemo;
    QTextCursor caret = memo.textCursor();
    // A selection is not replaced: the names go in at its start.
    caret.setPosition(caret.selectionStart());
    const NAMEMULTIMAP& names = Data().Store().Names;
    for (const auto& [id, person] : picker.Selection) {
        // insertText moves the caret past the new text, so the names follow one another in the
        // order of the selection: Anna and Paul give "Anna Paul " with a space at the end.
        caret.insertText(ToQString(GetPersonName(&names, id, Data().Display()) + " "));
        memo.setTextCursor(caret);
        QApplication::processEvents();
    }
    memo.setFocus();
}

void TAttachEditDlg::EditSelectAll1Execute()
{
    // The two editor types are tried first and FilenameMemo is then matched by pointer. Without a
    // focused widget every test fails and nothing is selected.
    QWidget* focused = focusWidget();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(focused))
        memo->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->selectAll();
    else if (focused == ui_->FilenameMemo)
        ui_->FilenameMemo->setSelection(0, static_cast<int>(ui_->FilenameMemo->text().size()));
}

bool TAttachEditDlg::IsChanged() const
{
    // Text typed in the memo is not in Working until OKBtnClick stores it, so before that this
    // does not see it.
    return AttachIsChanged(Working, Edited);
}

void TAttachEditDlg::OKBtnClick()
{
    // The order matters: the memo goes into Working before the comparison, and Edited is
    // overwritten after it, or the two records would always be equal and MarkModified would never
    // run.
    Working.Detail = DetailFromMemo(FromQString(ui_->AttachEditMemo->toPlainText()));
    changed_ = IsChanged();
    if (changed_)
        MarkModified();
    Edited = Working;
    accept();
}

bool TAttachEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Focus events are only observed here; they still go on to the base class, whose answer
    // decides whether they are consumed.
    if (watched == ui_->AttachEditMemo) {
        if (event->type() == QEvent::FocusIn)
            ui_->PickPersonButton->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            ui_->PickPersonButton->setEnabled(false);
    }
    return RecordEditor::eventFilter(watched, event);
}

} // namespace kestrin
