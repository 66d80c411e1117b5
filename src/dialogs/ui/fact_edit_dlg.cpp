/*
 * Edits one fact of a person or a family. A show copies Edited into Working; the type, date, note
 * and source then change in Working as they are picked, while place, detail, surety and user type
 * stay in their controls until OK reads them. OK completes Working, writes it to the store when
 * Stored names an existing fact, and copies it to Edited; Cancel does none of this. The list of
 * types, and which of them are undated or user-defined, depend on IsFamily(), so that must be
 * settled before the show.
 */
#include "dialogs/ui/fact_edit_dlg.h"
#include "model/command_result.h"
#include "model/ui/qt_text.h"

#include "dialogs/editor_options.h"
#include "model/code_tables.h"
#include "model/message_box.h"
#include "model/ui/held_id.h"
#include "pickers/ui/pick_list_of_places_dlg.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "ui_fact_edit_dlg.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

namespace kestrin {

namespace {

constexpr int FactEditHelpTopic = 3001;
constexpr int FactEditMinWidth = 342;
constexpr int FactEditMaxWidth = 600;
// The window has one of two heights, the larger one with room for the user type row;
// SetUserTypeMode switches between them.
constexpr int PlainHeight = 258;
constexpr int UserTypeHeight = 279;

// Facts of persons and families have separate tables, so a type code has a meaning only together
// with this flag.
const CodeTable& FactTypes(bool family)
{
    return family ? FamilyFacts() : PersonalFacts();
}

// A position in characters of a text, as UTF-16 units of the edit.
int EditPosition(const QList<uint>& chars, int position)
{
    // A character outside the basic plane takes two UTF-16 units: in a text that starts with one,
    // character position 2 is position 3 in the edit.
    return static_cast<int>(
        QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.data()), position).size());
}

} // namespace

TFactEditDlg::TFactEditDlg(Database& database, const EditorOptions& options, QWidget* parent)
    : RecordEditor(database, options, FactEditorSection, FactEditHelpTopic, true, parent),
      ui_(std::make_unique<Ui::FactEditDlg>()), userTypes_(database)
{
    ui_->setupUi(this);
    quickPick_ = new QMenu(this);
    quickPick_->setObjectName("QuickPickPopupMenu");
    setMinimumWidth(Scaled(FactEditMinWidth));
    setMaximumWidth(Scaled(FactEditMaxWidth));
    setMinimumHeight(Scaled(PlainHeight));
    setMaximumHeight(Scaled(UserTypeHeight));
    resize(Scaled(FactEditMinWidth), Scaled(UserTypeHeight));

    Ui::FactEditDlg& f = *ui_;
    connect(f.FactComboBox, &QComboBox::activated, this, &TFactEditDlg::FactComboBoxSelect);
    connect(f.SuretyComboBox, &QComboBox::activated, this, &TFactEditDlg::SuretyComboBoxSelect);
    connect(f.QuickPickSpeedButton, &QToolButton::clicked, this,
            &TFactEditDlg::QuickPickSpeedButtonClick);
    connect(f.PlaceBrowseSpeedButton, &QToolButton::clicked, this,
            &TFactEditDlg::PlaceBrowseSpeedButtonClick);
    connect(f.DateEditSpeedButton, &QPushButton::clicked, this,
            &TFactEditDlg::DateEditSpeedButtonClick);
    connect(f.FactNoteSpeedButton, &QPushButton::clicked, this,
            &TFactEditDlg::FactNoteSpeedButtonClick);
    connect(f.FactSourceSpeedButton, &QPushButton::clicked, this,
            &TFactEditDlg::FactSourceSpeedButtonClick);
    connect(f.OKBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(Data(), [this] { OKBtnClick(); }); });
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* quickPickKey = new QShortcut(QKeySequence(::Qt::ALT | ::Qt::Key_Q), this);
    connect(quickPickKey, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the dialog and fires whatever the state of the button, so the
        // state is checked here.
        if (ui_->QuickPickSpeedButton->isEnabled())
            QuickPickSpeedButtonClick();
    });

    // Completion in a combo box ignores case by default; here names that differ only in case are
    // kept apart.
    f.UserTypeLU->completer()->setCaseSensitivity(::Qt::CaseSensitive);
    f.UserTypeLU->completer()->setCompletionMode(QCompleter::PopupCompletion);
    connect(f.UserTypeLU->completer(), qOverload<const QString&>(&QCompleter::activated), this,
            &TFactEditDlg::UserTypeLUAccept);

    HookKeys(*f.PlaceEdit);
    HookKeys(*f.DetailEdit);
    // Typed keys reach the line edit inside the combo box first, so both are hooked, and
    // eventFilter tests for both.
    HookKeys(*f.UserTypeLU);
    if (f.UserTypeLU->lineEdit() != nullptr)
        HookKeys(*f.UserTypeLU->lineEdit());

    LanguageChanged = true;
    ReadSettings();
    WindowMade(*this);
}

