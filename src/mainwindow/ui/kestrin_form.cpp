/*
 * Runs the main window from construction to shutdown. The constructor builds pages, controllers
 * and command wiring and ends in FormCreate(), which fills state_ with built-in options and then
 * the stored settings. The first show event applies the texts, and setVisible() opens the start-up
 * database once the window is on screen. From then on the database's change notices refresh
 * caption and menus, and the panel methods commit both pages before switching. Closing passes
 * FormCloseQuery() and FormClose(). The destructor takes things down in a fixed order, because
 * pages, controllers and database services still refer to each other.
 */
#include "mainwindow/ui/kestrin_form.h"

#include "model/build_info.h"

#include "mainwindow/ui/maintenance_windows.h"
#include "mainwindow/ui/search_window.h"
#include "ui_kestrin_form.h"

#include "dialogs/editor_options.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/ui/splash_dlg.h"
#include "dialogs/ui/version_aware_about.h"
#include "language/language_file.h"
#include "language/language_list.h"
#include "mainwindow/bookmark_list.h"
#include "mainwindow/close_query.h"
#include "mainwindow/command_followups.h"
#include "mainwindow/display_preferences.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/attachment_commands.h"
#include "mainwindow/ui/busy_input_filter.h"
#include "mainwindow/ui/command_controller.h"
#include "mainwindow/ui/database_file_commands.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/language_commands.h"
#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/query_animation_form.h"
#include "mainwindow/ui/report_commands.h"
#include "mainwindow/ui/rich_tip_filter.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/code_tables.h"
#include "model/command_result.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/paths.h"
#include "model/person_clip.h"
#include "model/progress.h"
#include "model/ui/engine_services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QSysInfo>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace kestrin {

