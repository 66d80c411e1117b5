/*
 * Edits a private copy of a repository. At each show Working is filled from Edited and put into
 * the fields; TakeFields brings the typed text back when OK is pressed or a person is picked. OK
 * then compares Working with Edited, writes a changed stored record through an EditScope or marks
 * the database modified for a new one, and hands the result out in Edited. Cancel leaves Edited
 * and the store alone.
 */
#include "dialogs/ui/holder_edit_dlg.h"
#include "model/command_result.h"
#include "model/ui/qt_text.h"

#include "dialogs/editor_rules.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "pickers/ui/pick_list_of_people_dlg.h"

#include "model/ui/window_made.h"
#include "ui_holder_edit_dlg.h"

#include <QShortcut>
#include <QTimer>

namespace kestrin {

namespace {

constexpr int HolderEditHelpTopic = 2011;
// Sizes before Scaled is applied; the maximum limits the width alone.
constexpr int HolderEditDefaultWidth = 500;
constexpr int HolderEditDefaultHeight = 350;
constexpr int HolderEditMinWidth = 300;
constexpr int HolderEditMinHeight = 330;
constexpr int HolderEditMaxWidth = 800;

} // namespace

THolderEditDlg::THolderEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, "EditRepoForm", HolderEditHelpTopic, true, parent),
      ui_(std::make_unique<Ui::THolderEditDlg>())
{
    ui_->setupUi(this);
    Ui::THolderEditDlg& f = *ui_;
    setMinimumSize(Scaled(HolderEditMinWidth), Scaled(HolderEditMinHeight));
    setMaximumWidth(Scaled(HolderEditMaxWidth));
    resize(Scaled(HolderEditDefaultWidth), Scaled(HolderEditDefaultHeight));

    linkMenu_ = MakeLinkPopupMenu({f.EmailEdit, f.WebSiteEdit});

    auto* selectAll = new QAction(tr("Select &All"), this);
    selectAll->setShortcut(QKeySequence::SelectAll);
    // The shortcut works while the focus is in this window or one of its children.
    selectAll->setShortcutContext(::Qt::WidgetWithChildrenShortcut);
    connect(selectAll, &QAction::triggered, this, [this] {
        if (auto* line = qobject_cast<QLineEdit*>(focusWidget()))
            line->selectAll();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(focusWidget()))
            memo->selectAll();
    });
    addAction(selectAll);

    auto* pickKey = new QShortcut(QKeySequence(::Qt::ALT | ::Qt::Key_P), this);
    // The shortcut does not pass through the button, so a disabled button has to be checked for
    // here.
    connect(pickKey, &QShortcut::activated, this, [this] {
        if (ui_->PickPersonButton->isEnabled())
            PickPersonButtonClick();
    });

    connect(f.PickPersonButton, &QToolButton::clicked, this,
            &THolderEditDlg::PickPersonButtonClick);
    connect(f.OkButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(Data(), [this] { OkButtonClick(); }); });
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Finds the single-line fields by type, so it must come after setupUi. The memo is no
    // QLineEdit: it gets its key hook below and does not set Changed.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textEdited, this, &THolderEditDlg::EditGadgetChange);
        HookKeys(*edit);
    }
    HookKeys(*f.MemoEdit);

    KeepHeight();
    ReadSettings();
    WindowMade(*this);
}

THolderEditDlg::~THolderEditDlg()
{
    WriteSettings();
}

void THolderEditDlg::showEvent(QShowEvent* event)
{
    // Anything left in Working from an earlier show is dropped, so the caller must have filled
    // Edited before showing the window.
    Working = Edited;
    ShowWorkingCopy();
    Changed = false;
    RecordEditor::showEvent(event);
    ui_->NameEdit->setFocus();
    // Once the window has taken the focus, which would select the whole
    // name: the caret goes to its start with nothing selected.
    QTimer::singleShot(0, this, [this] {
        ui_->NameEdit->setCursorPosition(0);
        ui_->NameEdit->deselect();
    });
}

