#pragma once

// The main window: tool bar, menus, the person and family pages (one in
// front), start-up, closing and the language list. The open database is
// handed in and outlives the window.

#include "dialogs/on_this_day.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/kestrin_form_state.h"
#include "mainwindow/ui/command_controller.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/window_factory.h"
#include "model/database.h"

#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QAction;
class QImage;

namespace Ui {
class TKestrinForm;
}

namespace kestrin {

class AttachmentCommands;
class AttachmentsTab;
class BusyInputFilter;
class DatabaseFileCommands;
class EngineServices;
class FamilyPage;
class HistoryCommands;
class LanguageCommands;
class PersonPage;
class ReportCommands;
class ReportDispatcher;
class RichTipFilter;
class SpellingWindows;
class TSplashDlg;
class TVersionAwareAbout;
class ToolsCommands;

// What other windows provide to the main window. Each has a harmless
// stand-in until the window that provides it exists.
struct KestrinFormHooks
{
    // The splash window, shown without blocking and closed by the splash
    // timer, and the about box, shown modally. Unset: the program's own.
    std::function<void(QWidget* owner)> ShowSplash;
    std::function<void()> CloseSplash;
    std::function<void(QWidget* owner)> ShowAbout;
    // The private-data wizard stripped the open database; opening, creating
    // and importing a database reset that. Unset: the wizard answers.
    std::function<bool()> IsStripped;
    std::function<void()> ResetStripState;
    // Whether on-this-day data is installed.
    std::function<bool()> CheckOnThisDayFile;
    // The narrative phrases taken over from the text tables in use.
    std::function<void()> LoadNarrativePhrases;
    // The preference "Load last-used database on startup".
    std::function<bool()> LoadLastDatabase;
    // Empties the open database when the window closes. Unset:
    // Database::Close. The program ends right after, so it leaves the
    // records to the end of the process (Database::CloseLeavingRecords).
    std::function<void(Database&)> CloseDatabase;
};

// The stand-ins: the program's own splash and about box;
// the on-this-day file is looked for among the data files and the start-up
// preference is read from the settings file.
KestrinFormHooks DefaultKestrinFormHooks();

class TKestrinForm : public QMainWindow, public PageHost
{
    Q_OBJECT

  public:
    // arguments: the command line without the program name.
    TKestrinForm(Database& database, std::vector<std::string> arguments,
                 KestrinFormHooks hooks = DefaultKestrinFormHooks(), QWidget* parent = nullptr);
    ~TKestrinForm() override;
    // Opens the database of the start-up once the window is first shown.
    void setVisible(bool visible) override;

    KestrinFormState& State() { return state_; }
    Database& OpenDatabase() { return database_; }
    // The other windows, made on first use.
    WindowFactory& Windows() { return *windows_; }
    // 1 while the person page is in front, 2 for the family page.
    int Tag() const { return tag_; }
    // The two pages in the page stack.
    PersonPage& PersonPanel() { return *personPage_; }
    FamilyPage& FamilyPanel() { return *familyPage_; }
    // The about box, made on first use with the translator credit of the
    // language in use.
    TVersionAwareAbout& About();
    // The splash window while it is up, else null.
    TSplashDlg* Splash() const { return splash_.get(); }

    // Hands the options to the pages and the record editors; again after
    // every change of an option.
    void ApplyOptions();

    void UpdateMenuState();
    // Hover hints on or off by ShowTooltips.
    void ApplyShowTooltips();
    void StopFirstRunBlink() override;
    void BuildToolsMenu();
    // The menu item, submenu or tool bar action of that object name.
    QAction* ActionNamed(const QString& name) const;
    // What wiring the command tables found wrong (an item claimed twice, an
    // unknown item); empty when every item went to its command.
    const QStringList& CommandTableFaults() const { return commandTableFaults_; }
    // The items UpdateMenuState sets, each with the enable rule of its row.
    const std::vector<RuledItem>& RuledItems() const { return ruledItems_; }

    // Loads a database file and shows it (database_file_commands.h); false
    // when it could not be read (the user has been told why, and the open
    // database is as it was).
    bool OpenDatabaseFile(const std::filesystem::path& path);
    // After the interface language changed: every window takes the new
    // texts; the open database and its unsaved changes stay.
    void ReapplyLanguage();