namespace {

// Counted from the end of ShowStartupDatabase()'s loading, not from the start of the program.
constexpr int SplashMilliseconds = 2500;
constexpr int BlinkMilliseconds = 300;
constexpr int MainWindowHelpTopic = 1000;
// Programs that show a character map on Linux desktops.
constexpr const char* CharacterMapPrograms[] = {"gucharmap", "kcharselect"};

// Switches every hover hint of the application off or on.
class TooltipSwitch : public QObject
{
  public:
    using QObject::QObject;
    // Changed by ApplyShowTooltips(); the filter stays installed either way.
    bool Enabled = true;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true ends the delivery, so neither the widget nor a filter installed earlier
        // gets the tip.
        if (!Enabled && event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

ScreenMetrics PrimaryScreenMetrics()
{
    ScreenMetrics metrics;
    // Without a primary screen the metrics keep their default width and height. The available area
    // leaves out space reserved by the desktop, such as panels.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        metrics.Width = area.width();
        metrics.Height = area.height();
    }
    // Qt lays windows out in device-independent pixels: 96-dpi sizes apply
    // as they are.
    metrics.PixelsPerInch = 96;
    return metrics;
}

} // namespace

KestrinFormHooks DefaultKestrinFormHooks()
{
    KestrinFormHooks hooks;
    hooks.CheckOnThisDayFile = [] { return CheckOnThisDayFile(); };
    hooks.LoadNarrativePhrases = [] {};
    // The setting is read when the hook is called, not when the hooks are made; a missing setting
    // counts as false.
    hooks.LoadLastDatabase = [] {
        return OpenSettingsFile().ReadBool("OnLoading", "Load_Last", false);
    };
    return hooks;
}

TKestrinForm::TKestrinForm(Database& database, std::vector<std::string> arguments,
                           KestrinFormHooks hooks, QWidget* parent)
    : QMainWindow(parent), database_(database), arguments_(std::move(arguments)),
      hooks_(std::move(hooks)), ui_(std::make_unique<Ui::TKestrinForm>())
{
    // Comes first, since the pages need PageStack and everything below needs the actions it
    // creates.
    ui_->setupUi(this);
    services_ = std::make_unique<EngineServices>(this);
    // Gives the database the services that show its messages and dialogs over this window; the
    // destructor has to take them back.
    database_.UseServices(services_->Provide(database_.Time()));
    windows_ = std::make_unique<WindowFactory>(this, database_, editorOptions_);
    // The page stack is the pages' parent and deletes them, so these pointers own nothing.
    personPage_ = new PersonPage(database_, ui_->PageStack);
    familyPage_ = new FamilyPage(database_, ui_->PageStack);
    ui_->PageStack->addWidget(personPage_);
    ui_->PageStack->addWidget(familyPage_);
    // Only hooks the caller left empty get a default here, so a caller can replace the real
    // windows with its own.
    if (!hooks_.ShowAbout)
        hooks_.ShowAbout = [this](QWidget*) { About().exec(); };
    if (!hooks_.ShowSplash) {
        hooks_.ShowSplash = [this](QWidget*) {
            splash_ = std::make_unique<TSplashDlg>(About(), this);
            splash_->show();
            // Draws the splash at once instead of waiting for the event loop.
            splash_->repaint();
        };
    }
    if (!hooks_.CloseSplash) {
        hooks_.CloseSplash = [this] {
            // SplashTimerTimer() calls this even when no splash was shown, so the pointer is
            // tested.
            if (splash_)
                splash_->CloseSplash();
        };
    }
    // Mouse and keys meant for this window wait while a long operation shows
    // its progress.
    busyFilter_ =
        std::make_unique<BusyInputFilter>(this, [this] { return state_.MainWindowReady; });
    busyFilter_->AddBusyWindow(&windows_->Get<TSimpleProgressDlg>());
    busyFilter_->AddBusyWindow(&windows_->Get<TQueryAnimationForm>());
    setMinimumSize(MainFormMinWidth, MainFormMinHeight);
    state_.RestartOnClose = false;

    for (QAction* action : findChildren<QAction*>()) {
        if (!action->objectName().isEmpty())
            actionsByName_[action->objectName()] = action;
    }
    // A menu is entered under its own object name but stands for its menuAction(). That is how a
    // lookup of a menu name such as "View1" yields an action whose menu() is set.
    for (QMenu* menu : findChildren<QMenu*>()) {
        if (!menu->objectName().isEmpty())
            actionsByName_[menu->objectName()] = menu->menuAction();
    }
    // The tool bar's buttons are known by the names of their actions.
    for (QAction* action : ui_->ToolBar1->actions()) {
        // Separators are passed over, and so is an action for which the tool bar has no widget.
        if (QWidget* button = ui_->ToolBar1->widgetForAction(action);
            button && !action->isSeparator())
            button->setObjectName(action->objectName());
    }
    // Keys of the window that no menu shows.
    addAction(ui_->JumpToBookmark);
    ui_->UserToolsSeparator->setSeparator(true);
    ui_->LanguagesSeparator->setSeparator(true);
    ui_->EnglishDefault->setProperty("languageIndex", -1);

    const QStyle* style = this->style();
    ui_->NewToolButton->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    ui_->OpenToolButton->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    ui_->SaveToolButton->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    ui_->NavBackToolButton->setIcon(style->standardIcon(QStyle::SP_ArrowBack));
    ui_->HomePersonToolButton->setIcon(style->standardIcon(QStyle::SP_DirHomeIcon));
    ui_->NavFwdToolButton->setIcon(style->standardIcon(QStyle::SP_ArrowForward));
    ui_->SearchToolButton->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    // Buttons with a picture show only the picture (their hints name them),
    // so that the whole tool bar fits the smallest window.
    for (QAction* action : ui_->ToolBar1->actions()) {
        // The cast is null for what is not a tool button, a separator for instance. The icons must
        // be set before this loop, as it decides by them between picture and text.
        auto* button = qobject_cast<QToolButton*>(ui_->ToolBar1->widgetForAction(action));
        if (button)
            button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly);
    }

    SplashTimer.setSingleShot(true);
    SplashTimer.setInterval(SplashMilliseconds);
    ANP_BlinkTimer.setInterval(BlinkMilliseconds);
    connect(&SplashTimer, &QTimer::timeout, this, &TKestrinForm::SplashTimerTimer);
    connect(&ANP_BlinkTimer, &QTimer::timeout, this, &TKestrinForm::ANP_BlinkTimerTimer);

    // A notice may carry both kinds of news. A mere change of state touches only the caption,
    // changed records only the menus, and a notice for everything refreshes both.
    subscription_ = database_.Subscribe([this](const ChangeNotice& notice) {
        if (notice.Everything || notice.StateChanged)
            UpdateCaption();
        if (notice.Everything || !notice.Changes.empty())
            UpdateMenuState();
    });

    RegisterCommandWindows();
    RegisterSearchWindow(*this);
    RegisterMaintenanceWindows(*this);
    RegisterStripHooks(*this, hooks_);
    StartSpelling();
    // Makes the controllers. FormCreate() and the page hooks use history_, files_, language_ and
    // attachments_ without a test, so nothing that runs them may come earlier.
    ConnectCommandTables();
    Reports();
    ConnectPages();
    // Has to follow all wiring of page buttons: it gives each button not yet in wiredButtons_ the
    // "not yet available" message, and a button wired later would do both.
    ConnectPageButtonsNotYetAvailable();
    ConnectKeyboard();
    language_->ConnectWindows();
    FormCreate();
}

