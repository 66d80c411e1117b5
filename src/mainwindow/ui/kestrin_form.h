#pragma once

// The main window: tool bar, menus, the person and family pages (one in
// front), start-up, closing and the language list. The open database is
// handed in and outlives the window.

#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/window_factory.h"
#include "model/database.h"

#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace Ui {
class TKestrinForm;
}

namespace kestrin {

class EngineServices;

// What other windows provide to the main window. Each has a harmless
// stand-in until the window that provides it exists.
struct KestrinFormHooks
{
    // The splash window, shown without blocking and closed by the splash
    // timer.
    std::function<void(QWidget* owner)> ShowSplash;
    std::function<void()> CloseSplash;
    // The about box, shown modally.
    std::function<void(QWidget* owner)> ShowAbout;
    // The private-data wizard stripped the open database.
    std::function<bool()> IsStripped;
    // Whether on-this-day data is installed.
    std::function<bool()> CheckOnThisDayFile;
    // The narrative phrases taken over from the text tables in use.
    std::function<void()> LoadNarrativePhrases;
    // The preference "Load last-used database on startup".
    std::function<bool()> LoadLastDatabase;
};

// The stand-ins: no splash, no about box, never stripped, no on-this-day
// data; the start-up preference is read from the settings file.
KestrinFormHooks DefaultKestrinFormHooks();

class TKestrinForm : public QMainWindow
{
    Q_OBJECT

  public:
    // arguments: the command line without the program name.
    TKestrinForm(Database& database, std::vector<std::string> arguments,
                 KestrinFormHooks hooks = DefaultKestrinFormHooks(), QWidget* parent = nullptr);
    ~TKestrinForm() override;

    KestrinFormState& State() { return state_; }
    Database& OpenDatabase() { return database_; }
    // The other windows, made on first use.
    WindowFactory& Windows() { return *windows_; }
    // 1 while the person page is in front, 2 for the family page.
    int Tag() const { return tag_; }

    void UpdateMenuState();
    // Hover hints on or off by ShowTooltips.
    void ApplyShowTooltips();
    void CheckLanguageMenuItem(const std::string& languageName);
    void StopFirstRunBlink();
    void BuildToolsMenu();
    // The menu item, submenu or tool bar action of that object name.
    QAction* ActionNamed(const QString& name) const;

    // Loads a database file and shows it; false when it could not be read
    // (the user has been told why).
    bool OpenDatabaseFile(const std::filesystem::path& path);

    // The pages: each shows the record of an id (0: the empty page) and
    // writes what the user typed back into the store.
    void ShowPersonPage(RecordId personId);
    void ShowFamilyPage(RecordId familyId);
    void CommitPersonPage(RecordId personId);
    void CommitFamilyPage(RecordId familyId);
    void ShowPersonPanel();
    void ShowFamilyPanel();

    // "Empty Database" in light grey on a transparent picture sized to the
    // text; a null picture when it cannot be made.
    static QPixmap MakeEmptyDatabaseMark(const QString& text);
    const QPixmap& EmptyDatabaseMark() const { return emptyDatabaseMark_; }

    // Tells the user that a command is not available in this version yet.
    void NotYetAvailable(QAction* action);

    void FormCreate();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    void SplashTimerTimer();
    void ANP_BlinkTimerTimer();
    void HelpContents1Click();
    void GettingStarted1Click();
    void HintsTipsQuestions1Click();
    void ReferenceManual1Click();
    void About1Click();
    void CharacterMap1Click();
    // File > Properties: the database's header in the properties editor.
    void PropertiesClick();
    void LanguageSubMenuClick(QAction* item);
    // Every report and export item of the Reports and Export As menus, and
    // every item of the Web Pages menu; the dispatchers choose by the
    // item's name.
    void ReportsMenuClick(QAction* item);
    void WebMenuClick(QAction* item);
    void OnDrawClipboard();

    QTimer SplashTimer;
    QTimer ANP_BlinkTimer;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ConnectActions();
    void BuildLanguagesMenu();
    void ApplyLanguage();
    void FillTypeComboBox();
    void FillBirthSexComboBox();
    void ShowStartupDatabase();
    void ClearPages();
    void StoreLayout(KestrinFormState& state) const;
    void AddPersonAttachmentFile(const std::filesystem::path& path, RecordId personId);
    void AddFamilyAttachmentFile(const std::filesystem::path& path, RecordId familyId);
    void UpdateCaption();

    Database& database_;
    std::vector<std::string> arguments_;
    KestrinFormHooks hooks_;
    std::unique_ptr<Ui::TKestrinForm> ui_;
    std::unique_ptr<EngineServices> services_;
    std::unique_ptr<WindowFactory> windows_;
    Subscription subscription_;
    KestrinFormState state_;
    int tag_ = 1;
    int helpContext_ = 0;
    bool shown_ = false;
    bool blinkOn_ = false;
    bool destroyed_ = false;
    QPixmap emptyDatabaseMark_;
    std::map<QString, QAction*> actionsByName_;
    std::vector<QAction*> languageItems_;
    std::vector<QAction*> userToolItems_;
    QObject* tooltipFilter_ = nullptr;
};

} // namespace kestrin
