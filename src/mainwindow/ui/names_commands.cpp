/*
 * Runs the new, edit and delete commands for a person's names and keeps the surname box and the
 * name editor on one list of surnames. The editor works on a copy, and the stored name is updated
 * only when the dialog is accepted. After that the page's list is filled again, and a name that
 * still exists is selected by its pointer. state.SurnameLookup is the shared state: leaving the
 * surname box rebuilds it, while the editor reaches it through a pointer and reports its own
 * changes by a callback.
 */
#include "mainwindow/ui/names_commands.h"

#include "dialogs/name_edit_logic.h"
#include "dialogs/ui/name_edit_dlg.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/page_list_commands.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/page_widgets.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/window_factory.h"
#include "model/command_result.h"
#include "model/database.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kestrin {

namespace {

// The surname box: Up, Down, F2 and F4 neither move through nor open its
// list.
class SurnameBoxKeys final : public QObject
{
  public:
    // The box becomes the parent and deletes the filter with itself, so the caller keeps no
    // pointer to it.
    explicit SurnameBoxKeys(QComboBox& box) : QObject(&box) { box.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // True swallows the key press before the box sees it; other keys pass through.
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_F2 || key == Qt::Key_F4;
    }
};

} // namespace

NamesCommands::NamesCommands(const CommandContext& context, KestrinFormState& state,
                             PersonPage& person)
    : CommandController(context), state(state), person(person)
{
}

CommandTable NamesCommands::Commands()
{
    using C = NamesCommands;
    return {
        PageButton("N_NewSpeedButton", Run(&C::N_NewSpeedButtonClick)),
        PageButton("N_EditSpeedButton", Run(&C::N_EditSpeedButtonClick)),
        PageButton("N_DeleteSpeedButton", Run(&C::N_DeleteSpeedButtonClick)),
    };
}

void NamesCommands::ConnectControls(const ActionTable& /*actions*/)
{
    // The handler ignores the clicked index and edits the selected name, just as the Edit button
    // does.
    connect(PageChild<QAbstractItemView>(person, "N_NamesListView"),
            &QAbstractItemView::doubleClicked, this,
            [this] { RunCatchingOutOfMemory(context.Data, [this] { N_EditSpeedButtonClick(); }); });
    auto* surname = PageChild<QComboBox>(person, "SurnameLUCombo");
    new SurnameBoxKeys(*surname);
    // Leaving the box puts the surname in its appearance. The box itself
    // swaps a typed text for the list item that matches it without regard
    // to case when its editing finishes, so the surname is cased after that.
    connect(surname->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { RunCatchingOutOfMemory(context.Data, [this] { SurnameLUComboExit(); }); });
}

TNameEditDlg& NamesCommands::NameEditor()
{
    TNameEditDlg& editor = context.Windows.Get<TNameEditDlg>();
    // Copied on each call, so a preference changed since the last opening takes effect.
    editor.SNFormat = state.SNFormat;
    // Null marks an editor not yet connected. Afterwards it holds the address of the shared list,
    // so later changes to the list reach it without being set again.
    if (editor.SharedSurnames == nullptr) {
        editor.SharedSurnames = &state.SurnameLookup;
        editor.SurnamesChanged = [this] { person.SetSurnameLookup(state.SurnameLookup); };
    }
    return editor;
}

void NamesCommands::N_NewSpeedButtonClick()
{
    Database& database = context.Data;
    const RecordId personId = database.CurrentPersonId();
    if (personId == 0)
        return;
    // The name is stored before the editor opens, so a cancelled dialog has to delete it again.
    // Null means that nothing was stored and there is nothing to undo.
    const GenName* name = AddNewName(database, personId);
    if (name == nullptr) {
        database.Services().Messages().ShowMessageBox(ModuleErrorText("KestrinForm", 3, 1),
                                                      MkError);
        return;
    }
    TNameEditDlg& editor = NameEditor();
    editor.Edited = *name;
    if (editor.exec() != QDialog::Accepted) {
        // Deleted before the refill, so that the list does not pick up the cancelled name.
        DeleteStoredName(database, *name);
        person.FillNamesList(personId);
        return;
    }
    // The pointer from AddNewName is used again for the selection below, so the update must leave
    // the record at its address.
    UpdateStoredName(database, *name, editor.Edited);
    person.FillNamesList(personId);
    person.SelectName(name);
}

void NamesCommands::N_EditSpeedButtonClick()
{
    const GenName* name = person.SelectedName();
    if (name == nullptr)
        return;
    TNameEditDlg& editor = NameEditor();
    editor.Edited = *name;
    // Cancelling writes nothing; the refill and the selection run in both cases.
    if (editor.exec() == QDialog::Accepted)
        UpdateStoredName(context.Data, *name, editor.Edited);
    person.FillNamesList(context.Data.CurrentPersonId());
    person.SelectName(name);
}

void NamesCommands::N_DeleteSpeedButtonClick()
{
    const GenName* name = person.SelectedName();
    if (name == nullptr)
        return;
    MessageSink& messages = context.Data.Services().Messages();
    // A person keeps at least one listed name: with one row the command stops here, with two it
    // may go on and leave one.
    if (person.NameRowCount() <= 1) {
        messages.ShowMessageBox(GetMsgStr("MUN_MUST1NAME"), MkWarning);
        return;
    }
    const std::string question =
        FormatStr(TextTable::Msg, "MUN_QRYNAMEDEL",
                  name->GetText(name_options::Familiar | name_options::TitleSuffix));
    if (messages.ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    DeleteStoredName(context.Data, *name);
    // No name is selected afterwards, because the pointer held here belongs to the deleted one.
    person.FillNamesList(context.Data.CurrentPersonId());
}

void NamesCommands::SurnameLUComboExit()
{
    auto* box = PageChild<QComboBox>(person, "SurnameLUCombo");
    const QString cased = QString::fromStdString(ApplySurnameCase(
        box->currentText().toStdString(), state.SNFormat, context.Data.Display().Exceptions));
    // Text already in its appearance is left alone, which spares the box a needless change signal.
    if (cased != box->currentText())
        box->setEditText(cased);
    // The name editor offers the same surnames.
    state.SurnameLookup.clear();
    // Items are copied in box order. Setting the edit text above adds no item, so a surname that
    // is only typed does not enter the list here.
    for (int i = 0; i < box->count(); ++i)
        state.SurnameLookup.push_back(box->itemText(i).toStdString());
}

} // namespace kestrin