    // The pages: each shows the record of an id (0: the empty page) and
    // writes what the user typed back into the store.
    void ShowPersonPage(RecordId personId) override;
    void ShowFamilyPage(RecordId familyId) override;
    void CommitPersonPage(RecordId personId) override;
    void CommitFamilyPage(RecordId familyId) override;
    void ShowPersonPanel() override;
    void ShowFamilyPanel() override;

    // "Empty Database" in light grey on a transparent picture sized to the
    // text; a null picture when it cannot be made.
    static QPixmap MakeEmptyDatabaseMark(const QString& text);
    const QPixmap& EmptyDatabaseMark() const { return emptyDatabaseMark_; }

    void FormCreate();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    // Shows a stored record on the main window (kinds in model/go_to_kinds.h);
    // true when it was shown. Both pages are committed first.
    bool GoToRecord(const RecordRef& record) override;
    int PageInFront() const override { return tag_; }

    // ---- Spelling (kestrin_form_spelling.cpp) ----
    // The spelling engine and windows, registered with the note and source
    // editors and as the windows of the spelling commands.
    void StartSpelling();
    // ---- Attachments of the pages ----
    // Refill a page's attachment list; with selectTagged the tagged picture
    // is selected.
    void ShowPersonAttachments(RecordId personId, bool selectTagged);
    void ShowFamilyAttachments(RecordId familyId, bool selectTagged);
    // Preview and thumbnail of the selected attachment, or none.
    void ShowPersonPicture();
    void ShowFamilyPicture();
    void ClearPersonPicture();
    void ClearFamilyPicture();
    AttachmentsTab& PersonAttachments();
    AttachmentsTab& FamilyAttachments();
    AttachmentsTab& Attachments(bool family) override;
    void P_AttachListViewSelectItem();
    void F_AttachListViewSelectItem();
    // Makes the owner current and selects the attachment on its page's
    // Attachments tab; false when the owner is gone.
    bool ShowAttachmentOnPage(const GenAttach* attachment, bool family);

    // ---- The history of the records shown (history_commands.h) ----
    void GoToPerson(RecordId personId, bool firstTab) override;
    const PersonPageLists& PersonLists() const override;
    void AddPersonToHistory(RecordId personId) override;
    void AddFamilyToHistory(RecordId familyId) override;
    void PurgeHistory() override;

    void SplashTimerTimer();
    void ANP_BlinkTimerTimer();
    // The report dispatcher with the report and export items registered
    // (report_commands.h), made on first use.
    ReportDispatcher& Reports();
    void OnDrawClipboard();

    // ---- Bringing up records for the command controllers ----
    void BringUpPerson(RecordId personId) override;
    void BringUpFamily(RecordId familyId) override;
    void SelectPersonName(const GenName* name) override;
    void ForgetFactJumps() override;
    void SelectJumpedFacts() override;
    void ShowImportedDatabase(bool replaced, bool firstPerson, bool firstFamily) override;
    void OnPageButton(const char* name, QObject* receiver, std::function<void()> command) override;

    // ---- List, tool, maintenance and clipboard commands ----
    // The windows these commands open. A command stays disabled until its
    // window is set here; call UpdateMenuState after setting one later than
    // RegisterCommandWindows.
    CommandWindows CommandWindowSlots;
    void ApplyCommandWindows();
    void dfsCustomAppMenuItemClick(const std::string& name);
    void ReshowPages() override;
    void CommitPages() override;
    void RegisterCommandWindows();

    // The historical events mixed into person timelines, loaded at the first
    // show when on-this-day data is installed.
    std::unique_ptr<TimelineFacts> HistoricalFacts;

    QTimer SplashTimer;
    QTimer ANP_BlinkTimer;

