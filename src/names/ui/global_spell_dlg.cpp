/*
 * Checks the spelling of chosen fields of a database and serves as the host that the running check
 * calls back. One list picks the record kinds, the other shows the field bits of currentKind, and
 * both write into choices. SpellBtnClick passes choices and this dialog to RunGlobalSpellCheck;
 * CheckField then loads a text into an edit and has the spelling dialog walk it. While running is
 * set, attempts to close only set aborted, which Aborted hands to the check. Otherwise reject
 * closes the engine's dictionary before the dialog.
 */
#include "names/ui/global_spell_dlg.h"

#include "model/command_result.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "names/ui/spell_checker_dlg.h"
#include "richtext/ui/rich_edit.h"
#include "text/text_tables.h"
#include "ui_global_spell_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidgetItem>

namespace kestrin {

namespace {

constexpr int GlobalSpellHelpTopic = 3017;
const QColor HeaderBackground(135, 206, 235); // sky blue

std::span<const KindFields> SpellKinds()
{
    return KindFieldList(FieldList::Edit);
}

} // namespace

TGlobalSpellDlg::TGlobalSpellDlg(Database& database, TSpellChecker& speller, QWidget* parent)
    : QDialog(parent), database(database), speller(speller),
      ui(std::make_unique<Ui::TGlobalSpellDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->CheckerRE->hide();
    ui->AbortLabel->hide();
    ui->CheckerRE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Items are added in index order, so a row number in this list is also the index into
    // SpellKinds and choices.Kinds.
    for (int kind = 0; kind < SpellKindCount; ++kind) {
        auto* item = new QListWidgetItem(
            ToQString(GetGeneralStr(SpellKinds()[static_cast<size_t>(kind)].Header)),
            ui->ObjectsCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(choices.Kinds[kind] ? Qt::Checked : Qt::Unchecked);
    }
    FillAttributeList();
    connect(ui->ObjectsCheckListBox, &QListWidget::currentRowChanged, this,
            &TGlobalSpellDlg::ObjectsCheckListBoxClick);
    // Connected only after the list is filled. setFlags on an item in the list also emits
    // itemChanged, and this handler would then store the check state not yet set, as false, in
    // choices.
    connect(ui->ObjectsCheckListBox, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) {
                const int kind = ui->ObjectsCheckListBox->row(item);
                choices.Kinds[kind] = item->checkState() == Qt::Checked;
                // The field list belongs to currentKind, so ticking another kind must not enable
                // or disable it.
                if (kind == currentKind)
                    ui->AttributesCheckListBox->setEnabled(choices.Kinds[kind]);
            });
    connect(ui->AttributesCheckListBox, &QListWidget::itemChanged, this,
            &TGlobalSpellDlg::StoreFieldChecks);
    connect(ui->SpellBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { SpellBtnClick(); }); });
    connect(ui->OptionBtn, &QPushButton::clicked, this, &TGlobalSpellDlg::OptionBtnClick);
    connect(ui->DoneBtn, &QPushButton::clicked, this, &TGlobalSpellDlg::reject);
    // The spelling dialog can also be used outside a global check; the running test keeps the
    // checking edit hidden then.
    speller.ShowCheckingEdit = [this](bool shown) {
        if (running)
            ui->CheckerRE->setVisible(shown);
    };
    WindowMade(*this);
}

TGlobalSpellDlg::~TGlobalSpellDlg()
{
    // The callback holds a pointer to this dialog, and the speller is only referenced here and may
    // live on, so it must be unset.
    speller.ShowCheckingEdit = nullptr;
}

void TGlobalSpellDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TGlobalSpellDlg::FormShow()
{
    ui->ABExtProgressBar1->setRange(0, 1);
    ui->ABExtProgressBar1->setValue(0);
    ui->ObjectsCheckListBox->clearSelection();
    ui->AttributesCheckListBox->clearSelection();
    aborted = false;
    // Takes away the red that an aborted check leaves on the label.
    ui->CheckWhatLabel->setPalette(palette());
    ui->CheckWhatLabel->setText("...");
}

void TGlobalSpellDlg::ObjectsCheckListBoxClick()
{
    const int row = ui->ObjectsCheckListBox->currentRow();
    // The row is -1 when no item is current; the fields of the last kind then stay on show.
    if (row < 0 || row >= SpellKindCount)
        return;
    currentKind = row;
    FillAttributeList();
}