TKestrinForm::~TKestrinForm()
{
    SetWindowMadeHandler({});
    // FormDestroy() may still start the program again through the database's services, so it runs
    // before they are taken back below.
    FormDestroy();
    // The pages outlive this object by a moment (they are children of the
    // page stack): they must not reach it, nor the controllers, any more.
    disconnect(personPage_, nullptr, this, nullptr);
    disconnect(familyPage_, nullptr, this, nullptr);
    // The pointers are cleared before the objects go, so that a menu update arriving meanwhile
    // finds reports_ and files_ null and passes over them.
    tools_ = nullptr;
    reports_ = nullptr;
    attachments_ = nullptr;
    history_ = nullptr;
    files_ = nullptr;
    language_ = nullptr;
    // Deleted here and not left to QObject's destructor, which runs only after this class's
    // members are gone, while the controllers hold references to things of this window.
    qDeleteAll(findChildren<CommandController*>(Qt::FindDirectChildrenOnly));
    // The database outlives the window; its messages and dialogs go with it.
    database_.UseServices(Services().Use(database_.Time()));
}

TVersionAwareAbout& TKestrinForm::About()
{
    TVersionAwareAbout& about = Windows().Get<TVersionAwareAbout>();
    // Set up on the first call only. The callback reads state_ whenever it is asked, so a later
    // change of language needs no new set-up.
    if (!about.CurrentLanguage) {
        about.CurrentLanguage = [this] {
            return LanguageCredit{state_.DispLanguage,
                                  GetTranslatorName(&state_.LanguageFiles, state_.DispLanguage)};
        };
    }
    return about;
}

void TKestrinForm::ConnectPages()
{
    // Both pages get the address of the same sort state, so a change made through one page holds
    // for the other.
    personPage_->SetSortState(&state_.SortState);
    familyPage_->SetSortState(&state_.SortState);
    PageHooks hooks{[this] { history_->RefreshBookmarksMenu(); },
                    [this] { history_->AddaBookmark1Click(); },
                    {}};
    // The bookmark callbacks are the same for both pages. Only this one differs, so it is replaced
    // between the two SetHooks() calls.
    hooks.ShowAttachments = [this](RecordId id) { ShowPersonAttachments(id, true); };
    personPage_->SetHooks(hooks);
    hooks.ShowAttachments = [this](RecordId id) { ShowFamilyAttachments(id, true); };
    familyPage_->SetHooks(hooks);
    ConnectAttachments();
    // Only the address is given now; the picture itself is drawn in ApplyFormTexts(), once the
    // language is known.
    personPage_->SetEmptyDatabaseMark(&emptyDatabaseMark_);
    familyPage_->SetEmptyDatabaseMark(&emptyDatabaseMark_);
    connect(personPage_, &PersonPage::Shown, this, &TKestrinForm::PersonPageShown);
    connect(familyPage_, &FamilyPage::Shown, this, &TKestrinForm::FamilyPageShown);
}

void TKestrinForm::OnPageButton(const char* name, QObject* receiver, std::function<void()> command)
{
    // The person page is searched first, so a name used on both pages means the person page's
    // button.
    auto* button = personPage_->findChild<QAbstractButton*>(QLatin1String(name));
    if (button == nullptr)
        button = familyPage_->findChild<QAbstractButton*>(QLatin1String(name));
    // A wrong name stops a debug build here; a release build goes on without the button.
    Q_ASSERT(button != nullptr);
    if (button == nullptr)
        return;
    // Keeps ConnectPageButtonsNotYetAvailable() from giving this button its message as well. The
    // connection below is bound to the receiver and ends when that is deleted.
    wiredButtons_.insert(button);
    // As the menu commands: memory that runs out is told, never fatal.
    connect(button, &QAbstractButton::clicked, receiver,
            [this, command = std::move(command)] { RunCatchingOutOfMemory(database_, command); });
}

QWidget* TKestrinForm::PersonWidget() const
{
    return personPage_;
}

QWidget* TKestrinForm::FamilyWidget() const
{
    return familyPage_;
}

QWidget* TKestrinForm::PageControl(QWidget* page, const char* name) const
{
    QWidget* control = page->findChild<QWidget*>(QLatin1String(name));
    // The name must be that of a widget on the given page; a misspelt one shows up here in debug
    // builds.
    Q_ASSERT(control != nullptr);
    return control;
}

void TKestrinForm::ConnectPageButtonsNotYetAvailable()
{
    for (QWidget* page : {static_cast<QWidget*>(personPage_), static_cast<QWidget*>(familyPage_)}) {
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            // Check boxes are left out, since a click on one has its own effect without any
            // command.
            if (!wiredButtons_.count(button) && !qobject_cast<QCheckBox*>(button)) {
                connect(button, &QAbstractButton::clicked, this, [this, button] {
                    ShowNotYetAvailable(database_.Services().Messages(), button->text());
                });
            }
        }
    }
}

