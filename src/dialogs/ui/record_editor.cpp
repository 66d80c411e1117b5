/*
 * Base behaviour for dialogs that edit one record: window placement, code lists, captions, date
 * boxes, evidence pickers and key handling. A derived editor calls the helpers from its own form;
 * they take the widget or the value as a parameter and keep little state beyond the options, the
 * settings section and one date editor that is reused. Dates and linked ids are passed by
 * reference, so an accepted choice lands directly in the caller's record, while a cancelled one
 * leaves it alone. Keys from hooked text boxes pass through the event filter to the virtual
 * KeyHook and then to the autotext lookup.
 */
#include "dialogs/ui/record_editor.h"

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/evidence_editors.h"
#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/link_at_caret.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_clamp.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_placement.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace kestrin {

namespace {

// The bullet that marks an evidence button whose record exists.
QIcon EvidenceBullet()
{
    QPixmap pixmap(10, 10);
    pixmap.fill(::Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 160, 0));
    painter.setPen(::Qt::NoPen);
    painter.drawEllipse(1, 1, 8, 8);
    return QIcon(pixmap);
}

} // namespace

// The options are held by reference, so later changes to them are seen here and they must outlive
// the editor. The section name is copied into a string and needs no such care.
RecordEditor::RecordEditor(Database& database, const EditorOptions& options,
                           std::string_view section, int helpTopic, bool keepsWidth,
                           QWidget* parent)
    : QDialog(parent), database_(database), options_(options), section_(section),
      helpTopic_(helpTopic), keepsWidth_(keepsWidth)
{
}

// The date editor is created on the first call and kept, with this dialog as its Qt parent, which
// deletes it. Because the same instance serves later calls, its range setting and Edited carry
// over from the last use, so a caller has to set both before it runs the editor.
TDateEditDlg& RecordEditor::DateEditor()
{
    if (dateEditor_ == nullptr)
        dateEditor_ = new TDateEditDlg(database_.Services(), options_, this);
    return *dateEditor_;
}

void RecordEditor::ReadSettings()
{
    const QRect area = OwnerArea(parentWidget());
    const OwnerFrame owner{area.left(), area.top(), area.width(), area.height()};
    const IniFile settings = OpenSettingsFile();
    const EditorPlacement placement = ReadEditorPlacement(settings, section_, owner, width(),
                                                          height(), keepsWidth_, keepsHeight_);
    // A dimension the editor does not keep stays at its present size, whatever the placement
    // holds.
    resize(keepsWidth_ ? placement.Width : width(), keepsHeight_ ? placement.Height : height());
    move(ClampLeftToScreen(placement.Left), ClampTopToScreen(placement.Top));
    // Without a stored Left no position has been saved for this section yet, so the editor is
    // centred when it is shown.
    if (!settings.ValueExists(section_, "Left"))
        CentreWhenShown(*this);
}

EditorPlacement RecordEditor::CurrentPlacement() const
{
    // A dimension that is not kept is given as 0: an editor of 400 by 300 at (50, 60) that keeps
    // only its width yields 50, 60, 400, 0.
    return {x(), y(), keepsWidth_ ? width() : 0, keepsHeight_ ? height() : 0};
}

void RecordEditor::WriteSettings()
{
    IniFile settings = OpenSettingsFile();
    // The fact editor's section has its own writer; the other sections share the general one.
    if (section_ == FactEditorSection)
        WriteFactEditorSettings(settings, CurrentPlacement());
    else
        WriteEditorPlacement(settings, section_, CurrentPlacement());
    UpdateSettingsFile(settings);
}

void RecordEditor::FillCodeList(QComboBox& list, const CodeTable& table)
{
    list.clear();
    // Qt appends an item whose index lies beyond the end of the list, so item index and code agree
    // only if the rows come in ascending order from 0 without gaps. SelectCode relies on that
    // agreement.
    for (const CodeRow& row : table.Rows())
        list.insertItem(row.Code, ToQString(row.String));
    list.setCurrentIndex(0);
    list.setToolTip(ToQString(table.Hint(0)));
}