TFactEditDlg::~TFactEditDlg()
{
    WriteSettings();
    userTypes_.List().Clear();
}

// Asks the combo box, not Working, so the answer is right only once the box has been set to the
// type. ShowWorkingCopy selects the type before it calls this.
bool TFactEditDlg::ShowsUserType() const
{
    return ui_->FactComboBox->currentIndex() == UserDefinedFactType(IsFamily());
}

void TFactEditDlg::showEvent(QShowEvent* event)
{
    if (LanguageChanged) {
        FillCodeList(*ui_->SuretyComboBox, Surety());
        LanguageChanged = false;
    }
    // Must come before the calls below, which show what Working holds. Clearing undatedShown_
    // keeps the state of the fact shown before from affecting this one.
    Working = Edited;
    undatedShown_ = false;
    FillFactTypeList();
    BuildQuickPickMenu();
    ui_->UserTypeLU->clear();
    QStringList names;
    for (const std::string& name : userTypes_.List().Items())
        names.append(ToQString(name));
    // Adding items to an empty editable combo box puts the first name into its edit.
    // ShowWorkingCopy sets the edit text afterwards, so the names have to be added first.
    ui_->UserTypeLU->addItems(names);
    ShowWorkingCopy();
    if (Working.Type == -1)
        ui_->FactComboBox->setToolTip(ToQString(GetGeneralStr("STR_FACTTYPEOF")));
    SetUserTypeMode(ShowsUserType());
    RecordEditor::showEvent(event);
}

void TFactEditDlg::hideEvent(QHideEvent* event)
{
    ui_->FactComboBox->clear();
    quickPick_->clear();
    RecordEditor::hideEvent(event);
}

// FactComboBoxSelect takes the index as the type code. The two agree only while the rows come in
// rising order from 0 without gaps, as Qt appends an item whose index lies past the end.
void TFactEditDlg::FillFactTypeList()
{
    ui_->FactComboBox->clear();
    for (const CodeRow& row : FactTypes(IsFamily()).Rows())
        ui_->FactComboBox->insertItem(row.Code, ToQString(row.String));
}

void TFactEditDlg::BuildQuickPickMenu()
{
    quickPick_->clear();
    const CodeTable& types = FactTypes(IsFamily());
    for (const int32_t type : QuickPickFactTypes(IsFamily())) {
        QAction* item = quickPick_->addAction(ToQString(types.Label(type)));
        item->setData(type);
        connect(item, &QAction::triggered, this, [this, type] { QuickPickItemClick(type); });
    }
}

