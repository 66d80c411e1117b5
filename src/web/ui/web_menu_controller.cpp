/*
 * Turns a menu item name into one complete web run. Settings, progress window, display choices and
 * database details come from optional hooks, with defaults where a hook is unset. They are
 * gathered into a context that lives for a single call, so nothing carries over between runs
 * except the store, services and hooks held by the controller.
 */
#include "web/ui/web_menu_controller.h"

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/message_box.h"
#include "web/ui/qt_picture_codec.h"

#include <QAbstractButton>
#include <QObject>

namespace kestrin {

namespace {

// While it lives, the progress window's Abort button also stops the
// ancestor and descendant walks of the page being made.
class AbortStopsWalks
{
  public:
    explicit AbortStopsWalks(Progress& progress)
    {
        // A cross-cast, since Progress itself need not be a QObject; one that is not gives null,
        // and no connection is made.
        auto* window = dynamic_cast<QObject*>(&progress);
        auto* button = window != nullptr
                           ? window->findChild<QAbstractButton*>(QStringLiteral("AbortBtn"))
                           : nullptr;
        if (button != nullptr)
            connection_ = QObject::connect(button, &QAbstractButton::clicked,
                                           [] { SetAnimationAborted(true); });
    }
    // Disconnecting a default-constructed connection does nothing, so this also holds when no
    // button was found.
    ~AbortStopsWalks() { QObject::disconnect(connection_); }
    AbortStopsWalks(const AbortStopsWalks&) = delete;
    AbortStopsWalks& operator=(const AbortStopsWalks&) = delete;

  private:
    QMetaObject::Connection connection_;
};

} // namespace

WebMenuController::WebMenuController(const RecordStore& store, const Services& services,
                                     WebMenuHooks hooks)
    : store_(store), services_(services), hooks_(std::move(hooks))
{
}

void WebMenuController::Run(std::string_view itemName)
{
    const std::optional<WebCommand> command = WebCommandNamed(itemName);
    if (!command)
        return;
    WebSettings settings = DefaultWebSettings();
    if (hooks_.Settings)
        settings = hooks_.Settings();
    else
        LoadWebSettings(settings);
    // Declared before the context, which may refer to it for the whole run.
    NullProgress noWindow;
    Progress& progress = hooks_.ProgressWindow ? hooks_.ProgressWindow() : noWindow;
    // Copied out first because the settings are moved into the context in the next statement.
    const std::filesystem::path folder = settings.OutDirectory;
    WebContext context(store_, std::move(settings), folder, services_.Time(), services_.Messages(),
                       progress, services_.Cursor());
    if (hooks_.Display)
        context.Display = hooks_.Display();
    InstallWebTokenHandlers(context.Handlers);
    // A local the context only points to, so it must stay in scope until the dispatch returns.
    const QtPictureCodec pictures;
    context.Pictures = &pictures;
    if (hooks_.DatabaseFolder)
        context.DatabaseFolder = hooks_.DatabaseFolder();
    if (hooks_.DatabaseName)
        context.DatabaseName = hooks_.DatabaseName();
    WebCommandHooks commandHooks;
    commandHooks.CurrentPerson = hooks_.CurrentPerson ? hooks_.CurrentPerson() : 0;
    commandHooks.ChoosePeople = hooks_.ChoosePeople;
    // Needs a name: an unnamed temporary would disconnect before the dispatch starts.
    const AbortStopsWalks abortStopsWalks(progress);
    DispatchWebCommand(context, *command, commandHooks);
}

} // namespace kestrin
