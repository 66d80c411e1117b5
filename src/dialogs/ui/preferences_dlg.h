#pragma once

// The user's general options on six pages. Made once at start-up (it reads
// its own settings and installs the surname exceptions for the whole
// program) and destroyed at program end (it writes its settings then).
//
// Before each show the caller fills Options from the main window and sets
// PageIndex; after OK it calls StoreToolsMenuItems, reads SNFormat and takes
// Options back. The dialog's own settings (what to show after loading, the
// report viewer) are read through Settings().

#include "dialogs/autotext.h"
#include "dialogs/preferences_dlg_logic.h"
#include "dialogs/preferences_options.h"
#include "dialogs/preferences_settings.h"
#include "dialogs/surname_exceptions.h"
#include "model/database.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QButtonGroup;

namespace Ui {
class TPreferencesDlg;
}

namespace kestrin {

class TPreferencesDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TPreferencesDlg(Database& database, QWidget* parent = nullptr);
    ~TPreferencesDlg() override;

    // The page shown by the next show: 0 General ... 5 Tools.
    int PageIndex = GeneralPage;
    // The main window's options: in before the show, out after OK.
    PreferencesOptions Options;
    // The surname appearance chosen on the Surnames page; the caller decides
    // whether to apply it.
    int SNFormat = 0;

    // The autotexts: read at creation, written at destruction; F3 in any
    // text field looks them up while the dialog exists.
    AutotextList Autotexts;

    const PreferencesSettings& Settings() const { return settings_; }
    bool ExceptionsChanged() const { return exceptions_.Changed(); }
    const SurnameExceptions& Exceptions() const { return exceptions_; }

    std::string GetSurnameException(std::string_view surname) const
    {
        return exceptions_.Find(surname);
    }
    // Re-cases every stored surname in the main window's appearance; the
    // flag is accepted for callers that pass one and ignored.
    void ReformatAllSurnames(int flag = 0);
    // Options.ToolsMenuItems from the rows of the Tools page.
    void StoreToolsMenuItems();

    // The person and family pickers (0: nothing chosen), the text prompt
    // (nothing: cancelled) and the help. Tests replace them.
    std::function<RecordId()> PickPerson;
    std::function<RecordId()> PickFamily;
    std::function<std::optional<std::string>(int mode, const std::string& text)> AskText;
    std::function<void(int topic)> ShowHelp;
    // The "Define Autotext" dialog on a shortcut and text; nothing when
    // cancelled.
    std::function<std::optional<Autotext>(const Autotext& preset)> AskAutotext;

    // The path a path box stands for (the box shows it shortened).
    static QString FullPath(const QLineEdit* box);

    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();
    void OptionChoiceClick(int row);
    void ShowTooltipsItemClick();
    void ShowTooltipsLabelClick();
    void OnLoadingRadioButtonClick();
    void PID_ButtonClick();
    void FID_ButtonClick();
    void ReportViewerButtonClick();
    void DefaultReportViewerButtonClick();
    void CustomTools_ListViewSelectItem();
    void Custom_AddSpeedButtonClick();
    void Custom_EditSpeedButtonClick();
    void Custom_RemoveSpeedButtonClick();
    void Custom_CleanupSpeedButtonClick();
    void Exc_NewSpeedButtonClick();
    void Exc_EditSpeedButtonClick();
    void Exc_DeleteSpeedButtonClick();
    void Exc_ListViewColumnClick();
    void SurnameGBClick(int item);
    void Autotxt_NewSpeedButtonClick();
    void Autotxt_EditSpeedButtonClick();
    void Autotxt_DeleteSpeedButtonClick();
    void Autotxt_ListViewSelectItem();
    void UpdateAutotextButtons();
    // A file dropped on the window (only the Report Viewer and Tools pages
    // take one).
    void DropFile(const std::filesystem::path& file);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ReadSettings();
    void WriteSettings();
    void StoreOnLoadingIDs();
    void ShowOnLoadingState();
    void LoadToolsMenuPage();
    void UpdateToolsButtons();
    void UpdateExceptionButtons();
    void FillExceptionRows(int selectRow);
    void SetUpAutotexts();
    void InstallAutotextService();
    void UninstallAutotextService();
    void FillAutotextRows(int selectRow);
    void ReadAutotexts(const IniFile& file);
    bool WriteAutotexts(IniFile& file) const;
    void ShowViewerPath(const std::string& path, const std::string& productName);
    void ShowPath(QLineEdit* box, const QString& path);
    bool AddToolRow(const OfferedProgram& program);
    PreferencesPageValues PageValues() const;

    Database& database_;
    std::unique_ptr<Ui::TPreferencesDlg> ui;
    QButtonGroup* dateGroup_ = nullptr;
    QButtonGroup* backupGroup_ = nullptr;
    QButtonGroup* surnameGroup_ = nullptr;
    PreferencesSettings settings_;
    SurnameExceptions exceptions_;
    std::string viewerPath_;
    QString viewerHint_;
    int dateOption_ = 0;
    int backupFreq_ = 0;
};

} // namespace kestrin