// Refills the controls from Working, replacing whatever was typed in them. A type the table does
// not know, such as the -1 of a new fact, leaves the type box without a selection.
void TFactEditDlg::ShowWorkingCopy()
{
    Ui::FactEditDlg& f = *ui_;
    const CodeTable& types = FactTypes(IsFamily());
    f.FactComboBox->setToolTip(ToQString(GetGeneralStr("STR_FACTTYPEOF")));
    if (types.IsValidCode(Working.Type)) {
        f.FactComboBox->setCurrentIndex(Working.Type);
        f.FactComboBox->setToolTip(ToQString(types.Hint(Working.Type)));
    } else {
        f.FactComboBox->setCurrentIndex(-1);
    }
    SetUndatedState(Working.Type);
    if (IsUndatedFactType(Working.Type, IsFamily())) {
        f.PlaceEdit->clear();
        f.DateEdit->clear();
    } else {
        f.PlaceEdit->setText(ToQString(Working.Place));
        ShowDateText(*f.DateEdit, Working.Date, true);
    }
    f.DetailEdit->setText(ToQString(Working.Detail));
    f.UserTypeLU->setEditText(QString());
    // For a user-defined type, Detail holds the type's name together with the text. The two are
    // taken apart here for their own boxes, and FactDetailForType joins them again on OK.
    if (ShowsUserType()) {
        f.DetailEdit->setText(ToQString(Working.GetDetailText()));
        f.UserTypeLU->setEditText(ToQString(Working.GetUserType()));
    }
    SelectCode(*f.SuretyComboBox, Surety(), Working.Surety);
    FormResize();
    ShowEvidence();
}

// Turns place and date on or off for the type and keeps the undated mark in Working in step with
// it. For example, a stored fact switched to an undated type and back shows its place and date
// again, since only the boxes were emptied.
void TFactEditDlg::SetUndatedState(int32_t type)
{
    Ui::FactEditDlg& f = *ui_;
    const bool undated = IsUndatedFactType(type, IsFamily());
    for (QWidget* control :
         std::initializer_list<QWidget*>{f.PlaceLabel, f.PlaceEdit, f.PlaceBrowseSpeedButton,
                                         f.DateLabel, f.DateEdit, f.DateEditSpeedButton})
        control->setEnabled(!undated);
    if (undated) {
        f.PlaceEdit->clear();
        f.DateEdit->clear();
        // The place and date of a fact from the store stay in Working until
        // OK asks whether to drop them; a new fact has none to keep.
        if (Edited.Type == -1)
            Working.Date = GenDate{};
        Working.Flags |= UndatedFactFlag;
    } else {
        Working.Flags &= static_cast<uint16_t>(~UndatedFactFlag);
        // Refills only when coming back from an undated type; going from one dated type to another
        // must not overwrite a place being typed.
        if (undatedShown_) {
            f.PlaceEdit->setText(ToQString(Working.Place));
            ShowDateText(*f.DateEdit, Working.Date, true);
        }
    }
    // Set last, because the test above needs the state before this call.
    undatedShown_ = undated;
}

// Minimum and maximum height are made equal, so the user can change only the width.
void TFactEditDlg::SetUserTypeMode(bool on)
{
    const int height = Scaled(on ? UserTypeHeight : PlainHeight);
    setMinimumHeight(height);
    setMaximumHeight(height);
    resize(width(), height);
    setMinimumWidth(Scaled(FactEditMinWidth));
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->UserTypeLU, ui_->UserTypeLabel,
                                                            ui_->UserTypeTip, ui_->UserFactTip})
        control->setVisible(on);
}

void TFactEditDlg::resizeEvent(QResizeEvent* event)
{
    RecordEditor::resizeEvent(event);
    FormResize();
}

// Runs on each resize because the caption and the date text are made for the control they go into.
// While an undated type is shown the date is skipped: Working may still hold one, and it would
// reappear in the emptied box.
void TFactEditDlg::FormResize()
{
    ui_->FactGroupBox->setTitle(OwnerCaption(Working.ReferenceID, IsFamily(), *ui_->FactGroupBox));
    if (!undatedShown_)
        ShowDateText(*ui_->DateEdit, Working.Date, true);
}

// An ID counts as present only if the store has its record, so a button does not look filled for a
// note or source that is gone. Called again after each pick.
void TFactEditDlg::ShowEvidence()
{
    const RecordStore& store = Data().Store();
    ShowEvidenceLook(*ui_->FactNoteSpeedButton,
                     Working.NoteID != 0 && store.Notes.Contains(Working.NoteID));
    ShowEvidenceLook(*ui_->FactSourceSpeedButton,
                     Working.SourceID != 0 && store.Sources.Contains(Working.SourceID));
    // The hover tips show the note and source the buttons hold.
    SetHeldId(ui_->FactNoteSpeedButton, Working.NoteID);
    SetHeldId(ui_->FactSourceSpeedButton, Working.SourceID);
}