void TGlobalSpellDlg::FillAttributeList()
{
    // Adding items and setting their flags emits itemChanged. Without this flag StoreFieldChecks
    // would overwrite the kind's bits from a half-filled list.
    filling = true;
    QListWidget* list = ui->AttributesCheckListBox;
    list->clear();
    auto* header = new QListWidgetItem(
        ToQString(GetGeneralStr(SpellKinds()[static_cast<size_t>(currentKind)].Header)), list);
    // Row 0 is a heading that can be neither selected nor ticked, so field n of the kind sits in
    // row n + 1.
    header->setFlags(Qt::ItemIsEnabled);
    header->setBackground(HeaderBackground);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    for (const std::string_view key : SpellKinds()[static_cast<size_t>(currentKind)].Fields) {
        auto* item = new QListWidgetItem(ToQString(GetGeneralStr(key)), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    // Switching a kind off only disables its list; the field bits are kept for when it is switched
    // on again.
    list->setEnabled(choices.Kinds[currentKind]);
    filling = false;
    // Called last because it sets and clears filling itself; the flag is no counter, so nesting
    // would end the protection early.
    ShowFieldChecks();
}

void TGlobalSpellDlg::ShowFieldChecks()
{
    filling = true;
    QListWidget* list = ui->AttributesCheckListBox;
    // Bit i - 1 belongs to row i: bits of 5 (binary 101) tick rows 1 and 3 and leave row 2
    // unticked.
    for (int i = 1; i < list->count(); ++i)
        list->item(i)->setCheckState(
            (choices.FieldBits[currentKind] >> (i - 1)) & 1 ? Qt::Checked : Qt::Unchecked);
    filling = false;
}

// Builds the mask afresh from all rows, the reverse of ShowFieldChecks: ticks in rows 1 and 4 give
// 1 + 8 = 9. The 32-bit mask limits a kind to 32 fields.
void TGlobalSpellDlg::StoreFieldChecks()
{
    if (filling)
        return;
    uint32_t bits = 0;
    QListWidget* list = ui->AttributesCheckListBox;
    for (int i = 1; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            bits |= 1u << (i - 1);
    }
    choices.FieldBits[currentKind] = bits;
}

void TGlobalSpellDlg::SpellBtnClick()
{
    SpellChecker& engine = speller.Engine();
    if (!engine.OpenDictionary()) {
        database.Services().Messages().ShowMessageBox(GetErrStr("ERR_SPELL_SELVALID_STR"), MkError);
        return;
    }
    aborted = false;
    // CheckField treats a set StopRequested as an abort, so one left from an earlier check would
    // end this one at its first field.
    engine.StopRequested = false;
    ui->CheckWhatLabel->setPalette(palette());
    ui->CheckWhatLabel->setText("...");
    ui->AbortLabel->show();
    ui->PlaceHolderRE->setPlainText(ToQString(GetMsgStr("MSG_WORK_SPELL")));
    GlobalSpellResult result;
    {
        WaitCursorGuard wait(database.Services().Cursor());
        // Lets the label and the working message be painted before the check takes over the
        // thread.
        QApplication::processEvents();
        // The maximum depends on choices, so it is worked out just before the run; Step then adds
        // one at a time.
        ui->ABExtProgressBar1->setRange(0, GlobalSpellProgressMaximum(database.Store(), choices));
        ui->ABExtProgressBar1->setValue(0);
        running = true;
        result = RunGlobalSpellCheck(database, engine, choices, *this);
        running = false;
    }
    ui->ABExtProgressBar1->setValue(0);
    QPalette colours = palette();
    // The dialog's own flag is tested too, because a stop during the last field may come after the
    // check has last asked Aborted.
    if (result.Aborted || aborted) {
        colours.setColor(QPalette::WindowText, Qt::red);
        ui->CheckWhatLabel->setText(ToQString(GetMsgStr("MSG_ABORT_SPELL")));
    } else {
        ui->CheckWhatLabel->setText(ToQString(GetMsgStr("MSG_DONE_SPELL")));
    }
    ui->CheckWhatLabel->setPalette(colours);
    ui->ContextRichEdit->clear();
    ui->CheckerRE->clear();
    ui->CheckerRE->hide();
    ui->PlaceHolderRE->clear();
    ui->AbortLabel->hide();
    if (RefreshCurrentPage)
        RefreshCurrentPage();
}

void TGlobalSpellDlg::Step(std::string_view contextRtf)
{
    ui->ABExtProgressBar1->setValue(ui->ABExtProgressBar1->value() + 1);
    ShowRtfInRichEdit(ui->ContextRichEdit, contextRtf);
}

void TGlobalSpellDlg::ShowField(std::string_view label)
{
    ui->CheckWhatLabel->setText(ToQString(label));
}

bool TGlobalSpellDlg::Aborted()
{
    // The check runs on the interface thread, so a click on Done or the close button gets through
    // only here. It sets aborted, which is why the events are handled before the flag is read.
    ProcessPendingEvents();
    return aborted;
}

// Returns true, with text replaced, only when a word was changed. An unchanged field keeps its
// exact text and is not passed back through the edit, whose conversion might write the same
// content differently.
bool TGlobalSpellDlg::CheckField(std::string& text, bool markup)
{
    QTextEdit* edit = ui->CheckerRE;
    edit->clear();
    if (markup) {
        edit->setAcceptRichText(true);
        LoadMarkupIntoRichEdit(edit, text);
    } else {
        edit->setAcceptRichText(false);
        edit->setPlainText(ToQString(text));
    }
    edit->moveCursor(QTextCursor::Start);
    // No report is asked for, so a field without refused words passes without a message.
    const TSpellChecker::CheckResult result = speller.CheckText(edit, 0, false);
    edit->moveCursor(QTextCursor::Start);
    if (speller.Engine().StopRequested)
        aborted = true;
    if (!result.Changed)
        return false;
    text = markup ? RichEditToMarkup(edit) : edit->toPlainText().toStdString();
    return true;
}

void TGlobalSpellDlg::OptionBtnClick()
{
    speller.EditOptions();
}

void TGlobalSpellDlg::CloseChecker()
{
    ui->CheckerRE->clear();
    IniFile settings = OpenSettingsFile();
    speller.Engine().CloseDictionary(&settings);
}

void TGlobalSpellDlg::reject()
{
    // A running check still uses the dictionary and this dialog's controls, so the dialog stays
    // open and only asks it to stop. Escape comes this way too, through QDialog's key handling.
    if (running) {
        aborted = true;
        return;
    }
    CloseChecker();
    QDialog::reject();
}

void TGlobalSpellDlg::closeEvent(QCloseEvent* event)
{
    if (running) {
        aborted = true;
        event->ignore();
        return;
    }
    // QDialog's handler calls reject for a visible dialog, so the close button also closes the
    // dictionary.
    QDialog::closeEvent(event);
}

void TGlobalSpellDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (helpContext == 0)
            helpContext = GlobalSpellHelpTopic;
        ShowContextHelp(helpContext, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