// The counterpart of TakeFields: a text member shown here but not taken there would lose what the
// user typed. The ID is shown in the title and never read back.
void THolderEditDlg::ShowWorkingCopy()
{
    Ui::THolderEditDlg& f = *ui_;
    f.NameEdit->setText(ToQString(Working.Name));
    f.AbbrevEdit->setText(ToQString(Working.Abbreviation));
    f.Addr1Edit->setText(ToQString(Working.AddressLine1));
    f.Addr2Edit->setText(ToQString(Working.AddressLine2));
    f.Addr3Edit->setText(ToQString(Working.AddressLine3));
    f.Addr4Edit->setText(ToQString(Working.AddressLine4));
    f.Addr5Edit->setText(ToQString(Working.AddressLine5));
    f.PhoneEdit->setText(ToQString(Working.Phone));
    f.EmailEdit->setText(ToQString(Working.Email));
    f.WebSiteEdit->setText(ToQString(Working.URL));
    f.MemoEdit->setPlainText(ToQString(Working.Detail));
    f.RepoGroupBox->setTitle(IdCaption(Working.ID));
}

void THolderEditDlg::TakeFields()
{
    Ui::THolderEditDlg& f = *ui_;
    Working.Name = FromQString(f.NameEdit->text());
    Working.Abbreviation = FromQString(f.AbbrevEdit->text());
    Working.AddressLine1 = FromQString(f.Addr1Edit->text());
    Working.AddressLine2 = FromQString(f.Addr2Edit->text());
    Working.AddressLine3 = FromQString(f.Addr3Edit->text());
    Working.AddressLine4 = FromQString(f.Addr4Edit->text());
    Working.AddressLine5 = FromQString(f.Addr5Edit->text());
    Working.Phone = FromQString(f.PhoneEdit->text());
    Working.Email = FromQString(f.EmailEdit->text());
    Working.URL = FromQString(f.WebSiteEdit->text());
    Working.Detail = FromQString(f.MemoEdit->toPlainText());
}

bool THolderEditDlg::IsChanged() const
{
    // Looks at Working, not at the fields, so typed text counts only after TakeFields.
    return HolderIsChanged(Working, Edited);
}

void THolderEditDlg::EditGadgetChange()
{
    // Connected to textEdited, which only the user's typing, pasting and
    // inserted autotext raise; filling a field from the program does not.
    Changed = true;
}

void THolderEditDlg::PickPersonButtonClick()
{
    TPickListOfPeopleDlg picker(Data(), this);
    picker.Mode = 0;
    if (picker.exec() != MrOk || picker.Selection.empty())
        return;
    // Everything typed so far stays; only the name becomes the person's
    // (the first chosen, the lowest id).
    TakeFields();
    Working.Name =
        GetPersonName(&Data().Store().Names, picker.Selection.begin()->first, Data().Display());
    // Refilling the fields does not set Changed; noticing the new name is left to IsChanged at OK.
    ShowWorkingCopy();
}

void THolderEditDlg::OkButtonClick()
{
    TakeFields();
    // Either test is enough. Typing a letter in a single-line field and deleting it again leaves
    // the text equal but Changed set, so the record still counts as changed. A memo edit is left
    // to the comparison.
    const bool changed = IsChanged() || Changed;
    if (changed) {
        // No stored record means a new repository, which the caller inserts.
        if (Stored == nullptr) {
            MarkModified();
        } else {
            // The target is reached through the scope, as Stored itself is const, and is replaced
            // as a whole. The scope closes before the window does.
            EditScope scope(Data());
            GenHolder& target = scope.Edit(*Stored);
            target = Working;
        }
    }
    // Done after the comparison, which needs the old Edited, and before accept, so the caller
    // finds the result when exec returns.
    Edited = Working;
    accept();
}

} // namespace kestrin