void TKestrinForm::ApplyOptions()
{
    // Takes the values out of state_ as they are now, so it has to be called again after the
    // options change. The braces fill the members by position and must follow their order in
    // PageSettings.
    const PageSettings settings{state_.HalfSiblings,    state_.EvidBullets,
                                state_.SupportIntersex, state_.HistoricalTimelines,
                                state_.AutoBookmarks,   state_.SNFormat};
    personPage_->SetSettings(settings);
    familyPage_->SetSettings(settings);
    editorOptions_ = EditorOptions{state_.DateOption, state_.EvidBullets, state_.HalfSiblings};
}

void TKestrinForm::PersonPageShown()
{
    // Follows each showing of the person page and copies what the page found out about its
    // contents to the form. Whether there are people also decides about adding a family on the
    // other page.
    state_.ShowEmptyMark = personPage_->ShowEmptyMark();
    ui_->QueryBloodToolButton->setEnabled(personPage_->HasPeople());
    familyPage_->SetFamAddFamilyEnabled(personPage_->HasPeople());
    ui_->AddaBookmark1->setEnabled(personPage_->AddBookmarkEnabled());
    ApplyCommandWindows();
}

void TKestrinForm::FamilyPageShown()
{
    state_.ShowEmptyMark = familyPage_->ShowEmptyMark();
    ui_->AddaBookmark1->setEnabled(familyPage_->AddBookmarkEnabled());
}

void TKestrinForm::ConnectCommandTables()
{
    const ActionTable actions = [this](const QString& name) { return ActionNamed(name); };
    // The window's own commands come first; the loop below adds one set per controller.
    std::vector<CommandSet> tables = {
        {this,
         {
             {"PeopleItem", EnableRule::Own, [this] { ShowPersonPanel(); }},
             {"PersonPageToolButton", EnableRule::Own, [this] { ShowPersonPanel(); }},
             {"Exit1", EnableRule::Own, [this] { close(); }},
         }}};
    for (CommandController* controller : MakeControllers()) {
        // Connected before its commands are asked for, so a controller has the action table by the
        // time Commands() runs.
        controller->ConnectControls(actions);
        tables.push_back({controller, controller->Commands()});
    }
    const CommandWiring wiring = ConnectCommands(database_, tables, actions, this);
    commandTableFaults_ = wiring.Faults;
    windowWaits_ = wiring.WaitingForWindows;
    // UpdateMenuState() goes through these items each time the records or the page in front
    // change.
    ruledItems_ = wiring.Ruled;
    // Faults in the tables are logged and kept, but do not stop the start.
    for (const QString& fault : wiring.Faults)
        qWarning("Command table: %s", qUtf8Printable(fault));

    // Every other command comes with a later version; until then it says so.
    for (const auto& [name, action] : actionsByName_) {
        if (action->menu() || action->isSeparator() || wiring.Wired.count(action))
            continue;
        // "action = action" makes a plain copy, because a name from a structured binding cannot be
        // captured directly in C++17.
        connect(action, &QAction::triggered, this, [this, action = action] {
            ShowNotYetAvailable(database_.Services().Messages(), action->text());
        });
    }
}

QAction* TKestrinForm::ActionNamed(const QString& name) const
{
    const auto found = actionsByName_.find(name);
    // An unknown name gives null, and callers test for it.
    return found == actionsByName_.end() ? nullptr : found->second;
}

