#pragma once

// "Report Setup": the report font, the eight scheme colours and the option
// word every report reads, with previews of a list, a summary and an
// ancestry, and the named schemes of the settings file. A change is in force
// at once for every later report; "Use" only closes the window. The schemes
// and the selected one are written back when the window is destroyed.

#include "model/database.h"
#include "reports/framework/report_schemes.h"
#include "reports/framework/report_settings.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

namespace Ui {
class TReportTemplateForm;
}

namespace kestrin {

// What the window asks of others; each has a default of its own.
struct ReportSetupHooks
{
    // The fonts the font box lists (default: the scalable fonts installed).
    std::function<std::vector<std::string>()> Fonts;
    // A colour chooser preset with a colour value; nothing when cancelled.
    std::function<std::optional<uint32_t>(uint32_t colour)> PickColour;
    // The name prompt of Save As, preset with a text; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& preset)> AskSchemeName;
};

class TReportTemplateForm final : public QDialog
{
    Q_OBJECT

  public:
    // Reads the schemes and applies the one selected at the last exit to
    // settings (the report commands', which outlive the window). Messages
    // and help go through the database's services.
    TReportTemplateForm(Database& database, QWidget* parent, ReportSettings& settings,
                        ReportSetupHooks hooks = {});
    // The window over settings of its own, for a window made without the
    // report commands (the language template lists every window).
    explicit TReportTemplateForm(Database& database, QWidget* parent = nullptr);
    ~TReportTemplateForm() override;

    ReportSchemes Schemes;
    ReportSettings& Settings() { return settings_; }

    void FormShow();
    void SchemeComboBoxSelect();
    void FontComboBox1Click();
    void SchemeSaveAsButtonClick();
    void SchemeDeleteButtonClick();
    void OKBtnClick() { accept(); }
    void ApplySchemeToPreview();
    // Writes the schemes, the selected index and the window position.
    void FormDestroy();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TReportTemplateForm(Database& database, QWidget* parent,
                        std::unique_ptr<ReportSettings> ownSettings);
    void FormCreate();
    void FillFontBox();
    void SelectFont(const std::string& name);
    void FillSchemeBox();
    void CheckBoxesFromOptions();
    void PickColour(uint32_t& colour);
    void ConnectControls();

    std::unique_ptr<Ui::TReportTemplateForm> ui;
    const Services& services_;
    std::unique_ptr<ReportSettings> ownSettings_;
    ReportSettings& settings_;
    ReportSetupHooks hooks_;
    std::vector<std::string> fonts_;
    std::vector<std::pair<QCheckBox*, uint32_t>> optionBoxes_;
    bool updating_ = false;
    bool destroyed_ = false;
};

} // namespace kestrin
