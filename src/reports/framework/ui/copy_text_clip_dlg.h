#pragma once

// Copy Text: the user picks the sections of the plain-text summary of the
// current person or family; Copy builds the text and closes with OK. The
// caller reads ClipText and puts it on the clipboard.

#include "model/records.h"
#include "reports/framework/copy_text.h"

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TCopyTextClipDlg;
}

namespace kestrin {

class Database;

class TCopyTextClipDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The check boxes start checked and keep their states for the life of
    // the dialog; nothing is saved.
    explicit TCopyTextClipDlg(QWidget* parent = nullptr);
    ~TCopyTextClipDlg() override;

    // Set by the caller before showing: the database, CopyTextPerson or
    // CopyTextFamily (anything else copies nothing) and the record's id.
    Database* TargetDatabase = nullptr;
    int TargetKind = CopyTextNothing;
    RecordId TargetId = 0;

    // The finished text: emptied on each showing, filled by Copy.
    std::string ClipText;

    CopyTextOptions Options() const;
    void FormShow();
    void CopyBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TCopyTextClipDlg> ui;
};

// The whole Copy Text command: sets the target, shows the dialog modally and,
// after Copy with a non-empty text, puts the text on the clipboard as
// Unicode text. Cancel, Esc, closing the window or an empty text leave the
// clipboard as it was. True when the clipboard was set.
bool RunCopyTextCommand(TCopyTextClipDlg& dialog, Database* database, int kind, RecordId id);

} // namespace kestrin
