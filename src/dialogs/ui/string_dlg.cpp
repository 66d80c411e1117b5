/*
 * Asks for one line of text, with the caption and prompt chosen by Mode. The texts are looked up
 * at each show, so Mode must be set before the window is shown.
 */
#include "dialogs/ui/string_dlg.h"

#include "dialogs/string_dlg_logic.h"
#include "dialogs/ui/autotext_hook.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_string_dlg.h"

namespace kestrin {

TStringDlg::TStringDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TStringDlg>())
{
    ui->setupUi(this);
    EnableAutotext(ui->StringEdit);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TStringDlg::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TStringDlg::reject);
    WindowMade(*this);
}

TStringDlg::~TStringDlg() = default;

QLineEdit* TStringDlg::StringEdit() const
{
    return ui->StringEdit;
}

void TStringDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Leaves the contents of the edit box alone, so text put in through StringEdit() before the show
// is kept.
void TStringDlg::FormShow()
{
    const StringDlgTexts texts = StringDlgModeTexts(Mode);
    setWindowTitle(QString::fromStdString(GetMsgStr(texts.CaptionKey)));
    ui->StaticText1->setText(QString::fromStdString(GetMsgStr(texts.PromptKey)));
    tag_ = texts.Tag;
    ui->StringEdit->setFocus();
}

} // namespace kestrin
