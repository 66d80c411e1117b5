#include "pickers/ui/relative_browser.h"

#include "model/access.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "pickers/ui/picker_placement.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>

namespace kestrin {

namespace {

PlacementContext PlacementOver(const QWidget* parent)
{
    PlacementContext context = PlacementUnder(parent);
    // Qt lays windows out in device-independent pixels: design sizes apply
    // as they are.
    context.PixelsPerInch = 96;
    return context;
}

} // namespace

RelativeBrowser::RelativeBrowser(Database& db, QWidget* parent, const char* name,
                                 std::string section, BrowserDefaults defaults, int helpTopic)
    : QDialog(parent), db_(db), section_(std::move(section)), defaults_(defaults),
      helpTopic_(helpTopic)
{
    setObjectName(QString::fromLatin1(name));
    const IniFile file = OpenSettingsFile();
    const BrowserSettings settings =
        ReadBrowserSettings(file, section_, defaults_, PlacementOver(parent));
    resize(settings.Width, settings.Height);
    move(settings.Left, settings.Top);
    BrowseMode = settings.BrowserMode;
    subscription_ = db_.Subscribe([this](const ChangeNotice& notice) { DatabaseChanged(notice); });
}

RelativeBrowser::~RelativeBrowser()
{
    BrowserSettings settings;
    settings.Width = width();
    settings.Height = height();
    settings.Left = x();
    settings.Top = y();
    settings.BrowserMode = BrowseMode;
    IniFile file = OpenSettingsFile();
    WriteBrowserSettings(file, section_, settings, defaults_);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

void RelativeBrowser::Choose(RecordId personId)
{
    ChosenPerson = nullptr;
    const GenPerson* person = FindPersonById(db_.Store().People, personId);
    if (person == nullptr)
        return;
    if (BrowseMode) {
        if (GoToRecord)
            GoToRecord({PersonRecord, person});
        return;
    }
    ChosenPerson = person;
    accept();
}

void RelativeBrowser::ApplyModeToBox(QCheckBox* box)
{
    const QSignalBlocker block(box);
    box->setChecked(BrowseMode);
}

void RelativeBrowser::SwitchMode(QCheckBox* box, const char* messageKey)
{
    BrowseMode = !BrowseMode;
    ApplyModeToBox(box);
    if (!isVisible())
        return;
    if (BrowseMode)
        db_.Services().Messages().ShowMessageBox(GetMsgStr(messageKey), MkInformation);
    ChosenPerson = nullptr;
    // Reopened once this window's event handling and its modal loop, if
    // any, have ended.
    if (isModal())
        reject();
    else
        close();
    QTimer::singleShot(0, this, [this] {
        if (Reopen)
            Reopen();
    });
}

void RelativeBrowser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(helpTopic_, db_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

// The people shown may be gone after a load, an import or a deletion: a
// browser left open closes rather than show or choose a removed person.
void RelativeBrowser::DatabaseChanged(const ChangeNotice& notice)
{
    if (!isVisible() || isModal())
        return;
    bool peopleGone = notice.Everything;
    for (const RecordChange& change : notice.Changes) {
        if (change.Kind == RecordKind::Person && change.Change == ChangeKind::Removed)
            peopleGone = true;
    }
    if (peopleGone)
        close();
}

} // namespace kestrin