// Unlike QuickPickItemClick this does not reload the controls, so a detail already typed survives
// a change of type.
void TFactEditDlg::FactComboBoxSelect(int index)
{
    Working.Type = index;
    ui_->FactComboBox->setToolTip(ToQString(FactTypes(IsFamily()).Hint(index)));
    SetUserTypeMode(IsUserDefinedFactType(index, IsFamily()));
    SetUndatedState(Working.Type);
}

void TFactEditDlg::QuickPickSpeedButtonClick()
{
    if (quickPick_->isEmpty())
        return;
    const QToolButton& button = *ui_->QuickPickSpeedButton;
    quickPick_->popup(button.mapToGlobal(QPoint(button.width(), button.height())));
}

void TFactEditDlg::QuickPickItemClick(int type)
{
    // Has to run while Working.Type is still the old type. Without it the name of the user-defined
    // type would show as part of the detail under the new type.
    if (IsUserDefinedFactType(Working.Type, IsFamily()))
        Working.Detail = Working.GetDetailText();
    Working.Type = type;
    ui_->FactComboBox->setToolTip(ToQString(FactTypes(IsFamily()).Hint(type)));
    SetUserTypeMode(IsUserDefinedFactType(type, IsFamily()));
    SetUndatedState(Working.Type);
    // Also moves the type box to the new type. setCurrentIndex does not send activated, so
    // FactComboBoxSelect is not run a second time.
    ShowWorkingCopy();
}

void TFactEditDlg::UserTypeLUAccept(const QString& entry)
{
    ui_->UserTypeLU->setEditText(entry.trimmed());
}

void TFactEditDlg::SuretyComboBoxSelect(int index)
{
    ui_->SuretyComboBox->setToolTip(ToQString(Surety().Hint(index)));
}

// The choice goes into the box only; Working gets it on OK. A cancelled or empty choice leaves the
// box as it was.
void TFactEditDlg::PlaceBrowseSpeedButtonClick()
{
    TPickListOfPlacesDlg picker(Data(), this);
    if (picker.exec() == QDialog::Accepted && !picker.ChosenPlace.empty())
        ui_->PlaceEdit->setText(ToQString(picker.ChosenPlace));
}

void TFactEditDlg::DateEditSpeedButtonClick()
{
    EditDate(Working.Date);
    ShowDateText(*ui_->DateEdit, Working.Date, false);
}

void TFactEditDlg::FactNoteSpeedButtonClick()
{
    PickNote(Working.NoteID);
    ShowEvidence();
}

void TFactEditDlg::FactSourceSpeedButtonClick()
{
    PickSource(Working.SourceID);
    ShowEvidence();
}

// Returns whether OK may go on. Yes drops the place and date, No keeps them in Working to be
// stored with the fact, and any other answer returns to the dialog. A new fact, or one without
// place and date, is cleared without a question.
bool TFactEditDlg::SettleUndatedPlaceAndDate()
{
    const bool kept = Edited.Type != -1 && (!Working.Place.empty() || Working.Date.IsSet());
    if (kept) {
        const int answer = Data().Services().Messages().ShowMessageBox(
            GetMsgStr("MSG_UNDATEDFACT_DROP"), MkConfirmCancel);
        if (answer == MrNo)
            return true;
        if (answer != MrYes)
            return false;
    }
    Working.Place.clear();
    Working.Date = GenDate{};
    return true;
}