    // ---- Hover tips (kestrin_form_tips.cpp) ----
    // The one filter every hover tip of the program passes through.
    RichTipFilter& HTMLHint1() { return *richTips_; }
    // The person's picture tagged for reports, scaled into the box; a null
    // image when there is none.
    QImage MakeTipThumbnail(RecordId personId, int width, int height);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The form's own rows and every controller's table, wired at once.
    void ConnectCommandTables();
    // The controllers of the menu areas, made with their contexts.
    std::vector<CommandController*> MakeControllers();
    ToolsCommands* tools_ = nullptr;
    ReportCommands* reports_ = nullptr;
    AttachmentCommands* attachments_ = nullptr;
    HistoryCommands* history_ = nullptr;
    DatabaseFileCommands* files_ = nullptr;
    LanguageCommands* language_ = nullptr;
    void InstallRichTips();
    void ConnectPages();
    // Page buttons whose commands come with a later version say so.
    void ConnectPageButtonsNotYetAvailable();
    void PersonPageShown();
    void FamilyPageShown();
    // A page's control by its name; the pages' forms stay their own.
    QWidget* PersonWidget() const;
    QWidget* FamilyWidget() const;
    QWidget* PageControl(QWidget* page, const char* name) const;
    template <class W> W* PersonControl(const char* name) const
    {
        return static_cast<W*>(PageControl(PersonWidget(), name));
    }
    template <class W> W* FamilyControl(const char* name) const
    {
        return static_cast<W*>(PageControl(FamilyWidget(), name));
    }
    void ShowStartupDatabase();
    void ClearPages();
    void StoreLayout(KestrinFormState& state) const;
    // Attachments of the pages (kestrin_form_attachments.cpp).
    void ConnectAttachments();
    void AttachListViewSelectItem(AttachmentsTab& tab);
    AttachmentsTab* personAttachments_ = nullptr;
    AttachmentsTab* familyAttachments_ = nullptr;
    void UpdateCaption();
    void ApplyFormTexts();
    // The lowest ids become current where asked, and the person page comes
    // to the front on its first tab.
    void ShowFirstRecords(bool person, bool family);

    Database& database_;
    std::vector<std::string> arguments_;
    KestrinFormHooks hooks_;
    std::unique_ptr<Ui::TKestrinForm> ui_;
    std::unique_ptr<EngineServices> services_;
    // What the editors follow; declared before the windows that read it.
    EditorOptions editorOptions_;
    std::unique_ptr<WindowFactory> windows_;
    std::unique_ptr<BusyInputFilter> busyFilter_;
    std::unique_ptr<TSplashDlg> splash_;
    std::shared_ptr<SpellingWindows> spelling_;
    PersonPage* personPage_ = nullptr;
    FamilyPage* familyPage_ = nullptr;
    Subscription subscription_;
    KestrinFormState state_;
    int tag_ = 1;
    int helpContext_ = 0;
    bool shown_ = false;
    // Shown, and the database of the start-up still to be opened.
    bool startupPending_ = false;
    bool blinkOn_ = false;
    bool destroyed_ = false;
    QPixmap emptyDatabaseMark_;
    std::map<QString, QAction*> actionsByName_;
    std::vector<QAction*> userToolItems_;
    QObject* tooltipFilter_ = nullptr;
    std::unique_ptr<RichTipFilter> richTips_;
    std::set<QAbstractButton*> wiredButtons_;
    QStringList commandTableFaults_;
    // The items that wait, disabled, for the windows their commands open.
    std::vector<WindowWait> windowWaits_;
    std::vector<RuledItem> ruledItems_;

    // ---- Keyboard, record jump and page layout ----
  public:
    // The Alt keys of the page buttons, taken before the menus (also when
    // the button is disabled); true when the key was one of them.
    bool IsFormShortCut(const QKeyEvent& key) const;
    bool FormShortCut(const QKeyEvent& key);
    // The keys the window handles before its controls; true when taken.
    bool FormKeyDown(const QKeyEvent& key);

  private:
    void ConnectKeyboard();
    // A page button's handler, whether or not the button is enabled.
    void RunPageButton(const char* name);
    void JumpToPerson(RecordId personId, QWidget* tab);
    void JumpToFamily(RecordId familyId, QWidget* tab);
    template <class Picker> void ShowListPreset(RecordId id);
    QObject* keyboard_ = nullptr;
};

} // namespace kestrin