void TKestrinForm::FormCreate()
{
    // 2. The person page in front.
    ui_->PageStack->setCurrentWidget(personPage_);
    tag_ = PersonPageTag;

    // 3. Built-in option values.
    SetBuiltInOptions(state_);

    // 4. Help.
    const HelpLocation& help = database_.Services().Help();
    state_.HelpFilePath = help.File.string();
    state_.HelpFileExists = help.Available;
    for (QAction* item : {ui_->HelpContents1, ui_->GettingStarted1, ui_->HintsTipsQuestions1})
        item->setEnabled(state_.HelpFileExists);

    // 5. The reference manual.
    std::vector<std::string> manuals;
    ResetFileSearchAbort();
    for (const auto& folder : DataFolders())
        FindFilesRecursive(manuals, folder, "Kestrin*Manual.pdf", false);
    // The folders' order decides: the first file found is used, and the menu item is hidden when
    // there is none.
    state_.ManualPath = manuals.empty() ? std::string() : manuals.front();
    ui_->ReferenceManual1->setVisible(!state_.ManualPath.empty());

    // 6. The character map.
    state_.CharMapPath.clear();
    // The first of the listed programs that is installed is used; with neither the menu item
    // disappears.
    for (const char* program : CharacterMapPrograms) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!found.isEmpty()) {
            state_.CharMapPath = found.toStdString();
            break;
        }
    }
    ui_->CharacterMap1->setVisible(!state_.CharMapPath.empty());

    // 7. and 8. This computer.
    state_.ThisComputerName = QSysInfo::machineHostName().toStdString();
    state_.AttachHintShown = false;

    // 9. and 10. The languages.
    state_.LanguageFiles.Clear();
    ListLanguageFiles(state_.LanguageFiles);
    language_->BuildLanguagesMenu();
    // A starting value; the settings loaded further down may name another language before
    // ApplyFormTexts() uses it.
    state_.DispLanguage = std::string(DefaultLanguageName);

    // 11. Tools and history.
    state_.ToolsMenuItems.clear();
    state_.History.EmptyHistory();
    history_->UpdateNavigationControls();
    ui_->BookmarkToolButton->setVisible(false);

    // 12. Help topic of the window.
    helpContext_ = MainWindowHelpTopic;

    // 13. The first run blinks the "Add New Person" bullets.
    const auto settingsPath = SettingsFilePath();
    std::error_code ec;
    // The form with an error code does not throw. If the test itself fails it returns false, and
    // the start counts as a first run.
    state_.FirstRun = !std::filesystem::exists(settingsPath, ec);
    if (state_.FirstRun)
        ANP_BlinkTimer.start();

    // 15. and 16. The settings.
    const IniFile settings(settingsPath);
    const ScreenMetrics screen = PrimaryScreenMetrics();
    // Must come after SetBuiltInOptions(), which would otherwise overwrite what is read here.
    LoadMainFormSettings(settings, state_, screen);
    // 0 is the answer for a missing width, so it marks a window whose size was never stored.
    if (settings.ReadInteger(MainFormSection, "Width", 0) == 0) {
        // Without a stored size the window opens as large as its pages ask
        // for (fonts differ from desktop to desktop), centred and within the
        // screen.
        // Lists of long texts (places, timelines) take the width a
        // screen wider than the pages need has to spare, up to nine tenths.
        const QSize wanted = sizeHint().expandedTo(minimumSize());
        // On a screen 1920 wide with pages asking for 1000, nine tenths are 1728, and the window
        // gets that width unless state_ already holds a larger one. Pages asking for more than the
        // screen are held to 1920 by the next line.
        const int roomy = std::max(wanted.width(), screen.Width * 9 / 10);
        state_.Bounds.Width = std::max(state_.Bounds.Width, std::min(roomy, screen.Width));
        state_.Bounds.Height =
            std::max(state_.Bounds.Height, std::min(wanted.height(), screen.Height));
        // Half of what is left over: (1920 - 1728) / 2 = 96. Never below 0, so the left edge stays
        // on screen when the bounds are wider than it.
        state_.Bounds.Left = std::max(0, (screen.Width - state_.Bounds.Width) / 2);
        state_.Bounds.Top = std::max(0, (screen.Height - state_.Bounds.Height) / 2);
    }
    setGeometry(state_.Bounds.Left, state_.Bounds.Top, state_.Bounds.Width, state_.Bounds.Height);
    // Works on state_, so it stands between the loading and ApplyOptions(), which copies the
    // options out.
    SplitGnrlOpts(state_);
    // The same reading kestrin-web makes of a settings file it is given.
    ApplyDisplayPreferences(database_, ReadDisplayPreferences(settings));
    ApplyOptions();
    BuildToolsMenu();

    // 17. Hover hints. The switch, installed last, sees every tip first.
    InstallRichTips();
    tooltipFilter_ = new TooltipSwitch(this);
    qApp->installEventFilter(tooltipFilter_);
    // Needs the switch just made, and brings it to the setting read above.
    ApplyShowTooltips();

    // 19. The pictures of the family buttons.
    if (state_.NoPCPSglyphs != 0) {
        PersonControl<QAbstractButton>("PartnerChildrenSpeedButton")->setIcon(QIcon());
        PersonControl<QAbstractButton>("ParentSiblingSpeedButton")->setIcon(QIcon());
    }

    // The blinking bullets keep their room while hidden.
    for (QWidget* bullet :
         {PersonControl<QWidget>("BlinkBullet1"), FamilyControl<QWidget>("BlinkBullet2")}) {
        QSizePolicy policy = bullet->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bullet->setSizePolicy(policy);
    }

    // 20. and 21. Page indicators and thumbnails.
    PersonControl<QWidget>("PersPageIndicator")->setVisible(true);
    FamilyControl<QWidget>("FamPageIndicator")->setVisible(true);
    state_.ThumbPanelsShown = !state_.HideThumbnails;
    PersonControl<QWidget>("PersThumbPanel")->setVisible(state_.ThumbPanelsShown);
    FamilyControl<QWidget>("FamThumbPanel")->setVisible(state_.ThumbPanelsShown);
    state_.ThumbPanelsWereShown = state_.ThumbPanelsShown;

    // 22. to 24. Dropped files and the clipboard watch.
    setAcceptDrops(true);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TKestrinForm::OnDrawClipboard);
    // The signal reports later changes only, so what is on the clipboard at the start is looked at
    // once by hand.
    OnDrawClipboard();

    // 25. to 28.
    state_.OnThisDayAvailable = hooks_.CheckOnThisDayFile && hooks_.CheckOnThisDayFile();
    UpdateMenuState();
    ui_->MenuHomePersonItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // No home person until StartHistory() picks one, after the start-up database has been dealt
    // with.
    state_.HomePersonID = 0;
    UpdateCaption();
    files_->LoadRecentFiles();
}

