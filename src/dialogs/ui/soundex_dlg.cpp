/*
 * Shows eight phonetic codes for the surname in the edit box. Each show runs FormShow, which
 * empties the labels, puts Surname into the box and calculates once; the button repeats the
 * calculation for whatever has been typed since. Typed text stays in the box and is not written
 * back to Surname.
 */
#include "dialogs/ui/soundex_dlg.h"

#include "dialogs/soundex_dlg_logic.h"
#include "dialogs/ui/autotext_hook.h"
#include "model/file_utils.h"
#include "model/services.h"
#include "model/ui/window_made.h"
#include "ui_soundex_dlg.h"

#include <QShortcut>

namespace kestrin {

namespace {

constexpr int SoundexHelpTopic = 3009;

} // namespace

TSoundexDlg::TSoundexDlg(const Services& services, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSoundexDlg>())
{
    ui->setupUi(this);
    EnableAutotext(ui->SurnameEdit);
    // font() gives a copy, so the bold version has to be set again; the other labels keep their
    // weight.
    QFont bold = ui->DbleMetaKey->font();
    bold.setBold(true);
    ui->DbleMetaKey->setFont(bold);
    connect(ui->CalcBtn, &QPushButton::clicked, this, &TSoundexDlg::CalcBtnClick);
    connect(ui->DoneBtn, &QPushButton::clicked, this, &TSoundexDlg::accept);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The services are captured by reference and used only when F1 is pressed, which is why they
    // must outlive the window.
    connect(help, &QShortcut::activated,
            [&services] { ShowContextHelp(SoundexHelpTopic, services); });
    WindowMade(*this);
}

TSoundexDlg::~TSoundexDlg() = default;

void TSoundexDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TSoundexDlg::FormShow()
{
    for (QLabel* value : {ui->SndxKey, ui->PhonexKey, ui->PhonixKey, ui->DMKey, ui->MetaKey,
                          ui->DbleMetaKey, ui->CaverphoneKey, ui->nysiisKey})
        value->clear();
    ui->SurnameEdit->setText(QString::fromStdString(Surname));
    ui->SurnameEdit->setFocus();
    // Comes after setText, since the calculation reads the box and not Surname.
    CalcBtnClick();
}

void TSoundexDlg::CalcBtnClick()
{
    const SoundexRows rows = CalculateSoundexRows(ui->SurnameEdit->text().toStdString());
    ui->SndxKey->setText(QString::fromStdString(rows.Russell));
    ui->PhonixKey->setText(QString::fromStdString(rows.Phonix));
    ui->PhonexKey->setText(QString::fromStdString(rows.Phonex));
    ui->DMKey->setText(QString::fromStdString(rows.DaitchMokotoff));
    ui->MetaKey->setText(QString::fromStdString(rows.Metaphone));
    ui->DbleMetaKey->setText(QString::fromStdString(rows.DoubleMetaphone));
    ui->CaverphoneKey->setText(QString::fromStdString(rows.Caverphone));
    ui->nysiisKey->setText(QString::fromStdString(rows.Nysiis));
}

} // namespace kestrin
