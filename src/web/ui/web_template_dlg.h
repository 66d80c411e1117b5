#pragma once

// "Web Page Setup": where the web pages go, their templates, the style
// sheet's font and colours and the optional files. The window keeps working
// values, which its controls change, and committed values, which OK makes
// of them and writes to the settings file and which every web run copies.
// Showing the window reloads both from the file, so a cancelled change never
// survives.

#include "web/web_settings.h"
#include "web/web_template_dlg_logic.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TWebTemplateDlg;
}

namespace kestrin {

class Database;
class Services;

// What the window asks of others; each has a default of its own.
struct WebSetupHooks
{
    // A colour chooser preset with a colour value (red in the low byte);
    // nothing when cancelled.
    std::function<std::optional<int32_t>(int32_t colour)> PickColour;
    // A folder chooser starting in a folder (empty: anywhere); nothing when
    // cancelled.
    std::function<std::optional<std::string>(const std::string& start)> PickFolder;
};

class TWebTemplateDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The file dialogs, messages and help are the database's.
    explicit TWebTemplateDlg(Database& database, QWidget* parent = nullptr,
                             WebSetupHooks hooks = {});
    ~TWebTemplateDlg() override;

    const WebSettings& Committed() const { return committed_; }
    const WebSettings& Working() const { return working_; }

    void ReadWebSettings();
    void ShowWebSettings();
    void FormShow();
    void OKBtnClick();
    void FontComboBox1Change();
    void OutDirSelectButtonClick();
    void WebExtnRadioGroupClick();
    void CSS_CheckBoxClick();
    void BrowseClick(WebTemplate kind);
    void PanelClick(WebPanel panel);
    // Alt+S, Alt+R, Alt+B and Alt+O; true when the key was consumed.
    bool FormShortCut(char letter);
    // Writes the window position (at exit).
    void FormDestroy();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct TemplateControls
    {
        QLineEdit* Edit;
        QPushButton* Browse;
    };
    struct SwitchControls
    {
        QCheckBox* Box;
        uint32_t Bit;
    };

    void ConnectControls();
    void ApplySwitchRules();
    void ShowPath(QLineEdit* edit, const std::string& path);
    void ColourPanels();
    void FitPanelCaptions();
    QLabel* Panel(WebPanel panel) const;
    int32_t& WorkingColour(WebPanel panel);
    void PlaceWindow();

    std::unique_ptr<Ui::TWebTemplateDlg> ui;
    const Services& services_;
    WebSetupHooks hooks_;
    WebSettings working_;
    WebSettings committed_;
    std::array<TemplateControls, WebTemplateCount> templates_{};
    std::vector<SwitchControls> switches_;
    bool updating_ = false;
    bool destroyed_ = false;
};

} // namespace kestrin