void TKestrinForm::dfsCustomAppMenuItemClick(const std::string& name)
{
    // Nothing is reported when the tool cannot be started.
    RunUserTool(database_.Services().Launcher(), ToolCommandLine(state_.ToolsMenuItems, name));
}

void TKestrinForm::BuildToolsMenu()
{
    // The menu is built more than once, in FormCreate() and again in ApplyFormTexts(), so the
    // items of the last time go first. Only items listed in userToolItems_ are removed; the fixed
    // items of the menu stay.
    for (QAction* item : userToolItems_) {
        ui_->Tools1->removeAction(item);
        delete item;
    }
    userToolItems_.clear();
    for (const std::string& name : ToolsMenuNames(state_.ToolsMenuItems)) {
        auto* item = new QAction(ToQString(name), ui_->Tools1);
        connect(item, &QAction::triggered, this, [this, name] { dfsCustomAppMenuItemClick(name); });
        ui_->Tools1->addAction(item);
        userToolItems_.push_back(item);
    }
    ui_->UserToolsSeparator->setVisible(!userToolItems_.empty());
}

void TKestrinForm::ApplyShowTooltips()
{
    // The cast relies on tooltipFilter_ being the TooltipSwitch made in FormCreate(), so this must
    // not be called before it exists.
    static_cast<TooltipSwitch*>(tooltipFilter_)->Enabled = state_.ShowTooltips;
}

void TKestrinForm::UpdateMenuState()
{
    const RecordStore& store = database_.Store();
    const MenuStateInput input{!store.People.empty(), !store.Families.empty(), tag_,
                               state_.OnThisDayAvailable};
    for (const RuledItem& item : ruledItems_) {
        // A rule without an answer leaves its item alone; such items are enabled by their own
        // controllers.
        if (const std::optional<bool> enabled = item.Rule.Enabled(input))
            item.Action->setEnabled(*enabled);
    }
    // The controllers' pointers are tested because the destructor clears them while this window
    // still exists.
    if (reports_)
        reports_->UpdateSenders();
    if (files_)
        files_->UpdateSaveCommands();
    ApplyCommandWindows();
}

void TKestrinForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it comes back after being hidden; the first one alone
    // does the start-up work.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TKestrinForm::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // The window is put on screen only after its show event: the database
    // of the start-up is opened now, so that the window and the progress of
    // a large file are seen while it loads.
    if (visible && startupPending_) {
        // Cleared before the call, because opening the database processes events and could lead
        // back here.
        startupPending_ = false;
        ShowStartupDatabase();
    }
}

void TKestrinForm::FormShow()
{
    ApplyFormTexts();
    // Loaded only if FormCreate() found the file available; otherwise HistoricalFacts stays null.
    if (state_.OnThisDayAvailable) {
        HistoricalFacts = std::make_unique<TimelineFacts>();
        LoadTimelineFacts(HistoricalFacts.get());
        personPage_->SetHistoricalFacts(*HistoricalFacts);
    }
    // The rest waits until the window is on screen (setVisible).
    startupPending_ = true;
}

void TKestrinForm::ApplyFormTexts()
{
    SetGeneralStr("STR_BIRTHSEX_INTERSEX", state_.EnglishIntersex);
    // Everything below that shows text follows this call, since it uses the strings of the chosen
    // language.
    language_->ApplyLanguage();
    language_->CheckLanguageMenuItem(state_.DispLanguage);
    if (hooks_.LoadNarrativePhrases)
        hooks_.LoadNarrativePhrases();
    // The relative buttons' hints, the name types and the birth sexes.
    personPage_->FormShow();
    emptyDatabaseMark_ = MakeEmptyDatabaseMark(ToQString(GetGeneralStr("STR_EMPTY_DB")));
    // A null picture means there is nothing to draw, so the mark is switched off.
    state_.ShowEmptyMark = !emptyDatabaseMark_.isNull();
    BuildToolsMenu();
}

