/*
 * Edits a private copy of one name and hands it back in Edited, without writing the name to the
 * store. Each show loads Working from Edited, looks up the person's birth date and refills the
 * surname list from SharedSurnames if there is one. Dates, note and source change Working at once,
 * while the text fields, lists and check box are read at OK. Leaving the surname box fixes the
 * case of the surname, adds a new one to the list and passes the list back to its sharer.
 */
#include "dialogs/ui/name_edit_dlg.h"
#include "model/ui/qt_text.h"

#include "dialogs/name_edit_logic.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/ui/font_text_measurer.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "ui_name_edit_dlg.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kestrin {

namespace {

constexpr int NameEditHelpTopic = 3002;
constexpr int NameEditMinWidth = 318;
constexpr int NameEditMaxWidth = 600;
// The height can vary by just 4 units, and the window asks for the smallest at first.
constexpr int NameEditMinHeight = 359;
constexpr int NameEditMaxHeight = 363;
constexpr int NameEditDefaultWidth = 372;
// The date box's text is fitted to its width less these pixels.
constexpr int ShowDateMargin = 20;
constexpr int ResizeDateMargin = 8;

// Keys that KeyHook claims for the surname box without acting on them itself.
bool IsSurnameListKey(int key)
{
    return key == ::Qt::Key_Up || key == ::Qt::Key_Down || key == ::Qt::Key_F2 ||
           key == ::Qt::Key_F4;
}

} // namespace

TNameEditDlg::TNameEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, "EditNameForm", NameEditHelpTopic, true, parent),
      ui_(std::make_unique<Ui::NameEditDlg>())
{
    ui_->setupUi(this);
    setMinimumWidth(Scaled(NameEditMinWidth));
    setMaximumWidth(Scaled(NameEditMaxWidth));
    setMinimumHeight(Scaled(NameEditMinHeight));
    setMaximumHeight(Scaled(NameEditMaxHeight));
    resize(Scaled(NameEditDefaultWidth), Scaled(NameEditMinHeight));

    Ui::NameEditDlg& f = *ui_;
    connect(f.TypeComboBox, &QComboBox::activated, this, &TNameEditDlg::TypeComboBoxSelect);
    connect(f.SuretyComboBox, &QComboBox::activated, this, &TNameEditDlg::SuretyComboBoxSelect);
    connect(f.DisplayAsComboBox, &QComboBox::activated, this,
            &TNameEditDlg::DisplayAsComboBoxSelect);
    connect(f.DateEditSpeedButton, &QPushButton::clicked, this,
            &TNameEditDlg::DateEditSpeedButtonClick);
    connect(f.BirthDateSpeedButton, &QPushButton::clicked, this,
            &TNameEditDlg::BirthDateSpeedButtonClick);
    connect(f.P_NoteSpeedButton, &QPushButton::clicked, this,
            &TNameEditDlg::P_NoteSpeedButtonClick);
    connect(f.P_SourceSpeedButton, &QPushButton::clicked, this,
            &TNameEditDlg::P_SourceSpeedButtonClick);
    connect(f.OKBtn, &QPushButton::clicked, this, &TNameEditDlg::OKBtnClick);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The box has a completer and a line edit only if the form makes it editable; otherwise both
    // pointers here would be null. Typing "smi" can be completed inline from a listed "SMITH".
    f.SurnameLUCombo->completer()->setCaseSensitivity(::Qt::CaseInsensitive);
    f.SurnameLUCombo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    f.SurnameLUCombo->lineEdit()->setMaxLength(240);
    // Both the box and its inner line edit are hooked, since either can be the sender; KeyHook
    // checks for both.
    HookKeys(*f.SurnameLUCombo);
    HookKeys(*f.SurnameLUCombo->lineEdit());
    HookKeys(*f.GivenNameEdit);
    HookKeys(*f.FamiliarNameEdit);
    HookKeys(*f.TitleEdit);
    HookKeys(*f.SuffixEdit);

    // Makes the first show fill the three code lists.
    LanguageChanged = true;
    ReadSettings();
    WindowMade(*this);
}

TNameEditDlg::~TNameEditDlg()
{
    WriteSettings();
}

