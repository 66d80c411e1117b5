/*
 * Walks the text of a QTextEdit and asks the user about each refused word in a modal dialog.
 * CheckText sets up a SpellWalk and opens the dialog only if the walk finds such a word; the
 * buttons then go through Answer, which shows the next word or closes the dialog at the end of the
 * text. The walk counts in UTF-8 bytes and the control in QString positions, so offsets are
 * converted wherever the two meet. walk and checkedEdit are set only during a CheckText call.
 */
#include "names/ui/spell_checker_dlg.h"

#include "dialogs/ui/autotext_hook.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "names/spelling_options_logic.h"
#include "names/ui/custom_dict_dlg.h"
#include "names/ui/spell_options_dlg.h"
#include "names/ui/spell_text_positions.h"
#include "text/text_tables.h"
#include "ui_spell_checker_dlg.h"

#include <QKeyEvent>
#include <QTextEdit>

namespace kestrin {

namespace {

constexpr int SpellHelpTopic = 3015;

} // namespace

TSpellChecker::TSpellChecker(SpellChecker& engine, const Services& services, QWidget* parent)
    : QDialog(parent), engine(engine), services(services), ui(std::make_unique<Ui::TSpellChecker>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EnableAutotext(ui->ChangeEdit);
    // Fixed at the larger of the designed size and the size the contents ask for, so longer
    // captions still fit.
    setFixedSize(size().expandedTo(sizeHint()));
    connect(ui->IgnoreBtn, &QPushButton::clicked, this, &TSpellChecker::IgnoreBtnClick);
    connect(ui->IgnoreAllBtn, &QPushButton::clicked, this, &TSpellChecker::IgnoreAllBtnClick);
    connect(ui->ReplaceBtn, &QPushButton::clicked, this, &TSpellChecker::ReplaceBtnClick);
    connect(ui->ReplaceAllBtn, &QPushButton::clicked, this, &TSpellChecker::ReplaceAllBtnClick);
    connect(ui->AddAcceptBtn, &QPushButton::clicked, this, &TSpellChecker::AddAcceptBtnClick);
    connect(ui->OptionBtn, &QPushButton::clicked, this, &TSpellChecker::EditOptions);
    connect(ui->DoneBtn, &QPushButton::clicked, this, &TSpellChecker::DoneBtnClick);
    connect(ui->SuggestListBox, &QListWidget::itemClicked, this,
            &TSpellChecker::SuggestListBoxClick);
    WindowMade(*this);
}

TSpellChecker::~TSpellChecker() = default;

// start is a position in the control and is turned into a byte offset for the walk: in "é cat" the
// c is at position 2 but at byte 3. The edit must stay alive until the call returns, as the modal
// loop and the replace callback both use it.
TSpellChecker::CheckResult TSpellChecker::CheckText(QTextEdit* edit, int start, bool report)
{
    const QString plain = edit->toPlainText();
    checkedEdit = edit;
    walk = std::make_unique<SpellWalk>(engine, plain.toStdString(),
                                       PositionToUtf8Offset(plain, start));
    // Selects the word's range and inserts over it. In "né cat" the word cat has byte start 4 and
    // length 3, which become positions 3 to 6. The text is fetched anew each time because earlier
    // replacements may have shifted what follows.
    walk->OnReplace = [edit](int byteStart, int byteLength, std::string_view replacement) {
        // The control still holds the text before this replacement.
        const QString text = edit->toPlainText();
        QTextCursor cursor(edit->document());
        cursor.setPosition(Utf8OffsetToPosition(text, byteStart));
        cursor.setPosition(Utf8OffsetToPosition(text, byteStart + byteLength),
                           QTextCursor::KeepAnchor);
        cursor.insertText(ToQString(replacement));
    };
    if (walk->Next())
        exec();
    // Read before the walk is destroyed below; the values stay available after the dialog has
    // closed.
    CheckResult result{walk->Changed(), walk->SetsModified(), walk->RefusedAny()};
    if (report && !result.Refused && !result.Changed)
        services.Messages().ShowMessageBox(GetErrStr("ERR_SPELL_NOERRORS_STR"), MkInformation);
    walk.reset();
    // Outside a check the pointer stays null, so it cannot refer to an edit that has since been
    // deleted.
    checkedEdit = nullptr;
    return result;
}

void TSpellChecker::showEvent(QShowEvent* event)
{
    // Clears a stop request left from an earlier text, which would otherwise still be seen by
    // whoever reads the flag after this one.
    engine.StopRequested = false;
    if (ShowCheckingEdit)
        ShowCheckingEdit(true);
    QDialog::showEvent(event);
    // Comes after the callback has shown the checking edit, so that selecting and scrolling to the
    // word act on a visible control.
    ShowWord();
}

void TSpellChecker::hideEvent(QHideEvent* event)
{
    if (ShowCheckingEdit)
        ShowCheckingEdit(false);
    QDialog::hideEvent(event);
}

void TSpellChecker::ShowWord()
{
    if (!walk)
        return;
    const RefusedWord& word = walk->Current();
    ui->WrongWord->setText(ToQString(word.Word));
    ui->SuggestListBox->setUpdatesEnabled(false);
    ui->SuggestListBox->clear();
    for (const std::string& suggestion : word.Suggestions)
        ui->SuggestListBox->addItem(ToQString(suggestion));
    ui->SuggestListBox->setUpdatesEnabled(true);
    // The first suggestion is offered as the replacement; without suggestions the box is emptied
    // so that the previous word's text does not linger.
    ui->ChangeEdit->setText(word.Suggestions.empty() ? QString()
                                                     : ToQString(word.Suggestions.front()));
    SelectInEdit(word.Start, word.Length);
    if (!word.Suggestions.empty())
        ui->ChangeEdit->setFocus();
}

void TSpellChecker::SelectInEdit(int byteStart, int byteLength)
{
    if (checkedEdit == nullptr)
        return;
    const QString text = checkedEdit->toPlainText();
    QTextCursor cursor(checkedEdit->document());
    cursor.setPosition(Utf8OffsetToPosition(text, byteStart));
    cursor.setPosition(Utf8OffsetToPosition(text, byteStart + byteLength), QTextCursor::KeepAnchor);
    checkedEdit->setTextCursor(cursor);
    checkedEdit->ensureCursorVisible();
}

void TSpellChecker::Answer(SpellAnswer answer, std::string_view replacement)
{
    if (!walk)
        return;
    walk->Answer(answer, replacement);
    // A stopped walk is not asked for another word. The dialog is not closed here: the handlers
    // for Done and Escape do that themselves after this call.
    if (walk->Stopped())
        return;
    if (walk->Next()) {
        ShowWord();
        return;
    }
    // The end of the text.
    if (checkedEdit != nullptr) {
        checkedEdit->setFocus();
        QTextCursor cursor = checkedEdit->textCursor();
        // Puts the caret back at the start, which also removes the selection of the last word.
        cursor.setPosition(0);
        checkedEdit->setTextCursor(cursor);
    }
    accept();
}

void TSpellChecker::IgnoreBtnClick()
{
    Answer(SpellAnswer::Ignore);
}

void TSpellChecker::IgnoreAllBtnClick()
{
    Answer(SpellAnswer::AlwaysIgnore);
}

void TSpellChecker::ReplaceBtnClick()
{
    Answer(SpellAnswer::Replace, ui->ChangeEdit->text().toStdString());
}

void TSpellChecker::ReplaceAllBtnClick()
{
    Answer(SpellAnswer::AlwaysReplace, ui->ChangeEdit->text().toStdString());
}

void TSpellChecker::AddAcceptBtnClick()
{
    Answer(SpellAnswer::AcceptAndAdd);
}

// The walk has to hear of the stop before the dialog closes, since CheckText reads its results as
// soon as exec returns.
void TSpellChecker::DoneBtnClick()
{
    Answer(SpellAnswer::Done);
    accept();
}

void TSpellChecker::SuggestListBoxClick()
{
    // Only fills the box; the text is changed when a replace button is pressed.
    if (const QListWidgetItem* item = ui->SuggestListBox->currentItem())
        ui->ChangeEdit->setText(item->text());
}

void TSpellChecker::keyPressEvent(QKeyEvent* event)
{
    // Handled here because QDialog's own Escape handling would close the dialog without giving the
    // walk its answer.
    if (event->key() == Qt::Key_Escape) {
        Answer(SpellAnswer::Escape);
        reject();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        if (helpContext == 0)
            helpContext = SpellHelpTopic;
        ShowContextHelp(helpContext, services);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Works on copies of the engine's options and dictionary path, so Cancel leaves both as they were;
// OK applies them together and passes the settings along.
int TSpellChecker::EditOptions()
{
    // Over this dialog while it shows, otherwise centred on its owner.
    TSpellOptionsDlg options(services, isVisible() ? this : parentWidget());
    options.Options = engine.Options;
    options.DictionaryPath = engine.DictionaryPath;
    // Capturing options by reference holds because the callback belongs to that dialog and is used
    // only while its exec runs below.
    options.EditCustomDictionary = [this, &options] {
        EditCustomDictionary();
        options.raise();
    };
    if (isVisible()) {
        // The size must be settled first, as the placement is worked out from the width and
        // height.
        options.adjustSize();
        const WindowPlace place =
            PlaceOverSpellingDialog(x(), y(), width(), height(), options.width(), options.height());
        options.move(place.Left, place.Top);
    }
    const int result = options.exec();
    if (result == QDialog::Accepted) {
        IniFile settings = OpenSettingsFile();
        ApplySpellOptions(engine, options.Options, options.DictionaryPath, &settings);
    }
    return result;
}

// Loads the words first so that the dialog starts from the engine's custom dictionary, then edits
// a copy. Its own OK applies the words at once, so cancelling the options dialog afterwards does
// not take them back.
void TSpellChecker::EditCustomDictionary()
{
    engine.LoadCustomDictionary();
    TCustomDictDlg dialog(engine.CustomDict, services, isVisible() ? this : parentWidget());
    if (dialog.exec() == QDialog::Accepted)
        dialog.Editor().Apply(engine);
}

} // namespace kestrin
