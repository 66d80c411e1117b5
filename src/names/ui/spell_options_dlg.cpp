/*
 * Edits the spelling option flags and the path of the main dictionary. The caller sets Options and
 * DictionaryPath after construction; showing the dialog copies them into the controls, and the
 * caller reads them back after OK. The flags are stored only by OKBtnClick, but DictionaryPath
 * changes as soon as a file is picked, so after Cancel it may differ from what was passed in.
 */
#include "names/ui/spell_options_dlg.h"

#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "names/spell_checker.h"
#include "ui_spell_options_dlg.h"

#include <QFileDialog>
#include <QKeyEvent>

#include <filesystem>

namespace kestrin {

namespace {

constexpr int SpellOptionsHelpTopic = 2010;

} // namespace

TSpellOptionsDlg::TSpellOptionsDlg(const Services& services, QWidget* parent)
    : QDialog(parent), services(services), ui(std::make_unique<Ui::TSpellOptionsDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->DictButton, &QPushButton::clicked, this, &TSpellOptionsDlg::DictButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TSpellOptionsDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Tested at each click, so the callback can be set after construction; without one the button
    // does nothing.
    connect(ui->CustomButton, &QPushButton::clicked, this, [this] {
        if (EditCustomDictionary)
            EditCustomDictionary();
    });
    WindowMade(*this);
}

TSpellOptionsDlg::~TSpellOptionsDlg() = default;

void TSpellOptionsDlg::showEvent(QShowEvent* event)
{
    // Done on showing and not in the constructor, because the caller fills the public fields in
    // between.
    FormShow();
    QDialog::showEvent(event);
}

void TSpellOptionsDlg::FormShow()
{
    ui->CapitalisedCheckBox->setChecked(Options & SpellChecker::IgnoreCapitalised);
    ui->AllUpperCheckBox->setChecked(Options & SpellChecker::IgnoreAllCapitals);
    ui->MixedCheckBox->setChecked(Options & SpellChecker::IgnoreMixedCase);
    ui->NumbersCheckBox->setChecked(Options & SpellChecker::IgnoreWithDigits);
    ShowDictionary();
}

void TSpellOptionsDlg::ShowDictionary()
{
    if (DictionaryPath.empty()) {
        ui->DictDisplay->clear();
        return;
    }
    QLineEdit* display = ui->DictDisplay;
    // The path is held without its extension, which is added for display only: "dicts/en_GB" shows
    // as "dicts/en_GB.dic". Eliding in the middle keeps the file name readable, and max stops a
    // very narrow box from giving a negative width.
    display->setText(display->fontMetrics().elidedText(
        ToQString(DictionaryPath + ".dic"), Qt::ElideMiddle, std::max(0, display->width() - 8)));
}

void TSpellOptionsDlg::DictButtonClick()
{
    QString start;
    std::error_code error;
    const std::filesystem::path current(DictionaryPath);
    // The form with an error code gives false for a folder that cannot be examined, where the
    // other would throw.
    if (!DictionaryPath.empty() && std::filesystem::is_directory(current.parent_path(), error)) {
        start = ToQString(current.parent_path().string());
    } else {
        const auto folders = SpellChecker::SystemDictionaryFolders();
        // Without any system folder start stays empty, which leaves the choice of folder to the
        // file dialog.
        if (!folders.empty())
            start = ToQString(folders.front().string());
    }
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Select Main Dictionary"), start,
                                                        tr("Dictionary files (??_*.dic)"));
    if (chosen.isEmpty())
        return;
    std::filesystem::path path(chosen.toStdString());
    // Without an argument this removes the extension, so "en_GB.dic" is stored as "en_GB", the
    // form ShowDictionary expects.
    path.replace_extension();
    DictionaryPath = path.string();
    ShowDictionary();
}

void TSpellOptionsDlg::OKBtnClick()
{
    // Starts from zero, so Options ends up with just the flags ticked here.
    uint16_t bits = 0;
    if (ui->CapitalisedCheckBox->isChecked())
        bits |= SpellChecker::IgnoreCapitalised;
    if (ui->AllUpperCheckBox->isChecked())
        bits |= SpellChecker::IgnoreAllCapitals;
    if (ui->MixedCheckBox->isChecked())
        bits |= SpellChecker::IgnoreMixedCase;
    if (ui->NumbersCheckBox->isChecked())
        bits |= SpellChecker::IgnoreWithDigits;
    Options = bits;
    accept();
}

void TSpellOptionsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (helpContext == 0)
            helpContext = SpellOptionsHelpTopic;
        ShowContextHelp(helpContext, services);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