void TNameEditDlg::showEvent(QShowEvent* event)
{
    Ui::NameEditDlg& f = *ui_;
    // Must come before ShowWorkingCopy, which selects entries in these lists.
    if (LanguageChanged) {
        FillCodeList(*f.TypeComboBox, NameTypes());
        FillCodeList(*f.SuretyComboBox, Surety());
        FillCodeList(*f.DisplayAsComboBox, NameDisplays());
        LanguageChanged = false;
    }
    Working = Edited;
    const std::optional<GenDate> born = BornButtonDate(Data().Store(), Working.PersonID);
    // Without a birth date the button is disabled and BirthDate is an empty date, which its click
    // handler ignores.
    BirthDate = born.value_or(GenDate{});
    f.BirthDateSpeedButton->setEnabled(born.has_value());
    if (SharedSurnames != nullptr) {
        f.SurnameLUCombo->clear();
        for (const std::string& surname : *SharedSurnames)
            f.SurnameLUCombo->addItem(ToQString(surname));
    }
    // Comes after the list is filled, because adding the first item to an empty box also puts that
    // item into its edit text.
    ShowWorkingCopy();
    RecordEditor::showEvent(event);
    f.SurnameLUCombo->setFocus();
}

void TNameEditDlg::ShowWorkingCopy()
{
    Ui::NameEditDlg& f = *ui_;
    SelectCode(*f.TypeComboBox, NameTypes(), Working.Type);
    SelectCode(*f.DisplayAsComboBox, NameDisplays(), Working.DisplayAs);
    SelectCode(*f.SuretyComboBox, Surety(), Working.Surety);
    f.SurnameLUCombo->setEditText(ToQString(Working.Surname));
    f.GivenNameEdit->setText(ToQString(Working.Given));
    f.FamiliarNameEdit->setText(ToQString(Working.Familiar));
    f.TitleEdit->setText(ToQString(Working.Title));
    f.SuffixEdit->setText(ToQString(Working.Suffix));
    f.PreferredCheckBox->setChecked(Working.IsPreferred);
    ShowDate(ShowDateMargin);
    f.NameGroupBox->setTitle(Working.PersonID == 0 ? ToQString(GetGeneralStr("STR_UNASSIGNED"))
                                                   : ToQString(GetGeneralStr("STR_PERSONID") + ":" +
                                                               std::to_string(Working.PersonID)));
    ShowEvidence();
}

// Shows Working.Date shortened to the box: at a width of 200 and a margin of 20 the text gets 180
// pixels. The box is display only; the date is never read back from it, so a cut text loses
// nothing.
void TNameEditDlg::ShowDate(int margin)
{
    QLineEdit& box = *ui_->DateEdit;
    const FontTextMeasurer measurer(box.fontMetrics());
    box.setText(ToQString(FitTextToWidth(Working.Date.GetText(), measurer, box.width() - margin)));
}

void TNameEditDlg::ShowEvidence()
{
    const RecordStore& store = Data().Store();
    // An ID whose record is no longer in the store counts as no evidence.
    ShowEvidenceLook(*ui_->P_NoteSpeedButton,
                     Working.NoteID != 0 && store.Notes.Contains(Working.NoteID));
    ShowEvidenceLook(*ui_->P_SourceSpeedButton,
                     Working.SourceID != 0 && store.Sources.Contains(Working.SourceID));
}

void TNameEditDlg::resizeEvent(QResizeEvent* event)
{
    RecordEditor::resizeEvent(event);
    // Fits the text again from the full date, so a wider box can show what a narrow one cut off.
    ShowDate(ResizeDateMargin);
}

void TNameEditDlg::TypeComboBoxSelect(int index)
{
    // The choice itself is not stored here; OKBtnClick reads it from the list. The same holds for
    // the two handlers below.
    ui_->TypeComboBox->setToolTip(ToQString(NameTypes().Hint(index)));
}

void TNameEditDlg::SuretyComboBoxSelect(int index)
{
    ui_->SuretyComboBox->setToolTip(ToQString(Surety().Hint(index)));
}

void TNameEditDlg::DisplayAsComboBoxSelect(int index)
{
    ui_->DisplayAsComboBox->setToolTip(ToQString(NameDisplays().Hint(index)));
}

void TNameEditDlg::DateEditSpeedButtonClick()
{
    // Changes the copy alone, so Cancel still drops the new date.
    EditDate(Working.Date);
    ShowDate(ShowDateMargin);
}

