/*
 * Fills the about window in two stages. The constructor copies the version values and builds the
 * pane text once. FormShow then runs at every show event to set the caption, the version line and
 * the translator credit, so a change in those public values or in the language appears the next
 * time the window opens.
 */
#include "dialogs/ui/version_aware_about.h"

#include "model/ui/qt_text.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "ui_version_aware_about.h"

namespace kestrin {

namespace {

constexpr int HeightWithoutCredit = 211;
constexpr int HeightWithCredit = 228;

} // namespace

TVersionAwareAbout::TVersionAwareAbout(QWidget* parent, VersionInfo info)
    : QDialog(parent), ui(std::make_unique<Ui::TVersionAwareAbout>())
{
    ui->setupUi(this);
    connect(ui->OKButton, &QPushButton::clicked, this, &TVersionAwareAbout::accept);
    FixedText = ProgramFixedText();
    // Without version information the labels keep the form's own text and Version stays empty,
    // which makes VersionAuthorLine give its fallback sentence.
    if (info.Present) {
        ui->ProductName->setText(ToQString(info.ProductName));
        ui->ProductDescription->setText(ToQString(ProgramSubtitle()));
        Version = info.Version;
        CompanyName = info.CompanyName;
        LegalText = info.LegalText;
    }
    InfoText = AboutInfoText(info, FixedText);
    WindowMade(*this);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TVersionAwareAbout::~TVersionAwareAbout() = default;

std::string TVersionAwareAbout::GetProductName(const std::filesystem::path& file)
{
    return ProductNameOfFile(file);
}

void TVersionAwareAbout::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TVersionAwareAbout::FormShow()
{
    ui->reVersionInfo->clear();
    setWindowTitle(ToQString(AboutCaption(ui->ProductName->text().toStdString())));
    ui->ProductVer_Author->setText(ToQString(VersionAuthorLine(Version, CompanyName)));
    ui->reVersionInfo->setPlainText(ToQString(InfoText));

    const LanguageCredit credit = CurrentLanguage ? CurrentLanguage() : LanguageCredit{};
    const bool credited = !credit.Translator.empty();
    ui->XlateCredits->setVisible(credited);
    ui->XlateCredits->setText(
        credited ? ToQString(TranslatorCredit(credit.Language, credit.Translator)) : QString());
    // The height depends on the credit, so it is set before the window is centred.
    setFixedHeight(ScaleToScreen(credited ? HeightWithCredit : HeightWithoutCredit, this));
    CentreOnWindow(*this, parentWidget());
}

} // namespace kestrin
