#pragma once

// The about box: the program's name, version, company and legal notice,
// and the translator of the language in use. Its values are kept for the
// splash, the settings file and the language files.

#include "dialogs/version_aware_about_logic.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TVersionAwareAbout;
}

namespace kestrin {

// The language in use and its translator's text (empty for the built-in
// English texts or when the language file names no translator).
struct LanguageCredit
{
    std::string Language;
    std::string Translator;
};

class TVersionAwareAbout final : public QDialog
{
    Q_OBJECT

  public:
    explicit TVersionAwareAbout(QWidget* parent = nullptr, VersionInfo info = ProgramVersionInfo());
    ~TVersionAwareAbout() override;

    std::string Version; // major.minor; empty without version information
    std::string CompanyName;
    std::string LegalText;
    std::string FixedText;
    std::string InfoText;

    // Asked at every show for the translator credit; the main window sets it
    // from its language list. Unset: no credit.
    std::function<LanguageCredit()> CurrentLanguage;

    // The name of another program for the Preferences: see ProductNameOfFile.
    static std::string GetProductName(const std::filesystem::path& file);

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TVersionAwareAbout> ui;
};

} // namespace kestrin