void RecordEditor::SelectCode(QComboBox& list, const CodeTable& table, int code)
{
    // The checked row serves both the selection and the hint, so an invalid code, say from an
    // import, shows row 0 with the hint of row 0.
    const int row = table.IsValidCode(code) ? code : 0;
    list.setCurrentIndex(row);
    list.setToolTip(ToQString(table.Hint(row)));
}

QString RecordEditor::OwnerCaption(RecordId ownerId, bool family, const QGroupBox& box) const
{
    return FittedOwnerCaption(database_, ownerId, family, box);
}

QString FittedOwnerCaption(const Database& database, RecordId ownerId, bool family,
                           const QWidget& box)
{
    const RecordStore& store = database.Store();
    const DisplaySettings& display = database.Display();
    if (ownerId == 0)
        return ToQString(GetGeneralStr("STR_UNASSIGNED"));
    const FontTextMeasurer measurer(box.fontMetrics());
    // The 20 pixels are kept free of text: a box 200 wide leaves 180 for the caption.
    const int width = box.width() - 20;
    if (family) {
        const GenFamily* found = FindFamilyById(store.Families, ownerId);
        // An id with no family behind it gives an empty caption, whereas a person without a name
        // below gets the "undefined" text.
        if (found == nullptr)
            return {};
        return ToQString(FitCoupleNamesToWidth(GetPreferredName(store.Names, found->PrimeID),
                                               GetPreferredName(store.Names, found->PartnerID),
                                               display, measurer, width));
    }
    std::string name = GetPersonNameStyled(&store.Names, ownerId,
                                           display.NameOptions(name_options::PersonIdWhenShown));
    if (name.empty())
        name = GetGeneralStr("STR_UNDEFINED");
    // The name is shortened only when it is too wide; the measurer uses the box's own font, so the
    // box needs its final font and size before the caption is made.
    if (measurer.TextWidth(name) > width)
        name = FitTextToWidth(name, measurer, width);
    return ToQString(name);
}

QString RecordEditor::IdCaption(RecordId id)
{
    return ToQString(GetGeneralStr("STR_GENERICID") + ":" + std::to_string(id));
}

// One menu serves the given fields. It belongs to this dialog, and the fields must stay alive as
// long as their connections can fire.
QMenu* RecordEditor::MakeLinkPopupMenu(std::initializer_list<QLineEdit*> fields)
{
    auto* menu = new QMenu(this);
    menu->setObjectName("LinkPopupMenu");
    QAction* open = menu->addAction(tr("Open link to file/website/email"));
    open->setObjectName("Openlink");
    connect(open, &QAction::triggered, this, &RecordEditor::OpenlinkClick);
    for (QLineEdit* field : fields) {
        field->setContextMenuPolicy(::Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [menu, field](const QPoint& at) {
            // The focus has to move before the menu runs, since OpenlinkClick finds its field
            // through focusWidget(). Without this, a right click on one field could open the link
            // in another.
            field->setFocus();
            // The requested position is relative to the field, but exec expects screen
            // coordinates.
            menu->exec(field->mapToGlobal(at));
        });
    }
    return menu;
}

void RecordEditor::OpenlinkClick()
{
    // The field the menu was opened on has the focus by then.
    OpenLinkAtCaret(focusWidget(), database_.Services().Launcher());
}

void RecordEditor::ShowDateText(QLineEdit& box, const GenDate& date, bool fitted)
{
    const std::string text = date.GetText();
    if (!fitted) {
        box.setText(ToQString(text));
        return;
    }
    const FontTextMeasurer measurer(box.fontMetrics());
    // The fitted text may be shortened, so the box cannot serve as the source of the date; the
    // GenDate remains that. A box 120 wide leaves 112 for the text.
    box.setText(ToQString(FitTextToWidth(text, measurer, box.width() - 8)));
}

