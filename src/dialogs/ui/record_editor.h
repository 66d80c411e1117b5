#pragma once

// What the record editors (facts, names, attachments, child links) share:
// their place on the screen kept in the settings file, the code-table
// lists, the caption that names the record's owner, the date box with its
// Edit button, the Note and Source buttons with their pickers, F1 and Esc,
// and the key hook of their text boxes.
//
// An editor works on a copy: the caller fills Edited, the controls change
// Working, OK takes Working back into Edited. The database counts as
// modified only when OK finds Working different from Edited.

#include "dialogs/editor_options.h"
#include "dialogs/record_editor_settings.h"
#include "model/database.h"

#include <QDialog>

#include <initializer_list>

#include <string>
#include <string_view>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QWidget;

namespace kestrin {

class CodeTable;
class TDateEditDlg;

// The caption naming the owner of a record, fitted to the box's width less
// 20 pixels: the person's name (with the id while ids are shown), or the
// couple's names of a family; "Unassigned" for owner 0.
QString FittedOwnerCaption(const Database& database, RecordId ownerId, bool family,
                           const QWidget& box);

class RecordEditor : public QDialog
{
    Q_OBJECT
  public:
    // Set after a change of language: the next show rebuilds the lists.
    bool LanguageChanged = true;

    Database& Data() { return database_; }
    const EditorOptions& Options() const { return options_; }
    // The date editor that the date button opens (created on first use).
    TDateEditDlg& DateEditor();

  protected:
    // The options are the main window's, read at every show.
    RecordEditor(Database& database, const EditorOptions& options, std::string_view section,
                 int helpTopic, bool keepsWidth, QWidget* parent);

    // The editor keeps its height in its section as well.
    void KeepHeight() { keepsHeight_ = true; }
    // Reads Left, Top (and Height, Width) of the editor's section and places
    // the editor; call once the form is set up at its default size.
    void ReadSettings();
    // Writes them back; failures are ignored.
    void WriteSettings();
    // The values WriteSettings writes.
    EditorPlacement CurrentPlacement() const;

    // A list whose item index is the code of the table's row.
    static void FillCodeList(QComboBox& list, const CodeTable& table);
    // Selects the code's row (row 0 for a code outside the table) and takes
    // its hint.
    static void SelectCode(QComboBox& list, const CodeTable& table, int code);

    // The caption naming the owner of a record, fitted to the group box.
    QString OwnerCaption(RecordId ownerId, bool family, const QGroupBox& box) const;

    // "ID:" and the record's id, as the group box of a record shows it.
    static QString IdCaption(RecordId id);
    // The menu "Open link to file/website/email" of the fields, opening the
    // link at the caret of the field it was opened on.
    QMenu* MakeLinkPopupMenu(std::initializer_list<QLineEdit*> fields);
    void OpenlinkClick();

    // The date's text fitted to the box.
    static void ShowDateText(QLineEdit& box, const GenDate& date, bool fitted);
    // Opens the date editor on the date (ranges allowed) and takes back what
    // it leaves in its Edited.
    void EditDate(GenDate& date);
    // Opens the date editor on the date as a single date with the range box
    // disabled; only the editor's OK changes the date, so Cancel leaves a
    // range date (an import may hold one) as it was.
    void EditSingleDate(GenDate& date);

    // Bold green for a linked record that exists, with the bullet glyph
    // while the option asks for it.
    void ShowEvidenceLook(QAbstractButton& button, bool linked) const;
    void PickNote(RecordId& noteId);
    void PickSource(RecordId& sourceId);
    void PickRepository(RecordId& repositoryId);

    // Sends the key-down events of the edit to KeyHook.
    void HookKeys(QWidget& edit);
    // The editor's own code words; the default does nothing. Returning
    // true consumes the key.
    virtual bool KeyHook(QWidget& sender, QKeyEvent& event);

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A length at 96 dpi on this screen.
    int Scaled(int pixels96) const { return pixels96 * logicalDpiY() / 96; }

    // Marks the database modified for a change that the caller stores
    // itself (a record not yet in the store).
    void MarkModified();

  private:
    Database& database_;
    const EditorOptions& options_;
    std::string section_;
    int helpTopic_;
    bool keepsWidth_;
    bool keepsHeight_ = false;
    TDateEditDlg* dateEditor_ = nullptr;
};

} // namespace kestrin
