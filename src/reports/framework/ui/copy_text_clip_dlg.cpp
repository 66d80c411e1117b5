/*
 * Shows the choice of sections, builds the summary text when Copy is clicked and passes it to the
 * clipboard. RunCopyTextCommand sets the target fields first, then runs the dialog, whose showing
 * empties ClipText and whose Copy button fills it again. The clipboard is touched only after the
 * dialog has closed with a non-empty text.
 */
#include "reports/framework/ui/copy_text_clip_dlg.h"

#include "model/database.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "ui_copy_text_clip_dlg.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrin {

TCopyTextClipDlg::TCopyTextClipDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TCopyTextClipDlg>())
{
    ui->setupUi(this);
    ScaleDesignedForm(*this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Freezes the size the form has after ScaleDesignedForm, so it has to come after that call.
    setFixedSize(size());
    connect(ui->CopyBtn, &QPushButton::clicked, this, &TCopyTextClipDlg::CopyBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TCopyTextClipDlg::reject);
    WindowMade(*this);
}

TCopyTextClipDlg::~TCopyTextClipDlg() = default;

void TCopyTextClipDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TCopyTextClipDlg::FormShow()
{
    // Without this, the text of an earlier copy would still be in ClipText after a later showing
    // was cancelled.
    ClipText.clear();
    ui->CopyBtn->setFocus();
}

CopyTextOptions TCopyTextClipDlg::Options() const
{
    CopyTextOptions options;
    options.Facts = ui->CB_FactInclude->isChecked();
    options.CloseRelatives = ui->CB_CloseInclude->isChecked();
    options.Evidence = ui->CB_EvidInclude->isChecked();
    options.Attachments = ui->CB_AttachInclude->isChecked();
    options.Timestamp = ui->CB_Timestamp->isChecked();
    options.IdNumbers = ui->CB_IDNumbers->isChecked();
    if (TargetDatabase != nullptr)
        options.Display = TargetDatabase->Display();
    return options;
}

void TCopyTextClipDlg::CopyBtnClick()
{
    ClipText.clear();
    // With no database the text stays empty and the dialog still accepts; RunCopyTextCommand then
    // sees the empty text and returns false.
    if (TargetDatabase != nullptr)
        ClipText = BuildCopyText(TargetDatabase->Store(), TargetKind, TargetId, Options(),
                                 TargetDatabase->Time());
    accept();
}

bool RunCopyTextCommand(TCopyTextClipDlg& dialog, Database* database, int kind, RecordId id)
{
    dialog.TargetDatabase = database;
    dialog.TargetKind = kind;
    dialog.TargetId = id;
    if (dialog.exec() != QDialog::Accepted || dialog.ClipText.empty())
        return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(dialog.ClipText));
    return true;
}

} // namespace kestrin