void TNameEditDlg::BirthDateSpeedButtonClick()
{
    if (!BirthDate.IsSet())
        return;
    Working.Date = BirthDate;
    ShowDate(ShowDateMargin);
}

// Reached from eventFilter when the line edit loses the focus.
void TNameEditDlg::SurnameLUComboExit()
{
    QComboBox& box = *ui_->SurnameLUCombo;
    const QString surname = ToQString(
        ApplySurnameCase(box.currentText().toStdString(), SNFormat, Data().Display().Exceptions));
    box.setEditText(surname);
    // A typed surname joins the list, in its order.
    const QString listed = surname.trimmed();
    // MatchFixedString ignores case, so "Smith" is not added beside "SMITH". Blank text is not
    // added either.
    if (!listed.isEmpty() && box.findText(listed, ::Qt::MatchFixedString) < 0) {
        // Relies on the list being sorted: with Adams and Clark listed, Baker passes Adams, stops
        // at Clark and goes in at 1.
        int at = 0;
        const std::string typed = listed.toStdString();
        while (at < box.count() && CompareText(box.itemText(at).toStdString(), typed) < 0)
            ++at;
        box.insertItem(at, listed);
        // Inserting into an empty list makes the new item current and changes the edit text, so
        // the text is set again.
        box.setEditText(surname);
    }
    if (SharedSurnames == nullptr)
        return;
    // The shared list is rewritten whole from the box, and its sharer told, even when no surname
    // was added.
    SharedSurnames->clear();
    for (int i = 0; i < box.count(); ++i)
        SharedSurnames->push_back(box.itemText(i).toStdString());
    // Calling an empty std::function would throw.
    if (SurnamesChanged)
        SurnamesChanged();
}

void TNameEditDlg::P_NoteSpeedButtonClick()
{
    PickNote(Working.NoteID);
    ShowEvidence();
}

void TNameEditDlg::P_SourceSpeedButtonClick()
{
    PickSource(Working.SourceID);
    ShowEvidence();
}

void TNameEditDlg::OKBtnClick()
{
    Ui::NameEditDlg& f = *ui_;
    // The position in the list is the code that is stored. With nothing selected currentIndex is
    // -1, which becomes code 0.
    Working.Type = std::max(0, f.TypeComboBox->currentIndex());
    Working.DisplayAs = std::max(0, f.DisplayAsComboBox->currentIndex());
    // Works from the box's current text, so it does not depend on the box having been left first.
    Working.Surname = SurnameForStore(FromQString(f.SurnameLUCombo->currentText()), SNFormat,
                                      Data().Display().Exceptions);
    Working.Given = Trim(FromQString(f.GivenNameEdit->text()));
    Working.Familiar = Trim(FromQString(f.FamiliarNameEdit->text()));
    Working.Title = Trim(FromQString(f.TitleEdit->text()));
    Working.Suffix = Trim(FromQString(f.SuffixEdit->text()));
    Working.IsPreferred = f.PreferredCheckBox->isChecked();
    Working.Surety = std::max(0, f.SuretyComboBox->currentIndex());
    // Must compare before Edited is overwritten, or no change would be found.
    if (NameIsChanged(Working, Edited))
        MarkModified();
    Edited = Working;
    accept();
}

bool TNameEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the drop-down list also takes the focus from the line edit, but the user has not
    // left the box then, and its list must not be altered while it opens.
    if (event->type() == QEvent::FocusOut && watched == ui_->SurnameLUCombo->lineEdit() &&
        static_cast<QFocusEvent*>(event)->reason() != ::Qt::PopupFocusReason)
        SurnameLUComboExit();
    return RecordEditor::eventFilter(watched, event);
}

bool TNameEditDlg::KeyHook(QWidget& sender, QKeyEvent& event)
{
    const bool surnameBox =
        &sender == ui_->SurnameLUCombo || &sender == ui_->SurnameLUCombo->lineEdit();
    if (!surnameBox)
        return false;
    if (IsSurnameListKey(event.key()))
        return true;
    if (event.key() == ::Qt::Key_Return || event.key() == ::Qt::Key_Enter) {
        // Moving the focus on makes the line edit lose it, which in turn runs SurnameLUComboExit.
        focusNextChild();
        return true;
    }
    return false;
}

} // namespace kestrin