void TKestrinForm::ShowStartupDatabase()
{
    bool opened = false;
    const bool loadLast = hooks_.LoadLastDatabase && hooks_.LoadLastDatabase();
    // The arguments, the "load last" setting and the last file used decide together; with no path
    // the window starts on the empty database.
    if (const auto path = StartupDatabase(arguments_, loadLast, state_.LastDatabaseFile)) {
        // The window is on screen before a large database keeps the thread
        // busy; the load shows its progress over it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        opened = OpenDatabaseFile(*path);
    }
    state_.CsvNamesKept = false;
    // Both pages are shown whether or not a file was opened, from the current ids as they now
    // stand.
    ShowPersonPage(database_.CurrentPersonId());
    ShowFamilyPage(database_.CurrentFamilyId());
    // Also sets the home person, replacing the 0 from FormCreate().
    history_->StartHistory(database_.CurrentPersonId());
    // From here on busyFilter_ gets true from its callback; during the start-up load it got false.
    state_.MainWindowReady = true;
    SplashTimer.start();
    // The splash appears only when no database was opened. The timer runs in any case, and closing
    // a splash that was never made does nothing.
    if (!state_.NoSplash && !opened && hooks_.ShowSplash)
        hooks_.ShowSplash(this);
    raise();
    activateWindow();
}

void TKestrinForm::ShowPersonPanel()
{
    // Both pages are committed, as this is also called with the person page already in front. A
    // page that shows another record than the current one is passed over by the commit methods.
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    ui_->PageStack->setCurrentWidget(personPage_);
    // Set before UpdateMenuState(), which hands tag_ to the rules that depend on the page in
    // front.
    tag_ = PersonPageTag;
    UpdateMenuState();
    // Shown again after the commits, so the page has the data as stored.
    ShowPersonPage(database_.CurrentPersonId());
}

void TKestrinForm::ShowFamilyPanel()
{
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    ui_->PageStack->setCurrentWidget(familyPage_);
    // As for the person panel, the tag has to be right before the menus are updated.
    tag_ = FamilyPageTag;
    UpdateMenuState();
    ShowFamilyPage(database_.CurrentFamilyId());
}

void TKestrinForm::UpdateCaption()
{
    setWindowTitle(ToQString(MainFormCaption(GetMsgStr("MUN_NEWEDITN"), GetMsgStr("MUN_COMPRESS"),
                                             database_.FilePath())));
}

void TKestrinForm::SplashTimerTimer()
{
    if (hooks_.CloseSplash)
        hooks_.CloseSplash();
    SplashTimer.stop();
}

void TKestrinForm::ANP_BlinkTimerTimer()
{
    // One flag drives the bullets of both pages, so they blink in step. Each state lasts 300 ms, a
    // full blink 600 ms.
    blinkOn_ = !blinkOn_;
    PersonControl<QWidget>("BlinkBullet1")->setVisible(blinkOn_);
    FamilyControl<QWidget>("BlinkBullet2")->setVisible(blinkOn_);
}

void TKestrinForm::StopFirstRunBlink()
{
    ANP_BlinkTimer.stop();
    // Leaves both bullets hidden whatever phase the blinking was in.
    blinkOn_ = false;
    PersonControl<QWidget>("BlinkBullet1")->setVisible(false);
    FamilyControl<QWidget>("BlinkBullet2")->setVisible(false);
}

QPixmap TKestrinForm::MakeEmptyDatabaseMark(const QString& text)
{
    // The namespace is needed: without it the name would mean this method, which would call
    // itself.
    return kestrin::MakeEmptyDatabaseMark(text);
}

void TKestrinForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TKestrinForm::FormResize()
{
    state_.ThumbPanelsShown = true;
    PersonControl<QWidget>("PersThumbPanel")->setVisible(true);
    FamilyControl<QWidget>("FamThumbPanel")->setVisible(true);
    state_.ThumbPanelsWereShown = state_.ThumbPanelsShown;
}

void TKestrinForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; for others no drop event follows.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TKestrinForm::dropEvent(QDropEvent* event)
{
    // The page in front and the current tab of each page decide where the files go. With neither
    // attachments tab as the target the loop below adds nothing.
    const DropTarget target =
        DroppedFilesTarget(tag_,
                           PersonControl<QTabWidget>("PageControl_Personal")->currentWidget() ==
                               PersonControl<QWidget>("P_AttachTabSheet"),
                           FamilyControl<QTabWidget>("PageControl_Family")->currentWidget() ==
                               FamilyControl<QWidget>("F_AttachTabSheet"));
    for (const QUrl& url : event->mimeData()->urls()) {
        // A link to a web page, for example, has no file behind it and is passed over; the rest of
        // the drop is still handled.
        if (!url.isLocalFile())
            continue;
        const std::filesystem::path path = url.toLocalFile().toStdString();
        // The last argument tells whose id is passed: false for a person, true for a family.
        if (target == DropTarget::PersonAttachments)
            attachments_->AddAttachmentFile(path, database_.CurrentPersonId(), false);
        else if (target == DropTarget::FamilyAttachments)
            attachments_->AddAttachmentFile(path, database_.CurrentFamilyId(), true);
    }
    event->acceptProposedAction();
}