void TFactEditDlg::OKBtnClick()
{
    Ui::FactEditDlg& f = *ui_;
    if (Working.Type == -1) {
        Data().Services().Messages().ShowMessageBox(GetMsgStr("MSG_FACTREQD"), MkError);
        return;
    }
    const bool undated = IsUndatedFactType(Working.Type, IsFamily());
    // The place box is empty for an undated type; reading it would wipe the stored place before
    // SettleUndatedPlaceAndDate can ask about it.
    if (!undated)
        Working.Place = FromQString(f.PlaceEdit->text());
    Working.Detail = FromQString(f.DetailEdit->text());
    // No selection is -1 in Qt and is stored as code 0.
    Working.Surety = std::max(0, f.SuretyComboBox->currentIndex());
    if (ShowsUserType())
        Working.Detail =
            FactDetailForType(Working, Working.Detail, FromQString(f.UserTypeLU->currentText()));
    // Leaving here has changed only Working; Edited and the store are untouched, and the next OK
    // reads the controls again.
    if (undated && !SettleUndatedPlaceAndDate())
        return;

    // The comparison has to come before Edited is overwritten, or no change would ever be found.
    StoreEdit(FactIsChanged(Working, Edited));
    Edited = Working;
    // A name joins the list of user types only after OK, so names from cancelled edits are not
    // offered later.
    if (IsUserDefinedFactType(Working.Type, IsFamily()))
        userTypes_.List().Add(Working.GetUserType());
    accept();
}

void TFactEditDlg::StoreEdit(bool changed)
{
    if (Stored == nullptr) {
        // The caller inserts a new fact; the change counts all the same.
        if (changed)
            MarkModified();
        return;
    }
    if (!changed) {
        // Only the run-time undated mark may differ; it is no change of the
        // user's, so it goes through a Housekeeping scope.
        EditScope scope(Data(), EditScope::Housekeeping);
        FACTMULTIMAP& facts = IsFamily() ? scope.Store().FamilyFacts : scope.Store().PersonalFacts;
        // Stored is looked up in the map anew, and the record is opened for editing only if the
        // flags differ.
        if (auto entry = facts.FindEntry(Stored);
            entry != facts.end() && entry->second.Flags != Working.Flags)
            scope.Edit(entry->second).Flags = Working.Flags;
        return;
    }
    EditScope scope(Data());
    FACTMULTIMAP& facts = IsFamily() ? scope.Store().FamilyFacts : scope.Store().PersonalFacts;
    // Writes nothing when the map has no entry for Stored.
    if (auto entry = facts.FindEntry(Stored); entry != facts.end())
        scope.Store().UpdateRecord(entry->second, Working);
}

// On F3, replaces the code word at the caret of the place or detail box with its expansion.
// Without an expansion the text stays as it is.
bool TFactEditDlg::KeyHook(QWidget& sender, QKeyEvent& event)
{
    if (event.key() != ::Qt::Key_F3 || event.modifiers() != ::Qt::NoModifier)
        return false;
    // The plain edit boxes only, never the user type box.
    if (sender.metaObject() != &QLineEdit::staticMetaObject)
        return false;
    CodeWordBox box = CodeWordBox::Place;
    // The edit inside the user type box is a plain QLineEdit too and passes the class test above;
    // it is turned away here.
    if (&sender == ui_->DetailEdit)
        box = CodeWordBox::Detail;
    else if (&sender != ui_->PlaceEdit)
        return false;
    auto& edit = static_cast<QLineEdit&>(sender);
    const QString text = edit.text();
    const QList<uint> chars = text.toUcs4();
    // The expansion counts whole characters, the edit UTF-16 units. After one character outside
    // the basic plane and two letters the cursor stands at 4, which makes a caret of 3.
    const int caret = static_cast<int>(text.left(edit.cursorPosition()).toUcs4().size());
    const auto expansion = ExpandFactCodeWord(Data().Store(), Working, box, text.toStdString(),
                                              caret, Options().HalfSiblings);
    if (!expansion)
        return false;
    const int start = EditPosition(chars, expansion->Start);
    const int end = EditPosition(chars, expansion->Start + expansion->Length);
    // Both ends are converted separately, as the length can differ too: Start 1 and Length 2 in
    // that text select units 2 to 4. The insert then replaces the selection.
    edit.setSelection(start, end - start);
    edit.insert(ToQString(expansion->Replacement));
    // The key goes on to the autotext service.
    return false;
}

bool TFactEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    const bool userTypeBox = watched == ui_->UserTypeLU || watched == ui_->UserTypeLU->lineEdit();
    if (userTypeBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on from the user type box. Returning true keeps it from the dialog, where it
        // would press the default button.
        if (key == ::Qt::Key_Return || key == ::Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

} // namespace kestrin