void RecordEditor::EditDate(GenDate& date)
{
    TDateEditDlg& editor = DateEditor();
    editor.Edited = date;
    // Set on each call because EditSingleDate may have switched ranges off in the shared editor.
    editor.SetRangeAllowed(true);
    editor.exec();
    // The date editor changes Edited only on its own OK.
    date = editor.Edited;
}

void RecordEditor::EditSingleDate(GenDate& date)
{
    TDateEditDlg& editor = DateEditor();
    editor.Edited = date;
    editor.Edited.Type = GenDate::Single;
    editor.SetRangeAllowed(false);
    // Unlike in EditDate, the result must be checked here: Edited.Type was already forced to
    // single above, so copying it back after Cancel would turn a range into a single date.
    if (editor.exec() == QDialog::Accepted)
        date = editor.Edited;
}

void RecordEditor::ShowEvidenceLook(QAbstractButton& button, bool linked) const
{
    QFont font = button.font();
    font.setBold(linked);
    button.setFont(font);
    QPalette palette = button.palette();
    // The unlinked colour comes from the application's palette, because the button's own palette
    // may still hold the green of an earlier call.
    palette.setColor(QPalette::ButtonText,
                     linked ? QColor(0, 160, 0)
                            : QApplication::palette().color(QPalette::ButtonText));
    button.setPalette(palette);
    button.setIcon(linked && options_.EvidBullets ? EvidenceBullet() : QIcon());
}

namespace {

// Shows a note or source list at the linked id: "Use Selected" links the
// record chosen, "Use None" unlinks, Cancel changes nothing.
template <class Picker> void PickEvidence(Picker& picker, RecordId& linkedId)
{
    picker.PresetID = linkedId;
    const int result = picker.exec();
    // "Use Selected" with no record chosen, or with one whose id is 0, keeps the old link. Only
    // MrNo sets the id to 0.
    if (result == MrYes && picker.Chosen != nullptr && picker.Chosen->ID != 0)
        linkedId = picker.Chosen->ID;
    else if (result == MrNo)
        linkedId = 0;
}

} // namespace

void RecordEditor::PickNote(RecordId& noteId)
{
    // The picker lives for this call only. It gets its evidence editor before it runs, and the id
    // is updated while Chosen can still be read from the picker.
    TPickListOfNotesDlg picker(Data(), this);
    HandEvidenceEditor(picker, Data(), options_);
    PickEvidence(picker, noteId);
}

void RecordEditor::PickSource(RecordId& sourceId)
{
    TPickListOfSourcesDlg picker(Data(), this);
    HandEvidenceEditor(picker, Data(), options_);
    PickEvidence(picker, sourceId);
}

void RecordEditor::PickRepository(RecordId& repositoryId)
{
    TPickRepositoriesDlg picker(Data(), this);
    HandEvidenceEditor(picker, Data(), options_);
    PickEvidence(picker, repositoryId);
}

void RecordEditor::HookKeys(QWidget& edit)
{
    // The filter sends key presses of the edit to eventFilter below before the edit itself sees
    // them.
    edit.installEventFilter(this);
}

bool RecordEditor::KeyHook(QWidget& /*sender*/, QKeyEvent& /*event*/)
{
    return false;
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto& sender = static_cast<QWidget&>(*watched);
        auto& key = static_cast<QKeyEvent&>(*event);
        // KeyHook sees the key first, but the autotext lookup runs even when the hook consumed it.
        // The return value is the hook's alone: true keeps the key from the edit.
        const bool consumed = KeyHook(sender, key);
        AutotextKeyDown(&sender, key);
        return consumed;
    }
    return QDialog::eventFilter(watched, event);
}

void RecordEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == ::Qt::Key_F1) {
        ShowContextHelp(helpTopic_, database_.Services());
        return;
    }
    // Other keys go to QDialog, which among other things closes the dialog on Esc.
    QDialog::keyPressEvent(event);
}

void RecordEditor::MarkModified()
{
    database_.SetModified(true);
}

} // namespace kestrin