void TKestrinForm::OnDrawClipboard()
{
    // There may be no clipboard data at all, hence the test for null. Pasting a person is offered
    // only while the clipboard holds this program's own person format.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ui_->PastePersonFromClip->setEnabled(data != nullptr &&
                                         data->hasFormat(ToQString(PersonClipMimeType)));
}

void TKestrinForm::closeEvent(QCloseEvent* event)
{
    // Closing can still be refused here, so FormClose(), which lets go of the timeline facts, runs
    // only after the query has agreed.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TKestrinForm::FormCloseQuery()
{
    // The closing sequence itself is in RunFormCloseQuery(); it reaches the window only through
    // these callbacks. The members are filled by position, so their order must match the struct.
    const CloseQueryServices services{
        database_.Services().Messages(),
        database_.Services().Dialogs(),
        [this] {
            // Fields still on the pages are written into the records through this callback.
            CommitPersonPage(database_.CurrentPersonId());
            CommitFamilyPage(database_.CurrentFamilyId());
        },
        hooks_.IsStripped,
        [this] { ClearPages(); },
        [this](KestrinFormState& state) { StoreLayout(state); },
        SettingsFilePath(),
        std::string(ProgramVersion),
        {},
        hooks_.CloseDatabase,
    };
    return RunFormCloseQuery(database_, state_, services);
}

void TKestrinForm::ClearPages()
{
    // Id 0 below means no record: both pages are shown empty once the bookmarks and the history
    // are gone.
    history_->ForgetBookmarksAndHistory();
    ShowPersonPage(0);
    ShowFamilyPage(0);
}

void TKestrinForm::StoreLayout(KestrinFormState& state) const
{
    // A maximized or minimized window stores the size it would return to. Both rectangles leave
    // out the window frame, as does the setGeometry() call in FormCreate() that uses them again.
    const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    state.Bounds = {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void TKestrinForm::FormClose()
{
    // The page keeps pointers into the list.
    personPage_->SetHistoricalFacts({});
    FreeTimelineFacts(HistoricalFacts);
    emptyDatabaseMark_ = QPixmap();
    StopFirstRunBlink();
}

void TKestrinForm::FormDestroy()
{
    // A second call does nothing, so the steps below run once.
    if (destroyed_)
        return;
    destroyed_ = true;
    state_.LanguageFiles.Clear();
    state_.ToolsMenuItems.clear();
    state_.History.EmptyHistory();
    setAcceptDrops(false);
    // The clipboard and the application object outlive this window, so the connection and the
    // filter are taken off them here.
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    if (tooltipFilter_)
        qApp->removeEventFilter(tooltipFilter_);
    state_.MainWindowReady = false;
    splash_.reset();
    // The filter was given two of the factory's windows to watch, so it goes before CloseAll()
    // closes them.
    busyFilter_.reset();
    // The other windows write their settings as they go.
    windows_->CloseAll();
    // Comes last, so the new program starts only after the other windows have written their
    // settings.
    if (state_.RestartOnClose) {
        QCoreApplication::processEvents();
        state_.RestartOnClose = false;
        RestartProgram(arguments_, database_.Services().Launcher());
    }
}

// ---- The pages ------------------------------------------------------------
void TKestrinForm::ShowPersonPage(RecordId personId)
{
    personPage_->ShowPersonPage(personId);
}

void TKestrinForm::ShowFamilyPage(RecordId familyId)
{
    familyPage_->ShowFamilyPage(familyId);
}

// A page's fields belong to the record it shows: they are never written
// into another one (after the store was replaced under the page, say).
void TKestrinForm::CommitPersonPage(RecordId personId)
{
    // If the page shows person 12 while 15 is asked for, nothing is written and the fields for 12
    // are not stored under 15.
    if (personId == personPage_->ShownPersonId())
        personPage_->CommitPersonPage(personId);
}

void TKestrinForm::CommitFamilyPage(RecordId familyId)
{
    // The same guard for the family page.
    if (familyId == familyPage_->ShownFamilyId())
        familyPage_->CommitFamilyPage(familyId);
}

} // namespace kestrin
